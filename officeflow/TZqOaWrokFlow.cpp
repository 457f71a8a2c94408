#include "TZqOaWrokFlow.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TDbTransaction.h"
#include "TDialect.h"
#include "TEntityManager.h"
#include "TZqADOConnection.h"
#include "TfrmWfFiles.h"
#include "TfrmWfProcess.h"
#include "TfrmWfTask.h"

#include <memory>

TZqOaWrokFlow::TZqOaWrokFlow(QObject* owner) : TZqOaApp(owner) {}

TZqOaWrokFlow::~TZqOaWrokFlow() = default;

void TZqOaWrokFlow::InitToDoList(const QVariant& taskId)
{
    TZqADOConnection* connection = Connection()->GetConnection();
    TDbTransaction transaction(connection);
    if (connection
            ->Scalar(QStringLiteral("select count(*) from OA_WF_Task_TodoList where TaskId=?"), {taskId})
            .toInt() > 0)
        return;
    std::unique_ptr<DataSet> rows(connection->SelectDataSet(
        QStringLiteral("select UserId,Process_Actions_Id,aName from V_OA_InitToDoList where Wf_Task_Id=? "
                       "order by xh,Process_Actions_Id"),
        {taskId}));
    QList<QVariantList> handlers;
    for (rows->First(); !rows->Eof(); rows->Next())
        handlers.append({rows->Value(QStringLiteral("UserId")),
                         rows->Value(QStringLiteral("Process_Actions_Id")),
                         rows->Value(QStringLiteral("aName"))});
    for (const QVariantList& handler : std::as_const(handlers)) {
        const QString key = connection->GetDialect()->GetID(QStringLiteral("Task_TodoList_Id"),
                                                            QStringLiteral("OA_WF_Task_TodoList"));
        connection->Run(
            QStringLiteral("insert into OA_WF_Task_TodoList (Task_TodoList_Id,TaskId,UserId,ActionId,"
                           "DoAction) values (?,?,?,?,?)"),
            {key.toLongLong(), taskId, handler.at(0), handler.at(1), handler.at(2)});
    }
    transaction.Commit();
}

bool TZqOaWrokFlow::GotoNextAction(const QVariant& taskId)
{
    TZqADOConnection* connection = Connection()->GetConnection();
    TDbTransaction transaction(connection);
    if (connection
            ->Scalar(QStringLiteral("select count(*) from OA_WF_Task_TodoList where TaskId=? and Do_Flag=1"),
                     {taskId})
            .toInt() > 0)
        return true;
    std::unique_ptr<DataSet> steps(connection->SelectDataSet(
        QStringLiteral("select a.Process_Actions_Id,a.aName,"
                       "(select count(*) from OA_WF_Task_TodoList d where d.TaskId=t.Wf_Task_Id "
                       "and d.ActionId=a.Process_Actions_Id) as Handlers,"
                       "(select count(*) from OA_WF_Task_TodoList d where d.TaskId=t.Wf_Task_Id "
                       "and d.ActionId=a.Process_Actions_Id and d.Do_Flag=0) as Waiting "
                       "from OA_WF_Task t join OA_WF_Process_Actions a on a.ProcessId=t.ProcessId "
                       "where t.Wf_Task_Id=? order by a.Xh,a.Process_Actions_Id"),
        {taskId}));
    for (steps->First(); !steps->Eof(); steps->Next()) {
        if (steps->Value(QStringLiteral("Handlers")).toInt() == 0) {
            transaction.Rollback();
            Msg::Warn(QStringLiteral("流程步骤〖") + steps->Value(QStringLiteral("aName")).toString() +
                          QStringLiteral("〗没有经办人，公文不能继续办理！"),
                      QStringLiteral("提示"));
            return false;
        }
        if (steps->Value(QStringLiteral("Waiting")).toInt() > 0) {
            const QVariant step = steps->Value(QStringLiteral("Process_Actions_Id"));
            connection->Run(
                QStringLiteral("update OA_WF_Task_TodoList set Do_Flag=1 where TaskId=? and ActionId=? "
                               "and Do_Flag=0"),
                {taskId, step});
            transaction.Commit();
            return true;
        }
    }
    connection->Run(QStringLiteral("update OA_WF_Task set State=1 where Wf_Task_Id=?"), {taskId});
    transaction.Commit();
    return true;
}

bool TZqOaWrokFlow::CheckICanDoThisAction(const QVariant& taskId, const QVariant& userId)
{
    return Connection()
               ->ExecuteString(
                   QStringLiteral("select count(*) from OA_WF_Task_TodoList where TaskId=? and UserId=? "
                                  "and Do_Flag=1"),
                   {taskId, userId})
               .toInt() > 0;
}

bool TZqOaWrokFlow::DoMySelfAction(const QVariant& taskId, const QVariant& userId, const QString& opinion)
{
    TZqADOConnection* connection = Connection()->GetConnection();
    TDbTransaction transaction(connection);
    std::unique_ptr<DataSet> mine(connection->SelectDataSet(
        QStringLiteral("select d.Task_TodoList_Id,d.ActionId,a.OrAnd_Flag from OA_WF_Task_TodoList d "
                       "left join OA_WF_Process_Actions a on a.Process_Actions_Id=d.ActionId "
                       "where d.TaskId=? and d.UserId=? and d.Do_Flag=1 order by d.Task_TodoList_Id"),
        {taskId, userId}));
    QList<QVariantList> rows;
    for (mine->First(); !mine->Eof(); mine->Next())
        rows.append({mine->Value(QStringLiteral("Task_TodoList_Id")), mine->Value(QStringLiteral("ActionId")),
                     mine->Value(QStringLiteral("OrAnd_Flag"))});
    if (rows.isEmpty())
        return false;
    for (const QVariantList& values : std::as_const(rows)) {
        const QVariant row = values.at(0);
        // Checked again by the write itself: only a row still current is closed.
        if (connection->Run(QStringLiteral("update OA_WF_Task_TodoList set Do_Flag=2,DoYj=? "
                                           "where Task_TodoList_Id=? and Do_Flag=1"),
                            {opinion, row}) != 1)
            return false;
        if (values.at(2).toString().trimmed() == OrFlag())
            connection->Run(
                QStringLiteral("update OA_WF_Task_TodoList set Do_Flag=-1 where TaskId=? and ActionId=? "
                               "and Task_TodoList_Id<>? and Do_Flag in (0,1)"),
                {taskId, values.at(1), row});
    }
    transaction.Commit();
    return true;
}

QString TZqOaWrokFlow::GetProcessText(const QVariant& taskId)
{
    // The steps in their order, each with its handlers in theirs, in one read.
    std::unique_ptr<DataSet> rows(Connection()->SelectDataSet(
        QStringLiteral("select t.Sqr,a.Process_Actions_Id,a.aName,a.OrAnd_Flag,e.Employee_ID,e.eNAME "
                       "from OA_WF_Task t left join OA_WF_Process_Actions a on a.ProcessId=t.ProcessId "
                       "left join OA_WF_Process_Actions_Exr x on x.ActionsId=a.Process_Actions_Id "
                       "left join OFFICEFLOW_Employee e on e.Employee_ID=x.UserId "
                       "where t.Wf_Task_Id=? order by a.Xh,a.Process_Actions_Id,x.Process_Actions_Exr_Id"),
        {taskId}));
    if (rows->IsEmpty())
        return QString();
    struct Step
    {
        QString name;
        QString flag;
        QStringList handlers;
    };
    rows->First();
    QString text = rows->Value(QStringLiteral("Sqr")).toString();
    QList<Step> steps;
    QVariant step;
    for (; !rows->Eof(); rows->Next()) {
        const QVariant id = rows->Value(QStringLiteral("Process_Actions_Id"));
        if (id.isNull())
            continue;
        if (id != step) {
            step = id;
            steps.append({rows->Value(QStringLiteral("aName")).toString(),
                          rows->Value(QStringLiteral("OrAnd_Flag")).toString().trimmed(),
                          {}});
        }
        if (!rows->Value(QStringLiteral("Employee_ID")).isNull())
            steps.last().handlers << rows->Value(QStringLiteral("eNAME")).toString();
    }
    for (int i = 0; i < steps.size(); ++i) {
        // The first step is the applicant's own.
        if (i > 0) {
            text += QStringLiteral("-->");
            if (!steps.at(i).flag.isEmpty())
                text += u'(' + steps.at(i).flag + u')';
            text += steps.at(i).handlers.join(u',');
        }
        text += u'[' + steps.at(i).name + u']';
    }
    return text + QStringLiteral("-->(完成)");
}

void TZqOaWrokFlow::GetMyTasksList(const QVariant& userId, DataSet* query)
{
    if (!query)
        return;
    query->SetConnection(Connection()->GetConnection());
    query->SetSQL(
        QStringLiteral("select t.Wf_Task_Id,t.tName,t.Remark,t.ProcessId,t.Sqr,t.Sq_Date,t.SendJbr_Id,"
                       "t.State,d.Task_TodoList_Id,d.UserId,d.ActionId,d.DoAction,d.Do_Flag,d.DoYj "
                       "from OA_WF_Task_TodoList d join OA_WF_Task t on t.Wf_Task_Id=d.TaskId "
                       "where d.UserId=? and d.Do_Flag=1 order by t.Wf_Task_Id,d.Task_TodoList_Id"),
        {userId});
    query->Open();
}

void TZqOaWrokFlow::DocDrawUp(TFormEntityAction action)
{
    if (action == faDelete) {
        DeleteCurrent(
            TfrmWfTask::Caption(), ZqQuery(), [](TZqADOConnection* connection, const QVariant& key) {
                connection->Run(QStringLiteral("delete from OA_WF_Task_TodoList where TaskId=?"), {key});
            });
        return;
    }
    TEntityManager::CreateEntityManager(
        action, TfrmWfTask::Caption(), ZqQuery(), [this] { return new TfrmWfTask(this); }, nullptr,
        QStringLiteral("0"));
}

void TZqOaWrokFlow::ProcessMamager()
{
    TfrmWfProcess form(this);
    Msg::Exec(&form);
}

void TZqOaWrokFlow::SealMamager()
{
    TfrmWfSeal form(this);
    Msg::Exec(&form);
}

void TZqOaWrokFlow::FileModelMamager()
{
    TfrmWfFileModel form(this);
    Msg::Exec(&form);
}
