/*
 * Exercises the money operations of the fee business against a database, with no window. Every
 * test function and data row starts on a new TestDatabase made in init and dropped in cleanup. The
 * helpers write rows with CurDBAction and read single values back, while the tests drive TSfCalc,
 * TFeeSave, TQtywRecords, TZqFpgl, TRegistration, TAmountCheck, TZqDsImport and TZqRjgl, then
 * compare refusal texts and stored rows. TZqDsImport's limits and save hook are static state, so
 * cleanup resets them after every test. Started with a database file, an act flag and a first key,
 * the same binary runs as a workstation child instead, so twoWorkstations can run two processes
 * against one database file at once.
 */
#include "TAmountCheck.h"
#include "TCancelHandle.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TFeeSave.h"
#include "TQtywRecords.h"
#include "TRefusal.h"
#include "TRegistration.h"
#include "TSfCalc.h"
#include "TZqDsImport.h"
#include "TZqFpgl.h"
#include "TZqRjgl.h"
#include "TZqSpgl.h"
#include "TestDatabase.h"
#include "TestRefusal.h"
#include "TestSql.h"
#include "TestWorkstation.h"

#include <QCoreApplication>
#include <QDate>
#include <QProcess>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// Acts each workstation child performs. twoWorkstations also adds this many prepayments of 10, so
// an approving child approves every one. The expected balances follow from it: 2000 - 15 x 30 + 15
// x 10 = 1700.
constexpr int kActsPerProcess = 15;

// Parses a literal amount and dereferences the parse result, so callers pass only text that
// parses, such as "180" or "99999999".
Money M(const char* text)
{
    return *Money::Parse(QString::fromLatin1(text));
}

// Runs a single-value query on the current connection; params fill the "?" placeholders in order
// and default to none.
QVariant Scalar(const QString& sql, const SqlParams& params = {})
{
    return CurDBAction->Scalar(sql, params);
}

QString Balance(qint64 user)
{
    // Goes through TAmountCheck::Stored and ToString, so the tests compare balances as two-decimal
    // text such as "140.00" whatever type the YE column returns.
    return TAmountCheck::Stored(Scalar(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=?"), {user}))
        .ToString();
}

// Inserts row `id` with STATE 1, category 一般户, area 1 and the given balance as text. Numbers and
// names follow the U<id> / 用户<id> pattern the import rows use.
void AddUser(qint64 id, const QString& balance)
{
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,STATE,YHLB,YE,BZDZ,QYID_YHGL) "
                       "values (?,?,?,1,'一般户',?,?,1)"),
        {id, QStringLiteral("U%1").arg(id), QStringLiteral("用户%1").arg(id), balance,
         QStringLiteral("地址%1").arg(id)}));
}

// The default table takes a DEZU_YW_YSKGL row, and any other table name writes a DEZU_YW_TKGL row
// instead. Both start at STATE 0, and approvalMovesTheStoredBalance expects STATE 1 after
// approval.
void AddPrepayment(qint64 id, qint64 user, const QString& amount, const QString& table = "DEZU_YW_YSKGL")
{
    if (table == QStringLiteral("DEZU_YW_YSKGL"))
        QVERIFY_SQL(CurDBAction->Run(
            QStringLiteral("insert into DEZU_YW_YSKGL (YSKGL_ID,YHID_YSKGL,YSKJE,STATE) values (?,?,?,0)"),
            {id, user, amount}));
    else
        QVERIFY_SQL(CurDBAction->Run(
            QStringLiteral("insert into DEZU_YW_TKGL (TKGL_ID,YHID_TKGL,TKJE,STATE) values (?,?,?,0)"),
            {id, user, amount}));
}

// A subscriber of the number U<id> and the name 用户<id>.
void AddSubscriber(qint64 id, int state, const QString& category)
{
    // State and category come from the caller so the import checks can meet subscribers that are
    // not active or belong to another category. The balance is always 0.
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,STATE,YHLB,YE,BZDZ,QYID_YHGL) "
                       "values (?,?,?,?,?,0,?,1)"),
        {id, QStringLiteral("U%1").arg(id), QStringLiteral("用户%1").arg(id), state, category,
         QStringLiteral("地址%1").arg(id)}));
}

// Active subscribers 1..count of the category 一般户, in one statement.
void AddSubscribers(int count)
{
    // A recursive CTE numbers 1..count, so count 3 inserts U1, U2 and U3 with one statement
    // instead of one per row. cancelledImportSavesNothing relies on this for 2000 rows.
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,STATE,YHLB,YE,BZDZ,QYID_YHGL) "
                       "with recursive n(i) as (select 1 union all select i+1 from n where i<?) "
                       "select i, 'U'||i, '用户'||i, 1, '一般户', 0, '地址'||i, 1 from n"),
        {count}));
}

// A maintenance fee the fee desk took on the date.
void AddPaid(qint64 id, const QString& date)
{
    // The record key is 1000 + id, so subscriber 1 gets record 1001. The amount is fixed at 180.
    // SFFS is 现金, not 代收预转, so AgencyRecords never counts this row.
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral("insert into DEZU_YW_SFRECORD (SFRECORD_ID,YHID_SFRECORD,SFJE,SFFS,SF_DATE,Yw_Type) "
                       "values (?,?,180,'现金',?,'收取维护费')"),
        {1000 + id, id, date}));
}

// Agency rows "U<id>,用户<id>,<amount>,<date>" read and checked.
QList<TZqDsImport::Row> Checked(const QStringList& lines)
{
    // Filled by ReadText and then marked in place by Check.
    QList<TZqDsImport::Row> rows;
    QString error;
    // Lines are joined without a trailing break. A read failure only logs a warning, so the caller
    // gets whatever rows were read, possibly none.
    if (!TZqDsImport::ReadText(lines.join(u'\n').toUtf8(), &rows, &error))
        qWarning() << error;
    // Check sets each row's fault; an empty fault means the row may be imported.
    TZqDsImport::Check(rows);
    return rows;
}

QStringList Faults(const QList<TZqDsImport::Row>& rows)
{
    QStringList faults;
    // One entry per row in file order, empty for a good row, so tests compare faults by position.
    for (const TZqDsImport::Row& row : rows)
        faults << row.fault;
    return faults;
}

int AgencyRecords()
{
    // Counts only records whose SFFS is 代收预转; the import tests compare this with
    // Outcome::imported.
    return CurDBAction->Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD where SFFS='代收预转'"))
        .toInt();
}

// A maintenance fee of `fee` as the fee page hands it over.
TFeeSaveInput Collection(qint64 user, Money fee, Money balanceShown, Money paid, bool keep = false)
{
    // Builds a maintenance-fee save with one item, the fee, and no reduction. balanceShown is what
    // the page displayed: balanceChangedMeanwhile expects TFeeSave to refuse when the stored
    // balance differs from it. With keep set, the change goes to the balance instead of back to
    // the payer.
    TFeeSaveInput input;
    input.userId = user;
    input.ywlb = QStringLiteral("收取维护费");
    input.clerk = QStringLiteral("收费员");
    input.payer = QStringLiteral("用户%1").arg(user);
    // The fee is the only amount set here; saveRefusals writes the reduction afterwards through
    // items[0].jmje.
    input.items = {{QStringLiteral("维护费"), {}, {}, fee, Money(), {}, {}, {}}};
    input.balance = balanceShown;
    input.paid = paid;
    input.keepChange = keep;
    return input;
}

// The invoice of a fee record issued afterwards (补打发票) for the payer 用户1.
TZqFpgl::Invoice Afterwards(qint64 record, const QString& number, const QString& amount)
{
    // Key 0, issued today to payer 用户1, so this helper fits records of subscriber 1 only. The
    // amount stays text so tests can pass values such as "180.01" that the issue must refuse.
    return {0,
            record,
            QStringLiteral("收取维护费"),
            number,
            amount,
            QDate::currentDate(),
            QStringLiteral("用户1"),
            QString()};
}

// Another workstation: collections that each read the balance first, as the fee page does when
// the subscriber is picked, and save a moment later; or approvals of prepayments 1..n.
void Workstation(const QStringList& args, QTextStream& out)
{
    // args[2] is the act flag. For approvals args[3] is the first prepayment key, so with "1" the
    // 15 acts approve prepayments 1..15.
    const QString act = args.at(2);
    for (int i = 0; i < kActsPerProcess; ++i) {
        if (act == QStringLiteral("--collect")) {
            // A save refused because the balance changed since the page read it is reckoned
            // again, as the clerk does.
            for (;;) {
                const Money shown = TAmountCheck::Stored(
                    CurDBAction->Scalar(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=1")));
                // The pause between reading the balance and saving leaves room for the other
                // process to write in between, which is what brings about the balance-changed
                // refusal.
                QThread::msleep(3);
                try {
                    // Nothing is paid in money, so each collection takes 30 from the balance it
                    // read; two collecting children take 30 x 30 from 2000, leaving 1100.
                    TFeeSave::Run(Collection(1, M("30"), shown, Money()));
                    break;
                } catch (const TRefusal& e) {
                    if (!e.Message().startsWith(QStringLiteral("用户余额已变为")))
                        throw TDbError(e.Message());
                }
            }
        } else {
            TSpglRecord record;
            record.SP_OBJ = QStringLiteral("预收款");
            // Act i approves prepayment first + i, e.g. first 1 and i 14 gives key 15.
            record.OBJ_ID = QString::number(args.at(3).toInt() + i);
            record.SPR = QStringLiteral("审批人");
            record.SP_DATE = QDate::currentDate();
            record.SPYJ = QStringLiteral("同意");
            // Insert is handed a callback that performs the approval and returns its refusal text,
            // empty on success. A nonempty result is thrown so the child fails.
            const QString refusal = TZqSpgl::Insert(record, [&] {
                try {
                    TQtywRecords::Approve(TQtywRecords::Ysk, record.OBJ_ID.toLongLong());
                } catch (const TRefusal& e) {
                    return e.Message();
                }
                return QString();
            });
            if (!refusal.isEmpty())
                throw TDbError(refusal);
        }
        // One line per finished act is written to the output stream.
        out << i << '\n';
    }
}

} // namespace

// The money acts of the business core without a window: the fee arithmetic, the fee save, the
// approvals that move a balance, the agency import and the daily settlement.
class tst_feeops : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around every test function and every data row, so no row sees
    // another row's data.
    void init();
    void cleanup();

    void calc_data();
    void calc();
    void saveRefusals_data();
    void saveRefusals();
    void balanceChangedMeanwhile();
    void approvalMovesTheStoredBalance();
    void invoiceKeysFromOneCounter();
    void deletedInvoiceNumberStaysUsed();
    void invoicesNeverExceedTheFees();
    void registrationRequiredFields_data();
    void registrationRequiredFields();
    void cancellation_data();
    void cancellation();
    void amountsTyped_data();
    void amountsTyped();
    void importRanges();
    void importChecksAsTheFeeDesk_data();
    void importChecksAsTheFeeDesk();
    void importPaysAYearOnce();
    void importSaveChecksAgain();
    void importSizeBound_data();
    void importSizeBound();
    void importWritesBeside();
    void programEndCancelsTheImport();
    void cancelledImportSavesNothing();
    void settlementSkipsNoAmountIntoOverflow();
    void twoWorkstations_data();
    void twoWorkstations();

private:
    // Owns the database of the running test; destroyed in cleanup.
    std::unique_ptr<TestDatabase> m_db;
};

void tst_feeops::init()
{
    m_db = std::make_unique<TestDatabase>();
}

void tst_feeops::cleanup()
{
    // Limits and save hook are process-wide in TZqDsImport; they are cleared before the database
    // goes so a test's settings never reach the next test.
    TZqDsImport::SetLimits({});
    TZqDsImport::SetSaveHook({});
    m_db.reset();
}

void tst_feeops::calc_data()
{
    // A fee with a reduction is written "fee-reduction", e.g. "300-100", and several fees are
    // separated by commas.
    QTest::addColumn<QString>("fees"); // receivable-reduction, comma separated
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("shortfall");
    QTest::addColumn<QString>("newBalance");
    QTest::addColumn<QString>("feeAmount");
    QTest::addColumn<QString>("handedOut");    // what the cashier gives back
    QTest::addColumn<QString>("invoiceLimit"); // the fee: an invoice never says more

    // clang-format off
    QTest::newRow("no balance, exact")          << "350"      << "0"    << "350" << false << "350.00" << "0.00"  << "0.00"  << "0.00"  << "350.00" << "0.00" << "350.00";
    // Fee 50 and balance 20 leave 30 due. Paid 50 gives change 20, handed back, and the balance
    // ends at 0.
    QTest::newRow("balance pays part, back")    << "50"       << "20"   << "50"  << false << "30.00"  << "20.00" << "0.00"  << "0.00"  << "30.00" << "20.00" << "50.00";
    // Same money, but the 20 of change is kept: the balance becomes 20, nothing is handed out, and
    // feeAmount counts 30 + 20 = 50.
    QTest::newRow("balance pays part, kept")    << "50"       << "20"   << "50"  << true  << "30.00"  << "20.00" << "0.00"  << "20.00" << "50.00" << "0.00" << "50.00";
    // Balance 260 covers fee 180 with nothing paid: 260 - 180 leaves 80 on the balance and 0
    // actually due, while the invoice may still say 180.
    QTest::newRow("balance larger than fee")    << "180"      << "260"  << "0"   << false << "0.00"   << "0.00"  << "0.00"  << "80.00" << "0.00" << "0.00" << "180.00";
    QTest::newRow("suspension fee")             << "10"       << "20"   << "0"   << false << "0.00"   << "0.00"  << "0.00"  << "10.00" << "0.00" << "0.00" << "10.00";
    QTest::newRow("larger balance, cash back")  << "50"       << "80"   << "10"  << false << "0.00"   << "10.00" << "0.00"  << "30.00" << "0.00" << "10.00" << "50.00";
    // Balance 80 covers fee 50, and the 10 paid is kept: 80 - 50 + 10 = 40 stays, and feeAmount is
    // the 10 taken in.
    QTest::newRow("larger balance, cash kept")  << "50"       << "80"   << "10"  << true  << "0.00"   << "10.00" << "0.00"  << "40.00" << "10.00" << "0.00" << "50.00";
    // A debt of 20 is added to fee 50, so 70 is due and paid, and the balance ends at 0.
    QTest::newRow("debt paid with the fee")     << "50"       << "-20"  << "70"  << false << "70.00"  << "0.00"  << "0.00"  << "0.00"  << "70.00" << "0.00" << "70.00";
    // 300 reduced by 100 and 50 reduced by 50 leave 200 due.
    QTest::newRow("reductions")                 << "300-100,50-50" << "0" << "200" << false << "200.00" << "0.00" << "0.00" << "0.00" << "200.00" << "0.00" << "200.00";
    QTest::newRow("short")                      << "50"       << "20"   << "20"  << false << "30.00"  << "0.00"  << "10.00" << "0.00"  << "20.00" << "0.00" << "50.00";
    // With no items nothing is due: all 100 paid is kept and added to the 5 already there, giving
    // 105, and the invoice limit is 0.
    QTest::newRow("nothing due, prepayment")    << ""         << "5"    << "100" << true  << "0.00"   << "100.00" << "0.00" << "105.00" << "100.00" << "0.00" << "0.00";
    // Fees 0.10 + 0.20 = 0.30 minus balance 0.05 leaves 0.25 due. Paying 0.3 gives 0.05 change,
    // showing the arithmetic is exact to the fen.
    QTest::newRow("fen")                        << "0.10,0.20" << "0.05" << "0.3" << false << "0.25"  << "0.05"  << "0.00"  << "0.00"  << "0.25" << "0.05" << "0.30";
    // clang-format on
}

void tst_feeops::calc()
{
    QFETCH(QString, fees);
    QFETCH(QString, balance);
    QFETCH(QString, paid);
    QFETCH(bool, keep);
    TSfInput input;
    // SkipEmptyParts makes the empty fees text produce no items at all, as in the prepayment row.
    for (const QString& fee : fees.split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = fee.split(u'-');
        // A missing reduction defaults to "0", so "350" is fee 350 with no reduction.
        input.items.append({*Money::Parse(parts.at(0)), *Money::Parse(parts.value(1, QStringLiteral("0")))});
    }
    input.balance = *Money::Parse(balance);
    input.paid = *Money::Parse(paid);
    input.keepChange = keep;
    const TSfResult r = TSfCalc::Compute(input);
    QTEST(r.actualReceivable.ToString(), "actual");
    QTEST(r.change.ToString(), "change");
    QTEST(r.shortfall.ToString(), "shortfall");
    QTEST(r.newBalance.ToString(), "newBalance");
    QTEST(r.feeAmount.ToString(), "feeAmount");
    QTEST(r.handedOut.ToString(), "handedOut");
    QTEST(r.invoiceLimit.ToString(), "invoiceLimit");
    // Every fen is accounted for: what came in is the fee, what stays and what is handed back.
    if (r.shortfall == Money())
        QCOMPARE(input.paid + input.balance, r.receivable + r.newBalance + (keep ? Money() : r.change));
}

void tst_feeops::saveRefusals_data()
{
    QTest::addColumn<QString>("fee");
    QTest::addColumn<QString>("reduction");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("invoiceNo");
    QTest::addColumn<QString>("invoiceAmount");
    QTest::addColumn<qint64>("user");
    QTest::addColumn<QString>("message");

    // Gives the subscriber column a qint64 so QFETCH reads the same type it was declared with.
    const qint64 one = 1;
    // clang-format off
    QTest::newRow("no subscriber")           << "30" << "0" << "30" << "" << "" << qint64(0) << "请选择正确的用户资料！";
    QTest::newRow("subscriber gone")         << "30" << "0" << "30" << "" << "" << qint64(9) << "该用户资料已不存在！";
    // One fen above the column's largest amount, 99999999.99.
    QTest::newRow("fee beyond the column")   << "100000000" << "0" << "100000000" << "" << "" << one << "对不起，【应收金额】不能超过99999999.99！";
    QTest::newRow("negative fee")            << "-1" << "0" << "0"  << "" << "" << one << "对不起，【应收金额】不能为负数！";
    QTest::newRow("reduction above fee")     << "30" << "31" << "0" << "" << "" << one << "减免金额不能大于应收金额！";
    QTest::newRow("paid beyond the column")  << "30" << "0" << "92233720368547758.07" << "" << "" << one << "对不起，【实收金额】不能超过99999999.99！";
    QTest::newRow("short")                   << "30" << "0" << "29.99" << "" << "" << one << "实收金额不足，还差 0.01 元！";
    // A number of blank space, with the invoice flag on because the text is not empty, is expected
    // to count as no number.
    QTest::newRow("invoice without number")  << "30" << "0" << "30" << " " << "30" << one << "请输入发票编号！";
    QTest::newRow("invoice amount too big")  << "30" << "0" << "30" << "F1" << "1800000000000" << one << "对不起，【开票金额】不能超过99999999.99！";
    // USED and VOID are the two invoice rows saveRefusals inserts, valid and voided respectively.
    QTest::newRow("invoice number used")     << "30" << "0" << "30" << "USED" << "30" << one << "对不起，发票编号〖USED〗已经使用！";
    QTest::newRow("invoice above the money") << "30" << "0" << "30" << "F2" << "99999" << one << "开票金额99999.00元不能超过本次收费金额30.00元！";
    QTest::newRow("invoice number voided")   << "30" << "0" << "30" << "VOID" << "30" << one << "对不起，发票编号〖VOID〗已经作废，不能再使用！";
    // The change kept as prepayment is money taken, but no part of the fee the invoice is for.
    QTest::newRow("invoice above the fee, change kept") << "350" << "0" << "400+" << "F3" << "350.01" << one << "开票金额350.01元不能超过本次收费金额350.00元！";
    // clang-format on
}

void tst_feeops::saveRefusals()
{
    QFETCH(QString, fee);
    QFETCH(QString, reduction);
    QFETCH(QString, paid);
    QFETCH(QString, invoiceNo);
    QFETCH(QString, invoiceAmount);
    QFETCH(qint64, user);
    QFETCH(QString, message);
    // Subscriber 1 with balance 0 is the target in every row except the two rows about a missing
    // subscriber.
    AddUser(1, QStringLiteral("0"));
    QVERIFY_SQL(m_db->Db().Run(
        QStringLiteral("insert into DEZU_YW_FPGL (FPGL_ID,FP_NO,YX_FLAG) values (1,'USED',1),(2,'VOID',0)")));
    // "+": the change is kept as prepayment.
    const bool keep = paid.endsWith(u'+');
    // chopped(keep) removes the trailing "+" only when keep is true, since the bool converts to a
    // count of 1.
    TFeeSaveInput input =
        Collection(user, *Money::Parse(fee), Money(), *Money::Parse(paid.chopped(keep)), keep);
    input.items[0].jmje = *Money::Parse(reduction);
    input.invoice = !invoiceNo.isEmpty();
    input.invoiceNo = invoiceNo;
    // An empty or unparsable invoice amount becomes zero rather than failing the row.
    input.invoiceAmount = Money::Parse(invoiceAmount).value_or(Money());
    try {
        TFeeSave::Run(input);
        QFAIL("saved");
    } catch (const TRefusal& e) {
        QCOMPARE(e.Message(), message);
    }
    // A refusal must leave no fee record, no item row, an unchanged balance and no open
    // transaction on the test database.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD")).toInt(), 0);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFJJ")).toInt(), 0);
    QCOMPARE(Balance(1), QStringLiteral("0.00"));
    QCOMPARE(m_db->Db().TransactionDepth(), 0);
}

void tst_feeops::balanceChangedMeanwhile()
{
    // The page showed 260 and uses 180 of it, keeping 80.
    AddUser(1, QStringLiteral("260"));
    // Stored balance 260 and shown balance 260: fee 180 paid from the balance, nothing in money.
    const TFeeSaveInput input = Collection(1, M("180"), M("260"), Money());

    // A prepayment of 100 or a refund came in meanwhile: the page no longer tells what stays,
    // so nothing is written and the clerk reckons again.
    for (const char* meanwhile : {"360", "100"}) {
        // Changes the stored balance behind the page, first up to 360 and then down to 100; each
        // time the same input must be refused with both figures named.
        QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set YE=? where YHGL_ID=1"),
                                   {QString::fromLatin1(meanwhile)}));
        try {
            TFeeSave::Run(input);
            QFAIL("saved");
        } catch (const TRefusal& e) {
            QCOMPARE(e.Message(),
                     QStringLiteral("用户余额已变为 %1.00 元（收费页面显示 260.00 元），请重新收费！")
                         .arg(QString::fromLatin1(meanwhile)));
        }
        QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD")).toInt(), 0);
    }
    // Reckoned with the balance stored: saved, and what the page showed stays.
    const TFeeSaveResult saved = TFeeSave::Run(Collection(1, M("180"), M("100"), M("80")));
    QCOMPARE(saved.amounts.newBalance.ToString(), QStringLiteral("0.00"));
    QCOMPARE(Balance(1), QStringLiteral("0.00"));

    // A kept change that would take the balance beyond the column is refused.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set YE=99999999 where YHGL_ID=1")));
    try {
        TFeeSave::Run(Collection(1, Money(), M("99999999"), M("5"), true));
        QFAIL("saved");
    } catch (const TRefusal& e) {
        QCOMPARE(e.Message(), QStringLiteral("对不起，【余额】不能超过99999999.99！"));
    }
}

// Invoices issued afterwards and invoices written with their fee take their keys from one
// counter, whichever comes first.
void tst_feeops::invoiceKeysFromOneCounter()
{
    AddUser(1, QStringLiteral("0"));
    // Each call saves a new 180 fee for subscriber 1 and then issues its invoice afterwards, so
    // every call adds one invoice row.
    const auto issue = [](const QString& number) {
        const qint64 record = TFeeSave::Run(Collection(1, M("180"), Money(), M("180"))).feeRecordId;
        return TZqFpgl::Issue({0, record, QStringLiteral("收取维护费"), number, QStringLiteral("180"),
                               QDate::currentDate(), QStringLiteral("用户1"), QString()});
    };
    const qint64 first = issue(QStringLiteral("A1"));
    TFeeSaveInput withInvoice = Collection(1, M("180"), Money(), M("180"));
    withInvoice.invoice = true;
    withInvoice.invoiceNo = QStringLiteral("A2");
    withInvoice.invoiceAmount = M("180");
    // The second key comes from an invoice written together with its fee save.
    const qint64 second = TFeeSave::Run(withInvoice).invoiceId;
    qint64 third = 0;
    // RefusalOf returning empty text means the issue went through; the key is captured by
    // reference for the next comparison.
    QCOMPARE(RefusalOf([&] { third = issue(QStringLiteral("A3")); }), QString());
    // Whichever road issues the invoice, the keys follow on from each other: first, first + 1,
    // first + 2.
    QCOMPARE(QList<qint64>({first, second, third}), QList<qint64>({first, first + 1, first + 2}));
    QCOMPARE(Scalar(QStringLiteral("select count(distinct FPGL_ID) from DEZU_YW_FPGL")).toInt(), 3);
}

// 删除 of an invoice in 发票管理 keeps its number: the paper invoice is in the payer's hands, so
// the number is refused on every road that issues one, and the record may be invoiced anew.
void tst_feeops::deletedInvoiceNumberStaysUsed()
{
    AddUser(1, QStringLiteral("0"));
    AddUser(2, QStringLiteral("0"));
    TFeeSaveInput first = Collection(1, M("180"), Money(), M("180"));
    first.invoice = true;
    first.invoiceNo = QStringLiteral("FPH1002");
    first.invoiceAmount = M("180");
    const TFeeSaveResult saved = TFeeSave::Run(first);

    // The delete keeps the row, sets YX_FLAG to 0 and records the clerk, and the fee record's
    // KP_FLAG returns to 0 so it may be invoiced again.
    TZqFpgl::Delete(saved.invoiceId, QStringLiteral("收费员"));
    QCOMPARE(Scalar(QStringLiteral("select FP_NO || ' ' || YX_FLAG || ' ' || ZF_JBR from DEZU_YW_FPGL"))
                 .toString(),
             QStringLiteral("FPH1002 0 收费员"));
    QCOMPARE(Scalar(QStringLiteral("select KP_FLAG from DEZU_YW_SFRECORD")).toInt(), 0);

    const QString refusal = QStringLiteral("对不起，发票编号〖FPH1002〗已经作废，不能再使用！");
    TFeeSaveInput next = Collection(2, M("180"), Money(), M("180"));
    next.invoice = true;
    next.invoiceNo = QStringLiteral("FPH1002");
    next.invoiceAmount = M("180");
    QCOMPARE(RefusalOf([&] { TFeeSave::Run(next); }), refusal);
    TZqFpgl::Invoice again =
        Afterwards(saved.feeRecordId, QStringLiteral(" fph1002 "), QStringLiteral("180"));
    QCOMPARE(RefusalOf([&] { TZqFpgl::Issue(again); }),
             QStringLiteral("对不起，发票编号〖fph1002〗已经作废，不能再使用！"));
    // The refused fee save for subscriber 2 wrote no record, so only the first one exists.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD")).toInt(), 1);
    // Under a new number the record is invoiced again.
    again.fpNo = QStringLiteral("FPH1003");
    QCOMPARE(RefusalOf([&] { TZqFpgl::Issue(again); }), QString());
    QCOMPARE(
        Scalar(QStringLiteral("select group_concat(FP_NO || ':' || YX_FLAG) from DEZU_YW_FPGL")).toString(),
        QStringLiteral("FPH1002:0,FPH1003:1"));
}

// The change kept as prepayment is no part of the fee its record pays; it is invoiced when it
// pays the next fee. Over two years no invoice is for more than its fee, and the invoices add up
// to no more than the fees paid.
void tst_feeops::invoicesNeverExceedTheFees()
{
    AddUser(1, QStringLiteral("0"));
    // Year one: a fee of 180, 200 paid, 20 kept on the balance, no invoice at the desk.
    TFeeSaveInput first = Collection(1, M("180"), Money(), M("200"), true);
    // Dating the first save a year back puts the two fees into different years.
    first.date = QDate::currentDate().addYears(-1);
    const qint64 lastYear = TFeeSave::Run(first).feeRecordId;
    QCOMPARE(Balance(1), QStringLiteral("20.00"));
    // The record took 200 but offers only 180 for an invoice, because the 20 was kept on the
    // balance.
    QCOMPARE(TZqFpgl::OfferedAmount(lastYear).ToString(), QStringLiteral("180.00"));
    TZqFpgl::Invoice afterwards = Afterwards(lastYear, QStringLiteral("FP1"), QStringLiteral("200"));
    QCOMPARE(
        RefusalOf([&] { TZqFpgl::Issue(afterwards); }),
        QStringLiteral(
            "发票金额200.00元不能超过该收费记录的费用180.00元（余款作维护费预缴款，抵缴费用时再开票）！"));
    // One fen above the fee is enough for a refusal.
    afterwards.amount = QStringLiteral("180.01");
    QVERIFY(!RefusalOf([&] { TZqFpgl::Issue(afterwards); }).isEmpty());
    afterwards.amount = QStringLiteral("180");
    QCOMPARE(RefusalOf([&] { TZqFpgl::Issue(afterwards); }), QString());

    // Year two: the 20 pays towards the fee, 160 in money; the invoice is for the fee, once.
    TFeeSaveInput second = Collection(1, M("180"), M("20"), M("160"));
    second.invoice = true;
    second.invoiceNo = QStringLiteral("FP2");
    second.invoiceAmount = M("180.01");
    QCOMPARE(RefusalOf([&] { TFeeSave::Run(second); }),
             QStringLiteral("开票金额180.01元不能超过本次收费金额180.00元！"));
    second.invoiceAmount = M("180");
    TFeeSave::Run(second);

    const auto sum = [](const QString& sql) { return TAmountCheck::Stored(Scalar(sql)).ToString(); };
    // Two fees of 180 each: records, item rows net of reductions, and valid invoices all sum to
    // 360.
    QCOMPARE(sum(QStringLiteral("select sum(SFJE) from DEZU_YW_SFRECORD")), QStringLiteral("360.00"));
    QCOMPARE(sum(QStringLiteral("select sum(YSJE-JMJE) from DEZU_YW_SFJJ")), QStringLiteral("360.00"));
    QCOMPARE(sum(QStringLiteral("select sum(KPJE) from DEZU_YW_FPGL where YX_FLAG=1")),
             QStringLiteral("360.00"));

    // Money kept with no fee at all (a page without items) is no fee: nothing to invoice yet.
    TFeeSaveInput prepaid = Collection(1, Money(), Money(), M("50"), true);
    // Clearing the items leaves a save that only keeps money, so the record offers 0.00 and any
    // invoice amount is refused.
    prepaid.items.clear();
    const qint64 kept = TFeeSave::Run(prepaid).feeRecordId;
    QCOMPARE(TZqFpgl::OfferedAmount(kept).ToString(), QStringLiteral("0.00"));
    const TZqFpgl::Invoice none = Afterwards(kept, QStringLiteral("FP3"), QStringLiteral("50"));
    QCOMPARE(RefusalOf([&] { TZqFpgl::Issue(none); }),
             QStringLiteral(
                 "发票金额50.00元不能超过该收费记录的费用0.00元（余款作维护费预缴款，抵缴费用时再开票）！"));
}

void tst_feeops::approvalMovesTheStoredBalance()
{
    // Starting balance 40, one prepayment of 100, one refund of 150 and a prepayment that would
    // overflow the column.
    AddUser(1, QStringLiteral("40"));
    AddPrepayment(1, 1, QStringLiteral("100"));
    AddPrepayment(2, 1, QStringLiteral("150"), QStringLiteral("DEZU_YW_TKGL"));
    AddPrepayment(3, 1, QStringLiteral("99999999.99"));

    // 40 + 100 gives 140, and the prepayment is marked approved.
    TQtywRecords::Approve(TQtywRecords::Ysk, 1);
    QCOMPARE(Balance(1), QStringLiteral("140.00"));
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_YSKGL where YSKGL_ID=1")).toInt(), 1);

    // Returns the refusal text of an approval, empty when it went through.
    const auto refused = [](TQtywRecords::Kind kind, qint64 key) {
        try {
            TQtywRecords::Approve(kind, key);
        } catch (const TRefusal& e) {
            return e.Message();
        }
        return QString();
    };
    QCOMPARE(refused(TQtywRecords::Ysk, 1), QStringLiteral("对不起，该资料已审核！"));
    // The refund of 150 exceeds the balance of 140; the refusal leaves its STATE at 0 and the
    // balance unchanged.
    QCOMPARE(refused(TQtywRecords::Tk, 2),
             QStringLiteral("退款金额150.00元超过用户余额140.00元，不能审核！"));
    // 140 + 99999999.99 is beyond the column, so the approval is refused.
    QCOMPARE(refused(TQtywRecords::Ysk, 3), QStringLiteral("对不起，【余额】不能超过99999999.99！"));
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_TKGL where TKGL_ID=2")).toInt(), 0);
    QCOMPARE(Balance(1), QStringLiteral("140.00"));

    // A refund equal to the balance is accepted and brings it to exactly 0.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_TKGL set TKJE=140 where TKGL_ID=2")));
    TQtywRecords::Approve(TQtywRecords::Tk, 2);
    QCOMPARE(Balance(1), QStringLiteral("0.00"));
}

void tst_feeops::registrationRequiredFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("area");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");

    // An empty message means Complete is expected to succeed and write one fee record.
    QTest::newRow("complete") << "王五" << qint64(1) << "东街1号"
                              << "";
    // A name of spaces counts as empty.
    QTest::newRow("no name") << "  " << qint64(1) << "东街1号"
                             << "对不起，【用户名称】不能为空！";
    // Area 0 counts as no area chosen.
    QTest::newRow("no area") << "王五" << qint64(0) << "东街1号"
                             << "请选择正确的区域资料！";
    QTest::newRow("no address") << "王五" << qint64(1) << ""
                                << "对不起，【报装地址】不能为空！";
}

void tst_feeops::registrationRequiredFields()
{
    QFETCH(QString, name);
    QFETCH(qint64, area);
    QFETCH(QString, address);
    QFETCH(QString, message);
    // The row as the entity framework wrote it: Complete checks what is stored, too.
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NAME,BZDZ,QYID_YHGL,STATE,YE) "
                                      "values (5,?,?,?,-3,0)"),
                       {name, address, area}));
    // Subscriber 5 and area 1; the fee of 300 is saved only when Complete goes through.
    TRegistrationInput input{5, name, address, area, 0, Collection(5, M("300"), Money(), M("300"))};
    QString shown;
    try {
        TRegistration::Complete(input);
    } catch (const TRefusal& e) {
        shown = e.Message();
    }
    QCOMPARE(shown, message);
    // A refused registration leaves no fee record.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD")).toInt(),
             message.isEmpty() ? 1 : 0);

    // What the dialog holds and what is stored are checked alike.
    if (!message.isEmpty()) {
        // Blanks the stored fields while the dialog holds good values and no fee, so any refusal
        // here can come only from the stored row.
        QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set YH_NAME='',BZDZ='',QYID_YHGL=0")));
        input = {5, QStringLiteral("王五"), QStringLiteral("东街1号"), 1, 0, std::nullopt};
        QVERIFY_THROWS_EXCEPTION(TRefusal, TRegistration::Complete(input));
    }
}

void tst_feeops::cancellation_data()
{
    QTest::addColumn<bool>("settled");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("refusal");

    // STATE -3 is the state Complete leaves the subscriber in for these rows; -2 is expected to
    // refuse cancellation whether settled or not.
    QTest::newRow("not settled: everything goes") << false << -3 << "";
    // The refusal names today's date in ISO form, the date of the settlement this row makes.
    QTest::newRow("settled: refused, the money stays")
        << true << -3
        << QStringLiteral(
               "该用户的报装费用已在%1的日结中，不能取消申请！如确需取消，请先在日结资料中删除该日结，"
               "取消申请后再重新日结。")
               .arg(QDate::currentDate().toString(Qt::ISODate));
    QTest::newRow("construction applied") << false << -2 << "该用户已经申请报装施工，不能取消申请！";
    QTest::newRow("settled and applied") << true << -2 << "该用户已经申请报装施工，不能取消申请！";
}

// A registration paid with invoice FP007, beside another payment of the day; cancelled before
// or after the day's settlement.
void tst_feeops::cancellation()
{
    QFETCH(bool, settled);
    QFETCH(int, state);
    QFETCH(QString, refusal);

    AddUser(1, QStringLiteral("0"));
    // A second payment of 180.56 on the same day, so the settlement counts two records totalling
    // 350 + 180.56 = 530.56.
    TFeeSave::Run(Collection(1, M("180.56"), Money(), M("180.56")));
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NAME,BZDZ,QYID_YHGL,STATE,YE) "
                                      "values (5,'王五','东街1号',1,-3,0)")));
    TFeeSaveInput fee = Collection(5, M("350"), Money(), M("350"));
    fee.ywlb = QStringLiteral("报装");
    fee.invoice = true;
    fee.invoiceNo = QStringLiteral("FP007");
    fee.invoiceAmount = M("350");
    // Completes registration 5 with its fee of 350 and invoice FP007 in one call.
    TRegistration::Complete({5, QStringLiteral("王五"), QStringLiteral("东街1号"), 1, 0, fee});
    if (settled)
        TZqRjgl::Settle({0, QDate::currentDate(), QStringLiteral("收费员"), QString(),
                         TZqRjgl::Unsettled(QDate::currentDate())});
    // Sets the state each row names after registration and settlement, so cancellation is checked
    // from that state.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set STATE=? where YHGL_ID=5"), {state}));

    // The check shown to the clerk and the cancellation itself must give the same answer.
    QCOMPARE(TRegistration::CancelRefusal(5), refusal);
    QCOMPARE(RefusalOf([] { TRegistration::Cancel(5, QStringLiteral("收费员")); }), refusal);

    // 1 when the cancellation was refused and everything stays; 0 when the subscriber, its record
    // and its items are gone.
    const int kept = refusal.isEmpty() ? 0 : 1;
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_YHGL where YHGL_ID=5")).toInt(), kept);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD where YHID_SFRECORD=5")).toInt(),
             kept);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFJJ where YHID_SFJJ=5")).toInt(), kept);
    // The printed invoice stays: valid while the registration stands, voided by the clerk with it.
    QCOMPARE(Scalar(QStringLiteral("select YX_FLAG || ' ' || coalesce(ZF_JBR,'') || ' ' || "
                                   "substr(coalesce(ZF_DATE,''),1,10) from DEZU_YW_FPGL where FP_NO='FP007'"))
                 .toString(),
             kept ? QStringLiteral("1  ")
                  : QStringLiteral("0 收费员 ") + QDate::currentDate().toString(Qt::ISODate));
    // Its number is never issued again.
    QCOMPARE(TZqFpgl::NumberRefusal(QStringLiteral("FP007")),
             kept ? QStringLiteral("对不起，发票编号〖FP007〗已经使用！")
                  : QStringLiteral("对不起，发票编号〖FP007〗已经作废，不能再使用！"));
    // Subscriber 1's record always stays.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD")).toInt(), 1 + kept);
    if (settled) { // what the settlement stamped still adds up to what it says
        // Compares the count and total the settlement stored with the records still stamped with
        // its key.
        const auto row = m_db->Db().Query(QStringLiteral(
            "select g.HJCOUNT, g.HJJE, (select count(*) from DEZU_YW_SFRECORD r where r.RJ_ID=g.RJGL_ID), "
            "(select sum(SFJE) from DEZU_YW_SFRECORD r where r.RJ_ID=g.RJGL_ID) from DEZU_YW_RJGL g"));
        QVERIFY(row->next());
        QCOMPARE(row->value(0).toInt(), 2);
        QCOMPARE(row->value(2).toInt(), row->value(0).toInt());
        QCOMPARE(TAmountCheck::Stored(row->value(1)).ToString(), QStringLiteral("530.56"));
        QCOMPARE(TAmountCheck::Stored(row->value(3)).ToString(), QStringLiteral("530.56"));
    }
    // Deleting the settlement first, as the refusal advises, lets the cancellation go through and
    // leaves only the 180.56 of subscriber 1 unsettled.
    if (settled && state == -3) { // the advice followed: the settlement goes, then the registration
        TZqRjgl::Delete(Scalar(QStringLiteral("select RJGL_ID from DEZU_YW_RJGL")).toLongLong());
        QCOMPARE(RefusalOf([] { TRegistration::Cancel(5, QStringLiteral("收费员")); }), QString());
        QCOMPARE(TZqRjgl::Unsettled(QDate::currentDate()).total.ToString(), QStringLiteral("180.56"));
        // A voided invoice is not deleted in its turn.
        const qint64 voided = Scalar(QStringLiteral("select FPGL_ID from DEZU_YW_FPGL")).toLongLong();
        // Deleting a voided invoice is refused and the row stays.
        QCOMPARE(RefusalOf([voided] { TZqFpgl::Delete(voided, QStringLiteral("收费员")); }),
                 QStringLiteral("该发票已经作废，作废的发票不能删除！"));
        QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_FPGL")).toInt(), 1);
    }
}

void tst_feeops::amountsTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("sign");
    QTest::addColumn<QString>("amount"); // as taken; empty when refused
    QTest::addColumn<QString>("refusal");

    // Signs travel through the data as ints and are cast back to TAmountCheck::Sign in the test.
    const int any = int(TAmountCheck::Sign::Any);
    const int notNegative = int(TAmountCheck::Sign::NotNegative);
    const int positive = int(TAmountCheck::Sign::Positive);
    // clang-format off
    QTest::newRow("whole")                  << "100"            << notNegative << "100.00" << "";
    QTest::newRow("two decimals, spaces")   << " 12.30 "        << notNegative << "12.30"  << "";
    QTest::newRow("one decimal")            << "0.5"            << positive    << "0.50"   << "";
    // Zeros past the fen are accepted, whereas a nonzero third decimal is refused in the next row.
    QTest::newRow("zeros beyond the fen")   << "100.000"        << notNegative << "100.00" << "";
    QTest::newRow("signed")                 << "-5"             << any         << "-5.00"  << "";
    QTest::newRow("largest")                << "99999999.99"    << positive    << "99999999.99" << "";
    QTest::newRow("third decimal")          << "100.005"        << notNegative << "" << "对不起，【金额】最多两位小数！";
    QTest::newRow("below a fen")            << "0.001"          << positive    << "" << "对不起，【金额】最多两位小数！";
    // Exponent, grouping commas and blank text are all refused as not numeric rather than
    // converted.
    QTest::newRow("exponent")               << "1e12"           << notNegative << "" << "对不起，【金额】必须为数值！";
    QTest::newRow("grouped")                << "1,000"          << notNegative << "" << "对不起，【金额】必须为数值！";
    QTest::newRow("blank")                  << " "              << notNegative << "" << "对不起，【金额】必须为数值！";
    QTest::newRow("beyond the column")      << "99999999999999" << notNegative << "" << "对不起，【金额】不能超过99999999.99！";
    // Far beyond any 64-bit count of fen, yet refused with the same column message, not with an
    // overflow.
    QTest::newRow("beyond any amount")      << "100000000000000000000.00" << any   << "" << "对不起，【金额】不能超过99999999.99！";
    QTest::newRow("negative")               << "-0.01"          << notNegative << "" << "对不起，【金额】不能为负数！";
    QTest::newRow("zero where positive")    << "0.00"           << positive    << "" << "对不起，【金额】必须大于0！";
    // clang-format on
}

// Every amount a clerk types or a file holds is read by one rule: never rounded, never an
// exponent, within the column.
void tst_feeops::amountsTyped()
{
    QFETCH(QString, text);
    QFETCH(int, sign);
    QFETCH(QString, amount);
    QFETCH(QString, refusal);

    // Preset to -1 so a refusal can be shown to leave the output untouched.
    Money taken = M("-1");
    QCOMPARE(TAmountCheck::Refusal(text, QStringLiteral("金额"), TAmountCheck::Sign(sign), &taken), refusal);
    // Exact returns an empty result for text with more than two decimals.
    if (refusal.contains(QStringLiteral("两位小数")))
        QVERIFY(!TAmountCheck::Exact(text));
    if (refusal.isEmpty()) {
        QCOMPARE(taken.ToString(), amount);
        // Refusal, Exact and Typed must agree on the amount taken; Typed throws TRefusal where
        // Refusal returns text.
        QCOMPARE(TAmountCheck::Exact(text)->ToString(), amount);
        QCOMPARE(TAmountCheck::Typed(text, QStringLiteral("金额"), TAmountCheck::Sign(sign)).ToString(),
                 amount);
    } else {
        QCOMPARE(taken.ToString(), QStringLiteral("-1.00"));
        QVERIFY_THROWS_EXCEPTION(TRefusal,
                                 TAmountCheck::Typed(text, QStringLiteral("金额"), TAmountCheck::Sign(sign)));
    }

    // An agency row names the amount's fault beside its line.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // A subscriber of category 一般户 with no fee paid, so the only fault an agency row can have
    // comes from its amount.
    AddUser(1, QStringLiteral("0"));
    QList<TZqDsImport::Row> rows;
    QString error;
    // The row is tab-separated, so ReadText is expected to accept tabs as well as commas.
    QVERIFY2(
        TZqDsImport::ReadText(QStringLiteral("U1\t用户1\t%1\t%2\n").arg(text, today).toUtf8(), &rows, &error),
        qPrintable(error));
    TZqDsImport::Check(rows);
    // The row is checked with the name 收费金额 and a positive sign. An amount that passes still
    // differs from the standard 180.00, e.g. "100" gives the mismatch fault for 100.00.
    const QString rowFault =
        TAmountCheck::Refusal(text, QStringLiteral("收费金额"), TAmountCheck::Sign::Positive, nullptr);
    if (rowFault.isEmpty())
        QCOMPARE(rows.at(0).fault, QStringLiteral("收费金额%1元与维护费标准180.00元不符").arg(amount));
    else
        QVERIFY2(rowFault.contains(rows.at(0).fault), qPrintable(rows.at(0).fault));
}

void tst_feeops::importRanges()
{
    // The largest amount a column holds, as the standard of one category.
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("update DEZU_JB_YWSFFZGL set NEWBZ=99999999.99 where YWSFFZGL_ID="
                                      "(select YWSFFZGL_ID from V_DEZU_JB_SFBB_FZ where YWLB='收取维护费' "
                                      "and YHLB='宾馆酒店')")));
    // Subscriber 2 belongs to the category whose standard was raised to the largest column amount,
    // so its row of 99999999.99 passes.
    AddSubscriber(1, 1, QStringLiteral("一般户"));
    AddSubscriber(2, 1, QStringLiteral("宾馆酒店"));
    AddSubscriber(3, 1, QStringLiteral("一般户"));
    AddSubscriber(4, 1, QStringLiteral("一般户"));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QList<TZqDsImport::Row> rows = Checked({QStringLiteral("U1,用户1,180,%1").arg(today),
                                            QStringLiteral("U3,用户3,1800000000000,%1").arg(today),
                                            QStringLiteral("U4,用户4,92233720368547758.07,%1").arg(today),
                                            QStringLiteral("U2,用户2,99999999.99,%1").arg(today)});
    // Rows 2 and 3 exceed the column; rows 1 and 4 are good and are the two imported.
    QCOMPARE(Faults(rows), (QStringList{QString(), QStringLiteral("【收费金额】不能超过99999999.99"),
                                        QStringLiteral("【收费金额】不能超过99999999.99"), QString()}));
    const TZqDsImport::Outcome outcome = TZqDsImport::Save(rows, QStringLiteral("收费员"));
    QCOMPARE(outcome.imported, 2);
    QCOMPARE(outcome.refused.size(), 2);

    // The settlement after it still adds up.
    const TZqRjgl::Totals totals = TZqRjgl::Unsettled(QDate::currentDate());
    QCOMPARE(totals.count, 2);
    // 180 + 99999999.99 = 100000179.99. The total may go beyond one column's largest value and
    // still settle.
    QCOMPARE(totals.total.ToString(), QStringLiteral("100000179.99"));
    QCOMPARE(TZqRjgl::TotalsRefusal(totals), QString());
}

void tst_feeops::importChecksAsTheFeeDesk_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("paid"); // the date of a fee the desk took; empty for none
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("fault"); // empty: imported

    const QDate today = QDate::currentDate();
    const QString now = today.toString(Qt::ISODate);
    // 1 June of the previous year, a date always inside last year.
    const QString lastYear = QDate(today.year() - 1, 6, 1).toString(Qt::ISODate);
    const QString paidNow = QStringLiteral("该用户%1年的维护费已经缴纳").arg(today.year());
    const QString general = QStringLiteral("一般户");
    const QString poor = QStringLiteral("低保户");
    // clang-format off
    QTest::newRow("due, the standard")         << 1 << general << ""       << "180"    << now      << "";
    // The 低保户 standard is 90.00, so 90 is accepted there, while 180 from that category is refused.
    QTest::newRow("standard of its category")  << 1 << poor    << ""       << "90.00"  << now      << "";
    QTest::newRow("paid last year")            << 1 << general << lastYear << "180"    << now      << "";
    QTest::newRow("paid this year")            << 1 << general << now      << "180"    << now      << paidNow;
    // A row dated last year is refused when this year is already paid.
    QTest::newRow("paid, a row of last year")  << 1 << general << now      << "180"    << lastYear << paidNow;
    QTest::newRow("last year paid twice")      << 1 << general << lastYear << "180"    << lastYear
                                               << QStringLiteral("该用户%1年的维护费已经缴纳").arg(today.year() - 1);
    QTest::newRow("less than the standard")    << 1 << general << ""       << "150"    << now
                                               << "收费金额150.00元与维护费标准180.00元不符";
    QTest::newRow("more than the standard")    << 1 << general << ""       << "300.00" << now
                                               << "收费金额300.00元与维护费标准180.00元不符";
    QTest::newRow("another category's")        << 1 << poor    << ""       << "180"    << now
                                               << "收费金额180.00元与维护费标准90.00元不符";
    QTest::newRow("category without standard") << 1 << "特殊户" << ""      << "180"    << now
                                               << "用户类别“特殊户”没有维护费收费标准";
    QTest::newRow("suspended")                 << 2 << general << ""       << "180"    << now
                                               << "该用户不是正常状态（报停），不能收取维护费";
    QTest::newRow("transferred away")          << 4 << general << ""       << "180"    << now
                                               << "该用户不是正常状态（过户注销），不能收取维护费";
    QTest::newRow("cancelled")                 << 6 << general << ""       << "180"    << now
                                               << "该用户不是正常状态（消户注销），不能收取维护费";
    QTest::newRow("not connected yet")         << -2 << general << ""      << "180"    << now
                                               << "该用户不是正常状态（待施工），不能收取维护费";
    // Every fault of a row is named, joined by "；", in the order state, year paid, amount.
    QTest::newRow("suspended and paid")        << 2 << general << now      << "150"    << now
                                               << "该用户不是正常状态（报停），不能收取维护费；" + paidNow +
                                                  "；收费金额150.00元与维护费标准180.00元不符";
    // clang-format on
}

// A row is refused for what the fee desk would refuse, with its reason; a good row is stored
// as the fee desk stores a maintenance fee: the items of the standard, the year paid.
void tst_feeops::importChecksAsTheFeeDesk()
{
    QFETCH(int, state);
    QFETCH(QString, category);
    QFETCH(QString, paid);
    QFETCH(QString, amount);
    QFETCH(QString, date);
    QFETCH(QString, fault);

    // A fee the desk took on `paid`, when given, is what the year checks find.
    AddSubscriber(1, state, category);
    if (!paid.isEmpty())
        AddPaid(1, paid);
    QList<TZqDsImport::Row> rows = Checked({QStringLiteral("U1,用户1,%1,%2").arg(amount, date)});
    QCOMPARE(rows.at(0).fault, fault);

    const TZqDsImport::Outcome outcome = TZqDsImport::Save(rows, QStringLiteral("收费员"));
    // A faulty row is refused and not imported, and only imported rows are counted as agency
    // records.
    QCOMPARE(outcome.imported, fault.isEmpty() ? 1 : 0);
    QCOMPARE(AgencyRecords(), outcome.imported);
    if (!fault.isEmpty())
        return;
    // The year paid becomes the year of the row's date.
    QCOMPARE(Scalar(QStringLiteral("select LAST_SFYEAR from V_DEZU_YW_YHGL where YHGL_ID=1")).toInt(),
             QDate::fromString(date, Qt::ISODate).year());
    // Fen()/100 drops the fen, e.g. "90.00" is 9000 fen and gives 90, so the expected text matches
    // whole-yuan standards.
    QCOMPARE(Scalar(QStringLiteral("select group_concat(SFXM_SFJJ||' '||YSJE||' '||YWLB) from DEZU_YW_SFJJ"))
                 .toString(),
             QStringLiteral("维护费 %1 收取维护费").arg(TAmountCheck::Stored(amount).Fen() / 100));
    // An imported fee takes nothing from or to the balance.
    QCOMPARE(Balance(1), QStringLiteral("0.00"));
}

// Two rows of one subscriber and year: the second is refused. A file imported again is told
// as such, row by row.
void tst_feeops::importPaysAYearOnce()
{
    AddSubscriber(1, 1, QStringLiteral("一般户"));
    AddSubscriber(2, 1, QStringLiteral("一般户"));
    const QDate today = QDate::currentDate();
    const QString now = today.toString(Qt::ISODate);
    const QStringList file{QStringLiteral("U1,用户1,180,%1").arg(now),
                           QStringLiteral("U2,用户2,180,%1").arg(now),
                           QStringLiteral("U1,用户1,180,%1").arg(now)};
    // The third row repeats the first; its fault names the first row and the year.
    QList<TZqDsImport::Row> rows = Checked(file);
    QCOMPARE(Faults(rows), (QStringList{QString(), QString(),
                                        QStringLiteral("第1行已收取该用户%1年的维护费").arg(today.year())}));
    QCOMPARE(TZqDsImport::Save(rows, QStringLiteral("收费员")).imported, 2);

    const QString before = QStringLiteral("已导入过该代收记录");
    // Checking the saved file again marks all three rows as imported before, and the count stays
    // 2.
    QCOMPARE(Faults(Checked(file)), (QStringList{before, before, before}));
    QCOMPARE(AgencyRecords(), 2);
}

// The save checks every row again under the write lock: a row that turned bad since the check
// (the fee desk took the fee meanwhile) refuses the save with its line, and nothing is written.
void tst_feeops::importSaveChecksAgain()
{
    AddSubscriber(1, 1, QStringLiteral("一般户"));
    AddSubscriber(2, 1, QStringLiteral("一般户"));
    const QDate today = QDate::currentDate();
    const QString now = today.toString(Qt::ISODate);
    QList<TZqDsImport::Row> rows =
        Checked({QStringLiteral("U1,用户1,180,%1").arg(now), QStringLiteral("U2,用户2,180,%1").arg(now)});
    QCOMPARE(Faults(rows), (QStringList{QString(), QString()}));

    // The fee desk takes subscriber 1's fee between the check and the save.
    TFeeSave::CollectMaintenance(Collection(1, M("180"), Money(), M("180")), QString());
    const QString paid = QStringLiteral("该用户%1年的维护费已经缴纳").arg(today.year());
    // One changed row refuses the whole save and lists each changed row with its number and fault.
    QCOMPARE(RefusalOf([&] { TZqDsImport::Save(rows, QStringLiteral("收费员")); }),
             QStringLiteral(
                 "保存前重新检查，1 条代收记录的检查结果已改变，没有保存任何代收记录。请核对后再次保存：\n"
                 "第1行 U1：") +
                 paid);
    QCOMPARE(AgencyRecords(), 0);
    // The refused save has updated the faults in place, so a second save runs with the rows as
    // they now are.
    QCOMPARE(Faults(rows), (QStringList{paid, QString()}));

    // Shown as they are now, the rows save.
    const TZqDsImport::Outcome outcome = TZqDsImport::Save(rows, QStringLiteral("收费员"));
    QCOMPARE(outcome.imported, 1);
    QCOMPARE(outcome.refused.size(), 1);
    QCOMPARE(AgencyRecords(), 1);
}

void tst_feeops::importSizeBound_data()
{
    QTest::addColumn<qint64>("bytes"); // limits
    QTest::addColumn<qint64>("lines");
    QTest::addColumn<int>("rows"); // in the file
    QTest::addColumn<bool>("lastBreak");
    QTest::addColumn<QString>("error");

    const QString tooLong = QStringLiteral("导入文件超过了每个代收文件 3 行的上限，请分成几个文件导入！");
    // Exactly at the line limit is accepted, with or without a final line break.
    QTest::newRow("lines at the limit") << qint64(1 << 20) << qint64(3) << 3 << true << "";
    QTest::newRow("last line unbroken") << qint64(1 << 20) << qint64(3) << 3 << false << "";
    // A fourth line is refused whether or not it ends with a break.
    QTest::newRow("a line beyond") << qint64(1 << 20) << qint64(3) << 4 << true << tooLong;
    QTest::newRow("unbroken line beyond") << qint64(1 << 20) << qint64(3) << 4 << false << tooLong;
    // 27 bytes a row: 38,837 of them are one byte more than 1 MB.
    QTest::newRow("bytes beyond") << qint64(1 << 20) << qint64(100000) << 38837 << false
                                  << "导入文件超过了每个代收文件 1 MB 的上限，请分成几个文件导入！";
}

// A file beyond the limits is refused before a row of it is checked, its refusal naming the
// limit.
void tst_feeops::importSizeBound()
{
    QFETCH(qint64, bytes);
    QFETCH(qint64, lines);
    QFETCH(int, rows);
    QFETCH(bool, lastBreak);
    QFETCH(QString, error);

    // Limits are process-wide; cleanup clears them.
    TZqDsImport::SetLimits({bytes, lines});
    QByteArray text;
    for (int i = 1; i <= rows; ++i)
        text += QStringLiteral("U%1,用户%1,180,2026-01-01\n").arg(i, 4, 10, QLatin1Char('0')).toUtf8();
    if (!lastBreak)
        text.chop(1);
    const QString file = m_db->WriteFile(QStringLiteral("代收.txt"), text);
    QList<TZqDsImport::Row> read;
    QString said;
    int checked = 0;
    // The progress callback counts its calls and always continues. An accepted file is expected to
    // report once, and a refused one never, since it is refused before any row is checked.
    QCOMPARE(TZqDsImport::Load(file, &read, &said, [&](qint64, qint64) { return ++checked, true; }),
             error.isEmpty());
    QCOMPARE(said, error);
    // A refused file yields no rows at all.
    QCOMPARE(read.size(), error.isEmpty() ? rows : 0);
    QCOMPARE(checked, error.isEmpty() ? 1 : 0);
}

// The job saves on a connection and in a thread of its own: the program's connection holds no
// transaction while the save's is open, and the rows are written when the job ends.
void tst_feeops::importWritesBeside()
{
    AddSubscribers(3);
    const QString now = QDate::currentDate().toString(Qt::ISODate);
    QList<TZqDsImport::Row> rows =
        Checked({QStringLiteral("U1,用户1,180,%1").arg(now), QStringLiteral("U2,用户2,180,%1").arg(now),
                 QStringLiteral("U3,用户3,180,%1").arg(now)});
    bool beside = false;
    bool open = false;
    bool programWriting = true;
    // Runs inside the save and records which thread and connection it runs on and which of them
    // hold a transaction.
    TZqDsImport::SetSaveHook([&](TDBAction& db) {
        // True only off the main thread and on a connection other than the program's.
        beside = QThread::currentThread() != QCoreApplication::instance()->thread() && &db != CurDBAction;
        open = db.InTransaction();
        programWriting = CurDBAction->InTransaction();
    });
    // The job runs on its own, so the test waits up to 60 s for it to finish.
    const auto job = TZqDsImportJob::Save(rows, QStringLiteral("收费员"));
    QVERIFY(job->Wait(60000));
    QCOMPARE(job->CurrentState(), TZqDsImportJob::Done);
    QVERIFY(beside);
    QVERIFY(open);
    QVERIFY(!programWriting);
    QCOMPARE(job->Outcome().imported, 3);
    QCOMPARE(AgencyRecords(), 3);
    // All three records carry the one clerk name given to the save.
    QCOMPARE(Scalar(QStringLiteral("select count(distinct SF_JBR) from DEZU_YW_SFRECORD")).toInt(), 1);
}

// The program's end cancels work beside the window without waiting for it: a save under way
// stops at its next row and writes nothing.
void tst_feeops::programEndCancelsTheImport()
{
    AddSubscribers(2);
    const QString now = QDate::currentDate().toString(Qt::ISODate);
    const QList<TZqDsImport::Row> rows =
        Checked({QStringLiteral("U1,用户1,180,%1").arg(now), QStringLiteral("U2,用户2,180,%1").arg(now)});
    // The hook signals `reached` and then blocks on `released`, holding the save at a known point.
    QSemaphore reached;
    QSemaphore released;
    TZqDsImport::SetSaveHook([&](TDBAction&) {
        reached.release();
        released.acquire();
    });
    const auto job = TZqDsImportJob::Save(rows, QStringLiteral("收费员"));
    // The cancel must come after the save has started and before it is released, so the job meets
    // it at its next row.
    QVERIFY(reached.tryAcquire(1, 60000));
    TCancelHandle::CancelAll();
    released.release();
    QVERIFY(job->Wait(60000));
    QCOMPARE(job->CurrentState(), TZqDsImportJob::Cancelled);
    // A cancelled job reports TZqDsImport::kCancelled and writes nothing.
    QCOMPARE(job->Message(), TZqDsImport::kCancelled);
    QCOMPARE(AgencyRecords(), 0);
}

void tst_feeops::cancelledImportSavesNothing()
{
    AddSubscribers(2000);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QByteArray text;
    for (int i = 1; i <= 2000; ++i)
        text += QStringLiteral("U%1,用户%1,180,%2\n").arg(i).arg(today).toUtf8();
    QList<TZqDsImport::Row> rows;
    QString error;
    QVERIFY(TZqDsImport::ReadText(text, &rows, &error));
    QList<qsizetype> told;
    // Progress stops when the callback returns false: with total 2000 the callback stops at done
    // 1000, so Check returns false and the last report is 1000.
    QVERIFY(!TZqDsImport::Check(rows, QDate::currentDate(), [&](qsizetype done, qsizetype total) {
        told << done;
        return done < total / 2;
    }));
    QCOMPARE(told.first(), 0);
    QCOMPARE(told.last(), 1000);
    // Checking again without a callback runs to the end.
    QVERIFY(TZqDsImport::Check(rows));
    // Cancelled among the writes: the rows written so far go back.
    const auto cancelAt = [](qsizetype at) { return [at](qsizetype done, qsizetype) { return done < at; }; };
    // The save reports progress up to 4000 for these 2000 rows. Stopping at 500, 3500 or 4000
    // cancels the save, and the rows already written are rolled back.
    for (const qsizetype at : {qsizetype(500), qsizetype(3500), qsizetype(4000)}) {
        QCOMPARE(RefusalOf([&] { TZqDsImport::Save(rows, QStringLiteral("收费员"), cancelAt(at)); }),
                 TZqDsImport::kCancelled);
        QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD")).toInt(), 0);
        QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFJJ")).toInt(), 0);
    }
    // A callback that would stop only at 4001 never stops, so all 2000 rows are saved.
    QCOMPARE(TZqDsImport::Save(rows, QStringLiteral("收费员"), cancelAt(4001)).imported, 2000);
}

void tst_feeops::settlementSkipsNoAmountIntoOverflow()
{
    // Rows stored before amounts were checked: they are named, and the sum does not overflow.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Written directly, past any amount check. 92233720368547758.07 is the largest amount a signed
    // 64-bit count of fen holds, so adding anything to it would overflow.
    for (const auto& [id, amount] : {std::pair{1, QStringLiteral("180")},
                                     {2, QStringLiteral("92233720368547758.07")},
                                     {3, QStringLiteral("92233720368547758.07")}})
        QVERIFY_SQL(m_db->Db().Run(
            QStringLiteral("insert into DEZU_YW_SFRECORD (SFRECORD_ID,YHID_SFRECORD,SFJE,SF_DATE,Yw_Type) "
                           "values (?,1,?,?,'收取维护费')"),
            {id, amount, today}));
    const TZqRjgl::Totals totals = TZqRjgl::Unsettled(QDate::currentDate());
    QCOMPARE(totals.count, 3);
    // The two huge rows are counted as out of range and kept out of the total, leaving 180.00.
    QCOMPARE(totals.outOfRange, 2);
    QCOMPARE(totals.total.ToString(), QStringLiteral("180.00"));
    QCOMPARE(TZqRjgl::TotalsRefusal(totals), QStringLiteral("有 2 条收费记录的金额超出范围，不能日结！"));
    // Stamping totals that have out-of-range rows is expected to be refused.
    QVERIFY(!TZqRjgl::Stamp(7, QDate::currentDate(), totals));
}

void tst_feeops::twoWorkstations_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("balance");

    // 2000 - 15 x 30 + 15 x 10; 2000 - 30 x 30.
    QTest::newRow("collection and prepayment approval") << "--collect"
                                                        << "--approve"
                                                        << "1700.00";
    QTest::newRow("two collections") << "--collect"
                                     << "--collect"
                                     << "1100.00";
}

void tst_feeops::twoWorkstations()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    AddUser(1, QStringLiteral("2000"));
    // Prepayments 1..15 of 10 each, one for every approval a child performs.
    for (int i = 1; i <= kActsPerProcess; ++i)
        AddPrepayment(i, 1, QStringLiteral("10"));

    QList<QProcess*> children;
    // Each child is this binary started with the database file, its act and first key "1", which
    // main hands to Workstation.
    for (const QString& act : {first, second}) {
        auto* process = new QProcess(this);
        process->start(QCoreApplication::applicationFilePath(),
                       {m_db->DatabaseFile(), act, QStringLiteral("1")});
        children << process;
    }
    for (QProcess* process : children) {
        // Each child has up to 120 s; a nonzero exit fails the test with the child's error output.
        QVERIFY(process->waitForFinished(120000));
        QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
        // Deleted as soon as it is checked, although the process was also given this object as
        // parent.
        delete process;
    }
    QTEST(Balance(1), "balance");
    // Only collecting children write fee records, 15 each.
    const int collections = (first == QStringLiteral("--collect")) + (second == QStringLiteral("--collect"));
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD")).toInt(),
             collections * kActsPerProcess);
}

int main(int argc, char** argv)
{
    // Exactly four arguments with a workstation act make this run a child, never the test suite.
    if (argc == 4 && (qstrcmp(argv[2], "--collect") == 0 || qstrcmp(argv[2], "--approve") == 0))
        return RunTestWorkstation(argc, argv, 4, Workstation);
    QCoreApplication app(argc, argv);
    tst_feeops test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_feeops.moc"
