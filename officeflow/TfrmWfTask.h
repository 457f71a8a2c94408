#pragma once

#include "TEntityManagerForm.h"
#include "officeflow_export.h"

class QComboBox;
class TZqOaWrokFlow;

// A task (a document to draw up) on a process: a new task gets the process's template as its
// document and its to-do list, in the save's transaction.
class OFFICEFLOW_EXPORT TfrmWfTask : public TEntityManagerForm
{
    Q_OBJECT
public:
    explicit TfrmWfTask(TZqOaWrokFlow* workflow, QWidget* parent = nullptr);
    ~TfrmWfTask() override;

    static QString Caption() { return QStringLiteral("公文草拟管理"); }

protected:
    void FormShow() override;
    void PrepareSave(TEntityRecord& record) override;

private:
    TZqOaWrokFlow* m_workflow;
    QComboBox* m_processes;
};
