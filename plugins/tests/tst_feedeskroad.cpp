/*
 * Drives the fee-desk module of a freshly installed program through its navigation bar and
 * dialogs, as a cashier would, and checks what lands in the test database. init starts the program
 * and adds subscriber U001 with a zero balance; cleanup destroys the program and checks that no
 * window is left. Before each click that opens a dialog, a handler is set on the database's
 * message seam, and the click runs that dialog. Afterwards, seam.shown holds the messages the
 * program showed, and seam.answers supplies replies to its questions in order. Collect wraps the
 * 费用收取 page that the later tests share.
 */
#include "Money.h"
#include "TDBAction.h"
#include "TStartedProgram.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "UserEvents.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <functional>
#include <memory>

// The cashier's day from the fee-desk module: collect a maintenance fee without an invoice,
// issue its invoice afterwards from the list, close the day and see the settlement.
class tst_feedeskroad : public QObject
{
    Q_OBJECT
private slots:
    // Set once for the whole run, before any program starts.
    void initTestCase() { QApplication::setDoubleClickInterval(100); }
    void init();
    void cleanup();
    void collectInvoiceAndSettle();
    void balanceLargerThanTheFee();
    void deletedInvoiceNumberStaysUsed();
    void typedInvoiceAmountSurvivesARefusal();
    void changeKeptIsNotInvoicedAfterwards();

private:
    // Returns the first column of the query's first row from the program's own database, so the
    // checks read exactly what the module wrote.
    QVariant Scalar(const QString& sql) { return m_program->db.Db().Scalar(sql); }
    // Clicks the item of the fee group in the navigation bar; the main window.
    QWidget* Open(const QString& item);
    // 费用收取 for the subscriber number: the page filled by `fill`, then 保存.
    void Collect(UserEvents& main, const QString& number, const std::function<void(UserEvents&)>& fill);

    // Created in init and destroyed in cleanup, so each test gets a new database and a newly
    // started program. Destroying it answers the leave question with Yes and closes the main
    // window.
    std::unique_ptr<TStartedProgram> m_program;
};

void tst_feedeskroad::init()
{
    m_program = std::make_unique<TStartedProgram>();
    // A failed start fails the current test here, before its body runs against a program that is
    // not there.
    QVERIFY(m_program->Start());
    // U001 is in state 1, category 一般户, with balance YE 0, so a fee is paid only by the money
    // typed on the page. balanceLargerThanTheFee raises the balance on purpose.
    QVERIFY_SQL(m_program->db.Db().Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,STATE,YHLB,YE,BZDZ) values "
                       "(1,'U001','张三',1,'一般户',0,'东街1号')")));
}

void tst_feedeskroad::cleanup()
{
    // Reset before the window check, since the program's windows close only when it is destroyed.
    m_program.reset();
    QVERIFY_NO_WINDOW_LEFT();
}

QWidget* tst_feedeskroad::Open(const QString& item)
{
    // Every item these tests open sits in the 收费业务 group. Open returns null when the item cannot
    // be seen, and the main window otherwise, whichever module it shows.
    return m_program->Open(QStringLiteral("收费业务"), item);
}

void tst_feedeskroad::collectInvoiceAndSettle()
{
    auto& seam = m_program->db.Messages();
    QWidget* window = Open(QStringLiteral("今日收费资料"));
    QVERIFY(window);
    UserEvents main(window);

    // Collect: the number typed and Enter, the next page, 180 paid, no invoice now.
    seam.dialogHandler = UserEvents::Handler([](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("YH_NOW"), QStringLiteral("U001")), ui.Why());
        // Return goes to whichever widget holds the focus after typing, which is where a real key
        // press would land.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(ui.Click(QStringLiteral("下一步")), ui.Why());
        QVERIFY2(ui.Type(QStringLiteral("edSsje"), QStringLiteral("180")), ui.Why());
        // Clicking the checkbox toggles the invoice flag. KP_FLAG 0 below shows this click turned
        // the invoice off.
        QVERIFY2(ui.ClickCheckBox(QStringLiteral("cbKpbz")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("费用收取")), main.Why());
    // The dialog has already run through its handler when Click returns. An empty seam.shown means
    // the save drew no message at all.
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QVERIFY2(main.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("U001")) >= 0, main.Why());
    QCOMPARE(main.RowsShown(QStringLiteral("DbgMain")), 1);
    QCOMPARE(Scalar(QStringLiteral("select KP_FLAG from DEZU_YW_SFRECORD")).toInt(), 0);

    // The invoice of the record chosen in the list.
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("U001")), main.Why());
    // Only the invoice number is typed, so the invoiced amount comes from the chosen record: the
    // 180 paid.
    seam.dialogHandler = UserEvents::Handler([](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("FP_NOW"), QStringLiteral("FP20261214")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("补打发票")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(Scalar(QStringLiteral("select FP_NO || ' ' || KPJE from DEZU_YW_FPGL")).toString(),
             QStringLiteral("FP20261214 180"));
    // The record counts as invoiced once its invoice is stored.
    QCOMPARE(Scalar(QStringLiteral("select KP_FLAG from DEZU_YW_SFRECORD")).toInt(), 1);

    // Close the day.
    QString shown;
    // The handler captures the day's count and total as the closing dialog shows them, before
    // saving.
    seam.dialogHandler = UserEvents::Handler([&shown](UserEvents& ui) {
        const auto* count = ui.Find<QLineEdit>(QStringLiteral("HJCOUNTW"));
        const auto* total = ui.Find<QLineEdit>(QStringLiteral("HJJEW"));
        QVERIFY2(count && total, ui.Why());
        shown = count->text() + QStringLiteral(" ") + total->text();
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("收费日结")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    // One record of 180, with the total shown to two decimals.
    QCOMPARE(shown, QStringLiteral("1 180.00"));

    // The settlement in its list, covering the record.
    QVERIFY(Open(QStringLiteral("日结资料")));
    // The settlement row is found by its total. It must also show the count 1 and today's date in
    // ISO form.
    const int row = main.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("180.00"));
    QVERIFY2(row >= 0, main.Why());
    const QStringList cells = main.CellsShown(QStringLiteral("DbgMain"), row);
    QVERIFY2(cells.contains(QStringLiteral("1")) &&
                 cells.contains(QDate::currentDate().toString(Qt::ISODate)),
             qPrintable(cells.join(u'|')));
    QCOMPARE(main.RowsShown(QStringLiteral("DbgMain")), 1);
    // The record points to the settlement through RJ_ID. The subquery yields one value because the
    // list shows a single settlement.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD where RJ_ID="
                                   "(select RJGL_ID from DEZU_YW_RJGL)"))
                 .toInt(),
             1);
}

void tst_feedeskroad::balanceLargerThanTheFee()
{
    auto& seam = m_program->db.Messages();
    // Raised before the module opens, so the fee page reads a balance of 260 against the 180 fee.
    QVERIFY_SQL(m_program->db.Db().Run(QStringLiteral("update DEZU_YW_YHGL set YE=260 where YHGL_ID=1")));
    QWidget* window = Open(QStringLiteral("今日收费资料"));
    QVERIFY(window);
    UserEvents main(window);

    // The balance pays the 180.00 fee: nothing is due, nothing handed back, 80.00 stays.
    QString actual, change, left;
    seam.dialogHandler = UserEvents::Handler([&](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("YH_NOW"), QStringLiteral("U001")), ui.Why());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(ui.Click(QStringLiteral("下一步")), ui.Why());
        QVERIFY2(ui.Type(QStringLiteral("edSsje"), QStringLiteral("0")), ui.Why());
        // Tab moves the focus out of the amount field before the fields derived from it are read.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(ui.ClickCheckBox(QStringLiteral("cbKpbz")), ui.Why());
        const auto* actualEdit = ui.Find<QLineEdit>(QStringLiteral("edSjys"));
        const auto* changeEdit = ui.Find<QLineEdit>(QStringLiteral("edZs"));
        const auto* leftLabel = ui.Find<QLabel>(QStringLiteral("lbSyye"));
        QVERIFY2(actualEdit && changeEdit && leftLabel, ui.Why());
        actual = actualEdit->text();
        change = changeEdit->text();
        left = leftLabel->text();
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("费用收取")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    // Worked through: the fee of 180 is taken from the balance of 260, so nothing is due, no
    // change is given, and 260 − 180 = 80 is left.
    QCOMPARE(actual, QStringLiteral("0.00"));
    QCOMPARE(change, QStringLiteral("0.00"));
    QCOMPARE(left, QStringLiteral("80.00"));
    // The stored balance is a floating value. Money formats it as the label does, so 80 compares
    // as "80.00".
    QCOMPARE(
        Money::FromDouble(Scalar(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=1")).toDouble())
            .ToString(),
        left);
    // SFJE is what the desk took in, which is nothing here because the balance paid.
    QCOMPARE(
        Money::FromDouble(Scalar(QStringLiteral("select SFJE from DEZU_YW_SFRECORD")).toDouble()).ToString(),
        QStringLiteral("0.00"));
}

void tst_feedeskroad::Collect(UserEvents& main, const QString& number,
                              const std::function<void(UserEvents&)>& fill)
{
    // The handler holds number and fill by reference, so it must run inside main.Click below,
    // before Collect returns. Each caller's dialog opens and closes within that click.
    m_program->db.Messages().dialogHandler = UserEvents::Handler([&](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("YH_NOW"), number), ui.Why());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(ui.Click(QStringLiteral("下一步")), ui.Why());
        // fill sets the page's amounts and flags. It may click 保存 itself, as
        // typedInvoiceAmountSurvivesARefusal does; the click after it then saves once more.
        fill(ui);
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("费用收取")), main.Why());
}

// An invoice deleted in 发票管理 is voided: the paper invoice handed out keeps its number, and
// the next fee page that types it is refused, naming it.
void tst_feedeskroad::deletedInvoiceNumberStaysUsed()
{
    auto& seam = m_program->db.Messages();
    // U002 is the second subscriber, whose later page tries the voided number.
    QVERIFY_SQL(m_program->db.Db().Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,STATE,YHLB,YE,BZDZ) values "
                       "(2,'U002','李四',1,'一般户',0,'东街2号')")));
    // main stays bound to the main window, which Open returns for every module, so it keeps
    // working after 发票管理 is opened.
    UserEvents main(Open(QStringLiteral("今日收费资料")));
    Collect(main, QStringLiteral("U001"), [](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("edSsje"), QStringLiteral("180")), ui.Why());
        // The number is typed at the desk, so the invoice is issued together with the fee.
        QVERIFY2(ui.Type(QStringLiteral("FP_NOW"), QStringLiteral("FPH1002")), ui.Why());
    });
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));

    QVERIFY(Open(QStringLiteral("发票管理")));
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("FPH1002")), main.Why());
    // One Yes is queued for the delete question checked just after.
    seam.answers = {QMessageBox::Yes};
    QVERIFY2(main.Click(QStringLiteral("删除")), main.Why());
    QCOMPARE(seam.LastText(), QStringLiteral("您是否确定删除该发票?"));
    const int row = main.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("FPH1002"));
    QVERIFY2(row >= 0, main.Why());
    QVERIFY2(main.CellsShown(QStringLiteral("DbgMain"), row).contains(QStringLiteral("作废")),
             qPrintable(main.CellsShown(QStringLiteral("DbgMain"), row).join(u'|')));
    // Voiding the invoice sets its fee record back to not invoiced.
    QCOMPARE(Scalar(QStringLiteral("select KP_FLAG from DEZU_YW_SFRECORD")).toInt(), 0);

    QVERIFY(Open(QStringLiteral("今日收费资料")));
    // Cleared so that LastText below can only be the refusal.
    seam.Clear();
    Collect(main, QStringLiteral("U002"), [](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("edSsje"), QStringLiteral("180")), ui.Why());
        QVERIFY2(ui.Type(QStringLiteral("FP_NOW"), QStringLiteral("FPH1002")), ui.Why());
    });
    QCOMPARE(seam.LastText(), QStringLiteral("对不起，发票编号〖FPH1002〗已经作废，不能再使用！"));
    // The refused page stores no fee record for subscriber 2 and no second invoice row.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD where YHID_SFRECORD=2")).toInt(),
             0);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_FPGL")).toInt(), 1);
}

// 开票金额 typed for a partial invoice stays through a refused save; the invoice stored is the
// amount on the screen.
void tst_feedeskroad::typedInvoiceAmountSurvivesARefusal()
{
    auto& seam = m_program->db.Messages();
    UserEvents main(Open(QStringLiteral("今日收费资料")));
    QStringList shown;
    Collect(main, QStringLiteral("U001"), [&](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("edSsje"), QStringLiteral("180")), ui.Why());
        // 100 of the 180 paid is typed as the invoiced amount: a partial invoice.
        QVERIFY2(ui.Type(QStringLiteral("KPJEW"), QStringLiteral("100")), ui.Why());
        // This save has no invoice number and is refused. The values captured next show the typed
        // 100 kept and change of 0.00, since 180 is paid on a fee of 180.
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why()); // no invoice number
        shown << seam.LastText() << ui.Find<QLineEdit>(QStringLiteral("KPJEW"))->text()
              << ui.Find<QLineEdit>(QStringLiteral("edZs"))->text();
        // With the number typed, Collect's own 保存 stores the invoice.
        QVERIFY2(ui.Type(QStringLiteral("FP_NOW"), QStringLiteral("FP100")), ui.Why());
    });
    QCOMPARE(shown, (QStringList{QStringLiteral("请输入发票编号！"), QStringLiteral("100"),
                                 QStringLiteral("0.00")}));
    // Only the one refusal was shown, and the amount stored is the 100 that was typed.
    QCOMPARE(seam.shown.size(), 1);
    QCOMPARE(Money::FromDouble(Scalar(QStringLiteral("select KPJE from DEZU_YW_FPGL")).toDouble()).ToString(),
             QStringLiteral("100.00"));
}

// 200 paid on a fee of 180, 20 kept as prepayment, no invoice at the desk: the invoice issued
// afterwards is for the fee, not for the money kept.
void tst_feedeskroad::changeKeptIsNotInvoicedAfterwards()
{
    auto& seam = m_program->db.Messages();
    UserEvents main(Open(QStringLiteral("今日收费资料")));
    Collect(main, QStringLiteral("U001"), [](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("edSsje"), QStringLiteral("200")), ui.Why());
        // yk_flag keeps the 20 of change as prepayment; cbKpbz turns the invoice off as before.
        QVERIFY2(ui.ClickCheckBox(QStringLiteral("yk_flag")), ui.Why());
        QVERIFY2(ui.ClickCheckBox(QStringLiteral("cbKpbz")), ui.Why());
    });
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    // The record keeps the whole 200 taken in.
    QCOMPARE(Scalar(QStringLiteral("select SFJE from DEZU_YW_SFRECORD")).toInt(), 200);

    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("U001")), main.Why());
    QString offered;
    // The handler captures the amount offered, tries 200, which is refused with the dialog left
    // open, and then saves 180.
    seam.dialogHandler = UserEvents::Handler([&](UserEvents& ui) {
        offered = ui.Find<QLineEdit>(QStringLiteral("KPJEW"))->text();
        QVERIFY2(ui.Type(QStringLiteral("FP_NOW"), QStringLiteral("FP200")), ui.Why());
        QVERIFY2(ui.Type(QStringLiteral("KPJEW"), QStringLiteral("200")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
        QVERIFY2(ui.Type(QStringLiteral("KPJEW"), QStringLiteral("180")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("补打发票")), main.Why());
    // The amount offered is the fee of 180, not the 200 that was paid.
    QCOMPARE(offered, QStringLiteral("180.00"));
    QCOMPARE(seam.shown.size(), 1);
    QCOMPARE(
        seam.LastText(),
        QStringLiteral(
            "发票金额200.00元不能超过该收费记录的费用180.00元（余款作维护费预缴款，抵缴费用时再开票）！"));
    QCOMPARE(Scalar(QStringLiteral("select FP_NO || ' ' || KPJE from DEZU_YW_FPGL")).toString(),
             QStringLiteral("FP200 180"));
}

// Runs each private slot as a test, with init before it and cleanup after it.
QTEST_MAIN(tst_feedeskroad)
#include "tst_feedeskroad.moc"
