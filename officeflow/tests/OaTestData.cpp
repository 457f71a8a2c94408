#include "OaTestData.h"

#include "TDBAction.h"
#include "TDialect.h"

#include <QDialog>

OaTestData::OaTestData()
{
    CurCzy = czy.get();
    czy->InitZqxt();
    loggedIn = czy->Login(QStringLiteral("admin"), QStringLiteral("907140"));
    const QList<QVariantList> departments{
        {1, "总公司", 0}, {2, "办公室", 1}, {3, "工程部", 1}, {4, "维修班", 3}, {5, "分公司", 0}};
    for (const QVariantList& d : departments)
        Db().Run(
            QStringLiteral("insert into OFFICEFLOW_Department (Department_Id,dName,ParentId) values (?,?,?)"),
            d);
    const QList<QVariantList> employees{
        {101, "张三", 2}, {102, "李四", 3}, {103, "王五", 4}, {104, "赵六", 1}, {105, "钱七", 5}};
    for (const QVariantList& e : employees)
        Db().Run(
            QStringLiteral(
                "insert into OFFICEFLOW_Employee (Employee_ID,eNAME,DepartmentId_Employee) values (?,?,?)"),
            e);
    Db().Run(QStringLiteral("update ZQ_SYS_CZY set DepartmentId_Czy=104 where SN_CZY=?"), {czy->Sn_Czy()});
    Messages().dialogHandler = [this](QDialog* dialog) {
        auto& queue = m_steps[dialog->windowTitle()];
        if (queue.isEmpty())
            return int(QDialog::Rejected);
        const auto steps = queue.takeFirst();
        return UserEvents::Handler(steps)(dialog);
    };
}

OaTestData::~OaTestData()
{
    CurCzy = nullptr;
}

void OaTestData::OnDialog(const QString& caption, const std::function<void(UserEvents&)>& steps)
{
    m_steps[caption].append(steps);
}

int OaTestData::AddProcess(const QString& name, const QList<Step>& steps)
{
    TDialect* dialect = Db().GetDialect();
    const int process =
        dialect->GetID(QStringLiteral("Wf_Process_Id"), QStringLiteral("OA_WF_Process")).toInt();
    Db().Run(
        QStringLiteral("insert into OA_WF_Process (Wf_Process_Id,pName,state,TempFile_Id) values (?,?,1,0)"),
        {process, name});
    int xh = 0;
    for (const Step& step : steps) {
        const int action =
            dialect->GetID(QStringLiteral("Process_Actions_Id"), QStringLiteral("OA_WF_Process_Actions"))
                .toInt();
        Db().Run(QStringLiteral(
                     "insert into OA_WF_Process_Actions (Process_Actions_Id,ProcessId,Xh,aName,OrAnd_Flag) "
                     "values (?,?,?,?,?)"),
                 {action, process, ++xh, step.name, step.flag});
        for (int handler : step.handlers)
            Db().Run(QStringLiteral(
                         "insert into OA_WF_Process_Actions_Exr (Process_Actions_Exr_Id,ActionsId,UserId) "
                         "values (?,?,?)"),
                     {Db().GetTbId(QStringLiteral("OA_WF_Process_Actions_Exr"),
                                   QStringLiteral("Process_Actions_Exr_Id"))
                          .toInt(),
                      action, handler});
    }
    return process;
}

int OaTestData::AddTask(int processId, const QString& title, const QString& applicant)
{
    const int task =
        Db().GetDialect()->GetID(QStringLiteral("Wf_Task_Id"), QStringLiteral("OA_WF_Task")).toInt();
    Db().Run(QStringLiteral("insert into OA_WF_Task (Wf_Task_Id,tName,ProcessId,Sqr,SendJbr_Id,State) "
                            "values (?,?,?,?,104,1)"),
             {task, title, processId, applicant});
    return task;
}

QString OaTestData::TodoFlags(int taskId)
{
    auto query = Db().Query(QStringLiteral("select d.ActionId,d.Do_Flag from OA_WF_Task_TodoList d "
                                           "join OA_WF_Process_Actions a on a.Process_Actions_Id=d.ActionId "
                                           "where d.TaskId=? order by a.Xh,d.Task_TodoList_Id"),
                            {taskId});
    QString text;
    QVariant step;
    while (query->next()) {
        if (step.isValid())
            text += query->value(0) == step ? QStringLiteral(",") : QStringLiteral("|");
        step = query->value(0);
        text += query->value(1).toString();
    }
    return text;
}

QString OaTestData::Count(const QString& sql, const QVariantList& params)
{
    return Db().Scalar(sql, params).toString();
}
