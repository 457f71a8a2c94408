#include "DataSet.h"
#include "OaTestData.h"
#include "TDBAction.h"
#include "TZqOaWrokFlow.h"
#include "TestWindows.h"
#include "UserEvents.h"

#include <QApplication>
#include <QDate>
#include <QTest>

// A clerk sets up a document template and a three-step process ("与", "或", "与") in the
// workflow windows, drafts a document on it in the task dialog, and the handlers act on it in
// turn until it is finished.
class tst_oaworkflowroad : public QObject
{
    Q_OBJECT
private slots:
    // After every test function this fails if a window is still open, so each callback below has
    // to close the window it answers.
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }
    void taskThroughThreeSteps();

private:
    void AddStep(OaTestData& data, UserEvents& window, const QString& name, const QString& type,
                 const QStringList& handlers);
};

// Adds one step to the process selected in the process window through the step dialog, then checks
// that the step is listed there.
void tst_oaworkflowroad::AddStep(OaTestData& data, UserEvents& window, const QString& name,
                                 const QString& type, const QStringList& handlers)
{
    // The callback takes name, type and handlers by value and data by reference, and it runs
    // during the click on 添加 below.
    data.OnDialog(QStringLiteral("流程步骤管理"), [&data, name, type, handlers](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("aNameW"), name), ui.Why());
        QVERIFY2(ui.PickFromCombo(QStringLiteral("cbAction"), type), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("确定[&S]")), ui.Why());
        // Saving a step with no handlers is refused with this message, and the dialog stays open
        // so handlers can still be added.
        QCOMPARE(data.Messages().LastText(), QStringLiteral("请选择经办人!"));
        for (const QString& handler : handlers) {
            // Each 添加 opens the employee lookup again, so a fresh callback is registered for every
            // handler before its click.
            data.OnDialog(QStringLiteral("人员资料"), [handler](UserEvents& lookup) {
                QVERIFY2(lookup.ClickRow(QStringLiteral("dbgMain"), handler), lookup.Why());
                QVERIFY2(lookup.Click(QStringLiteral("确定[&S]")), lookup.Why());
            });
            QVERIFY2(ui.Click(QStringLiteral("添加")), ui.Why());
            QVERIFY2(ui.RowShowing(QStringLiteral("dbgExr"), handler) >= 0, ui.Why());
        }
        // The second 确定 saves the step now that it has at least one handler.
        QVERIFY2(ui.Click(QStringLiteral("确定[&S]")), ui.Why());
    });
    QVERIFY2(window.Click(QStringLiteral("添加")), window.Why());
    QVERIFY2(window.RowShowing(QStringLiteral("dbgActions"), name) >= 0, window.Why());
}

void tst_oaworkflowroad::taskThroughThreeSteps()
{
    OaTestData data;
    TZqOaWrokFlow workflow;
    const QByteArray document("{\\rtf1 红头文件}");
    // The template's bytes are written to a file here and are expected again in the task's tFile
    // once the document is drafted.
    const QString templateFile = data.WriteFile(QStringLiteral("templates/红头.doc"), document);

    data.OnDialog(QStringLiteral("模板管理"), [&](UserEvents& window) {
        // The edit dialog carries the same title as the list window and is opened by the 添加 click
        // below.
        data.OnDialog(QStringLiteral("模板管理"), [&](UserEvents& ui) {
            QVERIFY2(ui.Type(QStringLiteral("sTypeW"), QStringLiteral("公文")), ui.Why());
            QVERIFY2(ui.Type(QStringLiteral("sNameW"), QStringLiteral("红头文件")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral("确定[&S]")), ui.Why());
            QCOMPARE(data.Messages().LastText(), QStringLiteral("对不起，请选择模板文件！"));
            // The queued answer is what the file chooser opened by "..." returns, so the second 确定
            // saves the template with this file.
            data.Messages().fileAnswers << templateFile;
            QVERIFY2(ui.Click(QStringLiteral("...")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral("确定[&S]")), ui.Why());
        });
        QVERIFY2(window.Click(QStringLiteral("添加")), window.Why());
        QVERIFY2(window.RowShowing(QStringLiteral("dbgList"), QStringLiteral("红头文件")) >= 0, window.Why());
        QVERIFY2(window.Click(QStringLiteral("退出[&C]")), window.Why());
    });
    workflow.FileModelMamager();

    data.OnDialog(QStringLiteral("流程管理"), [&](UserEvents& window) {
        data.OnDialog(QStringLiteral("流程添加管理"), [&](UserEvents& ui) {
            // A process without a name is refused first; the name and the template are filled in
            // afterwards.
            QVERIFY2(ui.Click(QStringLiteral("确定[&S]")), ui.Why());
            QCOMPARE(data.Messages().LastText(), QStringLiteral("对不起，【流程名称】不能为空！"));
            QVERIFY2(ui.Type(QStringLiteral("pNameW"), QStringLiteral("发文流程")), ui.Why());
            QVERIFY2(ui.PickFromCombo(QStringLiteral("cbFileModel"), QStringLiteral("红头文件")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral("确定[&S]")), ui.Why());
        });
        QVERIFY2(window.Click(QStringLiteral("流程添加")), window.Why());
        // Selecting the new process makes the steps below belong to it.
        QVERIFY2(window.ClickRow(QStringLiteral("dbgProcess"), QStringLiteral("发文流程")), window.Why());
        AddStep(data, window, QStringLiteral("会签"), QStringLiteral("与"),
                {QStringLiteral("张三"), QStringLiteral("李四")});
        AddStep(data, window, QStringLiteral("审核"), QStringLiteral("或"),
                {QStringLiteral("王五"), QStringLiteral("钱七")});
        AddStep(data, window, QStringLiteral("签发"), QStringLiteral("与"), {QStringLiteral("赵六")});
        QVERIFY2(window.ClickRow(QStringLiteral("dbgActions"), QStringLiteral("审核")), window.Why());
        // Row 1 is the second row, so the handlers of 审核 are listed in the order they were added.
        QVERIFY2(window.RowShowing(QStringLiteral("dbgExr"), QStringLiteral("钱七")) == 1, window.Why());
        QVERIFY2(window.Click(QStringLiteral("退出")), window.Why());
    });
    workflow.ProcessMamager();
    // Steps are numbered 1, 2 and 3 in the order they were added, and each keeps the type picked
    // in its dialog.
    QCOMPARE(data.Count("select group_concat(aName || Xh || OrAnd_Flag, ' ') from "
                        "(select * from OA_WF_Process_Actions order by Xh)"),
             QStringLiteral("会签1与 审核2或 签发3与"));
    // A new process is in use and keeps the template chosen.
    QCOMPARE(data.Count("select state || ':' || (TempFile_Id = (select max(App_FileModelId) from "
                        "Officeflow_FileModel)) from OA_WF_Process"),
             QStringLiteral("1:1"));

    DataSet tasks;
    tasks.SetSQL(QStringLiteral("select * from OA_WF_Task order by Wf_Task_Id"));
    // DocDrawUp adds the drafted task to this dataset and deletes it from it, which is why the new
    // task is read from tasks further down.
    workflow.SetQuery(&tasks);
    tasks.Open();
    data.OnDialog(QStringLiteral("公文草拟管理"), [](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("tNameW"), QStringLiteral("关于年检的通知")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("确定[&S]")), ui.Why());
        QVERIFY2(ui.PickFromCombo(QStringLiteral("cbProcess"), QStringLiteral("发文流程")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("确定[&S]")), ui.Why());
    });
    workflow.DocDrawUp(faAdd);
    // The last message shown has to mention 流程.
    QVERIFY(data.Messages().shown.at(data.Messages().shown.size() - 1).text.contains(QStringLiteral("流程")));
    QCOMPARE(tasks.RecordCount(), 1);
    const QVariant task = tasks.Value(QStringLiteral("Wf_Task_Id"));
    QCOMPARE(tasks.Value(QStringLiteral("SendJbr_Id")).toString(), QStringLiteral("104"));
    // A new task is in use, applied for today.
    QCOMPARE(data.Count("select State || ' ' || Sq_Date from OA_WF_Task"),
             QStringLiteral("1 ") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // The task holds a copy of the template file's bytes, taken from the template chosen for the
    // process.
    QCOMPARE(data.Db()
                 .Scalar(QStringLiteral("select tFile from OA_WF_Task where Wf_Task_Id=?"), {task})
                 .toByteArray(),
             document);
    // Drafting builds the to-do list with every flag at 0: two handlers, then two, then one.
    QCOMPARE(data.TodoFlags(task.toInt()), QStringLiteral("0,0|0,0|0"));

    // The host's calls in their order, for each handler in turn: the to-do flags after each.
    QVERIFY(workflow.GotoNextAction(task));
    // Opening the first step makes both of its handlers current (1).
    QCOMPARE(data.TodoFlags(task.toInt()), QStringLiteral("1,1|0,0|0"));
    // Trace: 101 acts and becomes 2. When 102 acts, 会签 is done and both 审核 handlers become 1. When
    // 105 acts in the 或 step, 103 becomes -1 and 签发 opens. When 104 acts, every step is done.
    const QList<QPair<int, QString>> turns{
        {101, "2,1|0,0|0"}, {102, "2,2|1,1|0"}, {105, "2,2|-1,2|1"}, {104, "2,2|-1,2|2"}};
    for (const auto& [handler, flags] : turns) {
        DataSet mine;
        workflow.GetMyTasksList(handler, &mine);
        // Each handler must find the task in his own to-do list before he acts on it.
        QVERIFY(mine.Locate(QStringLiteral("Wf_Task_Id"), task));
        QVERIFY(workflow.CheckICanDoThisAction(task, handler));
        QVERIFY(workflow.DoMySelfAction(task, handler, QStringLiteral("同意")));
        QVERIFY(workflow.GotoNextAction(task));
        QCOMPARE(data.TodoFlags(task.toInt()), flags);
    }
    QCOMPARE(data.TodoFlags(task.toInt()), QStringLiteral("2,2|-1,2|2"));
    // The first segment carries no name, and each later step follows the type of its step in
    // parentheses.
    QCOMPARE(workflow.GetProcessText(task),
             QStringLiteral("[会签]-->(或)王五,钱七[审核]-->(与)赵六[签发]-->(完成)"));

    // Deleting the task takes its to-do list with it.
    data.Messages().answers << QMessageBox::Yes;
    workflow.DocDrawUp(faDelete);
    QCOMPARE(tasks.RecordCount(), 0);
    QCOMPARE(data.Count("select count(*) from OA_WF_Task_TodoList"), QStringLiteral("0"));
}

QTEST_MAIN(tst_oaworkflowroad)
#include "tst_oaworkflowroad.moc"
