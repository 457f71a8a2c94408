#pragma once

#include "TZqForm_Jb.h"
#include "cablecore_export.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The subscriber-category dialog: its name (unique, blanks around it do not count), a remark
// and whether the category is in use.
class CABLECORE_EXPORT TfrmYulb_Add : public TZqForm_Jb
{
    Q_OBJECT
public:
    explicit TfrmYulb_Add(QWidget* parent = nullptr);
    ~TfrmYulb_Add() override;

    QLineEdit* YHLB;
    QPlainTextEdit* REMARK;
    QCheckBox* IS_USE;
    QPushButton* SaveButton() const { return m_save; }
    void Save();

private:
    QPushButton* m_save;
    QPushButton* m_cancel;
};
