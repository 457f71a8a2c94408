/*
 * Drives the TZqDezuSgyw order steps (dispatch, return, acceptance and delete), the network-line
 * job and TZqDezuSfApp's acceptance, each test on a fresh TestDatabase. Dialogs are answered
 * through the message seam's dialogHandler, and results are read back from DEZU_YW_SGGL and
 * DEZU_YW_YHGL with plain SQL. init builds the database, logs in an administrator and points the
 * component at m_list. Step reopens m_list on a single order before each call, so the component
 * always acts on a one-row list. cleanup tears everything down in reverse order, clears CurCzy
 * before its object goes and then checks that no window is left.
 */
#include "CableTestSession.h"
#include "DataSet.h"
#include "TCommonWordMemo.h"
#include "TDBAction.h"
#include "TZqCzy.h"
#include "TZqDezuSfApp.h"
#include "TZqDezuSgyw.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmSgyw.h"
#include "TfrmWlxlgl.h"
#include "Tfrm_Bzsg.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace {

// Reads one value through the global CurDBAction, so the checks look at the table itself rather
// than at the DataSet the component holds.
QVariant Scalar(const QString& sql, const SqlParams& params = {})
{
    return CurDBAction->Scalar(sql, params);
}

int UserState(qint64 user)
{
    return Scalar(QStringLiteral("select STATE from DEZU_YW_YHGL where YHGL_ID=?"), {user}).toInt();
}

int OrderState(qint64 order)
{
    return Scalar(QStringLiteral("select STATE from DEZU_YW_SGGL where SGGL_ID=?"), {order}).toInt();
}

// The subscriber number and name are built from the id, e.g. id 1 gives "U1". YE starts at 0 and
// BZCS and YXCS at 1 unless a test updates them.
void AddUser(qint64 id, int state)
{
    QVERIFY_SQL(CurDBAction->ExecuteSQL(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, STATE, YE, BZCS, "
                       "YXCS) values (?, ?, ?, ?, 0, 1, 1)"),
        {id, QStringLiteral("U%1").arg(id), QStringLiteral("用户%1").arg(id), state}));
}

// SG_NO is "SG" plus the id, e.g. 7 gives "SG7". For the 报装施工 type, OBJ_ID is the subscriber's
// YHGL_ID. For 报停办理施工 it is the DEZU_YW_BTKTGL key, as changeOrderCompletesTheChangeRecord shows.
void AddOrder(qint64 id, const QString& type, qint64 objId, int state)
{
    QVERIFY_SQL(CurDBAction->ExecuteSQL(
        QStringLiteral(
            "insert into DEZU_YW_SGGL (SGGL_ID, SG_NO, SGLX, OBJ_ID, STATE) values (?, ?, ?, ?, ?)"),
        {id, QStringLiteral("SG%1").arg(id), type, objId, state}));
}

// Fills the active page's required fields as given and presses save.
int FillAndSave(QDialog* d, bool complete = true)
{
    // Any dialog other than TfrmSgyw, such as a lookup, is rejected untouched.
    auto* form = qobject_cast<TfrmSgyw*>(d);
    if (!form)
        return int(QDialog::Rejected);
    // Incomplete mode empties only the page's person field. The other fields still get values, so
    // a refusal can only come from that one field.
    const QString text = complete ? QStringLiteral("李工") : QString();
    // The page index follows the step. Step "1" shows page 0, "2" shows page 1 and "3" shows page
    // 2, as stepCheck asserts.
    switch (form->Pages()->currentIndex()) {
    case 0:
        form->SGR->setEditText(text);
        form->PGJBR->setEditText(QStringLiteral("王经理"));
        break;
    case 1:
        form->HD_REMARK->setPlainText(QStringLiteral("已完成"));
        form->HDR->setEditText(text);
        break;
    default:
        form->YS_REMARK->setPlainText(QStringLiteral("合格"));
        form->YSR->setEditText(text);
        break;
    }
    // Save runs the form's own checks. result() then says whether the form accepted, and the
    // handler returns that as the dialog's outcome.
    form->SaveButton()->click();
    return form->result();
}

} // namespace

// QtTest calls init before and cleanup after every test function. Data-driven slots run once for
// each row of their _data function.
class tst_orders : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void stepCheck_data();
    void stepCheck();
    void installationOrderThroughItsSteps();
    void changeOrderCompletesTheChangeRecord();
    void failedSubscriberUpdateLeavesTheOrder();
    void deleteOrder();
    void networkLineJob();
    void installsAcceptanceFindsTheSubscriberThroughTheOrder();
    void detailOfARowWithoutSubscriber();

private:
    // Runs the step on the order through the component over a one-row list.
    void Step(qint64 order, TFormRunAction action, const QString& step);

    // cleanup resets these in reverse order. m_app is told about m_list through SetZqQuery, so
    // m_app goes first.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TZqCzy> m_czy;
    std::unique_ptr<DataSet> m_list;
    std::unique_ptr<TZqDezuSgyw> m_app;
};

void tst_orders::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_czy = std::make_unique<TZqCzy>();
    QVERIFY(LogInAdministrator(*m_czy));
    m_list = std::make_unique<DataSet>();
    m_app = std::make_unique<TZqDezuSgyw>();
    // The component takes its current row from this DataSet.
    m_app->SetZqQuery(m_list.get());
}

void tst_orders::cleanup()
{
    m_app.reset();
    m_list.reset();
    // CurCzy is cleared before m_czy is destroyed, so the global never points at a freed operator.
    CurCzy = nullptr;
    m_czy.reset();
    m_db.reset();
    // Fails the test if any dialog or window opened by the component is still alive.
    QVERIFY_NO_WINDOW_LEFT();
}

void tst_orders::Step(qint64 order, TFormRunAction action, const QString& step)
{
    // Reopening on a single id makes that order the list's current row, whatever the list held
    // before.
    m_list->SetSQL(QStringLiteral("select * from DEZU_YW_SGGL where SGGL_ID=?"), {order});
    m_list->Open();
    // Any dialog the step opens goes to the seam's dialogHandler. Messages go to the seam's shown
    // list.
    m_app->ExectSggl(action, step);
}

// Each row pairs an order STATE and a step with whether the form opens. A step opens at the state
// it leads from and again at the state it leads to. For example, step "2" opens at 1 and 2 but not
// at 0. State -1 lets only step "1" through.
void tst_orders::stepCheck_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("opens");
    QTest::newRow("dispatch at 0") << 0 << "1" << true;
    QTest::newRow("dispatch again at 1") << 1 << "1" << true;
    QTest::newRow("dispatch at 2") << 2 << "1" << false;
    QTest::newRow("dispatch when urged") << -1 << "1" << true;
    QTest::newRow("return at 0") << 0 << "2" << false;
    QTest::newRow("return at 1") << 1 << "2" << true;
    QTest::newRow("return again at 2") << 2 << "2" << true;
    QTest::newRow("return when urged") << -1 << "2" << false;
    QTest::newRow("acceptance at 1") << 1 << "3" << false;
    QTest::newRow("acceptance at 2") << 2 << "3" << true;
    QTest::newRow("acceptance again at 3") << 3 << "3" << true;
    QTest::newRow("acceptance when urged") << -1 << "3" << false;
}

void tst_orders::stepCheck()
{
    QFETCH(int, state);
    QFETCH(QString, step);
    QFETCH(bool, opens);
    // The subscriber is at -2 and the order points at it, as in installationOrderThroughItsSteps.
    AddUser(1, -2);
    AddOrder(7, QStringLiteral("报装施工"), 1, state);
    auto& seam = m_db->Messages();
    int page = -1;
    // Every form is rejected, so no step saves, and the order state must stay unchanged whether or
    // not the form opened.
    seam.dialogHandler = [&](QDialog* d) {
        if (auto* form = qobject_cast<TfrmSgyw*>(d))
            page = form->Pages()->currentIndex();
        return int(QDialog::Rejected);
    };
    Step(7, raEdit, step);
    // The expected page is the step minus one, e.g. step "3" gives 2. A page of -1 means the form
    // never opened.
    QCOMPARE(page, opens ? step.toInt() - 1 : -1);
    // A refused step shows exactly RefusedText. An allowed one shows no message at all, so
    // LastText is empty.
    QCOMPARE(seam.LastText(), opens ? QString() : TZqDezuSgyw::RefusedText());
    QCOMPARE(OrderState(7), state);
}

void tst_orders::installationOrderThroughItsSteps()
{
    AddUser(1, -2);
    // YXCS starts at 0 and BZCS at 3, so the check after the steps can tell that YXCS took the
    // value 3.
    QVERIFY_SQL(
        CurDBAction->ExecuteSQL(QStringLiteral("update DEZU_YW_YHGL set BZCS=3, YXCS=0 where YHGL_ID=1")));
    AddOrder(7, QStringLiteral("报装施工"), 1, 0);
    auto& seam = m_db->Messages();

    // A required field left empty keeps the dialog open and writes nothing.
    seam.dialogHandler = [](QDialog* d) { return FillAndSave(d, false); };
    Step(7, raEdit, QStringLiteral("1"));
    QVERIFY(!seam.LastText().isEmpty());
    QCOMPARE(OrderState(7), 0);
    // Clear empties the seam, so the loop's checks see only messages from the saving steps.
    seam.Clear();

    seam.dialogHandler = [](QDialog* d) { return FillAndSave(d); };
    // Each step is listed with the order and subscriber STATE expected afterwards. The subscriber
    // starts at -2: step 1 gives order 1 and subscriber -1, step 2 gives 2 and 0, and step 3 gives
    // 3 and 1.
    const QList<std::pair<QString, std::pair<int, int>>> steps = {
        {QStringLiteral("1"), {1, -1}}, {QStringLiteral("2"), {2, 0}}, {QStringLiteral("3"), {3, 1}}};
    for (const auto& [step, states] : steps) {
        Step(7, raEdit, step);
        QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
        QCOMPARE(OrderState(7), states.first);
        QCOMPARE(UserState(1), states.second);
    }
    // Each page wrote its own person column, SGR, HDR and YSR. A null in any of them would make
    // the SQL || result null and fail the compare.
    QCOMPARE(Scalar(QStringLiteral("select SGR || '/' || HDR || '/' || YSR from DEZU_YW_SGGL")).toString(),
             QStringLiteral("李工/李工/李工"));
    QCOMPARE(Scalar(QStringLiteral("select YXCS from DEZU_YW_YHGL where YHGL_ID=1")).toInt(), 3);

    // Accepting again leaves a subscriber alone who has moved on since (suspended here).
    QVERIFY_SQL(CurDBAction->ExecuteSQL(QStringLiteral("update DEZU_YW_YHGL set STATE=2 where YHGL_ID=1")));
    // Step "3" is allowed again at state 3, but the subscriber, now at 2, is expected to keep that
    // state.
    Step(7, raEdit, QStringLiteral("3"));
    QCOMPARE(OrderState(7), 3);
    QCOMPARE(UserState(1), 2);
}

void tst_orders::changeOrderCompletesTheChangeRecord()
{
    // The change record's key is also the key of an unrelated subscriber.
    AddUser(5, 1);
    AddUser(9, 1);
    // The change record points at subscriber 9 through YHID_BTKT, while its key 5 is also the
    // order's OBJ_ID.
    QVERIFY_SQL(CurDBAction->ExecuteSQL(QStringLiteral(
        "insert into DEZU_YW_BTKTGL (BTKTGL_ID, YHID_BTKT, BT_CS, STATE) values (5, 9, 1, 0)")));
    AddOrder(8, QStringLiteral("报停办理施工"), 5, 0);
    m_db->Messages().dialogHandler = [](QDialog* d) { return FillAndSave(d); };

    Step(8, raEdit, QStringLiteral("1"));
    Step(8, raEdit, QStringLiteral("2"));
    // After step 2 neither subscriber has changed; only acceptance acts on the change record.
    QCOMPARE(OrderState(8), 2);
    QCOMPARE(UserState(9), 1);
    QCOMPARE(UserState(5), 1);
    Step(8, raEdit, QStringLiteral("3"));
    QVERIFY2(m_db->Messages().shown.isEmpty(), qPrintable(m_db->Messages().LastText()));
    QCOMPARE(OrderState(8), 3);
    // Acceptance sets the change record to 1 and its subscriber 9 from 1 to 2. Subscriber 5, who
    // shares the key, stays at 1.
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_BTKTGL where BTKTGL_ID=5")).toInt(), 1);
    QCOMPARE(UserState(9), 2);
    QCOMPARE(UserState(5), 1);
}

void tst_orders::failedSubscriberUpdateLeavesTheOrder()
{
    AddUser(1, -2);
    AddOrder(7, QStringLiteral("报装施工"), 1, 0);
    // The trigger aborts every update of DEZU_YW_YHGL, so the subscriber change made by step 1
    // fails. The order update is then expected to be undone with it, with the form left open.
    QVERIFY_SQL(
        CurDBAction->ExecuteSQL(QStringLiteral("create trigger no_moves before update on DEZU_YW_YHGL "
                                               "begin select raise(abort, 'locked'); end")));
    bool stillOpen = false;
    m_db->Messages().dialogHandler = [&](QDialog* d) {
        const int result = FillAndSave(d);
        // Any result other than Accepted counts as still open.
        stillOpen = result != QDialog::Accepted;
        return result;
    };
    Step(7, raEdit, QStringLiteral("1"));
    QVERIFY(stillOpen);
    QVERIFY(!m_db->Messages().shown.isEmpty());
    QCOMPARE(OrderState(7), 0);
    // SGR still being null shows that the page's fields were not written either, not only STATE.
    QVERIFY(Scalar(QStringLiteral("select SGR from DEZU_YW_SGGL where SGGL_ID=7")).isNull());
    QCOMPARE(UserState(1), -2);
}

void tst_orders::deleteOrder()
{
    AddUser(1, -1);
    AddOrder(7, QStringLiteral("报装施工"), 1, 1);
    AddOrder(8, QStringLiteral("报停办理施工"), 3, 0);
    AddOrder(9, QStringLiteral("报装施工"), 1, 2);
    auto& seam = m_db->Messages();

    // answers supplies the reply to the question box. With Yes here, any refusal comes from the
    // component and not from the user.
    seam.answers = {QMessageBox::Yes};
    // Order 9 is at state 2, where step "1" is refused. The delete gets the same RefusedText and
    // all three rows remain.
    Step(9, raDelete, QStringLiteral("1"));
    QCOMPARE(seam.LastText(), TZqDezuSgyw::RefusedText());
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SGGL")).toInt(), 3);

    seam.Clear();
    seam.answers = {QMessageBox::Yes};
    Step(7, raDelete, QStringLiteral("1"));
    QCOMPARE(seam.shown.size(), 1); // the question
    // Order 7, at state 1, is deleted after the single question, and its subscriber goes from -1
    // to -3.
    QVERIFY(Scalar(QStringLiteral("select count(*) from DEZU_YW_SGGL where SGGL_ID=7")).toInt() == 0);
    QCOMPARE(UserState(1), -3);

    seam.Clear();
    seam.answers = {QMessageBox::Yes};
    // Order 8 points at id 3, which has no row in DEZU_YW_YHGL or DEZU_YW_BTKTGL. The test expects
    // the question plus one more message, and the row is kept at state 0.
    Step(8, raDelete, QStringLiteral("1"));
    QCOMPARE(seam.shown.size(), 2);
    QCOMPARE(OrderState(8), 0);
}

void tst_orders::networkLineJob()
{
    auto& seam = m_db->Messages();
    DataSet jobs;
    // The component is pointed at a local DataSet on DEZU_YW_WLXLGL, so the new job appears in it.
    m_app->SetZqQuery(&jobs);
    jobs.SetSQL(QStringLiteral("select * from DEZU_YW_WLXLGL order by WLXLGL_ID"));
    jobs.Open();
    int page = -1;
    seam.dialogHandler = [&](QDialog* d) {
        auto* form = qobject_cast<TfrmWlxlgl*>(d);
        if (!form)
            return int(QDialog::Rejected);
        page = form->Pages()->currentIndex();
        // Add shows page 0, with the type and the handling and dispatching persons. Step "1" shows
        // page 1, with the remark and HDR.
        if (page == 0) {
            form->YW_TYPE->setEditText(QStringLiteral("线路抢修"));
            form->CLR->setEditText(QStringLiteral("赵工"));
            form->PGR->setEditText(QStringLiteral("王经理"));
        } else {
            form->HD_REMARK->setPlainText(QStringLiteral("已修复"));
            form->HDR->setEditText(QStringLiteral("赵工"));
        }
        form->SaveButton()->click();
        return form->result();
    };
    // faAdd with step "0" opens page 0. On save, the list holds the new job as its only row.
    m_app->ExectWlxlgl(faAdd, QStringLiteral("0"));
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(jobs.RecordCount(), 1);
    const QString number = jobs.Value(QStringLiteral("CLBH")).toString();
    // The first job's number is expected to start with XL and end with 0001. The part in between
    // is not checked.
    QVERIFY2(number.startsWith(QStringLiteral("XL")) && number.endsWith(QStringLiteral("0001")),
             qPrintable(number));
    QCOMPARE(jobs.Value(QStringLiteral("STATE")).toInt(), 0);

    // Editing with step "1" sets STATE to 1 and writes HDR, while CLBH keeps the number given at
    // the add.
    m_app->ExectWlxlgl(faEdit, QStringLiteral("1"));
    QCOMPARE(page, 1);
    QCOMPARE(jobs.Value(QStringLiteral("STATE")).toInt(), 1);
    QCOMPARE(jobs.Value(QStringLiteral("HDR")).toString(), QStringLiteral("赵工"));
    QCOMPARE(jobs.Value(QStringLiteral("CLBH")).toString(), number);

    // Without the numbering rule the dialog does not open and the message names the rule.
    QVERIFY_SQL(CurDBAction->ExecuteSQL(
        QStringLiteral("delete from ZQS_APP_Numbering where Numbering_Flag='WLXL_CLBH'")));
    // page is reset so that an add which never opens the form leaves it at -1.
    page = -1;
    m_app->ExectWlxlgl(faAdd, QStringLiteral("0"));
    QCOMPARE(page, -1);
    // Without the WLXL_CLBH row, the message is expected to name that flag.
    QVERIFY2(seam.LastText().contains(QStringLiteral("WLXL_CLBH")), qPrintable(seam.LastText()));
}

void tst_orders::installsAcceptanceFindsTheSubscriberThroughTheOrder()
{
    AddUser(1, 0);
    AddOrder(7, QStringLiteral("报装施工"), 1, 2);
    // A list without the subscriber's key.
    m_list->SetSQL(QStringLiteral("select SGGL_ID, SG_NO, STATE from DEZU_YW_SGGL"));
    m_list->Open();
    TZqDezuSfApp installs;
    installs.SetZqQuery(m_list.get());
    m_db->Messages().dialogHandler = [](QDialog* d) {
        auto* form = qobject_cast<Tfrm_BzsgYs*>(d);
        if (!form)
            return int(QDialog::Rejected);
        form->YW_REMARK->setPlainText(QStringLiteral("合格"));
        // The cast assumes YWJBR is a QComboBox at run time.
        qobject_cast<QComboBox*>(form->YWJBR)->setCurrentText(QStringLiteral("王工"));
        form->SaveButton()->click();
        return form->result();
    };
    installs.BzsgYs(raAdd);
    QVERIFY2(m_db->Messages().shown.isEmpty(), qPrintable(m_db->Messages().LastText()));
    // Accepting order 7 from state 2 sets it to 3 and subscriber 1 from 0 to 1.
    QCOMPARE(OrderState(7), 3);
    QCOMPARE(UserState(1), 1);
}

void tst_orders::detailOfARowWithoutSubscriber()
{
    // The only order has id 8, so neither id passed below matches a row.
    AddOrder(8, QStringLiteral("报停办理施工"), 3, 0);
    m_list->SetSQL(QStringLiteral("select * from DEZU_YW_SGGL"));
    m_list->Open();
    // An empty id and an unknown id each return false with one message, and no dialog is opened.
    QVERIFY(!m_app->ShowXxzl(QString()));
    QVERIFY(!m_app->ShowXxzl(QStringLiteral("99")));
    QCOMPARE(m_db->Messages().shown.size(), 2);
    QVERIFY(m_db->Messages().dialogsShown.isEmpty());
}

QTEST_MAIN(tst_orders)
#include "tst_orders.moc"
