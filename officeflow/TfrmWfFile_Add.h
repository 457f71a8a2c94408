#pragma once

#include "TEntityManagerForm.h"
#include "officeflow_export.h"

class QLineEdit;

// A stored file with its category, name and remark: a seal or a document template. The file
// chosen is read before the save and stored whole into the saved row with it.
class OFFICEFLOW_EXPORT TfrmWfFile_Add : public TEntityManagerForm
{
    Q_OBJECT
public:
    struct Kind
    {
        QString blobField;
        QString filter;
        QString missingFile;
    };

    TfrmWfFile_Add(const Kind& kind, QWidget* parent = nullptr);
    ~TfrmWfFile_Add() override;

protected:
    void FormShow() override;
    void PrepareSave(TEntityRecord& record) override;

private:
    void ChooseFile();
    void Save();

    Kind m_kind;
    QLineEdit* m_file;
    QByteArray m_bytes; // the chosen file, read before the save
};

class OFFICEFLOW_EXPORT TfrmWfSeal_Add : public TfrmWfFile_Add
{
    Q_OBJECT
public:
    explicit TfrmWfSeal_Add(QWidget* parent = nullptr);
    static QString Caption() { return QStringLiteral("印章管理"); }
};

class OFFICEFLOW_EXPORT TfrmWfFileModel_Add : public TfrmWfFile_Add
{
    Q_OBJECT
public:
    explicit TfrmWfFileModel_Add(QWidget* parent = nullptr);
    static QString Caption() { return QStringLiteral("模板管理"); }
};
