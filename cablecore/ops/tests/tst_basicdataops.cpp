/*
 * Checks the saves and deletes of user categories, business types, fee items and fee standards
 * through TCategoryOps and TFeeStandards. Each call is wrapped in RefusalOf, which gives the
 * refusal text, or an empty string when the call went through. The tables are then read back with
 * Scalar to see what was stored or removed. Every test function and every data row starts from a
 * new TestDatabase made in init, so no row sees another row's saves.
 */
#include "TCategoryOps.h"
#include "TDBAction.h"
#include "TFeeStandards.h"
#include "TRefusal.h"
#include "TestDatabase.h"
#include "TestRefusal.h"
#include "TestSql.h"

#include <QHash>
#include <QTest>

#include <functional>
#include <memory>

namespace {

QVariant Scalar(const QString& sql, const SqlParams& params = {})
{
    return CurDBAction->Scalar(sql, params);
}

} // namespace

// The saves of the basic data that fees and registrations pick from, without a window.
class tst_basicdataops : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before each data row as well as each function, so every row gets its own
    // database with only the rows it comes with.
    void init() { m_db = std::make_unique<TestDatabase>(); }
    // Resetting destroys the database after each row, so the next init builds a new one.
    void cleanup() { m_db.reset(); }

    void categories();
    void businessTypes();
    void feeItems_data();
    void feeItems();
    void standards_data();
    void standards();
    void deletes_data();
    void deletes();

private:
    // Owned for one test row only; created in init and reset in cleanup.
    std::unique_ptr<TestDatabase> m_db;
};

void tst_basicdataops::categories()
{
    // The empty string from RefusalOf is what marks an accepted save, so a QCOMPARE against
    // QString() means "saved".
    const auto refused = [](const TCategoryOps::Category& c) {
        return RefusalOf([&] { TCategoryOps::Save(c); });
    };
    // A subscriber row whose YHLB column is set to the category's name further down, to make the
    // delete refuse while the category is in use.
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,STATE) values (1,'U1','用户',1)")));
    // Adding (first field true, id 0) with a padded name: the returned id points to a row whose
    // YHLB is the trimmed "学校".
    const qint64 school = TCategoryOps::Save({true, 0, QStringLiteral(" 学校 "), QString(), true});
    QCOMPARE(Scalar(QStringLiteral("select YHLB from DEZU_JB_YHLBGL where YHLBGL_ID=?"), {school}).toString(),
             QStringLiteral("学校"));
    QCOMPARE(refused({true, 0, QStringLiteral("学校"), QString(), true}),
             QStringLiteral("对不起，已存在〖学校〗的资料!"));
    // A name of spaces only is refused as empty, so the blank check runs after trimming.
    QCOMPARE(refused({true, 0, QStringLiteral("  "), QString(), true}),
             QStringLiteral("对不起，【用户类别】不能为空！"));
    // 21 characters against the 20-character limit named in the refusal.
    QCOMPARE(refused({true, 0, QString(21, u'类'), QString(), true}),
             QStringLiteral("对不起，【用户类别】不能超过20个字！"));
    // An edit (first field false) of id 999, which no row has, is refused as gone.
    QCOMPARE(refused({false, 999, QStringLiteral("别的"), QString(), true}),
             QStringLiteral("该资料已不存在！"));
    // Saved again under its own name: no duplicate of itself.
    QCOMPARE(refused({false, school, QStringLiteral("学校"), QStringLiteral("说明"), false}), QString());
    // The last field saved as false is stored as IS_USE 0.
    QCOMPARE(Scalar(QStringLiteral("select IS_USE from DEZU_JB_YHLBGL where YHLBGL_ID=?"), {school}).toInt(),
             0);

    // The category is tied to the subscriber only by its text in YHLB. While it matches, Delete
    // throws TRefusal; after clearing YHLB the same Delete goes through.
    QVERIFY_SQL(CurDBAction->Run(QStringLiteral("update DEZU_YW_YHGL set YHLB='学校' where YHGL_ID=1")));
    QVERIFY_THROWS_EXCEPTION(TRefusal, TCategoryOps::Delete(school));
    QVERIFY_SQL(CurDBAction->Run(QStringLiteral("update DEZU_YW_YHGL set YHLB='' where YHGL_ID=1")));
    TCategoryOps::Delete(school);
    // The deleted id no longer has a row.
    QCOMPARE(
        Scalar(QStringLiteral("select count(*) from DEZU_JB_YHLBGL where YHLBGL_ID=?"), {school}).toInt(), 0);
}

void tst_basicdataops::businessTypes()
{
    using T = TFeeStandards::BusinessType;
    // The stored YWLB is the trimmed name, as with categories.
    const qint64 id = TFeeStandards::SaveYwlb(T{true, 0, QStringLiteral(" 安装 "), QString(), true, false});
    QCOMPARE(Scalar(QStringLiteral("select YWLB from DEZU_JB_YWLBGL where YWLBGL_ID=?"), {id}).toString(),
             QStringLiteral("安装"));
    QCOMPARE(RefusalOf([] {
                 // A second add under the same trimmed name is refused, whatever the flags.
                 TFeeStandards::SaveYwlb(T{true, 0, QStringLiteral("安装"), QString(), true, true});
             }),
             QStringLiteral("对不起，已存在〖安装〗的资料!"));
    QCOMPARE(RefusalOf([] {
                 TFeeStandards::SaveYwlb(T{true, 0, QString(), QString(), true, true});
             }),
             QStringLiteral("对不起，【业务类别】不能为空！"));
    // A word the program collects under keeps its name.
    const qint64 word =
        Scalar(QStringLiteral("select YWLBGL_ID from DEZU_JB_YWLBGL where YWLB='报停'")).toLongLong();
    // "报停" is already in a new database. Renaming it by id is refused.
    QCOMPARE(RefusalOf([&] {
                 TFeeStandards::SaveYwlb(T{false, word, QStringLiteral("暂停"), QString(), true, true});
             }),
             QStringLiteral("〖报停〗是系统收费使用的业务类别，不能改名!"));
    // Saving it under its own name with a changed remark and fifth field false passes, and that
    // field is stored as USE_FLAG 0.
    TFeeStandards::SaveYwlb(T{false, word, QStringLiteral("报停"), QStringLiteral("说明"), false, true});
    QCOMPARE(Scalar(QStringLiteral("select USE_FLAG from DEZU_JB_YWLBGL where YWLBGL_ID=?"), {word}).toInt(),
             0);
}

void tst_basicdataops::feeItems_data()
{
    // Each row gives the item name, the amount as typed text, the unit and the expected refusal;
    // an empty refusal means the item is saved.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("saved") << " 光缆检修 "
                           << "120.5"
                           << "户"
                           << "";
    // Zero is an accepted amount, and an empty unit is accepted.
    QTest::newRow("free") << "光缆检修"
                          << "0"
                          << ""
                          << "";
    QTest::newRow("no name") << " "
                             << "1"
                             << ""
                             << "对不起，【项目名称】不能为空！";
    QTest::newRow("negative") << "光缆检修"
                              << "-1"
                              << ""
                              << "〖收费标准〗必须是不小于0的金额!";
    QTest::newRow("not an amount") << "光缆检修"
                                   << "abc"
                                   << ""
                                   << "〖收费标准〗必须是不小于0的金额!";
    // Amounts are refused when negative, not numeric, with a third decimal, or at 100000000.
    QTest::newRow("three decimals") << "光缆检修"
                                    << "120.005"
                                    << ""
                                    << "〖收费标准〗必须是不小于0的金额!";
    QTest::newRow("too large") << "光缆检修"
                               << "100000000"
                               << ""
                               << "〖收费标准〗必须是不小于0的金额!";
    // 11 characters against the 10-character unit limit.
    QTest::newRow("unit too long") << "光缆检修"
                                   << "1" << QString(11, u'户') << "对不起，【计价单位】不能超过10个字！";
}

void tst_basicdataops::feeItems()
{
    QFETCH(QString, name);
    QFETCH(QString, amount);
    QFETCH(QString, unit);
    QFETCH(QString, refusal);
    // The default item adds, as the switch to adding=false below shows.
    TFeeStandards::FeeItem item;
    item.name = name;
    item.amount = amount;
    item.unit = unit;
    qint64 id = 0;
    QCOMPARE(RefusalOf([&] { id = TFeeStandards::SaveSfbz(item); }), refusal);
    if (!refusal.isEmpty()) {
        // A refused row leaves no item under the trimmed name, so nothing half-saved is left
        // behind.
        QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_JB_SFBZ where XMMC='光缆检修'")).toInt(),
                 0);
        return;
    }
    // The padded " 光缆检修 " row is stored trimmed.
    QCOMPARE(Scalar(QStringLiteral("select XMMC from DEZU_JB_SFBZ where SFBZ_ID=?"), {id}).toString(),
             QStringLiteral("光缆检修"));
    // The same name again is another item nobody could tell apart.
    QCOMPARE(RefusalOf([&] { TFeeStandards::SaveSfbz(item); }),
             QStringLiteral("对不起，已存在〖光缆检修〗的资料!"));
    // Editing the same id keeps the name without a duplicate refusal against itself, and the new
    // amount "3" is stored as SFBZ 3.0.
    item.adding = false;
    item.id = id;
    item.amount = QStringLiteral("3");
    TFeeStandards::SaveSfbz(item);
    QCOMPARE(Scalar(QStringLiteral("select SFBZ from DEZU_JB_SFBZ where SFBZ_ID=?"), {id}).toDouble(), 3.0);
}

void tst_basicdataops::standards_data()
{
    // The item is matched by fee item name, and the category is a YHLBGL_ID: 901 is inserted by
    // standards() and 999 never exists.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<qint64>("category");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("saved") << "光缆检修"
                           << "8" << qint64(901) << "";
    QTest::newRow("no item") << ""
                             << "8" << qint64(901) << "请选择收费项目类型！";
    // A name with no fee item is refused like an empty one.
    QTest::newRow("unknown item") << "没有的项目"
                                  << "8" << qint64(901) << "请选择收费项目类型！";
    QTest::newRow("negative") << "光缆检修"
                              << "-8" << qint64(901) << "〖使用标准〗必须是不小于0的金额!";
    QTest::newRow("unknown category") << "光缆检修"
                                      << "8" << qint64(999) << "该资料已不存在！";
}

void tst_basicdataops::standards()
{
    QFETCH(QString, item);
    QFETCH(QString, amount);
    QFETCH(qint64, category);
    QFETCH(QString, refusal);
    // Category 901 is inserted directly, so the rows can point at a known id.
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral("insert into DEZU_JB_YHLBGL (YHLBGL_ID,YHLB) values (901,'测试类')")));
    TFeeStandards::FeeItem fee;
    fee.name = QStringLiteral("光缆检修");
    fee.amount = QStringLiteral("5");
    // The fee item the rows name, so "光缆检修" resolves and "没有的项目" does not.
    TFeeStandards::SaveSfbz(fee);
    // A new business type for each row; the standard counts below are taken per this id.
    const qint64 business = TFeeStandards::SaveYwlb({true, 0, QStringLiteral("检修"), QString(), true, true});
    TFeeStandards::Standard value{true, 0, business, category, item, amount, false, QString()};
    qint64 id = 0;
    QCOMPARE(RefusalOf([&] { id = TFeeStandards::SaveStandard(value); }), refusal);
    // Counting by business id: every refused row must leave zero standards for it.
    const QString count = QStringLiteral("select count(*) from DEZU_JB_YWSFFZGL where YWLBID_FZ=?");
    if (!refusal.isEmpty()) {
        QCOMPARE(Scalar(count, {business}).toInt(), 0);
        return;
    }
    // The typed amount "8" is stored as NEWBZ 8.0.
    QCOMPARE(
        Scalar(QStringLiteral("select NEWBZ from DEZU_JB_YWSFFZGL where YWSFFZGL_ID=?"), {id}).toDouble(),
        8.0);
    // Once per business and category; saved again as itself it is changed.
    QCOMPARE(RefusalOf([&] { TFeeStandards::SaveStandard(value); }), QStringLiteral("该项目已存在！"));
    // Editing by id with amount "9.5" changes the one row: the count stays 1 and NEWBZ becomes
    // 9.5.
    value.adding = false;
    value.id = id;
    value.amount = QStringLiteral("9.5");
    TFeeStandards::SaveStandard(value);
    QCOMPARE(Scalar(count, {business}).toInt(), 1);
    QCOMPARE(
        Scalar(QStringLiteral("select NEWBZ from DEZU_JB_YWSFFZGL where YWSFFZGL_ID=?"), {id}).toDouble(),
        9.5);
}

// Each delete names the table and the row: its refusal, or the row gone.
void tst_basicdataops::deletes_data()
{
    // Each row gives the table, a where clause that finds the row to delete, setup SQL separated
    // by ';' and the expected refusal. The rows for "报装", "初装费" and the smallest standard id rely
    // on rows a new database already has.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("program word") << "DEZU_JB_YWLBGL"
                                  << "YWLB='报装'"
                                  << ""
                                  << "〖报装〗是系统收费使用的业务类别，不能删除!";
    QTest::newRow("type with standards")
        << "DEZU_JB_YWLBGL"
        << "YWLB='新业务'"
        << "insert into DEZU_JB_YWLBGL (YWLBGL_ID,YWLB) values (90,'新业务');"
           "insert into DEZU_JB_YWSFFZGL (YWSFFZGL_ID,SFBZID_FZ,YHLBID_FZ,YWLBID_FZ) values (900,1,1,90)"
        << "〖新业务〗已设置了收费标准，请先删除它的收费标准!";
    QTest::newRow("type on fee records")
        << "DEZU_JB_YWLBGL"
        << "YWLB='新业务'"
        << "insert into DEZU_JB_YWLBGL (YWLBGL_ID,YWLB) values (90,'新业务');"
           "insert into DEZU_YW_SFRECORD (SFRECORD_ID,Yw_Type) values (90,'新业务')"
        << "〖新业务〗已有收费记录，不能删除!";
    QTest::newRow("unused type") << "DEZU_JB_YWLBGL"
                                 << "YWLB='新业务'"
                                 << "insert into DEZU_JB_YWLBGL (YWLBGL_ID,YWLB) values (90,'新业务')"
                                 << "";
    // An id of -5 matches no row, so deletes() falls back to -5 and the delete is refused as gone.
    QTest::newRow("gone type") << "DEZU_JB_YWLBGL"
                               << "YWLBGL_ID=-5"
                               << ""
                               << "该资料已不存在！";
    QTest::newRow("item in standards") << "DEZU_JB_SFBZ"
                                       << "XMMC='初装费'"
                                       << ""
                                       << "〖初装费〗已用于业务的收费标准，请先删除这些收费标准!";
    QTest::newRow("unused item") << "DEZU_JB_SFBZ"
                                 << "XMMC='新费'"
                                 << "insert into DEZU_JB_SFBZ (SFBZ_ID,XMMC,SFBZ) values (90,'新费',1)"
                                 << "";
    QTest::newRow("gone item") << "DEZU_JB_SFBZ"
                               << "SFBZ_ID=-5"
                               << ""
                               << "该资料已不存在！";
    QTest::newRow("standard") << "DEZU_JB_YWSFFZGL"
                              << "YWSFFZGL_ID=(select min(YWSFFZGL_ID) from DEZU_JB_YWSFFZGL)"
                              << ""
                              << "";
    QTest::newRow("gone standard") << "DEZU_JB_YWSFFZGL"
                                   << "YWSFFZGL_ID=-5"
                                   << ""
                                   << "该资料已不存在！";
}

void tst_basicdataops::deletes()
{
    QFETCH(QString, table);
    QFETCH(QString, where);
    QFETCH(QString, setup);
    QFETCH(QString, refusal);
    // Setup statements run one at a time, and SkipEmptyParts drops the empty piece a trailing ';'
    // would give.
    for (const QString& statement : setup.split(u';', Qt::SkipEmptyParts))
        QVERIFY_SQL(CurDBAction->Run(statement));
    // Maps each table to its id column and its delete function.
    const QHash<QString, std::pair<QString, std::function<void(qint64)>>> deletes{
        {QStringLiteral("DEZU_JB_YWLBGL"), {QStringLiteral("YWLBGL_ID"), &TFeeStandards::DeleteYwlb}},
        {QStringLiteral("DEZU_JB_SFBZ"), {QStringLiteral("SFBZ_ID"), &TFeeStandards::DeleteSfbz}},
        {QStringLiteral("DEZU_JB_YWSFFZGL"),
         {QStringLiteral("YWSFFZGL_ID"), &TFeeStandards::DeleteStandard}}};
    // value() on a missing table would give an empty pair, so every row names one of these three
    // tables.
    const auto& [key, remove] = deletes.value(table);
    const QString count = QStringLiteral("select count(*) from %1").arg(table);
    const int before = Scalar(count).toInt();
    const QVariant id = Scalar(QStringLiteral("select %1 from %2 where %3").arg(key, table, where));
    // When the where clause finds no row the id is invalid or null, and -5 is passed so the delete
    // sees an id no row has.
    QCOMPARE(RefusalOf([&] { remove(id.isValid() && !id.isNull() ? id.toLongLong() : -5); }), refusal);
    // The table loses one row only when the delete is accepted. For "unused type" the setup adds
    // row 90 and the delete takes the count back to where it was before setup.
    QCOMPARE(Scalar(count).toInt(), before - (refusal.isEmpty() ? 1 : 0));
}

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(tst_basicdataops)
#include "tst_basicdataops.moc"
