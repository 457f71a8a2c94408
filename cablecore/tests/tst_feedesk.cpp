/*
 * Exercises the fee desk end to end against a fresh test database: maintenance-fee collection,
 * daily settlement, invoicing after collection, and importing agency-collected fees from text
 * files. Each test seeds rows through the current database action, opens a list as the
 * application's current query, and drives the dialog the desk opens through a message seam. The
 * seam's dialog handler plays the clerk, its queued answers reply to questions, its file answers
 * pick files, and its record of shown messages is checked afterwards with the stored rows. init
 * and cleanup rebuild and tear down the database, operator and application around every test, so
 * no state carries from one test to the next.
 */
#include "CableTestSession.h"
#include "DataSet.h"
#include "TDBAction.h"
#include "TFeeSave.h"
#include "TFrameSf.h"
#include "TRegistration.h"
#include "TZqCzy.h"
#include "TZqDezuSfApp.h"
#include "TZqDsImport.h"
#include "TZqRjgl.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TextCodec.h"
#include "TfrmDsgl.h"
#include "TfrmFpPrn.h"
#include "Tfrm_Rjgl.h"
#include "Tfrm_SfNew.h"
#include "UserEvents.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

#include <sys/stat.h>

namespace {

// Both dates are fixed once at program start and are compared with SF_DATE and RJ_DATE text, so
// they use the same yyyy-MM-dd form.
const QString kToday = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
const QString kYesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
// Ordered by key, so row 0 of the list is the fee with the lowest SFRECORD_ID when a test moves
// the cursor by row.
const QString kFees = QStringLiteral("select * from V_DEZU_YW_SFRECORD order by SFRECORD_ID");

// Reads one value through the global current database action, the same connection the desk code
// uses, so the checks see what the desk wrote.
QVariant Scalar(const QString& sql, const SqlParams& params = {})
{
    return CurDBAction->Scalar(sql, params);
}

QString Text(const QString& sql, const SqlParams& params = {})
{
    return Scalar(sql, params).toString();
}

// A subscriber: key, number, name, state, category, balance.
void AddUser(qint64 id, const QString& no, const QString& name, int state, const QString& balance = "0")
{
    // The category is always 一般户. The tests treat its maintenance fee as 180, and the address is
    // made from the key.
    QVERIFY_SQL(
        CurDBAction->Run(QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,STATE,YHLB,YE,BZDZ) "
                                        "values (?,?,?,?,'一般户',?,?)"),
                         {id, no, name, state, balance, QStringLiteral("地址%1").arg(id)}));
}

// A maintenance fee of the amount with its one fee item.
void AddFee(qint64 id, const QString& amount, const QString& date, int kpFlag = 0, qint64 user = 1)
{
    // Every fee is of the type 收取维护费. kpFlag 1 marks it as already invoiced, and it belongs to
    // subscriber 1 unless another user is given.
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral("insert into DEZU_YW_SFRECORD (SFRECORD_ID,YHID_SFRECORD,SFJE,SF_DATE,KP_FLAG,"
                       "Yw_Type) values (?,?,?,?,?,'收取维护费')"),
        {id, user, amount, date, kpFlag}));
    // The single fee item takes the record's key as its own, so the two tables share ids in these
    // tests. It carries no reduction.
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral(
            "insert into DEZU_YW_SFJJ (SFJJ_ID,SFID_SFJJ,YHID_SFJJ,XH_SFJJ,SFXM_SFJJ,YSJE,JMJE,YWLB) "
            "values (?,?,?,1,'维护费',?,0,'收取维护费')"),
        {id, id, user, amount}));
}

// Active subscribers of the category 一般户, keys 101.., numbers V101.., names 用户101...
void AddSubscribers(int count)
{
    // The recursive CTE counts from 101 to 100+count inclusive, so exactly count rows are made.
    // For example, 600 gives keys 101 to 700 with numbers V101 to V700.
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,STATE,YHLB,YE,BZDZ) "
                       "with recursive n(i) as (select 101 union all select i+1 from n where i<?) "
                       "select i, 'V'||i, '用户'||i, 1, '一般户', 0, '地址'||i from n"),
        {100 + count}));
}

} // namespace

// The fee desk's business: maintenance-fee collection, daily settlement, invoices after the
// collection and the import of agency-collected fees.
class tst_feedesk : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void collectionThroughTheDialog();
    void refusedSaveThenCorrected();
    void oneCollectionAtATime();
    void collectionRefused_data();
    void collectionRefused();
    void feePaidBeforeFiveMoves();
    void settlementCountsWhatItStamps();
    void settlementRefusals();
    void settlementAfterACancelledRegistration();
    void invoiceIssueAndDelete();
    void importFile_data();
    void importFile();
    void importRefusesBadFiles_data();
    void importRefusesBadFiles();
    void importSavesBesideTheWindow_data();
    void importSavesBesideTheWindow();

private:
    // Opens a dataset on the query and makes it the application's current query. The caller must
    // keep the returned pointer alive while the desk uses it.
    std::unique_ptr<DataSet> List(const QString& sql);
    // The message seam of the test database: dialog handler, queued answers, file answers, and the
    // messages and dialogs shown.
    RecordingMessageSeam& Seam() { return m_db->Messages(); }

    std::unique_ptr<TestDatabase> m_db;
    // Held so the logged-in operator outlives the application; cleanup clears the global CurCzy
    // before this is destroyed.
    std::unique_ptr<TZqCzy> m_czy;
    std::unique_ptr<TZqDezuSfApp> m_app;
};

void tst_feedesk::init()
{
    // The database comes first because the operator login and the application below use it.
    m_db = std::make_unique<TestDatabase>();
    m_czy = std::make_unique<TZqCzy>();
    QVERIFY(LogInAdministrator(*m_czy));
    m_app = std::make_unique<TZqDezuSfApp>();
    // Subscriber 1 is active with a balance of 20, which most collection tests use as a
    // prepayment. Subscriber 2 has state 2, which the desk refuses as suspended.
    AddUser(1, QStringLiteral("U001"), QStringLiteral("张三"), 1, QStringLiteral("20"));
    AddUser(2, QStringLiteral("U002"), QStringLiteral("李四"), 2);
}

void tst_feedesk::cleanup()
{
    // The save hook is static and would otherwise reach into the next test's locals, so it is
    // cleared before anything else.
    TZqDsImport::SetSaveHook({});
    m_app.reset();
    // The global operator pointer is cleared before the operator object it points at is destroyed,
    // so it never dangles.
    CurCzy = nullptr;
    m_czy.reset();
    m_db.reset();
    // Runs after everything is torn down, so a dialog or message box left open by the test fails
    // it here.
    QVERIFY_NO_WINDOW_LEFT();
}

std::unique_ptr<DataSet> tst_feedesk::List(const QString& sql)
{
    std::unique_ptr<DataSet> list(m_db->Db().CreateDataSet());
    list->SetSQL(sql);
    list->Open();
    // The desk actions act on this query's current row, for example the settlement to delete or
    // the fee to invoice.
    m_app->SetZqQuery(list.get());
    return list;
}

void tst_feedesk::collectionThroughTheDialog()
{
    auto list = List(kFees);
    QString shownName;
    // Non-collection dialogs are rejected unchanged, so only the collection page is driven.
    Seam().dialogHandler = [&](QDialog* d) {
        auto* form = qobject_cast<Tfrm_SfNew*>(d);
        if (!form)
            return int(QDialog::Rejected);
        form->NumberEdit()->setText(QStringLiteral("U001"));
        // Return in the number field looks the subscriber up and fills the shown fields, which are
        // read before moving to the fee page.
        QTest::keyClick(form->NumberEdit(), Qt::Key_Return);
        shownName = form->Shown(QStringLiteral("YH_NAME"));
        form->NextButton()->click();
        // 180 of the category less the balance of 20; 200 paid, 40 kept as prepayment.
        form->FeeFrame()->PaidEdit()->setText(QStringLiteral("200"));
        form->FeeFrame()->KeepChangeBox()->setChecked(true);
        form->FeeFrame()->InvoiceNoEdit()->setText(QStringLiteral("WH001"));
        // The second next button saves. Paid 200 against 160 due leaves 40 of change; the ticked
        // keep-change box adds it to the balance instead of returning it.
        form->NextButton()->click();
        return form->result();
    };
    m_app->UserWhfGl(raAdd);
    // The last message text is attached to the failure so a refused save shows why.
    QVERIFY2(Seam().shown.isEmpty(), qPrintable(Seam().LastText()));
    QCOMPARE(shownName, QStringLiteral("张三"));
    QCOMPARE(list->RecordCount(), 1);
    // The record stores the 200 actually paid and KP_FLAG 1 because an invoice number was given.
    // The item still carries the full 180 of the category.
    QCOMPARE(Text("select Yw_Type || ' ' || SFJE || ' ' || KP_FLAG || ' ' || SF_DATE from DEZU_YW_SFRECORD"),
             QStringLiteral("收取维护费 200 1 ") + kToday);
    QCOMPARE(Text("select group_concat(SFXM_SFJJ || ' ' || YSJE) from DEZU_YW_SFJJ"),
             QStringLiteral("维护费 180"));
    // The invoice covers the 160 due after the balance, not the 200 paid. The balance becomes 40,
    // the kept change that replaces the 20 used.
    QCOMPARE(Text("select FP_NO || ' ' || KPJE || ' ' || OBJ_TYPE from DEZU_YW_FPGL"),
             QStringLiteral("WH001 160 收取维护费"));
    QCOMPARE(Scalar("select YE from DEZU_YW_YHGL where YHGL_ID=1").toInt(), 40);
    QCOMPARE(Scalar("select SF_State from V_DEZU_YW_YHGL where YHGL_ID=1").toInt(), 1);
}

void tst_feedesk::refusedSaveThenCorrected()
{
    auto list = List(kFees);
    QStringList shownAfterRefusal;
    // This handler finds widgets by object name and caption through UserEvents rather than the
    // form's accessors.
    Seam().dialogHandler = UserEvents::Handler([&](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("YH_NOW"), QStringLiteral("U001")), ui.Why());
        QTest::keyClick(ui.Find(QStringLiteral("YH_NOW")), Qt::Key_Return);
        QVERIFY2(ui.Click(QStringLiteral("下一步")), ui.Why());
        // 180 less the balance of 20 shown.
        QCOMPARE(ui.Find<QLineEdit>(QStringLiteral("edSjys"))->text(), QStringLiteral("160.00"));
        QVERIFY2(ui.Type(QStringLiteral("edSsje"), QStringLiteral("160")), ui.Why());
        QVERIFY2(ui.ClickCheckBox(QStringLiteral("cbKpbz")), ui.Why());
        // Another workstation uses the balance meanwhile.
        QVERIFY_SQL(CurDBAction->Run(QStringLiteral("update DEZU_YW_YHGL set YE=0 where YHGL_ID=1")));
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
        // Captures the message and the three recomputed fields right after the refused save,
        // before the second attempt changes them.
        shownAfterRefusal = {Seam().LastText(), ui.Find<QLabel>(QStringLiteral("lbScye"))->text(),
                             ui.Find<QLineEdit>(QStringLiteral("edSjys"))->text(),
                             ui.Find<QLineEdit>(QStringLiteral("edZs"))->text()};
        QVERIFY2(ui.Type(QStringLiteral("edSsje"), QStringLiteral("180")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    m_app->UserWhfGl(raAdd);
    // The page reckoned again is told with the refusal, figure by figure.
    QCOMPARE(
        shownAfterRefusal,
        QStringList(
            {QStringLiteral("用户余额已变为 0.00 元（收费页面显示 20.00 元），请重新收费！\n\n"
                            "收费页面已按最新资料重新计算：\n"
                            "用户余额已由 20.00 元变为 0.00 元；\n实际应收已由 160.00 元变为 180.00 元；\n"
                            "找赎已由 0.00 元变为 还差 20.00 元；\n开票金额已由 160.00 元变为 180.00 元。\n"
                            "请核对后再保存！"),
             QStringLiteral("0.00"), QStringLiteral("180.00"), QStringLiteral("还差 20.00 元")}));
    // Only the refusal was shown, so the corrected save of 180 went through silently and stored
    // one record.
    QCOMPARE(Seam().shown.size(), 1);
    QCOMPARE(Text(QStringLiteral("select group_concat(SFJE) from DEZU_YW_SFRECORD")), QStringLiteral("180"));
    QCOMPARE(Text(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=1")), QStringLiteral("0"));
}

// 费用收取 started again while its page is open brings no second page over it; once the page
// is closed it opens again.
void tst_feedesk::oneCollectionAtATime()
{
    auto list = List(kFees);
    int pages = 0;
    Seam().dialogHandler = [&](QDialog* d) {
        // Re-enters the collection while its first page is still inside the handler. A second page
        // would raise pages to 2 before the first closes.
        if (++pages == 1)
            m_app->UserWhfGl(raAdd);
        // Returns without touching the form, which closes the page with its current result.
        return d->result();
    };
    m_app->UserWhfGl(raAdd);
    QCOMPARE(pages, 1);
    // After the first page has closed, the collection opens a fresh page.
    m_app->UserWhfGl(raAdd);
    QCOMPARE(pages, 2);
}

void tst_feedesk::collectionRefused_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("message");
    // An empty number is refused at lookup. Rows without a paid amount stop before the fee page is
    // filled.
    QTest::newRow("empty number") << QString() << QString() << QStringLiteral("请输入用户编号！");
    QTest::newRow("unknown") << QStringLiteral("U999") << QString()
                             << QStringLiteral("不存在该用户编号，请重新输入！");
    QTest::newRow("suspended") << QStringLiteral("U002") << QString()
                               << QStringLiteral("该用户不是正常状态（报停），不能收取维护费！");
    // Subscriber 1 owes 180 less its balance of 20, that is 160, so 100 paid is 60 short.
    QTest::newRow("underpaid") << QStringLiteral("U001") << QStringLiteral("100")
                               << QStringLiteral("实收金额不足，还差 60.00 元！");
}

void tst_feedesk::collectionRefused()
{
    QFETCH(QString, number);
    QFETCH(QString, paid);
    QFETCH(QString, message);
    auto list = List(kFees);
    Seam().dialogHandler = [&](QDialog* d) {
        auto* form = qobject_cast<Tfrm_SfNew*>(d);
        // The steps run the same way for every row. After a refusal the later clicks must leave
        // nothing saved, which the counts below check.
        form->NumberEdit()->setText(number);
        QTest::keyClick(form->NumberEdit(), Qt::Key_Return);
        form->NextButton()->click();
        if (!paid.isEmpty()) {
            form->FeeFrame()->PaidEdit()->setText(paid);
            // Invoicing is switched off so an underpaid row fails on the amount alone, not on a
            // missing invoice number.
            form->FeeFrame()->InvoiceBox()->setChecked(false);
            form->NextButton()->click();
        }
        return form->result();
    };
    m_app->UserWhfGl(raAdd);
    // Only the first message is compared. Later clicks after a refusal may show more.
    QVERIFY(Seam().shown.size() >= 1);
    QCOMPARE(Seam().shown.first().text, message);
    QCOMPARE(Scalar("select count(*) from DEZU_YW_SFRECORD").toInt(), 0);
    QCOMPARE(Scalar("select count(*) from DEZU_YW_SFJJ").toInt(), 0);
}

// The subscriber at the end of five moves and transfers has the maintenance fee paid by the
// first one: the desk shows it valid and asks before taking it again.
void tst_feedesk::feePaidBeforeFiveMoves()
{
    // Subscribers 11 to 15 get states 4 and 3 alternately (11 gives 4, 12 gives 3) and subscriber
    // 16 is active. Their numbers run M1 to M6.
    for (int id = 11; id <= 16; ++id)
        AddUser(id, QStringLiteral("M%1").arg(id - 10), QStringLiteral("王五"), id < 16 ? 3 + id % 2 : 1);
    // This year's fee is paid only by subscriber 11, the start of the chain.
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral("insert into DEZU_YW_SFRECORD (SFRECORD_ID,YHID_SFRECORD,SFJE,SF_DATE,"
                       "Yw_Type) values (1,11,180,?,'收取维护费')"),
        {kToday}));
    // Links each subscriber to the next, 11 to 12 and on to 15 to 16, alternating the two change
    // types by parity, so M6 is reached through five changes.
    for (int id = 11; id < 16; ++id)
        QVERIFY_SQL(CurDBAction->Run(
            QStringLiteral("insert into DEZU_YW_YHBGGL (YHBGGL_ID,YWLX,STATE,YHID_OLD,YHID_NEW) "
                           "values (?,?,1,?,?)"),
            {id, id % 2 ? QStringLiteral("迁户") : QStringLiteral("过户"), id, id + 1}));
    const QString year = QString::number(QDate::currentDate().year());

    auto list = List(kFees);
    QString validUntil;
    // The Yes queued here answers the question about collecting an already paid year once more.
    Seam().answers = {QMessageBox::Yes};
    Seam().dialogHandler = [&](QDialog* d) {
        auto* form = qobject_cast<Tfrm_SfNew*>(d);
        form->NumberEdit()->setText(QStringLiteral("M6"));
        QTest::keyClick(form->NumberEdit(), Qt::Key_Return);
        // The validity is read right after the lookup; the handler then rejects, so nothing is
        // saved.
        validUntil = form->Shown(QStringLiteral("YX_DATE"));
        return int(QDialog::Rejected);
    };
    m_app->UserWhfGl(raAdd);
    QCOMPARE(Seam().shown.size(), 1);
    QCOMPARE(Seam().LastText(), QStringLiteral("该用户%1年的维护费已经缴纳，是否继续收取？").arg(year));
    QCOMPARE(validUntil, year + QStringLiteral("-12-31"));
}

void tst_feedesk::settlementCountsWhatItStamps()
{
    AddFee(1, QStringLiteral("180"), kToday);
    AddFee(2, QStringLiteral("0.1"), kToday);
    // Yesterday's unsettled fee is counted in today's settlement, giving 3 records of 180 + 0.1 +
    // 0.2 = 180.30.
    AddFee(3, QStringLiteral("0.2"), kYesterday); // not settled yesterday: covered today
    auto list = List(QStringLiteral("select * from DEZU_YW_RJGL order by RJ_DATE desc"));

    // A fee taken while the dialog is open: the first save shows the new figures and saves nothing.
    QStringList shown;
    Seam().dialogHandler = [&](QDialog* d) {
        auto* form = qobject_cast<Tfrm_Rjgl*>(d);
        shown << form->CountEdit()->text() + QStringLiteral(" ") + form->TotalEdit()->text();
        // The window says the records reach back to yesterday.
        shown << form->findChild<QLabel*>(QStringLiteral("lbSpan"))->text();
        // A fee added while the dialog is open makes the shown totals stale. The first save must
        // recount to 4 and 230.30 (180.30 + 50) and store nothing.
        AddFee(4, QStringLiteral("50"), kToday);
        form->SaveButton()->click();
        shown << form->CountEdit()->text() + QStringLiteral(" ") + form->TotalEdit()->text();
        // Saves again only if the first save did not already close the dialog, so a settlement
        // that saved straight away still shows up as more than one message or a wrong figure.
        if (form->result() == QDialog::Accepted)
            return form->result();
        form->SaveButton()->click();
        return form->result();
    };
    m_app->WhfRjgl(raAdd);
    QCOMPARE(shown, (QStringList{QStringLiteral("3 180.30"),
                                 kYesterday + QStringLiteral(" 至 ") + kToday +
                                     QStringLiteral("（含以前未日结的收费记录）"),
                                 QStringLiteral("4 230.30")}));
    QCOMPARE(Seam().shown.size(), 1);
    QVERIFY(Seam().LastText().contains(QStringLiteral("合计已重新计算")));
    // The stored total reads 230.3 because the SQL text of the number drops the trailing zero the
    // dialog shows.
    QCOMPARE(Text("select HJCOUNT || ' ' || HJJE || ' ' || RJ_DATE from DEZU_YW_RJGL"),
             QStringLiteral("4 230.3 ") + kToday);
    const qint64 rj = Scalar("select RJGL_ID from DEZU_YW_RJGL").toLongLong();
    // Every counted record is stamped with the new settlement's key, which is how a fee is kept
    // out of the next settlement.
    QCOMPARE(Scalar("select count(*) from DEZU_YW_SFRECORD where RJ_ID=?", {rj}).toInt(), 4);

    // A fee after the settlement waits for the next one; deleting the settlement releases its
    // records, and the day is settled again with all five.
    AddFee(5, QStringLiteral("9.99"), kToday);
    // Only fee 5 is unsettled. The four stamped fees are no longer counted.
    QCOMPARE(TZqRjgl::Unsettled(QDate::currentDate()).count, 1);
    Seam().Clear();
    Seam().answers = {QMessageBox::Yes};
    // Reopens the list so its current row is the settlement just saved, which the delete acts on
    // after the queued Yes confirms.
    list->Close();
    list->Open();
    m_app->WhfRjgl(raDelete);
    QCOMPARE(Scalar("select count(*) from DEZU_YW_RJGL").toInt(), 0);
    QCOMPARE(Scalar("select count(*) from DEZU_YW_SFRECORD where RJ_ID is not null").toInt(), 0);
    Seam().dialogHandler = [](QDialog* d) {
        qobject_cast<Tfrm_Rjgl*>(d)->SaveButton()->click();
        return d->result();
    };
    m_app->WhfRjgl(raAdd);
    // All five records are counted again after the delete: 230.30 + 9.99 = 240.29.
    QCOMPARE(Text("select HJCOUNT || ' ' || HJJE from DEZU_YW_RJGL"), QStringLiteral("5 240.29"));
    QCOMPARE(Scalar("select count(*) from DEZU_YW_SFRECORD where RJ_ID is null").toInt(), 0);
}

void tst_feedesk::settlementRefusals()
{
    auto list = List(QStringLiteral("select * from DEZU_YW_RJGL"));
    // No records: refused at save; cancelling stamps nothing.
    Seam().dialogHandler = [](QDialog* d) {
        auto* form = qobject_cast<Tfrm_Rjgl*>(d);
        form->SaveButton()->click();
        form->ExitButton()->click();
        return d->result();
    };
    m_app->WhfRjgl(raAdd);
    // The cancel button closes the dialog after the refusal, and no settlement row is left behind.
    QCOMPARE(Seam().LastText(), QStringLiteral("对不起，没有任何日结记录！"));
    QCOMPARE(Scalar("select count(*) from DEZU_YW_RJGL").toInt(), 0);

    // A second settlement of the date does not open.
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral("insert into DEZU_YW_RJGL (RJGL_ID,RJ_DATE,HJCOUNT,HJJE) values (7,?,0,0)"),
        {kToday}));
    Seam().Clear();
    m_app->WhfRjgl(raAdd);
    QCOMPARE(Seam().LastText(), QStringLiteral("对不起，已存在当前日期的日结资料。"));
    // The duplicate date is refused before any dialog is shown.
    QVERIFY(Seam().dialogsShown.isEmpty());
}

// A registration cancelled while the settlement dialog is open takes its fee record away: the
// save says so, with the figures, and the totals shown are those of the records left.
void tst_feedesk::settlementAfterACancelledRegistration()
{
    AddFee(1, QStringLiteral("180"), kToday);
    // Subscriber 5 starts in state -3 with no fee; completing the registration records a 350 fee
    // for it.
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,BZDZ,QYID_YHGL,STATE,YE,YHLB) "
                       "values (5,'U005','王五','东街1号',1,-3,0,'一般户')")));
    TFeeSaveInput fee;
    fee.userId = 5;
    fee.ywlb = QStringLiteral("报装");
    fee.clerk = QStringLiteral("收费员");
    fee.items = {
        {QStringLiteral("初装费"), {}, {}, *Money::Parse(QStringLiteral("350")), Money(), {}, {}, {}}};
    fee.paid = *Money::Parse(QStringLiteral("350"));
    TRegistration::Complete({5, QStringLiteral("王五"), QStringLiteral("东街1号"), 1, 0, fee});
    auto list = List(QStringLiteral("select * from DEZU_YW_RJGL"));

    QStringList shown;
    Seam().dialogHandler = [&](QDialog* d) {
        auto* form = qobject_cast<Tfrm_Rjgl*>(d);
        // The dialog opens on 2 records, 180 + 350 = 530. Cancelling the registration then removes
        // the 350 record before the save.
        shown << form->CountEdit()->text() + QStringLiteral(" ") + form->TotalEdit()->text();
        TRegistration::Cancel(5, QStringLiteral("收费员"));
        form->SaveButton()->click();
        shown << form->CountEdit()->text() + QStringLiteral(" ") + form->TotalEdit()->text();
        // After the refused save, a second click stores the recomputed totals of 1 record and 180.
        if (form->result() != QDialog::Accepted)
            form->SaveButton()->click();
        return form->result();
    };
    m_app->WhfRjgl(raAdd);
    QCOMPARE(shown, (QStringList{QStringLiteral("2 530.00"), QStringLiteral("1 180.00")}));
    QCOMPARE(Seam().shown.size(), 1);
    QCOMPARE(
        Seam().LastText(),
        QStringLiteral("日结期间有 1 条收费记录被删除（如取消申请）：收费记录由 2 条变为 1 条，合计金额由 "
                       "530.00 元变为 180.00 元。合计已重新计算，请核对后再保存。"));
    QCOMPARE(Text("select HJCOUNT || ' ' || HJJE from DEZU_YW_RJGL"), QStringLiteral("1 180"));
}

void tst_feedesk::invoiceIssueAndDelete()
{
    AddFee(1, QStringLiteral("180"), kToday);
    AddFee(2, QStringLiteral("90"), kToday, 1);
    // FP-A is already used by the invoice of fee 2, which is marked as invoiced.
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral("insert into DEZU_YW_FPGL (FPGL_ID,OBJ_ID,OBJ_TYPE,FP_NO,KPJE,YX_FLAG) values "
                       "(100,2,'收取维护费','FP-A',90,1)")));
    auto fees = List(kFees);
    QString number;
    // Save then cancel. On a refusal the cancel closes the dialog, and after a successful save it
    // is expected to leave the result as it is.
    const auto issue = [&](QDialog* d) {
        auto* form = qobject_cast<TfrmFpPrn*>(d);
        form->NumberEdit()->setText(number);
        form->SaveButton()->click();
        form->CancelButton()->click();
        return d->result();
    };
    Seam().dialogHandler = issue;
    // Issue for the first record: a used number is refused, a new one is taken.
    number = QStringLiteral("FP-A");
    // The new invoice goes to the list's current row, fee 1, because the list opens on the first
    // record.
    m_app->FpPrnGl(faAdd);
    QCOMPARE(Seam().LastText(), QStringLiteral("对不起，发票编号〖FP-A〗已经使用！"));
    QCOMPARE(Scalar("select KP_FLAG from DEZU_YW_SFRECORD where SFRECORD_ID=1").toInt(), 0);
    number = QStringLiteral("FP-B");
    Seam().shown.clear();
    m_app->FpPrnGl(faAdd);
    QVERIFY2(Seam().shown.isEmpty(), qPrintable(Seam().LastText()));
    // The invoice amount is the fee's 180 and the recipient is the subscriber's name.
    QCOMPARE(Text("select FP_NO || ' ' || KPJE || ' ' || CPR from DEZU_YW_FPGL where OBJ_ID=1"),
             QStringLiteral("FP-B 180 张三"));
    QCOMPARE(Scalar("select KP_FLAG from DEZU_YW_SFRECORD where SFRECORD_ID=1").toInt(), 1);

    // Both records are invoiced now: refused before the dialog opens.
    for (int row = 0; row < 2; ++row) {
        // Both rows are tried so the refusal holds for the fee invoiced in the dialog and for the
        // one seeded as invoiced.
        fees->MoveTo(row);
        Seam().Clear();
        m_app->FpPrnGl(faAdd);
        QCOMPARE(Seam().LastText(), QStringLiteral("对不起，该收费记录已经开票！"));
        QVERIFY(Seam().dialogsShown.isEmpty());
    }

    // Deleting the invoice voids it and clears the record's flag: the record can be invoiced
    // again, never under the number of the paper invoice handed out.
    auto invoices = List(QStringLiteral("select * from DEZU_YW_FPGL where OBJ_ID=1"));
    Seam().Clear();
    Seam().answers = {QMessageBox::Yes};
    // The current query is now the invoice list, so the delete acts on fee 1's invoice. The
    // voiding clerk is the logged-in administrator.
    m_app->FpPrnGl(faDelete);
    QCOMPARE(
        Text(
            "select group_concat(FP_NO || ' ' || YX_FLAG || ' ' || ZF_JBR) from DEZU_YW_FPGL where OBJ_ID=1"),
        QStringLiteral("FP-B 0 admin"));
    QCOMPARE(Scalar("select KP_FLAG from DEZU_YW_SFRECORD where SFRECORD_ID=1").toInt(), 0);
    QCOMPARE(Scalar("select KP_FLAG from DEZU_YW_SFRECORD where SFRECORD_ID=2").toInt(), 1);
    // Back on the fee list, the current row is fee 1 again, whose flag was cleared, while fee 2
    // stays invoiced.
    fees = List(kFees);
    Seam().dialogHandler = issue;
    Seam().shown.clear();
    m_app->FpPrnGl(faAdd);
    // The voided number stays in the table with YX_FLAG 0, so it can never be reused.
    QCOMPARE(Seam().LastText(), QStringLiteral("对不起，发票编号〖FP-B〗已经作废，不能再使用！"));
    number = QStringLiteral("FP-C");
    Seam().shown.clear();
    m_app->FpPrnGl(faAdd);
    QVERIFY2(Seam().shown.isEmpty(), qPrintable(Seam().LastText()));
    QCOMPARE(Text("select group_concat(FP_NO || ' ' || YX_FLAG) from DEZU_YW_FPGL where OBJ_ID=1"),
             QStringLiteral("FP-B 0,FP-C 1"));
}

void tst_feedesk::importFile_data()
{
    QTest::addColumn<bool>("gb18030");
    QTest::newRow("utf-8") << false;
    QTest::newRow("gb18030") << true;
}

// Each row is checked as the fee desk checks a maintenance fee and shows why it is refused; the
// good ones are stored as the fee desk stores the fee.
void tst_feedesk::importFile()
{
    QFETCH(bool, gb18030);
    AddUser(3, QStringLiteral("U003"), QStringLiteral("王五"), 1);
    AddUser(4, QStringLiteral("U004"), QStringLiteral("赵六"), 1);
    AddFee(1, QStringLiteral("180"), kToday, 0, 3);
    const QString text = QStringLiteral("用户编号\t用户名称\t收费金额\t收费日期\n"
                                        "U001\t张三\t180\t%1\n"
                                        "\n"
                                        "U002\t李四\t180\t%1\n"
                                        "U999\t王五\t90\t%1\n"
                                        "U001,张三,180,2026-13-40\n"
                                        "U003,王五,180,%1\n"
                                        "U004,赵六,300,%1\n"
                                        "U001,张三,180,%1\n")
                             .arg(kToday);
    // The same rows are written once in UTF-8 and once in GB18030; the import must read both
    // alike.
    const QString file =
        m_db->WriteFile(QStringLiteral("代收.txt"), gb18030 ? TextCodec::ToGb18030(text) : text.toUtf8());
    Seam().fileAnswers = {file};
    QStringList faults;
    Seam().dialogHandler = [&](QDialog* d) {
        auto* form = qobject_cast<TfrmDsgl*>(d);
        form->OpenButton()->click();
        const QAbstractItemModel* shown = form->Grid()->model();
        for (int row = 0; row < shown->rowCount(); ++row)
            faults << shown->index(row, 6).data().toString();
        form->SaveButton()->click();
        return d->result();
    };
    m_app->WhfDsgl();
    const int year = QDate::currentDate().year();
    const QStringList expected{QStringLiteral("可以导入"),
                               QStringLiteral("该用户不是正常状态（报停），不能收取维护费"),
                               QStringLiteral("不存在该用户编号"),
                               QStringLiteral("收费日期不对"),
                               QStringLiteral("该用户%1年的维护费已经缴纳").arg(year),
                               QStringLiteral("收费金额300.00元与维护费标准180.00元不符"),
                               QStringLiteral("第2行已收取该用户%1年的维护费").arg(year)};
    QCOMPARE(faults, expected);
    QString report = QStringLiteral("导入 1 条代收记录。\n6 条没有导入：");
    const QStringList refused{QStringLiteral("第4行 U002"), QStringLiteral("第5行 U999"),
                              QStringLiteral("第6行 U001"), QStringLiteral("第7行 U003"),
                              QStringLiteral("第8行 U004"), QStringLiteral("第9行 U001")};
    // Each refused line is listed with its verdict, skipping the first expected entry, which is
    // the single accepted row.
    for (int i = 0; i < refused.size(); ++i)
        report += u'\n' + refused.at(i) + QStringLiteral("：") + expected.at(i + 1);
    QCOMPARE(Seam().LastText(), report);
    QCOMPARE(Text("select group_concat(SFJE || ' ' || SF_DATE || ' ' || SFFS || ' ' || Yw_Type, '|') from "
                  "DEZU_YW_SFRECORD where SFFS='代收预转'"),
             QStringLiteral("180 %1 代收预转 收取维护费").arg(kToday));
    QCOMPARE(Text("select group_concat(SFXM_SFJJ || ' ' || YSJE) from DEZU_YW_SFJJ where YHID_SFJJ=1"),
             QStringLiteral("维护费 180"));
    // The imported fee counts as this year's payment for subscriber 1.
    QCOMPARE(Scalar("select LAST_SFYEAR from V_DEZU_YW_YHGL where YHGL_ID=1").toInt(), year);
    // The agency took the whole fee: the prepayment stays.
    QCOMPARE(Scalar("select YE from DEZU_YW_YHGL where YHGL_ID=1").toDouble(), 20.0);
}

void tst_feedesk::importRefusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A size above zero extends the written file with QFile::resize, so the tail is made without
    // writing its bytes.
    QTest::addColumn<qint64>("size"); // the file made this long (a sparse tail); 0: as written
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QByteArray("\n\n") << qint64(0) << QStringLiteral("导入文件没有任何代收记录！");
    // Six bytes including two NULs, so the explicit length keeps the bytes after the first NUL.
    QTest::newRow("binary") << QByteArray("PK\x03\x04\x00\x01", 6) << qint64(0)
                            << QStringLiteral("导入文件不是代收费用的文本文件！");
    QTest::newRow("columns")
        << QByteArray("U001\t180\t2026-01-01\n") << qint64(0)
        << QStringLiteral("导入文件第1行的列不对：每行应为用户编号、用户名称、收费金额、收费日期四列，"
                          "以制表符或逗号分隔。");
    // Refused by its size: not a byte of it is read.
    QTest::newRow("155 MB") << QByteArray("U001\t张三\t180\t2026-01-01\n") << qint64(155) * 1024 * 1024
                            << QStringLiteral("导入文件超过了每个代收文件 8 MB 的上限，请分成几个文件导入！");
    // One long field within the file bound is refused before it is checked or laid out.
    QTest::newRow("a name of 8 MB") << "U001\t" + QByteArray(8 * 1024 * 1024 - 40, 'x') +
                                           "\t180\t2026-01-01\n"
                                    << qint64(0)
                                    << QStringLiteral("导入文件第1行超过了每行 512 字节的上限，请检查文件！");
    QTest::newRow("a name of 51 characters")
        << "U001\t张三\t180\t2026-01-01\nU002\t" + QString(51, u'李').toUtf8() + "\t180\t2026-01-01\n"
        << qint64(0) << QStringLiteral("导入文件第2行的用户名称超过了 50 个字符的上限，请检查文件！");
    // "U" and twenty digits make 21 characters, one over the number bound.
    QTest::newRow("a number of 21 characters")
        << "U" + QByteArray(20, '1') + "\t张三\t180\t2026-01-01\n"
        << qint64(0) << QStringLiteral("导入文件第1行的用户编号超过了 20 个字符的上限，请检查文件！");
    // A device or a pipe has no end: it is not read.
    QTest::newRow("a device behind a link")
        << QByteArray("device") << qint64(0) << QStringLiteral("导入文件不是普通文件：bad.txt");
    QTest::newRow("a pipe") << QByteArray("pipe") << qint64(0)
                            << QStringLiteral("导入文件不是普通文件：bad.txt");
}

void tst_feedesk::importRefusesBadFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(QString, message);
    QString file = m_db->FilePath(QStringLiteral("bad.txt"));
    if (bytes == "device")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
    else if (bytes == "pipe")
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
    else
        file = m_db->WriteFile(QStringLiteral("bad.txt"), bytes);
    if (size > 0)
        QVERIFY(QFile::resize(file, size));
    Seam().fileAnswers = {file};
    int rows = -1;
    Seam().dialogHandler = [&](QDialog* d) {
        auto* form = qobject_cast<TfrmDsgl*>(d);
        form->OpenButton()->click();
        // The row count is taken after opening, so a refused file must leave the grid empty. The
        // save and cancel clicks after it must then store nothing.
        rows = form->Grid()->model()->rowCount();
        form->SaveButton()->click();
        form->CancelButton()->click();
        return d->result();
    };
    m_app->WhfDsgl();
    // Only the first message is checked, since the later save click may show its own.
    QCOMPARE(Seam().shown.first().text, message);
    QCOMPARE(rows, 0);
    QCOMPARE(Scalar("select count(*) from DEZU_YW_SFRECORD").toInt(), 0);
}

void tst_feedesk::importSavesBesideTheWindow_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("saved") << false;
    QTest::newRow("cancelled") << true;
}

// The save writes in a thread of its own: while its transaction is open the window answers,
// shows the progress and holds no transaction itself; 取消 then stops the save, and nothing is
// written.
void tst_feedesk::importSavesBesideTheWindow()
{
    QFETCH(bool, cancel);
    constexpr int kRows = 600;
    AddSubscribers(kRows);
    QString text;
    // One line per seeded subscriber, all of them valid, so every row is accepted and saved.
    for (int i = 101; i < 101 + kRows; ++i)
        text += QStringLiteral("V%1\t用户%1\t180\t%2\n").arg(i).arg(kToday);
    Seam().fileAnswers = {m_db->WriteFile(QStringLiteral("代收.txt"), text.toUtf8())};

    // Set by the save thread and read by the window's timer, hence atomic. The plain flags are
    // read only after the dialog returns.
    std::atomic<bool> holding{false};
    QSemaphore release;
    bool besideThread = false;
    bool openThere = false;
    TZqDsImport::SetSaveHook([&](TDBAction& db) {
        // Records whether the hook runs off the application's main thread and whether its own
        // connection is inside a transaction.
        besideThread = QThread::currentThread() != QCoreApplication::instance()->thread();
        openThere = db.InTransaction();
        holding = true;
        // Let go by the window test below; the bound only keeps a failing test from hanging.
        release.tryAcquire(1, 60000);
    });
    int shownRows = 0;
    bool answered = false;
    bool progressShown = false;
    bool windowWriting = true;
    bool closedAtCancel = true;
    Seam().dialogHandler = [&](QDialog* d) {
        auto* form = qobject_cast<TfrmDsgl*>(d);
        form->OpenButton()->click();
        shownRows = form->Grid()->model()->rowCount();
        // The timer lives in the handler and dies with it, so it fires only while the save click
        // below keeps the event loop running.
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, form, [&, form] {
            // Waits until the save thread holds its transaction and acts only once.
            if (!holding || answered)
                return;
            answered = true;
            progressShown = !form->findChild<QProgressBar*>(QStringLiteral("pbImport"))->isHidden();
            // The window's connection must hold no transaction while the save thread writes.
            windowWriting = CurDBAction->InTransaction();
            if (cancel)
                form->CancelButton()->click();
            // Lets the save thread go on. When cancelling, the cancel click comes first, so the
            // save sees it once it resumes.
            release.release();
        });
        watch.start();
        int finished = 0;
        QObject::connect(form, &QDialog::finished, form, [&finished] { ++finished; });
        form->SaveButton()->click();
        // When the save click returns, a cancelled save must have left the dialog open. The second
        // cancel below then closes it.
        closedAtCancel = finished > 0;
        if (cancel)
            form->CancelButton()->click();
        return d->result();
    };
    m_app->WhfDsgl();
    QCOMPARE(shownRows, kRows);
    QVERIFY(besideThread);
    QVERIFY(openThere);
    QVERIFY(answered);
    QVERIFY(progressShown);
    QVERIFY(!windowWriting);
    const auto told = [&](const QString& text) {
        return std::any_of(Seam().shown.cbegin(), Seam().shown.cend(),
                           [&](const auto& m) { return m.text == text; });
    };
    if (cancel) {
        QVERIFY(!closedAtCancel);
        QVERIFY(told(TZqDsImport::kCancelled));
        // Nothing of the 600 rows is stored after the cancel, in either table.
        QCOMPARE(Scalar("select count(*) from DEZU_YW_SFRECORD").toInt(), 0);
        QCOMPARE(Scalar("select count(*) from DEZU_YW_SFJJ").toInt(), 0);
    } else {
        QVERIFY(told(QStringLiteral("导入 %1 条代收记录。").arg(kRows)));
        QCOMPARE(Scalar("select count(*) from DEZU_YW_SFRECORD where SFFS='代收预转'").toInt(), kRows);
    }
}

QTEST_MAIN(tst_feedesk)
#include "tst_feedesk.moc"
