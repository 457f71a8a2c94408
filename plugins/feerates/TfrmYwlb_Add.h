#pragma once

#include "TZqForm_Jb.h"

class QLineEdit;

// One business type. The business words the fee frame and the fee records use keep their name.
class TfrmYwlb_Add : public TZqForm_Jb
{
    Q_OBJECT
public:
    explicit TfrmYwlb_Add(QWidget* parent = nullptr);
    ~TfrmYwlb_Add() override;

private:
    void Save();

    QLineEdit* m_name;
};
