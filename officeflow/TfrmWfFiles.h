#pragma once

#include "TEntityManager.h"
#include "TZqForm.h"
#include "officeflow_export.h"

class DataSet;
class QTableView;
class TZqOaWrokFlow;

// The list of a kind of stored file (seals, templates) with add, edit and delete through its
// entity dialog.
class OFFICEFLOW_EXPORT TfrmWfFileList : public TZqForm
{
    Q_OBJECT
public:
    TfrmWfFileList(TZqOaWrokFlow* workflow, const QString& caption, const QString& table,
                   const QString& keyField, const TEntityManagerFormClass& dialog, QWidget* parent = nullptr);
    ~TfrmWfFileList() override;

    DataSet* List() const { return m_list; }
    void Run(TFormEntityAction action);

private:
    QString m_caption;
    TEntityManagerFormClass m_dialog;
    DataSet* m_list;
    QTableView* m_grid;
};

// "印章管理"
class OFFICEFLOW_EXPORT TfrmWfSeal : public TfrmWfFileList
{
    Q_OBJECT
public:
    explicit TfrmWfSeal(TZqOaWrokFlow* workflow, QWidget* parent = nullptr);
};

// "模板管理"
class OFFICEFLOW_EXPORT TfrmWfFileModel : public TfrmWfFileList
{
    Q_OBJECT
public:
    explicit TfrmWfFileModel(TZqOaWrokFlow* workflow, QWidget* parent = nullptr);
};
