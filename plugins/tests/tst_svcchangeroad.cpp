/*
 * Drives the suspension, reopening, disconnection and transfer windows the way a clerk would, each
 * test against a freshly started program whose database holds subscriber 900 (number U900, named
 * 孙七). Dialog steps are handed to the message seam before the click that opens a dialog, and they
 * run when it appears. Values read inside a dialog are saved into captured locals and compared
 * after the click returns. Results are checked on screen, in the seam's list of shown messages,
 * and with direct queries on the database.
 */
#include "SubscriberLookup.h"
#include "TDBAction.h"
#include "TStartedProgram.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "UserEvents.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The lookup name that OnDialogs hands to PickingSubscriber, so each dialog it handles picks its
// subscriber through this lookup.
const QString kLookup = QStringLiteral("有效户资料");

// The change dialog: picks the subscriber (when it has a pick), goes to the fee page, pays what
// is due with an invoice number of its own and saves.
void PayAndSave(UserEvents& ui)
{
    // Only a dialog that has this button clicks it; one without it goes straight to the next page.
    if (ui.Button(QStringLiteral("查询")))
        QVERIFY2(ui.Click(QStringLiteral("查询")), ui.Why());
    QVERIFY2(ui.Click(QStringLiteral("下一步")), ui.Why());
    const auto* due = ui.Find<QLineEdit>(QStringLiteral("edSjys"));
    QVERIFY2(due, ui.Why());
    // Copying the amount due into the amount paid pays exactly what the fee page asks.
    QVERIFY2(ui.Type(QStringLiteral("edSsje"), due->text()), ui.Why());
    // The counter is static, so it is shared by every call in the process and is not reset by
    // init(): the first save uses FP77, the next FP78, and so on.
    static int invoice = 77; // an invoice number is used once
    QVERIFY2(ui.Type(QStringLiteral("FP_NOW"), QStringLiteral("FP%1").arg(invoice++)), ui.Why());
    QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
}

} // namespace

// A front desk's road through the service-change module: an active subscriber is suspended with
// its fee, reopened with its fee, and the detail window shows it active with both changes.
class tst_svcchangeroad : public QObject
{
    Q_OBJECT
private slots:
    // init runs before each test function, so each test gets a newly started program and a newly
    // seeded database.
    void init();
    void cleanup();
    void suspendAndReopen();
    void numberAndEnterTakeTheSubscriber();
    void transferKeepsTheArea();

private:
    // The dialogs that open next run `steps`; the subscriber lookup picks the subscriber.
    void OnDialogs(const std::function<void(UserEvents&)>& steps);

    // Owns the started program; cleanup resets it so no window or database outlives one test
    // function.
    std::unique_ptr<TStartedProgram> m_host;
};

void tst_svcchangeroad::init()
{
    QApplication::setDoubleClickInterval(100);
    m_host = std::make_unique<TStartedProgram>();
    // The subscriber is added before Start, so the program opens on a database that already holds
    // it.
    AddActiveSubscriber(m_host->db.Db());
    QVERIFY(m_host->Start());
}

void tst_svcchangeroad::cleanup()
{
    // The host is destroyed before the check, so windows it still owned count against the test.
    m_host.reset();
    QVERIFY_NO_WINDOW_LEFT();
}

void tst_svcchangeroad::OnDialogs(const std::function<void(UserEvents&)>& steps)
{
    // This replaces any earlier handler, so only dialogs opened after the call run `steps`.
    m_host->db.Messages().dialogHandler = PickingSubscriber(kLookup, steps);
}

void tst_svcchangeroad::suspendAndReopen()
{
    // The seam records every message shown, and its dialog handler answers the dialogs that open.
    auto& seam = m_host->db.Messages();
    QWidget* window = m_host->Open(QStringLiteral("报停管理"));
    QVERIFY(window);
    UserEvents main(window);

    OnDialogs(PayAndSave);
    // The suspension dialog is answered by PayAndSave; passing means no message was raised and the
    // subscriber still shows in the list.
    QVERIFY2(main.Click(QStringLiteral("报停申请")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QVERIFY2(main.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("孙七")) >= 0, main.Why());

    // The reopening names who asks for it: the subscriber, unless the clerk types another; it
    // cannot be left empty.
    QString applicant;
    // This records the prefilled applicant, clears it and tries to save; that must raise exactly
    // one message. It then goes back, types another applicant and pays.
    OnDialogs([&](UserEvents& ui) {
        applicant = ui.Find<QLineEdit>(QStringLiteral("KT_JBRW"))->text();
        QVERIFY2(ui.ClickOn(QStringLiteral("KT_JBRW")), ui.Why());
        UserEvents::RetypeText(QApplication::focusWidget(), QString());
        QVERIFY2(ui.Click(QStringLiteral("下一步")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
        // Going back after the refused save returns to the page that holds the applicant field.
        QVERIFY2(ui.Click(QStringLiteral("上一步")), ui.Why());
        QVERIFY2(ui.Type(QStringLiteral("KT_JBRW"), QStringLiteral("孙七之子")), ui.Why());
        PayAndSave(ui);
    });
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("孙七")), main.Why());
    QVERIFY2(main.Click(QStringLiteral("报停开通")), main.Why());
    // The applicant field came prefilled with the subscriber's own name.
    QCOMPARE(applicant, QStringLiteral("孙七"));
    // The empty-applicant refusal is the only message shown during the whole reopening.
    QCOMPARE(seam.shown.size(), 1);
    QCOMPARE(seam.LastText(), QStringLiteral("对不起，【申请人】不能为空！"));
    // The typed applicant, not the prefilled name, is what the reopening stored.
    QCOMPARE(m_host->db.Db().Scalar(QStringLiteral("select KT_JBR from DEZU_YW_BTKTGL")).toString(),
             QStringLiteral("孙七之子"));

    QString state;
    // Starting at -1 makes the comparison below fail if the detail dialog never ran.
    int changes = -1;
    OnDialogs([&](UserEvents& ui) {
        // If the status label is missing, `state` stays empty and the comparison with 正常 fails.
        if (const auto* label = ui.Find<QLabel>(QStringLiteral("ZT")))
            state = label->text();
        QVERIFY2(ui.ClickTab(QStringLiteral("变更资料")), ui.Why());
        QVERIFY2(ui.RowShowing(QStringLiteral("dbgChange"), QStringLiteral("报停")) >= 0, ui.Why());
        // This counts every row of the change grid, not just the suspension row found above.
        changes = ui.Find<QAbstractItemView>(QStringLiteral("dbgChange"))->model()->rowCount();
        QVERIFY2(ui.Click(QStringLiteral("退出")), ui.Why());
    });
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("孙七")), main.Why());
    QVERIFY2(main.Click(QStringLiteral("详细资料")), main.Why());
    QCOMPARE(state, QStringLiteral("正常"));
    QCOMPARE(changes, 2); // the suspension and its reopening
    // group_concat over a subquery ordered by SFRECORD_ID lists subscriber 900's fee records in
    // the order they were written, so the suspension must come before the reopening.
    QCOMPARE(m_host->db.Db().Scalar(
                 QStringLiteral("select group_concat(Yw_Type) from (select Yw_Type from "
                                "DEZU_YW_SFRECORD where YHID_SFRECORD=900 order by SFRECORD_ID)")),
             QVariant(QStringLiteral("报停,报停开通")));
}

void tst_svcchangeroad::numberAndEnterTakeTheSubscriber()
{
    // No lookup: the clerk types the number and presses Enter, then goes on.
    auto& seam = m_host->db.Messages();
    // The subscriber is filled in by typing its number and pressing Enter in the number field; the
    // name label must then show 孙七.
    const auto byNumber = [](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("YH_NOW"), QStringLiteral("U900")), ui.Why());
        QTest::keyClick(ui.Find<QLineEdit>(QStringLiteral("YH_NOW")), Qt::Key_Return);
        QCOMPARE(ui.Find<QLabel>(QStringLiteral("lbYH_NAME"))->text(), QStringLiteral("孙七"));
    };
    QWidget* window = m_host->Open(QStringLiteral("断线管理"));
    QVERIFY(window);
    UserEvents main(window);
    // The handler is set directly rather than through OnDialogs, so no lookup picks the subscriber
    // and only the typed number chooses it.
    m_host->db.Messages().dialogHandler = UserEvents::Handler([&](UserEvents& ui) {
        byNumber(ui);
        const auto* kinds = ui.Find<QComboBox>(QStringLiteral("DXLXW"));
        QVERIFY2(kinds && kinds->count() > 0, ui.Why());
        // Whatever kind is listed first is picked; the test only needs some disconnection kind.
        QVERIFY2(ui.PickFromCombo(QStringLiteral("DXLXW"), kinds->itemText(0)), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("断线申请")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QVERIFY2(main.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("孙七")) >= 0, main.Why());
    // The subscriber's state is read back from the database rather than from the grid.
    QCOMPARE(
        m_host->db.Db().Scalar(QStringLiteral("select STATE from DEZU_YW_YHGL where YHGL_ID=900")).toInt(),
        5);
}

// A transfer keeps the house: the page shows the old address and the old area, and the new
// owner is saved in that area without a pick.
void tst_svcchangeroad::transferKeepsTheArea()
{
    auto& db = m_host->db.Db();
    // The root area is the AREA node whose ParentId is 0; its name must begin the area path shown
    // on the transfer page.
    const QString root =
        db.Scalar(QStringLiteral("select NoteName from DEZU_Jb_Tree where ParentId=0 and TreeFlag='AREA'"))
            .toString();
    // This adds area 500, named 西街, under the root and moves subscriber 900 into it, so the page
    // should show a path that starts with the root and ends with 西街.
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral(
        "insert into DEZU_Jb_Tree (MeId,ParentId,NoteName,TreeFlag) select 500, MeId, '西街', 'AREA' "
        "from DEZU_Jb_Tree where ParentId=0 and TreeFlag='AREA'")));
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("update DEZU_YW_YHGL set QYID_YHGL=500 where YHGL_ID=900")));
    auto& seam = m_host->db.Messages();
    QWidget* window = m_host->Open(QStringLiteral("过户管理"));
    QVERIFY(window);
    UserEvents main(window);
    QString area;
    QString address;
    OnDialogs([&](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("YH_NO_OLDW"), QStringLiteral("U900")), ui.Why());
        QTest::keyClick(ui.Find<QLineEdit>(QStringLiteral("YH_NO_OLDW")), Qt::Key_Return);
        area = ui.Find<QLineEdit>(QStringLiteral("cbArea"))->text();
        address = ui.Find<QLineEdit>(QStringLiteral("BZDZW"))->text();
        QVERIFY2(ui.Type(QStringLiteral("YH_NAMEW"), QStringLiteral("新户主")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("下一步")), ui.Why());
        const auto* due = ui.Find<QLineEdit>(QStringLiteral("edSjys"));
        QVERIFY2(due, ui.Why());
        QVERIFY2(ui.Type(QStringLiteral("edSsje"), due->text()), ui.Why());
        // A fixed invoice number, apart from the numbers from 77 upward that PayAndSave hands out.
        QVERIFY2(ui.Type(QStringLiteral("FP_NOW"), QStringLiteral("FP31")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("过户申请")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QVERIFY2(area.startsWith(root) && area.endsWith(QStringLiteral("西街")), qPrintable(area));
    QCOMPARE(address, QStringLiteral("南街9号"));
    // The new owner's row has area 500 although no area was picked on the page.
    QCOMPARE(db.Scalar(QStringLiteral("select QYID_YHGL from DEZU_YW_YHGL where YH_NAME='新户主'")).toInt(),
             500);
}

// QTEST_MAIN supplies main: it creates the application object and runs each private slot, with
// init and cleanup around it.
QTEST_MAIN(tst_svcchangeroad)
#include "tst_svcchangeroad.moc"
