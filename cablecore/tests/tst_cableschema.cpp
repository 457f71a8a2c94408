/*
 * Checks the cable business schema on the embedded SQLite database with Qt Test. It covers several
 * things: applying the schema files twice changes nothing, the SQL Server files declare the same
 * objects, the views expose the columns callers read, and lookups use indexes rather than full
 * scans. It also checks the state text and maintenance-fee position the views compute, including
 * across chains of moves and transfers, and that the installed rows and unique constraints behave
 * as the business needs. The helpers in the anonymous namespaces write subscribers, fees and
 * change records straight into the tables and read the views back. Each test opens its own
 * TestDatabase or TestProgramFolder, so no test sees another's rows.
 */
#include "TConnectionString.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TSchemaRunner.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

// Runs a statement and fails the test with the driver's text when it does not run.
#define RUN_SQL(db, sql, ...) QVERIFY_SQL((db).Run(sql, ##__VA_ARGS__))

namespace {

// Business word that marks a fee record as a maintenance fee; maintenanceFeePosition shows a fee
// under another word (报装) does not count toward the paid year.
const QString kMaintenance = QStringLiteral("收取维护费");

// Everything the schema defines and the rows it installs, to tell whether a second run
// changed anything.
QStringList snapshot(TZqADOConnection& db)
{
    // One string per schema object and per installed row, compared whole between two snapshots.
    QStringList lines;
    // Ordered by type and name so two snapshots line up regardless of creation order; the sqlite_%
    // filter drops SQLite's own internal objects.
    const auto objects = db.Query(QStringLiteral("select type, name, ifnull(sql, '') from sqlite_master "
                                                 "where name not like 'sqlite_%' order by type, name"));
    while (objects->next())
        lines << objects->value(0).toString() + u' ' + objects->value(1).toString() + u' ' +
                     objects->value(2).toString();
    // Only these tables' rows are captured, as the tables that hold installed rows; other tables'
    // contents are not compared.
    for (const QString table : {QStringLiteral("DEZU_JB_YWLBGL"), QStringLiteral("DEZU_JB_YHLBGL"),
                                QStringLiteral("DEZU_JB_SFBZ"), QStringLiteral("DEZU_JB_YWSFFZGL"),
                                QStringLiteral("DEZU_Jb_Tree"), QStringLiteral("Jb_AreaTree")}) {
        // No order by, so equality relies on the same rows coming back in the same order from both
        // snapshots.
        const auto rows = db.Query(QStringLiteral("select * from ") + table);
        while (rows->next()) {
            QStringList values;
            for (int i = 0; i < rows->record().count(); ++i)
                values << rows->value(i).toString();
            // A row becomes "table:v1|v2|…", so a changed value in any column shows up as a
            // different line.
            lines << table + u':' + values.join(u'|');
        }
    }
    return lines;
}

// The business statements of one engine's schema folder, in file order.
QStringList businessStatements(const QString& engine)
{
    QStringList statements;
    // Folder under DeploySourceDir()/schema/ named by the engine the caller passes, here "sqlite"
    // or "mssql".
    const QString folder = TestProgramFolder::DeploySourceDir() + QStringLiteral("/schema/") + engine;
    for (const auto& file : TSchemaRunner::Files(folder)) {
        // Versions 300 to 399 are the business files; every other version is skipped, on both
        // engines alike.
        if (file.version < 300 || file.version > 399)
            continue;
        QFile in(file.path);
        // A file that will not open is skipped without failing, so its statements are absent and
        // only the later comparisons reveal it.
        if (in.open(QIODevice::ReadOnly))
            statements << TSchemaRunner::SplitStatements(QString::fromUtf8(in.readAll()));
    }
    return statements;
}

// Table -> its column names, view and index names, as the statements declare them.
QMap<QString, QStringList> declaredObjects(const QStringList& statements)
{
    // Greedy and dot-matches-all, so capture 2 runs from the first "(" after the name to the last
    // ")" of the statement, keeping nested parentheses such as type lengths inside. For example,
    // "CREATE TABLE T (\n A int,\n B varchar(10)\n)" gives T with body lines "A int," and "B
    // varchar(10)".
    static const QRegularExpression table(QStringLiteral("CREATE TABLE (?:IF NOT EXISTS )?(\\w+) \\((.*)\\)"),
                                          QRegularExpression::DotMatchesEverythingOption);
    // The optional OR ALTER lets SQL Server's "CREATE OR ALTER VIEW" and SQLite's "CREATE VIEW"
    // produce the same key.
    static const QRegularExpression other(QStringLiteral("CREATE (?:OR ALTER )?(?:UNIQUE )?(VIEW|INDEX) "
                                                         "(?:IF NOT EXISTS )?(\\w+)"));
    QMap<QString, QStringList> objects;
    for (const QString& statement : statements) {
        const auto t = table.match(statement);
        if (t.hasMatch()) {
            QStringList columns;
            // Each non-empty body line contributes its first word. The example above yields [A,
            // B], and a constraint line such as "PRIMARY KEY (...)" would contribute "PRIMARY".
            // Column order therefore matters when two maps are compared.
            for (const QString& line : t.captured(2).split(u'\n', Qt::SkipEmptyParts))
                columns << line.trimmed().section(u' ', 0, 0);
            // A later statement creating the same table name replaces the earlier entry.
            objects.insert(t.captured(1), columns);
        }
        const auto o = other.match(statement);
        if (o.hasMatch())
            objects.insert(o.captured(1) + u' ' + o.captured(2), {});
    }
    return objects;
}

// Inserts subscriber id with the given STATE, category 一般户 and BZCS 1. YH_NO is "YH" plus the id
// padded to five digits, so id 1 gives "YH00001", the number the lookup rows query.
void addSubscriber(TZqADOConnection& db, int id, int state)
{
    // On failure QVERIFY_SQL returns only from this helper; the calling test keeps running after
    // the failure is recorded.
    QVERIFY_SQL(
        db.Run(QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, BZDZ, YHLB, BZCS, STATE) "
                              "values (?, ?, ?, ?, '一般户', 1, ?)"),
               {id, QStringLiteral("YH%1").arg(id, 5, 10, QLatin1Char('0')), QStringLiteral("用户%1").arg(id),
                QStringLiteral("本市幸福路%1号").arg(id), state}));
}

// Writes one fee record for a subscriber key, with the business word in Yw_Type. The amount is
// passed as text and the date as yyyy-MM-dd, the form the views compare against.
void addFee(TZqADOConnection& db, int id, int subscriber, const QString& business, const QDate& date,
            const QString& amount)
{
    QVERIFY_SQL(
        db.Run(QStringLiteral(
                   "insert into DEZU_YW_SFRECORD (SFRECORD_ID, YHID_SFRECORD, SFJE, SFFS, SF_DATE, Yw_Type) "
                   "values (?, ?, ?, '现金', ?, ?)"),
               {id, subscriber, amount, date.toString(QStringLiteral("yyyy-MM-dd")), business}));
}

} // namespace

// Every slot is a Qt Test function, and each _data slot supplies the rows for the slot of the same
// name.
class TestCableSchema : public QObject
{
    Q_OBJECT
private slots:
    void appliesOnceAndAgainWithoutChange();
    void sqlServerFilesMatchTheEmbeddedOnes();
    void viewsGiveTheColumnsRead_data();
    void viewsGiveTheColumnsRead();
    void lookupsSeekInsteadOfScanning_data();
    void lookupsSeekInsteadOfScanning();
    void subscriberStateText_data();
    void subscriberStateText();
    void maintenanceFeePosition();
    void feeValidityFollowsEveryMove();
    void earlierDatabaseGetsTheWholeChain();
    void reportDateFollowsTheChain();
    void earlierChainsGetTheirPaidDate();
    void feeRecordsWithTheirSubscriber();
    void changeHistoryOfASubscriber();
    void installedRowsChargeEveryBusiness();
    void uniqueValues_data();
    void uniqueValues();
};

void TestCableSchema::appliesOnceAndAgainWithoutChange()
{
    // A program folder of its own, so the database file starts absent and every schema file is new
    // to it.
    TestProgramFolder folder;
    TZqADOConnection db;
    // Opening must not apply the schema itself; otherwise the first Apply below would find nothing
    // left to do.
    db.SetApplySchemaOnOpen(false);
    db.SetConnectionString(TConnectionString::Embedded(folder.FilePath(QStringLiteral("Data/fresh.db"))));
    db.Open();

    // The expected count is every file in the SQLite schema folder, not just the business ones.
    const int files = int(TSchemaRunner::Files(TSchemaRunner::SchemaFolder(TZqADOConnection::SQLite)).size());
    QCOMPARE(TSchemaRunner::Apply(db), files);
    QVERIFY(db.TableExists(QStringLiteral("DEZU_YW_YHGL")));
    const QStringList applied = snapshot(db);

    // The second run applies no file, since each applied version is already recorded.
    QCOMPARE(TSchemaRunner::Apply(db), 0);
    QCOMPARE(snapshot(db), applied);

    // Each business schema file may also meet its own objects and rows already in place
    // (a database made before the versions were recorded): it then changes nothing.
    for (const auto& file : TSchemaRunner::Files(TSchemaRunner::SchemaFolder(TZqADOConnection::SQLite))) {
        // Re-runs the business files' raw statements, bypassing the runner and its version
        // records, so each statement meets objects and rows it already created.
        if (file.version < 300 || file.version > 399)
            continue;
        QFile in(file.path);
        QVERIFY(in.open(QIODevice::ReadOnly));
        for (const QString& statement : TSchemaRunner::SplitStatements(QString::fromUtf8(in.readAll())))
            RUN_SQL(db, statement);
    }
    QCOMPARE(snapshot(db), applied);
}

// The SQL Server files cannot run here. They must declare what the embedded ones declare,
// and each piece the runner sends must be one batch that SQL Server accepts on its own.
void TestCableSchema::sqlServerFilesMatchTheEmbeddedOnes()
{
    // Only statements from files versioned 300 to 399 are compared; see businessStatements.
    const QStringList embedded = businessStatements(QStringLiteral("sqlite"));
    const QStringList server = businessStatements(QStringLiteral("mssql"));
    QVERIFY(!embedded.isEmpty());
    // Compares table columns and view and index names per engine; QMap ordering makes the
    // statement order irrelevant here.
    QCOMPARE(declaredObjects(server), declaredObjects(embedded));
    // Equal counts keep the runner's split pieces one-for-one between engines.
    QCOMPARE(server.size(), embedded.size());
    // Counts the case-sensitive text "CREATE " in each piece. For example, a piece holding a
    // CREATE TABLE and then a CREATE INDEX counts 2 and fails, showing the offending statement.
    for (const QString& statement : server)
        QVERIFY2(statement.count(QStringLiteral("CREATE ")) <= 1, qPrintable(statement));
}

void TestCableSchema::viewsGiveTheColumnsRead_data()
{
    // The query to run, its bound values, and the column names its result record must contain.
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<QStringList>("columns");

    // Today's date for the day total; only column names are checked, so no row needs to match it.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Columns the subscriber view must expose, shared by the three subscriber rows below.
    const QStringList subscriber{"YHGL_ID", "YH_NO", "YH_NAME", "BZDZ",        "SFZHM",   "LXDH",  "YHLB",
                                 "BZCS",    "YXCS",  "BZ_DATE", "QYID_YHGL",   "JBR",     "STATE", "YE",
                                 "REMARK",  "ZT",    "YX_DATE", "LAST_SFYEAR", "SF_State"};

    QTest::newRow("subscriber detail")
        << "select * from V_DEZU_YW_YHGL where YHGL_ID=?" << QVariantList{1} << subscriber;
    QTest::newRow("subscriber by number") << "select * from V_DEZU_YW_YHGL where YH_NO=?"
                                          << QVariantList{QStringLiteral("YH00001")} << subscriber;
    QTest::newRow("maintenance fee due")
        << "select * from V_DEZU_YW_YHGL where STATE=1 and SF_State=0" << QVariantList{} << subscriber;
    QTest::newRow("payments") << "select * from V_DEZU_YW_SFRECORD where YHGL_ID=?" << QVariantList{1}
                              << QStringList{"YHGL_ID", "SF_DATE", "SFJE",    "SFRECORD_ID",
                                             "Yw_Type", "KP_FLAG", "YH_NAME", "YH_NO"};
    QTest::newRow("day total")
        << "select count(*) as Zs,sum(SFJE) as Hjje from V_DEZU_YW_SFRECORD where SF_DATE=?"
        << QVariantList{today} << QStringList{"Zs", "Hjje"};
    QTest::newRow("changes") << "select * from V_DEZU_YW_YHBG_HIS where YHGL_ID=?" << QVariantList{1}
                             << QStringList{"YHGL_ID", "BGLX", "BG_DATE", "STATE"};
    QTest::newRow("goods lookup") << "select * from V_DEZU_QC_GOODS" << QVariantList{}
                                  << QStringList{"GOODS_ID", "gNo", "gNAME", "gModel", "Kc_Num"};
    QTest::newRow("standards by names") << "select * from V_DEZU_JB_SFBB_FZ where YWLB=? and YHLB=?"
                                        << QVariantList{QStringLiteral("报装"), QStringLiteral("一般户")}
                                        << QStringList{"YWLB", "YHLB", "XMMC", "NEWBZ"};
    // Same standard view reached by business and category keys instead of names, here both 1.
    QTest::newRow("standards by ids")
        << "select *  from V_DEZU_JB_SFBB_FZ where YWLBID_FZ=? and YHLBID_FZ=?" << QVariantList{1, 1}
        << QStringList{"YWSFFZGL_ID", "SFBZID_FZ", "YHLBID_FZ", "YWLBID_FZ",
                       "CXJS_FLAG",   "NEWBZ",     "JSGS",      "XMMC"};
}

void TestCableSchema::viewsGiveTheColumnsRead()
{
    QFETCH(QString, statement);
    QFETCH(QVariantList, params);
    QFETCH(QStringList, columns);

    TestDatabase db;
    // Subscriber 1 backs the lookups by key and by number "YH00001"; the result record carries its
    // column names whether or not any row matches.
    addSubscriber(db.Db(), 1, 1);
    try {
        // Query reports a failing statement by throwing TDbError, which the catch turns into a
        // failure carrying the driver's text.
        const auto query = db.Db().Query(statement, params);
        const QSqlRecord record = query->record();
        // Every listed column must be present; extra columns in the view do not fail.
        for (const QString& column : columns)
            QVERIFY2(record.indexOf(column) >= 0, qPrintable(column));
    } catch (const TDbError& e) {
        QFAIL(qPrintable(e.Message() + QStringLiteral(" | ") + e.DriverText()));
    }
}

void TestCableSchema::lookupsSeekInsteadOfScanning_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariantList>("params");

    // The rows are those of viewsGiveTheColumnsRead that filter by a key, number, day or name; the
    // unfiltered lookups are left out.
    QTest::newRow("subscriber detail") << "select * from V_DEZU_YW_YHGL where YHGL_ID=?" << QVariantList{1};
    QTest::newRow("subscriber by number")
        << "select * from V_DEZU_YW_YHGL where YH_NO=?" << QVariantList{QStringLiteral("YH00001")};
    QTest::newRow("payments") << "select * from V_DEZU_YW_SFRECORD where YHGL_ID=?" << QVariantList{1};
    // A fixed date; the plan does not depend on whether any record matches.
    QTest::newRow("day total")
        << "select count(*) as Zs,sum(SFJE) as Hjje from V_DEZU_YW_SFRECORD where SF_DATE=?"
        << QVariantList{QStringLiteral("2024-05-06")};
    QTest::newRow("changes") << "select * from V_DEZU_YW_YHBG_HIS where YHGL_ID=?" << QVariantList{1};
    QTest::newRow("standards by names") << "select * from V_DEZU_JB_SFBB_FZ where YWLB=? and YHLB=?"
                                        << QVariantList{QStringLiteral("报装"), QStringLiteral("一般户")};
}

// A lookup of one subscriber, one day or one standard must not read a whole table: with
// 200,000 subscribers and millions of fee records that is the difference between an
// instant answer and seconds per window. Only the views' own row streams may be scanned.
void TestCableSchema::lookupsSeekInsteadOfScanning()
{
    QFETCH(QString, statement);
    QFETCH(QVariantList, params);

    TestDatabase db;
    QStringList plan;
    QStringList coroutines;
    // The same bound values are passed, so the planner sees the real parameterised statement.
    const auto query = db.Db().Query(QStringLiteral("EXPLAIN QUERY PLAN ") + statement, params);
    while (query->next()) {
        // Column 3 of an EXPLAIN QUERY PLAN row is SQLite's detail text, such as "SEARCH …", "SCAN
        // …" or "CO-ROUTINE …".
        const QString detail = query->value(3).toString();
        plan << detail;
        // The co-routine's name is the first word after the 11-character prefix, so "CO-ROUTINE v"
        // adds "v" to the names a SCAN may name.
        if (detail.startsWith(QStringLiteral("CO-ROUTINE ")))
            coroutines << detail.mid(11).section(u' ', 0, 0);
    }
    // The subscribers one subscriber replaced by moves and transfers are gathered in a queue of
    // their own ("chain", walked as "p"), a few rows at most, each found by index.
    coroutines << QStringLiteral("p") << QStringLiteral("CONSTANT");
    for (const QString& step : plan) {
        // Only the chain queue may be materialised; any other MATERIALIZE step fails the row with
        // the whole plan printed.
        if (step == QStringLiteral("MATERIALIZE chain"))
            continue;
        QVERIFY2(!step.startsWith(QStringLiteral("MATERIALIZE")), qPrintable(plan.join(u'\n')));
        // A SCAN passes only when its first word names a co-routine or an allowed name. Any other
        // scan fails, even one made through an index, while SEARCH steps pass.
        if (step.startsWith(QStringLiteral("SCAN ")))
            QVERIFY2(coroutines.contains(step.mid(5).section(u' ', 0, 0)), qPrintable(plan.join(u'\n')));
    }
}

void TestCableSchema::subscriberStateText_data()
{
    // The STATE value stored on a subscriber and the text the view's ZT column must show for it.
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("registered") << -3 << "待派工";
    QTest::newRow("construction applied") << -2 << "待施工";
    QTest::newRow("under construction") << -1 << "施工中";
    QTest::newRow("awaiting acceptance") << 0 << "待验收";
    QTest::newRow("active") << 1 << "正常";
    QTest::newRow("suspended") << 2 << "报停";
    QTest::newRow("moved away") << 3 << "迁户注销";
    QTest::newRow("transferred away") << 4 << "过户注销";
    QTest::newRow("disconnected") << 5 << "断线注销";
    QTest::newRow("cancelled") << 6 << "消户注销";
    QTest::newRow("cancellation applied") << 7 << "消户申请";
    // A state outside the known values must fall back to 未知 rather than give null.
    QTest::newRow("unknown") << 99 << "未知";
}

void TestCableSchema::subscriberStateText()
{
    QFETCH(int, state);
    QFETCH(QString, text);
    TestDatabase db;
    // Key 12 with the row's state; the view is then read for that one subscriber.
    addSubscriber(db.Db(), 12, state);
    QCOMPARE(db.Db().Scalar(QStringLiteral("select ZT from V_DEZU_YW_YHGL where YHGL_ID=12")).toString(),
             text);
}

void TestCableSchema::maintenanceFeePosition()
{
    TestDatabase db;
    auto& sql = db.Db();
    // Expectations are built from the current year, so the test holds in any year it runs.
    const int year = QDate::currentDate().year();
    addSubscriber(sql, 1, 1); // paid last year and this year
    addSubscriber(sql, 2, 1); // paid last year only; this year's installation fee is no maintenance fee
    addSubscriber(sql, 3, 1); // never paid
    addSubscriber(sql, 4, 2); // suspended, paid last year
    addFee(sql, 1, 1, kMaintenance, QDate(year - 1, 3, 2), QStringLiteral("180.00"));
    addFee(sql, 2, 1, kMaintenance, QDate(year, 1, 15), QStringLiteral("180.00"));
    addFee(sql, 3, 2, kMaintenance, QDate(year - 1, 12, 30), QStringLiteral("180.00"));
    // This year's 报装 fee must not move subscriber 2's paid year forward.
    addFee(sql, 4, 2, QStringLiteral("报装"), QDate(year, 2, 1), QStringLiteral("350.00"));
    addFee(sql, 5, 4, kMaintenance, QDate(year - 1, 6, 1), QStringLiteral("180.00"));

    struct Expected
    {
        int id;
        QVariant lastYear;
        QVariant validUntil;
        int state;
    };
    // LAST_SFYEAR is the latest year with a maintenance fee, and YX_DATE is 31 December of that
    // year. SF_State is 1 only when that year is the current one, so subscriber 1 gives (year,
    // year-12-31, 1) and subscriber 2 gives (year-1, (year-1)-12-31, 0).
    const QList<Expected> expected{
        {1, year, QStringLiteral("%1-12-31").arg(year), 1},
        {2, year - 1, QStringLiteral("%1-12-31").arg(year - 1), 0},
        {3, QVariant(), QVariant(), 0},
        {4, year - 1, QStringLiteral("%1-12-31").arg(year - 1), 0},
    };
    for (const Expected& e : expected) {
        const auto row = sql.Query(
            QStringLiteral("select LAST_SFYEAR, YX_DATE, SF_State from V_DEZU_YW_YHGL where YHGL_ID=?"),
            {e.id});
        QVERIFY(row->next());
        // An unpaid subscriber must give nulls in both columns, not empty values.
        QCOMPARE(row->value(0).isNull(), e.lastYear.isNull());
        if (!e.lastYear.isNull()) {
            QCOMPARE(row->value(0).toInt(), e.lastYear.toInt());
            // The valid-until date is compared only when a year was paid; for subscriber 3 both
            // stay null.
            QCOMPARE(row->value(1).toString(), e.validUntil.toString());
        }
        // Subscriber 4 is suspended yet shows SF_State 0 like the others; its position does not
        // depend on STATE.
        QCOMPARE(row->value(2).toInt(), e.state);
    }

    // The fee desk's lookup lists the active subscribers whose fee is due.
    QList<int> due;
    const auto lookup = sql.Query(
        QStringLiteral("select YHGL_ID from V_DEZU_YW_YHGL where STATE=1 and SF_State=0 order by YHGL_ID"));
    while (lookup->next())
        due << lookup->value(0).toInt();
    // Subscriber 1 has paid this year and subscriber 4 is not STATE 1, which leaves 2 and 3.
    QCOMPARE(due, (QList<int>{2, 3}));
}

namespace {

// Subscriber `to` replaced `from` by a move or a transfer.
void addChange(TZqADOConnection& db, int id, int from, int to)
{
    // Odd keys record a move (迁户) and even keys a transfer (过户), so a chain built with consecutive
    // keys mixes both kinds. Every change is written with STATE 1.
    QVERIFY_SQL(
        db.Run(QStringLiteral("insert into DEZU_YW_YHBGGL (YHBGGL_ID, YWLX, STATE, YHID_OLD, YHID_NEW) "
                              "values (?, ?, 1, ?, ?)"),
               {id, id % 2 ? QStringLiteral("迁户") : QStringLiteral("过户"), from, to}));
}

QStringList feePosition(TZqADOConnection& db, int subscriber)
{
    // Paid year, valid-until date and SF_State as text; null columns come back as empty strings.
    const auto row =
        db.Query(QStringLiteral("select LAST_SFYEAR, YX_DATE, SF_State from V_DEZU_YW_YHGL where YHGL_ID=?"),
                 {subscriber});
    // A subscriber with no view row gives an empty list, which never equals a three-value
    // expectation.
    if (!row->next())
        return {};
    return {row->value(0).toString(), row->value(1).toString(), row->value(2).toString()};
}

// Each subscriber's paid-to date as the due-fee report reads it (WHF_LAST_DATE) and as the fee
// page reads it (V_DEZU_YW_YHGL), "id:date" by key.
QPair<QStringList, QStringList> paidDates(TZqADOConnection& db)
{
    QPair<QStringList, QStringList> dates;
    // Each row pairs the stored column on the table with the view's computed date for the same
    // key, so the two lists compare entry by entry.
    const auto rows =
        db.Query(QStringLiteral("select y.YHGL_ID, y.WHF_LAST_DATE, v.LAST_SF_DATE from DEZU_YW_YHGL "
                                "y join V_DEZU_YW_YHGL v on v.YHGL_ID=y.YHGL_ID order by y.YHGL_ID"));
    while (rows->next()) {
        dates.first << rows->value(0).toString() + u':' + rows->value(1).toString();
        dates.second << rows->value(0).toString() + u':' + rows->value(2).toString();
    }
    return dates;
}

} // namespace

// The maintenance fee paid before a chain of moves and transfers, however long, is the fee of
// the subscriber at its end; a chain damaged into a loop still answers.
void TestCableSchema::feeValidityFollowsEveryMove()
{
    TestDatabase db;
    auto& sql = db.Db();
    const QString year = QString::number(QDate::currentDate().year());
    // Keys 1 to 5 are left behind by the chain, odd ones moved away (3) and even ones transferred
    // away (4); keys 6 to 9 are active (1).
    for (int id = 1; id <= 9; ++id)
        addSubscriber(sql, id, id < 6 ? (id % 2 ? 3 : 4) : 1);
    // Dated 1 January of the current year. For example, on day 40 the offset is -39 days, landing
    // on day 1.
    addFee(sql, 1, 1, kMaintenance, QDate::currentDate().addDays(-QDate::currentDate().dayOfYear() + 1),
           QStringLiteral("180.00"));
    for (int step = 1; step <= 5; ++step) // 1 -> 2 -> 3 -> 4 -> 5 -> 6
        addChange(sql, step, step, step + 1);
    // A pair of changes pointing at each other, with no fee anywhere in it.
    addChange(sql, 6, 8, 9); // 8 <-> 9: damaged rows
    addChange(sql, 7, 9, 8);

    const QStringList paid{year, year + QStringLiteral("-12-31"), QStringLiteral("1")};
    // Subscriber 6, five changes after the payer, inherits subscriber 1's fee; subscriber 4 in the
    // middle does too.
    QCOMPARE(feePosition(sql, 6), paid);
    QCOMPARE(feePosition(sql, 4), paid);
    const QStringList due{QString(), QString(), QStringLiteral("0")};
    // Subscriber 7 has no chain and no fee. Subscriber 8 sits in the loop, which must end with an
    // unpaid answer rather than run on.
    QCOMPARE(feePosition(sql, 7), due);
    QCOMPARE(feePosition(sql, 8), due);

    // The fee desk's lookup of due subscribers leaves the fifth of the chain out.
    QList<int> listed;
    const auto lookup = sql.Query(
        QStringLiteral("select YHGL_ID from V_DEZU_YW_YHGL where STATE=1 and SF_State=0 order by YHGL_ID"));
    while (lookup->next())
        listed << lookup->value(0).toInt();
    // Subscriber 6 is paid and keys 1 to 5 are not STATE 1, so only the unpaid active subscribers
    // 7, 8 and 9 remain.
    QCOMPARE(listed, (QList<int>{7, 8, 9}));
}

// A database made before the chain was followed gets the new view when it is opened.
void TestCableSchema::earlierDatabaseGetsTheWholeChain()
{
    TestDatabase db;
    auto& sql = db.Db();
    const QString folder = TSchemaRunner::SchemaFolder(TZqADOConnection::SQLite);
    QString latest;
    for (const auto& file : TSchemaRunner::Files(folder)) {
        // Finds the file named for the whole chain, only to prove it exists before its version
        // record is dropped below.
        if (file.name.contains(QStringLiteral("fee_validity_whole_chain")))
            latest = file.path;
    }
    QVERIFY(!latest.isEmpty());
    // Re-running this earlier file puts its own definition of the view back in place of the newer
    // one.
    QFile earlier(folder + QStringLiteral("/0920_fee_validity_after_move.sql"));
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    for (const QString& statement : TSchemaRunner::SplitStatements(QString::fromUtf8(earlier.readAll())))
        RUN_SQL(sql, statement);
    // Drops the whole-chain file's version record, so the runner treats it as not yet applied.
    RUN_SQL(sql, QStringLiteral("delete from ZQS_SCHEMA_VERSION where FileName like '%whole_chain%'"));
    for (int id = 1; id <= 5; ++id)
        addSubscriber(sql, id, id < 5 ? 3 : 1);
    addFee(sql, 1, 1, kMaintenance, QDate::currentDate(), QStringLiteral("180.00"));
    for (int step = 1; step <= 4; ++step)
        addChange(sql, step, step, step + 1);
    // Subscriber 5 is four changes after the payer, one more than the earlier view reaches, so it
    // still shows unpaid.
    QCOMPARE(feePosition(sql, 5).value(2), QStringLiteral("0")); // three changes back only

    // Exactly one file runs, the one whose record was dropped, and it carries the fee across the
    // whole chain.
    QCOMPARE(TSchemaRunner::Apply(sql), 1);
    QCOMPARE(feePosition(sql, 5).value(2), QStringLiteral("1"));
}

// The date the due-fee report reads is the fee page's for every subscriber, whatever is written:
// a fee before the changes, the change records, a fee on a subscriber replaced since, a fee or a
// change record deleted.
void TestCableSchema::reportDateFollowsTheChain()
{
    TestDatabase db;
    auto& sql = db.Db();
    // Checks that both lists agree for every subscriber and that entry 5 (subscriber 6) shows the
    // expected date. A failed QCOMPARE here returns from the lambda only.
    const auto agree = [&sql](const QString& sixth) {
        const auto [report, page] = paidDates(sql);
        QCOMPARE(report, page);
        QCOMPARE(report.value(5), QStringLiteral("6:") + sixth);
    };
    for (int id = 1; id <= 7; ++id)
        addSubscriber(sql, id, id < 6 ? 3 : 1);
    // Keys 1 to 5 form the chain ending at 6, and subscriber 7 stands outside it with a fee dated
    // 2026-01-05 on subscriber 1.
    addFee(sql, 1, 1, kMaintenance, QDate(2026, 1, 5), QStringLiteral("180.00"));
    for (int step = 1; step <= 5; ++step) // 1 -> 2 -> 3 -> 4 -> 5 -> 6
        addChange(sql, step, step, step + 1);
    agree(QStringLiteral("2026-01-05"));
    // A later maintenance fee on subscriber 3, inside the chain, moves subscriber 6's date to
    // 2026-02-01.
    addFee(sql, 2, 3, kMaintenance, QDate(2026, 2, 1), QStringLiteral("180.00"));
    // A fee on 6 itself under the move business word is not a maintenance fee and leaves the date
    // alone.
    addFee(sql, 3, 6, QStringLiteral("迁户"), QDate(2026, 3, 1), QStringLiteral("20.00"));
    agree(QStringLiteral("2026-02-01"));
    // Moving fee 2 to subscriber 7, outside the chain, brings 6 back to the 2026-01-05 fee.
    RUN_SQL(sql, QStringLiteral("update DEZU_YW_SFRECORD set YHID_SFRECORD=7 where SFRECORD_ID=2"));
    agree(QStringLiteral("2026-01-05"));
    // With the 3→4 link gone, nothing before 4 reaches 6, so 6 has no paid date.
    RUN_SQL(sql, QStringLiteral("delete from DEZU_YW_YHBGGL where YHBGGL_ID=3")); // 3 -/-> 4
    agree(QString());
    // The link is restored under the same key, and then the only remaining maintenance fee in the
    // chain is deleted.
    addChange(sql, 3, 3, 4);
    RUN_SQL(sql, QStringLiteral("delete from DEZU_YW_SFRECORD where SFRECORD_ID=1"));
    agree(QString());
    // After all these writes, V_DEZU_YW_WHF_REFRESH must return no rows.
    QCOMPARE(sql.Scalar(QStringLiteral("select count(*) from V_DEZU_YW_WHF_REFRESH")).toInt(), 0);
}

// A database whose chains were made before the report read them gets their dates when it is
// opened.
void TestCableSchema::earlierChainsGetTheirPaidDate()
{
    TestDatabase db;
    auto& sql = db.Db();
    for (int id = 1; id <= 6; ++id)
        addSubscriber(sql, id, id < 6 ? 3 : 1);
    addFee(sql, 1, 1, kMaintenance, QDate(2026, 1, 5), QStringLiteral("180.00"));
    for (int step = 1; step <= 5; ++step)
        addChange(sql, step, step, step + 1);
    // As the earlier triggers left them: each subscriber with the date of its own fees.
    RUN_SQL(sql, QStringLiteral("update DEZU_YW_YHGL set WHF_LAST_DATE=null where YHGL_ID>1"));
    // Drops that file's version record so the next Apply runs it again.
    RUN_SQL(sql,
            QStringLiteral("delete from ZQS_SCHEMA_VERSION where FileName like '%paid_date_follows_moves%'"));

    // Exactly one file runs. Afterwards the stored column must match the view for all six
    // subscribers, with 6 taking the chain's 2026-01-05.
    QCOMPARE(TSchemaRunner::Apply(sql), 1);
    const auto [report, page] = paidDates(sql);
    QCOMPARE(report, page);
    QCOMPARE(report.value(5), QStringLiteral("6:2026-01-05"));
}

void TestCableSchema::feeRecordsWithTheirSubscriber()
{
    TestDatabase db;
    auto& sql = db.Db();
    const QDate day(2024, 5, 6);
    addSubscriber(sql, 1, 1);
    addFee(sql, 1, 1, kMaintenance, day, QStringLiteral("180.00"));
    addFee(sql, 2, 1, QStringLiteral("过户"), day.addDays(1), QStringLiteral("20.00"));
    // Key 77 has no subscriber row; the record must still appear in the view, as checked at the
    // end.
    addFee(sql, 3, 77, QStringLiteral("报装"), day, QStringLiteral("350.50")); // subscriber row gone

    const auto row = sql.Query(
        QStringLiteral("select YHGL_ID, YH_NO, YH_NAME, SFJE from V_DEZU_YW_SFRECORD where SFRECORD_ID=1"));
    QVERIFY(row->next());
    QCOMPARE(row->value(0).toInt(), 1);
    QCOMPARE(row->value(1).toString(), QStringLiteral("YH00001"));
    QCOMPARE(row->value(2).toString(), QStringLiteral("用户1"));

    // The settlement totals every record of the day, as its stamp covers them all.
    const auto total = sql.Query(
        QStringLiteral("select count(*) as Zs,sum(SFJE) as Hjje from V_DEZU_YW_SFRECORD where SF_DATE=?"),
        {day.toString(QStringLiteral("yyyy-MM-dd"))});
    QVERIFY(total->next());
    QCOMPARE(total->value(0).toInt(), 2);
    // Fees 1 and 3 fall on the day and fee 2 on the next, so the count is 2. The sum 180.00 +
    // 350.50 = 530.50 is compared in hundredths as 53050 to avoid floating-point noise.
    QCOMPARE(qRound(total->value(1).toDouble() * 100), 53050);
    QCOMPARE(sql.Scalar(QStringLiteral("select count(*) from V_DEZU_YW_SFRECORD where YHGL_ID=77")).toInt(),
             1);
}

void TestCableSchema::changeHistoryOfASubscriber()
{
    TestDatabase db;
    auto& sql = db.Db();
    for (int id : {1, 2, 3})
        addSubscriber(sql, id, 1);
    // One suspension record with its reopening filled in, and a second suspension left open;
    // subscriber 1's history expects a row for each date.
    RUN_SQL(sql,
            QStringLiteral("insert into DEZU_YW_BTKTGL (BTKTGL_ID, YHID_BTKT, BT_DATE, BT_CS, BT_JBR, STATE, "
                           "KT_DATE, KT_CS, KT_JBR) values (1, 1, '2024-01-05', 1, '李四', -1, '2024-03-01', "
                           "1, '用户1')"));
    RUN_SQL(sql,
            QStringLiteral("insert into DEZU_YW_BTKTGL (BTKTGL_ID, YHID_BTKT, BT_DATE, BT_CS, BT_JBR, STATE) "
                           "values (2, 1, '2024-06-01', 2, '李四', -3)"));
    RUN_SQL(sql, QStringLiteral(
                     "insert into DEZU_YW_ZJZDGL (ZJZDGL_ID, YHID_ZJZDGL, CS_OLD, CS_NEW, SQ_DATE, STATE) "
                     "values (1, 1, 1, 3, '2024-07-01', 1)"));
    RUN_SQL(sql, QStringLiteral("insert into DEZU_YW_DXGL (DXGL_ID, YHID_DXGL, DXLX, DX_DATE, STATE) "
                                "values (1, 1, '欠费断线', '2024-08-01', -1)"));
    // A disconnection of subscriber 3, which must not appear in subscriber 1's history.
    RUN_SQL(sql, QStringLiteral("insert into DEZU_YW_DXGL (DXGL_ID, YHID_DXGL, DXLX, DX_DATE, STATE) "
                                "values (2, 3, '欠费断线', '2024-08-01', -1)"));
    RUN_SQL(sql, QStringLiteral("insert into DEZU_YW_XHGL (XHGL_ID, YHID_XHGL, XHLX, SQ_DATE, STATE) "
                                "values (1, 1, '主动消户', '2024-09-01', 0)"));
    RUN_SQL(sql, QStringLiteral(
                     "insert into DEZU_YW_YHBGGL (YHBGGL_ID, YWLX, STATE, YHID_OLD, YHID_NEW, SQ_DATE, SQR) "
                     "values (1, '迁户', -1, 1, 2, '2024-10-01', '用户1')"));

    // Each history row becomes "type/date/other subscriber/description/status". ifnull turns a
    // missing description into an empty field, and rows are ordered by date.
    auto history = [&](int subscriber) {
        QStringList rows;
        const auto q = sql.Query(QStringLiteral("select BGLX, BG_DATE, GL_YHID, ifnull(BG_SM, ''), BG_ZT "
                                                "from V_DEZU_YW_YHBG_HIS where YHGL_ID=? order by BG_DATE"),
                                 {subscriber});
        while (q->next())
            rows << QStringList{q->value(0).toString(), q->value(1).toString(), q->value(2).toString(),
                                q->value(3).toString(), q->value(4).toString()}
                        .join(u'/');
        return rows;
    };
    // The first suspension record yields two rows, one on its suspension date and one on its
    // reopening date. The terminal change shows CS_OLD→CS_NEW as 1→3, and only the move names
    // another subscriber (2) in the third field.
    QCOMPARE(history(1), (QStringList{
                             "报停/2024-01-05/0//开通申请",
                             "报停开通/2024-03-01/0//开通申请",
                             "报停/2024-06-01/0//报停申请",
                             "增减终端/2024-07-01/0/1→3/已完成",
                             "断线/2024-08-01/0/欠费断线/已申请",
                             "消户/2024-09-01/0/主动消户/施工中",
                             "迁户/2024-10-01/2/迁出/已申请",
                         }));
    // Subscriber 2 sees the same move from the other side, marked 迁入 and naming 1.
    QCOMPARE(history(2), QStringList{"迁户/2024-10-01/1/迁入/已申请"});
}

void TestCableSchema::installedRowsChargeEveryBusiness()
{
    TestDatabase db;
    auto& sql = db.Db();
    QStringList words;
    const auto types =
        sql.Query(QStringLiteral("select YWLB from DEZU_JB_YWLBGL where USE_FLAG=1 order by YWLBGL_ID"));
    while (types->next())
        words << types->value(0).toString();
    QCOMPARE(words, (QStringList{"报装", "收取维护费", "迁户", "过户", "报停", "报停开通", "增减终端"}));

    QStringList categories;
    const auto cats = sql.Query(QStringLiteral("select YHLB from DEZU_JB_YHLBGL where IS_USE=1"));
    while (cats->next())
        categories << cats->value(0).toString();
    // The category addSubscriber writes must be installed and active.
    QVERIFY(categories.contains(QStringLiteral("一般户"))); // the registration dialog's default

    // The fee frame seeds items by business word and category name.
    for (const QString& word : words) {
        for (const QString& category : categories) {
            const auto items =
                sql.Query(QStringLiteral("select XMMC, NEWBZ from V_DEZU_JB_SFBB_FZ where YWLB=? and YHLB=?"),
                          {word, category});
            int count = 0;
            while (items->next()) {
                ++count;
                QVERIFY(!items->value(0).toString().isEmpty());
                QVERIFY2(items->value(1).toDouble() > 0, qPrintable(word + category));
            }
            QVERIFY2(count > 0, qPrintable(word + u'/' + category));
        }
    }

    // Exactly one installed root in the area tree.
    QCOMPARE(
        sql.Scalar(QStringLiteral("select count(*) from DEZU_Jb_Tree where ParentId=0 and TreeFlag='AREA'"))
            .toInt(),
        1);
    // Keys drawn after the installed rows follow them.
    QCOMPARE(sql.GetTbId(QStringLiteral("DEZU_JB_YWLBGL"), QStringLiteral("YWLBGL_ID")), QStringLiteral("8"));
}

void TestCableSchema::uniqueValues_data()
{
    QTest::addColumn<QStringList>("statements"); // every one runs but the last
    QTest::addColumn<bool>("refused");           // whether the database refuses the last one

    // Each single-statement row duplicates a value that an installed row already holds.
    QTest::newRow("business word")
        << QStringList{"insert into DEZU_JB_YWLBGL (YWLBGL_ID, YWLB) values (100, '报装')"} << true;
    QTest::newRow("subscriber category")
        << QStringList{"insert into DEZU_JB_YHLBGL (YHLBGL_ID, YHLB) values (100, '一般户')"} << true;
    QTest::newRow("fee item")
        << QStringList{"insert into DEZU_JB_SFBZ (SFBZ_ID, XMMC) values (100, '维护费')"} << true;
    // Copies standard row 1 under key 100 with the same item, category and business, so the same
    // item appears twice in one standard.
    QTest::newRow("item twice in one standard")
        << QStringList{"insert into DEZU_JB_YWSFFZGL (YWSFFZGL_ID, SFBZID_FZ, YHLBID_FZ, YWLBID_FZ, NEWBZ) "
                       "select 100, SFBZID_FZ, YHLBID_FZ, YWLBID_FZ, 1 from DEZU_JB_YWSFFZGL where "
                       "YWSFFZGL_ID=1"}
        << true;
    QTest::newRow("settlement date")
        << QStringList{"insert into DEZU_YW_RJGL (RJGL_ID, RJ_DATE) values (1, '2024-05-06')",
                       "insert into DEZU_YW_RJGL (RJGL_ID, RJ_DATE) values (2, '2024-05-06')"}
        << true;
    // The second number differs from the first only in letter case and must still be refused.
    QTest::newRow("subscriber number ignoring case")
        << QStringList{"insert into DEZU_YW_YHGL (YHGL_ID, YH_NO) values (1, 'BZ0001')",
                       "insert into DEZU_YW_YHGL (YHGL_ID, YH_NO) values (2, 'bz0001')"}
        << true;
    QTest::newRow("special-fee number")
        << QStringList{"insert into DEZU_YW_TZFGL (TZFGL_ID, TZFGL_BH) values (1, 'TZ0001')",
                       "insert into DEZU_YW_TZFGL (TZFGL_ID, TZFGL_BH) values (2, 'TZ0001')"}
        << true;
    // An empty special-fee number may repeat; the uniqueness applies only to numbers that are
    // filled in.
    QTest::newRow("special fees without number")
        << QStringList{"insert into DEZU_YW_TZFGL (TZFGL_ID, TZFGL_BH) values (1, '')",
                       "insert into DEZU_YW_TZFGL (TZFGL_ID, TZFGL_BH) values (2, '')"}
        << false;
    // Row 1's item and business under a category key 100 higher must be allowed, since only the
    // full combination is unique.
    QTest::newRow("categories in several standards")
        << QStringList{"insert into DEZU_JB_YWSFFZGL (YWSFFZGL_ID, SFBZID_FZ, YHLBID_FZ, YWLBID_FZ, NEWBZ) "
                       "select 100, SFBZID_FZ, YHLBID_FZ + 100, YWLBID_FZ, 1 from DEZU_JB_YWSFFZGL where "
                       "YWSFFZGL_ID=1"}
        << false;
}

void TestCableSchema::uniqueValues()
{
    QFETCH(QStringList, statements);
    QFETCH(bool, refused);
    TestDatabase db;
    // takeLast removes the final statement from the list, so the loop runs only the setup
    // statements before it.
    const QString last = statements.takeLast();
    for (const QString& statement : statements)
        RUN_SQL(db.Db(), statement);
    // A refused statement must make Run throw TDbError; an allowed one must run like the setup
    // statements.
    if (refused)
        QVERIFY_THROWS_EXCEPTION(TDbError, db.Db().Run(last));
    else
        RUN_SQL(db.Db(), last);
}

// Generates main() for this one test class. The .moc include is needed because the Q_OBJECT class
// is declared in this source file.
QTEST_MAIN(TestCableSchema)
#include "tst_cableschema.moc"
