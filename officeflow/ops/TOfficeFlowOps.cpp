/*
 * Database operations for the office workflow, with every write done inside a TDbTransaction on
 * the given connection. They delete rows with their dependents, record recipients and read marks,
 * store a file, build a task's to-do list from its process, move a task on to its next step, close
 * a user's current to-do rows and reorder a process's steps. To-do rows pass through TTodoState
 * values: GotoNextAction makes current the waiting rows of the first step in Xh order that has
 * any, and DoMySelfAction marks the user's current rows done. MoveStep calls RenumberSteps, so a
 * transaction can open inside another.
 */
#include "TOfficeFlowOps.h"

#include "DataSet.h"
#include "DateFormats.h"
#include "TDbTransaction.h"
#include "TDialect.h"
#include "TRefusal.h"
#include "TZqADOConnection.h"

#include <QDateTime>
#include <QSet>

#include <memory>

void TOfficeFlowOps::DeleteRows(TZqADOConnection* connection, const QVariantList& keys, const QString& table,
                                const QString& keyField, const TOaDependents& dependents)
{
    // Both names are formatted into the delete statement, so they are checked before the
    // transaction starts.
    TZqADOConnection::CheckIdentifier(table);
    TZqADOConnection::CheckIdentifier(keyField);
    TDbTransaction transaction(connection);
    for (const QVariant& key : keys) {
        // Dependents of each key are deleted before the row itself, and all keys share one
        // transaction that is committed only after the last key.
        if (!dependents.recipientsOfType.isEmpty())
            connection->Run(QStringLiteral("delete from OA_SendToObjList where ObjType=? and ObjId=?"),
                            {dependents.recipientsOfType, key});
        if (dependents.todoList)
            connection->Run(QStringLiteral("delete from OA_WF_Task_TodoList where TaskId=?"), {key});
        if (dependents.stepHandlers)
            connection->Run(QStringLiteral("delete from OA_WF_Process_Actions_Exr where ActionsId=?"), {key});
        connection->Run(QStringLiteral("delete from %1 where %2=?").arg(table, keyField), {key});
    }
    transaction.Commit();
}

void TOfficeFlowOps::SaveRecipients(TZqADOConnection* connection, const QString& objType,
                                    const QVariant& objId, const QStringList& readerIds)
{
    // With no readers there is nothing to write, and no transaction is opened.
    if (readerIds.isEmpty())
        return;
    TDbTransaction transaction(connection);
    // Chosen again on an edit: one row per recipient is enough.
    QSet<qint64> saved;
    std::unique_ptr<DataSet> rows(connection->SelectDataSet(
        QStringLiteral("select ReaderId from OA_SendToObjList where ObjType=? and ObjId=?"),
        {objType, objId}));
    // Readers already stored, and those inserted earlier in this call, are skipped. For example,
    // with 5 stored, readerIds ["5","7","7"] inserts only 7.
    for (rows->First(); !rows->Eof(); rows->Next())
        saved.insert(rows->Value(QStringLiteral("ReaderId")).toLongLong());
    rows.reset();
    for (const QString& id : readerIds) {
        // An id that is not a number converts to 0 and is treated as reader 0.
        const qint64 reader = id.toLongLong();
        if (saved.contains(reader))
            continue;
        saved.insert(reader);
        const QString key = connection->GetDialect()->GetID(QStringLiteral("SendToObjList_Id"),
                                                            QStringLiteral("OA_SendToObjList"));
        connection->Run(QStringLiteral("insert into OA_SendToObjList (SendToObjList_Id,ObjType,ObjId,"
                                       "ReaderId,Read_Flag) values (?,?,?,?,0)"),
                        {key.toLongLong(), objType, objId, reader});
    }
    transaction.Commit();
}

void TOfficeFlowOps::MarkRead(TZqADOConnection* connection, const QVariant& sendToObjListId)
{
    TDbTransaction transaction(connection);
    connection->Run(
        QStringLiteral("update OA_SendToObjList set Read_Flag=1,ReadTime=? where SendToObjList_Id=?"),
        {DateFormats::DateTimeText(QDateTime::currentDateTime()), sendToObjListId});
    transaction.Commit();
}

void TOfficeFlowOps::StoreFile(TZqADOConnection* connection, const QString& table, const QString& blobField,
                               const QString& keyField, const QVariant& key, const QByteArray& bytes)
{
    TZqADOConnection::CheckIdentifier(table);
    TZqADOConnection::CheckIdentifier(blobField);
    TZqADOConnection::CheckIdentifier(keyField);
    TDbTransaction transaction(connection);
    connection->Run(QStringLiteral("update %1 set %2=? where %3=?").arg(table, blobField, keyField),
                    {bytes, key});
    transaction.Commit();
}

void TOfficeFlowOps::InitToDoList(TZqADOConnection* connection, const QVariant& taskId)
{
    TDbTransaction transaction(connection);
    // A task that already has to-do rows is left untouched, so a second call for the same task
    // does nothing.
    if (connection
            ->Scalar(QStringLiteral("select count(*) from OA_WF_Task_TodoList where TaskId=?"), {taskId})
            .toInt() > 0) {
        transaction.Rollback();
        return;
    }
    std::unique_ptr<DataSet> rows(connection->SelectDataSet(
        QStringLiteral("select UserId,Process_Actions_Id,aName from V_OA_InitToDoList where Wf_Task_Id=? "
                       "order by xh,Process_Actions_Id"),
        {taskId}));
    QList<QVariantList> handlers;
    // One to-do row is created for each row of V_OA_InitToDoList, in step order by xh and then by
    // id.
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

void TOfficeFlowOps::TakeProcessTemplate(TZqADOConnection* connection, const QVariant& taskId)
{
    TDbTransaction transaction(connection);
    // The subquery yields null when no template matches the process's TempFile_Id, for example
    // template 0, and tFile then becomes null.
    connection->Run(QStringLiteral("update OA_WF_Task set tFile=(select m.sFile from OA_WF_Process p "
                                   "join Officeflow_FileModel m on m.App_FileModelId=p.TempFile_Id "
                                   "where p.Wf_Process_Id=OA_WF_Task.ProcessId) where Wf_Task_Id=?"),
                    {taskId});
    transaction.Commit();
}

void TOfficeFlowOps::GotoNextAction(TZqADOConnection* connection, const QVariant& taskId)
{
    TDbTransaction transaction(connection);
    // Nothing moves on while any row of the task is still current.
    if (connection
            ->Scalar(QStringLiteral("select count(*) from OA_WF_Task_TodoList where TaskId=? and Do_Flag=?"),
                     {taskId, int(TTodoState::Current)})
            .toInt() > 0) {
        transaction.Rollback();
        return;
    }
    std::unique_ptr<DataSet> steps(connection->SelectDataSet(
        QStringLiteral("select a.Process_Actions_Id,a.aName,"
                       "(select count(*) from OA_WF_Task_TodoList d where d.TaskId=t.Wf_Task_Id "
                       "and d.ActionId=a.Process_Actions_Id) as Handlers,"
                       "(select count(*) from OA_WF_Task_TodoList d where d.TaskId=t.Wf_Task_Id "
                       "and d.ActionId=a.Process_Actions_Id and d.Do_Flag=?) as Waiting "
                       "from OA_WF_Task t join OA_WF_Process_Actions a on a.ProcessId=t.ProcessId "
                       "where t.Wf_Task_Id=? order by a.Xh,a.Process_Actions_Id"),
        {int(TTodoState::Waiting), taskId}));
    // Steps are scanned in Xh order. A step with no to-do rows at all stops the task with a
    // refusal, even when a later step has rows waiting.
    for (steps->First(); !steps->Eof(); steps->Next()) {
        if (steps->Value(QStringLiteral("Handlers")).toInt() == 0)
            throw TRefusal(QStringLiteral("流程步骤〖") + steps->Value(QStringLiteral("aName")).toString() +
                           QStringLiteral("〗没有经办人，公文不能继续办理！"));
        // All the waiting rows of the first such step become current. For example, with step 1 all
        // done and step 2 holding two waiting rows, both of step 2's rows turn current.
        if (steps->Value(QStringLiteral("Waiting")).toInt() > 0) {
            const QVariant step = steps->Value(QStringLiteral("Process_Actions_Id"));
            steps.reset();
            connection->Run(
                QStringLiteral("update OA_WF_Task_TodoList set Do_Flag=? where TaskId=? and ActionId=? "
                               "and Do_Flag=?"),
                {int(TTodoState::Current), taskId, step, int(TTodoState::Waiting)});
            transaction.Commit();
            return;
        }
    }
    // No step has waiting rows, so the task is marked finished.
    steps.reset();
    connection->Run(QStringLiteral("update OA_WF_Task set State=? where Wf_Task_Id=?"),
                    {kTaskFinished, taskId});
    transaction.Commit();
}

bool TOfficeFlowOps::DoMySelfAction(TZqADOConnection* connection, const QVariant& taskId,
                                    const QVariant& userId, const QString& opinion, const QString& orFlag)
{
    TDbTransaction transaction(connection);
    std::unique_ptr<DataSet> mine(connection->SelectDataSet(
        QStringLiteral("select d.Task_TodoList_Id,d.ActionId,a.OrAnd_Flag from OA_WF_Task_TodoList d "
                       "left join OA_WF_Process_Actions a on a.Process_Actions_Id=d.ActionId "
                       "where d.TaskId=? and d.UserId=? and d.Do_Flag=? order by d.Task_TodoList_Id"),
        {taskId, userId, int(TTodoState::Current)}));
    QList<QVariantList> rows;
    for (mine->First(); !mine->Eof(); mine->Next())
        rows.append({mine->Value(QStringLiteral("Task_TodoList_Id")), mine->Value(QStringLiteral("ActionId")),
                     mine->Value(QStringLiteral("OrAnd_Flag"))});
    mine.reset();
    // This user has no current row: nothing changes, and false is returned to the caller.
    if (rows.isEmpty()) {
        transaction.Rollback();
        return false;
    }
    for (const QVariantList& values : std::as_const(rows)) {
        const QVariant row = values.at(0);
        // Checked again by the write itself: only a row still current is closed.
        if (connection->Run(QStringLiteral("update OA_WF_Task_TodoList set Do_Flag=?,DoYj=? "
                                           "where Task_TodoList_Id=? and Do_Flag=?"),
                            {int(TTodoState::Done), opinion, row, int(TTodoState::Current)}) != 1) {
            // Another handler closed it meanwhile: what this one wrote goes back.
            transaction.Rollback();
            return false;
        }
        // When the step's OrAnd_Flag equals orFlag, one handler is enough: the step's other
        // waiting or current rows are dropped.
        if (values.at(2).toString().trimmed() == orFlag)
            connection->Run(
                QStringLiteral("update OA_WF_Task_TodoList set Do_Flag=? where TaskId=? and ActionId=? "
                               "and Task_TodoList_Id<>? and Do_Flag in (?,?)"),
                {int(TTodoState::Dropped), taskId, values.at(1), row, int(TTodoState::Waiting),
                 int(TTodoState::Current)});
    }
    transaction.Commit();
    return true;
}

void TOfficeFlowOps::MoveStep(TZqADOConnection* connection, const QVariant& processId, const QVariant& stepId,
                              int direction)
{
    TDbTransaction transaction(connection);
    // With Xh values 1,2,3, moving step 2 up sets it to 0.5, ahead of 1, and RenumberSteps then
    // writes 1,2,3 in the new order.
    connection->Run(QStringLiteral("update OA_WF_Process_Actions set Xh=Xh+? where Process_Actions_Id=?"),
                    {direction * 1.5, stepId});
    // Renumbering runs inside this transaction, so the shift and the new numbers are committed
    // together.
    RenumberSteps(connection, processId);
    transaction.Commit();
}

void TOfficeFlowOps::RenumberSteps(TZqADOConnection* connection, const QVariant& processId)
{
    TDbTransaction transaction(connection);
    std::unique_ptr<DataSet> steps(connection->SelectDataSet(
        QStringLiteral("select Process_Actions_Id from OA_WF_Process_Actions where ProcessId=? "
                       "order by Xh,Process_Actions_Id"),
        {processId}));
    QVariantList ids;
    for (steps->First(); !steps->Eof(); steps->Next())
        ids << steps->Value(QStringLiteral("Process_Actions_Id"));
    steps.reset();
    // Ties in Xh fall back to id order, and the steps always end up numbered 1 to n with no gaps.
    for (int i = 0; i < ids.size(); ++i)
        connection->Run(QStringLiteral("update OA_WF_Process_Actions set Xh=? where Process_Actions_Id=?"),
                        {i + 1, ids.at(i)});
    transaction.Commit();
}
