/*
 * Checks that TDataGenerator writes a consistent register. A 200-subscriber, two-year, seed-7
 * database is generated once in initTestCase and shared by the read-only tests. Most checks are
 * SQL that counts offending rows and expects zero; the data-driven slots pair a row name with such
 * a query. Further tests check three things: the key counters continue right after the generated
 * rows, equal seeds reproduce the same content while another seed changes it, and generating into
 * a filled database throws without adding subscribers.
 */
#include "TConnectionString.h"
#include "TDBAction.h"
#include "TDataGenerator.h"
#include "TDbError.h"
#include "TDialect.h"
#include "TestDatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

// The reference date is fixed, so checks on dates (no future fee, settled before today) give the
// same result on whatever day the test runs.
const QDate kToday(2026, 6, 15);
constexpr int kSubscribers = 200;

// When the query yields NULL, for example max over no rows, toLongLong on the null QVariant gives
// 0.
qint64 scalar(TZqADOConnection& db, const QString& sql)
{
    return db.Scalar(sql).toLongLong();
}

// A small register, generated once for the checks that only read it.
struct Generated
{
    // t is declared first, so it is constructed before the constructor body hands t.Db() to the
    // generator.
    TestDatabase t;
    TDataGenerator::Counts counts;

    Generated()
    {
        TDataGenerator::Options options;
        options.subscribers = kSubscribers;
        options.years = 2;
        options.seed = 7;
        options.today = kToday;
        counts = TDataGenerator(t.Db(), options).Run();
    }
};

// Everything the generator wrote about its subscribers, in key order, as one text.
QString fingerprint(TZqADOConnection& db)
{
    // The ordered subqueries fix the row order that group_concat sees, so equal content gives
    // equal text. A row with a NULL in any concatenated column yields NULL and drops out of the
    // text.
    QString text;
    for (const char* sql :
         {"select group_concat(YHGL_ID||YH_NO||YH_NAME||BZDZ||YHLB||STATE||BZ_DATE||YE, '|') from "
          "(select * from DEZU_YW_YHGL order by YHGL_ID)",
          "select count(*)||'/'||total(SFJE)||'/'||group_concat(SF_DATE) from "
          "(select * from DEZU_YW_SFRECORD order by SFRECORD_ID)",
          "select count(*)||'/'||group_concat(SGLX||OBJ_ID||STATE) from (select * from DEZU_YW_SGGL order by "
          "SGGL_ID)"})
        text += db.Scalar(QString::fromLatin1(sql)).toString() + u'\n';
    return text;
}

} // namespace

// The generated register must read as one the program wrote: its views run, its references
// resolve, its counters let the program add rows after it, and its fees add up.
class TestGenerator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void countsAsAsked();
    void everyViewRuns();
    void referencesResolve_data();
    void referencesResolve();
    void feesAddUp_data();
    void feesAddUp();
    void programDrawsKeysAfterTheRows();
    void sameSeedSameRegister();
    void refusesAFilledRegister();

private:
    // m_g is owned here: it is created in initTestCase and deleted in cleanupTestCase, so every
    // slot reads the same generated database.
    Generated* m_g = nullptr;
};

void TestGenerator::initTestCase()
{
    m_g = new Generated;
}

void TestGenerator::cleanupTestCase()
{
    delete m_g;
}

void TestGenerator::countsAsAsked()
{
    TDBAction& db = m_g->t.Db();
    // The subscriber count is compared both with the number asked for and with the generator's own
    // count.
    QCOMPARE(scalar(db, QStringLiteral("select count(*) from DEZU_YW_YHGL")), qint64(kSubscribers));
    QCOMPARE(m_g->counts.subscribers, qint64(kSubscribers));
    QCOMPARE(scalar(db, QStringLiteral("select count(*) from DEZU_YW_SFRECORD")), m_g->counts.feeRecords);
    // Two years of maintenance fees: many more fee records than subscribers.
    QVERIFY(m_g->counts.feeRecords > 5 * kSubscribers);
    QVERIFY(m_g->counts.invoices > 0);
    QVERIFY(m_g->counts.orders > 0);
    QVERIFY(m_g->counts.changes > 0);
    // Subscribers in believable states: mostly active, some of every other kind present.
    QVERIFY(scalar(db, QStringLiteral("select count(*) from DEZU_YW_YHGL where STATE=1")) > kSubscribers / 2);
    QCOMPARE(scalar(db, QStringLiteral("select count(*) from DEZU_YW_YHGL where STATE not in "
                                       "(-3,-2,-1,0,1,2,3,4,5,6,7)")),
             qint64(0));
    // With 200 subscribers, this requires at least four distinct states, two distinct YHLB values
    // and ten distinct QYID_YHGL values.
    QVERIFY(scalar(db, QStringLiteral("select count(distinct STATE) from DEZU_YW_YHGL")) >= 4);
    QVERIFY(scalar(db, QStringLiteral("select count(distinct YHLB) from DEZU_YW_YHGL")) >= 2);
    QVERIFY(scalar(db, QStringLiteral("select count(distinct QYID_YHGL) from DEZU_YW_YHGL")) >= 10);
    // A distinct count equal to the subscriber count means no YH_NO value repeats.
    QCOMPARE(scalar(db, QStringLiteral("select count(distinct YH_NO) from DEZU_YW_YHGL")),
             qint64(kSubscribers));
}

void TestGenerator::everyViewRuns()
{
    TDBAction& db = m_g->t.Db();
    QStringList views;
    {
        // The view names are read from sqlite_master through a plain QSqlQuery on the same named
        // connection as db.
        QSqlQuery q(QSqlDatabase::database(db.ConnectionName()));
        QVERIFY(q.exec(QStringLiteral("select name from sqlite_master where type='view' order by name")));
        while (q.next())
            views << q.value(0).toString();
    }
    QVERIFY(views.contains(QStringLiteral("V_DEZU_YW_YHGL")));
    for (const QString& view : views) {
        // A view that refers to a missing table or column fails only when queried, so each view is
        // counted. A TDbError becomes a failure that names the view; the count itself can only be
        // zero or more.
        try {
            const qint64 rows = scalar(db, QStringLiteral("select count(*) from %1").arg(view));
            QVERIFY2(rows >= 0, qPrintable(view));
        } catch (const TDbError& e) {
            QFAIL(qPrintable(view + u' ' + e.Message()));
        }
    }
    // The subscriber view agrees with the fee records on the last maintenance fee.
    QCOMPARE(
        scalar(db, QStringLiteral("select count(*) from V_DEZU_YW_YHGL v where ifnull(v.LAST_SF_DATE,'') <> "
                                  "ifnull((select max(SF_DATE) from DEZU_YW_SFRECORD r where "
                                  "r.YHID_SFRECORD=v.YHGL_ID and r.Yw_Type='收取维护费'),'')")),
        qint64(0));
}

void TestGenerator::referencesResolve_data()
{
    QTest::addColumn<QString>("orphans");
    // Each row counts records whose reference finds no match; referencesResolve expects 0 for
    // every row.
    QTest::newRow("fee record -> subscriber")
        << "select count(*) from DEZU_YW_SFRECORD r where not exists "
           "(select 1 from DEZU_YW_YHGL y where y.YHGL_ID=r.YHID_SFRECORD)";
    QTest::newRow("fee item -> fee record of its subscriber and business")
        << "select count(*) from DEZU_YW_SFJJ i where not exists (select 1 from DEZU_YW_SFRECORD r where "
           "r.SFRECORD_ID=i.SFID_SFJJ and r.YHID_SFRECORD=i.YHID_SFJJ and r.Yw_Type=i.YWLB)";
    QTest::newRow("invoice -> fee record of its business")
        << "select count(*) from DEZU_YW_FPGL f where not exists (select 1 from DEZU_YW_SFRECORD r where "
           "r.SFRECORD_ID=f.OBJ_ID and r.Yw_Type=f.OBJ_TYPE)";
    QTest::newRow("fee record -> settlement of its date")
        << "select count(*) from DEZU_YW_SFRECORD r where r.RJ_ID is not null and not exists "
           "(select 1 from DEZU_YW_RJGL j where j.RJGL_ID=r.RJ_ID and j.RJ_DATE=r.SF_DATE)";
    QTest::newRow("subscriber -> area node")
        << "select count(*) from DEZU_YW_YHGL y where not exists (select 1 from DEZU_Jb_Tree t where "
           "t.MeId=y.QYID_YHGL and t.TreeFlag='AREA')";
    QTest::newRow("area tree mirrors its nodes")
        << "select count(*) from DEZU_Jb_Tree t where t.ParentId<>0 and not exists "
           "(select 1 from Jb_AreaTree a where a.meid=t.MeId)";
    QTest::newRow("subscriber -> category") << "select count(*) from DEZU_YW_YHGL y where not exists (select "
                                               "1 from DEZU_JB_YHLBGL c where c.YHLB=y.YHLB)";
    QTest::newRow("installation order -> subscriber")
        << "select count(*) from DEZU_YW_SGGL s where s.SGLX='报装施工' and not exists "
           "(select 1 from DEZU_YW_YHGL y where y.YHGL_ID=s.OBJ_ID)";
    QTest::newRow("change order -> change record")
        << "select count(*) from DEZU_YW_SGGL s where s.SGLX<>'报装施工' and not exists ("
           "select 1 from DEZU_YW_BTKTGL b where s.SGLX='报停办理施工' and b.BTKTGL_ID=s.OBJ_ID union all "
           "select 1 from DEZU_YW_YHBGGL g where s.SGLX in ('迁户办理施工','过户办理施工') and "
           "g.YHBGGL_ID=s.OBJ_ID "
           "and g.YWLX=substr(s.SGLX,1,2) union all "
           "select 1 from DEZU_YW_ZJZDGL z where s.SGLX='增减终端施工' and z.ZJZDGL_ID=s.OBJ_ID union all "
           "select 1 from DEZU_YW_DXGL d where s.SGLX='断线办理施工' and d.DXGL_ID=s.OBJ_ID union all "
           "select 1 from DEZU_YW_XHGL x where s.SGLX='消户办理施工' and x.XHGL_ID=s.OBJ_ID)";
    QTest::newRow("order note -> order") << "select count(*) from DEZU_YW_SGGL_YWCL n where not exists "
                                            "(select 1 from DEZU_YW_SGGL s where s.SGGL_ID=n.SGGLID_YWCL)";
    QTest::newRow("change history -> subscriber")
        << "select count(*) from V_DEZU_YW_YHBG_HIS h where not exists "
           "(select 1 from DEZU_YW_YHGL y where y.YHGL_ID=h.YHGL_ID)";
    QTest::newRow("move or transfer -> new subscriber")
        << "select count(*) from DEZU_YW_YHBGGL g where not exists "
           "(select 1 from DEZU_YW_YHGL y where y.YHGL_ID=g.YHID_NEW and y.STATE=1)";
    // Each leaving state needs a row in its own change table: 2 in BTKTGL, 3 and 4 in YHBGGL, 5 in
    // DXGL, and 6 and 7 in XHGL.
    QTest::newRow("left subscriber -> its change record")
        << "select count(*) from DEZU_YW_YHGL y where (y.STATE=2 and not exists (select 1 from "
           "DEZU_YW_BTKTGL b "
           "where b.YHID_BTKT=y.YHGL_ID)) or (y.STATE in (3,4) and not exists (select 1 from DEZU_YW_YHBGGL "
           "g "
           "where g.YHID_OLD=y.YHGL_ID)) or (y.STATE=5 and not exists (select 1 from DEZU_YW_DXGL d where "
           "d.YHID_DXGL=y.YHGL_ID)) or (y.STATE in (6,7) and not exists (select 1 from DEZU_YW_XHGL x where "
           "x.YHID_XHGL=y.YHGL_ID))";
    // A subscriber in state -2, -1 or 0 needs an installation order whose STATE is its own plus 2.
    // For example, a subscriber in state -1 needs an order in state 1.
    QTest::newRow("subscriber under construction -> open installation order")
        << "select count(*) from DEZU_YW_YHGL y where y.STATE in (-2,-1,0) and not exists "
           "(select 1 from DEZU_YW_SGGL s where s.SGLX='报装施工' and s.OBJ_ID=y.YHGL_ID and "
           "s.STATE=y.STATE+2)";
}

void TestGenerator::referencesResolve()
{
    QFETCH(QString, orphans);
    QCOMPARE(scalar(m_g->t.Db(), orphans), qint64(0));
}

void TestGenerator::feesAddUp_data()
{
    const QString today = kToday.toString(QStringLiteral("yyyy-MM-dd"));
    QTest::addColumn<QString>("wrong");
    // Rounding after multiplying by 100 compares whole cents, so small floating-point sums do not
    // trip the check. A record with no items gives a NULL comparison and is not counted.
    QTest::newRow("fee amount is the sum of its items")
        << "select count(*) from DEZU_YW_SFRECORD r where round(r.SFJE*100) <> (select "
           "round(sum(i.YSJE-i.JMJE)*100) "
           "from DEZU_YW_SFJJ i where i.SFID_SFJJ=r.SFRECORD_ID)";
    // KP_FLAG must equal the number of invoices pointing at the record.
    QTest::newRow("invoice flag matches the invoices")
        << "select count(*) from DEZU_YW_SFRECORD r where r.KP_FLAG <> (select count(*) from DEZU_YW_FPGL f "
           "where f.OBJ_ID=r.SFRECORD_ID)";
    QTest::newRow("invoice amount and date are the fee record's")
        << "select count(*) from DEZU_YW_FPGL f join DEZU_YW_SFRECORD r on r.SFRECORD_ID=f.OBJ_ID where "
           "f.KPJE<>r.SFJE or f.KP_DATE<>r.SF_DATE or f.YX_FLAG<>1";
    // Both sides of the comparison are 0 or 1. They differ when a record dated before today has no
    // settlement, or one dated today or later has one. yyyy-MM-dd text compares in date order.
    QTest::newRow("settled exactly the days before today")
        << QStringLiteral("select count(*) from DEZU_YW_SFRECORD where (RJ_ID is null) <> (SF_DATE >= '%1')")
               .arg(today);
    QTest::newRow("settlement totals match their records")
        << "select count(*) from DEZU_YW_RJGL j where j.HJCOUNT <> (select count(*) from DEZU_YW_SFRECORD r "
           "where r.RJ_ID=j.RJGL_ID) or round(j.HJJE*100) <> (select round(sum(r.SFJE)*100) from "
           "DEZU_YW_SFRECORD r where r.RJ_ID=j.RJGL_ID)";
    QTest::newRow("no fee in the future")
        << QStringLiteral("select count(*) from DEZU_YW_SFRECORD where SF_DATE > '%1'").arg(today);
    QTest::newRow("no fee before installation")
        << "select count(*) from DEZU_YW_SFRECORD r join DEZU_YW_YHGL y on y.YHGL_ID=r.YHID_SFRECORD "
           "where r.SF_DATE < y.BZ_DATE";
    QTest::newRow("no maintenance fee before acceptance")
        << "select count(*) from DEZU_YW_SFRECORD r join DEZU_YW_YHGL y on y.YHGL_ID=r.YHID_SFRECORD "
           "where y.STATE<=0 and r.Yw_Type='收取维护费'";
    QTest::newRow("fee words are business types")
        << "select count(*) from DEZU_YW_SFRECORD r where not exists "
           "(select 1 from DEZU_JB_YWLBGL t where t.YWLB=r.Yw_Type)";
    // A subscriber whose REMARK starts with the given prefix must have no '报装' fee record; every
    // other subscriber must have exactly one.
    QTest::newRow("one installation fee per registered subscriber")
        << "select count(*) from DEZU_YW_YHGL y where (select count(*) from DEZU_YW_SFRECORD r where "
           "r.YHID_SFRECORD=y.YHGL_ID and r.Yw_Type='报装') <> (case when y.REMARK like '由用户%' then 0 "
           "else 1 end)";
    QTest::newRow("balances are not negative") << "select count(*) from DEZU_YW_YHGL where YE < 0";
}

void TestGenerator::feesAddUp()
{
    QFETCH(QString, wrong);
    QCOMPARE(scalar(m_g->t.Db(), wrong), qint64(0));
}

void TestGenerator::programDrawsKeysAfterTheRows()
{
    TDBAction& db = m_g->t.Db();
    // CountedKeys yields "table.key" strings, which section splits at the dot. Both counter tables
    // store the names in upper case, and each counter must be at least the largest key present.
    for (const QString& counted : TDataGenerator::CountedKeys()) {
        const QString table = counted.section(u'.', 0, 0);
        const QString key = counted.section(u'.', 1, 1);
        const qint64 max = scalar(db, QStringLiteral("select coalesce(max(%1),0) from %2").arg(key, table));
        QVERIFY2(
            scalar(db, QStringLiteral("select CurId from Zq_Db_TbIdData where TbName='%1' and IdName='%2'")
                           .arg(table.toUpper(), key.toUpper())) >= max,
            qPrintable(counted));
        QVERIFY2(
            scalar(db, QStringLiteral("select IDValue from ZQS_SYS_ID where IDTable='%1' and IDName='%2'")
                           .arg(table.toUpper(), key.toUpper())) >= max,
            qPrintable(counted));
    }
    // Both key counters continue right after the generated rows.
    const qint64 users = scalar(db, QStringLiteral("select max(YHGL_ID) from DEZU_YW_YHGL"));
    // The next key from each counter must be exactly the largest existing key plus 1, so keys are
    // neither reused nor skipped.
    QCOMPARE(db.GetTbId(QStringLiteral("DEZU_YW_YHGL"), QStringLiteral("YHGL_ID")).toLongLong(), users + 1);
    const qint64 fees = scalar(db, QStringLiteral("select max(SFRECORD_ID) from DEZU_YW_SFRECORD"));
    QCOMPARE(db.GetDialect()
                 ->GetID(QStringLiteral("SFRECORD_ID"), QStringLiteral("DEZU_YW_SFRECORD"))
                 .toLongLong(),
             fees + 1);
}

void TestGenerator::sameSeedSameRegister()
{
    const QString first = fingerprint(m_g->t.Db());
    TDBAction other;
    // The extra databases sit beside the shared one, under the test database's Data directory, and
    // are each generated from empty.
    other.SetConnectionString(TConnectionString::Embedded(m_g->t.FilePath(QStringLiteral("Data/second.db"))));
    other.Open();
    TDataGenerator::Options options;
    options.subscribers = kSubscribers;
    options.years = 2;
    options.seed = 7;
    options.today = kToday;
    TDataGenerator(other, options).Run();
    QCOMPARE(fingerprint(other), first);

    TDBAction third;
    third.SetConnectionString(TConnectionString::Embedded(m_g->t.FilePath(QStringLiteral("Data/third.db"))));
    third.Open();
    // Only the seed changes from the second run, so a differing fingerprint can come only from the
    // seed.
    options.seed = 8;
    TDataGenerator(third, options).Run();
    QVERIFY(fingerprint(third) != first);
}

// The shared database already holds subscribers, so Run must throw TDbError and leave the
// subscriber count unchanged. Years and seed keep the defaults of Options.
void TestGenerator::refusesAFilledRegister()
{
    TDataGenerator::Options options;
    options.subscribers = 10;
    options.today = kToday;
    const qint64 before = scalar(m_g->t.Db(), QStringLiteral("select count(*) from DEZU_YW_YHGL"));
    QVERIFY_THROWS_EXCEPTION(TDbError, TDataGenerator(m_g->t.Db(), options).Run());
    QCOMPARE(scalar(m_g->t.Db(), QStringLiteral("select count(*) from DEZU_YW_YHGL")), before);
}

QTEST_MAIN(TestGenerator)
#include "tst_generator.moc"
