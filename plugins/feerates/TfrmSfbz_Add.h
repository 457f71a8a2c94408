#pragma once

#include "TZqForm_Jb.h"

class QLineEdit;

// One fee item with its general standard amount.
class TfrmSfbz_Add : public TZqForm_Jb
{
    Q_OBJECT
public:
    explicit TfrmSfbz_Add(QWidget* parent = nullptr);
    ~TfrmSfbz_Add() override;

protected:
    void FormShow() override;

private:
    void Save();

    QLineEdit* m_name;
    QLineEdit* m_amount;
};
