/*
 * Runs the program's start and main window from end to end under QtTest. Each test builds a test
 * program folder and stores its database as the connection. It then answers the modal dialogs the
 * program raises through the Messages() dialogHandler, answers and fileAnswers queues, and checks
 * the window, navigation bar, status bar, the Zq_Sys_Log table and files on disk. The helpers in
 * the anonymous namespace build dialog handlers, click menu-bar entries, count log rows and read a
 * module frame's Commands. StartedProgram turns a fresh folder into a logged-in main window in one
 * call. Tests read the globals CurDBAction and CurCzy, which the start sets and, as
 * databaseThatCannotOpenEndsStart checks, leaves null once a failed start is destroyed.
 */
#include "DataSet.h"
#include "DateFormats.h"
#include "TCleanClose.h"
#include "TConnectionString.h"
#include "TDBAction.h"
#include "TDeploySettings.h"
#include "TIniFile.h"
#include "TModuleFrameBase.h"
#include "TNavBar.h"
#include "TPasswordHash.h"
#include "TProgramStart.h"
#include "TSideRead.h"
#include "TSkinData.h"
#include "TStoredConnection.h"
#include "TUtils.h"
#include "TZqCzy.h"
#include "TZqForm.h"
#include "TZqGridLayout.h"
#include "TestDatabase.h"
#include "TestPluginFiles.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmMain.h"
#include "TfrmSysGq.h"
#include "Tfrm_SkinSelect.h"
#include "UserEvents.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Answers the login dialog with an operator and a password; every other dialog is rejected.
std::function<int(QDialog*)> loginAs(const QString& name, const QString& password)
{
    // The confirm button is clicked only when both the operator box and the password field took
    // their text. If either Type call fails, nothing is clicked.
    const auto typeIn = UserEvents::Handler([name, password](UserEvents& ui) {
        if (ui.Type(QStringLiteral("cbCzyName"), name) && ui.Type(QStringLiteral("edPassword"), password))
            ui.Click(QStringLiteral("确定"));
    });
    // The name check comes first, so any other dialog the start raises (for example the database
    // dialog) is rejected instead of being typed into.
    return [typeIn](QDialog* dialog) {
        if (dialog->objectName() != QStringLiteral("frmLogin"))
            return int(QDialog::Rejected);
        return typeIn(dialog);
    };
}

// Picks a skin in the skin dialog's list and confirms it.
std::function<int(QDialog*)> pickSkin(int number)
{
    // The skin is found by its position in TSkinData::SkinNames(); at() needs number to be a valid
    // index there. Confirmation follows only when the list row with that name was clicked.
    return UserEvents::Handler([number](UserEvents& ui) {
        if (ui.ClickRow(QStringLiteral("lbSkin"), TSkinData::SkinNames().at(number)))
            ui.Click(QStringLiteral("确定"));
    });
}

// Opens a menu of the main window's menu bar by clicking its title and clicks one of its entries.
bool clickMenu(QWidget* window, const QString& title, const QString& entry)
{
    // A window without a menu bar gives false, so callers can wrap the call in QVERIFY.
    auto* bar = window->findChild<QMenuBar*>();
    if (!bar)
        return false;
    // Only a top-level action with the wanted text and a submenu counts. Its title is clicked at
    // the centre of its geometry, as a user would, and the popup must be exposed before the entry
    // geometries are read.
    for (QAction* menuAction : bar->actions()) {
        if (menuAction->text() != title || !menuAction->menu())
            continue;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuAction).center());
        QMenu* menu = menuAction->menu();
        if (!QTest::qWaitForWindowExposed(menu))
            return false;
        for (QAction* action : menu->actions()) {
            // Disabled entries are passed over. If no enabled entry matches, the menu is closed
            // again and the search goes on with any further title of the same text. In the end
            // false comes back.
            if (action->text() == entry && action->isEnabled()) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return true;
            }
        }
        menu->close();
    }
    return false;
}

// Operator name and password used both to prepare the database row and to answer the login.
const QString kAdmin = QStringLiteral("admin");
const QString kAdminPassword = QStringLiteral("907140");

// The test database as the stored connection, so that the start opens it. The administrator
// has long replaced the installed password by his own (which happens to read kAdminPassword),
// so the login goes straight on to the main window.
void storeTestConnection()
{
    // A failed check in this helper returns from the helper only. The calling test is already
    // marked failed but still goes on, and Run does not see it.
    QVERIFY(TStoredConnection::Store(QStringLiteral("SQLite"), TestDatabase::ConnectionString()));
    // The deploy setting gets a value other than kAdminPassword, so a successful login shows that
    // the hash in ZQ_SYS_CZY was checked.
    QVERIFY(TDeploySettings::SetValue(QStringLiteral("AdminPassword"), QStringLiteral("installed-only")));
    // Runs on the global CurDBAction. Every caller has created a TestDatabase before calling this
    // helper.
    QVERIFY_SQL(CurDBAction->Run(QStringLiteral("update ZQ_SYS_CZY set CZYPASSWORD=? where CZYNAME=?"),
                                 {TPasswordHash::Hash(kAdminPassword), kAdmin}));
}

// Counts log rows whose Lsm equals text. The tests pass 登录系统 or 退出系统 and expect 0 or 1, so a
// doubled record also fails.
int logRows(TDBAction& db, const QString& text)
{
    return db.Scalar(QStringLiteral("select count(*) from Zq_Sys_Log where Lsm=?"), {text}).toInt();
}

// Frames are taken in findChildren order under the client panel. An index past the end gives an
// empty list, so a comparison fails instead of indexing out of range.
QStringList frameCommands(TfrmMain* main, int frame)
{
    // Commands holds what was handed to that frame. For example, clicking 新报装用户 again after
    // another item adds a second entry, as navigationClicksHandCommandsToPlugins expects.
    const auto frames = main->ClientPanel()->findChildren<TModuleFrameBase*>();
    return frame < frames.size() ? frames[frame]->property("Commands").toStringList() : QStringList();
}

// A started program with the test plug-in serving two navigation items.
struct StartedProgram
{
    // Members are destroyed in reverse order of declaration, so start (the program) ends before
    // db, the folder it runs on.
    TestDatabase db;
    std::unique_ptr<TProgramStart> start;

    // Order matters. The connection is stored and the plug-in installed before the INI maps 新报装用户
    // to 测试模块 and 派工管理 to OtherModule. The login handler is set before Start, because Start raises
    // the login modally. Gives false only when the plug-in install or Start fails.
    bool Run()
    {
        storeTestConnection();
        if (!InstallTestPlugin())
            return false;
        TIniFile ini(TUtils::MainIni());
        ini.WriteString(QStringLiteral("插件名称"), QStringLiteral("新报装用户"), QStringLiteral("测试模块"));
        ini.WriteString(QStringLiteral("插件名称"), QStringLiteral("派工管理"),
                        QStringLiteral("OtherModule"));
        db.Messages().dialogHandler = loginAs(kAdmin, kAdminPassword);
        start = std::make_unique<TProgramStart>();
        return start->Start();
    }
    // Null when Start failed or was never called.
    TfrmMain* Main() const { return start->MainWindow(); }
};

} // namespace

// QtTest runs each private slot in turn, calls cleanup after each, and runs each _data slot's rows
// through the slot of the same name.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void databaseThatCannotOpenEndsStart();
    void cancelledLoginEndsStart();
    void damagedDatabaseIsNamedBeforeTheLogin();
    void mainWindowAfterLogin();
    void navigationClicksHandCommandsToPlugins();
    void exitQuestion();
    void exitCancelsReadsBeside();
    void mainWindowKeepsItsSize();
    void startsWithWhatItHas_data();
    void startsWithWhatItHas();
    void damagedMainIniIsNamedAndItemsSayWhy();
    void lockInterval_data();
    void lockInterval();
    void screenLock();
    void lockHidesOpenWindows();
    void idleLock();
    void settingsWindows();
    void clerkKeepsToOpenFlags();
    void upgradeEndsTheProgram();
    void skinChoice();
    void changeOperator();
    void changedOperatorGetsOnlyHisNavigation();
    void databaseBackupAndRestoreFromTheDataMenu();
};

void TestMainWindow::cleanup()
{
    QVERIFY_NO_WINDOW_LEFT(); // the splash frees itself through its deferred deletion
}

void TestMainWindow::databaseThatCannotOpenEndsStart()
{
    // A folder without a prepared database; its Messages() records every dialog the start raises.
    TestProgramFolder folder;
    // A folder in place of the database file: the embedded engine cannot open it.
    QVERIFY(TStoredConnection::Store(QStringLiteral("SQLite"),
                                     TConnectionString::Embedded(QStringLiteral("Config"))));
    {
        TProgramStart start;
        QVERIFY(!start.Start());
        QVERIFY(!start.MainWindow());
        // Only the database dialog appeared; the login dialog was never reached.
        QCOMPARE(folder.Messages().dialogsShown.size(), 1); // the database dialog, cancelled
        QVERIFY(!folder.Messages().dialogsShown.contains(QStringLiteral("登录")));
    }
    QVERIFY(!CurDBAction);
    QVERIFY(!CurCzy);
}

void TestMainWindow::damagedDatabaseIsNamedBeforeTheLogin()
{
    TestDatabase db;
    storeTestConnection();
    const QString file = db.Db().DatabaseFile();
    // Page size and count come from SQLite itself. With, say, 10 pages of 4096 bytes the seek goes
    // to 5 × 4096 = 20480, the start of the sixth page. Requiring more than 4 pages keeps that
    // page off the first page, which holds the file header.
    const int pageSize = db.Db().Scalar(QStringLiteral("PRAGMA page_size")).toInt();
    const int pages = db.Db().Scalar(QStringLiteral("PRAGMA page_count")).toInt();
    QVERIFY(pages > 4);
    {
        // A page in the middle overwritten, as a failing disk leaves it.
        QFile bytes(file);
        QVERIFY(bytes.open(QIODevice::ReadWrite));
        QVERIFY(bytes.seek(qint64(pageSize) * (pages / 2)));
        // The fill byte only has to differ from what was there before.
        bytes.write(QByteArray(pageSize, '\xa5'));
    }
    // A snapshot of the damaged bytes, compared at the end to prove the failed start wrote nothing
    // into the file.
    const QByteArray damaged = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QStringList reasons;
    // Collects every label text of the database dialog and rejects it, which ends the start.
    db.Messages().dialogHandler = [&reasons](QDialog* dialog) {
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            reasons << label->text();
        return int(QDialog::Rejected);
    };
    {
        TProgramStart start;
        QVERIFY(!start.Start());
        QVERIFY(!start.MainWindow());
    }
    // The database dialog says why, and the login never comes.
    QCOMPARE(db.Messages().dialogsShown.size(), 1);
    QVERIFY(!db.Messages().dialogsShown.contains(QStringLiteral("登录")));
    // The texts are joined with | so one check covers them all, and the same string is printed on
    // failure.
    QVERIFY2(reasons.join(u'|').contains(QStringLiteral("损坏")), qPrintable(reasons.join(u'|')));
    // Nothing was written to it.
    QFile after(file);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QVERIFY(after.readAll() == damaged);
}

void TestMainWindow::cancelledLoginEndsStart()
{
    TestDatabase db;
    storeTestConnection();
    // Skin 5 is written to the main INI, which the login then shows in, before any operator's skin
    // is known.
    TIniFile(TUtils::MainIni())
        .WriteString(QStringLiteral("SKIN"), QStringLiteral("INDEX"), QStringLiteral("5"));
    QColor loginColour;
    // The palette is read while the login dialog is up, which is the only moment it can be
    // checked.
    db.Messages().dialogHandler = [&loginColour](QDialog*) {
        loginColour = QApplication::palette().color(QPalette::Window);
        return int(QDialog::Rejected);
    };
    {
        TProgramStart start;
        QVERIFY(!start.Start());
        QCOMPARE(db.Messages().dialogsShown, QStringList{QStringLiteral("登录")});
        QVERIFY(!start.MainWindow());
    }
    // A cancelled login writes no 登录系统 record.
    QCOMPARE(logRows(db.Db(), QStringLiteral("登录系统")), 0);
    // The login dialog showed in the machine's skin.
    QCOMPARE(loginColour, TSkinData::SkinPalette(5).color(QPalette::Window));
}

void TestMainWindow::mainWindowAfterLogin()
{
    StartedProgram program;
    QVERIFY(program.Run());
    TfrmMain* main = program.Main();
    // The checks below cover title, banner, empty startup notes and that no splash form is left.
    QVERIFY(main && main->isVisible());
    QCOMPARE(main->windowTitle(), QStringLiteral("有线电视业务管理系统"));
    QVERIFY(main->HasBanner());
    QVERIFY2(main->StartupNotes().isEmpty(), qPrintable(main->StartupNotes().join(u'\n')));
    QVERIFY(!CurCzy->FlashForm());

    // The start gave the installation a key string of its own; the files holding secrets are
    // readable by their owner only.
    QVERIFY(!TDeploySettings::CipherKey().isEmpty());
    // Group and other read/write bits. A file passes only when none of them is set.
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    for (const QString& file :
         {TDeploySettings::FileName(), program.db.FilePath(QStringLiteral("Config/App.ini")),
          program.db.FilePath(QStringLiteral("Config/OptionList.ini"))})
        QVERIFY2((QFile::permissions(file) & others) == QFile::Permissions(), qPrintable(file));

    // The bar shows what the main INI file lists, in file order.
    TIniFile ini(TUtils::MainIni());
    const QStringList groups = ini.ReadSection(QStringLiteral("headers"));
    // The bar mirrors the [headers] section. There is one group per key, in file order, with items
    // from the group's own section. Small images are used only when UseSmallImages holds exactly Y
    // for that group.
    QCOMPARE(main->NavBar()->GroupCount(), groups.size());
    for (int i = 0; i < groups.size(); ++i) {
        QCOMPARE(main->NavBar()->GroupCaption(i), groups[i]);
        QCOMPARE(main->NavBar()->Items(i), ini.ReadSection(groups[i]));
        QCOMPARE(main->NavBar()->GroupUsesSmallImages(i),
                 ini.ReadString(QStringLiteral("UseSmallImages"), groups[i]) == QStringLiteral("Y"));
    }
    // An item's image index is read as an integer under its group's section, keyed by the item's
    // name.
    QCOMPARE(main->NavBar()->ItemImage(0, 0), ini.ReadInteger(groups[0], main->NavBar()->Items(0)[0]));

    // Panel 1 names the operator in 〖〗 and continues with the login time.
    QVERIFY(main->StatusText(1).startsWith(QStringLiteral(" 操作员:〖admin〗登录时间：")));
    // The idle lock counts the installed 30 minutes from the start.
    QCOMPARE(main->LockTimer()->interval(), 30 * 60000);
    QVERIFY(main->LockTimer()->isActive());
    // An action whose window this build lacks says so.
    for (const QString& name : {QStringLiteral("Sys_Password"), QStringLiteral("Sys_UpDate")}) {
        const QAction* action = main->SysAction(name);
        // Each of these actions is either usable or disabled with a tooltip explaining why.
        QVERIFY(action->isEnabled() || !action->toolTip().isEmpty());
    }
    QCOMPARE(main->SysAction(QStringLiteral("Sys_Gq"))->property("Category").toString(),
             QStringLiteral("系统"));
    // The login wrote exactly one 登录系统 row.
    QCOMPARE(logRows(program.db.Db(), QStringLiteral("登录系统")), 1);

    // The one-shot timer recolours the bar from the client panel.
    QTRY_VERIFY(main->NavBar()->StyleColorOf(TNavBar::BarBackground).isValid());
    const QColor panel = main->ClientPanel()->palette().color(main->ClientPanel()->backgroundRole());
    QCOMPARE(main->NavBar()->StyleColorOf(TNavBar::BarBackground), panel);
    // The hot header colour is the panel's colour number plus 20, turned back into a colour. If
    // ColorNumber(panel) gives N, the expected colour is NumberColor(N + 20).
    QCOMPARE(main->NavBar()->StyleColorOf(TNavBar::GroupHeaderHot),
             TfrmMain::NumberColor(TfrmMain::ColorNumber(panel) + 20));
}

void TestMainWindow::navigationClicksHandCommandsToPlugins()
{
    StartedProgram program;
    QVERIFY(program.Run());
    TfrmMain* main = program.Main();

    // The module named in "开始启动" opened when the window showed.
    QCOMPARE(main->LastItem(), QStringLiteral("新报装用户"));
    QCOMPARE(main->StatusText(0), QStringLiteral("新报装用户"));
    // The start module's frame received exactly one command.
    QCOMPARE(frameCommands(main, 0), QStringList{QStringLiteral("新报装用户")});
    QCOMPARE(main->NavBar()->SelectedItem(), QStringLiteral("新报装用户"));

    QToolButton* other = main->NavBar()->ItemButton(QStringLiteral("用户业务"), QStringLiteral("派工管理"));
    QVERIFY(other);
    other->click();
    // After the second click, frame 1 still holds a single 派工管理.
    other->click(); // the item opened last is not opened again
    QCOMPARE(frameCommands(main, 1), QStringList{QStringLiteral("派工管理")});
    QCOMPARE(main->StatusText(0), QStringLiteral("派工管理"));
    QCOMPARE(main->NavBar()->SelectedItem(), QStringLiteral("派工管理"));

    // An item whose plug-in is not installed says so in the panel and the status bar.
    QVERIFY(main->NoModuleNotice()->isHidden());
    // 日结资料 names a plug-in that is not installed. The notice names the item and the plug-in, panel
    // 2 repeats it, no frame gains a command, and every frame is hidden.
    main->NavBar()->ItemButton(QStringLiteral("收费业务"), QStringLiteral("日结资料"))->click();
    QCOMPARE(main->StatusText(0), QStringLiteral("日结资料"));
    QCOMPARE(main->StatusText(2), main->NoModuleNotice()->text());
    QVERIFY(main->NoModuleNotice()->isVisible());
    QVERIFY(main->NoModuleNotice()->text().contains(QStringLiteral("“日结资料”")));
    QVERIFY(main->NoModuleNotice()->text().contains(QStringLiteral("DEZU_SFYWPlugin")));
    QCOMPARE(frameCommands(main, 1).size(), 1);
    for (auto* frame : main->ClientPanel()->findChildren<TModuleFrameBase*>())
        QVERIFY(!frame->isVisible());

    main->NavBar()->ItemButton(QStringLiteral("用户业务"), QStringLiteral("新报装用户"))->click();
    // Returning to 新报装用户 from another item hands frame 0 the command a second time. The notice
    // hides, and panel 2 no longer speaks of 日结资料.
    QCOMPARE(frameCommands(main, 0),
             (QStringList{QStringLiteral("新报装用户"), QStringLiteral("新报装用户")}));
    QVERIFY(main->NoModuleNotice()->isHidden());
    QCOMPARE(main->StatusText(0), QStringLiteral("新报装用户"));
    QVERIFY(!main->StatusText(2).contains(QStringLiteral("日结资料")));

    // An item without a plug-in name leaves the view as it was.
    QVERIFY(TIniFile(TUtils::MainIni()).DeleteKey(QStringLiteral("插件名称"), QStringLiteral("日结资料")));
    main->NavBar()->ItemButton(QStringLiteral("收费业务"), QStringLiteral("日结资料"))->click();
    QCOMPARE(main->StatusText(0), QStringLiteral("日结资料"));
    QVERIFY(main->NoModuleNotice()->isHidden());
}

void TestMainWindow::exitQuestion()
{
    StartedProgram program;
    QVERIFY(program.Run());
    TfrmMain* main = program.Main();
    auto& messages = program.db.Messages();

    // The answers queue feeds the coming message boxes. No keeps the window open and writes no
    // exit record.
    messages.answers = {QMessageBox::No};
    main->SysAction(QStringLiteral("Sys_Exit"))->trigger();
    QVERIFY(main->isVisible());
    QCOMPARE(messages.shown.last().caption, QStringLiteral("退出"));
    QCOMPARE(
        messages.LastText(),
        QStringLiteral("系统建议您养成经常备份数据的习惯！您真的确认要退出《有线电视业务管理系统》吗？"));
    QCOMPARE(logRows(program.db.Db(), QStringLiteral("退出系统")), 0);

    messages.answers = {QMessageBox::Yes};
    // Escape asks the same question. Yes closes the window and logs 退出系统 once, with the operator's
    // name in Lname.
    QTest::keyClick(main, Qt::Key_Escape); // asks the same question
    QVERIFY(!main->isVisible());
    QCOMPARE(logRows(program.db.Db(), QStringLiteral("退出系统")), 1);
    QCOMPARE(program.db.Db()
                 .Scalar(QStringLiteral("select Lname from Zq_Sys_Log where Lsm='退出系统'"))
                 .toString(),
             kAdmin);
}

// The window closed while a list of the client panel still reads beside it a statement that never
// ends: the program's event loop ends, the read is cancelled rather than waited for, the database
// closes once the read has let go of the file, and the clean close is still recorded.
void TestMainWindow::exitCancelsReadsBeside()
{
    StartedProgram program;
    QVERIFY(program.Run());
    TfrmMain* main = program.Main();
    const QString file = program.db.DatabaseFile();
    // The recursive view never returns a row: x starts at 1 and only grows, so x < 0 never holds,
    // and the statement runs until cancelled.
    program.db.Db().Run(QStringLiteral("create view T_ENDLESS as with recursive c(x) as (select 1 union all "
                                       "select x + 1 from c) select x from c where x < 0"));
    // The list is a child of the client panel and reads beside the main connection. QTRY waits
    // until TSideRead counts one open read on the file, so the exit meets a read in progress.
    auto* list = new DataSet(CurDBAction, main->ClientPanel());
    list->SetSQL(QStringLiteral("select x from T_ENDLESS"));
    list->OpenBeside();
    QTRY_COMPARE(TSideRead::OpenOn(file), 1);
    QVERIFY(list->Opening());

    program.db.Messages().answers = {QMessageBox::Yes};
    // The menu click is queued, so it runs inside exec's event loop. The exit must be what ends
    // that loop.
    QTimer::singleShot(0, main, [main] {
        QVERIFY(clickMenu(main, QStringLiteral("系统(&S)"), QStringLiteral("退出系统")));
    });
    // Sixty seconds; fallback still active after exec proves the loop ended through the exit and
    // not through this timer.
    QTimer fallback; // the loop would otherwise wait for ever if the window stayed open
    fallback.setSingleShot(true);
    connect(&fallback, &QTimer::timeout, qApp, &QCoreApplication::quit);
    fallback.start(60000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(fallback.isActive());
    QVERIFY(!main->isVisible());

    // Destroying TProgramStart ends the window, the plug-ins and the database. After that no side
    // read remains on the file, and the clean-close record matches the file.
    program.start.reset(); // the program's end: window, plug-ins, database
    QCOMPARE(TSideRead::OpenOn(file), 0);
    QVERIFY(QFile::exists(TCleanClose::RecordFile(file)));
    QVERIFY(TCleanClose::Unchanged(file));
    QCOMPARE(logRows(program.db.Db(), QStringLiteral("退出系统")), 1);
}

void TestMainWindow::mainWindowKeepsItsSize()
{
    StartedProgram program;
    QVERIFY(program.Run());
    TfrmMain* main = program.Main();
    // The first start fills the screen (as wide as its contents allow).
    QCOMPARE(main->height(), main->screen()->availableGeometry().height());

    main->showNormal();
    // Leaves maximized state first, so that the 700 × 500 geometry is the one stored when the
    // window is closed with Yes.
    main->setGeometry(30, 40, 700, 500);
    program.db.Messages().answers = {QMessageBox::Yes};
    main->close();
    QVERIFY(!main->isVisible());

    // The next start opens the window as it was left.
    program.start = std::make_unique<TProgramStart>();
    QVERIFY(program.start->Start());
    QCOMPARE(program.Main()->size(), QSize(700, 500));
    QVERIFY(!program.Main()->isMaximized());
}

void TestMainWindow::startsWithWhatItHas_data()
{
    QTest::addColumn<bool>("iniMissing");
    QTest::addColumn<QByteArray>("banner"); // the bytes of Sys/ZqTitle.jpg; empty: no file
    QTest::addColumn<QByteArray>("ini");    // the bytes of Config/SYS_ZQ.ini
    // The length is given explicitly because the bytes contain a NUL. Without it the array would
    // stop at the NUL.
    const QByteArray damaged("\xff\xfe\x00garbage[[\n\x01\x02", 14);
    QTest::newRow("damaged INI file, no banner") << false << QByteArray() << damaged;
    QTest::newRow("no INI file, damaged banner") << true << QByteArray("not a picture") << QByteArray();
    // A valid file beyond the size read: named, not read, and the start goes on.
    QByteArray large = "[headers]\n";
    // Sections are appended until the size passes kMaxBytes. The <= condition makes the final file
    // strictly larger than the bound; each section adds a little over 100 bytes.
    for (int i = 0; large.size() <= TIniFile::kMaxBytes; ++i)
        large += "[节" + QByteArray::number(i) + "]\n键=" + QByteArray(100, 'x') + "\n";
    QTest::newRow("INI file beyond the bound") << false << QByteArray() << large;
}

void TestMainWindow::startsWithWhatItHas()
{
    QFETCH(bool, iniMissing);
    QFETCH(QByteArray, banner);
    QFETCH(QByteArray, ini);
    TestDatabase db;
    storeTestConnection();
    // The installed banner is always removed, and bytes are written back only when the row gives
    // some. An empty column means no banner file.
    QVERIFY(QFile::remove(db.FilePath(QStringLiteral("Sys/ZqTitle.jpg"))));
    if (!banner.isEmpty())
        db.WriteFile(QStringLiteral("Sys/ZqTitle.jpg"), banner);
    if (iniMissing)
        QVERIFY(QFile::remove(db.FilePath(QStringLiteral("Config/SYS_ZQ.ini"))));
    else
        db.WriteFile(QStringLiteral("Config/SYS_ZQ.ini"), ini);
    // Two broken libraries are placed beside the plug-ins. The start must go on and name each of
    // them in its notes.
    QVERIFY(InstallTestLibrary(QStringLiteral(TEST_PLUGIN_THROWS), QStringLiteral("libthrows.so")));
    QVERIFY(InstallTestLibrary(QStringLiteral(TEST_PLUGIN_NOEXPORTS), QStringLiteral("libnoexports.so")));
    db.Messages().dialogHandler = loginAs(kAdmin, kAdminPassword);

    TProgramStart start;
    QVERIFY(start.Start());
    TfrmMain* main = start.MainWindow();
    QVERIFY(main->isVisible());
    QVERIFY(!main->HasBanner());
    // The navigation comes from the database again; the missing plug-in names are reported.
    QVERIFY(main->NavBar()->GroupCount() > 0);
    const QString notes = main->StartupNotes().join(u'\n');
    QVERIFY2(notes.contains(QStringLiteral("ZqTitle.jpg")), qPrintable(notes));
    QVERIFY2(notes.contains(QStringLiteral("插件名称")), qPrintable(notes));
    // Missing or damaged, the main configuration file is named.
    QVERIFY2(notes.contains(QStringLiteral("SYS_ZQ.ini")), qPrintable(notes));
    // 已损坏 must appear only when the file exists. The != against iniMissing makes it required for
    // the damaged and oversized rows and forbidden for the missing one.
    QVERIFY2(notes.contains(QStringLiteral("SYS_ZQ.ini 已损坏")) != iniMissing, qPrintable(notes));
    QVERIFY2(notes.contains(QStringLiteral("libthrows.so")), qPrintable(notes));
    QVERIFY2(notes.contains(QStringLiteral("libnoexports.so")), qPrintable(notes));
    QVERIFY(!main->StatusText(2).isEmpty());
    // The start module comes from the INI, so without a readable one nothing opens.
    QCOMPARE(main->LastItem(), QString()); // no "开始启动" left: nothing opens

    // A grid layout found damaged while the program runs is named too.
    const QString layout = db.WriteFile(QStringLiteral("Sys/派工管理.fmt"), "{\"format\": 3");
    QVERIFY(!TZqGridLayout::Load(layout));
    auto* panel = main->findChild<QLabel*>(QStringLiteral("StatusPanel2"));
    QVERIFY2(panel->toolTip().contains(QStringLiteral("Sys/派工管理.fmt")), qPrintable(panel->toolTip()));

    // Even with the damaged INI, clicking an item still updates status panel 0.
    main->NavBar()->ItemButton(QStringLiteral("用户业务"), QStringLiteral("派工管理"))->click();
    QCOMPARE(main->StatusText(0), QStringLiteral("派工管理"));
}

// The section of plug-in names cut short: the operator is told which file is damaged, and an
// item that lost its plug-in name says why it opens nothing.
void TestMainWindow::damagedMainIniIsNamedAndItemsSayWhy()
{
    TestDatabase db;
    storeTestConnection();
    QFile shipped(db.FilePath(QStringLiteral("Config/SYS_ZQ.ini")));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QByteArray bytes = shipped.readAll();
    shipped.close();
    // replace() changes every occurrence, so each 插件名称 header in the shipped file is shortened by
    // its last three bytes.
    const QByteArray header = QStringLiteral("[插件名称]").toUtf8();
    QVERIFY(bytes.contains(header));
    bytes.replace(header, header.left(header.size() - 3)); // cut inside its last character
    db.WriteFile(QStringLiteral("Config/SYS_ZQ.ini"), bytes);
    db.Messages().dialogHandler = loginAs(kAdmin, kAdminPassword);

    TProgramStart start;
    QVERIFY(start.Start());
    TfrmMain* main = start.MainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    // QTRY waits, because the message about the damaged file arrives only after the window is
    // exposed.
    QTRY_VERIFY(!db.Messages().shown.isEmpty());
    const QString named = db.Messages().LastText();
    QVERIFY2(named.contains(QStringLiteral("Config/SYS_ZQ.ini 已损坏（第")), qPrintable(named));

    // The count is taken first, so the click is shown to add exactly one message: the reason this
    // item opens nothing, naming the damaged file.
    const qsizetype before = db.Messages().shown.size();
    QToolButton* link = main->NavBar()->ItemButton(QStringLiteral("用户业务"), QStringLiteral("派工管理"));
    QVERIFY(link && link->isVisible());
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(main->StatusText(0), QStringLiteral("派工管理"));
    QCOMPARE(db.Messages().shown.size(), before + 1);
    const QString why = db.Messages().LastText();
    QVERIFY2(why.contains(QStringLiteral("“派工管理”没有对应的业务模块，无法打开")), qPrintable(why));
    QVERIFY2(why.contains(QStringLiteral("SYS_ZQ.ini 已损坏")), qPrintable(why));
}

void TestMainWindow::lockInterval_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<int>("interval");
    // Minutes × 60000: "5" gives 300000, and " 2 " is trimmed to 120000. Text, empty input and a
    // value too large to multiply into an int each fall back to 60000.
    QTest::newRow("five minutes") << "5" << 300000;
    QTest::newRow("blanks around") << " 2 " << 120000;
    QTest::newRow("not a number") << "未设置" << 60000;
    QTest::newRow("empty") << "" << 60000;
    QTest::newRow("too large") << "99999999" << 60000;
}

void TestMainWindow::lockInterval()
{
    QFETCH(QString, flag);
    QFETCH(int, interval);
    QCOMPARE(TfrmMain::LockIntervalMs(flag), interval);
}

void TestMainWindow::screenLock()
{
    StartedProgram program;
    QVERIFY(program.Run());
    TfrmMain* main = program.Main();
    auto& messages = program.db.Messages();

    // Blank input counts as empty, not as a wrong password.
    QCOMPARE(TfrmSysGq::CheckPassword(kAdmin, QStringLiteral("   ")), TfrmSysGq::EmptyPassword);
    QCOMPARE(TfrmSysGq::CheckPassword(kAdmin, QStringLiteral("wrong")), TfrmSysGq::WrongPassword);
    QCOMPARE(TfrmSysGq::CheckPassword(kAdmin, kAdminPassword), TfrmSysGq::Unlocked);

    // A password changed after the login unlocks; the one of the login no longer does.
    QVERIFY_SQL(program.db.Db().Run(QStringLiteral("update ZQ_SYS_CZY set CZYPASSWORD=? where CZYNAME=?"),
                                    {TPasswordHash::Hash(QStringLiteral("新密码")), kAdmin}));
    QCOMPARE(TfrmSysGq::CheckPassword(kAdmin, kAdminPassword), TfrmSysGq::WrongPassword);
    QCOMPARE(TfrmSysGq::CheckPassword(kAdmin, QStringLiteral("新密码")), TfrmSysGq::Unlocked);

    QStringList tried;
    bool workHidden = false;
    // The handler records whether the work area was hidden while the lock is up. It then rejects
    // the dialog, which must not end the lock, and tries three passwords until one is accepted.
    // The blank one gives 请输入密码！, the old one 密码错误，请重新输入！, and the new one unlocks, so three tries
    // and two messages.
    messages.dialogHandler = [&tried, &workHidden, main](QDialog* dialog) {
        workHidden = !main->ClientPanel()->isVisible();
        auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("edPassword"));
        auto* reenter = dialog->findChild<QPushButton*>(QStringLiteral("btnReenter"));
        dialog->reject(); // Escape does not open the lock
        for (const QString& attempt :
             {QStringLiteral(" "), QStringLiteral("907140"), QStringLiteral("新密码")}) {
            if (dialog->result() == QDialog::Accepted)
                break;
            tried << attempt;
            password->setText(attempt);
            reenter->click();
        }
        return dialog->result();
    };
    // The timer is running before the lock. isActive afterwards then shows it was started again on
    // unlock.
    main->LockTimer()->start();
    main->SysAction(QStringLiteral("Sys_Gq"))->trigger();
    QCOMPARE(tried.size(), 3);
    QVERIFY(workHidden);
    QVERIFY(main->ClientPanel()->isVisible());
    QCOMPARE(messages.shown.size(), 2);
    QCOMPARE(messages.shown[0].text, QStringLiteral("请输入密码！"));
    QCOMPARE(messages.shown[1].text, QStringLiteral("密码错误，请重新输入！"));
    // The idle interval counts again from the unlock.
    QVERIFY(main->LockTimer()->isActive());
    QVERIFY(main->isVisible());

    // "退出系统" on the lock asks the exit question; No brings the lock back, not the work.
    messages.Clear();
    int locks = 0;
    // The first 退出系统 answers No, which brings the lock back, so a second lock dialog appears. Its
    // 退出系统 answers Yes and ends the program, so locks ends at 2.
    messages.answers = {QMessageBox::No, QMessageBox::Yes};
    messages.dialogHandler = [&locks](QDialog* dialog) {
        ++locks;
        dialog->findChild<QPushButton*>(QStringLiteral("btnExit"))->click();
        return dialog->result();
    };
    main->SysAction(QStringLiteral("Sys_Gq"))->trigger();
    QCOMPARE(locks, 2);
    QVERIFY(!main->isVisible());
    QCOMPARE(logRows(program.db.Db(), QStringLiteral("退出系统")), 1);
}

// With the operators' window open, the lock hides it: nothing of it shows beside the lock. Unlocked,
// it is back as it was and still waits for its own answer (its modal loop runs on).
void TestMainWindow::lockHidesOpenWindows()
{
    StartedProgram program;
    QVERIFY(program.Run());
    TfrmMain* main = program.Main();
    QPointer<QDialog> operators;
    QStringList shownWithTheLock;
    bool shownAfterUnlock = false;
    bool answered = false;
    bool answeredBeforeItReturned = false;
    // The first dialog, the operators' window, sets the lock timer to 1 ms and runs its own exec,
    // so the lock fires while that modal loop runs. The lock dialog records every other visible
    // top-level window and resets the interval to 30 minutes, so it does not lock again at once,
    // and unlocks with the password.
    program.db.Messages().dialogHandler = [&](QDialog* dialog) {
        if (dialog->objectName() != QStringLiteral("frmSysGq")) {
            operators = dialog;
            main->LockTimer()->setInterval(1);
            main->LockTimer()->start();
            const int result = dialog->exec();
            // Read after exec returns. True only if the queued answer ran before the operators'
            // window returned.
            answeredBeforeItReturned = answered;
            return result;
        }
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            if (window->isVisible() && window != main)
                shownWithTheLock << window->windowTitle();
        }
        // The lock's own title is appended only when UserEvents::Show succeeded, so the expected
        // list is exactly the lock's title.
        shownWithTheLock << (UserEvents::Show(dialog) ? dialog->windowTitle() : QString());
        main->LockTimer()->setInterval(30 * 60000);
        UserEvents ui(dialog);
        if (!ui.Type(QStringLiteral("edPassword"), kAdminPassword) ||
            !ui.Click(QStringLiteral("重新进入软件")))
            qWarning() << ui.Why();
        // The operator answers the operators' window once the lock is gone.
        QTimer::singleShot(0, operators, [&] {
            shownAfterUnlock = operators->isVisible();
            answered = UserEvents(operators).Click(QStringLiteral("退出(&C)"));
            if (!answered)
                operators->reject(); // not to hang: the test fails on `answered`
        });
        return dialog->result();
    };
    QVERIFY(clickMenu(main, QStringLiteral("系统(&S)"), QStringLiteral("操作员管理")));
    QCOMPARE(shownWithTheLock, QStringList{QStringLiteral("软件挂起")});
    QVERIFY(shownAfterUnlock);
    QVERIFY(answeredBeforeItReturned);
    QVERIFY(main->ClientPanel()->isVisible());
}

void TestMainWindow::idleLock()
{
    {
        StartedProgram program;
        QVERIFY(program.Run());
        TfrmMain* main = program.Main();
        int locks = 0;
        // Counts each lock dialog and returns Rejected. The test expects the timer to run again
        // after each lock, so a second lock follows.
        program.db.Messages().dialogHandler = [&locks](QDialog*) {
            ++locks;
            return int(QDialog::Rejected);
        };
        // The timer is stopped and set to 30 ms. A key press must start it again, which shows that
        // input restarts the interval.
        main->LockTimer()->stop();
        main->LockTimer()->setInterval(30);
        // Input restarts the interval; without input the lock starts by itself.
        QTest::keyClick(main, Qt::Key_Shift);
        QVERIFY(main->LockTimer()->isActive());
        QTRY_VERIFY(locks >= 1);
        // Unlocked and left without input, the station locks again after the interval.
        QVERIFY(main->LockTimer()->isActive());
        QTRY_VERIFY(locks >= 2);
        QTest::keyClick(main, Qt::Key_Shift);
        QVERIFY(main->LockTimer()->isActive());
        // Stopped before leaving the scope, so no lock fires while this program is being
        // destroyed.
        main->LockTimer()->stop();
    }
    // A flag of 0 minutes means no idle lock.
    StartedProgram program;
    // The flag is changed before Run, so the start reads 0. program.db already exists at this
    // point because it is a member built with the struct.
    QVERIFY_SQL(program.db.Db().Run(QStringLiteral("update Zq_Db_PuFlag set PuValue='0' where PuFlag=?"),
                                    {QStringLiteral("程序自动挂起时间(分钟)")}));
    QVERIFY(program.Run());
    QVERIFY(!program.Main()->LockTimer()->isActive());
    QTest::keyClick(program.Main(), Qt::Key_Shift);
    QVERIFY(!program.Main()->LockTimer()->isActive());
}

// The numbering rules and the public flags open from the system menu.
void TestMainWindow::settingsWindows()
{
    StartedProgram program;
    QVERIFY(program.Run());
    TfrmMain* main = program.Main();
    auto& messages = program.db.Messages();
    messages.Clear();
    int rules = -1;
    // Shows the dialog, counts DBGrid1's rows, hides it and rejects it. rules is set back to -1
    // after each action, so each window must fill its own grid.
    messages.dialogHandler = [&rules](QDialog* dialog) {
        dialog->show();
        if (auto* grid = dialog->findChild<QTableView*>(QStringLiteral("DBGrid1")))
            rules = grid->model()->rowCount();
        dialog->hide();
        return int(QDialog::Rejected);
    };
    for (const QString& name : {QStringLiteral("Sys_Numbering"), QStringLiteral("Sys_PuFlag")}) {
        QAction* action = main->SysAction(name);
        QVERIFY(action && action->isEnabled());
        QCOMPARE(action->property("Category").toString(), QStringLiteral("系统"));
        action->trigger();
        QVERIFY(rules >= 1);
        rules = -1;
    }
    QCOMPARE(messages.dialogsShown,
             (QStringList{QStringLiteral("编号方式管理"), QStringLiteral("公共项目标识管理")}));
    // Neither window raised a message box.
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.LastText()));
}

// A clerk in 公共项目标识管理: the lock interval is the administrator's, no flag is his to
// delete, and an open flag's value is his to change.
void TestMainWindow::clerkKeepsToOpenFlags()
{
    StartedProgram program;
    QVERIFY(program.Run());
    TfrmMain* main = program.Main();
    TDBAction& db = program.db.Db();
    auto& messages = program.db.Messages();
    // A clerk of class 2 and an extra flag with CanEdit 1, which he may edit but not delete.
    QVERIFY_SQL(
        db.Run(QStringLiteral("insert into ZQ_SYS_CZY (SN_CZY, ZQXTFLAG, CZYNAME, CZYPASSWORD, CZYCLASS) "
                              "values (50, 'ZQ', '收费员', ?, 2)"),
               {TPasswordHash::Hash(QStringLiteral("abc"))}));
    QVERIFY_SQL(
        db.Run(QStringLiteral("insert into Zq_Db_PuFlag (Sys_PuFlag_Id, PuFlag, PuValue, CanEdit, Fz_Flag) "
                              "values (900, '欠费提醒年数', '2', 1, '参数设置内容')")));
    messages.dialogHandler = loginAs(QStringLiteral("收费员"), QStringLiteral("abc"));
    QVERIFY(clickMenu(main, QStringLiteral("系统(&S)"), QStringLiteral("更换操作员")));
    QCOMPARE(CurCzy->CzyName(), QStringLiteral("收费员"));

    const QString lockFlag = QStringLiteral("程序自动挂起时间(分钟)");
    const QString noRight = QStringLiteral("对不起，您没有权限进行该操作！");
    QStringList said;
    bool lockBoxOpen = true;
    // Records whether the CanEdit box is enabled for the clerk. It types 3 and queues Yes for the
    // confirmation before clicking 确认[&Y].
    const auto editValue = UserEvents::Handler([&](UserEvents& ui) {
        lockBoxOpen = ui.Find(QStringLiteral("cbCANEDIT"))->isEnabled();
        QVERIFY2(ui.Type(QStringLiteral("value"), QStringLiteral("3")), ui.Why());
        messages.answers << QMessageBox::Yes;
        QVERIFY2(ui.Click(QStringLiteral("确认[&Y]")), ui.Why());
    });
    // On the lock flag, 编辑 is refused as not changeable and 删除 as without right. On the extra
    // flag, 删除 is refused, and 编辑 opens the 编辑 dialog that editValue answers. 取消 then closes the
    // window.
    const auto manage = UserEvents::Handler([&](UserEvents& ui) {
        QVERIFY2(ui.ClickRow(QStringLiteral("DBGrid1"), lockFlag), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("编辑(&E)")), ui.Why());
        said << messages.LastText();
        QVERIFY2(ui.Click(QStringLiteral("删除(&D)")), ui.Why());
        said << messages.LastText();
        QVERIFY2(ui.ClickRow(QStringLiteral("DBGrid1"), QStringLiteral("欠费提醒年数")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("删除(&D)")), ui.Why());
        said << messages.LastText();
        QVERIFY2(ui.Click(QStringLiteral("编辑(&E)")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("取消")), ui.Why());
    });
    messages.Clear();
    // Dispatches by title, so the nested 编辑 dialog gets editValue and the management window gets
    // manage.
    messages.dialogHandler = [&](QDialog* dialog) {
        return dialog->windowTitle() == QStringLiteral("编辑") ? editValue(dialog) : manage(dialog);
    };
    QVERIFY(clickMenu(main, QStringLiteral("系统(&S)"), QStringLiteral("公共项目标识管理")));
    QCOMPARE(said, (QStringList{QStringLiteral("对不起，该参数不允许修改！"), noRight, noRight}));
    QVERIFY(!lockBoxOpen);
    // No delete question came before the refusals, and nothing of the lock changed.
    for (const auto& shown : std::as_const(messages.shown))
        QVERIFY2(!shown.text.contains(QStringLiteral("删除")), qPrintable(shown.text));
    // The lock flag stays 30 with CanEdit 0, and the open flag now holds 3 with CanEdit 1.
    QCOMPARE(
        db.Scalar(QStringLiteral("select PuValue||'/'||CanEdit from Zq_Db_PuFlag where PuFlag=?"), {lockFlag})
            .toString(),
        QStringLiteral("30/0"));
    QCOMPARE(db.Scalar(QStringLiteral("select PuValue||'/'||CanEdit from Zq_Db_PuFlag where PuFlag=?"),
                       {QStringLiteral("欠费提醒年数")})
                 .toString(),
             QStringLiteral("3/1"));
}

// "自动升级" answered with 是: the upgrader runs and the program ends without another question.
void TestMainWindow::upgradeEndsTheProgram()
{
    StartedProgram program;
    QVERIFY(program.Run());
    TfrmMain* main = program.Main();
    auto& messages = program.db.Messages();
    const QString marker = program.db.FilePath(QStringLiteral("ran.txt"));
    // The script writes the marker when run and is made executable for its owner. The test expects
    // 自动升级 to start this file.
    program.db.WriteFile(QStringLiteral("renewer"),
                         QStringLiteral("#!/bin/sh\necho ran > '%1'\n").arg(marker).toUtf8());
    QFile::setPermissions(program.db.FilePath(QStringLiteral("renewer")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    messages.Clear();
    // Opens the 软件升级 tab and queues Yes for the upgrade question before clicking.
    messages.dialogHandler = UserEvents::Handler([&messages](UserEvents& ui) {
        QVERIFY2(ui.ClickTab(QStringLiteral("软件升级")), ui.Why());
        messages.answers << QMessageBox::Yes;
        QVERIFY2(ui.Click(QStringLiteral("自动升级")), ui.Why());
    });
    QVERIFY(clickMenu(main, QStringLiteral("系统(&S)"), QStringLiteral("系统升级")));
    // QTRY waits until the marker has content, which shows the upgrader ran.
    QTRY_VERIFY(QFileInfo(marker).size() > 0);
    QVERIFY(!main->isVisible());
    // Exactly one message box: the exit goes without the usual exit question, yet still logs 退出系统.
    QCOMPARE(messages.shown.size(), 1); // the upgrade's own question only
    QCOMPARE(logRows(program.db.Db(), QStringLiteral("退出系统")), 1);
}

void TestMainWindow::skinChoice()
{
    StartedProgram program;
    QVERIFY(program.Run());
    TfrmMain* main = program.Main();
    TSkinData* skins = main->Skins();
    // The operator's stored skin and the active one agree after the login.
    const int stored = CurCzy->GetMySkinId();
    QCOMPARE(skins->SkinNumber(), stored);
    QVERIFY(skins->Active());

    // Previewing three skins and cancelling returns to the operator's skin.
    program.db.Messages().dialogHandler = [](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lbSkin"));
        for (int row : {0, 5, 2})
            list->setCurrentRow(row);
        dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        return dialog->result();
    };
    main->SysAction(QStringLiteral("Sys_SkinSelect"))->trigger();
    QCOMPARE(skins->SkinNumber(), stored);
    QCOMPARE(QApplication::palette().color(QPalette::Window),
             TSkinData::SkinPalette(stored).color(QPalette::Window));

    // Always differs from stored: 4, or 2 when stored is already 4. For example, stored 0 gives 4.
    const int chosen = stored == 4 ? 2 : 4;
    program.db.Messages().dialogHandler = pickSkin(chosen);
    main->SysAction(QStringLiteral("Sys_SkinSelect"))->trigger();
    QCOMPARE(skins->SkinNumber(), chosen);
    QCOMPARE(CurCzy->GetMySkinId(), chosen);
    // The choice is saved both for the operator and in the main INI under SKIN/INDEX.
    QCOMPARE(TIniFile(TUtils::MainIni()).ReadString(QStringLiteral("SKIN"), QStringLiteral("INDEX")),
             QString::number(chosen));

    // The dark skin reaches the window behind the navigation bar and the status bar, so that its
    // light text is not written on the light form colour.
    program.db.Messages().dialogHandler = pickSkin(5);
    main->SysAction(QStringLiteral("Sys_SkinSelect"))->trigger();
    const QPalette dark = TSkinData::SkinPalette(5);
    QCOMPARE(main->StatusBar()->palette().color(QPalette::Window), dark.color(QPalette::Window));
    QCOMPARE(main->StatusBar()->palette().color(QPalette::WindowText), dark.color(QPalette::WindowText));
    QCOMPARE(main->NavBar()->StyleColorOf(TNavBar::BarBackground), dark.color(QPalette::Window));
    QCOMPARE(main->NavBar()->palette().color(QPalette::WindowText), dark.color(QPalette::WindowText));
    // A form built after the change gets the skin once FinishSetup runs.
    TZqForm form; // a form opened under the skin
    form.FinishSetup();
    QCOMPARE(form.palette().color(QPalette::Window), dark.color(QPalette::Window));
}

void TestMainWindow::changeOperator()
{
    StartedProgram program;
    QVERIFY(program.Run());
    TfrmMain* main = program.Main();
    QVERIFY_SQL(program.db.Db().Run(
        QStringLiteral("insert into ZQ_SYS_CZY (SN_CZY, ZQXTFLAG, CZYNAME, CZYPASSWORD, CZYCLASS) "
                       "values (50, 'ZQ', '收费员', ?, 2)"),
        {TPasswordHash::Hash(QStringLiteral("abc"))}));

    // Wrong password: the test expects the change to fail and admin to stay, in the global and in
    // status panel 1.
    program.db.Messages().dialogHandler = loginAs(QStringLiteral("收费员"), QStringLiteral("错"));
    main->SysAction(QStringLiteral("Sys_ChangeCzy"))->trigger();
    QCOMPARE(CurCzy->CzyName(), kAdmin);
    QVERIFY(main->StatusText(1).contains(QStringLiteral("〖admin〗")));

    program.db.Messages().dialogHandler = loginAs(QStringLiteral("收费员"), QStringLiteral("abc"));
    main->SysAction(QStringLiteral("Sys_ChangeCzy"))->trigger();
    QCOMPARE(CurCzy->CzyName(), QStringLiteral("收费员"));
    QVERIFY(main->StatusText(1).contains(QStringLiteral("〖收费员〗")));
    QVERIFY(!CurCzy->FlashForm()); // no splash for a change of operator
    // With no role rows inserted here, the clerk's bar still shows every group of [headers].
    QCOMPARE(main->NavBar()->GroupCount(),
             TIniFile(TUtils::MainIni()).ReadSection(QStringLiteral("headers")).size());
}

void TestMainWindow::changedOperatorGetsOnlyHisNavigation()
{
    StartedProgram program;
    QVERIFY(program.Run());
    TfrmMain* main = program.Main();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    TDBAction& db = program.db.Db();
    auto& messages = program.db.Messages();
    const int adminGroups = main->NavBar()->GroupCount();
    QVERIFY(adminGroups > 1);
    QCOMPARE(main->LastItem(), QStringLiteral("新报装用户"));
    // A clerk whose role shows only the fee group with one item.
    QVERIFY_SQL(db.Run(
        QStringLiteral("insert into ZQS_APP_ROLE (ROLE_ID, SYS_FLAG, ROLE_NAME) values (2, 'ZQ', '收费')")));
    QVERIFY_SQL(db.Run(
        QStringLiteral("insert into Zq_Sys_Parameter_Role (prId, prType, prXh, RoleId, ItemGroup, sItem) "
                       "values (900, 0, 0, 2, '收费业务', '日结资料')")));
    QVERIFY_SQL(
        db.Run(QStringLiteral("insert into ZQ_SYS_CZY (SN_CZY, ZQXTFLAG, CZYNAME, CZYPASSWORD, CZYCLASS) "
                              "values (50, 'ZQ', '收费员', ?, 2)"),
               {TPasswordHash::Hash(QStringLiteral("abc"))}));

    messages.dialogHandler = loginAs(QStringLiteral("收费员"), QStringLiteral("abc"));
    QVERIFY(clickMenu(main, QStringLiteral("系统(&S)"), QStringLiteral("更换操作员")));
    QCOMPARE(CurCzy->CzyName(), QStringLiteral("收费员"));
    QCOMPARE(main->NavBar()->GroupCount(), 1);
    QCOMPARE(main->NavBar()->GroupCaption(0), QStringLiteral("收费业务"));
    QCOMPARE(main->NavBar()->Items(0), QStringList{QStringLiteral("日结资料")});
    QVERIFY(!main->NavBar()->ItemButton(QStringLiteral("用户业务"), QStringLiteral("新报装用户")));
    // The admin's module is closed and the start module is not his to open.
    QVERIFY(main->LastItem().isEmpty());
    for (auto* frame : main->ClientPanel()->findChildren<TModuleFrameBase*>())
        QVERIFY(!frame->isVisible());
    QVERIFY(main->StatusText(1).contains(QStringLiteral("〖收费员〗")));

    // No administrator window opens for him, from either menu.
    const QString noRight = QStringLiteral("对不起，您没有权限进行该操作！");
    // Each system entry is refused with noRight and opens no dialog. The 导航项目设置 refusal box is
    // captioned with the entry's name.
    for (const auto& [menu, entry] :
         {std::pair{QStringLiteral("系统(&S)"), QStringLiteral("操作员管理")},
          std::pair{QStringLiteral("系统(&S)"), QStringLiteral("导航项目设置")},
          std::pair{QStringLiteral("系统(&S)"), QStringLiteral("编号方式管理")}}) {
        messages.Clear();
        QVERIFY2(clickMenu(main, menu, entry), qPrintable(entry));
        QCOMPARE(messages.LastText(), noRight);
        QVERIFY2(messages.dialogsShown.isEmpty(), qPrintable(messages.dialogsShown.join(u',')));
        if (entry == QStringLiteral("导航项目设置"))
            QCOMPARE(messages.shown.last().caption, entry);
    }
    messages.Clear();
    // The data menu refuses with its own text, not with noRight.
    QVERIFY(clickMenu(main, QStringLiteral("数据管理(&D)"), QStringLiteral("资料删除")));
    QCOMPARE(messages.LastText(), QStringLiteral("只有系统管理员才能使用数据管理功能。"));
    QVERIFY(messages.dialogsShown.isEmpty());

    // Back to the administrator: everything again, and his start module.
    messages.dialogHandler = loginAs(kAdmin, kAdminPassword);
    QVERIFY(clickMenu(main, QStringLiteral("系统(&S)"), QStringLiteral("更换操作员")));
    QCOMPARE(main->NavBar()->GroupCount(), adminGroups);
    QCOMPARE(main->LastItem(), QStringLiteral("新报装用户"));
}

void TestMainWindow::databaseBackupAndRestoreFromTheDataMenu()
{
    StartedProgram program;
    QVERIFY(program.Run());
    TfrmMain* main = program.Main();
    TDBAction& db = program.db.Db();
    QVERIFY_SQL(db.Run(QStringLiteral("create table Tst_Note (Text VARCHAR(20))")));
    QVERIFY_SQL(db.Run(QStringLiteral("insert into Tst_Note values ('backed up')")));
    auto& messages = program.db.Messages();

    // The backup dialog's 备份 writes backup/<date text>数据库备份.bck. The message gives that path with
    // native separators.
    messages.dialogHandler = UserEvents::Handler([](UserEvents& ui) { ui.Click(QStringLiteral("备份")); });
    main->findChild<QAction*>(QStringLiteral("Data_DbBackup"))->trigger();
    const QString file =
        program.db.FilePath(QStringLiteral("backup/") + DateFormats::DateText(QDate::currentDate()) +
                            QStringLiteral("数据库备份.bck"));
    QCOMPARE(messages.LastText(),
             QStringLiteral("数据库备份完毕！\n备份文件：") + QDir::toNativeSeparators(file));
    QVERIFY(QFile::exists(file));

    // A row added after the backup must be gone after the restore. The count of 1 shows the
    // backed-up content came back.
    QVERIFY_SQL(db.Run(QStringLiteral("insert into Tst_Note values ('after the backup')")));
    // The file chooser behind btnFile takes the queued path, and the confirmation takes the queued
    // Yes.
    messages.fileAnswers << file;
    messages.answers << QMessageBox::Yes;
    messages.dialogHandler = UserEvents::Handler([](UserEvents& ui) {
        if (ui.ClickOn(QStringLiteral("btnFile")))
            ui.Click(QStringLiteral("恢复"));
    });
    main->findChild<QAction*>(QStringLiteral("Data_DbRestore"))->trigger();
    QCOMPARE(messages.LastText(), QStringLiteral("数据库恢复完毕！"));
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from Tst_Note")).toInt(), 1);

    // Another operator is refused.
    QVERIFY_SQL(
        db.Run(QStringLiteral("insert into ZQ_SYS_CZY (SN_CZY, ZQXTFLAG, CZYNAME, CZYPASSWORD, CZYCLASS) "
                              "values (50, 'ZQ', '收费员', ?, 2)"),
               {TPasswordHash::Hash(QStringLiteral("abc"))}));
    messages.dialogHandler = loginAs(QStringLiteral("收费员"), QStringLiteral("abc"));
    main->SysAction(QStringLiteral("Sys_ChangeCzy"))->trigger();
    // Cleared after the change of operator, so the check below covers only the restore attempt and
    // not the login dialog.
    messages.dialogsShown.clear();
    main->findChild<QAction*>(QStringLiteral("Data_DbRestore"))->trigger();
    QCOMPARE(messages.LastText(), QStringLiteral("只有系统管理员才能使用数据管理功能。"));
    QVERIFY(messages.dialogsShown.isEmpty());
}

// Creates the application object and runs every test slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
