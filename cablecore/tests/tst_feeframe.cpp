/*
 * Drives the fee-collection frame and its item dialog against a fresh test database, checking what
 * the screen shows and what a save writes. Each slot builds a frame under a host widget, seeds it
 * through InitShow, fills its edits and boxes, and calls SaveData; the frame is then judged by its
 * labels and edits and by the rows it leaves behind. Footprint snapshots every table a save may
 * touch, so a refused, abandoned, rolled-back or failed save can be shown to write nothing at all.
 * Data-driven slots pair a `_data` table of cases with one routine that replays each row, and
 * init/cleanup give every slot its own database and host.
 */
#include "DataSet.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TDbTransaction.h"
#include "TFrameSf.h"
#include "TZqCzy.h"
#include "TZqDBGrid.h"
#include "TZqDezuSfxm.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmSfxm_Add.h"
#include "UserEvents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

const QString kInstall = QStringLiteral("报装");
const QString kMaintenance = QStringLiteral("收取维护费");
const QString kOrdinary = QStringLiteral("一般户");
const QString kNoStandards = QStringLiteral("无标准户");

// Runs a scalar query through the current database action and reads the single value as an
// integer, for row counts.
qint64 Count(const QString& sql, const SqlParams& params = {})
{
    return CurDBAction->Scalar(sql, params).toLongLong();
}

// Reads one money column and renders it the way the frame shows amounts, so stored values compare
// as text with the screen.
QString Amount(const QString& sql, const SqlParams& params = {})
{
    const QVariant value = CurDBAction->Scalar(sql, params);
    // A missing or NULL value gives an empty string, which the case tables use to mean "no such
    // row".
    if (!value.isValid() || value.isNull())
        return QString();
    // A value that cannot be parsed maps to a fixed negative amount that no case expects, so the
    // comparison fails visibly instead of dereferencing an empty optional.
    return Money::Parse(value.toString()).value_or(Money::FromFen(-999999)).ToString();
}

// Everything a fee save may write, to show that a refused or abandoned save wrote nothing.
QStringList Footprint()
{
    // Three row counts, then every subscriber's balance and both ID-generator tables concatenated.
    // Any key a save draws from the generators therefore also shows as a change.
    QStringList lines;
    for (const QString& sql :
         {QStringLiteral("select count(*) from DEZU_YW_SFJJ"),
          QStringLiteral("select count(*) from DEZU_YW_SFRECORD"),
          QStringLiteral("select count(*) from DEZU_YW_FPGL"),
          QStringLiteral("select group_concat(YHGL_ID || ':' || YE) from DEZU_YW_YHGL"),
          QStringLiteral("select group_concat(TbName || IdName || CurId) from Zq_Db_TbIdData"),
          QStringLiteral("select group_concat(IDTable || IDName || IDValue) from ZQS_SYS_ID")})
        lines << CurDBAction->Scalar(sql).toString();
    return lines;
}

// "300-100,50" -> items of receivable 300 with reduction 100 and 50 without.
QList<TSfxmItem> Items(const QString& text)
{
    // A part without a dash takes its reduction from the default "0", and empty parts are skipped,
    // so "" yields no items at all.
    QList<TSfxmItem> items;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList amounts = part.split(u'-');
        TSfxmItem item;
        // Names are numbered from 1 in input order; the sequence number itself is left for the
        // item list to assign.
        item.SFXM_SFJJ = QStringLiteral("项目%1").arg(items.size() + 1);
        item.YSJE = *Money::Parse(amounts.value(0));
        item.JMJE = Money::Parse(amounts.value(1, QStringLiteral("0"))).value_or(Money());
        items << item;
    }
    return items;
}

// Renders each item as "sequence name receivable" so a whole list compares as one string list; the
// reduction is not part of the text.
QStringList Names(const TZqDezuSfxm& sfxm)
{
    QStringList names;
    for (const TSfxmItem& item : sfxm.Items())
        names << QStringLiteral("%1 %2 %3").arg(item.XH_SFJJ).arg(item.SFXM_SFJJ, item.YSJE.ToString());
    return names;
}

} // namespace

class tst_feeframe : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void save_data();
    void save();
    void seeding_data();
    void seeding();
    void savedItemsAreFoundAgain();
    void clerkIsTheOperator();
    void secondInitShow();
    void itemButtons();
    void changeFollowsPaidAfterRefusal();
    void invoiceAmount_data();
    void invoiceAmount();
    void itemDialogRefusesUnsoundAmounts_data();
    void itemDialogRefusesUnsoundAmounts();
    void closingUnsavedWritesNothing();
    void saveJoinsCallersTransaction();
    void failedWriteLeavesNothing();

private:
    TFrameSf* MakeFrame();
    void AddUser(qint64 id, const QString& category, const QString& balance);

    // Recreated by init for each slot, so no slot sees another's rows or ID counters.
    std::unique_ptr<TestDatabase> m_db;
    // Parent of every frame; resetting it destroys the frame.
    std::unique_ptr<QWidget> m_host;
};

void tst_feeframe::init()
{
    // A new database per slot; subscriber 1, an ordinary subscriber with balance 0, is the one
    // most slots collect from.
    m_db = std::make_unique<TestDatabase>();
    m_host = std::make_unique<QWidget>();
    AddUser(1, kOrdinary, QStringLiteral("0"));
}

void tst_feeframe::cleanup()
{
    // The host goes first so its frame is destroyed while the database it may still touch exists;
    // the last check then confirms that no window outlived the slot.
    m_host.reset();
    m_db.reset();
    QVERIFY_NO_WINDOW_LEFT();
}

void tst_feeframe::AddUser(qint64 id, const QString& category, const QString& balance)
{
    // Balances are passed as text, so a case can store exactly the digits it wants.
    QVERIFY_SQL(m_db->Db().Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, YHLB, STATE, YE) "
                       "values (?, ?, ?, ?, 1, ?)"),
        {id, QStringLiteral("U%1").arg(id), QStringLiteral("用户%1").arg(id), category, balance}));
}

TFrameSf* tst_feeframe::MakeFrame()
{
    // Every frame is opened in add mode as a child of the host.
    return TFrameSf::FrameShow(m_host.get(), faAdd);
}

void tst_feeframe::save_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<bool>("invoice");
    QTest::addColumn<QString>("invoiceNo");
    QTest::addColumn<QString>("receivable");
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("change");
    // Newly added rows are read in the frame's own renderings: fixed two decimals, with a
    // shortfall shown as a message in the change box.
    QTest::addColumn<QString>("newBalance"); // after the save (the old one when refused)
    QTest::addColumn<QString>("sfje");       // empty: no fee record
    QTest::addColumn<QString>("kpje");       // empty: no invoice row
    QTest::addColumn<QString>("refusal");    // part of the message; empty: saved

    // Sample case "change kept as prepayment": fee 50, balance 20, so actual 30; paying 50 leaves
    // 20 of change, which is kept, giving balance 20, fee record 50 and an invoice of the actual
    // 30.
    const QString fp = QStringLiteral("FP001");
    // clang-format off
    QTest::newRow("registration paid exactly")      << "300,50"    << "0"  << "350"  << false << true  << fp << "350.00" << "350.00" << "0.00"   << "0.00"  << "350.00" << "350.00" << "";
    // Keeping the change turns it into prepaid balance, so the fee record holds all 50 taken in
    // cash.
    QTest::newRow("change kept as prepayment")      << "50"        << "20" << "50"   << true  << true  << fp << "50.00"  << "30.00"  << "0.00"   << "20.00" << "50.00"  << "30.00"  << "";
    // When the 20 is handed back, only the 30 actually due is recorded.
    QTest::newRow("change handed back")             << "50"        << "20" << "50"   << false << true  << fp << "50.00"  << "30.00"  << "20.00"  << "0.00"  << "30.00"  << "30.00"  << "";
    // Paying exactly the actual amount leaves no change, so the keep box makes no difference, as
    // the next row shows.
    QTest::newRow("exact payment uses the balance") << "50"        << "20" << "30"   << false << false << "" << "50.00"  << "30.00"  << "0.00"   << "0.00"  << "30.00"  << ""       << "";
    QTest::newRow("exact payment, box checked")     << "50"        << "20" << "30"   << true  << false << "" << "50.00"  << "30.00"  << "0.00"   << "0.00"  << "30.00"  << ""       << "";
    QTest::newRow("reduction")                      << "300-100,50" << "0" << "250"  << false << true  << fp << "250.00" << "250.00" << "0.00"   << "0.00"  << "250.00" << "250.00" << "";
    // The fen amounts add exactly because Money is used throughout, not floating point.
    QTest::newRow("fen add up exactly")             << "0.10,0.20" << "0"  << "0.3"  << false << false << "" << "0.30"   << "0.30"   << "0.00"   << "0.00"  << "0.30"   << ""       << "";
    // A balance larger than the fee pays all of it; the rest stays on the balance, never as change.
    QTest::newRow("balance covers it, nothing paid")<< "180"       << "260" << "0"   << false << false << "" << "180.00" << "0.00"   << "0.00"   << "80.00" << "0.00"   << ""       << "";
    // Balance 80 pays the fee of 50 in full, leaving 30; the 10 paid in cash is handed back, so
    // nothing is recorded as collected.
    QTest::newRow("balance covers it, cash back")   << "50"        << "80" << "10"   << false << false << "" << "50.00"  << "0.00"   << "10.00"  << "30.00" << "0.00"   << ""       << "";
    // The same 10 kept instead raises the balance to 40 and is recorded as the amount collected.
    QTest::newRow("balance covers it, cash kept")   << "50"        << "80" << "10"   << true  << false << "" << "50.00"  << "0.00"   << "0.00"   << "40.00" << "10.00"  << ""       << "";
    QTest::newRow("balance covers it exactly")      << "10"        << "10" << ""     << false << true  << fp << "10.00"  << "0.00"   << ""       << "0.00"  << "0.00"   << "0.00"   << "";
    // A debt of 20 is added to the fee, so 70 is due and clears the balance to 0.
    QTest::newRow("debt paid with the fee")         << "50"        << "-20" << "70"  << false << false << "" << "50.00"  << "70.00"  << "0.00"   << "0.00"  << "70.00"  << ""       << "";
    QTest::newRow("no items, nothing paid")         << ""          << "0"  << ""     << false << false << "" << "0.00"   << "0.00"   << ""       << "0.00"  << "0.00"   << ""       << "";
    // Refused cases keep the old balance and expect the shortfall or error text in the last
    // message shown.
    QTest::newRow("underpayment")                   << "50"        << "20" << "20"   << false << true  << fp << "50.00"  << "30.00"  << "还差 10.00 元" << "20.00" << "" << "" << "还差 10.00 元";
    QTest::newRow("nothing paid, something due")    << "50"        << "0"  << ""     << false << false << "" << "50.00"  << "50.00"  << ""       << "0.00"  << ""       << ""       << "还差 50.00 元";
    QTest::newRow("paid is no number")              << "50"        << "0"  << "abc"  << false << false << "" << "50.00"  << "50.00"  << ""       << "0.00"  << ""       << ""       << "【实收金额】必须为数值";
    QTest::newRow("paid with three decimals")       << "50"        << "0"  << "50.005" << false << false << "" << "50.00" << "50.00"  << ""       << "0.00"  << ""       << ""       << "【实收金额】最多两位小数";
    QTest::newRow("paid as an exponent")            << "50"        << "0"  << "1e12" << false << false << "" << "50.00"  << "50.00"  << ""       << "0.00"  << ""       << ""       << "【实收金额】必须为数值";
    QTest::newRow("paid with trailing zeros")       << "50"        << "0"  << "50.000" << false << false << "" << "50.00" << "50.00" << "0.00"   << "0.00"  << "50.00"  << ""       << "";
    QTest::newRow("paid is negative")               << ""          << "0"  << "-5"   << false << false << "" << "0.00"   << "0.00"   << ""       << "0.00"  << ""       << ""       << "【实收金额】不能为负数";
    // "2O" is not a number, so the database row gets 0 while the frame is handed the raw text and
    // must refuse it.
    QTest::newRow("balance is no number")           << "50"        << "2O" << "50"   << false << false << "" << "50.00"  << "50.00"  << "0.00"   << "0.00"  << ""       << ""       << "上次余额不是有效的数字";
    // An invoice number made of one space counts as no number.
    QTest::newRow("invoice without its number")     << "50"        << "0"  << "50"   << false << true  << " " << "50.00" << "50.00"  << "0.00"   << "0.00"  << ""       << ""       << "请输入发票编号";
    // clang-format on
}

void tst_feeframe::save()
{
    QFETCH(QString, items);
    QFETCH(QString, balance);
    QFETCH(QString, paid);
    QFETCH(bool, keep);
    QFETCH(bool, invoice);
    QFETCH(QString, invoiceNo);
    QFETCH(QString, receivable);
    QFETCH(QString, actual);
    QFETCH(QString, change);
    QFETCH(QString, newBalance);
    QFETCH(QString, sfje);
    QFETCH(QString, kpje);
    QFETCH(QString, refusal);

    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set YE=? where YHGL_ID=1"),
                               {Money::Parse(balance) ? balance : QStringLiteral("0")}));
    TFrameSf* frame = MakeFrame();
    // The no-standards category seeds no items, so the list holds exactly what the case adds.
    frame->InitShow(kMaintenance, QStringLiteral("1"), kNoStandards, QStringLiteral("用户1"), balance);
    QCOMPARE(frame->Sfxm()->Count(), 0);
    for (const TSfxmItem& item : Items(items))
        frame->Sfxm()->AddItem(item);
    frame->PaidEdit()->setText(paid);
    // setText alone does not emit editingFinished, so the signal is raised by hand to make the
    // frame recompute change and balance.
    emit frame->PaidEdit()->editingFinished();
    frame->KeepChangeBox()->setChecked(keep);
    frame->InvoiceBox()->setChecked(invoice);
    frame->InvoiceNoEdit()->setText(invoiceNo);

    QCOMPARE(frame->ReceivableLabel()->text(), receivable);
    QCOMPARE(frame->ActualEdit()->text(), actual);
    QCOMPARE(frame->ChangeEdit()->text(), change);
    // On a refusal the balance-left label is not checked, since the frame may show a figure it
    // will not store.
    if (refusal.isEmpty()) // what the page shows is what the save stores
        QCOMPARE(frame->BalanceLeftLabel()->text(), newBalance);

    // Snapshot taken right before the save, so a refusal must leave every counted table exactly as
    // it was.
    const QStringList before = Footprint();
    m_db->Messages().Clear();
    const bool saved = frame->SaveData();
    QCOMPARE(saved, refusal.isEmpty());
    // Checked on both paths: the stored balance moves only when the save succeeds.
    QCOMPARE(Amount(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=1")), newBalance);
    if (!saved) {
        QVERIFY2(m_db->Messages().LastText().contains(refusal), qPrintable(m_db->Messages().LastText()));
        QCOMPARE(Footprint(), before);
        return;
    }
    // A successful save shows no message box at all.
    QVERIFY(m_db->Messages().shown.isEmpty());
    QCOMPARE(Count(QStringLiteral("select count(*) from DEZU_YW_SFRECORD")), 1);
    DataSet record(&m_db->Db(), nullptr);
    record.SetSQL(QStringLiteral("select * from DEZU_YW_SFRECORD"));
    record.Open();
    // The key the frame reports is the one its fee record got, and the remaining checks use it to
    // find the item and invoice rows.
    QCOMPARE(record.FieldByName(QStringLiteral("SFRECORD_ID")).AsString(), frame->FeeRecordKey());
    QCOMPARE(Amount(QStringLiteral("select SFJE from DEZU_YW_SFRECORD")), sfje);
    QCOMPARE(frame->Sfje(), sfje);
    QCOMPARE(record.FieldByName(QStringLiteral("YHID_SFRECORD")).AsInteger(), 1);
    QCOMPARE(record.FieldByName(QStringLiteral("Yw_Type")).AsString(), kMaintenance);
    QCOMPARE(record.FieldByName(QStringLiteral("SFFS")).AsString(), QStringLiteral("现金"));
    // The fee date is today's date in ISO form.
    QCOMPARE(record.FieldByName(QStringLiteral("SF_DATE")).AsString(),
             QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(record.FieldByName(QStringLiteral("KP_FLAG")).AsInteger(), kpje.isEmpty() ? 0 : 1);
    // Each added item is written once, tied to this fee record, this subscriber and this business
    // type.
    QCOMPARE(Count(QStringLiteral(
                       "select count(*) from DEZU_YW_SFJJ where SFID_SFJJ=? and YHID_SFJJ=1 and YWLB=?"),
                   {frame->FeeRecordKey(), kMaintenance}),
             Items(items).size());
    QCOMPARE(Count(QStringLiteral("select count(*) from DEZU_YW_FPGL")), kpje.isEmpty() ? 0 : 1);
    if (!kpje.isEmpty()) {
        DataSet fp(&m_db->Db(), nullptr);
        fp.SetSQL(QStringLiteral("select * from DEZU_YW_FPGL"));
        fp.Open();
        QCOMPARE(Amount(QStringLiteral("select KPJE from DEZU_YW_FPGL")), kpje);
        QCOMPARE(fp.FieldByName(QStringLiteral("OBJ_ID")).AsString(), frame->FeeRecordKey());
        QCOMPARE(fp.FieldByName(QStringLiteral("OBJ_TYPE")).AsString(), kMaintenance);
        QCOMPARE(fp.FieldByName(QStringLiteral("FP_NO")).AsString(), invoiceNo);
        QCOMPARE(fp.FieldByName(QStringLiteral("CPR")).AsString(), QStringLiteral("用户1"));
        QCOMPARE(fp.FieldByName(QStringLiteral("YX_FLAG")).AsInteger(), 1);
    }
    // The same payment is never written twice.
    QVERIFY(!frame->SaveData());
    QCOMPARE(Count(QStringLiteral("select count(*) from DEZU_YW_SFRECORD")), 1);
}

void tst_feeframe::seeding_data()
{
    QTest::addColumn<QString>("ywlb");
    QTest::addColumn<QString>("yhlb");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("receivable");

    // Ordinary subscribers get the standard items for the business type, numbered from 1.
    QTest::newRow("registration, ordinary subscriber")
        << kInstall << kOrdinary << QStringList{"1 初装费 300.00", "2 材料费 50.00"} << "350.00";
    QTest::newRow("maintenance, ordinary subscriber")
        << kMaintenance << kOrdinary << QStringList{"1 维护费 180.00"} << "180.00";
    // A category without standards, or a business word no standard names, seeds an empty list with
    // 0.00 due.
    QTest::newRow("category without standards") << kInstall << kNoStandards << QStringList() << "0.00";
    QTest::newRow("business word not in the business types")
        << QStringLiteral("装机") << kOrdinary << QStringList() << "0.00";
}

void tst_feeframe::seeding()
{
    QFETCH(QString, ywlb);
    QFETCH(QString, yhlb);
    QFETCH(QStringList, items);
    QFETCH(QString, receivable);

    TFrameSf* frame = MakeFrame();
    // An empty balance is passed, and the balance label still shows 0.00.
    frame->InitShow(ywlb, QStringLiteral("1"), yhlb, QStringLiteral("用户1"), QString());
    QCOMPARE(Names(*frame->Sfxm()), items);
    QCOMPARE(frame->ReceivableLabel()->text(), receivable);
    QCOMPARE(frame->BalanceLabel()->text(), QStringLiteral("0.00"));
    // With no balance, actual and invoice amount both start at the full receivable.
    QCOMPARE(frame->ActualEdit()->text(), receivable);
    QCOMPARE(frame->InvoiceAmountEdit()->text(), receivable);
    QCOMPARE(frame->Grid()->toolTip(), ywlb + QStringLiteral("收费项目"));
    // Every seeded item belongs to subscriber 1 and this business type, with no reduction.
    for (const TSfxmItem& item : frame->Sfxm()->Items()) {
        QCOMPARE(item.YHID_SFJJ, 1);
        QCOMPARE(item.YWLB, ywlb);
        QCOMPARE(item.JMJE, Money());
    }
}

void tst_feeframe::savedItemsAreFoundAgain()
{
    TFrameSf* frame = MakeFrame();
    // The installation standards give 350, paid exactly, and the invoice box is cleared so no
    // invoice number is needed.
    frame->InitShow(kInstall, QStringLiteral("1"), kOrdinary, QStringLiteral("用户1"), QStringLiteral("0"));
    frame->PaidEdit()->setText(QStringLiteral("350"));
    frame->InvoiceBox()->setChecked(false);
    QVERIFY(frame->SaveData());

    TZqDezuSfxm again;
    // A fresh item list in edit mode, opened by the saved fee-record key, must find the same items
    // from the database.
    again.InitSfxm(QStringLiteral("EDIT"), frame->FeeRecordKey(), QStringLiteral("1"), kInstall, kOrdinary);
    QCOMPARE(Names(again), QStringList({"1 初装费 300.00", "2 材料费 50.00"}));
    for (const TSfxmItem& item : again.Items()) {
        // A nonzero item key and the matching fee key show the rows were stored with their links
        // filled in.
        QVERIFY(item.SFJJ_ID != 0);
        QCOMPARE(QString::number(item.SFID_SFJJ), frame->FeeRecordKey());
    }
    // Items just loaded are not reported as unsaved edits.
    QVERIFY(!again.HasPendingChanges());
}

void tst_feeframe::clerkIsTheOperator()
{
    TZqCzy czy;
    // The logged-in operator is made current only while the frame is created.
    CurCzy = &czy;
    czy.InitZqxt();
    QVERIFY(czy.Login(QStringLiteral("admin"), QStringLiteral("907140")));
    TFrameSf* frame = MakeFrame();
    // Clearing the current operator before the save shows that the frame keeps the operator it saw
    // at creation; the record still names admin as handler.
    CurCzy = nullptr;
    QCOMPARE(frame->parentWidget(), m_host.get());
    frame->InitShow(kMaintenance, QStringLiteral("1"), kOrdinary, QStringLiteral("用户1"),
                    QStringLiteral("0"));
    frame->PaidEdit()->setText(QStringLiteral("180"));
    frame->InvoiceBox()->setChecked(false);
    QVERIFY(frame->SaveData());
    QCOMPARE(CurDBAction->Scalar(QStringLiteral("select SF_JBR from DEZU_YW_SFRECORD")).toString(),
             QStringLiteral("admin"));
}

void tst_feeframe::secondInitShow()
{
    AddUser(2, kOrdinary, QStringLiteral("0"));
    TFrameSf* frame = MakeFrame();
    frame->InitShow(kInstall, QStringLiteral("1"), kOrdinary, QStringLiteral("用户1"), QStringLiteral("0"));
    // Row 1 is the second seeded item, the material fee.
    frame->Sfxm()->SetCurrentRow(1);
    QVERIFY(frame->Sfxm()->Sfxm_Del());

    // Same category: the items stay, and pass to the subscriber chosen now.
    frame->InitShow(kInstall, QStringLiteral("2"), kOrdinary, QStringLiteral("用户2"), QStringLiteral("0"));
    QCOMPARE(Names(*frame->Sfxm()), QStringList({"1 初装费 300.00"}));
    QCOMPARE(frame->Sfxm()->Items().first().YHID_SFJJ, 2);

    // Another category or business word: seeded afresh.
    frame->InitShow(kInstall, QStringLiteral("2"), QStringLiteral("低保户"), QStringLiteral("用户2"),
                    QStringLiteral("0"));
    QCOMPARE(Names(*frame->Sfxm()), QStringList({"1 初装费 150.00", "2 材料费 50.00"}));
    // A new business type reseeds too, even with the category unchanged.
    frame->InitShow(kMaintenance, QStringLiteral("2"), QStringLiteral("低保户"), QStringLiteral("用户2"),
                    QStringLiteral("0"));
    QCOMPARE(Names(*frame->Sfxm()), QStringList({"1 维护费 90.00"}));

    frame->PaidEdit()->setText(QStringLiteral("90"));
    frame->InvoiceBox()->setChecked(false);
    // Only the list on screen is saved: one maintenance item for subscriber 2, and no rows left
    // over from the earlier lists.
    QVERIFY(frame->SaveData());
    QCOMPARE(Count(QStringLiteral("select count(*) from DEZU_YW_SFJJ where YHID_SFJJ=2 and YWLB=?"),
                   {kMaintenance}),
             1);
    QCOMPARE(Count(QStringLiteral("select count(*) from DEZU_YW_SFJJ")), 1);
    QCOMPARE(Count(QStringLiteral("select count(*) from DEZU_YW_SFRECORD where YHID_SFRECORD=2")), 1);
}

void tst_feeframe::itemButtons()
{
    TFrameSf* frame = MakeFrame();
    frame->InitShow(kInstall, QStringLiteral("1"), kOrdinary, QStringLiteral("用户1"), QStringLiteral("0"));
    // Seeded fee 350, paid 400: change 50.
    frame->PaidEdit()->setText(QStringLiteral("400"));
    emit frame->PaidEdit()->editingFinished();
    QCOMPARE(frame->ChangeEdit()->text(), QStringLiteral("50.00"));

    // Builds a handler that fills the item dialog and presses save, answering Rejected for any
    // other dialog; the test database calls it in place of running the dialog.
    auto fill = [](const QString& name, const QString& ysje, const QString& jmje) {
        return [=](QDialog* dialog) {
            auto* item = qobject_cast<TfrmSfxm_Add*>(dialog);
            if (!item)
                return int(QDialog::Rejected);
            item->NameBox()->setCurrentText(name);
            item->ReceivableEdit()->setText(ysje);
            item->ReductionEdit()->setText(jmje);
            item->SaveButton()->click();
            return item->result();
        };
    };
    m_db->Messages().dialogHandler =
        fill(QStringLiteral("接头费"), QStringLiteral("30"), QStringLiteral("0"));
    frame->AddButton()->click();
    // The added item is numbered after the seeded ones; fee 380, so change falls to 20.
    QCOMPARE(Names(*frame->Sfxm()), QStringList({"1 初装费 300.00", "2 材料费 50.00", "3 接头费 30.00"}));
    QCOMPARE(frame->ReceivableLabel()->text(), QStringLiteral("380.00"));
    // The change follows the items, not only the paid box.
    QCOMPARE(frame->ChangeEdit()->text(), QStringLiteral("20.00"));

    frame->Sfxm()->SetCurrentRow(0);
    m_db->Messages().dialogHandler =
        fill(QStringLiteral("初装费"), QStringLiteral("300"), QStringLiteral("100"));
    frame->EditButton()->click();
    QCOMPARE(frame->ReceivableLabel()->text(), QStringLiteral("280.00"));
    QCOMPARE(frame->ChangeEdit()->text(), QStringLiteral("120.00"));

    // Deleting the second of three renumbers the rest 1, 2.
    frame->Sfxm()->SetCurrentRow(1);
    frame->DeleteButton()->click();
    QCOMPARE(Names(*frame->Sfxm()), QStringList({"1 初装费 300.00", "2 接头费 30.00"}));
    QCOMPARE(frame->ReceivableLabel()->text(), QStringLiteral("230.00"));
    QCOMPARE(frame->ChangeEdit()->text(), QStringLiteral("170.00"));

    // A cancelled item dialog changes nothing.
    m_db->Messages().dialogHandler = nullptr;
    frame->AddButton()->click();
    QCOMPARE(frame->Sfxm()->Count(), 2);
}

void tst_feeframe::changeFollowsPaidAfterRefusal()
{
    TFrameSf* frame = MakeFrame();
    frame->InitShow(kMaintenance, QStringLiteral("1"), kOrdinary, QStringLiteral("用户1"),
                    QStringLiteral("0"));
    frame->InvoiceBox()->setChecked(false);
    // The host is shown so RetypeText can send real key events to the edit.
    m_host->show();
    // Less than nothing paid shows no change; a shortfall is said as what is missing.
    UserEvents::RetypeText(frame->PaidEdit(), QStringLiteral("-10"));
    QCOMPARE(frame->ChangeEdit()->text(), QString());
    QVERIFY(!frame->SaveData());
    UserEvents::RetypeText(frame->PaidEdit(), QStringLiteral("0"));
    // Nothing paid against a fee of 180 shows the whole 180 as missing.
    QCOMPARE(frame->ChangeEdit()->text(), QStringLiteral("还差 180.00 元"));
    UserEvents::RetypeText(frame->PaidEdit(), QStringLiteral("179.99"));
    QCOMPARE(frame->ChangeEdit()->text(), QStringLiteral("还差 0.01 元"));
    // A third decimal typed after a sound amount shows no change rather than the last one.
    UserEvents::RetypeText(frame->PaidEdit(), QStringLiteral("200.005"));
    QCOMPARE(frame->ChangeEdit()->text(), QString());
    UserEvents::RetypeText(frame->PaidEdit(), QStringLiteral("200"));
    // 200 against 180 gives 20 change, with nothing yet left on the balance.
    QCOMPARE(frame->ChangeEdit()->text(), QStringLiteral("20.00"));
    QCOMPARE(frame->BalanceLeftLabel()->text(), QStringLiteral("0.00"));
    // Clicked near the left edge, where the box's indicator is, as a user would.
    QTest::mouseClick(frame->KeepChangeBox(), Qt::LeftButton, {},
                      QPoint(4, frame->KeepChangeBox()->height() / 2));
    // Keeping the change moves the 20 to the balance and sets the change to zero.
    QCOMPARE(frame->BalanceLeftLabel()->text(), QStringLiteral("20.00"));
    // Kept on the balance, nothing is handed out.
    QCOMPARE(frame->ChangeEdit()->text(), QStringLiteral("0.00"));
    QVERIFY(frame->SaveData());
    // The stored balance matches what the label showed.
    QCOMPARE(Amount(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=1")), QStringLiteral("20.00"));
}

void tst_feeframe::invoiceAmount_data()
{
    QTest::addColumn<QString>("paid");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QString>("amount"); // typed into 开票金额; empty: left as the page filled it
    QTest::addColumn<QString>("stored"); // KPJE; empty: refused
    QTest::addColumn<QString>("refusal");

    // A fee of 180, no balance.
    // clang-format off
    QTest::newRow("as the page fills it")     << "180" << false << ""         << "180.00" << "";
    QTest::newRow("less than the fee")        << "180" << false << "100.5"    << "100.50" << "";
    // Zeros beyond the fen are accepted and dropped.
    QTest::newRow("zeros beyond the fen")     << "180" << false << "180.000"  << "180.00" << "";
    // The invoice stored is the amount on the screen: a blank box is none.
    QTest::newRow("blank")                    << "180" << false << " "        << "" << "请输入开票金额！";
    QTest::newRow("third decimal")            << "180" << false << "179.004"  << "" << "对不起，【开票金额】最多两位小数！";
    QTest::newRow("no number")                << "180" << false << "一百八"   << "" << "对不起，【开票金额】必须为数值！";
    QTest::newRow("exponent")                 << "180" << false << "1.8e2"    << "" << "对不起，【开票金额】必须为数值！";
    QTest::newRow("negative")                 << "180" << false << "-1"       << "" << "对不起，【开票金额】不能为负数！";
    // The column bound is checked before the fee bound, so this amount gets the column message.
    QTest::newRow("beyond the column")        << "180" << false << "99999999999" << "" << "对不起，【开票金额】不能超过99999999.99！";
    QTest::newRow("above the fee")            << "180" << false << "99999"    << "" << "开票金额99999.00元不能超过本次收费金额180.00元！";
    // The change kept as prepayment is money taken, not the fee the invoice is for.
    QTest::newRow("change kept, the fee")     << "200" << true  << "180"      << "180.00" << "";
    QTest::newRow("change kept, above fee")   << "200" << true  << "180.01"   << "" << "开票金额180.01元不能超过本次收费金额180.00元！";
    // clang-format on
}

// 开票金额 is read as every amount a clerk types, and bounded by the fee.
void tst_feeframe::invoiceAmount()
{
    QFETCH(QString, paid);
    QFETCH(bool, keep);
    QFETCH(QString, amount);
    QFETCH(QString, stored);
    QFETCH(QString, refusal);

    TFrameSf* frame = MakeFrame();
    frame->InitShow(kMaintenance, QStringLiteral("1"), kOrdinary, QStringLiteral("用户1"),
                    QStringLiteral("0"));
    m_host->show();
    // Typing fires the frame's own edit signals, so no manual emit is needed here.
    UserEvents::RetypeText(frame->PaidEdit(), paid);
    if (keep)
        QTest::mouseClick(frame->KeepChangeBox(), Qt::LeftButton, {},
                          QPoint(4, frame->KeepChangeBox()->height() / 2));
    // The invoice box is left as InitShow sets it; a number is typed so that only the amount can
    // cause a refusal.
    UserEvents::RetypeText(frame->InvoiceNoEdit(), QStringLiteral("FP7"));
    if (!amount.isEmpty())
        UserEvents::RetypeText(frame->InvoiceAmountEdit(), amount);
    const QStringList before = Footprint();
    QCOMPARE(frame->SaveData(), refusal.isEmpty());
    if (!refusal.isEmpty()) {
        // The whole message is compared, not just a part of it.
        QCOMPARE(m_db->Messages().LastText(), refusal);
        QCOMPARE(Footprint(), before);
        return;
    }
    QCOMPARE(Amount(QStringLiteral("select KPJE from DEZU_YW_FPGL")), stored);
    // The fee record stores the whole amount paid, change included; none of these cases hands
    // change back.
    QCOMPARE(Amount(QStringLiteral("select SFJE from DEZU_YW_SFRECORD")), Money::Parse(paid)->ToString());
}

void tst_feeframe::itemDialogRefusesUnsoundAmounts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ysje");
    QTest::addColumn<QString>("jmje");
    QTest::addColumn<QString>("message");

    // Each row leaves a single field unsound, so the message names the field the dialog checks.
    QTest::newRow("no name") << ""
                             << "30"
                             << "0"
                             << "对不起，【收费项目】不能为空！";
    QTest::newRow("receivable not a number") << "接头费"
                                             << "3O"
                                             << "0"
                                             << "对不起，【应收金额】必须为数值！";
    QTest::newRow("reduction not a number") << "接头费"
                                            << "30"
                                            << "x"
                                            << "对不起，【减免金额】必须为数值！";
    QTest::newRow("negative receivable") << "接头费"
                                         << "-30"
                                         << "0"
                                         << "对不起，【应收金额】不能为负数！";
    QTest::newRow("three decimals") << "接头费"
                                    << "100.005"
                                    << "0"
                                    << "对不起，【应收金额】最多两位小数！";
    QTest::newRow("exponent") << "接头费"
                              << "1e12"
                              << "0"
                              << "对不起，【应收金额】必须为数值！";
    // The dialog enforces the same column limit as the save, so an item it accepts cannot fail at
    // save time.
    QTest::newRow("beyond the column, as the save refuses") << "接头费"
                                                            << "99999999999999"
                                                            << "0"
                                                            << "对不起，【应收金额】不能超过99999999.99！";
    QTest::newRow("reduction with three decimals") << "接头费"
                                                   << "30"
                                                   << "0.015"
                                                   << "对不起，【减免金额】最多两位小数！";
    // The reduction may equal the receivable but not exceed it.
    QTest::newRow("reduction above receivable") << "接头费"
                                                << "30"
                                                << "31"
                                                << "减免金额不能大于应收金额！";
}

void tst_feeframe::itemDialogRefusesUnsoundAmounts()
{
    QFETCH(QString, name);
    QFETCH(QString, ysje);
    QFETCH(QString, jmje);
    QFETCH(QString, message);

    TfrmSfxm_Add dialog;
    // A blank item in add mode, opened outside any frame.
    dialog.SetItem(TSfxmItem(), true);
    dialog.NameBox()->setCurrentText(name);
    dialog.ReceivableEdit()->setText(ysje);
    dialog.ReductionEdit()->setText(jmje);
    dialog.SaveButton()->click();
    // A refusal leaves the dialog unaccepted, and the message goes through the test database's
    // message capture.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(m_db->Messages().LastText(), message);
}

void tst_feeframe::closingUnsavedWritesNothing()
{
    const QStringList before = Footprint();
    {
        TFrameSf* frame = MakeFrame();
        frame->InitShow(kInstall, QStringLiteral("1"), kOrdinary, QStringLiteral("用户1"),
                        QStringLiteral("0"));
        // An unsaved extra item and a paid amount, so closing has work it could wrongly store.
        frame->Sfxm()->AddItem(Items(QStringLiteral("30")).first());
        frame->PaidEdit()->setText(QStringLiteral("380"));
        frame->CloseFrame();
        // Closing empties the item list.
        QCOMPARE(frame->Sfxm()->Count(), 0);
        // Destroying the host deletes the frame, so any write on destruction would show in the
        // footprint.
        m_host.reset();
    }
    QCOMPARE(Footprint(), before);
}

void tst_feeframe::saveJoinsCallersTransaction()
{
    TFrameSf* frame = MakeFrame();
    frame->InitShow(kMaintenance, QStringLiteral("1"), kOrdinary, QStringLiteral("用户1"),
                    QStringLiteral("0"));
    frame->PaidEdit()->setText(QStringLiteral("200"));
    // Paid 200 against 180 with the change kept, so balance, fee record, items and invoice are all
    // written.
    frame->KeepChangeBox()->setChecked(true);
    frame->InvoiceNoEdit()->setText(QStringLiteral("FP9"));
    const QStringList before = Footprint();
    {
        // The caller's transaction is open before the save.
        TDbTransaction outer(&m_db->Db());
        QVERIFY(frame->SaveData());
        // Depth stays at 1 after SaveData, so the frame worked inside the caller's transaction
        // rather than committing on its own.
        QCOMPARE(m_db->Db().TransactionDepth(), 1);
        QCOMPARE(Count(QStringLiteral("select count(*) from DEZU_YW_SFRECORD")), 1);
        // Rolling back undoes everything the frame wrote, key generators included.
        outer.Rollback(); // the host's own save failed after the fee frame's
    }
    QCOMPARE(Footprint(), before);

    // The host saves again once the cause is mended: everything is written once.
    QVERIFY(frame->SaveData());
    QCOMPARE(Count(QStringLiteral("select count(*) from DEZU_YW_SFRECORD")), 1);
    QCOMPARE(
        Count(QStringLiteral("select count(*) from DEZU_YW_SFJJ where SFID_SFJJ=?"), {frame->FeeRecordKey()}),
        1);
    QCOMPARE(
        Count(QStringLiteral("select count(*) from DEZU_YW_FPGL where OBJ_ID=?"), {frame->FeeRecordKey()}),
        1);
    // 200 paid against 180, change kept: balance 20.
    QCOMPARE(Amount(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=1")), QStringLiteral("20.00"));
    // After a save that stuck, a further one is refused.
    QVERIFY(!frame->SaveData());
    QCOMPARE(Count(QStringLiteral("select count(*) from DEZU_YW_SFRECORD")), 1);
}

void tst_feeframe::failedWriteLeavesNothing()
{
    TFrameSf* frame = MakeFrame();
    frame->InitShow(kInstall, QStringLiteral("1"), kOrdinary, QStringLiteral("用户1"), QStringLiteral("0"));
    frame->PaidEdit()->setText(QStringLiteral("400"));
    frame->KeepChangeBox()->setChecked(true);
    frame->InvoiceNoEdit()->setText(QStringLiteral("FP1"));
    // The invoice, written after the items and the fee record, cannot be stored.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("create trigger no_invoice before insert on DEZU_YW_FPGL "
                                              "begin select raise(abort, 'invoice refused'); end")));
    const QStringList before = Footprint();
    QVERIFY(!frame->SaveData());
    // The failure is reported as a save error, and the earlier writes are undone with it.
    QVERIFY(m_db->Messages().LastText().startsWith(QStringLiteral("对不起,数据保存失败!")));
    QCOMPARE(Footprint(), before);
    // No transaction is left open after the failure.
    QCOMPARE(m_db->Db().TransactionDepth(), 0);

    // Once the cause is gone the same frame saves everything.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("drop trigger no_invoice")));
    // The same frame saves once the trigger is gone: two installation items, and the 50 of change
    // from paying 400 against 350 kept on the balance.
    QVERIFY(frame->SaveData());
    QCOMPARE(Count(QStringLiteral("select count(*) from DEZU_YW_SFJJ")), 2);
    QCOMPARE(Amount(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=1")), QStringLiteral("50.00"));
}

// Creates the application object and runs every private slot, with init before and cleanup after
// each.
QTEST_MAIN(tst_feeframe)
#include "tst_feeframe.moc"
