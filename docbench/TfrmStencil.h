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

private:
    void ChooseFile();
    bool StoreFile();

    QLineEdit* m_file;
    TSQLGenerator* m_check;
};
