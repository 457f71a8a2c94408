/*
 * Tests data-administration features against a TestDatabase or program folder. It covers numbered
 * statements read from ini files, binding a row key in place of $ placeholders, the date-gated
 * deletion window and the initialisation tool's password and per-group rollback. It also covers
 * the database backup and restore dialogs, and checks that every administrator entry refuses
 * operators without the right. Windows are driven through UserEvents by control name or caption.
 * Messages() queues message-box and file-dialog answers and records what was shown. SignInOperator
 * sets the logged-in operator before a window or entry is used, and the rights checks read that
 * operator's class from ZQ_SYS_CZY.
 */
#include "DateFormats.h"
#include "TBackupFile.h"
#include "TDBAction.h"
#include "TDRLabel.h"
#include "TDataAminIni.h"
#include "TDatabaseBackup.h"
#include "TNumbering.h"
#include "TOperatorLogOps.h"
#include "TOptionList.h"
#include "TRefusal.h"
#include "TVersionFiles.h"
#include "TZqBhgl.h"
#include "TZqDBGrid.h"
#include "TZqDataAdmin.h"
#include "TZqSoft.h"
#include "TestAdmin.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmCzyMain.h"
#include "TfrmCzyQxMain.h"
#include "TfrmDBackUp_Server.h"
#include "TfrmDataDel.h"
#include "TfrmInitDataTool.h"
#include "TfrmRoleMain.h"
#include "TmxOutlookBarPro.h"
#include "UserEvents.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

int Lines(TDBAction& db)
{
    // Counts the rows of the table the deletion and initialisation tests empty.
    return db.Scalar(QStringLiteral("select count(*) from DEZU_YW_WLXLGL")).toInt();
}

void AddLines(TDBAction& db, int count)
{
    // IDs run 1..count, and each address contains a '$', so the data itself holds the placeholder
    // character.
    for (int i = 1; i <= count; ++i)
        QVERIFY_SQL(
            db.Run(QStringLiteral("insert into DEZU_YW_WLXLGL (WLXLGL_ID, CLBH, CLDZ) values (?, ?, ?)"),
                   {i, QStringLiteral("XL%1").arg(i), QStringLiteral("地址$%1").arg(i)}));
}

} // namespace

class TestDataAdmin : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }
    void administratorEntriesRefuseOthers();
    void numberedStatements();
    void rowKeyIsBound_data();
    void rowKeyIsBound();
    void deletionBehindTheDateGate();
    void initialisationToolPasswordAndGroups();
    void databaseBackupKeepsTheDaysFileArchive();
    void databaseRestoreChecksTheFileBeforeAsking();
    void backupAndRestoreReadTheRightAgain();
};

void TestDataAdmin::numberedStatements()
{
    TestProgramFolder folder;
    // Three keys with a gap at 3: the result has three entries, the third one empty, and "d" under
    // key 4 is not returned.
    const QString file = folder.WriteFile(QStringLiteral("x.ini"), "[S]\n1=a\n2=b\n4=d\n");
    QCOMPARE(TDataAminIni::NumberedStatements(file, QStringLiteral("S")), (QStringList{"a", "b", ""}));
}

void TestDataAdmin::rowKeyIsBound_data()
{
    // Each row pairs a statement with the expected SQL and the number of bound parameters. A bare
    // $ and a quoted '$' both become ?, while a $ inside a longer literal, or after a doubled
    // quote that continues the literal, is left as written.
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("bound");
    QTest::newRow("bare") << "delete from T where ID=$"
                          << "delete from T where ID=?" << 1;
    QTest::newRow("quoted") << "delete from T where NO='$'"
                            << "delete from T where NO=?" << 1;
    QTest::newRow("twice") << "delete from T where A=$ or B='$'"
                           << "delete from T where A=? or B=?" << 2;
    QTest::newRow("none") << "delete from T"
                          << "delete from T" << 0;
    QTest::newRow("inside a literal") << "delete from T where A like '%$%' and B=$"
                                      << "delete from T where A like '%$%' and B=?" << 1;
    QTest::newRow("after a doubled quote") << "delete from T where A='it''s $' or B='$'"
                                           << "delete from T where A='it''s $' or B=?" << 1;
}

void TestDataAdmin::rowKeyIsBound()
{
    QFETCH(QString, statement);
    QFETCH(QString, sql);
    QFETCH(int, bound);
    // The key holds a quote, a dollar sign and a comment marker, so the rows show it never enters
    // the SQL text: it appears only as a bound value, once for each placeholder replaced.
    const SqlStatement s = TDataAminIni::WithRowKey(statement, QStringLiteral("x'$--"));
    QCOMPARE(s.Text, sql);
    QCOMPARE(s.Params.size(), bound);
    for (const QVariant& v : s.Params)
        QCOMPARE(v.toString(), QStringLiteral("x'$--"));
}

void TestDataAdmin::deletionBehindTheDateGate()
{
    TestDatabase t;
    SignInOperator();
    AddLines(t.Db(), 3);
    TfrmDataDel window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    UserEvents ui(&window);
    auto* attention = window.findChild<TDRLabel*>(QStringLiteral("lblAttention"));
    // The attention label blinks between states and reaches red within QTRY_COMPARE's timeout.
    QCOMPARE(attention->Blink(), TDRLabel::blHiLo);
    QTRY_COMPARE(attention->FontColor(), QColor(Qt::red));
    auto* password = window.findChild<QLineEdit*>(QStringLiteral("edPw"));
    // A password that does not match is refused with a message and the gate stays up. Today's date
    // in DateText form is accepted and hides the password field.
    QVERIFY2(ui.Type(QStringLiteral("edPw"), QStringLiteral("907140")), ui.Why());
    QVERIFY2(ui.Click(QStringLiteral("确定")), ui.Why());
    QVERIFY(password->isVisible()); // the gate stays shut, and says why
    QCOMPARE(t.Messages().LastText(), QStringLiteral("密码错误，请重新输入！"));
    QVERIFY2(ui.Type(QStringLiteral("edPw"), DateFormats::DateText(QDate::currentDate())), ui.Why());
    QVERIFY2(ui.Click(QStringLiteral("确定")), ui.Why());
    QVERIFY(!password->isVisible());

    auto* bar = window.findChild<TmxOutlookBarPro*>(QStringLiteral("OutMain"));
    // The first button of the bar's first header loads the grid with all three rows.
    QTest::mouseClick(bar->Header(0)->Button(0), Qt::LeftButton);
    auto* grid = window.findChild<TZqDBGrid*>(QStringLiteral("dbgMain"));
    QCOMPARE(grid->model()->rowCount(), 3);

    // The row clicked in the list is the one deleted.
    int column = 0;
    // The first visible column is found because a hidden column has an empty visual rectangle to
    // click on.
    while (grid->isColumnHidden(column))
        ++column;
    const QRect second = grid->visualRect(grid->model()->index(1, column));
    // Clicks the second grid row. The check below, that ID 2 is gone, relies on the grid listing
    // rows in ID order.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second.center());
    // Queues Yes for the confirmation that deletion asks before acting.
    t.Messages().answers << QMessageBox::Yes;
    QVERIFY2(ui.Click(QStringLiteral("删除选中资料")), ui.Why());
    QCOMPARE(Lines(t.Db()), 2);
    QCOMPARE(t.Db().Scalar(QStringLiteral("select count(*) from DEZU_YW_WLXLGL where WLXLGL_ID=2")).toInt(),
             0);
    QCOMPARE(grid->model()->rowCount(), 2);

    t.Messages().answers << QMessageBox::Yes;
    QVERIFY2(ui.Click(QStringLiteral("删除所有资料")), ui.Why());
    QCOMPARE(Lines(t.Db()), 0);

    // Nothing left: no question, nothing deleted.
    const int shown = int(t.Messages().shown.size());
    QVERIFY2(ui.Click(QStringLiteral("删除所有资料")), ui.Why());
    QCOMPARE(int(t.Messages().shown.size()), shown);
}

void TestDataAdmin::initialisationToolPasswordAndGroups()
{
    TestDatabase t;
    SignInOperator();
    AddLines(t.Db(), 2);
    // [选项] lists two groups, each with its own section of numbered statements. The second group's
    // statement 2 names a table that does not exist, so that group fails after its statement 1 has
    // run.
    t.WriteFile(
        QStringLiteral("Sys/DataAmin.ini"),
        QStringLiteral("[选项]\n网络线路资料=\n坏的组=\n[网络线路资料]\n1=delete from DEZU_YW_WLXLGL\n"
                       "[坏的组]\n1=delete from Zq_Sys_Log\n2=delete from No_Such_Table\n")
            .toUtf8());
    QVERIFY_SQL(t.Db().Run(QStringLiteral("insert into Zq_Sys_Log (Lsm) values ('kept')")));
    // Counted after the insert, so an unchanged count later shows that the failed group's first
    // delete was undone.
    const int logRows = t.Db().Scalar(QStringLiteral("select count(*) from Zq_Sys_Log")).toInt();
    TfrmInitDataTool tool;
    tool.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tool));
    UserEvents ui(&tool);
    QAbstractButton* execute = ui.Button(QStringLiteral("执行(&M)"));
    QVERIFY(execute);
    // Execute stays disabled until the password is accepted.
    QVERIFY(!execute->isEnabled());
    QVERIFY2(ui.Type(QStringLiteral("pw"), QStringLiteral("123")), ui.Why());
    QVERIFY2(ui.Click(QStringLiteral("确定")), ui.Why());
    QCOMPARE(t.Messages().LastText(), QStringLiteral("密码错误，请重新输入！"));
    QVERIFY(!execute->isEnabled());
    QVERIFY2(ui.Type(QStringLiteral("pw"), QStringLiteral("379")), ui.Why()); // the installation's default
    QVERIFY2(ui.Click(QStringLiteral("确定")), ui.Why());
    QVERIFY(execute->isEnabled());

    QVERIFY2(ui.Click(QStringLiteral("执行(&M)")), ui.Why());
    QCOMPARE(t.Messages().LastText(), QStringLiteral("请选择要删除数据的类型！"));

    auto* types = tool.findChild<QListWidget*>(QStringLiteral("cbInitData"));
    // Clicking each row and pressing Space checks every group.
    for (int row = 0; row < types->count(); ++row) {
        QTest::mouseClick(types->viewport(), Qt::LeftButton, {},
                          types->visualItemRect(types->item(row)).center());
        QTest::keyClick(types, Qt::Key_Space);
    }
    t.Messages().answers << QMessageBox::Yes;
    QVERIFY2(ui.Click(QStringLiteral("执行(&M)")), ui.Why());
    // The good group's deletion is kept, even though the other group fails in the same run.
    QCOMPARE(Lines(t.Db()), 0);
    // The failing group is rolled back whole.
    QCOMPARE(t.Db().Scalar(QStringLiteral("select count(*) from Zq_Sys_Log")).toInt(), logRows);
    QStringList texts;
    for (const auto& s : t.Messages().shown)
        texts << s.text;
    // The failing statement is reported by its sequence number, and the final success message
    // still follows.
    QVERIFY(texts.contains(QStringLiteral("顺序号为：〖2〗的数据表有误！")));
    QCOMPARE(t.Messages().LastText(), QStringLiteral("成功删除您所选择的类型数据！"));
}

void TestDataAdmin::databaseBackupKeepsTheDaysFileArchive()
{
    TestDatabase t;
    SignInOperator();
    // Path of the day's file-backup archive, written first so the database backup can be shown not
    // to overwrite it.
    const QString day =
        QStringLiteral("backup/") + DateFormats::DateText(QDate::currentDate()) + QStringLiteral("备份");
    const QByteArray archive("file archive of the day");
    t.WriteFile(day + QStringLiteral(".bck"), archive);
    TfrmDBackUp_Server dialog(QStringLiteral("B"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    UserEvents ui(&dialog);
    QVERIFY2(ui.Click(QStringLiteral("备份[&B]")), ui.Why());
    // Named apart from the day's file backup, and the operator is told where it went.
    const QString written =
        t.FilePath(QStringLiteral("backup/") + DateFormats::DateText(QDate::currentDate()) +
                   QStringLiteral("数据库备份.bck"));
    // The database backup goes to a differently named file in the same folder, and the message
    // gives its path with native separators.
    QCOMPARE(t.Messages().LastText(),
             QStringLiteral("数据库备份完毕！\n备份文件：") + QDir::toNativeSeparators(written));
    QFile kept(t.FilePath(day + QStringLiteral(".bck")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), archive);
    // The written file is recognised as an embedded database copy.
    QVERIFY(TDatabaseBackup::IsEmbeddedCopy(written));

    // A title that meets the file backup's name still keeps that file.
    TfrmDBackUp_Server again(QStringLiteral("B"));
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    UserEvents second(&again);
    // Typing a title equal to the file backup's name makes the backup take a "(1)" suffix rather
    // than replace the archive.
    QVERIFY2(second.Type(QStringLiteral("edTitle"),
                         DateFormats::DateText(QDate::currentDate()) + QStringLiteral("备份")),
             second.Why());
    QVERIFY2(second.Click(QStringLiteral("备份[&B]")), second.Why());
    // `kept` is still open, so it is rewound to reread the archive from the start.
    QVERIFY(kept.seek(0));
    QCOMPARE(kept.readAll(), archive);
    QVERIFY(TDatabaseBackup::IsEmbeddedCopy(t.FilePath(day + QStringLiteral("(1).bck"))));
}

void TestDataAdmin::databaseRestoreChecksTheFileBeforeAsking()
{
    TestDatabase t;
    SignInOperator();
    TfrmDBackUp_Server dialog(QStringLiteral("R"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    UserEvents ui(&dialog);
    QVERIFY2(ui.Click(QStringLiteral("恢复[&R]")), ui.Why());
    // With no source file chosen, only the request for a file is shown, with no confirmation
    // question before it.
    QCOMPARE(t.Messages().shown.size(), 1); // no question first
    QCOMPARE(t.Messages().LastText(), QStringLiteral("请选择源文件名！"));

    // A file backup chosen here is sent to its own dialog; nothing is asked or restored.
    t.WriteFile(QStringLiteral("backup/a.txt"), "a");
    TBackupFile files;
    const QString archive = t.FilePath(QStringLiteral("backup/files.bck"));
    // Builds a real file-backup archive with TBackupFile, then picks it through the file button
    // using a queued file answer.
    QVERIFY(files.Backup({t.FilePath(QStringLiteral("backup/a.txt"))}, archive));
    t.Messages().fileAnswers << archive;
    QVERIFY2(ui.ClickOn(QStringLiteral("btnFile")), ui.Why());
    QVERIFY2(ui.Click(QStringLiteral("恢复[&R]")), ui.Why());
    // Exactly one more message is shown, redirecting to file restore; no question is asked, and
    // the dialog stays open.
    QCOMPARE(t.Messages().shown.size(), 2);
    QCOMPARE(t.Messages().LastText(), QStringLiteral("这是文件备份，请用“文件恢复”恢复。"));
    QVERIFY(dialog.isVisible());
}

// An administrator demoted while the backup window is open can no longer back up or restore.
void TestDataAdmin::backupAndRestoreReadTheRightAgain()
{
    TestDatabase t;
    QVERIFY_SQL(
        t.Db().Run(QStringLiteral("insert into ZQ_SYS_CZY (SN_CZY, ZQXTFLAG, CZYNAME, CZYPASSWORD, CZYCLASS) "
                                  "values (51, 'ZQ', '老管理员', 'x', 0)")));
    SignInOperator(QStringLiteral("老管理员"));
    for (const QString& mode : {QStringLiteral("B"), QStringLiteral("R")}) {
        TfrmDBackUp_Server dialog(mode);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The demotion happens after the window is open, so the click itself must re-read the
        // operator's class.
        QVERIFY_SQL(t.Db().Run(QStringLiteral("update ZQ_SYS_CZY set CZYCLASS=2 where SN_CZY=51")));
        t.Messages().Clear();
        // Yes is queued for restore in case a confirmation comes before the rights check, so only
        // the refusal can stop it.
        if (mode == QStringLiteral("R"))
            t.Messages().answers << QMessageBox::Yes;
        UserEvents ui(&dialog);
        QVERIFY2(
            ui.Click(mode == QStringLiteral("B") ? QStringLiteral("备份[&B]") : QStringLiteral("恢复[&R]")),
            ui.Why());
        QCOMPARE(t.Messages().LastText(), QStringLiteral("对不起，您没有权限进行该操作！"));
        // Nothing was written: the backup folder is absent or empty.
        QVERIFY(!QDir(t.FilePath(QStringLiteral("backup"))).exists() ||
                QDir(t.FilePath(QStringLiteral("backup"))).isEmpty());
        // Restores the administrator class so the next mode's window opens with the right again.
        QVERIFY_SQL(t.Db().Run(QStringLiteral("update ZQ_SYS_CZY set CZYCLASS=0 where SN_CZY=51")));
    }
}

// Each administrator entry checks the right in the database itself: a clerk calling it
// directly, and an administrator demoted while logged in, get no window and write nothing.
void TestDataAdmin::administratorEntriesRefuseOthers()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(
        db.Run(QStringLiteral("insert into ZQ_SYS_CZY (SN_CZY, ZQXTFLAG, CZYNAME, CZYPASSWORD, CZYCLASS) "
                              "values (50, 'ZQ', '收费员', 'x', 2), (51, 'ZQ', '老管理员', 'x', 0)")));
    QVERIFY_SQL(
        db.Run(QStringLiteral("insert into Zq_Sys_Log (Log_Id, Lname, Ldate, Ltime, Lsm) "
                              "values (1, 'admin', '2024-01-02', '2024-01-02 08:00:00', '登录系统')")));
    // Each entry builds a fresh object and calls one administrator entry, with a name that appears
    // in failure messages.
    const QList<QPair<QString, std::function<void()>>> entries = {
        {"backup", [] { TZqDataAdmin().BackOrReaData_Server(QStringLiteral("B")); }},
        {"restore", [] { TZqDataAdmin().BackOrReaData_Server(QStringLiteral("R")); }},
        {"deletion", [] { TZqDataAdmin().ShowDelData(); }},
        {"initialisation", [] { TZqDataAdmin().InitData(); }},
        {"import", [] { TZqDataAdmin().ShowDataImport(); }},
        {"navigation items", [] { TZqSoft().ExecSysParameter(); }},
        {"role navigation", [] { TZqSoft().ExecSysParameter_Role(); }},
        {"numbering", [] { TNumbering().ManagerTool(); }},
        {"code numbering", [] { TZqBhgl().ManagerTool(); }},
        {"option lists", [] { TOptionList().EditOptionList(); }},
        {"operators", [] { RunCzyManager(); }},
        {"roles", [] { RunRoleManager(); }},
        {"rights", [] { RunQxManager(); }},
    };
    // The clerk has class 2 from the start. The old administrator signs in with class 0 and is
    // then set to 2 before any entry is called.
    for (const QString& who : {QStringLiteral("收费员"), QStringLiteral("老管理员")}) {
        SignInOperator(who);
        if (who == QStringLiteral("老管理员")) // demoted after his login
            db.Run(QStringLiteral("update ZQ_SYS_CZY set CZYCLASS=2 where SN_CZY=51"));
        for (const auto& [name, open] : entries) {
            t.Messages().Clear();
            open();
            // Every entry must open no dialog and end on the refusal message.
            QVERIFY2(t.Messages().dialogsShown.isEmpty(), qPrintable(who + u' ' + name));
            QVERIFY2(t.Messages().LastText() == QStringLiteral("对不起，您没有权限进行该操作！"),
                     qPrintable(who + u' ' + name + u' ' + t.Messages().LastText()));
        }
        // Deleting log entries throws TRefusal for both operators, and the log row inserted above
        // survives.
        QVERIFY_THROWS_EXCEPTION(TRefusal, TOperatorLogOps::DeleteEntries({1}));
        QCOMPARE(db.Scalar(QStringLiteral("select count(*) from Zq_Sys_Log")).toInt(), 1);
    }
    // Signing in with no name, as the other tests do, gives an operator allowed to delete, who
    // removes exactly the one log row.
    SignInOperator();
    QCOMPARE(TOperatorLogOps::DeleteEntries({1}), 1);
}

QTEST_MAIN(TestDataAdmin)
#include "tst_dataadmin.moc"
