/*
 * Tests the list-window helpers in TZqPro_Fun: choosing and loading a grid layout file, picking
 * the list statement from the main ini file, the right check made while a list is set up, building
 * a toolbar per command, rewriting a statement's order by, sorting by a column, saving display
 * options per role, and calling functions in an outside library. init gives each test a fresh
 * TestDatabase and TZqCzy and points the global CurCzy at that operator; cleanup clears CurCzy
 * before freeing both and checks no window stays open. Most tests first write settings into the
 * main ini file with writeMain and layout files with writeLayout, then call the function under
 * test and inspect the grid, the data set or the returned value.
 */
#include "ControlProps.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "TDBAction.h"
#include "TDialect.h"
#include "TEh_DbgFmt.h"
#include "TIniFile.h"
#include "TPasswordHash.h"
#include "TUtils.h"
#include "TZqCzy.h"
#include "TZqDBGrid.h"
#include "TZqGridLayout.h"
#include "TZqPro_Fun.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmEgFmt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLibrary>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace {

// The list under test: the base name of its layout files and its key in each main-ini section the
// tests write.
const QString kItem = QStringLiteral("测试列表");

// Logs in an operator of the given role (0 = the installed administrator).
void loginRole(TestDatabase& db, TZqCzy& czy, int role, const QString& rightCode = QString(),
               int operation = 1)
{
    czy.InitZqxt();
    // Role 0 signs in as the installed administrator and gets no rights rows.
    if (role == 0) {
        QVERIFY(czy.Login(QStringLiteral("admin"), QStringLiteral("907140")));
        return;
    }
    // GetTbId supplies the next key for the operator row; the password is stored hashed so Login
    // can check it.
    const int sn = db.Db().GetTbId(QStringLiteral("ZQ_SYS_CZY"), QStringLiteral("SN_CZY")).toInt();
    QVERIFY_SQL(db.Db().Run(
        QStringLiteral("insert into ZQ_SYS_CZY (SN_CZY, ZQXTFLAG, CZYNAME, CZYPASSWORD, CZYCLASS) "
                       "values (?, 'ZQ', ?, ?, ?)"),
        {sn, QStringLiteral("操作员"), TPasswordHash::Hash(QStringLiteral("pw")), role}));
    // With a right code, a right row carries the code and the operation value, and a link row ties
    // it to the operator, reusing the right's key as its own.
    if (!rightCode.isEmpty()) {
        const int qx = db.Db().GetTbId(QStringLiteral("ZQ_SYS_QX"), QStringLiteral("SN_QX")).toInt();
        QVERIFY_SQL(
            db.Db().Run(QStringLiteral("insert into ZQ_SYS_QX (SN_QX, ZQXTFLAG, QXMC, QX_FLAG, QXCZ, QxJb) "
                                       "values (?, 'ZQ', '列表', ?, ?, 2)"),
                        {qx, rightCode, operation}));
        QVERIFY_SQL(db.Db().Run(
            QStringLiteral("insert into ZQ_SYS_CZYQXMX (SN_CZYQXMX, SNCZY, SNQX) values (?, ?, ?)"),
            {qx, sn, qx}));
    }
    QVERIFY(czy.Login(QStringLiteral("操作员"), QStringLiteral("pw")));
}

// A layout file whose one column is titled with the file's own name, so the test sees which
// file was loaded.
void writeLayout(const QString& name)
{
    TGridColumn column;
    column.fieldName = QStringLiteral("K");
    column.title = name;
    // LayoutFile maps a name to its path, so the file written is the one a lookup under that name
    // finds.
    QVERIFY(TZqGridLayout::Save(TEh_DbgFmt::LayoutFile(name), {column}));
}

void writeMain(const QString& section, const QString& key, const QString& value)
{
    QVERIFY(TIniFile(TUtils::MainIni()).WriteString(section, key, value));
}

// Separators read as a bar so a toolbar's contents compare as one list of strings.
QStringList toolbarTexts(QToolBar& bar)
{
    QStringList texts;
    for (QAction* action : bar.actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

// Category ties an action to a command, and a hint of a bar makes the action a separator on the
// toolbar.
QAction* makeAction(QObject* owner, const QString& caption, const QString& category, const QString& hint = {},
                    bool visible = true)
{
    auto* action = new QAction(caption, owner);
    action->setProperty("Category", category);
    ControlProps::SetHint(action, hint);
    action->setVisible(visible);
    return action;
}

} // namespace

class TestProFun : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void layoutFile_data();
    void layoutFile();
    void listStatement_data();
    void listStatement();
    void missingRight_data();
    void missingRight();
    void toolbarByCommand();
    void orderBy_data();
    void orderBy();
    void orderByFlipsDirection();
    void displayOptionsSave();
    void outsideLibraries();

private:
    // Created for each test in init and freed in cleanup.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TZqCzy> m_czy;
};

void TestProFun::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_czy = std::make_unique<TZqCzy>();
    // CurCzy points at this test's operator for as long as m_czy lives.
    CurCzy = m_czy.get();
}

void TestProFun::cleanup()
{
    // Cleared before m_czy is freed so the global never points at a freed operator between tests.
    CurCzy = nullptr;
    m_czy.reset();
    m_db.reset();
    QVERIFY_NO_WINDOW_LEFT();
}

void TestProFun::layoutFile_data()
{
    QTest::addColumn<bool>("sqlServer");
    QTest::addColumn<bool>("perRole");
    QTest::addColumn<int>("role");
    QTest::addColumn<QStringList>("files"); // suffixes of kItem present in Sys/
    QTest::addColumn<QString>("loaded");    // suffix loaded; "-" = columns cleared

    // Every suffix at once: common, SQL Server, roles 0, 2 and 3, and SQL Server role 2.
    const QStringList all = {"", "_S", "0", "2", "3", "_S2"};
    QTest::newRow("common file") << false << false << 2 << QStringList{""} << "";
    QTest::newRow("no file clears the columns") << false << false << 2 << QStringList{} << "-";
    // Without per role, SQL Server tries kItem_S and then kItem; per role it tries kItem_S plus
    // the role and then kItem plus the role, never the common file; other databases ignore _S; a
    // miss clears the columns.
    QTest::newRow("sql server takes _S first") << true << false << 2 << all << "_S";
    QTest::newRow("sql server falls back to the common file")
        << true << false << 2 << QStringList{"", "2"} << "";
    QTest::newRow("other database ignores _S") << false << false << 2 << QStringList{"_S"} << "-";
    QTest::newRow("per role uses the role's file") << false << true << 3 << all << "3";
    QTest::newRow("per role never falls back to the common file")
        << false << true << 3 << QStringList{""} << "-";
    QTest::newRow("administrator uses role 0") << false << true << 0 << all << "0";
    QTest::newRow("per role on sql server takes _S<role>") << true << true << 2 << all << "_S2";
    QTest::newRow("per role on sql server falls back to <role>")
        << true << true << 2 << QStringList{"2", "_S"} << "2";
}

void TestProFun::layoutFile()
{
    QFETCH(bool, sqlServer);
    QFETCH(bool, perRole);
    QFETCH(int, role);
    QFETCH(QStringList, files);
    QFETCH(QString, loaded);

    loginRole(*m_db, *m_czy, role);
    // Setting the SQL Server dialect is what makes IsSqlServer true.
    if (sqlServer)
        m_db->Db().SetDialect(new TMSSQLDialect(&m_db->Db()));
    QCOMPARE(TZqPro_Fun::IsSqlServer(), sqlServer);
    if (perRole)
        writeMain(QStringLiteral("权限区分"), kItem, QStringLiteral("Y"));
    for (const QString& suffix : files)
        writeLayout(kItem + suffix);

    TZqDBGrid grid;
    // The grid starts with one column OLD, so a miss shows as that column cleared rather than
    // kept.
    TGridColumn old;
    old.fieldName = QStringLiteral("OLD");
    grid.SetColumns({old});
    // InitFmt returns the list name whether or not a file loads; with no data set it only loads
    // the layout.
    QCOMPARE(TZqPro_Fun::InitFmt(kItem, false, nullptr, &grid), kItem);
    if (loaded == QLatin1String("-")) {
        QVERIFY(!grid.HasPersistentColumns());
    } else {
        QVERIFY(grid.HasPersistentColumns());
        // Each file's one column is titled with its own name, so the title gives the suffix
        // loaded.
        QCOMPARE(grid.Column(0).title, kItem + loaded);
    }
}

void TestProFun::listStatement_data()
{
    QTest::addColumn<bool>("sqlServer");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("server");   // "none" = no _S key
    QTest::addColumn<QString>("expected"); // value of K, "closed" = not opened

    const QString p = QStringLiteral("select 'P' as K");
    const QString s = QStringLiteral("select 'S' as K");
    // On SQL Server a non-empty kItem_S statement wins, and an empty or missing one falls back to
    // kItem; another database runs kItem even when _S is set; with no statement an open list ends
    // closed.
    QTest::newRow("sql server runs the _S statement") << true << p << s << "S";
    QTest::newRow("empty _S falls back to the plain key") << true << p << ""
                                                          << "P";
    QTest::newRow("sql server without _S key") << true << p << "none"
                                               << "P";
    QTest::newRow("other database runs the plain key") << false << p << s << "P";
    QTest::newRow("no statement leaves the list closed") << false << ""
                                                         << "none"
                                                         << "closed";
}

void TestProFun::listStatement()
{
    QFETCH(bool, sqlServer);
    QFETCH(QString, plain);
    QFETCH(QString, server);
    QFETCH(QString, expected);

    loginRole(*m_db, *m_czy, 2);
    if (!plain.isEmpty())
        writeMain(QStringLiteral("OUTLOOKSQL"), kItem, plain);
    if (server != QLatin1String("none"))
        writeMain(QStringLiteral("OUTLOOKSQL"), kItem + QStringLiteral("_S"), server);
    // The SQL Server variant is told apart by what it selects (the embedded engine runs both).
    if (sqlServer)
        m_db->Db().SetDialect(new TMSSQLDialect(&m_db->Db()));

    DataSet data;
    data.SetConnection(&m_db->Db());
    // The data set starts open on a statement giving 1, so K shows which statement InitFmt ran,
    // and a missing statement shows as the set closed.
    data.SetSQL(QStringLiteral("select 1 as K"));
    data.Open();
    TZqDBGrid grid;
    QCOMPARE(TZqPro_Fun::InitFmt(kItem, true, &data, &grid), kItem);
    if (expected == QLatin1String("closed")) {
        QVERIFY(!data.Active());
        return;
    }
    QVERIFY(data.Active());
    QCOMPARE(data.Value(QStringLiteral("K")).toString(), expected);
}

void TestProFun::missingRight_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("operation"); // operation value granted for the right; 0 = not granted
    QTest::addColumn<bool>("allowed");

    // Only operation value 1 allows the list, and the administrator passes with nothing granted.
    QTest::newRow("right held with 1") << 2 << 1 << true;
    QTest::newRow("right held with 2") << 2 << 2 << false;
    QTest::newRow("right not granted") << 3 << 0 << false;
    QTest::newRow("administrator holds every right") << 0 << 0 << true;
}

void TestProFun::missingRight()
{
    QFETCH(int, role);
    QFETCH(int, operation);
    QFETCH(bool, allowed);

    // Operation 0 grants no right, so that row is an operator holding nothing.
    loginRole(*m_db, *m_czy, role, operation ? QStringLiteral("LISTQX") : QString(), operation);
    // QXFLAG names the right code the list needs, DGFOOTER asks for a footer, and the statement
    // gives K as 2.
    writeMain(QStringLiteral("QXFLAG"), kItem, QStringLiteral("LISTQX"));
    writeMain(QStringLiteral("DGFOOTER"), kItem, QStringLiteral("Y"));
    writeMain(QStringLiteral("OUTLOOKSQL"), kItem, QStringLiteral("select 2 as K"));
    writeLayout(kItem);

    DataSet data;
    data.SetConnection(&m_db->Db());
    data.SetSQL(QStringLiteral("select 1 as K"));
    data.Open();
    TZqDBGrid grid;
    const QString result = TZqPro_Fun::InitFmt(kItem, true, &data, &grid);
    // The footer comes before the right is tested; an open list was closed all the same.
    QCOMPARE(grid.FooterRowCount(), 1);
    QVERIFY(grid.SumListActive());
    QVERIFY(grid.FooterFont().bold());
    // A refused list returns an empty name, leaves the data set closed and loads no layout.
    QCOMPARE(result, allowed ? kItem : QString());
    QCOMPARE(data.Active(), allowed);
    QCOMPARE(grid.HasPersistentColumns(), allowed);
    // The refusal is silent: no message box is shown.
    QVERIFY(m_db->Messages().shown.isEmpty());
}

void TestProFun::toolbarByCommand()
{
    QToolBar bar;
    QObject owner;
    // Two actions belong to the first command and one to the second, one is hidden, and the two
    // with no category belong to every command.
    const QList<QAction*> actions = {
        makeAction(&owner, QStringLiteral("甲添加"), QStringLiteral("甲")),
        makeAction(&owner, QStringLiteral("分隔"), QStringLiteral("甲"), QStringLiteral("|")),
        makeAction(&owner, QStringLiteral("乙添加"), QStringLiteral("乙")),
        makeAction(&owner, QStringLiteral("隐藏"), QString(), QString(), false),
        makeAction(&owner, QStringLiteral("公共分隔"), QString(), QStringLiteral("|")),
        makeAction(&owner, QStringLiteral("打印"), QString(), QStringLiteral("打印列表")),
    };
    // An old button that each rebuild must clear.
    bar.addAction(QStringLiteral("旧按钮"));

    TZqPro_Fun::InitActionToToolButton(&bar, actions, QStringLiteral("甲"));
    // Order follows the action list, the hidden action is left out, and both bar-hinted actions
    // become separators.
    QCOMPARE(toolbarTexts(bar), (QStringList{"甲添加", "|", "|", "打印"}));
    // Rebuilt for another command, in the same frame.
    TZqPro_Fun::InitActionToToolButton(&bar, actions, QStringLiteral("乙"));
    QCOMPARE(toolbarTexts(bar), (QStringList{"乙添加", "|", "打印"}));
    // A command that no action names: only the actions of every command.
    TZqPro_Fun::InitActionToToolButton(&bar, actions, QStringLiteral("丙"));
    QCOMPARE(toolbarTexts(bar), (QStringList{"|", "打印"}));
    // Buttons made for actions get a pointing-hand cursor.
    QVERIFY(bar.widgetForAction(actions.last())->cursor().shape() == Qt::PointingHandCursor);
    // Rebuilding never deletes the frame's actions.
    for (QAction* action : actions)
        QCOMPARE(action->parent(), &owner);
}

void TestProFun::orderBy_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QString>("expected");

    // The last top-level order by is dropped, in any case and across line breaks, and a new one is
    // added on its own line, with desc only when not ascending.
    QTest::newRow("without order by") << "select * from T"
                                      << "A" << false << "select * from T\norder by A desc";
    QTest::newRow("lower case") << "select * from T order by B"
                                << "A" << true << "select * from T\norder by A";
    QTest::newRow("upper case") << "SELECT * FROM T ORDER BY B DESC"
                                << "A" << true << "SELECT * FROM T\norder by A";
    QTest::newRow("mixed case and line breaks") << "select * from T\nOrder\n  By B"
                                                << "A" << false << "select * from T\norder by A desc";
    // order inside a word, a quoted string or a subquery is not a clause to drop, so the statement
    // is kept whole.
    QTest::newRow("column named with order") << "select recorder, orders from T order by orders"
                                             << "A" << true << "select recorder, orders from T\norder by A";
    QTest::newRow("order by inside quotes")
        << "select * from T where N='x order by y'"
        << "A" << true << "select * from T where N='x order by y'\norder by A";
    QTest::newRow("order by of a subquery")
        << "select * from (select * from T order by B) Q"
        << "A" << true << "select * from (select * from T order by B) Q\norder by A";
    // A field that is not a plain name, or an empty statement, gives an empty string.
    QTest::newRow("field that is no plain name") << "select * from T"
                                                 << "A; drop table T" << true << "";
    QTest::newRow("empty statement") << ""
                                     << "A" << true << "";
}

void TestProFun::orderBy()
{
    QFETCH(QString, sql);
    QFETCH(QString, field);
    QFETCH(bool, ascending);
    QFETCH(QString, expected);
    QCOMPARE(TZqPro_Fun::OrderedStatement(sql, field, ascending), expected);
}

void TestProFun::orderByFlipsDirection()
{
    DataSet data;
    data.SetConnection(&m_db->Db());
    // Rows come as 1 then 2, so the current row after a sort tells the direction: 2 means
    // descending.
    data.SetSQL(QStringLiteral("select 1 as K union all select 2 order by K"));
    data.Open();
    DataSetModel model(&data);
    TZqDBGrid grid;
    grid.setModel(&model);

    // The first sort of the process is descending; every further one flips.
    QVERIFY(TZqPro_Fun::GetDataOrderBy(&data, &grid, 0));
    QCOMPARE(data.Value(QStringLiteral("K")).toInt(), 2);
    // The header marker shows the direction just applied.
    QCOMPARE(grid.ColumnSortMarker(0), TZqDBGrid::SortMarker::Down);
    QVERIFY(TZqPro_Fun::GetDataOrderBy(&data, &grid, 0));
    QCOMPARE(data.Value(QStringLiteral("K")).toInt(), 1);
    QCOMPARE(grid.ColumnSortMarker(0), TZqDBGrid::SortMarker::Up);
}

void TestProFun::displayOptionsSave()
{
    loginRole(*m_db, *m_czy, 0);
    DataSet data;
    data.SetConnection(&m_db->Db());
    data.SetSQL(QStringLiteral("select 1 as A, 2 as B, 3 as C"));
    data.Open();
    DataSetModel model(&data);
    TZqDBGrid grid;
    grid.setModel(&model);

    {
        // The dialog lists every column of the grid, three here.
        TfrmEgFmt dialog(kItem, &grid);
        QCOMPARE(dialog.cbTCaption()->count(), 3);
        QCOMPARE(dialog.cbQx()->currentIndex(), -1); // the administrator selects no role
        dialog.MoveSelected(1);                      // nothing selected
        QCOMPARE(m_db->Messages().LastText(), QStringLiteral("请选择移动项目！"));
        // Moving row 0 down by one turns A, B, C into B, A, C, and unchecking the third item hides
        // C.
        dialog.cbTCaption()->setCurrentRow(0);
        dialog.MoveSelected(1);
        dialog.cbTCaption()->item(2)->setCheckState(Qt::Unchecked);
        // The grid follows at once.
        QCOMPARE(grid.Column(1).fieldName, QStringLiteral("A"));
        QVERIFY(!grid.Column(2).visible);
        // No common file yet: nothing is written.
        dialog.SaveToCurrentFile();
        QVERIFY(!QFile::exists(TEh_DbgFmt::LayoutFile(kItem)));
        // Saving by role writes the file with the operator's role as suffix, 0 for the
        // administrator, and switches per role on for the list.
        dialog.Qx()->setChecked(true);
        dialog.SaveByRole();
    }
    // The dialog is destroyed at the block's end, and the file and the ini switch remain.
    QVERIFY(QFile::exists(TEh_DbgFmt::LayoutFile(kItem + QStringLiteral("0"))));
    QCOMPARE(TIniFile(TUtils::MainIni()).ReadString(QStringLiteral("权限区分"), kItem), QStringLiteral("Y"));

    // The administrator's next list of the command uses that file.
    TZqDBGrid other;
    other.setModel(&model);
    // A new grid loading under the list's name gets the saved order and the hidden column back.
    TZqPro_Fun::InitFmt(kItem, false, nullptr, &other);
    QCOMPARE(other.Column(0).fieldName, QStringLiteral("B"));
    QVERIFY(!other.Column(2).visible);
}

void TestProFun::outsideLibraries()
{
    DataSet empty;
    // An empty data set gives 0 even with no library installed.
    QCOMPARE(TZqPro_Fun::RunTallyprintDll(&empty, QStringLiteral("TJBB")), 0);
    // Not installed: -1 or nothing, and no message.
    QCOMPARE(TZqPro_Fun::RunDllTool(nullptr, QStringLiteral("tallyprint"), QStringLiteral("SHOWTOOL"),
                                    QStringLiteral("SHOW"), 0),
             -1);
    TZqPro_Fun::RunFunToDll(QStringLiteral("tallyprint"), QStringLiteral("TAKETEXT"), QStringLiteral("x"));
    DataSet rows(&m_db->Db(), nullptr);
    // With rows but no library installed, the call gives -1.
    m_db->Db().SelectTable(QStringLiteral("select * from ZQ_SYS_CZY"), &rows);
    QVERIFY(!rows.IsEmpty());
    QCOMPARE(TZqPro_Fun::RunTallyprintDll(&rows, QStringLiteral("TJBB")), -1);
    QVERIFY(m_db->Messages().shown.isEmpty());

    // Installed beside the program, it is found by its plain name.
    const QString installed = m_db->FilePath(QStringLiteral("libtallyprint.so"));
    // The library named by OUTSIDE_LIBRARY is copied beside the program as libtallyprint.so so the
    // plain name finds it.
    QVERIFY(QFile::copy(QStringLiteral(OUTSIDE_LIBRARY), installed));
    QWidget parent;
    // RunDllTool returns what the library function returns; a mode that function does not answer,
    // or a function the library lacks, gives -1.
    QCOMPARE(TZqPro_Fun::RunDllTool(&parent, QStringLiteral("tallyprint"), QStringLiteral("SHOWTOOL"),
                                    QStringLiteral("show"), 0),
             7);
    QCOMPARE(TZqPro_Fun::RunDllTool(&parent, QStringLiteral("tallyprint"), QStringLiteral("FREETOOL"),
                                    QStringLiteral("FREE"), 21),
             42);
    QCOMPARE(TZqPro_Fun::RunDllTool(&parent, QStringLiteral("tallyprint"), QStringLiteral("FREETOOL"),
                                    QStringLiteral("OPEN"), 21),
             -1);
    QCOMPARE(TZqPro_Fun::RunDllTool(&parent, QStringLiteral("tallyprint"), QStringLiteral("NOSUCH"),
                                    QStringLiteral("SHOW"), 0),
             -1);
    // A function the library lacks is passed over without a message.
    TZqPro_Fun::RunFunToDll(QStringLiteral("tallyprint"), QStringLiteral("NOSUCH"), QStringLiteral("y"));
    TZqPro_Fun::RunFunToDll(QStringLiteral("tallyprint"), QStringLiteral("TAKETEXT"),
                            QStringLiteral("用户资料"));
    // LASTTEXT reports the last text the library received, here the one RunFunToDll passed.
    QLibrary probe(installed);
    QVERIFY(probe.load());
    const auto lastText = reinterpret_cast<const QString* (*)()>(probe.resolve("LASTTEXT"));
    QVERIFY(lastText);
    QCOMPARE(*lastText(), QStringLiteral("用户资料"));
    QCOMPARE(TZqPro_Fun::RunTallyprintDll(&rows, QStringLiteral("TJBB")), 1000 + 100 + 4);
    // The two spellings of the command give different results, so the command reaches the library
    // with its case as written.
    QCOMPARE(TZqPro_Fun::RunTallyprintDll(&rows, QStringLiteral("tjbb")), 2000 + 100 + 4);
    QVERIFY(m_db->Messages().shown.isEmpty());
}

// QTEST_MAIN supplies main and creates the QApplication the widgets need.
QTEST_MAIN(TestProFun)
#include "tst_profun.moc"
