/*
 * Checks the front-desk saves with no window: the daily settlement (TZqRjgl), invoice issue
 * (TZqFpgl), network-line jobs (TLineJobOps), subscriber registration (TRegistration) and
 * subscriber photos (TSubscriberRules). Every test starts from a new TestDatabase made in init.
 * Rows are added with AddFee or plain SQL, the operation is wrapped in RefusalOf, which gives its
 * refusal text or an empty string, and the tables are read back through Scalar. One test opens a
 * second SQLite connection to the same file, to change the data while a DataSet still holds an
 * unfinished read on the main one.
 */
#include "DataSet.h"
#include "TDBAction.h"
#include "TLineJobOps.h"
#include "TRegistration.h"
#include "TSubscriberRules.h"
#include "TZqFpgl.h"
#include "TZqRjgl.h"
#include "TestDatabase.h"
#include "TestRefusal.h"
#include "TestSql.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

QVariant Scalar(const QString& sql, const SqlParams& params = {})
{
    // A single value read through CurDBAction, converted by the caller.
    return CurDBAction->Scalar(sql, params);
}

// A maintenance fee of the amount, received on the day, with its one fee item.
void AddFee(qint64 id, const QString& amount, const QDate& day)
{
    // The fee record belongs to subscriber 1 and has KP_FLAG 0, not invoiced yet; the day is
    // stored as ISO text.
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral("insert into DEZU_YW_SFRECORD (SFRECORD_ID,YHID_SFRECORD,Yw_Type,SFJE,SF_DATE,"
                       "KP_FLAG) values (?,1,'收取维护费',?,?,0)"),
        {id, amount, day.toString(Qt::ISODate)}));
    // Its one item row carries the same id in SFID_SFJJ, so removing a fee means deleting both
    // rows, as the settlement test does.
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral(
            "insert into DEZU_YW_SFJJ (SFJJ_ID,SFID_SFJJ,YHID_SFJJ,XH_SFJJ,SFXM_SFJJ,YSJE,JMJE,YWLB) "
            "values (?,?,1,1,'维护费',?,0,'收取维护费')"),
        {id, id, amount}));
}

// The smallest id of a tree node flagged AREA, from the rows a new database comes with;
// registration rows use -1 to ask for it.
qint64 Area()
{
    return Scalar(QStringLiteral("select min(MeId) from DEZU_Jb_Tree where TreeFlag='AREA'")).toLongLong();
}

} // namespace

// The front-desk acts whose dialogs only gather input: the daily settlement, the invoice, the
// network-line job and the registration of a subscriber, without a window.
class tst_deskops : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each data row too, so the invoice, line-job and registration rows never share
    // saved rows.
    void init() { m_db = std::make_unique<TestDatabase>(); }
    void cleanup() { m_db.reset(); }

    void settlement();
    void settlementQuestionReadsTheTable();
    void invoice_data();
    void invoice();
    void lineJob_data();
    void lineJob();
    void registration_data();
    void registration();
    void legacyRegistration();
    void registrationWithoutNumberRule();
    void photo();

private:
    // Holds the test database for one row. Its Messages() records what would have been shown to
    // the user.
    std::unique_ptr<TestDatabase> m_db;
};

void tst_deskops::settlement()
{
    const QDate today = QDate::currentDate();
    TZqRjgl::Settlement value;
    value.day = today;
    value.clerk = QStringLiteral("收费员");
    // With no fee records at all, the settlement is refused.
    QCOMPARE(RefusalOf([&] { TZqRjgl::Settle(value); }), QStringLiteral("对不起，没有任何日结记录！"));

    AddFee(1, QStringLiteral("180"), today);
    // Yesterday's unsettled fee counts for today's settlement as well: the expected totals become
    // 2 records, 180 + 0.3 = 180.30.
    AddFee(2, QStringLiteral("0.3"), today.addDays(-1));
    // The expected totals are the ones the clerk saw. Settle compares them with a fresh count and
    // refuses when they differ, giving both figures.
    value.expected = TZqRjgl::Unsettled(today);
    // A fee taken after the clerk read the totals: nothing is saved, and the refusal says what
    // came in.
    AddFee(3, QStringLiteral("5"), today);
    QCOMPARE(RefusalOf([&] { TZqRjgl::Settle(value); }),
             QStringLiteral("日结期间又有 1 条收费记录：收费记录由 2 条变为 3 条，合计金额由 180.30 元变为 "
                            "185.30 元。合计已重新计算，请核对后再保存。"));
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_RJGL")).toInt(), 0);
    // A fee record gone after the clerk read the totals (a registration cancelled): said as gone.
    value.expected = TZqRjgl::Unsettled(today);
    // Both rows of fee 1 are removed. The totals go from 3 records and 185.30 to 2 records and
    // 185.30 − 180 = 5.30.
    QVERIFY_SQL(CurDBAction->Run(QStringLiteral("delete from DEZU_YW_SFRECORD where SFRECORD_ID=1")));
    QVERIFY_SQL(CurDBAction->Run(QStringLiteral("delete from DEZU_YW_SFJJ where SFID_SFJJ=1")));
    QCOMPARE(
        RefusalOf([&] { TZqRjgl::Settle(value); }),
        QStringLiteral("日结期间有 1 条收费记录被删除（如取消申请）：收费记录由 3 条变为 2 条，合计金额由 "
                       "185.30 元变为 5.30 元。合计已重新计算，请核对后再保存。"));
    // Fee 1 is put back, so the totals return to 3 records and 185.30.
    AddFee(1, QStringLiteral("180"), today);

    // The expected totals are read again after every change; otherwise Settle would refuse for the
    // mismatch before reaching the remark rule.
    value.expected = TZqRjgl::Unsettled(today);
    // 251 characters against the 250-character remark limit.
    value.remark = QString(251, u'说');
    QCOMPARE(RefusalOf([&] { TZqRjgl::Settle(value); }),
             QStringLiteral("对不起，【附加说明】不能超过250个字！"));
    value.remark.clear();
    const qint64 id = TZqRjgl::Settle(value);
    // The saved settlement holds the count 3, the total 185.3 and the clerk.
    QCOMPARE(Scalar(QStringLiteral(
                        "select HJCOUNT || ' ' || HJJE || ' ' || RJ_JBR from DEZU_YW_RJGL where RJGL_ID=?"),
                    {id})
                 .toString(),
             QStringLiteral("3 185.3 收费员"));
    // All three unsettled records now point to the new settlement through RJ_ID.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD where RJ_ID=?"), {id}).toInt(), 3);

    // One settlement a day.
    AddFee(4, QStringLiteral("1"), today);
    // The totals are fresh again, so the only refusal left is that today already has a settlement.
    value.expected = TZqRjgl::Unsettled(today);
    QCOMPARE(RefusalOf([&] { TZqRjgl::Settle(value); }),
             QStringLiteral("对不起，已存在当前日期的日结资料。"));
}

// A list half read on the program's connection while another program removes the day's
// settlement: the question before a new settlement reads the table as it is now.
void tst_deskops::settlementQuestionReadsTheTable()
{
    const QDate today = QDate::currentDate();
    for (int i = 1; i <= 2000; ++i)
        AddFee(i, QStringLiteral("1"), today.addDays(-1));
    // A settlement for today is written directly, so DateRefusal refuses before the other
    // connection removes it.
    QVERIFY_SQL(
        CurDBAction->Run(QStringLiteral("insert into DEZU_YW_RJGL (RJGL_ID,RJ_DATE,RJ_JBR,HJJE,HJCOUNT) "
                                        "values (7,?,'收费员',0,0)"),
                         {today.toString(Qt::ISODate)}));
    QCOMPARE(TZqRjgl::DateRefusal(today), QStringLiteral("对不起，已存在当前日期的日结资料。"));
    // An open, unfinished read on the program's own connection, kept alive while the other
    // connection writes.
    DataSet list(CurDBAction, nullptr);
    list.SetSQL(QStringLiteral("select * from DEZU_YW_SFRECORD order by SFRECORD_ID"));
    list.Open();
    QVERIFY(!list.AllFetched());
    {
        // The block ends the QSqlDatabase handle's life before removeDatabase; Qt warns about a
        // connection still in use if a handle outlives the removal.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(CurDBAction->DatabaseFile());
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("delete from DEZU_YW_RJGL where RJGL_ID=7")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    // The question now sees the delete made on the other connection. Unsettled counts all 2000
    // fees, read past the half-read list.
    QCOMPARE(TZqRjgl::DateRefusal(today), QString());
    QCOMPARE(TZqRjgl::Unsettled(today).count, 2000);
    // The list goes on after the rows it had read.
    list.Last();
    // The list reaches its last row, the 2000th, at RecNo 1999.
    QCOMPARE(list.RecNo(), 1999);
}

void tst_deskops::invoice_data()
{
    // Each row gives the fee record id, the invoice number as typed, the amount as typed and the
    // expected refusal.
    QTest::addColumn<qint64>("record");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("refusal");
    // Only record 1 of 180 can be invoiced. The padded number is stored trimmed.
    QTest::newRow("issued") << qint64(1) << " FP-2 "
                            << "180"
                            << "";
    // Read as every amount a clerk types.
    QTest::newRow("no amount") << qint64(1) << "FP-2"
                               << ""
                               << "对不起，【发票金额】必须为数值！";
    QTest::newRow("negative") << qint64(1) << "FP-2"
                              << "-1"
                              << "对不起，【发票金额】不能为负数！";
    QTest::newRow("too large") << qint64(1) << "FP-2"
                               << "100000000"
                               << "对不起，【发票金额】不能超过99999999.99！";
    QTest::newRow("third decimal") << qint64(1) << "FP-2"
                                   << "179.994"
                                   << "对不起，【发票金额】最多两位小数！";
    QTest::newRow("no number") << qint64(1) << " "
                               << "180"
                               << "请输入发票编号！";
    // An amount above the record's own fee is refused, naming both amounts with two decimals.
    QTest::newRow("more than the record received") << qint64(1) << "FP-2"
                                                   << "5000"
                                                   << "发票金额5000.00元不能超过该收费记录的费用180.00元"
                                                      "（余款作维护费预缴款，抵缴费用时再开票）！";
    // Any amount up to the record's fee is accepted.
    QTest::newRow("less than the record received") << qint64(1) << "FP-2"
                                                   << "100"
                                                   << "";
    QTest::newRow("used number") << qint64(1) << "FP-1"
                                 << "180"
                                 << "对不起，发票编号〖FP-1〗已经使用！";
    QTest::newRow("voided number") << qint64(1) << "FP-V"
                                   << "180"
                                   << "对不起，发票编号〖FP-V〗已经作废，不能再使用！";
    // Record 2 already has KP_FLAG 1.
    QTest::newRow("record invoiced") << qint64(2) << "FP-2"
                                     << "90"
                                     << "对不起，该收费记录已经开票！";
    // Record 9 has no row.
    QTest::newRow("record gone") << qint64(9) << "FP-2"
                                 << "90"
                                 << "该收费记录已经不存在！";
}

void tst_deskops::invoice()
{
    QFETCH(qint64, record);
    QFETCH(QString, number);
    QFETCH(QString, amount);
    QFETCH(QString, refusal);
    AddFee(1, QStringLiteral("180"), QDate::currentDate());
    AddFee(2, QStringLiteral("90"), QDate::currentDate());
    // Marks record 2 as invoiced, for the "record invoiced" row.
    QVERIFY_SQL(
        CurDBAction->Run(QStringLiteral("update DEZU_YW_SFRECORD set KP_FLAG=1 where SFRECORD_ID=2")));
    // Two invoices on record 2: FP-1 has YX_FLAG 1 and is refused as used; FP-V has YX_FLAG 0 and
    // is refused as voided.
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral("insert into DEZU_YW_FPGL (FPGL_ID,OBJ_ID,OBJ_TYPE,FP_NO,KPJE,YX_FLAG) "
                       "values (100,2,'收取维护费','FP-1',90,1),(101,2,'收取维护费','FP-V',90,0)")));
    TZqFpgl::Invoice value;
    value.sfrecordId = record;
    value.objType = QStringLiteral("收取维护费");
    value.fpNo = number;
    value.amount = amount;
    value.date = QDate::currentDate();
    value.holder = QStringLiteral("张三");
    QCOMPARE(RefusalOf([&] { TZqFpgl::Issue(value); }), refusal);
    // An accepted issue adds one invoice row (2 → 3) and sets KP_FLAG on record 1; a refused one
    // changes neither.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_FPGL")).toInt(), refusal.isEmpty() ? 3 : 2);
    QCOMPARE(Scalar(QStringLiteral("select KP_FLAG from DEZU_YW_SFRECORD where SFRECORD_ID=1")).toInt(),
             refusal.isEmpty() ? 1 : 0);
    // The stored number is trimmed and KPJE reads back as the amount text the row typed.
    if (refusal.isEmpty())
        QCOMPARE(Scalar(QStringLiteral(
                            "select FP_NO || ' ' || KPJE || ' ' || CPR from DEZU_YW_FPGL where OBJ_ID=1"))
                     .toString(),
                 QStringLiteral("FP-2 %1 张三").arg(amount));
}

void tst_deskops::lineJob_data()
{
    // step is cast to TLineJobState; state is the expected STATE text after the save.
    QTest::addColumn<bool>("adding");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("returnedBy");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("state");
    // A new job saved with a handler is stored with STATE "0".
    QTest::newRow("dispatched") << true << 0 << "赵工"
                                << ""
                                << ""
                                << "0";
    QTest::newRow("no handler") << true << 0 << " "
                                << ""
                                << "对不起，【处理经办人】不能为空！"
                                << "";
    QTest::newRow("handler too long") << true << 0 << QString(31, u'赵') << ""
                                      << "对不起，【处理经办人】不能超过30个字！"
                                      << "";
    // Adding with step 1 is refused as an operation the job cannot take.
    QTest::newRow("return on add") << true << 1 << "赵工"
                                   << "赵工"
                                   << "对不起，该单不能进行该操作！"
                                   << "";
    // An edit with step 1 and an empty handler passes, so this save does not ask for a handler.
    QTest::newRow("returned") << false << 1 << ""
                              << "赵工"
                              << ""
                              << "1";
    QTest::newRow("return without reporter") << false << 1 << ""
                                             << " "
                                             << "对不起，【回单人】不能为空！"
                                             << "1";
    // Changing the dispatch data of a returned job keeps it returned.
    QTest::newRow("returned job edited") << false << 0 << "钱工"
                                         << ""
                                         << ""
                                         << "1";
}

// On edit rows the job is saved twice first: once added, once as Returned with a return date. The
// row under test therefore starts from a returned job.
void tst_deskops::lineJob()
{
    QFETCH(bool, adding);
    QFETCH(int, step);
    QFETCH(QString, handler);
    QFETCH(QString, returnedBy);
    QFETCH(QString, refusal);
    QFETCH(QString, state);
    TLineJobOps::Job job;
    // WLXL_CLBH names the number rule that gives the new job's CLBH.
    job.numberFlag = QStringLiteral("WLXL_CLBH");
    job.handler = QStringLiteral("赵工");
    job.dispatcher = QStringLiteral("王经理");
    job.dispatchDate = QDate::currentDate();
    qint64 id = 0;
    if (!adding) {
        id = TLineJobOps::Save(job).id;
        job.adding = false;
        job.id = id;
        job.step = TLineJobState::Returned;
        job.returnRemark = QStringLiteral("已修复");
        job.returnedBy = QStringLiteral("赵工");
        job.returnDate = QDate::currentDate();
        TLineJobOps::Save(job);
    }
    // The row's step, handler and return person replace the setup values before the save under
    // test.
    job.step = static_cast<TLineJobState>(step);
    job.handler = handler;
    job.returnRemark = QStringLiteral("已修复");
    job.returnedBy = returnedBy;
    TLineJobOps::Saved saved;
    QCOMPARE(RefusalOf([&] { saved = TLineJobOps::Save(job); }), refusal);
    // The id comes only from an accepted add. A refused add leaves id 0, and the table must then
    // be empty.
    if (adding && refusal.isEmpty())
        id = saved.id;
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_WLXLGL")).toInt(), id ? 1 : 0);
    if (!id)
        return;
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_WLXLGL where WLXLGL_ID=?"), {id}).toString(),
             state);
    if (adding)
        QCOMPARE(Scalar(QStringLiteral("select CLBH from DEZU_YW_WLXLGL where WLXLGL_ID=?"), {id}).toString(),
                 saved.number);
    // HD_DATE stays null only for added jobs. Edit rows were returned in setup and keep their
    // return date even when edited at step 0.
    QVERIFY(adding ==
            Scalar(QStringLiteral("select HD_DATE is null from DEZU_YW_WLXLGL where WLXLGL_ID=?"), {id})
                .toBool());
}

void tst_deskops::registration_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<qint64>("area");
    QTest::addColumn<int>("outlets");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("refusal");
    // A negative area means "use Area()".
    const qint64 area = -1; // the installed area
    // The padded address is stored trimmed, and two outlets are stored as BZCS 2.
    QTest::newRow("registered") << "王五"
                                << " 东街1号 " << area << 2 << "一般户"
                                << "";
    QTest::newRow("no name") << " "
                             << "东街1号" << area << 1 << "一般户"
                             << "对不起，【用户名称】不能为空！";
    QTest::newRow("name too long") << QString(51, u'王') << "东街1号" << area << 1 << "一般户"
                                   << "对不起，【用户名称】不能超过50个字！";
    QTest::newRow("no area") << "王五"
                             << "东街1号" << qint64(0) << 1 << "一般户"
                             << "请选择正确的区域资料！";
    // An area id with no tree node is refused like no area.
    QTest::newRow("area gone") << "王五"
                               << "东街1号" << qint64(99999) << 1 << "一般户"
                               << "请选择正确的区域资料！";
    QTest::newRow("no address") << "王五"
                                << " " << area << 1 << "一般户"
                                << "对不起，【报装地址】不能为空！";
    // "西街2号" is the address of the subscriber that registration() inserts first.
    QTest::newRow("address registered") << "王五"
                                        << "西街2号" << area << 1 << "一般户"
                                        << "对不起，已存在〖西街2号〗的资料!";
    // Zero outlets is outside the 1 to 10000 range.
    QTest::newRow("no outlet") << "王五"
                               << "东街1号" << area << 0 << "一般户"
                               << "对不起，【报装插数】应在1到10000之间！";
    // A category with no matching name is refused; "一般户" is one a new database already has.
    QTest::newRow("unknown category") << "王五"
                                      << "东街1号" << area << 1 << "无此类别"
                                      << "用户类别〖无此类别〗不存在！";
}

void tst_deskops::registration()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(qint64, area);
    QFETCH(int, outlets);
    QFETCH(QString, category);
    QFETCH(QString, refusal);
    // The existing subscriber whose address the "address registered" row repeats.
    QVERIFY_SQL(
        CurDBAction->Run(QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,BZDZ,STATE,YE) "
                                        "values (1,'OLD1','李四','西街2号',1,0)")));
    TRegistrationInput input;
    input.name = name;
    input.address = address;
    input.areaId = area < 0 ? Area() : area;
    input.outlets = outlets;
    input.category = category;
    // "用户编号" names the number rule that gives the new subscriber's YH_NO.
    input.numberFlag = QStringLiteral("用户编号");
    input.date = QDate::currentDate();
    input.clerk = QStringLiteral("收费员");
    TRegistered done;
    QCOMPARE(RefusalOf([&] { done = TRegistration::Register(input); }), refusal);
    // An accepted registration adds one subscriber to the one inserted above; a refused one adds
    // none.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_YHGL")).toInt(), refusal.isEmpty() ? 2 : 1);
    if (!refusal.isEmpty())
        return;
    QVERIFY(!done.number.isEmpty());
    // A new subscriber is stored with STATE -3, BZCS equal to the outlets, YXCS 0 and the clerk as
    // JBR.
    QCOMPARE(Scalar(QStringLiteral(
                        "select YH_NO || '|' || BZDZ || '|' || STATE || '|' || BZCS || '|' || YXCS || '|' "
                        "|| JBR from DEZU_YW_YHGL where YHGL_ID=?"),
                    {done.userId})
                 .toString(),
             done.number + QStringLiteral("|东街1号|-3|2|0|收费员"));
}

// A number rule that is gone refuses the registration once, with the engine's text, and shows
// nothing while the registration's transaction is open.
void tst_deskops::registrationWithoutNumberRule()
{
    TRegistrationInput input;
    input.name = QStringLiteral("新用户");
    input.address = QStringLiteral("北街5号");
    input.areaId = Area();
    input.outlets = 1;
    input.numberFlag = QStringLiteral("没有这个编号");
    input.date = QDate::currentDate();
    // The refusal carries the text of the number engine.
    QCOMPARE(RefusalOf([&] { TRegistration::Register(input); }), QStringLiteral("没有指定编号表"));
    // Nothing was passed to the message display.
    QVERIFY(m_db->Messages().shown.isEmpty());
    // The registration's transaction is closed, not left open after the refusal.
    QVERIFY(!CurDBAction->InTransaction());
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_YHGL")).toInt(), 0);
}

void tst_deskops::legacyRegistration()
{
    TRegistrationInput input;
    input.name = QStringLiteral("老用户");
    input.address = QStringLiteral("南街3号");
    input.areaId = Area();
    input.outlets = 3;
    input.numberFlag = QStringLiteral("用户编号");
    input.date = QDate(2001, 5, 1);
    // A legacy registration is stored with STATE 1, YXCS equal to the outlets (3) and the given
    // date as BZ_DATE, where a regular one gets STATE -3 and YXCS 0.
    input.legacy = true;
    const TRegistered done = TRegistration::Register(input);
    QCOMPARE(Scalar(QStringLiteral(
                        "select STATE || '|' || YXCS || '|' || BZ_DATE from DEZU_YW_YHGL where YHGL_ID=?"),
                    {done.userId})
                 .toString(),
             QStringLiteral("1|3|2001-05-01"));
    // No fee is made for it, so no fee record exists.
    QVERIFY(!done.fee);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD")).toInt(), 0);
}

void tst_deskops::photo()
{
    // Subscriber 1 with one stored photo, so the refusals can be seen to leave it in place.
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,STATE,YE) values (1,'U1',1,0)")));
    QVERIFY_SQL(
        CurDBAction->Run(QStringLiteral("insert into DEZU_YW_YHZP (YHGL_ID,YHZP) values (1,x'ffd8ff00')")));
    const QString stored = QStringLiteral("select count(*) from DEZU_YW_YHZP");
    // A picture that is none, or for no subscriber, leaves the stored one.
    QCOMPARE(RefusalOf([] { TSubscriberRules::SavePhoto(1, "GIF89a"); }),
             QStringLiteral("照片不是JPEG图片，没有保存！"));
    // Subscriber 2 has no row, and even empty data is refused as gone.
    QCOMPARE(RefusalOf([] { TSubscriberRules::SavePhoto(2, QByteArray()); }),
             QStringLiteral("该用户资料已不存在！"));
    QCOMPARE(Scalar(stored).toInt(), 1);
    // Empty data for an existing subscriber deletes the stored photo: the count goes from 1 to 0.
    TSubscriberRules::SavePhoto(1, QByteArray());
    QCOMPARE(Scalar(stored).toInt(), 0);
}

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(tst_deskops)
#include "tst_deskops.moc"
