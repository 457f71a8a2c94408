/*
 * Edits a workflow task: its process picked in a combo box, a title and a remark. Each combo
 * item's data is a process id, and every choice writes it into the ProcessId column as a fixed
 * value. FormShow fills the combo with signals blocked and preselects the stored process. A new
 * task also gets state 1, today's date and the current employee as sender. PrepareSave adds a
 * follow-up that copies the process template and builds the to-do list for the saved task's key.
 */
#include "TfrmWfTask.h"

#include "DataSet.h"
#include "FormWidgets.h"
#include "OaFormParts.h"
#include "TCommonWordMemo.h"
#include "TEntityStore.h"
#include "TOfficeFlowOps.h"
#include "TSQLGenerator.h"
#include "TZqADOConnection.h"
#include "TZqOaWrokFlow.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>

#include <memory>

TfrmWfTask::TfrmWfTask(TZqOaWrokFlow* workflow, QWidget* parent)
    : TEntityManagerForm(parent), m_workflow(workflow)
{
    m_processes = new QComboBox(this);
    m_processes->setObjectName(QStringLiteral("cbProcess"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("选择流程："), m_processes);
    fields->addRow(QStringLiteral("申请标题："), NamedEdit(this, QStringLiteral("tNameW")));
    fields->addRow(QStringLiteral("附加说明："),
                   OaPhraseMemo(this, QStringLiteral("RemarkW"), QStringLiteral("信息内容")));
    OaDialogButtons(this, fields);
    connect(m_processes, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            SQLGenerator()->Columns().SetFixedValue(QStringLiteral("ProcessId"),
                                                    m_processes->itemData(index));
    });
    resize(440, 320);
    FinishSetup();
}

TfrmWfTask::~TfrmWfTask() = default;

void TfrmWfTask::FormShow()
{
    // Both the process and the title must be filled before the task can be saved.
    OaRequireColumns(this, {{QStringLiteral("ProcessId"), QStringLiteral("流程")},
                            {QStringLiteral("tName"), QStringLiteral("申请标题")}});
    TSQLColumns& columns = SQLGenerator()->Columns();
    if (FormAction() == faAdd) {
        columns.SetFixedValue(QStringLiteral("State"), 1);
        columns.SetFixedValue(QStringLiteral("Sq_Date"), QDate::currentDate());
        columns.SetFixedValue(QStringLiteral("SendJbr_Id"), m_workflow->GetCurEmployeeId());
    }
    const QString chosen = columns.ValueOf(QStringLiteral("ProcessId")).trimmed();
    std::unique_ptr<DataSet> rows(m_workflow->Connection()->SelectDataSet(
        QStringLiteral("select Wf_Process_Id,pName from OA_WF_Process order by Wf_Process_Id")));
    const QSignalBlocker quiet(m_processes);
    for (rows->First(); !rows->Eof(); rows->Next())
        m_processes->addItem(rows->Value(QStringLiteral("pName")).toString(),
                             rows->Value(QStringLiteral("Wf_Process_Id")).toString());
    // An empty ProcessId, as on a new task, shows no choice; a stored id that is not in the list
    // also gets -1 and shows none.
    m_processes->setCurrentIndex(chosen.isEmpty() ? -1 : m_processes->findData(chosen));
}

void TfrmWfTask::PrepareSave(TEntityRecord& record)
{
    // Edits add no follow-up, so changing a task later neither replaces its document nor rebuilds
    // its to-do list.
    if (FormAction() != faAdd)
        return;
    // A new task takes its process's template and its to-do list with it.
    TZqADOConnection* connection = EntityManager()->Connection()->GetConnection();
    // The follow-up captures only the connection, not the form, and receives the saved task's key
    // as its argument.
    record.followUps << [connection](const QVariant& task) {
        TOfficeFlowOps::TakeProcessTemplate(connection, task);
        TOfficeFlowOps::InitToDoList(connection, task);
    };
}
