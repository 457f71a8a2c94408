/*
 * Drives the started program through its own windows, as a front-desk operator would, and checks
 * the other-business workflows against the messages shown and the database rows left behind. Each
 * test gets a fresh program from init, with one active subscriber seeded before start. A test
 * opens a module with Module, installs the steps for the dialogs the next click will open with
 * OnDialogs or UserEvents::Handler, then clicks a toolbar button. After the click it reads the
 * message seam (shown, LastText) and queries tables through Scalar. The handler must be installed
 * before the click, because the click opens the dialog and the handler runs on it.
 */
#include "SubscriberLookup.h"
#include "TDBAction.h"
#include "TStartedProgram.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "UserEvents.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Passed to PickingSubscriber with every set of steps that OnDialogs installs; what it matches is
// decided there.
const QString kLookup = QStringLiteral("用户档案");

} // namespace

// The roads of other business as a front desk takes them: a prepayment recorded for a
// subscriber, approved, and seen in the subscriber's balance; a refund larger than that balance
// refused; a discount applied for and approved in the approvals module; a subscriber category and
// a service area added from the basic-data module.
class tst_otherbizroad : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void prepaymentApprovedIsInTheBalance();
    void strandedBalanceRefunded();
    void discountApprovedFromTheApprovals();
    void categoryAndAreaFromTheBasicData();
    // Gives applicantTakenByNumber one run per module; each row names the module, the amount field
    // to fill, and the query that reads back the saved applicant and subscriber.
    void applicantTakenByNumber_data();
    void applicantTakenByNumber();
    void specialFeeNotApprovedAfterDisconnection();

private:
    // The dialogs that open next run `steps`; the subscriber lookup picks the subscriber.
    void OnDialogs(const std::function<void(UserEvents&)>& steps);
    // Clicks the navigation item as the operator does; the main window showing its module.
    UserEvents Module(const QString& command);
    // Returns the first value of the query as text, so counts and states are compared as strings
    // such as "0" or "1".
    QString Scalar(const QString& sql);

    // Rebuilt in init and destroyed in cleanup, so each test runs against its own program and
    // database.
    std::unique_ptr<TStartedProgram> m_host;
};

void tst_otherbizroad::init()
{
    QApplication::setDoubleClickInterval(100);
    m_host = std::make_unique<TStartedProgram>();
    // Seeds the subscriber every test works on; the assertions below expect him as id 900, number
    // U900, named 孙七.
    AddActiveSubscriber(m_host->db.Db());
    // Started only after the seed row is inserted, so the program opens with that subscriber
    // already present.
    QVERIFY(m_host->Start());
}

void tst_otherbizroad::cleanup()
{
    // The host is destroyed first so that its windows close before the check that no window is
    // left.
    m_host.reset();
    QVERIFY_NO_WINDOW_LEFT();
}

void tst_otherbizroad::OnDialogs(const std::function<void(UserEvents&)>& steps)
{
    // Replaces any handler set before, so each call governs only the dialogs opened after it.
    m_host->db.Messages().dialogHandler = PickingSubscriber(kLookup, steps);
}

UserEvents tst_otherbizroad::Module(const QString& command)
{
    QWidget* main = m_host->Open(command);
    // QVERIFY2 returns from the function it sits in, and Module must return a UserEvents, so the
    // check runs inside a void lambda. On failure it is recorded, and Module still returns a
    // UserEvents over a null widget.
    [&] { QVERIFY2(main, qPrintable(QStringLiteral("no navigation item ") + command)); }();
    return UserEvents(main);
}

QString tst_otherbizroad::Scalar(const QString& sql)
{
    return m_host->db.Db().Scalar(sql).toString();
}

void tst_otherbizroad::prepaymentApprovedIsInTheBalance()
{
    auto& seam = m_host->db.Messages();
    UserEvents main = Module(QStringLiteral("预收款管理"));
    OnDialogs([](UserEvents& ui) {
        QVERIFY2(ui.Click(QStringLiteral("查询")), ui.Why());
        QCOMPARE(ui.Find<QLabel>(QStringLiteral("lbYH_NAME"))->text(), QStringLiteral("孙七"));
        QVERIFY2(ui.PickFromCombo(QStringLiteral("YSKLXW"), QStringLiteral("维护费预收")), ui.Why());
        QVERIFY2(ui.Type(QStringLiteral("YSKJEW"), QStringLiteral("30")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    // 添加 opens the entry dialog, and the steps above run on it. An empty shown list afterwards
    // means no message box appeared.
    QVERIFY2(main.Click(QStringLiteral("添加")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    // A new prepayment is listed as 未审核 until it is approved.
    QVERIFY2(main.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("未审核")) >= 0, main.Why());

    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("孙七")), main.Why());
    OnDialogs([](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("SPRW"), QStringLiteral("王经理")), ui.Why());
        QVERIFY2(ui.Type(QStringLiteral("SPYJW"), QStringLiteral("同意")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("审核")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QVERIFY2(main.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("已审核")) >= 0, main.Why());

    // Approved once, and no longer changed.
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("孙七")), main.Why());
    QVERIFY2(main.Click(QStringLiteral("审核")), main.Why());
    QCOMPARE(seam.LastText(), QStringLiteral("对不起，该资料已审核！"));
    // Answers the delete confirmation with Yes, so the refusal that follows comes from the
    // approved state and not from the clerk.
    seam.answers = {QMessageBox::Yes};
    QVERIFY2(main.Click(QStringLiteral("删除")), main.Why());
    QCOMPARE(seam.LastText(), QStringLiteral("该资料已审核，不能删除！"));

    QString balance;
    OnDialogs([&](UserEvents& ui) {
        if (const auto* label = ui.Find<QLabel>(QStringLiteral("YE")))
            balance = label->text();
        QVERIFY2(ui.Click(QStringLiteral("退出")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("详细资料")), main.Why());
    QCOMPARE(balance.toDouble(), 30.0);

    // A refund larger than the balance is refused when it is recorded. The subscriber is typed
    // by number this time: the one found is the one the refund is for.
    main = Module(QStringLiteral("退款管理"));
    // The subscriber is typed by number this time, so PickingSubscriber's lookup is not what finds
    // him.
    OnDialogs([](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("YH_NOW"), QStringLiteral("U900")), ui.Why());
        // Return in the number field is what loads the subscriber; the name label is checked right
        // after it.
        QTest::keyClick(ui.Find<QLineEdit>(QStringLiteral("YH_NOW")), Qt::Key_Return);
        QCOMPARE(ui.Find<QLabel>(QStringLiteral("lbYH_NAME"))->text(), QStringLiteral("孙七"));
        QVERIFY2(ui.Type(QStringLiteral("TKJEW"), QStringLiteral("50")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("退出")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("添加")), main.Why());
    // 50 asked against the 30 prepayment approved above: the message names both amounts with two
    // decimals.
    QCOMPARE(seam.LastText(), QStringLiteral("退款金额50.00元超过用户余额30.00元！"));
    // The refused refund leaves no row.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_TKGL")), QStringLiteral("0"));
}

// A disconnected subscriber keeps 33.00 on his balance: the refund offers him, takes him, and
// its approver is picked from the operators.
void tst_otherbizroad::strandedBalanceRefunded()
{
    auto& seam = m_host->db.Messages();
    // STATE=5 is the disconnected state this test needs, and YE=33 is the balance to be refunded.
    QVERIFY_SQL(m_host->db.Db().ExecuteSQL(
        QStringLiteral("update DEZU_YW_YHGL set STATE=5, YE=33 where YHGL_ID=900")));
    UserEvents main = Module(QStringLiteral("退款管理"));
    OnDialogs([](UserEvents& ui) {
        QVERIFY2(ui.Click(QStringLiteral("查询")), ui.Why());
        // The lookup shows the balance with two decimals, 33 as 33.00.
        QCOMPARE(ui.Find<QLabel>(QStringLiteral("lbYE"))->text(), QStringLiteral("33.00"));
        QVERIFY2(ui.Type(QStringLiteral("TKJEW"), QStringLiteral("33")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("添加")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));

    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("孙七")), main.Why());
    OnDialogs([](UserEvents& ui) {
        // The approver is picked from a combo of operators this time, not typed.
        QVERIFY2(ui.PickFromCombo(QStringLiteral("SPRW"), QStringLiteral("admin")), ui.Why());
        QVERIFY2(ui.Type(QStringLiteral("SPYJW"), QStringLiteral("同意退款")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("审核")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    // Approval takes the refund out of the balance: 33 - 33 gives 0, which printf shows as 0.00,
    // while STATE stays 5.
    QCOMPARE(Scalar(QStringLiteral(
                 "select printf('%.2f', YE) || ' ' || STATE from DEZU_YW_YHGL where YHGL_ID=900")),
             QStringLiteral("0.00 5"));
    // The approval record holds the operator picked in the dialog.
    QCOMPARE(Scalar(QStringLiteral("select SPR from DEZU_YW_SPGL where SP_OBJ='退款'")),
             QStringLiteral("admin"));
}

void tst_otherbizroad::discountApprovedFromTheApprovals()
{
    auto& seam = m_host->db.Messages();
    UserEvents main = Module(QStringLiteral("优惠申请"));
    OnDialogs([](UserEvents& ui) {
        QVERIFY2(ui.PickFromCombo(QStringLiteral("SQYWLXW"), QStringLiteral("报装优惠")), ui.Why());
        QVERIFY2(ui.Type(QStringLiteral("SQRW"), QStringLiteral("周八")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("添加")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    // The clerk the dialog showed is stored with the application.
    QCOMPARE(Scalar(QStringLiteral("select JBR from DEZU_YW_YHUIGL where SQR='周八'")),
             QStringLiteral("admin"));

    main = Module(QStringLiteral("优惠业务审批"));
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("周八")), main.Why());
    OnDialogs([](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("SPRW"), QStringLiteral("王经理")), ui.Why());
        QVERIFY2(ui.Type(QStringLiteral("SPYJW"), QStringLiteral("同意优惠")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    // The caption carries a space between the two characters, and the click matches it as written.
    QVERIFY2(main.Click(QStringLiteral("审 批")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    // The approval list holds what waits for approval.
    QVERIFY(main.RowShownNow(QStringLiteral("DbgMain"), QStringLiteral("周八")) < 0);
    // STATE 1 on the application is what approval leaves.
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_YHUIGL where SQR='周八'")),
             QStringLiteral("1"));
}

void tst_otherbizroad::categoryAndAreaFromTheBasicData()
{
    auto& seam = m_host->db.Messages();
    UserEvents main = Module(QStringLiteral("用户类别管理"));
    OnDialogs([](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("YHLBW"), QStringLiteral("学校")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("添加")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QVERIFY2(main.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("学校")) >= 0, main.Why());

    // A category that subscribers use stays: the clerk confirms the delete and is told why not.
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("一般户")), main.Why());
    // Cleared so that shown holds only the messages of this delete: the confirmation and then the
    // refusal.
    seam.Clear();
    seam.answers = {QMessageBox::Yes};
    QVERIFY2(main.Click(QStringLiteral("删除")), main.Why());
    QCOMPARE(seam.shown.size(), 2);
    QCOMPARE(seam.shown.at(0).text, QStringLiteral("您是否确定删除该用户类别?"));
    QCOMPARE(seam.LastText(), QStringLiteral("已有用户属于用户类别〖一般户〗，不能删除！"));
    QVERIFY2(main.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("一般户")) >= 0, main.Why());

    // A category nobody uses goes.
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("学校")), main.Why());
    // Set again for this delete's own confirmation; without Yes the row would stay.
    seam.answers = {QMessageBox::Yes};
    QVERIFY2(main.Click(QStringLiteral("删除")), main.Why());
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_JB_YHLBGL where YHLB='学校'")),
             QStringLiteral("0"));

    // A new area below the root, from the tree window of the same module.
    m_host->db.Messages().dialogHandler = UserEvents::Handler([](UserEvents& ui) {
        // The tree window and the dialog its 添加 opens both pass through this one handler, so the
        // window title picks the steps.
        if (ui.Title() == QStringLiteral("服务区域管理")) {
            QVERIFY2(ui.ClickRow(QStringLiteral("TvArea"), QStringLiteral("本市")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral("添加")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral("退出")), ui.Why());
        } else {
            QVERIFY2(ui.Type(QStringLiteral("NoteNameW"), QStringLiteral("西湖区")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
        }
    });
    // Counted before the click; an unchanged count afterwards means the area was added without any
    // message.
    const qsizetype messages = seam.shown.size();
    QVERIFY2(main.Click(QStringLiteral("服务区域")), main.Why());
    QVERIFY2(seam.shown.size() == messages, qPrintable(seam.LastText()));
    // Joins the new node to its parent: 本市/AREA means it sits under 本市 and is flagged as an area.
    QCOMPARE(Scalar(QStringLiteral(
                 "select p.NoteName || '/' || a.TreeFlag from DEZU_Jb_Tree a join DEZU_Jb_Tree p "
                 "on p.MeId=a.ParentId where a.NoteName='西湖区'")),
             QStringLiteral("本市/AREA"));
}

void tst_otherbizroad::applicantTakenByNumber_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("amountField"); // empty: the record has no amount
    QTest::addColumn<QString>("stored");      // applicant and subscriber as saved

    QTest::newRow("special fee") << "特种费管理"
                                 << "SFJEW"
                                 << "select SQR || ':' || YHID_TZFGL from DEZU_YW_TZFGL";
    QTest::newRow("network inspection") << "网络巡检管理"
                                        << ""
                                        << "select SQR || ':' || YHID_XCGL from DEZU_YW_WLXCGL";
    QTest::newRow("refund") << "退款管理"
                            << "TKJEW"
                            << "select SQR || ':' || YHID_TKGL from DEZU_YW_TKGL";
}

// The subscriber typed by number and Return applies, as one picked with 查询 does: his name is
// in 申请人 and the record saves.
void tst_otherbizroad::applicantTakenByNumber()
{
    QFETCH(QString, command);
    QFETCH(QString, amountField);
    QFETCH(QString, stored);
    auto& seam = m_host->db.Messages();
    // A balance of 10 lets the refund row save: its amount is 10, which is not more than the
    // balance.
    QVERIFY_SQL(
        m_host->db.Db().ExecuteSQL(QStringLiteral("update DEZU_YW_YHGL set YE=10 where YHGL_ID=900")));
    UserEvents main = Module(command);
    QString applicant;
    OnDialogs([&](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("YH_NOW"), QStringLiteral("U900")), ui.Why());
        QTest::keyClick(ui.Find<QLineEdit>(QStringLiteral("YH_NOW")), Qt::Key_Return);
        // Read right after Return, before saving, to show that the lookup by number filled 申请人.
        applicant = ui.Find<QLineEdit>(QStringLiteral("SQRW"))->text();
        // The network-inspection row has no amount and skips this step.
        if (!amountField.isEmpty())
            QVERIFY2(ui.Type(amountField, QStringLiteral("10")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
        // Only some of these dialogs still show 退出 after saving; it is clicked only where it
        // exists.
        if (ui.Button(QStringLiteral("退出")))
            QVERIFY2(ui.Click(QStringLiteral("退出")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("添加")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(applicant, QStringLiteral("孙七"));
    // Applicant name and subscriber id as stored, joined by the row's query: 孙七 and 900.
    QCOMPARE(Scalar(stored), QStringLiteral("孙七:900"));
}

// A special fee recorded for a subscriber who is then disconnected: the disconnection says the
// fee can no longer be approved, and the approval refuses it naming his state.
void tst_otherbizroad::specialFeeNotApprovedAfterDisconnection()
{
    auto& seam = m_host->db.Messages();
    UserEvents main = Module(QStringLiteral("特种费管理"));
    OnDialogs([](UserEvents& ui) {
        QVERIFY2(ui.Click(QStringLiteral("查询")), ui.Why());
        QVERIFY2(ui.Type(QStringLiteral("SFJEW"), QStringLiteral("50")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("添加")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    // The fee number is read back here so the disconnection message can be compared with it.
    const QString number = Scalar(QStringLiteral("select TZFGL_BH from DEZU_YW_TZFGL"));

    main = Module(QStringLiteral("断线管理"));
    // Installed directly and not through OnDialogs, because the subscriber is typed by number and
    // no lookup pick is needed.
    m_host->db.Messages().dialogHandler = UserEvents::Handler([](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("YH_NOW"), QStringLiteral("U900")), ui.Why());
        QTest::keyClick(ui.Find<QLineEdit>(QStringLiteral("YH_NOW")), Qt::Key_Return);
        const auto* kinds = ui.Find<QComboBox>(QStringLiteral("DXLXW"));
        QVERIFY2(kinds && kinds->count() > 0, ui.Why());
        // Any kind of disconnection serves, so the first one offered is taken.
        QVERIFY2(ui.PickFromCombo(QStringLiteral("DXLXW"), kinds->itemText(0)), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("断线申请")), main.Why());
    QCOMPARE(seam.LastText(),
             QStringLiteral("断线已保存。该用户还有待审批的特种费%1（50.00元），用户已不是正常状态，"
                            "这些资料不能再审批，请核对后删除。")
                 .arg(number));

    main = Module(QStringLiteral("特种费业务审批"));
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("孙七")), main.Why());
    // Set only if the approval dialog opens; the refusal must come before any dialog.
    bool dialog = false;
    OnDialogs([&](UserEvents& ui) {
        dialog = true;
        QVERIFY2(ui.Click(QStringLiteral("取消")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("审 批")), main.Why());
    QVERIFY(!dialog);
    QCOMPARE(seam.LastText(), QStringLiteral("该用户不是正常状态（断线注销），不能审核！"));
    // The fee stays at STATE 0 and no approval record is written.
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_TZFGL")), QStringLiteral("0"));
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SPGL")), QStringLiteral("0"));
}

QTEST_MAIN(tst_otherbizroad)
#include "tst_otherbizroad.moc"
