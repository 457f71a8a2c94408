/*
 * Drives the service-change dialogs of TZqDezuBgyw (suspension, reopening, move, transfer, outlet
 * change, disconnection, cancellation) and the construction orders raised on them, then checks
 * what they wrote. Each test makes a fresh database, logs in an administrator and adds the area 西街
 * in init, adds subscribers with AddUser, and opens the command's list with List, which hands the
 * dataset to the app. Run then installs a handler on the test messages that answers the subscriber
 * lookup with m_pick and passes each change form to a callback, usually FillAndSave, while Start
 * opens the dialog. Results are read back with Scalar, UserState and Footprint; a Footprint taken
 * before and after proves a refused step wrote nothing.
 */
#include "CableTestSession.h"
#include "DataSet.h"
#include "TCommonWordMemo.h"
#include "TDBAction.h"
#include "TFrameSf.h"
#include "TTvDbgCombobox.h"
#include "TZqCzy.h"
#include "TZqDBGrid.h"
#include "TZqDezuBgyw.h"
#include "TZqDezuSfApp.h"
#include "TZqDezuYwAction.h"
#include "TZqPro_Fun.h"
#include "TZqTree.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmSerGen.h"
#include "Tfrm_Bgyw.h"
#include "Tfrm_Bgywsg.h"
#include "Tfrm_UserDj.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// Single-value query on the current connection CurDBAction; `params` bind to the `?` marks in
// order.
QVariant Scalar(const QString& sql, const SqlParams& params = {})
{
    return CurDBAction->Scalar(sql, params);
}

// The list statement of a change command, as installed.
QString ListSql(const QString& command)
{
    return TZqPro_Fun::ListStatement(command, false);
}

// Every row a change may write, and the balances and states of the subscribers.
QStringList Footprint()
{
    // One row count per table that a change or its construction may write, so an added or removed
    // row shows as a changed line.
    QStringList lines;
    for (const char* table : {"DEZU_YW_YHGL", "DEZU_YW_BTKTGL", "DEZU_YW_YHBGGL", "DEZU_YW_ZJZDGL",
                              "DEZU_YW_DXGL", "DEZU_YW_XHGL", "DEZU_YW_SFJJ", "DEZU_YW_SFRECORD",
                              "DEZU_YW_FPGL", "DEZU_YW_SGGL", "DEZU_YW_SGGL_YWCL"})
        lines << Scalar(QStringLiteral("select count(*) from ") + QLatin1String(table)).toString();
    // Counts alone miss a change made in place, so each subscriber's key, state and balance are
    // listed too; subscribers 1 and 2, both active with balance 0, give "1:1:0,2:1:0".
    lines << Scalar(QStringLiteral("select group_concat(YHGL_ID || ':' || STATE || ':' || YE) from "
                                   "DEZU_YW_YHGL"))
                 .toString();
    // Bh_flag and Ls_num of every Zq_Db_BhData row are joined for the same reason, so a change to
    // those values also alters the footprint.
    lines << Scalar(QStringLiteral("select group_concat(Bh_flag || Ls_num) from Zq_Db_BhData")).toString();
    return lines;
}

} // namespace

// The service changes through their dialogs, and the construction orders raised on them.
class tst_svcchange : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void changes_data();
    void changes();
    void moveCarriesBalanceOnce();
    void failingMoveWritesNothing();
    void construction_data();
    void construction();
    void refusals_data();
    void refusals();
    void badInput_data();
    void badInput();
    void stepRefusals();
    void nextStepChecksTheDataPage_data();
    void nextStepChecksTheDataPage();
    void enterTakesTheSubscriber_data();
    void enterTakesTheSubscriber();
    void transferShowsTheOldArea();

private:
    // Inserts an active-type 一般户 subscriber in m_area with 2 installed and 2 valid outlets; key 5
    // gets number "U5" and address "东街5号".
    qint64 AddUser(int state, const QString& balance = QStringLiteral("0"));
    std::unique_ptr<DataSet> List(const QString& command);
    // Runs `start` with `fill` driving the change dialog; the lookup picks m_pick.
    void Run(const std::function<void()>& start, const std::function<void(TfrmBgywBase*)>& fill);
    // Fills what the change needs and saves it through its buttons.
    void FillAndSave(TfrmBgywBase* form, bool pick = true);
    // Opens the dialog of the change list's command (a suspension list reopens when asked).
    void Start(const QString& command, bool reopening);
    // Subscriber state as an int, -99 when TZqDezuYwAction::UserState returns no value.
    int UserState(qint64 user) const;

    // Key of the area 西街 added in init; AddUser places every subscriber there and FillAndSave
    // picks it in the area tree.
    qint64 m_area = 0;
    // Key the lookup dialog selects; a value matching no row leaves the grid's current row as it
    // is.
    qint64 m_pick = 0;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TZqCzy> m_czy;
    // The app whose commands open the change and construction dialogs; made after the operator is
    // logged in.
    std::unique_ptr<TZqDezuBgyw> m_app;
};

// Order matters: the database must exist before the operator logs in and before the area is added,
// and the app is made last.
void tst_svcchange::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_czy = std::make_unique<TZqCzy>();
    QVERIFY(LogInAdministrator(*m_czy));
    m_area = AddArea(m_db->Db(), QStringLiteral("西街"));
    m_app = std::make_unique<TZqDezuBgyw>();
}

// Torn down in the reverse order; the global CurCzy is cleared before the operator object goes,
// and no dialog may remain open afterwards.
void tst_svcchange::cleanup()
{
    m_app.reset();
    CurCzy = nullptr;
    m_czy.reset();
    m_db.reset();
    QVERIFY_NO_WINDOW_LEFT();
}

qint64 tst_svcchange::AddUser(int state, const QString& balance)
{
    // The key is drawn with GetTbId before the insert, so the number and address can embed it.
    const qint64 key =
        CurDBAction->GetTbId(QStringLiteral("DEZU_YW_YHGL"), QStringLiteral("YHGL_ID")).toLongLong();
    m_db->Db().Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,YHLB,SFZHM,BZDZ,LXDH,BZCS,YXCS,"
                       "QYID_YHGL,STATE,YE) values (?,?,?,'一般户','110101',?,'555',2,2,?,?,?)"),
        {key, QStringLiteral("U%1").arg(key), QStringLiteral("李四"), QStringLiteral("东街%1号").arg(key),
         m_area, state, balance});
    return key;
}

int tst_svcchange::UserState(qint64 user) const
{
    return int(TZqDezuYwAction::UserState(user).value_or(TYwActionType_User(-99)));
}

std::unique_ptr<DataSet> tst_svcchange::List(const QString& command)
{
    // The caller owns the dataset while the app keeps only a raw pointer, so every test holds the
    // returned list for as long as the app may use it.
    std::unique_ptr<DataSet> list(m_db->Db().CreateDataSet());
    list->SetSQL(ListSql(command));
    list->Open();
    m_app->SetZqQuery(list.get());
    return list;
}

void tst_svcchange::Run(const std::function<void()>& start, const std::function<void(TfrmBgywBase*)>& fill)
{
    // The handler captures `start` and `fill` by reference, which is valid only while Run is on
    // the stack; it is cleared again once `start` returns.
    m_db->Messages().dialogHandler = [&](QDialog* d) {
        // Lookup dialog: every row whose first column equals m_pick becomes current, so the last
        // match wins, and OK confirms it.
        if (auto* lookup = qobject_cast<TfrmSerGen*>(d)) {
            TZqDBGrid* grid = lookup->Grid();
            for (int row = 0; row < grid->model()->rowCount(); ++row)
                if (grid->model()->index(row, 0).data().toLongLong() == m_pick)
                    grid->setCurrentIndex(grid->model()->index(row, 0));
            lookup->OkButton()->click();
            return lookup->result();
        }
        // Any other dialog that is not a change form is rejected unseen.
        auto* form = qobject_cast<TfrmBgywBase*>(d);
        if (!form)
            return int(QDialog::Rejected);
        // Shown first so the form is visible while `fill` works; badInput's enter cases test that
        // visibility.
        form->show();
        fill(form);
        // A save that was refused leaves the form unaccepted; clicking exit closes it so cleanup
        // finds no window, and the result tells the caller it was not saved.
        if (form->result() != QDialog::Accepted)
            form->ExitButton()->click();
        return form->result();
    };
    start();
    m_db->Messages().dialogHandler = nullptr;
}

void tst_svcchange::FillAndSave(TfrmBgywBase* form, bool pick)
{
    // Find is clicked only when shown and only when `pick` is set; callers that typed a number
    // pass false so the typed subscriber stays.
    if (pick && !form->FindButton()->isHidden())
        form->FindButton()->click();
    // Move and transfer forms: an empty new name gets 赵六, one already filled is kept.
    if (auto* move = qobject_cast<TfrmYhbgBase*>(form)) {
        TUserDjFields* f = move->Fields();
        f->YH_NAME->setText(f->YH_NAME->text().isEmpty() ? QStringLiteral("赵六") : f->YH_NAME->text());
        for (QTreeWidgetItemIterator it(f->AreaTree); *it; ++it)
            if (TZqTree::NodeId(*it) == m_area) {
                f->AreaTree->setCurrentItem(*it);
                emit f->AreaTree->itemClicked(*it, 0);
            }
    }
    // Disconnection and cancellation kinds take their first entry where the combo exists.
    if (auto* kind = form->findChild<QComboBox*>(QStringLiteral("DXLXW")))
        kind->setCurrentIndex(0);
    if (auto* kind = form->findChild<QComboBox*>(QStringLiteral("XHLXW")))
        kind->setCurrentIndex(0);
    // The first Next leaves the data page; only when a fee frame exists and page 1 opened is there
    // money to take.
    form->NextButton()->click();
    if (TFrameSf* fee = form->FeeFrame(); fee && form->Pages()->currentIndex() == 1) {
        const QString due = fee->ActualEdit()->text();
        // Pays exactly what is due, or 0 when the due amount is negative: "50" pays "50", "-30"
        // pays "0".
        fee->PaidEdit()->setText(due.startsWith(QLatin1Char('-')) ? QStringLiteral("0") : due);
        // setText does not emit editingFinished, so it is emitted to let the frame take the amount
        // before the second Next saves.
        emit fee->PaidEdit()->editingFinished();
        fee->InvoiceBox()->setChecked(false);
        form->NextButton()->click();
    }
}

void tst_svcchange::Start(const QString& command, bool reopening)
{
    // The reopening list reuses 报停管理 with UserKtgl in edit mode; any command not named here opens
    // the cancellation dialog.
    if (command == QStringLiteral("报停管理"))
        reopening ? m_app->UserKtgl(raEdit) : m_app->UserBtgl(raAdd);
    else if (command == QStringLiteral("迁户管理"))
        m_app->UserQhgl(raAdd);
    else if (command == QStringLiteral("过户管理"))
        m_app->UserGhgl(raAdd);
    else if (command == QStringLiteral("增减终端"))
        m_app->UserZjzdgl(raAdd);
    else if (command == QStringLiteral("断线管理"))
        m_app->UserDxgl(raAdd);
    else
        m_app->UserXhgl(raAdd);
}

void tst_svcchange::changes_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("startState");
    QTest::addColumn<QString>("changeTable");
    QTest::addColumn<int>("changeState");
    QTest::addColumn<int>("userState");
    // ywType is the Yw_Type of the one fee record a change writes; disconnection and cancellation
    // write none.
    QTest::addColumn<QString>("ywType"); // the fee record's business; empty: no fees

    // The subscriber is suspended when the suspension's construction is accepted.
    QTest::newRow("suspension") << "报停管理" << 1 << "DEZU_YW_BTKTGL" << -3 << 1 << "报停";
    QTest::newRow("reopening") << "报停管理" << 2 << "DEZU_YW_BTKTGL" << -1 << 1 << "报停开通";
    QTest::newRow("move") << "迁户管理" << 1 << "DEZU_YW_YHBGGL" << -1 << 3 << "迁户";
    QTest::newRow("transfer") << "过户管理" << 1 << "DEZU_YW_YHBGGL" << -1 << 4 << "过户";
    QTest::newRow("outlets") << "增减终端" << 1 << "DEZU_YW_ZJZDGL" << -1 << 1 << "增减终端";
    QTest::newRow("disconnection") << "断线管理" << 1 << "DEZU_YW_DXGL" << -1 << 5 << "";
    QTest::newRow("cancellation") << "消户管理" << 1 << "DEZU_YW_XHGL" << -1 << 7 << "";
}

void tst_svcchange::changes()
{
    QFETCH(QString, command);
    QFETCH(int, startState);
    QFETCH(QString, changeTable);
    QFETCH(int, changeState);
    QFETCH(int, userState);
    QFETCH(QString, ywType);

    // startState 2 makes a suspended subscriber, which is how a reopening is recognised.
    const qint64 user = AddUser(startState);
    m_pick = user;
    const bool reopening = startState == 2;
    if (reopening)
        QVERIFY_SQL(m_db->Db().Run(
            QStringLiteral("insert into DEZU_YW_BTKTGL (BTKTGL_ID,YHID_BTKT,STATE) values (50,?,-3)"),
            {user}));
    auto list = List(command);
    Run([&] { Start(command, reopening); }, [&](TfrmBgywBase* form) { FillAndSave(form); });
    QVERIFY2(m_db->Messages().shown.isEmpty(), qPrintable(m_db->Messages().LastText()));

    QCOMPARE(Scalar(QStringLiteral("select count(*) from ") + changeTable).toInt(), 1);
    QCOMPARE(Scalar(QStringLiteral("select STATE from ") + changeTable).toInt(), changeState);
    QCOMPARE(UserState(user), userState);
    // A single row after the save shows the list was read again and holds the change just made.
    QCOMPARE(list->RecordCount(), 1); // the list was reopened
    const int fees =
        Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD where Yw_Type=?"), {ywType}).toInt();
    // Exactly one fee record of the right business, or none, and no fee record of any other
    // business.
    QCOMPARE(fees, ywType.isEmpty() ? 0 : 1);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD")).toInt(), fees);
    if (command == QStringLiteral("迁户管理") || command == QStringLiteral("过户管理")) {
        // Move and transfer create a new subscriber, at state -1 until the construction is
        // accepted, and the fee record belongs to it, not to the old one.
        const qint64 added =
            Scalar(QStringLiteral("select YHID_NEW from DEZU_YW_YHBGGL where YHID_OLD=?"), {user})
                .toLongLong();
        QCOMPARE(UserState(added), -1);
        QCOMPARE(Scalar(QStringLiteral("select YHID_SFRECORD from DEZU_YW_SFRECORD")).toLongLong(), added);
        CurDBAction->GetSerData(QStringLiteral("select * from DEZU_YW_YHGL where YHGL_ID=?"), {added});
        DataSet* row = CurDBAction->SerData();
        // The area and the 2 installed outlets carry over to the new subscriber, and it gets a
        // number of its own.
        QCOMPARE(row->Value(QStringLiteral("QYID_YHGL")).toLongLong(), m_area);
        QCOMPARE(row->Value(QStringLiteral("BZCS")).toInt(), 2);
        QVERIFY(!row->Value(QStringLiteral("YH_NO")).toString().isEmpty());
        // FillAndSave keeps a filled name, so the move form came with the old 李四 and his id
        // number, while the address ends with the new area's name.
        if (command == QStringLiteral("迁户管理")) {
            QCOMPARE(row->Value(QStringLiteral("YH_NAME")).toString(), QStringLiteral("李四"));
            QCOMPARE(row->Value(QStringLiteral("SFZHM")).toString(), QStringLiteral("110101"));
            QVERIFY(row->Value(QStringLiteral("BZDZ")).toString().endsWith(QStringLiteral("西街")));
        } else {
            // The transfer form's name was empty, so FillAndSave put in 赵六.
            QCOMPARE(row->Value(QStringLiteral("YH_NAME")).toString(), QStringLiteral("赵六"));
            // The house stays: its address came with the old subscriber.
            QCOMPARE(row->Value(QStringLiteral("BZDZ")).toString(), QStringLiteral("东街%1号").arg(user));
        }
    }
    // The change shows in the subscriber's history.
    QVERIFY(
        Scalar(QStringLiteral("select count(*) from V_DEZU_YW_YHBG_HIS where YHGL_ID=?"), {user}).toInt() >=
        1);
}

void tst_svcchange::moveCarriesBalanceOnce()
{
    // The move costs 50; the old subscriber holds 80: 30 stay on the new one, none on the old.
    const qint64 user = AddUser(1, QStringLiteral("80"));
    m_pick = user;
    auto list = List(QStringLiteral("迁户管理"));
    Run([&] { m_app->UserQhgl(raAdd); }, [&](TfrmBgywBase* form) { FillAndSave(form); });
    QVERIFY2(m_db->Messages().shown.isEmpty(), qPrintable(m_db->Messages().LastText()));
    const qint64 added =
        Scalar(QStringLiteral("select YHID_NEW from DEZU_YW_YHBGGL where YHID_OLD=?"), {user}).toLongLong();
    // The old subscriber ends at 0 and the sum over all subscribers is 30, so the balance is
    // carried once and not left on both.
    QCOMPARE(Scalar(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=?"), {user}).toDouble(), 0.0);
    QCOMPARE(Scalar(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=?"), {added}).toDouble(), 30.0);
    QCOMPARE(Scalar(QStringLiteral("select sum(YE) from DEZU_YW_YHGL")).toDouble(), 30.0);
}

void tst_svcchange::failingMoveWritesNothing()
{
    const qint64 user = AddUser(1, QStringLiteral("80"));
    m_pick = user;
    // The change record cannot be written: the new subscriber written before it must go too.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("create trigger FailMove before insert on DEZU_YW_YHBGGL begin "
                                              "select raise(abort, 'forced'); end")));
    auto list = List(QStringLiteral("迁户管理"));
    // Taken after the trigger and the list are set up, so only the move's own writes can differ.
    const QStringList before = Footprint();
    bool stayedOpen = false;
    Run([&] { m_app->UserQhgl(raAdd); },
        [&](TfrmBgywBase* form) {
            FillAndSave(form);
            // An unaccepted result means the form refused to close on save; Run then closes it
            // with exit.
            stayedOpen = form->result() != QDialog::Accepted;
        });
    QVERIFY(stayedOpen);
    QVERIFY(!m_db->Messages().shown.isEmpty());
    QCOMPARE(Footprint(), before);
}

void tst_svcchange::construction_data()
{
    QTest::addColumn<QString>("command");
    // After acceptance, not after the save: a suspension is 1 after saving in changes but 2 here.
    QTest::addColumn<int>("userAfter");    // the subscriber of the change (the old one of a move)
    QTest::addColumn<int>("newUserAfter"); // the new subscriber of a move or transfer, else -99

    QTest::newRow("suspension") << "报停管理" << 2 << -99;
    QTest::newRow("move") << "迁户管理" << 3 << 1;
    QTest::newRow("transfer") << "过户管理" << 4 << 1;
    QTest::newRow("outlets") << "增减终端" << 1 << -99;
    QTest::newRow("disconnection") << "断线管理" << 5 << -99;
    QTest::newRow("cancellation") << "消户管理" << 6 << -99;
}

void tst_svcchange::construction()
{
    QFETCH(QString, command);
    QFETCH(int, userAfter);
    QFETCH(int, newUserAfter);

    // Subscribers whose key may equal the change record's key: they must not be touched.
    for (int i = 0; i < 3; ++i)
        AddUser(1);
    const qint64 user = AddUser(1);
    m_pick = user;
    auto list = List(command);
    Run([&] { Start(command, false); }, [&](TfrmBgywBase* form) { FillAndSave(form); });
    QVERIFY2(m_db->Messages().shown.isEmpty(), qPrintable(m_db->Messages().LastText()));
    // Reopened to read ObjId, the key of the change record now on the list's current row.
    list->Open();
    const qint64 change = list->Value(QStringLiteral("ObjId")).toLongLong();
    // A subscriber whose key equals the change record's key is the bystander; -1 when that key is
    // the changed subscriber's own.
    const qint64 bystander = change == user ? -1 : change;
    const QString sglx = TZqDezuBgyw::SglxOfCommand(command);
    // Construction forms: the urging note gets a remark, acceptance gets handler 王工, each is
    // saved, and an unaccepted one is closed with exit.
    m_db->Messages().dialogHandler = [](QDialog* d) {
        auto* form = qobject_cast<TfrmBzsgBase*>(d);
        if (!form)
            return int(QDialog::Rejected);
        if (auto* note = qobject_cast<Tfrm_BgywSgcb*>(d))
            note->YW_REMARK->setPlainText(QStringLiteral("请尽快施工"));
        if (auto* acceptance = qobject_cast<Tfrm_BgywSgys*>(d))
            qobject_cast<QComboBox*>(acceptance->YWJBR)->setCurrentText(QStringLiteral("王工"));
        form->SaveButton()->click();
        if (form->result() != QDialog::Accepted)
            form->ExitButton()->click();
        return form->result();
    };
    m_app->YwbggSq(raAdd, sglx);
    QVERIFY2(m_db->Messages().shown.isEmpty(), qPrintable(m_db->Messages().LastText()));
    // These values are read without reopening the list, so they come from the app refreshing the
    // dataset it was given in List.
    QCOMPARE(list->Value(QStringLiteral("STATE")).toInt(), 0);
    QCOMPARE(list->Value(QStringLiteral("SG_STATE")).toInt(), 0);
    QCOMPARE(Scalar(QStringLiteral("select SGLX from DEZU_YW_SGGL")).toString(), sglx);
    m_app->BgywSgcb(raAdd);
    QCOMPARE(list->Value(QStringLiteral("SG_STATE")).toInt(), 0); // urged, still awaiting dispatch
    // Acceptance sets SG_STATE 3 and STATE 1, and only now does the subscriber reach userAfter.
    m_app->BgywSgys(raAdd);
    QVERIFY2(m_db->Messages().shown.isEmpty(), qPrintable(m_db->Messages().LastText()));
    QCOMPARE(list->Value(QStringLiteral("SG_STATE")).toInt(), 3);
    QCOMPARE(list->Value(QStringLiteral("STATE")).toInt(), 1);
    QCOMPARE(UserState(user), userAfter);
    if (newUserAfter != -99) {
        const qint64 newUser = Scalar(QStringLiteral("select YHID_NEW from DEZU_YW_YHBGGL")).toLongLong();
        QCOMPARE(UserState(newUser), newUserAfter);
        // The new subscriber's installed outlets take effect with the accepted work.
        QCOMPARE(Scalar(QStringLiteral("select YXCS from DEZU_YW_YHGL where YHGL_ID=?"), {newUser}),
                 Scalar(QStringLiteral("select BZCS from DEZU_YW_YHGL where YHGL_ID=?"), {newUser}));
    }
    // Only keys below `user` belong to the three extra subscribers added here; a larger key names
    // no subscriber made by this test.
    if (bystander > 0 && bystander < user)
        QCOMPARE(UserState(bystander), 1);

    // Accepting again and applying again are refused and change nothing.
    const QStringList before = Footprint();
    // Each repeat is refused with its own message, and the footprint proves none of them wrote.
    m_app->BgywSgys(raAdd);
    QCOMPARE(m_db->Messages().LastText(), QStringLiteral("该施工已经验收，不能重复验收！"));
    m_app->BgywSgcb(raAdd);
    QCOMPARE(m_db->Messages().LastText(), QStringLiteral("该施工已经验收，不能催办！"));
    m_app->YwbggSq(raAdd, sglx);
    QCOMPARE(m_db->Messages().LastText(), QStringLiteral("该变更业务已经申请施工，不能重复申请！"));
    QCOMPARE(Footprint(), before);
    // Cleared so no later dialog runs into this handler.
    m_db->Messages().dialogHandler = nullptr;
}

void tst_svcchange::refusals_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("refusal");
    // An empty refusal means the subscriber may take a change.
    QTest::newRow("active") << 1 << "";
    QTest::newRow("suspended") << 2 << "该用户不是有效用户，不能办理此项业务！";
    QTest::newRow("registered") << -3 << "该用户不是有效用户，不能办理此项业务！";
    QTest::newRow("moved away") << 3 << "该用户不是有效用户，不能办理此项业务！";
    QTest::newRow("missing") << -99 << "不存在该用户编号，请重新输入！";
}

void tst_svcchange::refusals()
{
    QFETCH(int, state);
    QFETCH(QString, refusal);
    // No subscriber is added for -99, and 4242 is queried as a key that none was given.
    const QString user = state == -99 ? QStringLiteral("4242") : QString::number(AddUser(state));
    QCOMPARE(TZqDezuBgyw::UserRefusal(user), refusal);
}

void tst_svcchange::badInput_data()
{
    QTest::addColumn<QString>("command");
    // "enter:N" types number N ("own" types the subscriber's own number after suspending him); the
    // others name one step left out or done wrong.
    QTest::addColumn<QString>("input"); // what the clerk does wrong
    // Looked for as part of the last message; field names such as 断线类型 stand for a required field
    // left empty.
    QTest::addColumn<QString>("message");

    QTest::newRow("no subscriber") << "报停管理"
                                   << "nopick"
                                   << "请选择正确的用户资料！";
    QTest::newRow("empty number") << "增减终端"
                                  << "enter:"
                                  << "请输入用户编号！";
    QTest::newRow("unknown number") << "增减终端"
                                    << "enter:NOPE"
                                    << "不存在该用户编号，请重新输入！";
    QTest::newRow("number of a suspended subscriber") << "断线管理"
                                                      << "enter:own"
                                                      << "该用户不是有效用户，不能办理此项业务！";
    QTest::newRow("no kind") << "断线管理"
                             << "nokind"
                             << "断线类型";
    QTest::newRow("no applicant") << "增减终端"
                                  << "noapplicant"
                                  << "申请人";
    // A transfer starts from the old subscriber's area; a move asks for the new one.
    QTest::newRow("no area") << "迁户管理"
                             << "noarea"
                             << "请选择正确的所属区域！";
    QTest::newRow("underpaid") << "报停管理"
                               << "underpay"
                               << "实收金额不足";
    QTest::newRow("suspended meanwhile") << "报停管理"
                                         << "stale"
                                         << "该用户不是有效用户，不能办理此项业务！";
}

void tst_svcchange::badInput()
{
    QFETCH(QString, command);
    QFETCH(QString, input);
    QFETCH(QString, message);

    const qint64 user = AddUser(1);
    m_pick = user;
    auto list = List(command);
    const QStringList before = Footprint();
    bool stayedOpen = false;
    Run([&] { Start(command, false); },
        [&](TfrmBgywBase* form) {
            if (input.startsWith(QStringLiteral("enter:"))) {
                // mid(6) drops "enter:", so "enter:" alone types an empty number.
                QString number = input.mid(6);
                if (number == QStringLiteral("own")) {
                    number = QStringLiteral("U%1").arg(user);
                    // Suspended in the database before typing, so the number is found but the
                    // subscriber may no longer take the change.
                    QVERIFY_SQL(m_db->Db().Run(
                        QStringLiteral("update DEZU_YW_YHGL set STATE=2 where YHGL_ID=?"), {user}));
                } else {
                    form->NumberBox()->setText(number);
                    QTest::keyClick(form->NumberBox(), Qt::Key_Return);
                    // The refusal must come on Return, so the form must still be open or
                    // unaccepted.
                    stayedOpen = form->isVisible() || form->result() != QDialog::Accepted;
                    return;
                }
                form->NumberBox()->setText(number);
                QTest::keyClick(form->NumberBox(), Qt::Key_Return);
                // The name shows, so the number was accepted and the refusal is left to the save.
                QCOMPARE(form->Shown(QStringLiteral("YH_NAME")), QStringLiteral("李四"));
                FillAndSave(form, false);
            } else if (input == QStringLiteral("nopick")) {
                // No Find click, so the form has no subscriber when it saves.
                FillAndSave(form, false);
            } else if (input == QStringLiteral("nokind")) {
                // The kind combo keeps no choice, so Next must refuse it.
                form->FindButton()->click();
                form->NextButton()->click();
            } else if (input == QStringLiteral("noapplicant")) {
                form->FindButton()->click();
                // The applicant field is emptied after Find filled the form.
                form->findChild<QLineEdit*>(QStringLiteral("SQRW"))->clear();
                FillAndSave(form, false);
            } else if (input == QStringLiteral("noarea")) {
                form->FindButton()->click();
                // Name and address are set but the area tree is left alone, with 100 paid so money
                // is not what fails.
                qobject_cast<TfrmYhbgBase*>(form)->Fields()->YH_NAME->setText(QStringLiteral("赵六"));
                qobject_cast<TfrmYhbgBase*>(form)->Fields()->BZDZ->setText(QStringLiteral("北街"));
                form->NextButton()->click();
                form->FeeFrame()->PaidEdit()->setText(QStringLiteral("100"));
                emit form->FeeFrame()->PaidEdit()->editingFinished();
                form->NextButton()->click();
            } else if (input == QStringLiteral("underpay")) {
                form->FindButton()->click();
                form->NextButton()->click();
                // 1 is paid against a due amount above it.
                form->FeeFrame()->PaidEdit()->setText(QStringLiteral("1"));
                emit form->FeeFrame()->PaidEdit()->editingFinished();
                form->FeeFrame()->InvoiceBox()->setChecked(false);
                form->NextButton()->click();
            } else if (input == QStringLiteral("stale")) {
                form->FindButton()->click();
                // Suspended between the pick and the save, as another workstation might do.
                QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set STATE=2 where YHGL_ID=?"),
                                           {user}));
                FillAndSave(form, false);
            }
            stayedOpen = form->result() != QDialog::Accepted;
        });
    QVERIFY(stayedOpen);
    QVERIFY(!m_db->Messages().shown.isEmpty());
    if (!message.isEmpty())
        QVERIFY2(m_db->Messages().LastText().contains(message), qPrintable(m_db->Messages().LastText()));
    // Both of these updated the subscriber's state, which changes the footprint, so only the
    // change table is checked to be empty.
    if (input == QStringLiteral("enter:own"))
        QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_DXGL")).toInt(), 0);
    else if (input != QStringLiteral("stale"))
        QCOMPARE(Footprint(), before);
    else
        QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_BTKTGL")).toInt(), 0);
}

void tst_svcchange::stepRefusals()
{
    // Reopening: only a suspended subscriber, not twice, not while its construction is open.
    const qint64 user = AddUser(2);
    // Reopening is checked against the suspension row's key, "7" here.
    QVERIFY_SQL(m_db->Db().Run(
        QStringLiteral("insert into DEZU_YW_BTKTGL (BTKTGL_ID,YHID_BTKT,STATE) values (7,?,-3)"), {user}));
    // A suspension at -3 with a suspended subscriber may be reopened: no refusal.
    QCOMPARE(TZqDezuBgyw::KtRefusal(QStringLiteral("7")), QString());
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_BTKTGL set STATE=0")));
    // Each update walks the row through 0 (construction not accepted), -1 (already reopened) and 1
    // with the subscriber active again.
    QCOMPARE(TZqDezuBgyw::KtRefusal(QStringLiteral("7")), QStringLiteral("该报停施工尚未验收，不能开通！"));
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_BTKTGL set STATE=-1")));
    QCOMPARE(TZqDezuBgyw::KtRefusal(QStringLiteral("7")), QStringLiteral("该报停已经开通，不能重复开通！"));
    QCOMPARE(TZqDezuBgyw::SqRefusal(QStringLiteral("报停办理施工"), QStringLiteral("7")),
             QStringLiteral("该报停已经开通，不能申请施工！"));
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_BTKTGL set STATE=1")));
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set STATE=1")));
    QCOMPARE(TZqDezuBgyw::KtRefusal(QStringLiteral("7")), QStringLiteral("该用户不是报停用户，不能开通！"));
    // A construction type with no change record behind it.
    QCOMPARE(TZqDezuBgyw::SqRefusal(QStringLiteral("装修施工"), QStringLiteral("7")),
             QStringLiteral("该变更资料不存在，不能申请施工！"));
    // Urging with an empty key and accepting an unknown key are both refused as not applied for.
    QCOMPARE(TZqDezuBgyw::CbRefusal(QString()), QStringLiteral("该变更业务还没有申请施工，不能催办！"));
    QCOMPARE(TZqDezuBgyw::YsRefusal(QStringLiteral("999")),
             QStringLiteral("该变更业务还没有申请施工，不能验收！"));
}

void tst_svcchange::nextStepChecksTheDataPage_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("more outlets suspended than he has") << "报停管理"
                                                        << "报停插数不能大于有效插数（2）！";
    QTest::newRow("transferred away since the pick") << "过户管理"
                                                     << "该用户不是有效用户，不能办理此项业务！";
}

void tst_svcchange::nextStepChecksTheDataPage()
{
    QFETCH(QString, command);
    QFETCH(QString, refusal);
    const qint64 user = AddUser(1);
    m_pick = user;
    auto list = List(command);
    int page = -1;
    Run([&] { Start(command, false); },
        [&](TfrmBgywBase* form) {
            form->FindButton()->click();
            if (auto* outlets = form->findChild<QSpinBox*>(QStringLiteral("BT_CSW")))
                outlets->setValue(5);
            if (auto* transfer = qobject_cast<TfrmYhbgBase*>(form)) {
                TUserDjFields* f = transfer->Fields();
                f->YH_NAME->setText(QStringLiteral("赵六"));
                for (QTreeWidgetItemIterator it(f->AreaTree); *it; ++it)
                    if (TZqTree::NodeId(*it) == m_area) {
                        f->AreaTree->setCurrentItem(*it);
                        emit f->AreaTree->itemClicked(*it, 0);
                    }
                // Another workstation transfers him meanwhile.
                QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set STATE=4 where YHGL_ID=?"),
                                           {user}));
            }
            form->NextButton()->click();
            page = form->Pages()->currentIndex();
        });
    // Refused before the fee page opens: no money is counted for it.
    QCOMPARE(m_db->Messages().LastText(), refusal);
    // Page 0 means the fee page never opened, and no fee record was written.
    QCOMPARE(page, 0);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD")).toInt(), 0);
}

void tst_svcchange::enterTakesTheSubscriber_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("changeTable");
    QTest::addColumn<int>("userState");
    // Suspended only when the suspension's construction is accepted.
    QTest::newRow("suspension") << "报停管理"
                                << "DEZU_YW_BTKTGL" << 1;
    QTest::newRow("move") << "迁户管理"
                          << "DEZU_YW_YHBGGL" << 3;
    QTest::newRow("transfer") << "过户管理"
                              << "DEZU_YW_YHBGGL" << 4;
    QTest::newRow("outlets") << "增减终端"
                             << "DEZU_YW_ZJZDGL" << 1;
    QTest::newRow("disconnection") << "断线管理"
                                   << "DEZU_YW_DXGL" << 5;
    QTest::newRow("cancellation") << "消户管理"
                                  << "DEZU_YW_XHGL" << 7;
}

void tst_svcchange::enterTakesTheSubscriber()
{
    QFETCH(QString, command);
    QFETCH(QString, changeTable);
    QFETCH(int, userState);
    // A first subscriber ahead of the typed one, so taking the first row instead of the typed
    // number would show.
    AddUser(1);
    const qint64 user = AddUser(1);
    // -1 keeps any lookup from choosing, so the typed number is the only source of the subscriber.
    m_pick = -1; // no lookup: the number typed is the subscriber
    auto list = List(command);
    Run([&] { Start(command, false); },
        [&](TfrmBgywBase* form) {
            // Typed as a clerk would, then Return takes the number; the name shown proves the
            // right subscriber was found.
            QTest::mouseClick(form->NumberBox(), Qt::LeftButton);
            QTest::keyClicks(form->NumberBox(), QStringLiteral("U%1").arg(user));
            QTest::keyClick(form->NumberBox(), Qt::Key_Return);
            QCOMPARE(form->Shown(QStringLiteral("YH_NAME")), QStringLiteral("李四"));
            FillAndSave(form, false);
        });
    QVERIFY2(m_db->Messages().shown.isEmpty(), qPrintable(m_db->Messages().LastText()));
    QCOMPARE(Scalar(QStringLiteral("select count(*) from ") + changeTable).toInt(), 1);
    QCOMPARE(UserState(user), userState);
    // `user - 1` is taken as the key of the first subscriber added here, and it must stay active.
    QCOMPARE(UserState(user - 1), 1);
}

// The house stays with a transfer: the subscriber typed by number brings his address and his
// area, chosen as a pick in the drop-down would choose it.
void tst_svcchange::transferShowsTheOldArea()
{
    const qint64 user = AddUser(1);
    m_pick = -1;
    auto list = List(QStringLiteral("过户管理"));
    QString area;
    qint64 chosen = -1;
    Run([&] { Start(QStringLiteral("过户管理"), false); },
        [&](TfrmBgywBase* form) {
            QTest::mouseClick(form->NumberBox(), Qt::LeftButton);
            QTest::keyClicks(form->NumberBox(), QStringLiteral("U%1").arg(user));
            QTest::keyClick(form->NumberBox(), Qt::Key_Return);
            // The area shown and the area id the fields hold after the number was entered.
            TUserDjFields* f = qobject_cast<TfrmYhbgBase*>(form)->Fields();
            area = f->Area->text();
            chosen = f->areaId;
        });
    // Both must match 西街 as a pick would set them: the id equals m_area and the text ends with the
    // area's name.
    QCOMPARE(chosen, m_area);
    QVERIFY2(area.endsWith(QStringLiteral("西街")), qPrintable(area));
}

// The test class is declared in this .cpp file, so its moc output is included below.
QTEST_MAIN(tst_svcchange)
#include "tst_svcchange.moc"
