/*
 * Checks the business module plug-ins inside a logged-in host that TLoadedPlugins builds anew for
 * each test, with a test database whose message seam records what the plug-ins show. Most tests
 * open a module by its navigation command with ShowCommand and look at what the frame holds: the
 * list data set adoQmain, the grid DbgMain, the toolbar zqTb, the search panel and the count label
 * lbNum. The tables at the top tie the tests to the shipped configuration: which registration
 * names are business plug-ins, which table each command's list must cover, and which buttons a
 * plug-in shows disabled. Several tests insert rows through SQL before the module is opened.
 */
#include "DataSet.h"
#include "TDBAction.h"
#include "TIniFile.h"
#include "TLoadedPlugins.h"
#include "TModulePlugin.h"
#include "TPluginManager.h"
#include "TSearchDefinitions.h"
#include "TUtils.h"
#include "TZqCzy.h"
#include "TZqDBGrid.h"
#include "TZqGridLayout.h"
#include "TZqSearchPanel.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "UserEvents.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

// The business plug-ins by registration name; the other names of "插件名称" belong to modules
// with frames of their own.
const QStringList kBusinessPlugins = {
    "DEZU_QTYWPlugin", "stockmisc",       "stockissue",      "suppliers",        "purchasing",
    "DEZU_WLXLPlugin", "stockin",         "inventory",       "DEZU_VOICEPlugin", "DEZU_JBZLPlugin",
    "DEZU_USERPlugin", "DEZU_PGYWPlugin", "approvals",       "DEZU_SFYWPlugin",  "DEZU_BGYWPlugin",
    "DEZU_BZYWPlugin", "faultdesk",       "DEZU_SGWCPlugin", "inquiry"};

// The table whose every column a command's list carries under its own name.
const QList<QPair<QString, QString>> kEntityTables = {
    {"新报装用户", "DEZU_YW_YHGL"},
    {"派工未验收资料", "DEZU_YW_YHGL"},
    {"派工管理", "DEZU_YW_SGGL"},
    {"施工待验收资料", "DEZU_YW_SGGL"},
    {"用户档案管理", "DEZU_YW_YHGL"},
    {"报停管理", "DEZU_YW_BTKTGL"},
    {"迁户管理", "DEZU_YW_YHBGGL"},
    {"过户管理", "DEZU_YW_YHBGGL"},
    {"增减终端", "DEZU_YW_ZJZDGL"},
    {"断线管理", "DEZU_YW_DXGL"},
    {"消户管理", "DEZU_YW_XHGL"},
    {"今日收费资料", "DEZU_YW_SFRECORD"},
    {"日结资料", "DEZU_YW_RJGL"},
    {"发票管理", "DEZU_YW_FPGL"},
    {"优惠申请", "DEZU_YW_YHUIGL"},
    {"预收款管理", "DEZU_YW_YSKGL"},
    {"特种费管理", "DEZU_YW_TZFGL"},
    {"网络巡检管理", "DEZU_YW_WLXCGL"},
    {"退款管理", "DEZU_YW_TKGL"},
    {"优惠业务审批", "DEZU_YW_YHUIGL"},
    {"特种费业务审批", "DEZU_YW_TZFGL"},
    {"器材采购审批", "DEZU_QC_BUYPLAN"},
    {"网络线路管理", "DEZU_YW_WLXLGL"},
    {"故障投诉管理", "DEZU_YW_WLXLGL"},
    {"供应商管理", "DEZU_QC_GYS"},
    {"器材采购管理", "DEZU_QC_BUYPLAN"},
    {"器材入库管理", "DEZU_QC_IN_MAIN"},
    {"器材领料管理", "DEZU_QC_OUT_MAIN"},
    {"器材其他业务管理", "DEZU_QC_OUT_MAIN"},
    {"器材库存管理", "DEZU_QC_GOODS"},
    {"资料查询管理", "DEZU_YW_YHGL"},
    {"用户类别管理", "DEZU_JB_YHLBGL"},
};

// The buttons that a plug-in shows without an operation, by registration name (README).
const QHash<QString, QStringList> kWithoutOperation = {
    {"faultdesk", {"意见批示", "详细资料"}},
    {"inquiry", {"详细资料"}},
    {"DEZU_JBZLPlugin", {"详细资料"}},
    {"inventory", {"详细资料"}},
    {"DEZU_WLXLPlugin", {"详细资料"}},
    {"stockin", {"详细资料"}},
    {"stockissue", {"详细资料"}},
    {"stockmisc", {"详细资料"}},
    {"suppliers", {"详细资料"}},
};

// Subscribers 1 to `count`, each in a row of its own.
void addSubscribers(TestDatabase& db, int count)
{
    // A recursive CTE numbers 1 to count and inserts one subscriber per number, all of STATE 1:
    // subscriber 7 gets number N000007, name 用户7 and address 东街7号; i % 97 makes addresses repeat,
    // so subscriber 98 has 东街1号 again.
    db.Db().Run(
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                       "insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, BZDZ, STATE) "
                       "select i, printf('N%06d', i), '用户' || i, '东街' || (i % 97) || '号', 1 from n")
            .arg(count));
}

// A click on the module's print button (not on its arrow).
void clickPrint(QWidget* frame)
{
    auto* toolbar = frame->findChild<QToolBar*>(QStringLiteral("zqTb"));
    auto* button = qobject_cast<QToolButton*>(
        toolbar->widgetForAction(frame->findChild<QAction*>(QStringLiteral("AcPRN"))));
    QVERIFY(button);
    // The click point, x = 4 at mid-height, lies on the button's face at its left edge.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

QStringList toolbarTexts(QToolBar* bar)
{
    QStringList texts;
    // Separators come out as "|", so a compared list also sets their places, and an expected list
    // without "|" means the toolbar has none.
    for (QAction* action : bar->actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

} // namespace

// Its test functions share m_host, which init rebuilds before each one and cleanup destroys after
// it.
class TestModulePlugins : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyPluginRegistersItsName();
    void everyNavigationCommandOpensItsList();
    void listsCarryTheirEntityColumns();
    void searchDefinitionsMatchTheSchema();
    void sameFrameServesSeveralCommands();
    void otherBusinessActionsAreLive();
    void shippedLayoutsShowTheirLists();
    void documentListReloadsItsLines();
    void printButtonExportsPdf();
    void printReadsALongListOnce();
    void printedAgainTheListIsReadInAWindowThatGivesUp();
    void failingListKeepsTheFrameUsable();
    void subscriberDataChange();
    void searchBySubscriberState_data();
    void searchBySubscriberState();
    void restoreSaysWhyNot_data();
    void restoreSaysWhyNot();
    void moduleShownAgainShowsTheSearchItHolds();

private:
    std::unique_ptr<TLoadedPlugins> m_host;
};

void TestModulePlugins::init()
{
    m_host = std::make_unique<TLoadedPlugins>();
    QVERIFY(m_host->loggedIn);
    // The client gets a fixed size before any module is shown in it.
    m_host->client->resize(1000, 700);
}

void TestModulePlugins::cleanup()
{
    // The host is destroyed before the window check, so any window still open then has outlived
    // it.
    m_host.reset();
    QVERIFY_NO_WINDOW_LEFT();
}

void TestModulePlugins::everyPluginRegistersItsName()
{
    QStringList skipped;
    // Every library the plug-in manager skipped is listed with its reason, so a failure says why a
    // plug-in did not load.
    for (const TSkippedLibrary& library : m_host->plugins->SkippedLibraries())
        skipped << library.fileName + u' ' + library.reason;
    QVERIFY2(skipped.isEmpty(), qPrintable(skipped.join(u'\n')));
    // Each of the nineteen names in kBusinessPlugins must have been registered.
    for (const QString& name : kBusinessPlugins)
        QVERIFY2(m_host->Plugin(name), qPrintable(name));
    // stockin and stockissue load side by side under their own names.
    QVERIFY(m_host->Plugin(QStringLiteral("stockin")) != m_host->Plugin(QStringLiteral("stockissue")));
}

void TestModulePlugins::everyNavigationCommandOpensItsList()
{
    // The 插件名称 section of the main ini pairs each navigation command with the registration name of
    // the plug-in that serves it.
    const auto items = TIniFile(TUtils::MainIni()).ReadSectionValues(QStringLiteral("插件名称"));
    int opened = 0;
    for (const auto& [command, name] : items) {
        // Commands of modules with frames of their own are not opened here; several commands may
        // lead to one business plug-in.
        if (!kBusinessPlugins.contains(name))
            continue;
        QWidget* frame = m_host->ShowCommand(command);
        QVERIFY2(frame, qPrintable(command));
        QVERIFY2(m_host->db.Messages().shown.isEmpty(),
                 qPrintable(command + u' ' + m_host->db.Messages().LastText()));
        auto* list = frame->findChild<DataSet*>(QStringLiteral("adoQmain"));
        QVERIFY(list);
        // The complaint screen has a list data set but no toolbar or search panel, so it takes a
        // branch of its own and is not counted.
        if (name == QLatin1String("DEZU_VOICEPlugin")) {
            // The telephone-complaint screen only takes the connection; its grids show their
            // column titles and the screens say why they are empty.
            QVERIFY(!frame->findChild<QToolBar*>(QStringLiteral("zqTb")));
            auto* complaints = frame->findChild<TZqDBGrid*>(QStringLiteral("DbgMain"));
            QCOMPARE(complaints->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("状态"));
            QCOMPARE(frame->findChildren<QLabel*>(QStringLiteral("lbEmpty")).size(), 3);
            continue;
        }
        // Every other list must be open. Its count label is filled later, so the check that
        // follows retries until it reads 共〖N〗, with N the list's record count.
        QVERIFY2(list->Active(), qPrintable(command));
        // Empty, but for the rows installed with the system (subscriber categories).
        QTRY_COMPARE(frame->findChild<QLabel*>(QStringLiteral("lbNum"))->text(),
                     QStringLiteral("共〖%1〗").arg(list->RecordCount()));
        auto* search = frame->findChild<TZqSearchPanel*>(QStringLiteral("ZqSearchPanel1"));
        // The search panel's field combo needs at least one caption for this command.
        QVERIFY2(search->CBFieldName()->count() > 0, qPrintable(command));
        auto* toolbar = frame->findChild<QToolBar*>(QStringLiteral("zqTb"));
        const QStringList buttons = toolbarTexts(toolbar);
        // Either print button will do; a failure lists the command and all the toolbar texts.
        QVERIFY2(buttons.contains(QStringLiteral("打印")) || buttons.contains(QStringLiteral("单据打印")),
                 qPrintable(command + u':' + buttons.join(u',')));
        // Every button either works or is shown disabled: the disabled ones are exactly the
        // buttons that have no operation.
        QStringList disabled;
        // Texts are trimmed because some carry padding spaces, as " 删除 " does.
        for (QAction* action : toolbar->actions()) {
            if (!action->isSeparator() && !action->isEnabled())
                disabled << action->text().trimmed();
        }
        // Compared as lists, so the order matters; a plug-in missing from kWithoutOperation yields
        // an empty list and must have no disabled button.
        QCOMPARE(disabled, kWithoutOperation.value(name));
        ++opened;
    }
    // Commands of DEZU_VOICEPlugin leave the loop before this count, so 32 is the number of the
    // other business commands in the ini; adding or removing one changes it.
    QCOMPARE(opened, 32);
}

void TestModulePlugins::listsCarryTheirEntityColumns()
{
    // Several commands share a table, such as 过户管理 and 迁户管理 on DEZU_YW_YHBGGL, and each command is
    // checked on its own.
    for (const auto& [command, table] : kEntityTables) {
        QWidget* frame = m_host->ShowCommand(command);
        QVERIFY2(frame, qPrintable(command));
        // The list may have more fields than the table; only every table column must be among
        // them, in any letter case.
        const QStringList fields = frame->findChild<DataSet*>(QStringLiteral("adoQmain"))->FieldNames();
        const auto columns = m_host->db.Db().TableColumns(table);
        // An unknown table name would give no columns and let the loop below pass with nothing
        // checked.
        QVERIFY(!columns.isEmpty());
        for (const TColumnInfo& column : columns)
            QVERIFY2(fields.contains(column.name, Qt::CaseInsensitive),
                     qPrintable(command + u' ' + column.name));
    }
}

void TestModulePlugins::searchDefinitionsMatchTheSchema()
{
    // The table a search reads comes from the definitions, not from kEntityTables, which only
    // supplies the commands.
    const TSearchDefinitions definitions;
    for (const auto& [command, table] : kEntityTables) {
        const QString source = definitions.Table(command);
        QVERIFY2(!source.isEmpty(), qPrintable(command));
        const QStringList captions = definitions.Captions(command);
        QVERIFY2(!captions.isEmpty(), qPrintable(command));
        for (const QString& caption : captions) {
            const TSearchField field = definitions.Field(command, caption);
            // Only these three types are accepted; a failure names the caption.
            QVERIFY2(QStringList({"STRING", "NUMBER", "DATE"}).contains(field.type), qPrintable(caption));
            // Raises when the column or the table is not there.
            QVERIFY_SQL(
                m_host->db.Db().Run(QStringLiteral("select %1 from %2 where 1=0").arg(field.column, source)));
        }
    }
}

void TestModulePlugins::sameFrameServesSeveralCommands()
{
    // 报停管理 and 消户管理 are served by one frame, which rebuilds its toolbar for the command shown.
    QWidget* first = m_host->ShowCommand(QStringLiteral("报停管理"));
    QVERIFY(first);
    auto* toolbar = first->findChild<QToolBar*>(QStringLiteral("zqTb"));
    QCOMPARE(toolbarTexts(toolbar),
             (QStringList{"报停申请", "报停开通", "施工申请", "施工催办", "施工验收", "详细资料", "打印"}));
    QWidget* second = m_host->ShowCommand(QStringLiteral("消户管理"));
    // The second command returns the same widget, not a new frame.
    QCOMPARE(second, first);
    QCOMPARE(toolbarTexts(toolbar),
             (QStringList{"消户申请", "施工申请", "施工催办", "施工验收", "详细资料", "打印"}));
    // The list was reloaded for 消户管理 and now carries the XHGL_ID field.
    QVERIFY(first->findChild<DataSet*>(QStringLiteral("adoQmain"))->HasField(QStringLiteral("XHGL_ID")));

    // Every operation of the service changes is there.
    const QList<QAction*> actions = toolbar->actions();
    // Here every action, 详细资料 included, must be enabled, unlike the plug-ins listed in
    // kWithoutOperation.
    for (QAction* action : actions)
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
    // The detail window has its operation; with an empty list it opens nothing and says what
    // is missing.
    QAction* detail = actions.at(actions.size() - 2);
    // The second-last action is the detail one, just before 打印 in the list above.
    QCOMPARE(detail->objectName(), QStringLiteral("AcXXZL"));
    QVERIFY(detail->isEnabled());
    detail->trigger();
    // With an empty list it opens no dialog and only shows the message.
    QVERIFY(m_host->db.Messages().dialogsShown.isEmpty());
    QCOMPARE(m_host->db.Messages().LastText(), QStringLiteral("请先选择用户资料。"));
    m_host->db.Messages().Clear();

    // A command under which no action has a category shows only the shared ones; a hidden action
    // never shows.
    QWidget* purchasing = m_host->ShowCommand(QStringLiteral("器材采购管理"));
    QVERIFY(purchasing);
    QCOMPARE(toolbarTexts(purchasing->findChild<QToolBar*>(QStringLiteral("zqTb"))),
             (QStringList{"采购申请开单", "修改申请单", "删除申请单", "审核申请单", "打印"}));
    QWidget* fees = m_host->ShowCommand(QStringLiteral("日结资料"));
    QVERIFY(fees);
    // The delete button's text has a space on each side and is compared as it stands.
    QCOMPARE(toolbarTexts(fees->findChild<QToolBar*>(QStringLiteral("zqTb"))),
             (QStringList{" 删除 ", "打印"}));
    // The fee lists show a footer row.
    QCOMPARE(fees->findChild<TZqDBGrid*>(QStringLiteral("DbgMain"))->FooterRowCount(), 1);
}

void TestModulePlugins::shippedLayoutsShowTheirLists()
{
    // A fee row dated today, so it falls in 今日收费资料; its 12.5 is read back at the end as the footer
    // sum 12.50.
    QVERIFY_SQL(m_host->db.Db().Run(
        QStringLiteral("insert into DEZU_YW_SFRECORD (SFRECORD_ID, YHID_SFRECORD, SFJE, SF_DATE, Yw_Type) "
                       "values (1, 0, 12.5, ?, '收取维护费')"),
        {QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))}));
    // The layouts are the .fmt files of the application's Sys directory, taken in name order.
    const QStringList layouts = QDir(TUtils::AppPath() + QStringLiteral("Sys"))
                                    .entryList({QStringLiteral("*.fmt")}, QDir::Files, QDir::Name);
    QVERIFY(!layouts.isEmpty());
    // Every layout marks the money columns of the schema, so that they show two decimals.
    QSet<QString> moneyFields;
    // Money columns are found from the schema itself: a column of any table whose declared type
    // ends in ",2)", as decimal(10,2) does.
    auto tables = m_host->db.Db().Query(QStringLiteral("select name from sqlite_master where type='table'"));
    while (tables->next()) {
        auto columns = m_host->db.Db().Query(QStringLiteral("select name, type from pragma_table_info(?)"),
                                             {tables->value(0).toString()});
        while (columns->next()) {
            // Names are upper-cased so they match the layouts' field names whatever their case.
            if (columns->value(1).toString().endsWith(QStringLiteral(",2)")))
                moneyFields.insert(columns->value(0).toString().toUpper());
        }
    }
    // Guards the detection: the fee amount must be among the money columns.
    QVERIFY(moneyFields.contains(QStringLiteral("SFJE")));
    // Amounts that a list's statement computes: a supplier's stock-in documents, valid invoices.
    moneyFields.insert(QStringLiteral("IN_JE"));
    moneyFields.insert(QStringLiteral("YXJE"));
    for (const QString& file : layouts) {
        const auto columns = TZqGridLayout::Load(TUtils::AppPath() + QStringLiteral("Sys/") + file);
        QVERIFY2(columns, qPrintable(file));
        // Checked both ways: a money field that is not marked and a marked field that is not money
        // each fail, naming the file and the field.
        for (const TGridColumn& column : *columns)
            QVERIFY2(column.money == moneyFields.contains(column.fieldName.toUpper()),
                     qPrintable(file + u' ' + column.fieldName));
    }
    for (const QString& file : layouts) {
        // A layout file named X.fmt belongs to command X, so its base name is opened as a command.
        const QString command = QFileInfo(file).completeBaseName();
        // The reminder window's, the detail window's, the lookups' and the history windows' grids
        // are not module lists.
        if (command.startsWith(QStringLiteral("提醒_")) || command.startsWith(QStringLiteral("详细资料_")) ||
            command.endsWith(QStringLiteral("_查")) || command.endsWith(QStringLiteral("进库记录")) ||
            command.endsWith(QStringLiteral("出库记录")))
            continue;
        QWidget* frame = m_host->ShowCommand(command);
        QVERIFY2(frame, qPrintable(command));
        auto* grid = frame->findChild<TZqDBGrid*>(QStringLiteral("DbgMain"));
        // The grid must use the layout's persistent columns, and each of its columns must find its
        // field in the list's model.
        QVERIFY2(grid->HasPersistentColumns(), qPrintable(command));
        for (int i = 0; i < grid->ColumnCount(); ++i)
            QVERIFY2(grid->ModelColumn(i) >= 0, qPrintable(command + u' ' + grid->Column(i).fieldName));
    }
    // Today's fee list shows the sum of what was collected in its footer.
    QWidget* fees = m_host->ShowCommand(QStringLiteral("今日收费资料"));
    auto* grid = fees->findChild<TZqDBGrid*>(QStringLiteral("DbgMain"));
    // The count label is filled later, hence QTRY: one fee row, whose amount the footer shows with
    // two decimals.
    QTRY_COMPARE(fees->findChild<QLabel*>(QStringLiteral("lbNum"))->text(), QStringLiteral("共〖1〗"));
    QTRY_COMPARE(grid->FooterText(grid->ColumnOfField(QStringLiteral("SFJE"))), QStringLiteral("12.50"));
}

void TestModulePlugins::documentListReloadsItsLines()
{
    TDBAction& db = m_host->db.Db();
    // One goods item and three stock-outs, two of them requisitions (领料出库); document 1 gets two
    // lines, document 2 one, and Q3 none.
    QVERIFY_SQL(db.Run(QStringLiteral(
        "insert into DEZU_QC_GOODS (GOODS_ID, gNo, gNAME, gModel) values (7, 'G7', '分支器', 'FZ-2')")));
    QVERIFY_SQL(
        db.Run(QStringLiteral("insert into DEZU_QC_OUT_MAIN (OUT_MAIN_ID, OUT_NO, OUT_TYPE) values "
                              "(1, 'L1', '领料出库'), (2, 'L2', '领料出库'), (3, 'Q3', '借出出库')")));
    QVERIFY_SQL(db.Run(
        QStringLiteral("insert into DEZU_QC_OUT_DETAIL (OUT_DETAIL_ID, OUTMAIN_ID, GOODS_ID, OUT_NUM) values "
                       "(1, 1, 7, 5), (2, 1, 7, 6), (3, 2, 7, 9)")));

    QWidget* frame = m_host->ShowCommand(QStringLiteral("器材领料管理"));
    QVERIFY(frame);
    auto* list = frame->findChild<DataSet*>(QStringLiteral("adoQmain"));
    auto* lines = frame->findChild<DataSet*>(QStringLiteral("adoDetail"));
    auto* grid = frame->findChild<TZqDBGrid*>(QStringLiteral("DbgMain"));
    QVERIFY(lines);
    QCOMPARE(list->RecordCount(), 2); // the other stock-out is not a requisition
    // The cursor stands on the first document, and the grid shows it there.
    QCOMPARE(grid->CurrentRow(), 0);
    // The first grid row is document 2, as the checks below show, so its one line is loaded.
    QCOMPARE(lines->RecordCount(), 1);
    // Setting the current index to the row that is already current keeps document 2 and its one
    // line, whose gNAME comes from the goods.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QCOMPARE(list->Value(QStringLiteral("OUT_MAIN_ID")).toInt(), 2);
    QCOMPARE(lines->RecordCount(), 1);
    QCOMPARE(lines->Value(QStringLiteral("gNAME")).toString(), QStringLiteral("分支器"));
    // Moving to row 1, document 1, reloads the lines: there are two.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QCOMPARE(lines->RecordCount(), 2);
    QTRY_COMPARE(frame->findChild<QLabel*>(QStringLiteral("lbNum"))->text(), QStringLiteral("共〖2〗"));
    // The lines grid keeps its fixed columns.
    auto* lineGrid = frame->findChild<TZqDBGrid*>(QStringLiteral("DBGridEh1"));
    QCOMPARE(lineGrid->Column(3).title, QStringLiteral("数量"));
    // Column 3 maps to a model column, so the lines' statement supplies its field.
    QVERIFY(lineGrid->ModelColumn(3) >= 0);

    // The stock-in list shows its lines in its own plug-in, beside the requisitions.
    QWidget* stockIn = m_host->ShowCommand(QStringLiteral("器材入库管理"));
    // A frame separate from the requisitions' one.
    QVERIFY(stockIn && stockIn != frame);
    QVERIFY(!stockIn->findChild<DataSet*>(QStringLiteral("adoDetail"))->Active()); // no document, no lines
}

void TestModulePlugins::printButtonExportsPdf()
{
    QWidget* frame = m_host->ShowCommand(QStringLiteral("用户类别管理"));
    QVERIFY(frame);
    auto* toolbar = frame->findChild<QToolBar*>(QStringLiteral("zqTb"));
    // 打印 is the last toolbar action, and its button carries a menu whose first entry exports.
    QAction* print = toolbar->actions().last();
    QCOMPARE(print->objectName(), QStringLiteral("AcPRN"));
    auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(print));
    QVERIFY(button && button->menu());

    // The queued file answer is what the file dialog returns; the export appends .pdf to it.
    const QString file = m_host->db.Path() + QStringLiteral("类别");
    m_host->db.Messages().fileAnswers << file;
    button->menu()->actions().first()->trigger();
    QFile pdf(file + QStringLiteral(".pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // Every PDF file begins with %PDF.
    QVERIFY(pdf.read(4) == "%PDF");
    // Cancelling the file dialog writes nothing.
    button->menu()->actions().first()->trigger();
    // No message is shown for the second trigger.
    QVERIFY(m_host->db.Messages().shown.isEmpty());
}

// 打印 of a list longer than a list keeps in memory reads each row once, taking the column
// widths from the rows as they come (the rows read again afterwards took minutes at a million),
// and the list holds no more rows after the preview than a list ever keeps.
void TestModulePlugins::printReadsALongListOnce()
{
    // 20000 rows, so the print must run the list to its end.
    constexpr int kRows = 20000;
    QVERIFY_SQL(addSubscribers(m_host->db, kRows));
    QWidget* frame = m_host->ShowCommand(QStringLiteral("用户档案管理"));
    QVERIFY(frame);
    auto* list = frame->findChild<DataSet*>(QStringLiteral("adoQmain"));
    // Waits until the list has opened and fetched its first rows, so the baseline counters are
    // taken after that first read.
    QTRY_VERIFY(list->Active() && list->FetchedCount() > 0);
    const qint64 readBefore = list->RowsRead();
    const int keptBefore = list->RowsKept();
    QString pages;
    // The preview is only read: its page label is kept and the dialog rejected, so the print
    // returns.
    m_host->db.Messages().dialogHandler = [&pages](QDialog* dialog) {
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("lbPage")))
            pages = label->text();
        return int(QDialog::Rejected);
    };
    clickPrint(frame);
    // The preview opened on page 1 of some total.
    QVERIFY2(pages.startsWith(QStringLiteral("第 1 页 / 共 ")), qPrintable(pages));
    // Printing fetched the list to its end.
    QCOMPARE(list->FetchedCount(), kRows);
    // Every row once, and the rows of the page shown again (its page was let go meanwhile).
    const qint64 read = list->RowsRead() - readBefore;
    // With 20000 rows the limit is 20512 reads.
    QVERIFY2(read <= kRows + 512, qPrintable(QString::number(read)));
    // At most 8192 rows kept, or what the list kept before printing if that is more.
    QVERIFY2(list->RowsKept() <= qMax(keptBefore, 16 * 512), qPrintable(QString::number(list->RowsKept())));
}

// Printed again, the list read to its end before has its rows read again for the widths a block
// at a time, in the window that says so, whose "取消" gives up (nothing is shown then).
void TestModulePlugins::printedAgainTheListIsReadInAWindowThatGivesUp()
{
    QVERIFY_SQL(addSubscribers(m_host->db, 20000));
    QWidget* frame = m_host->ShowCommand(QStringLiteral("用户档案管理"));
    QVERIFY(frame);
    int previews = 0;
    // Every preview is counted and closed at once.
    m_host->db.Messages().dialogHandler = [&previews](QDialog*) {
        ++previews;
        return int(QDialog::Rejected);
    };
    clickPrint(frame);
    // The first print shows one preview.
    QCOMPARE(previews, 1);

    bool gaveUp = false;
    // The second print runs a modal loop in which the timer still fires; each tick looks for the
    // visible dlgReadRows window and clicks its 取消.
    QTimer operatorGivesUp;
    connect(&operatorGivesUp, &QTimer::timeout, [&gaveUp] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() != QLatin1String("dlgReadRows") || !window->isVisible())
                continue;
            for (QPushButton* button : window->findChildren<QPushButton*>()) {
                // gaveUp lets the click happen once, though the timer keeps firing.
                if (button->text() == QStringLiteral("取消") && !gaveUp) {
                    gaveUp = true;
                    QTest::mouseClick(button, Qt::LeftButton);
                }
            }
        }
    });
    // A 1 ms interval, so the window is found soon after it shows.
    operatorGivesUp.start(1);
    clickPrint(frame);
    QVERIFY(gaveUp);
    // Giving up shows no second preview.
    QCOMPARE(previews, 1);
}

void TestModulePlugins::failingListKeepsTheFrameUsable()
{
    // The list statement for 供应商管理 is replaced in the OUTLOOKSQL section by one on a table that
    // does not exist.
    QVERIFY(TIniFile(TUtils::MainIni())
                .WriteString(QStringLiteral("OUTLOOKSQL"), QStringLiteral("供应商管理"),
                             QStringLiteral("select * from NO_SUCH_TABLE")));
    QWidget* frame = m_host->ShowCommand(QStringLiteral("供应商管理"));
    QVERIFY(frame);
    // One message, naming the table, and the list stays closed.
    QCOMPARE(m_host->db.Messages().shown.size(), 1);
    QVERIFY(m_host->db.Messages().LastText().contains(QStringLiteral("NO_SUCH_TABLE")));
    QVERIFY(!frame->findChild<DataSet*>(QStringLiteral("adoQmain"))->Active());
    // The toolbar and search bar are there all the same.
    QVERIFY(!frame->findChild<QToolBar*>(QStringLiteral("zqTb"))->actions().isEmpty());
    auto* search = frame->findChild<TZqSearchPanel*>(QStringLiteral("ZqSearchPanel1"));
    // A search after the failure still opens the list, with no rows.
    search->SearchParam()->setText(QStringLiteral("甲"));
    search->DoSearch();
    QTRY_VERIFY(frame->findChild<DataSet*>(QStringLiteral("adoQmain"))->Active());
    QTRY_COMPARE(frame->findChild<QLabel*>(QStringLiteral("lbNum"))->text(), QStringLiteral("共〖0〗"));
}

// "资料变更" of the subscriber list corrects an item of the current subscriber with its audit row.
void TestModulePlugins::subscriberDataChange()
{
    // One subscriber, 41, at 东街1号; the change below moves its address.
    QVERIFY_SQL(
        m_host->db.Db().Run(QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, BZDZ, STATE) "
                                           "values (41, 'N41', '赵六', '东街1号', 1)")));
    QWidget* frame = m_host->ShowCommand(QStringLiteral("用户档案管理"));
    QVERIFY(frame);
    auto* list = frame->findChild<DataSet*>(QStringLiteral("adoQmain"));
    QCOMPARE(list->RecordCount(), 1);
    auto& seam = m_host->db.Messages();
    // The handler works the change dialog itself: it shows it so the clicks reach its widgets,
    // picks the 报装地址 item, types the new value, then presses save and exit.
    seam.dialogHandler = [](QDialog* dialog) {
        dialog->show();
        auto* items = dialog->findChild<QListWidget*>(QStringLiteral("lbBgxm"));
        const QList<QListWidgetItem*> address =
            items->findItems(QStringLiteral("报装地址"), Qt::MatchExactly);
        // Without exactly one 报装地址 item the dialog is rejected and the checks below fail.
        if (address.size() != 1)
            return int(QDialog::Rejected);
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualItemRect(address[0]).center());
        auto* memoNew = dialog->findChild<QPlainTextEdit*>(QStringLiteral("mmNew"));
        UserEvents::RetypeText(memoNew, QStringLiteral("西街2号"));
        // The captions in the outer loop set the order: every 保存[&S] button is clicked before any
        // 退出[&C].
        for (const QString caption : {QStringLiteral("保存[&S]"), QStringLiteral("退出[&C]")}) {
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == caption)
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        }
        // Hidden again, and its own result is returned to the code that opened it.
        dialog->hide();
        return dialog->result();
    };
    auto* action = frame->findChild<QAction*>(QStringLiteral("DATE_EDIT"));
    QVERIFY(action && action->isEnabled());
    action->trigger();
    QCOMPARE(seam.dialogsShown, QStringList{QStringLiteral("用户资料变更")});
    QCOMPARE(seam.LastText(), QStringLiteral("成功修改资料!"));
    // The current list row shows the new address.
    QCOMPARE(list->Value(QStringLiteral("BZDZ")).toString(), QStringLiteral("西街2号"));
    // The audit row's type, subscriber id, item and old>new values are joined into one string.
    QCOMPARE(m_host->db.Db().ExecuteString(QStringLiteral(
                 "select ObjType||':'||ObjID||':'||BGXM||':'||NR_OLD||'>'||NR_NEW from Zq_Db_DataChange")),
             QStringLiteral("用户资料变更:41:报装地址:东街1号>西街2号"));
}

void TestModulePlugins::restoreSaysWhyNot_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("answer");
    // Each answer must match the shown message exactly; state 1 is an active subscriber.
    QTest::newRow("active") << 1 << "该用户没有注销，不需要注销恢复。";
    QTest::newRow("suspended")
        << 2 << "该用户处于报停状态，没有注销，不需要注销恢复。恢复收看请在“报停管理”中办理“报停开通”。";
    QTest::newRow("registered") << -3 << "该用户尚未开通（待派工），没有注销，不需要注销恢复。";
    // States 3 and 7 share one answer.
    QTest::newRow("moved away") << 3 << "注销恢复暂不能在本系统办理。";
    QTest::newRow("cancelled") << 7 << "注销恢复暂不能在本系统办理。";
}

// "注销恢复" of the subscriber list: the answer gives the subscriber's true state.
void TestModulePlugins::restoreSaysWhyNot()
{
    QFETCH(int, state);
    QFETCH(QString, answer);
    QVERIFY_SQL(m_host->db.Db().Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, STATE) values (1, 'U1', '甲', ?)"),
        {state}));
    QWidget* frame = m_host->ShowCommand(QStringLiteral("用户档案管理"));
    QVERIFY(frame);
    // The client is shown and exposed so the mouse clicks of UserEvents reach the grid.
    m_host->client->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host->client.get()));
    UserEvents list(frame);
    QVERIFY2(list.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("甲")), list.Why());
    QVERIFY2(list.Click(QStringLiteral("注销恢复")), list.Why());
    // Only the last message is compared.
    QCOMPARE(m_host->db.Messages().LastText(), answer);
}

void TestModulePlugins::searchBySubscriberState_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("found");
    // The found counts follow from the four rows the test inserts, with states 1, 2, 2 and -3: two
    // rows of state 2 for 报停 or for the number 2, one of state 1 for 正常, one of -3 for 待派工.
    QTest::newRow("state as the list shows it") << "用户档案管理"
                                                << "用户状态"
                                                << "报停" << 2;
    QTest::newRow("state text in the query list") << "资料查询管理"
                                                  << "用户状态"
                                                  << "正常" << 1;
    QTest::newRow("state number") << "用户档案管理"
                                  << "状态值"
                                  << "2" << 2;
    QTest::newRow("state of new subscribers") << "新报装用户"
                                              << "用户状态"
                                              << "待派工" << 1;
}

void TestModulePlugins::searchBySubscriberState()
{
    QFETCH(QString, command);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, found);
    QVERIFY_SQL(
        m_host->db.Db().Run(QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, STATE) values "
                                           "(1, 'U1', '甲', 1), (2, 'U2', '乙', 2), (3, 'U3', '丙', 2), "
                                           "(4, 'U4', '丁', -3)")));
    QWidget* frame = m_host->ShowCommand(command);
    QVERIFY(frame);
    auto* search = frame->findChild<TZqSearchPanel*>(QStringLiteral("ZqSearchPanel1"));
    search->CBFieldName()->setCurrentText(field);
    // Confirms that the combo took the caption for this command.
    QCOMPARE(search->CBFieldName()->currentText(), field);
    search->SearchParam()->setText(value);
    search->DoSearch();
    // The search itself shows no message.
    QVERIFY(m_host->db.Messages().shown.isEmpty());
    QTRY_COMPARE(frame->findChild<QLabel*>(QStringLiteral("lbNum"))->text(),
                 QStringLiteral("共〖%1〗").arg(found));
}

// A module shown again holds its whole list, and its search bar says so: no value typed for the
// search it held before. The count of a list being searched is not the earlier list's.
void TestModulePlugins::moduleShownAgainShowsTheSearchItHolds()
{
    QVERIFY_SQL(
        m_host->db.Db().Run(QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, STATE) values "
                                           "(1, 'U1', '甲', 1), (2, 'U2', '乙', 2), (3, 'U3', '丙', 2)")));
    QWidget* frame = m_host->ShowCommand(QStringLiteral("用户档案管理"));
    QVERIFY(frame);
    // Shown on screen so the typed keys reach the search field.
    QVERIFY(m_host->ShowClient());
    auto* count = frame->findChild<QLabel*>(QStringLiteral("lbNum"));
    QTRY_COMPARE(count->text(), QStringLiteral("共〖3〗"));
    auto* search = frame->findChild<TZqSearchPanel*>(QStringLiteral("ZqSearchPanel1"));
    // Typed and entered as the operator does, not through DoSearch.
    QTest::keyClicks(search->SearchParam(), QStringLiteral("U2"));
    QTest::keyClick(search->SearchParam(), Qt::Key_Return);
    // Straight after Return the count is blank while the search runs; it then reads 1, for U2.
    QCOMPARE(count->text(), QStringLiteral("共〖〗"));
    QTRY_COMPARE(count->text(), QStringLiteral("共〖1〗"));

    // Another command in between, then back; the same frame is returned.
    m_host->ShowCommand(QStringLiteral("消户管理"));
    QCOMPARE(m_host->ShowCommand(QStringLiteral("用户档案管理")), frame);
    // The search text is gone, and the count is back to the whole list of 3.
    QVERIFY(search->SearchParam()->text().isEmpty());
    QTRY_COMPARE(count->text(), QStringLiteral("共〖3〗"));
}

// Every button of the other-business, approvals and basic-data modules has its operation, but the
// detail of a subscriber category, which has none.
void TestModulePlugins::otherBusinessActionsAreLive()
{
    // Each command with its expected toolbar texts, trimmed and in order; the keys are UTF-8
    // literals read with fromUtf8.
    const QList<std::pair<const char*, QStringList>> commands{
        {"优惠申请", {"添加", "修改", "删除", "审核", "详细资料", "打印"}},
        {"预收款管理", {"添加", "修改", "删除", "审核", "详细资料", "打印"}},
        {"网络巡检管理", {"添加", "修改", "删除", "详细资料", "打印"}},
        {"特种费业务审批", {"审 批", "详细资料", "打印"}},
        {"用户类别管理", {"添加", "修改", "删除", "服务区域", "详细资料", "打印"}}};
    for (const auto& [command, texts] : commands) {
        QWidget* frame = m_host->ShowCommand(QString::fromUtf8(command));
        QVERIFY2(frame, command);
        auto* toolbar = frame->findChild<QToolBar*>(QStringLiteral("zqTb"));
        QStringList shown;
        for (const QString& text : toolbarTexts(toolbar))
            shown << text.trimmed();
        QCOMPARE(shown, texts);
        // A category has no detail window: its "详细资料" is shown disabled.
        const bool categories = QString::fromUtf8(command) == QStringLiteral("用户类别管理");
        // A separator passes; any other action must be enabled exactly when it is not the
        // categories' 详细资料, which must be disabled.
        for (QAction* action : toolbar->actions()) {
            const bool inert = categories && action->text() == QStringLiteral("详细资料");
            QVERIFY2(action->isSeparator() || action->isEnabled() != inert, qPrintable(action->text()));
        }
    }
}

QTEST_MAIN(TestModulePlugins)
#include "tst_moduleplugins.moc"
