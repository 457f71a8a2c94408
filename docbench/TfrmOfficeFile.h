#pragma once

#include "TEntityManagerForm.h"
#include "docbench_export.h"

class QComboBox;
class QLineEdit;
class TCommonWordMemo;
class TSQLGenerator;
class TZqDateEdit;

// The document dialog: the template a document is drafted from, its name, remarks, drafter and
// date.
class DOCBENCH_EXPORT TfrmOfficeFile : public TEntityManagerForm
{
    Q_OBJECT
public:
    explicit TfrmOfficeFile(QWidget* parent = nullptr);
    ~TfrmOfficeFile() override;

    void Save();

protected:
    void FormShow() override;

private:
    void TypeChosen();

    QComboBox* m_type;
    QLineEdit* m_name;
    TCommonWordMemo* m_remark;
    QLineEdit* m_drafter;
    TZqDateEdit* m_date;
    TSQLGenerator* m_check;
};
