#pragma once

#include "TEntityManagerForm.h"
#include "docbench_export.h"

class QLineEdit;
class TSQLGenerator;

// The template dialog: kind, name, remarks, the template settings and the template's file.
class DOCBENCH_EXPORT TfrmStencil : public TEntityManagerForm
{
    Q_OBJECT
public:
    explicit TfrmStencil(QWidget* parent = nullptr);
    ~TfrmStencil() override;

    void Save();

protected:
    void FormShow() override;
    void PrepareSave(TEntityRecord& record) override;

private:
    void ChooseFile();

    QLineEdit* m_file;
    QByteArray m_bytes; // the chosen file, read before the save
    TSQLGenerator* m_check;
};
