/*
 * Declares the process dialog, which uses the workflow for its database connection and keeps the
 * template combo box that it fills on show.
 */
#pragma once

#include "TEntityManagerForm.h"
#include "officeflow_export.h"

class QComboBox;
class TCommonWordMemo;
class TZqOaWrokFlow;

// A process: its name, remark and document template.
class OFFICEFLOW_EXPORT TfrmWfProcess_Add : public TEntityManagerForm
{
    Q_OBJECT
public:
    explicit TfrmWfProcess_Add(TZqOaWrokFlow* workflow, QWidget* parent = nullptr);
    ~TfrmWfProcess_Add() override;

    static QString Caption() { return QStringLiteral("流程添加管理"); }

protected:
    void FormShow() override;

private:
    TZqOaWrokFlow* m_workflow;
    QComboBox* m_templates;
};
