#pragma once

#include "TZqForm.h"
#include "TZqOaApp.h"

#include <QVariant>

// The document workflow: a task walks through the steps of its process in their order (Xh);
// the handlers of the current step act with an opinion, an "或" step is done by its first
// handler and a "与" step by its last. Each operation is one transaction that checks the state
// it changes, so two handlers acting at once cannot both advance a task.
class OFFICEFLOW_EXPORT TZqOaWrokFlow : public TZqOaApp
{
    Q_OBJECT
public:
    explicit TZqOaWrokFlow(QObject* owner = nullptr);
    ~TZqOaWrokFlow() override;

    // One waiting to-do row per handler of each step of the task's process; a task that has its
    // list already keeps it.
    void InitToDoList(const QVariant& taskId);
    // Makes the next step in Xh order current when no step is; after the last step the task's
    // State is 1. A step without handlers stops the task with a message: false.
    bool GotoNextAction(const QVariant& taskId);
    // Whether the user has a current to-do row in the task.
    bool CheckICanDoThisAction(const QVariant& taskId, const QVariant& userId);
    // Closes the user's current rows with the opinion (the other rows of an "或" step are no
    // longer needed). False when the user has no current row: he acted already, it is not his
    // step yet, or another handler of an "或" step was first.
    bool DoMySelfAction(const QVariant& taskId, const QVariant& userId, const QString& opinion);
    // The route: applicant[first step]-->(flag)handlers[step]...-->(完成)
    QString GetProcessText(const QVariant& taskId);
    // Opens the query on the user's current to-do entries with their tasks.
    void GetMyTasksList(const QVariant& userId, DataSet* query);
    // The task dialog "公文草拟管理"; deleting a task deletes its to-do list with it.
    void DocDrawUp(TFormEntityAction action);

    void ProcessMamager();
    void SealMamager();
    void FileModelMamager();

    // The flag of a step that any one handler completes.
    static QString OrFlag() { return QStringLiteral("或"); }
    static QString AndFlag() { return QStringLiteral("与"); }
};
