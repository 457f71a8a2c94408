/*
 * Drives the saving, editing, deleting and approving of the other-business records through
 * TQtywOps and TQtywRecords against a test database, with no window involved. Each test starts
 * from a fresh database holding three subscribers: 1 is active with 30.00, 2 has state 2 and
 * nothing left, and 3 has state 5 and 33.00 left. A test builds a record the way its dialog would
 * through Filled, then checks either the message a TRefusal carries or the rows left in the
 * tables. The approval tests ask ApprovalRefusal first and then call Approve, and expect the same
 * message from both, because the check is made before the dialog and again inside the transaction.
 */
#include "TDBAction.h"
#include "TQtywOps.h"
#include "TRefusal.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include <QDate>
#include <QTest>

#include <memory>

namespace {

// Runs a single-value query on the current database action; the tests use it for counts and single
// stored values.
QVariant Scalar(const QString& sql, const SqlParams& params = {})
{
    return CurDBAction->Scalar(sql, params);
}

// The subscriber gets the number U<id> and a name built from the id; the transfer and edit
// refusals quote these, as U4 and 用户4 for subscriber 4.
void AddUser(qint64 id, int state, const QString& balance)
{
    // A failing insert marks the running test failed through QVERIFY_SQL, so a missing subscriber
    // does not surface later as an unexplained refusal.
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,STATE,YE) values (?,?,?,?,?)"),
        {id, QStringLiteral("U%1").arg(id), QStringLiteral("用户%1").arg(id), state, balance}));
}

// A record of `kind` as its dialog fills it for subscriber 1.
TQtywOps::Record Filled(TQtywRecords::Kind kind)
{
    TQtywOps::Record r;
    r.kind = kind;
    r.userId = 1;
    // 50 is positive and has two decimals at most, but it exceeds subscriber 1's 30.00, so the
    // refund tests that must pass set their own amount.
    r.amount = QStringLiteral("50");
    const QDate today = QDate::currentDate();
    // Every kind gets the same four texts and four dates, so a test only sets the column its case
    // is about; Save decides which fields a kind reads.
    r.texts = {{QStringLiteral("SQR"), QStringLiteral("张三")},
               {QStringLiteral("SQYWLX"), QStringLiteral("困难户")},
               {QStringLiteral("YSKLX"), QStringLiteral("现金")},
               {QStringLiteral("JBR"), QStringLiteral("操作员")}};
    r.dates = {{QStringLiteral("SQ_DATE"), today},
               {QStringLiteral("JB_DATE"), today},
               {QStringLiteral("DC_DATE"), today},
               {QStringLiteral("TK_DATE"), today}};
    return r;
}

// An empty result means Save went through and wrote the record; exceptions other than TRefusal are
// not caught and fail the test.
QString Refusal(const TQtywOps::Record& r)
{
    try {
        TQtywOps::Save(r);
    } catch (const TRefusal& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

// The saves of the other-business records without a window.
class tst_qtywops : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void refusals_data();
    void refusals();
    void savesAndChanges();
    void approvedIsNotChangedOrDeleted();
    void refundOfAStrandedBalance();
    void approvalRefusals_data();
    void approvalRefusals();
    void approvalOutOfService_data();
    void approvalOutOfService();
    void approvalComparesWhatWasSeen_data();
    void approvalComparesWhatWasSeen();

private:
    // Owns the database for the running case; init replaces it and cleanup releases it.
    std::unique_ptr<TestDatabase> m_db;
};

void tst_qtywops::init()
{
    // Qt Test calls init before every test function and every data row, so replacing the database
    // here keeps rows from an earlier case from surviving.
    m_db = std::make_unique<TestDatabase>();
    // Subscriber 1 is the one Filled uses, and its 30.00 is the limit the refund cases are
    // measured against.
    AddUser(1, 1, QStringLiteral("30.00"));
    // Subscriber 2 is offered by neither the refund lookup nor the prepayment lookup, so new
    // records for it are refused.
    AddUser(2, 2, QStringLiteral("0"));
    AddUser(3, 5, QStringLiteral("33.00")); // disconnected, a balance left
}

void tst_qtywops::cleanup()
{
    // Releasing the database after each case.
    m_db.reset();
}

void tst_qtywops::refusals_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("column"); // a text column to set, or "amount", "user", a date
    QTest::addColumn<QString>("value");
    // The exact message the TRefusal from Save must carry.
    QTest::addColumn<QString>("refusal");

    // Two spaces count as an empty applicant, so texts are judged after trimming.
    QTest::newRow("discount without applicant") << int(TQtywRecords::Yhui) << "SQR"
                                                << "  "
                                                << "对不起，【申请人】不能为空！";
    // 51 characters, one over the 50 allowed.
    QTest::newRow("discount type too long") << int(TQtywRecords::Yhui) << "SQYWLX" << QString(51, u'类')
                                            << "对不起，【优惠类型】不能超过50个字！";
    // 251 characters, one over the 250 allowed.
    QTest::newRow("remark too long") << int(TQtywRecords::Tzf) << "REMARK" << QString(251, u'x')
                                     << "对不起，【附加说明】不能超过250个字！";
    QTest::newRow("prepayment not a number") << int(TQtywRecords::Ysk) << "amount"
                                             << "12a"
                                             << "对不起，【预收款金额】必须为数值！";
    QTest::newRow("prepayment zero") << int(TQtywRecords::Ysk) << "amount"
                                     << "0"
                                     << "对不起，【预收款金额】必须大于0！";
    QTest::newRow("fee negative") << int(TQtywRecords::Tzf) << "amount"
                                  << "-5"
                                  << "对不起，【收费金额】必须大于0！";
    // 100000000 is 0.01 above the largest amount allowed, 99999999.99.
    QTest::newRow("fee too large") << int(TQtywRecords::Tzf) << "amount"
                                   << "100000000"
                                   << "对不起，【收费金额】不能超过99999999.99！";
    // 30.01 is 0.01 over subscriber 1's balance; the message shows both amounts with two decimals.
    QTest::newRow("refund over balance") << int(TQtywRecords::Tk) << "amount"
                                         << "30.01"
                                         << "退款金额30.01元超过用户余额30.00元！";
    // Refused for its third decimal, although 100.005 is a valid number.
    QTest::newRow("prepayment with three decimals") << int(TQtywRecords::Ysk) << "amount"
                                                    << "100.005"
                                                    << "对不起，【预收款金额】最多两位小数！";
    // The exponent form is refused as not a number, although it denotes 10.
    QTest::newRow("refund as an exponent") << int(TQtywRecords::Tk) << "amount"
                                           << "1e1"
                                           << "对不起，【退款金额】必须为数值！";
    // Subscriber 3 still has a balance, yet a prepayment does not take him, unlike a refund.
    QTest::newRow("prepayment for a disconnected subscriber") << int(TQtywRecords::Ysk) << "user"
                                                              << "3"
                                                              << "请选择正确的用户资料！";
    // Subscribers 0, 9 and 2 name no usable subscriber, and they draw the same message as the
    // disconnected one.
    QTest::newRow("no subscriber") << int(TQtywRecords::Ysk) << "user"
                                   << "0"
                                   << "请选择正确的用户资料！";
    QTest::newRow("unknown subscriber") << int(TQtywRecords::Tzf) << "user"
                                        << "9"
                                        << "请选择正确的用户资料！";
    QTest::newRow("inactive subscriber") << int(TQtywRecords::Tk) << "user"
                                         << "2"
                                         << "请选择正确的用户资料！";
    // Counts must be whole and not negative; -2 and 1.5 each break one of those rules.
    QTest::newRow("negative count") << int(TQtywRecords::Wlxc) << "BZCS"
                                    << "-2"
                                    << "对不起，【报装插数】必须是0或正整数！";
    QTest::newRow("count not whole") << int(TQtywRecords::Wlxc) << "YXCS"
                                     << "1.5"
                                     << "对不起，【有效插数】必须是0或正整数！";
    // The value is unused, because refusals replaces any _DATE column with an invalid QDate.
    QTest::newRow("no date") << int(TQtywRecords::Tzf) << "SQ_DATE"
                             << ""
                             << "对不起，【日期】必须为日期！";
}

void tst_qtywops::refusals()
{
    QFETCH(int, kind);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, refusal);
    TQtywOps::Record r = Filled(static_cast<TQtywRecords::Kind>(kind));
    // "amount" and "user" stand for Record fields, and any name ending in _DATE clears that date;
    // every other name is written into the texts.
    if (column == QLatin1String("amount"))
        r.amount = value;
    else if (column == QLatin1String("user"))
        r.userId = value.toLongLong();
    else if (column.endsWith(QLatin1String("_DATE")))
        r.dates[column] = QDate();
    else
        r.texts[column] = value;
    QCOMPARE(Refusal(r), refusal);
    // A refused save must write nothing, so the kind's own table, looked up through
    // TQtywRecords::Of, stays empty.
    const QString table = TQtywRecords::Of(r.kind).table;
    QCOMPARE(Scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt(), 0);
}

void tst_qtywops::savesAndChanges()
{
    TQtywOps::Record r = Filled(TQtywRecords::Tk);
    // 30 uses up subscriber 1's whole balance, which is allowed, and the save hands the amount
    // back formatted as 30.00.
    r.amount = QStringLiteral("30");
    // The reason is stored without the spaces around it.
    r.texts[QStringLiteral("TKYY")] = QStringLiteral("  搬家 ");
    const TQtywOps::Saved saved = TQtywOps::Save(r);
    QVERIFY(saved.key > 0);
    QCOMPARE(saved.amount, QStringLiteral("30.00"));
    QCOMPARE(Scalar(QStringLiteral("select TKYY from DEZU_YW_TKGL where TKGL_ID=?"), {saved.key}).toString(),
             QStringLiteral("搬家"));
    // A new record starts unapproved, with state 0.
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_TKGL where TKGL_ID=?"), {saved.key}).toInt(),
             0);

    // The subscriber's state changed since: the record already his is still changed.
    QVERIFY_SQL(CurDBAction->Run(QStringLiteral("update DEZU_YW_YHGL set STATE=2 where YHGL_ID=1")));
    // With adding false and the key set, Save updates that row, so the count stays 1 and TKJE
    // becomes 12.5. This holds even though subscriber 1 now has state 2, which would refuse a new
    // record.
    r.adding = false;
    r.key = saved.key;
    r.amount = QStringLiteral("12.5");
    TQtywOps::Save(r);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_TKGL")).toInt(), 1);
    QCOMPARE(Scalar(QStringLiteral("select TKJE from DEZU_YW_TKGL where TKGL_ID=?"), {saved.key}).toDouble(),
             12.5);

    TQtywOps::Record inspection = Filled(TQtywRecords::Wlxc);
    inspection.texts[QStringLiteral("BZCS")] = QStringLiteral("3");
    inspection.userId = 2; // not active: a new record is refused
    QCOMPARE(Refusal(inspection), QStringLiteral("请选择正确的用户资料！"));
    // Once subscriber 2 is active, the same record is accepted.
    QVERIFY_SQL(CurDBAction->Run(QStringLiteral("update DEZU_YW_YHGL set STATE=1 where YHGL_ID=2")));
    const qint64 key = TQtywOps::Save(inspection).key;
    QCOMPARE(Scalar(QStringLiteral("select BZCS from DEZU_YW_WLXCGL where WLXCGL_ID=?"), {key}).toInt(), 3);
    // YXCS was never filled, so it is stored as null rather than zero.
    QVERIFY(Scalar(QStringLiteral("select YXCS from DEZU_YW_WLXCGL where WLXCGL_ID=?"), {key}).isNull());
}

void tst_qtywops::approvedIsNotChangedOrDeleted()
{
    // A prepayment of 50.00 for subscriber 1.
    const qint64 key = TQtywOps::Save(Filled(TQtywRecords::Ysk)).key;
    // Approval credits it: 30.00 + 50.00 = 80.00, as checked below.
    TQtywRecords::Approve(TQtywRecords::Ysk, key);
    TQtywOps::Record r = Filled(TQtywRecords::Ysk);
    r.adding = false;
    r.key = key;
    r.amount = QStringLiteral("500");
    // The edit to 500 is refused, and the stored 50 stays.
    QCOMPARE(Refusal(r), QStringLiteral("该资料已审核，不能修改！"));
    // Deleting an approved record throws as well.
    QVERIFY_THROWS_EXCEPTION(TRefusal, TQtywOps::Delete(TQtywRecords::Ysk, key));
    QCOMPARE(Scalar(QStringLiteral("select YSKJE from DEZU_YW_YSKGL")).toDouble(), 50.0);
    QCOMPARE(Scalar(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=1")).toDouble(), 80.0);

    // An unapproved special fee, by contrast, is deleted and leaves its table empty.
    const qint64 other = TQtywOps::Save(Filled(TQtywRecords::Tzf)).key;
    TQtywOps::Delete(TQtywRecords::Tzf, other);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_TZFGL")).toInt(), 0);
    // Key 77 matches no row, so the edit is refused as no longer existing.
    r.key = 77;
    QCOMPARE(Refusal(r), QStringLiteral("该资料已不存在！"));
}

// A subscriber no longer active keeps what is left on his balance until it is refunded: the
// refund offers him, takes him and its approval pays him out.
void tst_qtywops::refundOfAStrandedBalance()
{
    // Collects the subscriber ids that a kind's user lookup returns, ordered by id.
    const auto offered = [](TQtywRecords::Kind kind) {
        QList<qint64> ids;
        const auto q =
            CurDBAction->Query(TQtywRecords::UserLookupSql(kind) + QStringLiteral(" order by YHGL_ID"));
        while (q->next())
            ids << q->value(QStringLiteral("YHGL_ID")).toLongLong();
        return ids;
    };
    // The refund lookup offers subscriber 3, who has 33.00 left despite state 5, but not
    // subscriber 2, who has nothing left; the prepayment lookup offers only subscriber 1.
    QCOMPARE(offered(TQtywRecords::Tk), (QList<qint64>{1, 3}));
    QCOMPARE(offered(TQtywRecords::Ysk), QList<qint64>{1});
    // For DXZX, a refund takes the subscriber when any balance is left (FromFen(1) here) and not
    // when there is none; a special fee refuses that state whatever is left.
    QVERIFY(TQtywRecords::TakesUser(TQtywRecords::Tk, TYwActionType_User::DXZX, Money::FromFen(1)));
    QVERIFY(!TQtywRecords::TakesUser(TQtywRecords::Tk, TYwActionType_User::DXZX, Money()));
    QVERIFY(!TQtywRecords::TakesUser(TQtywRecords::Tzf, TYwActionType_User::DXZX, Money::FromFen(3300)));

    TQtywOps::Record r = Filled(TQtywRecords::Tk);
    r.userId = 3;
    r.amount = QStringLiteral("40");
    // 40 is over the 33.00 left, and both are shown with two decimals.
    QCOMPARE(Refusal(r), QStringLiteral("退款金额40.00元超过用户余额33.00元！"));
    r.amount = QStringLiteral("33");
    // Refunding the whole 33 is allowed.
    const qint64 key = TQtywOps::Save(r).key;
    QCOMPARE(TQtywRecords::ApprovalRefusal(TQtywRecords::Tk, key), QString());
    // The approval pays it out, 33.00 - 33.00 = 0, and leaves the state at 5.
    TQtywRecords::Approve(TQtywRecords::Tk, key);
    QCOMPARE(Scalar(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=3")).toDouble(), 0.0);
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_YHGL where YHGL_ID=3")).toInt(), 5);

    // Nothing left: no further refund for him.
    r.amount = QStringLiteral("1");
    // r is still a new record; with the balance at 0 the lookup no longer takes subscriber 3, so
    // the refusal concerns the subscriber rather than the amount.
    QCOMPARE(Refusal(r), QStringLiteral("请选择正确的用户资料！"));
}

void tst_qtywops::approvalRefusals_data()
{
    // SQL run between the save and the approval; an empty row runs nothing.
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("refusal");

    // An empty refusal means the approval goes through.
    QTest::newRow("recorded") << ""
                              << "";
    // A state that was never written counts as not yet approved.
    QTest::newRow("state never written") << "update DEZU_YW_TKGL set STATE=null"
                                         << "";
    // The save allowed 30.00 against 30.00, but at approval 20.00 is left, so the refund is
    // refused.
    QTest::newRow("balance spent since") << "update DEZU_YW_YHGL set YE=20 where YHGL_ID=1"
                                         << "退款金额30.00元超过用户余额20.00元，不能审核！";
    QTest::newRow("approved elsewhere") << "update DEZU_YW_TKGL set STATE=1"
                                        << "对不起，该资料已审核！";
    QTest::newRow("deleted elsewhere") << "delete from DEZU_YW_TKGL"
                                       << "该资料已不存在！";
    QTest::newRow("subscriber gone") << "delete from DEZU_YW_YHGL where YHGL_ID=1"
                                     << "该资料没有对应的用户资料，不能审核！";
}

// A refund of 30.00 recorded against a balance of 30.00; what happened before its approval
// is the reason the approval gives, before the dialog and again inside its transaction.
void tst_qtywops::approvalRefusals()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, refusal);
    TQtywOps::Record r = Filled(TQtywRecords::Tk);
    r.amount = QStringLiteral("30");
    const qint64 key = TQtywOps::Save(r).key;
    if (!meanwhile.isEmpty())
        QVERIFY_SQL(CurDBAction->Run(meanwhile));

    // ApprovalRefusal only asks; Approve must then throw the same message, or none at all.
    QCOMPARE(TQtywRecords::ApprovalRefusal(TQtywRecords::Tk, key), refusal);
    QString shown;
    try {
        TQtywRecords::Approve(TQtywRecords::Tk, key);
    } catch (const TRefusal& e) {
        shown = e.Message();
    }
    QCOMPARE(shown, refusal);
    // A successful approval pays the 30.00 out, which leaves 0.
    if (refusal.isEmpty())
        QCOMPARE(Scalar(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=1")).toDouble(), 0.0);
}

void tst_qtywops::approvalOutOfService_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("state"); // the subscriber's, set after the record
    QTest::addColumn<QString>("refusal");

    // Only an active subscriber lets a fee be approved, and each other state is named in its
    // message.
    QTest::newRow("special fee, active") << int(TQtywRecords::Tzf) << 1 << "";
    QTest::newRow("special fee, disconnected")
        << int(TQtywRecords::Tzf) << 5 << "该用户不是正常状态（断线注销），不能审核！";
    QTest::newRow("special fee, cancellation applied")
        << int(TQtywRecords::Tzf) << 7 << "该用户不是正常状态（消户申请），不能审核！";
    QTest::newRow("special fee, suspended")
        << int(TQtywRecords::Tzf) << 2 << "该用户不是正常状态（报停），不能审核！";
    QTest::newRow("special fee, new owner not accepted")
        << int(TQtywRecords::Tzf) << -1 << "该用户不是正常状态（施工中），不能审核！";
    QTest::newRow("prepayment, disconnected")
        << int(TQtywRecords::Ysk) << 5 << "该用户不是正常状态（断线注销），不能审核！";
    QTest::newRow("prepayment, cancelled")
        << int(TQtywRecords::Ysk) << 6 << "该用户不是正常状态（消户注销），不能审核！";
    // What is left on his balance is still his to take back.
    QTest::newRow("refund, disconnected") << int(TQtywRecords::Tk) << 5 << "";
}

// A record of 20.00 for subscriber 1 (balance 30.00), whose service ended before the approval:
// nothing is charged to or credited on him, before the dialog and inside the transaction.
void tst_qtywops::approvalOutOfService()
{
    QFETCH(int, kind);
    QFETCH(int, state);
    QFETCH(QString, refusal);
    const auto k = static_cast<TQtywRecords::Kind>(kind);
    TQtywOps::Record r = Filled(k);
    r.amount = QStringLiteral("20");
    const qint64 key = TQtywOps::Save(r).key;
    // The state changes after the save, so Save itself does not refuse the record.
    QVERIFY_SQL(CurDBAction->Run(QStringLiteral("update DEZU_YW_YHGL set STATE=? where YHGL_ID=1"), {state}));

    QCOMPARE(TQtywRecords::ApprovalRefusal(k, key), refusal);
    QString shown;
    try {
        TQtywRecords::Approve(k, key);
    } catch (const TRefusal& e) {
        shown = e.Message();
    }
    QCOMPARE(shown, refusal);
    // A refused approval leaves the record's state at 0, and a passing one sets it to 1.
    QCOMPARE(int(*TQtywRecords::State(k, key)), refusal.isEmpty() ? 1 : 0);
    const double balance = Scalar(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=1")).toDouble();
    // Only an approved refund moves the balance, 30.00 - 20.00 = 10.00; an approved special fee
    // and every refused record leave 30.00.
    QCOMPARE(balance, refusal.isEmpty() && k == TQtywRecords::Tk ? 10.0 : 30.0);
}

void tst_qtywops::approvalComparesWhatWasSeen_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("seen"); // the approver's list row is compared
    QTest::addColumn<QString>("refusal");

    // Every refusal that comes from the comparison ends with this same request to check and
    // approve again.
    const QString redo = QStringLiteral("本次没有审核，请核对后再审核！");
    QTest::newRow("as seen") << "" << true << "";
    // The message shows both the amount that was seen, 50.00, and the one stored, 80.00.
    QTest::newRow("amount changed") << "update DEZU_YW_TZFGL set SFJE=80" << true
                                    << "该特种费的金额已由50.00元改为80.00元，" + redo;
    // The fee moving to subscriber 4 reads as a transfer when subscriber 1 has state 4, as a move
    // with state 3, and as an edit when his state is unchanged.
    QTest::newRow("carried by a transfer")
        << "update DEZU_YW_YHGL set STATE=4 where YHGL_ID=1; update DEZU_YW_TZFGL set YHID_TZFGL=4" << true
        << "该特种费已随过户转给新用户〖U4 用户4〗，" + redo;
    QTest::newRow("carried by a move")
        << "update DEZU_YW_YHGL set STATE=3 where YHGL_ID=1; update DEZU_YW_TZFGL set YHID_TZFGL=4" << true
        << "该特种费已随迁户转给新用户〖U4 用户4〗，" + redo;
    QTest::newRow("edited to another subscriber")
        << "update DEZU_YW_TZFGL set YHID_TZFGL=4" << true << "该特种费已改为用户〖U4 用户4〗的资料，" + redo;
    // Without a list row nothing is compared; the subscriber as stored is checked.
    QTest::newRow("nothing seen") << "update DEZU_YW_TZFGL set SFJE=80" << false << "";
}

// A special fee of 50.00 for subscriber 1 as the approver's list shows it; what changed before
// his save is told, and nothing is approved.
void tst_qtywops::approvalComparesWhatWasSeen()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, seen);
    QFETCH(QString, refusal);
    // Subscriber 4, active with nothing left, is where the fee gets moved.
    AddUser(4, 1, QStringLiteral("0"));
    const qint64 key = TQtywOps::Save(Filled(TQtywRecords::Tzf)).key;
    // SeenIn holds subscriber 1 and the amount "50.00" as the approver's row showed them; a
    // default Seen compares nothing.
    const TQtywRecords::Seen shown =
        seen ? TQtywRecords::SeenIn(TQtywRecords::Tzf, 1, QStringLiteral("50.00")) : TQtywRecords::Seen();
    // The pieces separated by ';' run one at a time, trimmed, with empty pieces skipped.
    for (const QString& statement : meanwhile.split(u';', Qt::SkipEmptyParts))
        QVERIFY_SQL(CurDBAction->Run(statement.trimmed()));

    // ApprovalRefusal and Approve get the same Seen, so both compare against the same row.
    QCOMPARE(TQtywRecords::ApprovalRefusal(TQtywRecords::Tzf, key, shown), refusal);
    QString told;
    try {
        TQtywRecords::Approve(TQtywRecords::Tzf, key, shown);
    } catch (const TRefusal& e) {
        told = e.Message();
    }
    QCOMPARE(told, refusal);
    // Nothing is approved when the comparison refuses, so the state stays 0.
    QCOMPARE(int(*TQtywRecords::State(TQtywRecords::Tzf, key)), refusal.isEmpty() ? 1 : 0);
}

// Runs the tests with no GUI application object; the moc include supplies the slot metadata that
// Qt Test needs to find the test functions.
QTEST_GUILESS_MAIN(tst_qtywops)
#include "tst_qtywops.moc"
