/*
 * Qt Test suite that drives the static updates of TZqDezuYwAction and the approval, detail and
 * option-list dialogs against a throwaway database. The per-test init creates a fresh TestDatabase
 * and cleanup destroys it, so every test function and every data row starts from empty tables.
 * AddUser and AddOrder seed subscriber (DEZU_YW_YHGL) and order (DEZU_YW_SGGL) rows through m_db.
 * The anonymous-namespace helpers read results back through CurDBAction. Most tests are
 * data-driven: a *_data function pairs an action enum or order-type string with the stored numbers
 * it must produce, and the test body replays each row against fresh tables.
 */
#include "ControlHelpers.h"
#include "ControlProps.h"
#include "DataSet.h"
#include "TCommonWordMemo.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TEh_DbgFmt.h"
#include "TZqDBGrid.h"
#include "TZqDateEdit.h"
#include "TZqDezuApp.h"
#include "TZqDezuYwAction.h"
#include "TZqGridLayout.h"
#include "TZqSpgl.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmSfxm_Add.h"
#include "TfrmSpgl.h"
#include "TfrmXxzl.h"
#include "Tfrm_Bzsg.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

using U = TYwActionType_User;
using S = TYwActionType_Sggl;

// Registering both enum types with the meta-type system lets QTest::addColumn and QFETCH carry
// them as data columns.
Q_DECLARE_METATYPE(TYwActionType_User)
Q_DECLARE_METATYPE(TYwActionType_Sggl)

namespace {

// Reads go through the global CurDBAction while the seed rows are written through m_db->Db(). The
// comparisons therefore depend on both reaching the same test database.
QVariant Value(const QString& sql, const SqlParams& params = {})
{
    return CurDBAction->Scalar(sql, params);
}

// A missing row or NULL STATE converts to 0 through QVariant::toInt. That is the same number DYS
// stores, so a missing subscriber cannot be told apart from one in that state.
int UserState(int id)
{
    return Value(QStringLiteral("select STATE from DEZU_YW_YHGL where YHGL_ID=?"), {id}).toInt();
}

int OrderState(int id)
{
    return Value(QStringLiteral("select STATE from DEZU_YW_SGGL where SGGL_ID=?"), {id}).toInt();
}

} // namespace

// Each private slot is a test case, and each slot with a _data twin runs once per row its twin
// adds.
class tst_ywaction : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before every test function and every data row, so seeded rows never leak
    // between cases.
    void init();
    // The database is released first. QVERIFY_NO_WINDOW_LEFT then fails the current case if any
    // top-level window it opened is still alive.
    void cleanup();

    void userState_data();
    void userState();
    void orderState_data();
    void orderState();
    void constructionApplied_data();
    void constructionApplied();
    void constructionCompleted_data();
    void constructionCompleted();
    void transferMovesOldSubscriberFirst();
    void balance_data();
    void balance();
    void otherUpdates();
    void approval_data();
    void approval();
    void approvalCancelled();
    void detailWindow();
    void shippedOptionLists_data();
    void shippedOptionLists();

private:
    // YHLB is fixed and BZCS and YXCS both start at 1. Tests that check outlet counts compare
    // against "1/1" as the untouched value.
    void AddUser(int id, int state, const QString& balance = QStringLiteral("0"));
    // The default state 2 is the starting point that completion moves to 3 and that a failed
    // completion must leave in place.
    void AddOrder(int id, const QString& sglx, int objId, int state = 2);

    // The fixture database is owned by the suite and exists only between init and cleanup.
    std::unique_ptr<TestDatabase> m_db;
};

void tst_ywaction::init()
{
    m_db = std::make_unique<TestDatabase>();
}

void tst_ywaction::cleanup()
{
    m_db.reset();
    QVERIFY_NO_WINDOW_LEFT();
}

// YH_NO is built as "U" plus the id, which is why detailWindow expects user 1 to show "U1".
void tst_ywaction::AddUser(int id, int state, const QString& balance)
{
    QVERIFY_SQL(m_db->Db().Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, YHLB, STATE, YE, BZCS, YXCS) "
                       "values (?, ?, ?, '一般户', ?, ?, 1, 1)"),
        {id, QStringLiteral("U%1").arg(id), QStringLiteral("用户%1").arg(id), state, balance}));
}

// SG_NO is built as "SG" plus the id. OBJ_ID is either a subscriber id or a change-record id,
// depending on the order type under test.
void tst_ywaction::AddOrder(int id, const QString& sglx, int objId, int state)
{
    QVERIFY_SQL(m_db->Db().Run(
        QStringLiteral("insert into DEZU_YW_SGGL (SGGL_ID, SG_NO, SGLX, OBJ_ID, STATE) values (?,?,?,?,?)"),
        {id, QStringLiteral("SG%1").arg(id), sglx, objId, state}));
}

// Maps each subscriber action to the integer it stores. The two rows whose names spell out a value
// mark where the stored numbers break the listed sequence: QZZX stores 6 while DXZX, listed after
// it, stores 5.
void tst_ywaction::userState_data()
{
    QTest::addColumn<TYwActionType_User>("state");
    QTest::addColumn<int>("stored");
    QTest::newRow("DPG") << U::DPG << -3;
    QTest::newRow("DSG") << U::DSG << -2;
    QTest::newRow("SGZ") << U::SGZ << -1;
    QTest::newRow("DYS") << U::DYS << 0;
    QTest::newRow("YX") << U::YX << 1;
    QTest::newRow("BT") << U::BT << 2;
    QTest::newRow("QHZX") << U::QHZX << 3;
    QTest::newRow("GHZX") << U::GHZX << 4;
    QTest::newRow("QZZX writes 6") << U::QZZX << 6;
    QTest::newRow("DXZX writes 5") << U::DXZX << 5;
    QTest::newRow("XHZX") << U::XHZX << 7;
}

// Two identical subscribers are seeded and only id 12 is passed. Subscriber 13 staying at 1 shows
// the update is confined to the given id string.
void tst_ywaction::userState()
{
    QFETCH(TYwActionType_User, state);
    QFETCH(int, stored);
    AddUser(12, 1);
    AddUser(13, 1);
    TZqDezuYwAction::UpdateUserState(state, QStringLiteral("12"));
    QCOMPARE(UserState(12), stored);
    QCOMPARE(UserState(13), 1);
}

void tst_ywaction::orderState_data()
{
    QTest::addColumn<TYwActionType_Sggl>("state");
    QTest::addColumn<int>("stored");
    QTest::newRow("SGCB") << S::SGCB << -1;
    QTest::newRow("DPG_SG") << S::DPG_SG << 0;
    QTest::newRow("DSG_SG") << S::DSG_SG << 1;
    QTest::newRow("DYS_SG") << S::DYS_SG << 2;
    QTest::newRow("WC") << S::WC << 3;
}

// Order 5 starts at state 0, so the SGCB row (-1) and every other row must all move it away from
// its seed value.
void tst_ywaction::orderState()
{
    QFETCH(TYwActionType_Sggl, state);
    QFETCH(int, stored);
    AddOrder(5, QStringLiteral("报装施工"), 1, 0);
    TZqDezuYwAction::UpdateSgglState(state, QStringLiteral("5"));
    QCOMPARE(OrderState(5), stored);
}

// Pairs each construction order type with the change table and key column it advances. Move and
// transfer share DEZU_YW_YHBGGL.
void tst_ywaction::constructionApplied_data()
{
    QTest::addColumn<QString>("sglx");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::newRow("suspension") << "报停办理施工"
                                << "DEZU_YW_BTKTGL"
                                << "BTKTGL_ID";
    QTest::newRow("move") << "迁户办理施工"
                          << "DEZU_YW_YHBGGL"
                          << "YHBGGL_ID";
    QTest::newRow("transfer") << "过户办理施工"
                              << "DEZU_YW_YHBGGL"
                              << "YHBGGL_ID";
    QTest::newRow("outlets") << "增减终端施工"
                             << "DEZU_YW_ZJZDGL"
                             << "ZJZDGL_ID";
    QTest::newRow("disconnection") << "断线办理施工"
                                   << "DEZU_YW_DXGL"
                                   << "DXGL_ID";
    QTest::newRow("cancellation") << "消户办理施工"
                                  << "DEZU_YW_XHGL"
                                  << "XHGL_ID";
}

// Both change records start at -1. Applying construction for record 7 must set only 7 to 0. The
// installation type has no change table, so the same call returns false.
void tst_ywaction::constructionApplied()
{
    QFETCH(QString, sglx);
    QFETCH(QString, table);
    QFETCH(QString, key);
    // Table and key names are spliced in with arg because SQL identifiers cannot be bound
    // parameters.
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("insert into %1 (%2, STATE) values (7, -1), (8, -1)").arg(table, key)));
    QVERIFY(TZqDezuYwAction::UpdateBgywState(sglx, QStringLiteral("7")));
    QCOMPARE(Value(QStringLiteral("select STATE from %1 where %2=7").arg(table, key)).toInt(), 0);
    QCOMPARE(Value(QStringLiteral("select STATE from %1 where %2=8").arg(table, key)).toInt(), -1);
    QVERIFY(!TZqDezuYwAction::UpdateBgywState(QStringLiteral("报装施工"), QStringLiteral("8")));
}

// Each row seeds one change record and gives the expected end states of subscribers 1 and 2. For
// example, a move leaves subscriber 1 at 3 and subscriber 2 at 1, while a suspension sets 1 to 2
// and leaves 2 at its seeded -1.
void tst_ywaction::constructionCompleted_data()
{
    QTest::addColumn<QString>("sglx");
    QTest::addColumn<QString>("insert"); // the change record 30 on subscribers 1 (old) and 2 (new)
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("user1"); // subscriber states after completion
    QTest::addColumn<int>("user2");

    QTest::newRow("suspension")
        << "报停办理施工"
        << "insert into DEZU_YW_BTKTGL (BTKTGL_ID, YHID_BTKT, STATE) values (30, 1, 0)"
        << "DEZU_YW_BTKTGL"
        << "BTKTGL_ID" << 2 << -1;
    QTest::newRow("move") << "迁户办理施工"
                          << "insert into DEZU_YW_YHBGGL (YHBGGL_ID, YWLX, YHID_OLD, YHID_NEW, STATE) "
                             "values (30, '迁户', 1, 2, 0)"
                          << "DEZU_YW_YHBGGL"
                          << "YHBGGL_ID" << 3 << 1;
    QTest::newRow("transfer") << "过户办理施工"
                              << "insert into DEZU_YW_YHBGGL (YHBGGL_ID, YWLX, YHID_OLD, YHID_NEW, STATE) "
                                 "values (30, '过户', 1, 2, 0)"
                              << "DEZU_YW_YHBGGL"
                              << "YHBGGL_ID" << 4 << 1;
    QTest::newRow("outlets") << "增减终端施工"
                             << "insert into DEZU_YW_ZJZDGL (ZJZDGL_ID, YHID_ZJZDGL, CS_OLD, CS_NEW, STATE) "
                                "values (30, 1, 1, 3, 0)"
                             << "DEZU_YW_ZJZDGL"
                             << "ZJZDGL_ID" << 1 << -1;
    QTest::newRow("disconnection") << "断线办理施工"
                                   << "insert into DEZU_YW_DXGL (DXGL_ID, YHID_DXGL, STATE) values (30, 1, 0)"
                                   << "DEZU_YW_DXGL"
                                   << "DXGL_ID" << 5 << -1;
    QTest::newRow("cancellation") << "消户办理施工"
                                  << "insert into DEZU_YW_XHGL (XHGL_ID, YHID_XHGL, STATE) values (30, 1, 0)"
                                  << "DEZU_YW_XHGL"
                                  << "XHGL_ID" << 6 << -1;
    // An installation order points straight at subscriber 1 and has no change record, so the
    // insert, table and key columns are empty and only the order state is checked.
    QTest::newRow("installation changes only the order") << "报装施工"
                                                         << ""
                                                         << ""
                                                         << "" << 7 << -1;
}

void tst_ywaction::constructionCompleted()
{
    QFETCH(QString, sglx);
    QFETCH(QString, insert);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(int, user1);
    QFETCH(int, user2);

    // Installation orders use subscriber 1 as OBJ_ID. Every other type points at change record 30.
    AddUser(1, sglx == QStringLiteral("报装施工") ? 7 : 1); // 7: any state the order must not touch
    AddUser(2, -1);
    if (!insert.isEmpty())
        QVERIFY_SQL(m_db->Db().Run(insert));
    AddOrder(9, sglx, sglx == QStringLiteral("报装施工") ? 1 : 30);

    // Completion must move the order from 2 to 3 and the change record from 0 to 1 in the same
    // call.
    QVERIFY(TZqDezuYwAction::UpdateSgysOfObjState(QStringLiteral("9")));
    QCOMPARE(OrderState(9), 3);
    if (!table.isEmpty())
        QCOMPARE(Value(QStringLiteral("select STATE from %1 where %2=30").arg(table, key)).toInt(), 1);
    QCOMPARE(UserState(1), user1);
    QCOMPARE(UserState(2), user2);
    // Only a completed outlet change brings its outlet count (3) to the subscriber.
    QCOMPARE(Value(QStringLiteral("select BZCS || '/' || YXCS from DEZU_YW_YHGL where YHGL_ID=1")).toString(),
             sglx == QStringLiteral("增减终端施工") ? QStringLiteral("3/3") : QStringLiteral("1/1"));

    // A second completion changes nothing, even after the subscribers moved on.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set STATE=-3")));
    // Resetting every subscriber to -3 first means any reapplied transition would be visible. The
    // false return and unchanged -3 values show an already completed order is not processed again.
    QVERIFY(!TZqDezuYwAction::UpdateSgysOfObjState(QStringLiteral("9")));
    QCOMPARE(UserState(1), -3);
    QCOMPARE(UserState(2), -3);

    // An order that does not exist changes nothing.
    QVERIFY(!TZqDezuYwAction::UpdateSgysOfObjState(QStringLiteral("99")));
    // The false returns from the repeat and missing-order calls must not leave a transaction open.
    QCOMPARE(m_db->Db().TransactionDepth(), 0);
}

// Confirms that a transfer updates the old subscriber (to 4) before the new one (to 1), and that a
// failure rolls back everything done so far.
void tst_ywaction::transferMovesOldSubscriberFirst()
{
    AddUser(1, 1);
    AddUser(2, -1);
    QVERIFY_SQL(m_db->Db().Run(
        QStringLiteral("insert into DEZU_YW_YHBGGL (YHBGGL_ID, YWLX, YHID_OLD, YHID_NEW, STATE) "
                       "values (30, '过户', 1, 2, 0)")));
    AddOrder(9, QStringLiteral("过户办理施工"), 30);
    // Records the order in which subscriber rows change.
    QVERIFY_SQL(m_db->Db().Run(
        QStringLiteral("create table moves (n INTEGER PRIMARY KEY, id INTEGER, state INTEGER)")));
    QVERIFY_SQL(m_db->Db().Run(
        QStringLiteral("create trigger record_move after update of STATE on DEZU_YW_YHGL "
                       "begin insert into moves (id, state) values (new.YHGL_ID, new.STATE); end")));
    QVERIFY(TZqDezuYwAction::UpdateSgysOfObjState(QStringLiteral("9")));
    QCOMPARE(Value(QStringLiteral(
                       "select group_concat(id || ':' || state, ' ') from (select * from moves order by n)"))
                 .toString(),
             QStringLiteral("1:4 2:1"));

    // A failure part-way leaves the order and the change record as they were.
    AddUser(3, 1);
    AddUser(4, -1);
    QVERIFY_SQL(m_db->Db().Run(
        QStringLiteral("insert into DEZU_YW_YHBGGL (YHBGGL_ID, YWLX, YHID_OLD, YHID_NEW, STATE) "
                       "values (31, '迁户', 3, 4, 0)")));
    AddOrder(10, QStringLiteral("迁户办理施工"), 31);
    // The abort fires only on subscriber 4, the new side of record 31. Because the old side is
    // updated first, subscriber 3 has already changed when the abort hits. Its reading 1
    // afterwards proves that change was rolled back.
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("create trigger refuse_new before update of STATE on DEZU_YW_YHGL "
                                      "when new.YHGL_ID = 4 begin select raise(abort, 'refused'); end")));
    // The database error must propagate as TDbError rather than become a false return.
    QVERIFY_THROWS_EXCEPTION(TDbError, TZqDezuYwAction::UpdateSgysOfObjState(QStringLiteral("10")));
    QCOMPARE(OrderState(10), 2);
    QCOMPARE(Value(QStringLiteral("select STATE from DEZU_YW_YHBGGL where YHBGGL_ID=31")).toInt(), 0);
    QCOMPARE(UserState(3), 1);
    QCOMPARE(m_db->Db().TransactionDepth(), 0);
}

// add 1 adds the amount to the seeded balance of 20 and add 0 replaces it. For example, "30" with
// add 1 gives 20 + 30 = 50, and with add 0 gives 30.
void tst_ywaction::balance_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("add");
    QTest::addColumn<double>("balance");
    QTest::newRow("add 30 to 20") << "30" << 1 << 50.0;
    QTest::newRow("set 30") << "30" << 0 << 30.0;
    QTest::newRow("fen add exactly") << "0.1" << 1 << 20.1;
}

void tst_ywaction::balance()
{
    QFETCH(QString, amount);
    QFETCH(int, add);
    QFETCH(double, balance);
    AddUser(1, 1, QStringLiteral("20"));
    TZqDezuYwAction::UpdateUserYe(QStringLiteral("1"), amount, add);
    QCOMPARE(Value(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=1")).toDouble(), balance);
    // A malformed amount and an id string carrying extra SQL must both raise TDbError instead of
    // updating any row.
    QVERIFY_THROWS_EXCEPTION(TDbError,
                             TZqDezuYwAction::UpdateUserYe(QStringLiteral("1"), QStringLiteral("1;"), 1));
    QVERIFY_THROWS_EXCEPTION(TDbError, TZqDezuYwAction::UpdateUserState(U::YX, QStringLiteral("1 or 1=1")));
}

// The first argument of UpdateUserYxcs is the count and the second the subscriber id. Both BZCS
// and YXCS must become 3.
void tst_ywaction::otherUpdates()
{
    AddUser(1, 1);
    TZqDezuYwAction::UpdateUserYxcs(QStringLiteral("3"), QStringLiteral("1"));
    QCOMPARE(Value(QStringLiteral("select BZCS || '/' || YXCS from DEZU_YW_YHGL where YHGL_ID=1")).toString(),
             QStringLiteral("3/3"));

    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("insert into DEZU_YW_YHUIGL (YHUIGL_ID, STATE) values (4, 1)")));
    // Marks request 4 as state 2 and links it to subscriber 1 through YHID_YHUIGL.
    TZqDezuYwAction::UpdateYhuisqWc(QStringLiteral("4"), QStringLiteral("1"));
    QCOMPARE(Value(QStringLiteral("select STATE || '/' || YHID_YHUIGL from DEZU_YW_YHUIGL")).toString(),
             QStringLiteral("2/1"));

    // Subscriber 2 is stored at state 2 (BT), so only subscriber 1, at state 1, may appear in the
    // active-subscriber query.
    AddUser(2, 2);
    DataSet active(&m_db->Db(), nullptr);
    active.SetSQL(TZqDezuYwAction::GetYxUserDataSql());
    active.Open();
    QCOMPARE(active.RecordCount(), 1);
    QCOMPARE(active.FieldByName(QStringLiteral("YHGL_ID")).AsInteger(), 1);
}

void tst_ywaction::approval_data()
{
    QTest::addColumn<QString>("approver");
    QTest::addColumn<QString>("opinion");
    // A single-space approver is expected to be refused exactly like an empty one, with the
    // approver message.
    QTest::addColumn<QString>("message"); // empty: saved

    QTest::newRow("saved") << "张三"
                           << "同意退款"
                           << "";
    QTest::newRow("no approver") << " "
                                 << "同意"
                                 << "对不起，【审批人】不能为空！";
    QTest::newRow("no opinion") << "张三"
                                << ""
                                << "对不起，【审批意见】不能为空！";
}

void tst_ywaction::approval()
{
    QFETCH(QString, approver);
    QFETCH(QString, opinion);
    QFETCH(QString, message);

    // Stands in for the modal loop. Dialogs other than TfrmSpgl are rejected. The approval form is
    // filled and saved, and if validation refuses the save the form stays open, so Cancel is
    // clicked to end it with a result.
    m_db->Messages().dialogHandler = [&](QDialog* dialog) {
        auto* form = qobject_cast<TfrmSpgl*>(dialog);
        if (!form)
            return int(QDialog::Rejected);
        form->ApproverBox()->setCurrentText(approver);
        form->DateEdit()->SetDate(QDate(2026, 3, 5));
        form->OpinionEdit()->setPlainText(opinion);
        form->SaveButton()->click();
        if (form->result() != QDialog::Accepted) // a refused save keeps the dialog open
            form->CancelButton()->click();
        return form->result();
    };
    TZqDezuApp app;
    // Arguments are the approval object, its id and the level, which later appear in SP_OBJ,
    // OBJ_ID and SPCC. Exactly one dialog, titled 审批, must be shown.
    const bool saved = app.ExecSpsw(QStringLiteral("退款"), QStringLiteral("17"), QStringLiteral("1"));
    QCOMPARE(m_db->Messages().dialogsShown, QStringList{QStringLiteral("审批")});
    QCOMPARE(saved, message.isEmpty());
    // A refused save must show the expected message as the last one and write no approval row.
    if (!saved) {
        QCOMPARE(m_db->Messages().LastText(), message);
        QCOMPARE(Value(QStringLiteral("select count(*) from DEZU_YW_SPGL")).toInt(), 0);
        return;
    }
    DataSet row(&m_db->Db(), nullptr);
    row.SetSQL(QStringLiteral("select * from DEZU_YW_SPGL"));
    row.Open();
    QCOMPARE(row.RecordCount(), 1);
    QVERIFY(row.FieldByName(QStringLiteral("SPGL_ID")).AsInteger() > 0);
    QCOMPARE(row.FieldByName(QStringLiteral("SP_OBJ")).AsString(), QStringLiteral("退款"));
    QCOMPARE(row.FieldByName(QStringLiteral("OBJ_ID")).AsInteger(), 17);
    QCOMPARE(row.FieldByName(QStringLiteral("SPCC")).AsString(), QStringLiteral("1"));
    QCOMPARE(row.FieldByName(QStringLiteral("SPR")).AsString(), approver);
    // SP_DATE is read back as ISO text, so the date set in the handler must be stored as
    // "2026-03-05".
    QCOMPARE(row.FieldByName(QStringLiteral("SP_DATE")).AsString(), QStringLiteral("2026-03-05"));
    QCOMPARE(row.FieldByName(QStringLiteral("SPYJ")).AsString(), opinion);
}

// A fresh approval form defaults to today's date and carries a hint on the opinion box. With no
// dialogHandler installed, RunSpManager is expected to return false and save nothing.
void tst_ywaction::approvalCancelled()
{
    TfrmSpgl dialog;
    QCOMPARE(dialog.DateEdit()->Date(), QDate::currentDate());
    QCOMPARE(ControlProps::Hint(dialog.OpinionEdit()), QStringLiteral("审批用语"));
    QVERIFY(!RunSpManager(QStringLiteral("预收款"), QStringLiteral("3"), QStringLiteral("1")));
    QCOMPARE(Value(QStringLiteral("select count(*) from DEZU_YW_SPGL")).toInt(), 0);

    // Keys of saved approvals never repeat.
    TSpglRecord first{QString(),
                      QStringLiteral("特种费"),
                      QStringLiteral("1"),
                      QStringLiteral("1"),
                      QStringLiteral("李四"),
                      QDate::currentDate(),
                      QStringLiteral("同意")};
    TSpglRecord second = first;
    TZqSpgl::Insert(first);
    TZqSpgl::Insert(second);
    QVERIFY(first.SPGL_ID != second.SPGL_ID);
}

// Subscriber 1 has two payment rows (ids 1 and 3) and one disconnection record. Subscriber 2's
// payment must not appear in its window.
void tst_ywaction::detailWindow()
{
    AddUser(1, 1, QStringLiteral("20.5"));
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set REMARK='二楼' where YHGL_ID=1")));
    AddUser(2, 1);
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral(
        "insert into DEZU_YW_SFRECORD (SFRECORD_ID, YHID_SFRECORD, SFJE, SF_DATE, Yw_Type) "
        "values (1, 1, 180, '2026-01-05', '收取维护费'), (2, 2, 180, '2026-01-05', '收取维护费'), "
        "(3, 1, 350, '2025-06-01', '报装')")));
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral(
        "insert into DEZU_YW_DXGL (DXGL_ID, YHID_DXGL, DXLX, STATE) values (1, 1, '欠费', -1)")));

    // The shipped layouts title both grids' columns, each over a field of its view.
    TfrmXxzl window;
    window.Load(QStringLiteral("1"));
    // Every column of both grids must resolve to a field of the loaded data (ModelColumn not -1).
    // Its title must also differ from the raw field name, which fails for any column left
    // untitled.
    for (const TZqDBGrid* grid : {window.PaymentGrid(), window.ChangeGrid()}) {
        QVERIFY(grid->HasPersistentColumns());
        for (int i = 0; i < grid->ColumnCount(); ++i) {
            QVERIFY2(grid->ModelColumn(i) >= 0, qPrintable(grid->Column(i).fieldName));
            QVERIFY(grid->Column(i).title != grid->Column(i).fieldName);
        }
    }
    QCOMPARE(window.PaymentGrid()->Column(window.PaymentGrid()->ColumnOfField(QStringLiteral("SFJE"))).title,
             QStringLiteral("收费金额"));
    // A layout saved by the column-format dialog replaces the shipped one.
    QVERIFY(TZqGridLayout::Save(TEh_DbgFmt::LayoutFile(QStringLiteral("详细资料_收费记录")),
                                {{QStringLiteral("SF_DATE"), QStringLiteral("收费日期")},
                                 {QStringLiteral("SFJE"), QStringLiteral("金额")}}));
    window.Load(QStringLiteral("1"));
    QCOMPARE(window.PaymentGrid()->ColumnCount(), 2);
    QCOMPARE(window.PaymentGrid()->Column(1).title, QStringLiteral("金额"));
    QCOMPARE(window.Pages()->currentIndex(), 0);
    QCOMPARE(window.Pages()->count(), 3);
    QCOMPARE(window.ShownText(QStringLiteral("YH_NO")), QStringLiteral("U1"));
    QCOMPARE(window.ShownText(QStringLiteral("ZT")), QStringLiteral("正常"));
    // YE is shown with two decimals, so the seeded 20.5 reads "20.50". ZT shows 正常 for state 1.
    QCOMPARE(window.ShownText(QStringLiteral("YE")), QStringLiteral("20.50"));
    QCOMPARE(window.ShownText(QStringLiteral("REMARK")), QStringLiteral("二楼"));
    QCOMPARE(window.Payments()->RecordCount(), 2);
    QCOMPARE(window.Changes()->RecordCount(), 1);

    // A module's list with rows shows the window; an empty or missing list shows nothing.
    TZqDezuApp app;
    QVERIFY(!app.ShowXxzl(QStringLiteral("1")));
    DataSet list;
    app.SetZqQuery(&list);
    QCOMPARE(list.Connection(), &m_db->Db());
    list.SetSQL(QStringLiteral("select * from DEZU_YW_YHGL where STATE=5"));
    list.Open();
    // No subscriber has state 5, so the open but empty list must also return false without showing
    // any dialog.
    QVERIFY(!app.ShowXxzl(QStringLiteral("1")));
    QVERIFY(m_db->Messages().dialogsShown.isEmpty());
    list.SetSQL(QStringLiteral("select * from DEZU_YW_YHGL"));
    list.Open();
    // Once the list has rows, the window opens as exactly one dialog.
    QVERIFY(app.ShowXxzl(QStringLiteral("1")));
    QCOMPARE(m_db->Messages().dialogsShown.size(), 1);
}

void tst_ywaction::shippedOptionLists_data()
{
    // Each row names a combo box by object name inside one of the two dialogs.
    QTest::addColumn<int>("dialog"); // 0: fee item, 1: construction acceptance
    QTest::addColumn<QString>("combo");
    QTest::newRow("fee items") << 0 << QStringLiteral("SFXM_SFJJW");
    QTest::newRow("units") << 0 << QStringLiteral("cbJjdw");
    QTest::newRow("acceptance clerks") << 1 << QStringLiteral("YWJBRW");
}

// A new installation offers items in every option list a dialog names.
void tst_ywaction::shippedOptionLists()
{
    QFETCH(int, dialog);
    QFETCH(QString, combo);
    std::unique_ptr<QWidget> form;
    if (dialog == 0)
        form = std::make_unique<TfrmSfxm_Add>();
    else
        form = std::make_unique<Tfrm_BzsgYs>();
    // Each named combo must carry a non-empty hint and at least one item. The hint is printed when
    // the list is empty.
    SetComboboxItems(form.get()); // as the dialog does when it opens
    auto* box = form->findChild<QComboBox*>(combo);
    QVERIFY(box);
    QVERIFY(!ControlProps::Hint(box).isEmpty());
    QVERIFY2(box->count() > 0, qPrintable(ControlProps::Hint(box)));
}

// QTEST_MAIN builds main for this class. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(tst_ywaction)
#include "tst_ywaction.moc"
