#include "DataSet.h"
#include "OaTestData.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TDbTransaction.h"
#include "TZqOaWrokFlow.h"
#include "TestSql.h"
#include "TestWaits.h"
#include "TestWindows.h"
#include "TfrmWfProcess.h"
#include "UserEvents.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

namespace {

using Steps = QList<OaTestData::Step>;
const QString kAnd = QStringLiteral("与");
const QString kOr = QStringLiteral("或");

// The employees with a current to-do entry, as their to-do lists show it.
QString CurrentHandlers(TZqOaWrokFlow& workflow)
{
    QStringList users;
    for (int user = 101; user <= 105; ++user) {
        DataSet list;
        workflow.GetMyTasksList(user, &list);
        if (!list.IsEmpty())
            users << QString::number(user);
    }
    return users.join(u',');
}

// Starts the workstation of the handler on the tasks first..last; true once it has the database
// open and waits for the word to act.
bool StartWorkstation(QProcess& worker, const QString& databaseFile, int handler, int first, int last)
{
    worker.start(QStringLiteral(OA_WORKER),
                 {databaseFile, QString::number(handler), QString::number(first), QString::number(last)});
    return worker.waitForReadyRead(60000) && worker.readLine().trimmed() == QByteArray("ready");
}

} // namespace

class tst_oaworkflow : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }

    void actionsWalkTheSteps_data()
    {
        QTest::addColumn<Steps>("steps");
        // A handler acting; negative: his action is refused.
        QTest::addColumn<QList<int>>("actions");
        // After each action and the following GotoNextAction: flags per step, then who has it to do.
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QStringList>("current");

        QTest::newRow("or, and, or")
            << Steps{{"分办", kOr, {101, 102, 103}}, {"会签", kAnd, {102, 104}}, {"签发", kOr, {105}}}
            << QList<int>{102, 104, 102, 105}
            << QStringList{"-1,2,-1|1,1|0", "-1,2,-1|1,2|0", "-1,2,-1|2,2|1", "-1,2,-1|2,2|2"}
            << QStringList{"102,104", "102", "105", ""};
        QTest::newRow("and of three")
            << Steps{{"会签", kAnd, {101, 102, 103}}, {"签发", kOr, {104}}} << QList<int>{101, 103, 102, 104}
            << QStringList{"2,1,1|0", "2,1,2|0", "2,2,2|1", "2,2,2|2"}
            << QStringList{"102,103", "102", "104", ""};
        QTest::newRow("not his step yet")
            << Steps{{"拟稿", kOr, {101}}, {"审核", kAnd, {102}}} << QList<int>{-102, 101, 102}
            << QStringList{"1|0", "2|1", "2|2"} << QStringList{"101", "102", ""};
        QTest::newRow("once per step")
            << Steps{{"会签", kAnd, {101, 102}}, {"复核", kAnd, {101}}} << QList<int>{101, -101, 102, 101}
            << QStringList{"2,1|0", "2,1|0", "2,2|1", "2,2|2"} << QStringList{"102", "102", "101", ""};
        QTest::newRow("or after the first acted") << Steps{{"审核", kOr, {101, 102}}} << QList<int>{101, -102}
                                                  << QStringList{"2,-1", "2,-1"} << QStringList{"", ""};
    }

    void actionsWalkTheSteps()
    {
        QFETCH(Steps, steps);
        QFETCH(QList<int>, actions);
        QFETCH(QStringList, flags);
        QFETCH(QStringList, current);
        OaTestData data;
        const int task =
            data.AddTask(data.AddProcess(QStringLiteral("发文"), steps), QStringLiteral("关于年检"));
        TZqOaWrokFlow workflow;
        workflow.InitToDoList(task);
        workflow.InitToDoList(task); // a list made once stays as it is
        QVERIFY(workflow.GotoNextAction(task));
        for (int i = 0; i < actions.size(); ++i) {
            const int user = qAbs(actions.at(i));
            const bool allowed = actions.at(i) > 0;
            QCOMPARE(workflow.CheckICanDoThisAction(task, user), allowed);
            QCOMPARE(workflow.DoMySelfAction(task, user, QStringLiteral("同意")), allowed);
            QVERIFY(workflow.GotoNextAction(task));
            QCOMPARE(data.TodoFlags(task), flags.at(i));
            QCOMPARE(CurrentHandlers(workflow), current.at(i));
        }
        QCOMPARE(data.Count("select State from OA_WF_Task where Wf_Task_Id=?", {task}), QStringLiteral("1"));
        QCOMPARE(data.Count("select count(*) from OA_WF_Task_TodoList where Do_Flag=2 and DoYj<>'同意'"),
                 "0");
        QVERIFY(data.Messages().shown.isEmpty());
    }

    // The order of the steps is their position: a step moved up in the process window runs earlier.
    void movedStepRunsInItsNewPlace()
    {
        OaTestData data;
        const int process = data.AddProcess(
            QStringLiteral("发文"), {{"拟稿", kAnd, {101}}, {"审核", kAnd, {102}}, {"签发", kAnd, {103}}});
        TZqOaWrokFlow workflow;
        {
            TfrmWfProcess window(&workflow);
            window.show();
            UserEvents ui(&window);
            QVERIFY2(ui.ClickRow(QStringLiteral("dbgActions"), QStringLiteral("签发")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral("上移↑")), ui.Why());
            QVERIFY2(ui.ClickRow(QStringLiteral("dbgActions"), QStringLiteral("拟稿")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral("上移↑")), ui.Why()); // the first step stays first
        }
        auto xh = [&](const char* name) {
            return data
                .Count("select Xh from OA_WF_Process_Actions where aName=? and ProcessId=?", {name, process})
                .toDouble();
        };
        QCOMPARE(xh("拟稿"), 1.0);
        QCOMPARE(xh("签发"), 2.0);
        QCOMPARE(xh("审核"), 3.0);

        const int task = data.AddTask(process, QStringLiteral("关于年检"), QStringLiteral("赵六"));
        workflow.InitToDoList(task);
        QVERIFY(workflow.GotoNextAction(task));
        QVERIFY(workflow.DoMySelfAction(task, 101, QString()));
        QVERIFY(workflow.GotoNextAction(task));
        QCOMPARE(CurrentHandlers(workflow), QStringLiteral("103"));
        QCOMPARE(workflow.GetProcessText(task),
                 QStringLiteral("赵六[拟稿]-->(与)王五[签发]-->(与)李四[审核]-->(完成)"));
    }

    void routeText()
    {
        OaTestData data;
        const int process =
            data.AddProcess(QStringLiteral("发文"),
                            {{"拟稿", kAnd, {104}}, {"审核", kOr, {101, 102}}, {"签发", QString(), {103}}});
        TZqOaWrokFlow workflow;
        QCOMPARE(workflow.GetProcessText(
                     data.AddTask(process, QStringLiteral("关于年检"), QStringLiteral("赵六"))),
                 QStringLiteral("赵六[拟稿]-->(或)张三,李四[审核]-->王五[签发]-->(完成)"));
        // A handler who is no longer an employee is left out; a process without steps is only done.
        const int gone =
            data.AddProcess(QStringLiteral("收文"), {{"拟稿", kAnd, {104}}, {"审核", kAnd, {999, 102}}});
        QCOMPARE(
            workflow.GetProcessText(data.AddTask(gone, QStringLiteral("关于年检"), QStringLiteral("赵六"))),
            QStringLiteral("赵六[拟稿]-->(与)李四[审核]-->(完成)"));
        const int empty = data.AddProcess(QStringLiteral("空"), {});
        QCOMPARE(
            workflow.GetProcessText(data.AddTask(empty, QStringLiteral("关于年检"), QStringLiteral("赵六"))),
            QStringLiteral("赵六-->(完成)"));
        QCOMPARE(workflow.GetProcessText(0), QString());
    }

    // A template changed without choosing a file again keeps its file.
    void templateChangedKeepsItsFile()
    {
        OaTestData data;
        const QByteArray document("\xd0\xcf\x11\xe0\x00\xff doc", 10);
        QVERIFY_SQL(data.Db().Run(
            QStringLiteral("insert into Officeflow_FileModel (App_FileModelId,sType,sName,sFile) "
                           "values (1,'公文','红头文件',?)"),
            {document}));
        TZqOaWrokFlow workflow;
        data.OnDialog(QStringLiteral("模板管理"), [&](UserEvents& window) {
            data.OnDialog(QStringLiteral("模板管理"), [](UserEvents& ui) {
                QVERIFY2(ui.Type(QStringLiteral("sRemarkW"), QStringLiteral("新版")), ui.Why());
                QVERIFY2(ui.Click(QStringLiteral("确定[&S]")), ui.Why());
            });
            QVERIFY2(window.ClickRow(QStringLiteral("dbgList"), QStringLiteral("红头文件")), window.Why());
            QVERIFY2(window.Click(QStringLiteral("修改")), window.Why());
            QVERIFY2(window.RowShowing(QStringLiteral("dbgList"), QStringLiteral("新版")) >= 0, window.Why());
            QVERIFY2(window.Click(QStringLiteral("退出[&C]")), window.Why());
        });
        workflow.FileModelMamager();
        QCOMPARE(data.Count("select sRemark from Officeflow_FileModel"), QStringLiteral("新版"));
        QCOMPARE(data.Db().Scalar(QStringLiteral("select sFile from Officeflow_FileModel")).toByteArray(),
                 document);
    }

    // A step nobody can act on stops the task where it is instead of being passed over.
    void stepWithoutHandlersStopsTheTask()
    {
        OaTestData data;
        const int task =
            data.AddTask(data.AddProcess(QStringLiteral("发文"),
                                         {{"拟稿", kAnd, {101}}, {"审核", kAnd, {}}, {"签发", kAnd, {102}}}),
                         QStringLiteral("关于年检"));
        TZqOaWrokFlow workflow;
        workflow.InitToDoList(task);
        QVERIFY(workflow.GotoNextAction(task));
        QVERIFY(workflow.DoMySelfAction(task, 101, QString()));
        QVERIFY(!workflow.GotoNextAction(task));
        QCOMPARE(data.Messages().LastText(),
                 QStringLiteral("流程步骤〖审核〗没有经办人，公文不能继续办理！"));
        QCOMPARE(data.TodoFlags(task), QStringLiteral("2|0"));
        QCOMPARE(CurrentHandlers(workflow), QString());
    }

    // Two workstations: the second handler of an "或" step, who saw the step open, is refused once
    // the first has acted; a workstation holding the task's transaction keeps the other out.
    void twoWorkstationsActAtOnce()
    {
        OaTestData data;
        const int task = data.AddTask(
            data.AddProcess(QStringLiteral("发文"), {{"审核", kOr, {101, 102}}, {"会签", kAnd, {103, 104}}}),
            QStringLiteral("关于年检"));
        const ShortLockWaits waits; // the other workstation gives up soon, not after a minute
        TDBAction other;
        other.SetConnectionString(TestDatabase::ConnectionString());
        other.Open();
        TZqOaWrokFlow first;
        TZqOaWrokFlow second;
        second.SetConnection(&other);
        first.InitToDoList(task);
        QVERIFY(first.GotoNextAction(task));

        QVERIFY(first.CheckICanDoThisAction(task, 101));
        QVERIFY(second.CheckICanDoThisAction(task, 102));
        QVERIFY(first.DoMySelfAction(task, 101, QStringLiteral("同意")));
        QVERIFY(!second.DoMySelfAction(task, 102, QStringLiteral("不同意")));
        QVERIFY(first.GotoNextAction(task));
        QVERIFY(second.GotoNextAction(task));
        QCOMPARE(data.TodoFlags(task), QStringLiteral("2,-1|1,1"));
        QCOMPARE(data.Count("select DoYj from OA_WF_Task_TodoList where UserId=102"), QString());

        {
            TDbTransaction busy(&data.Db());
            QVERIFY_SQL(data.Db().Run(
                QStringLiteral("update OA_WF_Task_TodoList set DoYj=DoYj where TaskId=?"), {task}));
            QVERIFY_THROWS_EXCEPTION(TDbError, second.DoMySelfAction(task, 104, QStringLiteral("同意")));
            QVERIFY_THROWS_EXCEPTION(TDbError, second.GotoNextAction(task));
            QVERIFY(first.DoMySelfAction(task, 103, QStringLiteral("同意")));
            busy.Commit();
        }
        QCOMPARE(data.TodoFlags(task), QStringLiteral("2,-1|2,1"));
        QVERIFY(second.DoMySelfAction(task, 104, QStringLiteral("同意")));
        QVERIFY(!first.DoMySelfAction(task, 104, QStringLiteral("同意")));
        QVERIFY(second.GotoNextAction(task));
        QVERIFY(first.GotoNextAction(task));
        QCOMPARE(data.TodoFlags(task), QStringLiteral("2,-1|2,2"));
    }

    // The other handler of an "或" step has seen the step open and acts while the first handler's
    // action is still being written on another workstation: he waits for it and is then refused.
    void handlerActsWhileAnotherWrites()
    {
        OaTestData data;
        TZqOaWrokFlow workflow;
        const int task = data.AddTask(
            data.AddProcess(QStringLiteral("发文"), {{"审核", kOr, {101, 102}}, {"签发", kAnd, {103}}}),
            QStringLiteral("关于年检"));
        workflow.InitToDoList(task);
        QVERIFY(workflow.GotoNextAction(task));
        QProcess second;
        QVERIFY(StartWorkstation(second, data.DatabaseFile(), 102, task, task));
        {
            TDbTransaction writing(&data.Db());
            QVERIFY(workflow.DoMySelfAction(task, 101, QStringLiteral("同意")));
            second.write("go\n");
            // Time for the other workstation to find its row current and begin its action.
            QTest::qWait(500);
            writing.Commit();
        }
        QVERIFY(second.waitForFinished(60000));
        QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
        QCOMPARE(second.readAllStandardOutput(), QByteArray());
        QCOMPARE(data.TodoFlags(task), QStringLiteral("2,-1|1"));
    }

    // Two handlers of an "或" step on two workstations act on the same tasks at the same time:
    // each step is completed by exactly one of them, and the other's row is not needed.
    void handlersRaceOnManyTasks()
    {
        OaTestData data;
        TZqOaWrokFlow workflow;
        const int process =
            data.AddProcess(QStringLiteral("发文"), {{"审核", kOr, {101, 102}}, {"签发", kAnd, {103}}});
        QList<int> tasks;
        for (int i = 0; i < 300; ++i) {
            tasks << data.AddTask(process, QStringLiteral("关于年检"));
            workflow.InitToDoList(tasks.last());
            QVERIFY(workflow.GotoNextAction(tasks.last()));
        }
        QProcess first;
        QProcess second;
        QVERIFY(StartWorkstation(first, data.DatabaseFile(), 101, tasks.first(), tasks.last()));
        QVERIFY(StartWorkstation(second, data.DatabaseFile(), 102, tasks.first(), tasks.last()));
        for (QProcess* worker : {&first, &second})
            worker->write("go\n");
        QStringList completed;
        for (QProcess* worker : {&first, &second}) {
            QVERIFY(worker->waitForFinished(120000));
            QVERIFY2(worker->exitCode() == 0, worker->readAllStandardError().constData());
            completed << QString::fromUtf8(worker->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        }
        QCOMPARE(completed.size(), tasks.size());
        completed.removeDuplicates();
        QCOMPARE(completed.size(), tasks.size());
        for (int task : std::as_const(tasks)) {
            const QString flags = data.TodoFlags(task);
            QVERIFY2(flags == QStringLiteral("2,-1|1") || flags == QStringLiteral("-1,2|1"),
                     qPrintable(flags));
        }
    }
};

QTEST_MAIN(tst_oaworkflow)
#include "tst_oaworkflow.moc"
