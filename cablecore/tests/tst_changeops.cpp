/*
 * Tests the subscriber-change, construction-order, area, subscriber-correction, approval-text and
 * supplier operations by calling them directly. Each check compares both the refusal text an
 * operation returns and the rows it leaves in the database. init gives every test function a fresh
 * test database and a logged-in administrator. AddUser and AddOrder insert subscriber and
 * construction-order rows straight into that database, so each case starts from chosen states.
 * Transfer builds a complete owner-change request that cases alter one field at a time, and
 * RefusalOf turns a refusal into its message, with an empty string meaning the call went through.
 * main also runs as a second workstation: given a database file and "--approve", it approves
 * prepayments while the test process transfers the same subscribers.
 */
#include "CableTestSession.h"
#include "DataSet.h"
#include "TAreaOps.h"
#include "TChangeOps.h"
#include "TDBAction.h"
#include "TDbTransaction.h"
#include "TMaterialsOps.h"
#include "TOrderOps.h"
#include "TQtywRecords.h"
#include "TRefusal.h"
#include "TSubscriberRules.h"
#include "TZqCzy.h"
#include "TZqDataChange.h"
#include "TZqDezuYwAction.h"
#include "TZqSpgl.h"
#include "TestDatabase.h"
#include "TestRefusal.h"
#include "TestSql.h"
#include "TestWorkstation.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The number of subscribers transferred in transferBesideAPrepaymentApproval and the number of
// prepayments the second process approves. Both sides number prepayments 500 upward from this
// count, so they address the same rows.
constexpr int kTransfers = 12;

// Runs a one-value query through the current database action, which reaches the database init
// created.
QVariant Scalar(const QString& sql, const SqlParams& params = {})
{
    return CurDBAction->Scalar(sql, params);
}

// toInt turns a missing row into 0, so an unknown subscriber reads as state 0.
int UserState(qint64 user)
{
    return Scalar(QStringLiteral("select STATE from DEZU_YW_YHGL where YHGL_ID=?"), {user}).toInt();
}

// The other workstation: approves every prepayment, one transaction each.
void ApprovePrepayments(QTextStream& out)
{
    // Ids 500 to 500+kTransfers-1 are the prepayment rows transferBesideAPrepaymentApproval
    // inserts, one per subscriber.
    for (int i = 0; i < kTransfers; ++i) {
        QString why;
        try {
            // Each approval commits on its own, so the test process's transfers can fall between
            // any two approvals. A refusal thrown before Commit leaves that transaction
            // uncommitted.
            TDbTransaction transaction;
            TQtywRecords::Approve(TQtywRecords::Ysk, 500 + i);
            transaction.Commit();
        } catch (const TRefusal& refusal) {
            why = refusal.Message();
        }
        // Writes one line per prepayment, either "ok" or the refusal message, to the stream
        // RunTestWorkstation hands in.
        out << (why.isEmpty() ? QStringLiteral("ok") : why) << '\n';
    }
}

} // namespace

// The service-change, construction-order, area and master-data operations without windows:
// what they refuse, and what they write when they go through.
class tst_changeops : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void changeRefusals_data();
    void changeRefusals();
    void dataPageChecks_data();
    void dataPageChecks();
    void reopeningOutletsAndApplicant();
    void noChangeActsOnASubscriberWhoLeft();
    void leftSubscriberRefusalNamesTheHolder_data();
    void leftSubscriberRefusalNamesTheHolder();
    void transferCarriesTheStoredBalance();
    void transferBesideAPrepaymentApproval();
    void endOfServiceLeavesWaitingChargesUnapproved_data();
    void endOfServiceLeavesWaitingChargesUnapproved();
    void feeValidityFollowsTheMove();
    void urgingKeepsTheStep_data();
    void urgingKeepsTheStep();
    void acceptanceRecordedAlikeByEveryRoad();
    void urgedOrderStaysWorkable();
    void areaRules();
    void subscriberCorrections_data();
    void subscriberCorrections();
    void unchangedCorrectionWritesNoAudit();
    void approvalTextsKeepTheirLength();
    void supplierNamesAreUnique();

private:
    // Defaults give two installed and two effective outlets and a zero balance. Several expected
    // refusals quote that 2.
    qint64 AddUser(int state, int outlets = 2, const QString& balance = QStringLiteral("0"));
    qint64 AddOrder(const QString& sglx, qint64 object, int state);
    // const because it only reads m_area.
    TChangeOps::OwnerChange Transfer(qint64 user) const;

    // The area init creates. Every subscriber AddUser inserts, and every request Transfer builds,
    // belongs to it.
    qint64 m_area = 0;
    // Owned here and destroyed in cleanup after the operator.
    std::unique_ptr<TestDatabase> m_db;
    // The logged-in operator. cleanup clears the global CurCzy before this is freed.
    std::unique_ptr<TZqCzy> m_czy;
};

void tst_changeops::init()
{
    // A new database for every test function keeps rows from one test away from the next, so fixed
    // ids such as 7, 9 or 11 can be reused in several tests.
    m_db = std::make_unique<TestDatabase>();
    m_czy = std::make_unique<TZqCzy>();
    // If logging in fails, QVERIFY returns from init and the test function that follows is failed.
    QVERIFY(LogInAdministrator(*m_czy));
    // areaRules relies on this area existing under the area root with this name: adding the same
    // name there is expected to be refused as a duplicate.
    m_area = AddArea(m_db->Db(), QStringLiteral("西街"));
}

void tst_changeops::cleanup()
{
    // The global is cleared first so it never points at the TZqCzy destroyed on the next line. The
    // database goes last, after everything that used it.
    CurCzy = nullptr;
    m_czy.reset();
    m_db.reset();
}

qint64 tst_changeops::AddUser(int state, int outlets, const QString& balance)
{
    // GetTbId supplies the next key for the table's key column. The subscriber number is built
    // from it, so key 5 gives "U5".
    const qint64 key =
        CurDBAction->GetTbId(QStringLiteral("DEZU_YW_YHGL"), QStringLiteral("YHGL_ID")).toLongLong();
    // Name, category, ID number and address are fixed, so every added subscriber shares one
    // address. dataPageChecks uses this to find an address already held. Installed and effective
    // outlets are both set to `outlets`.
    m_db->Db().Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,YHLB,SFZHM,BZDZ,BZCS,YXCS,QYID_YHGL,"
                       "STATE,YE) values (?,?,'李四','一般户','110101','东街1号',?,?,?,?,?)"),
        {key, QStringLiteral("U%1").arg(key), outlets, outlets, m_area, state, balance});
    return key;
}

// Inserts a bare construction order. `object` is the subscriber for an installation and the change
// record for other order types, as the tests pass them.
qint64 tst_changeops::AddOrder(const QString& sglx, qint64 object, int state)
{
    const qint64 key =
        CurDBAction->GetTbId(QStringLiteral("DEZU_YW_SGGL"), QStringLiteral("SGGL_ID")).toLongLong();
    m_db->Db().Run(QStringLiteral("insert into DEZU_YW_SGGL (SGGL_ID,SGLX,OBJ_ID,STATE) values (?,?,?,?)"),
                   {key, sglx, object, state});
    return key;
}

// Builds a transfer that passes every check for an active subscriber: a new holder name and an
// address built from the user id, so requests for different users never collide. Tests change
// `kind` to Move or empty a single field.
TChangeOps::OwnerChange tst_changeops::Transfer(qint64 user) const
{
    TChangeOps::OwnerChange value;
    value.kind = TChangeOps::OwnerKind::Transfer;
    value.oldUser = user;
    value.numberFlag = QStringLiteral("用户编号");
    value.name = QStringLiteral("赵六");
    value.category = QStringLiteral("一般户");
    value.address = QStringLiteral("北街%1号").arg(user);
    value.outlets = 2;
    value.area = m_area;
    value.date = QDate::currentDate();
    value.clerk = QStringLiteral("admin");
    return value;
}

// `input` is "field:value" or "nodate". An empty `refusal` means the change must go through and
// leave the state listed in changeRefusals.
void tst_changeops::changeRefusals_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("state"); // the subscriber's; -99: no subscriber
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("refusal");

    const QString inactive = QStringLiteral("该用户不是有效用户，不能办理此项业务！");
    // Going by the row names, state 1 is in effect, 2 suspended, 3 moved, 4 transferred away and 5
    // disconnected. 0 and -99 pass an id without adding a subscriber.
    QTest::newRow("suspension") << "suspend" << 1 << ""
                                << "";
    QTest::newRow("suspension of a suspended one") << "suspend" << 2 << "" << inactive;
    QTest::newRow("suspension of a missing one") << "suspend" << -99 << ""
                                                 << "不存在该用户编号，请重新输入！";
    QTest::newRow("suspension without subscriber") << "suspend" << 0 << ""
                                                   << "请选择正确的用户资料！";
    // AddUser gives two effective outlets, so 3 is too many and the refusal quotes 2.
    QTest::newRow("more outlets suspended than in effect") << "suspend" << 1 << "outlets:3"
                                                           << "报停插数不能大于有效插数（2）！";
    QTest::newRow("no clerk") << "suspend" << 1 << "clerk:"
                              << "对不起，【经办人】不能为空！";
    // changeRefusals reads 251 as a length and builds a remark one character over the 250 limit.
    QTest::newRow("remark too long") << "suspend" << 1 << "remark:251"
                                     << "对不起，【报停说明】不能超过250个字！";
    QTest::newRow("no date") << "suspend" << 1 << "nodate"
                             << "对不起，【日期】必须为日期！";
    QTest::newRow("outlets") << "outlets" << 1 << ""
                             << "";
    QTest::newRow("outlets out of range") << "outlets" << 1 << "outlets:10001"
                                          << "对不起，【增减后插数】应在0到10000之间！";
    QTest::newRow("outlets without applicant") << "outlets" << 1 << "applicant:"
                                               << "对不起，【申请人】不能为空！";
    QTest::newRow("outlets of a moved one") << "outlets" << 3 << "" << inactive;
    QTest::newRow("disconnection") << "disconnect" << 1 << ""
                                   << "";
    QTest::newRow("disconnection without kind") << "disconnect" << 1 << "kind:"
                                                << "对不起，【断线类型】不能为空！";
    QTest::newRow("cancellation") << "cancel" << 1 << ""
                                  << "";
    QTest::newRow("cancellation of a disconnected one") << "cancel" << 5 << "" << inactive;
    QTest::newRow("transfer") << "transfer" << 1 << ""
                              << "";
    QTest::newRow("transfer without area") << "transfer" << 1 << "area:0"
                                           << "请选择正确的所属区域！";
    QTest::newRow("transfer without address") << "transfer" << 1 << "address:"
                                              << "对不起，【报装地址】不能为空！";
    QTest::newRow("transfer without new owner") << "transfer" << 1 << "name:"
                                                << "对不起，【用户名称】不能为空！";
    QTest::newRow("transfer of a suspended one") << "transfer" << 2 << "" << inactive;
    QTest::newRow("transfer of one transferred away") << "transfer" << 4 << "" << inactive;
    // A transfer to the subscriber's own address goes through, while a move to it is refused in
    // the last row.
    QTest::newRow("transfer keeping the house") << "transfer" << 1 << "address:东街1号"
                                                << "";
    QTest::newRow("move") << "move" << 1 << ""
                          << "";
    QTest::newRow("move to an address held") << "move" << 1 << "address:东街1号"
                                             << "对不起，已存在〖东街1号〗的资料!";
}

void tst_changeops::changeRefusals()
{
    QFETCH(QString, change);
    QFETCH(int, state);
    QFETCH(QString, input);
    QFETCH(QString, refusal);

    // -99 passes id 4242 and 0 passes id 0, neither of them added here. Every other state adds a
    // subscriber in that state.
    const qint64 user = state == -99 ? 4242 : state == 0 ? 0 : AddUser(state);
    // "outlets:3" gives field "outlets" and value "3". "nodate" has no colon, so field is the
    // whole string and value is empty.
    const QString field = input.section(u':', 0, 0);
    const QString value = input.section(u':', 1);
    // Returns `normal` unless the row names this field. For "remark" the value is a length:
    // "remark:251" yields 251 copies of one character.
    const auto text = [&](const QString& name, const QString& normal) {
        if (field != name)
            return normal;
        return name == QStringLiteral("remark") ? QString(value.toInt(), u'说') : value;
    };
    // A null QDate is what the date check refuses.
    const QDate date = input == QStringLiteral("nodate") ? QDate() : QDate::currentDate();
    // Without an outlets field every operation asks for one outlet, which stays within the two
    // AddUser gives.
    const int outlets = field == QStringLiteral("outlets") ? value.toInt() : 1;
    // Snapshot of every state and of the row count, to show that a refused change alters no
    // subscriber and adds none.
    const QStringList before = {
        Scalar(QStringLiteral("select group_concat(STATE) from DEZU_YW_YHGL")).toString(),
        Scalar(QStringLiteral("select count(*) from DEZU_YW_YHGL")).toString()};

    // RefusalOf yields an empty string when the lambda returns without a refusal.
    const QString answer = RefusalOf([&] {
        if (change == QStringLiteral("suspend")) {
            // The record id is 0 here. Other tests pass explicit ids so they can address the
            // record afterwards.
            TChangeOps::Suspend({0, user, date, outlets, text(QStringLiteral("remark"), QString()),
                                 text(QStringLiteral("clerk"), QStringLiteral("admin"))});
        } else if (change == QStringLiteral("outlets")) {
            TChangeOps::ChangeOutlets({0, user, date, outlets,
                                       text(QStringLiteral("applicant"), QStringLiteral("李四")),
                                       QStringLiteral("admin"), QString()});
        } else if (change == QStringLiteral("disconnect") || change == QStringLiteral("cancel")) {
            TChangeOps::EndService({change == QStringLiteral("cancel") ? TChangeOps::EndKind::Cancellation
                                                                       : TChangeOps::EndKind::Disconnection,
                                    0, user, date, text(QStringLiteral("kind"), QStringLiteral("欠费")),
                                    QStringLiteral("李四"), QStringLiteral("admin"), QString()});
        } else {
            // Moves and transfers share the request from Transfer and differ only in kind. Single
            // fields are then emptied or replaced from the row.
            TChangeOps::OwnerChange owner = Transfer(user);
            if (change == QStringLiteral("move"))
                owner.kind = TChangeOps::OwnerKind::Move;
            owner.name = text(QStringLiteral("name"), owner.name);
            owner.address = text(QStringLiteral("address"), owner.address);
            // "area:0" replaces m_area with 0, which the operation refuses as no proper area.
            if (field == QStringLiteral("area"))
                owner.area = value.toLongLong();
            TChangeOps::ChangeOwner(owner);
        }
    });
    QCOMPARE(answer, refusal);
    const QStringList after = {
        Scalar(QStringLiteral("select group_concat(STATE) from DEZU_YW_YHGL")).toString(),
        Scalar(QStringLiteral("select count(*) from DEZU_YW_YHGL")).toString()};
    // A refusal must leave states and count untouched and write nothing to any of the five change
    // tables.
    if (!refusal.isEmpty()) {
        QCOMPARE(after, before);
        for (const char* table :
             {"DEZU_YW_BTKTGL", "DEZU_YW_ZJZDGL", "DEZU_YW_DXGL", "DEZU_YW_XHGL", "DEZU_YW_YHBGGL"})
            QCOMPARE(Scalar(QStringLiteral("select count(*) from ") + QLatin1String(table)).toInt(), 0);
        return;
    }
    // State expected after success. Suspension and outlet changes leave the subscriber at 1,
    // because the change takes effect only when its construction is accepted (see
    // reopeningOutletsAndApplicant). Transfer leaves 4, move 3, disconnection 5 and cancellation
    // 7.
    const QHash<QString, int> stateAfter{{QStringLiteral("suspend"), 1},    {QStringLiteral("outlets"), 1},
                                         {QStringLiteral("disconnect"), 5}, {QStringLiteral("cancel"), 7},
                                         {QStringLiteral("transfer"), 4},   {QStringLiteral("move"), 3}};
    QCOMPARE(UserState(user), stateAfter.value(change));
}

// Checks the refusal-only queries that run before the fee page. They return a text and change
// nothing.
void tst_changeops::dataPageChecks_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("input"); // outlets of a suspension, the address of a move or transfer
    QTest::addColumn<QString>("refusal");

    QTest::newRow("suspension of every outlet") << "suspend" << 1 << "2"
                                                << "";
    QTest::newRow("more outlets than the subscriber has") << "suspend" << 1 << "5"
                                                          << "报停插数不能大于有效插数（2）！";
    QTest::newRow("suspension of a suspended one") << "suspend" << 2 << "1"
                                                   << "该用户不是有效用户，不能办理此项业务！";
    QTest::newRow("transfer of one transferred away") << "transfer" << 4 << "北街1号"
                                                      << "该用户不是有效用户，不能办理此项业务！";
    QTest::newRow("transfer keeping the house") << "transfer" << 1 << "东街1号"
                                                << "";
    // This address belongs to the second, active subscriber dataPageChecks adds.
    QTest::newRow("move to a registered address") << "move" << 1 << "南街9号"
                                                  << "对不起，已存在〖南街9号〗的资料!";
    QTest::newRow("move to the subscriber's own address") << "move" << 1 << "东街1号"
                                                          << "对不起，已存在〖东街1号〗的资料!";
    // This address belongs to a subscriber in state 3, so it does not count as held.
    QTest::newRow("move where someone moved out") << "move" << 1 << "西街3号"
                                                  << "";
}

void tst_changeops::dataPageChecks()
{
    QFETCH(QString, change);
    QFETCH(int, state);
    QFETCH(QString, input);
    QFETCH(QString, refusal);
    // Three subscribers share the default address until two are readdressed. The first keeps it,
    // which the "own address" row relies on.
    const qint64 user = AddUser(state);
    // A second subscriber, in effect, at a different address.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set BZDZ='南街9号' where YHGL_ID=?"),
                               {AddUser(1)}));
    // A third subscriber in state 3, whose address a move may take over.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set BZDZ='西街3号' where YHGL_ID=?"),
                               {AddUser(3)}));
    // What 下一步 asks before the fee page opens; the operation asks it again.
    const QString answer = change == QStringLiteral("suspend")
                               ? TChangeOps::SuspendRefusal(user, input.toInt())
                               : TChangeOps::OwnerChangeRefusal(change == QStringLiteral("move")
                                                                    ? TChangeOps::OwnerKind::Move
                                                                    : TChangeOps::OwnerKind::Transfer,
                                                                user, input);
    QCOMPARE(answer, refusal);
}

void tst_changeops::reopeningOutletsAndApplicant()
{
    // Three outlets, of which suspension record 7 suspends two.
    const qint64 user = AddUser(1, 3);
    TChangeOps::Suspend({7, user, QDate::currentDate(), 2, QString(), QStringLiteral("admin")});
    // Suspended once the suspension's construction is accepted.
    QCOMPARE(UserState(user), 1);
    // Construction order 70 points at suspension record 7.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("insert into DEZU_YW_SGGL (SGGL_ID, SGLX, OBJ_ID, STATE) "
                                              "values (70, '报停办理施工', 7, 0)")));
    // Record 7 is put into state 0 before UpdateSgysOfObjState applies order 70 to it.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_BTKTGL set STATE=0 where BTKTGL_ID=7")));
    // Applying the accepted order is what moves the subscriber to state 2.
    QVERIFY(TZqDezuYwAction::UpdateSgysOfObjState(QStringLiteral("70")));
    QCOMPARE(UserState(user), 2);
    // Reopening three outlets exceeds the two suspended, so the refusal quotes 2 and the state
    // stays 2.
    QCOMPARE(RefusalOf([&] {
                 TChangeOps::Reopen({7, QDate::currentDate(), 3, QString(), QStringLiteral("admin")});
             }),
             QStringLiteral("开通插数不能大于报停插数（2）！"));
    QCOMPARE(UserState(user), 2);
    QCOMPARE(RefusalOf([&] {
                 TChangeOps::Reopen({7, QDate::currentDate(), 2, QString(), QString()});
             }),
             QStringLiteral("对不起，【申请人】不能为空！"));
    // A successful reopen returns the suspended subscriber, puts him back to state 1, and stores
    // applicant, outlet count and state -1 on record 7.
    QCOMPARE(
        TChangeOps::Reopen({7, QDate::currentDate(), 2, QStringLiteral("修好"), QStringLiteral("李四")}).user,
        user);
    QCOMPARE(UserState(user), 1);
    QCOMPARE(Scalar(QStringLiteral("select KT_JBR || ':' || KT_CS || ':' || STATE from DEZU_YW_BTKTGL"))
                 .toString(),
             QStringLiteral("李四:2:-1"));
    // Once state -1 is stored, a second reopen of record 7 is refused.
    QCOMPARE(RefusalOf([&] {
                 TChangeOps::Reopen({7, QDate::currentDate(), 1, QString(), QStringLiteral("admin")});
             }),
             QStringLiteral("该报停已经开通，不能重复开通！"));
}

// A subscriber does not leave (move, transfer, disconnection, cancellation) while an outlet
// change or a suspension of his waits for its construction; one that left so before (stored
// data) has that construction refused, naming the new subscriber where there is one.
void tst_changeops::noChangeActsOnASubscriberWhoLeft()
{
    // Outlet change record 11, from three to four outlets, is left waiting for its construction.
    const qint64 user = AddUser(1, 3);
    TChangeOps::ChangeOutlets(
        {11, user, QDate::currentDate(), 4, QStringLiteral("李四"), QStringLiteral("admin"), QString(), {}});
    TChangeOps::OwnerChange move = Transfer(user);
    move.kind = TChangeOps::OwnerKind::Move;
    const QString outletsOpen = QStringLiteral("该用户的增减终端业务尚未完成（未施工验收），不能办理%1！");
    // A move is refused through the operation and a transfer through its refusal query. Both use
    // one text with the change's name filled in.
    QCOMPARE(RefusalOf([&] { TChangeOps::ChangeOwner(move); }), outletsOpen.arg(QStringLiteral("迁户")));
    QCOMPARE(TChangeOps::OwnerChangeRefusal(TChangeOps::OwnerKind::Transfer, user, QStringLiteral("北街9号")),
             outletsOpen.arg(QStringLiteral("过户")));
    // An order for record 11, with the record set to state 0. The change still waits until
    // acceptance, so cancellation is refused too.
    const qint64 order = AddOrder(QStringLiteral("增减终端施工"), 11, 0);
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_ZJZDGL set STATE=0 where ZJZDGL_ID=11")));
    QCOMPARE(RefusalOf([&] {
                 TChangeOps::EndService({TChangeOps::EndKind::Cancellation, 0, user, QDate::currentDate(),
                                         QStringLiteral("搬走"), QString(), QStringLiteral("admin"),
                                         QString()});
             }),
             outletsOpen.arg(QStringLiteral("消户")));
    // The refused cancellation leaves the subscriber in effect and writes no change record.
    QCOMPARE(UserState(user), 1);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_YHBGGL")).toInt(), 0);

    // Accepted, the change is done and the subscriber may leave; an open suspension stops him
    // the same way.
    TOrderOps::Accept({order, 0, QDate::currentDate(), QStringLiteral("王工"), QString(), {}});
    // Suspension record 12 now waits for its construction, and that blocks a disconnection in the
    // same way.
    TChangeOps::Suspend({12, user, QDate::currentDate(), 1, QString(), QStringLiteral("admin")});
    QCOMPARE(RefusalOf([&] {
                 TChangeOps::EndService({TChangeOps::EndKind::Disconnection, 0, user, QDate::currentDate(),
                                         QStringLiteral("欠费"), QString(), QStringLiteral("admin"),
                                         QString()});
             }),
             QStringLiteral("该用户的报停业务尚未完成（未施工验收），不能办理断线！"));

    // Stored before the move was refused: the suspension's construction is not applied for,
    // an outlet change's construction not accepted, on a subscriber who moved away.
    const qint64 moved = AddUser(3);
    // Record 12 is moved onto a subscriber in state 3, as data stored before the refusal above
    // existed would look.
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("update DEZU_YW_BTKTGL set YHID_BTKT=? where BTKTGL_ID=12"), {moved}));
    // Outlet change record 13 is likewise reassigned to the moved subscriber and given an order in
    // state 2.
    TChangeOps::ChangeOutlets(
        {13, user, QDate::currentDate(), 2, QStringLiteral("李四"), QStringLiteral("admin"), QString(), {}});
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_ZJZDGL set YHID_ZJZDGL=? where ZJZDGL_ID=13"),
                               {moved}));
    const qint64 outlets = AddOrder(QStringLiteral("增减终端施工"), 13, 2);
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_ZJZDGL set STATE=0 where ZJZDGL_ID=13")));
    // Change record 30 names `user` as the one the moved subscriber became. The refusals that
    // follow quote user's number.
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("insert into DEZU_YW_YHBGGL (YHBGGL_ID,YWLX,STATE,YHID_OLD,YHID_NEW) "
                                      "values (30,'迁户',1,?,?)"),
                       {moved, user}));
    const QString number =
        Scalar(QStringLiteral("select YH_NO from DEZU_YW_YHGL where YHGL_ID=?"), {user}).toString();
    QCOMPARE(
        RefusalOf([&] {
            // Applying for record 12's construction is refused, naming the new holder.
            TOrderOps::Apply({0, QStringLiteral("报停办理施工"), 12, QString(), QStringLiteral("admin"),
                              QDate::currentDate(), QString()});
        }),
        QStringLiteral("该用户已迁户为新用户〖%1 李四〗，不能申请施工！请为新用户重新办理。").arg(number));
    // Accepting order `outlets` is refused the same way. The state checks after it show that
    // neither refusal changed the subscriber or the order.
    QCOMPARE(RefusalOf([&] {
                 TOrderOps::Accept({outlets, 0, QDate::currentDate(), QStringLiteral("王工"), QString(), {}});
             }),
             QStringLiteral("该用户已迁户为新用户〖%1 李四〗，不能验收！请为新用户重新办理。").arg(number));
    QCOMPARE(UserState(moved), 3);
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_SGGL where SGGL_ID=?"), {outlets}).toInt(), 2);

    // A disconnected one: the refusal says so.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set STATE=5 where YHGL_ID=?"), {moved}));
    // Once the old subscriber is in state 5, the refusal reports that state instead of naming a
    // holder.
    QCOMPARE(RefusalOf([&] {
                 TOrderOps::Accept({outlets, 0, QDate::currentDate(), QStringLiteral("王工"), QString(), {}});
             }),
             QStringLiteral("该用户已注销（断线注销），不能验收！"));
}

void tst_changeops::leftSubscriberRefusalNamesTheHolder_data()
{
    // Each entry adds a subscriber in that state, linked by a change record from the one before.
    // An empty list adds no record.
    QTest::addColumn<QList<int>>("chain"); // states of the subscribers the account passed to
    QTest::addColumn<QString>("advice");   // after the refusal naming the last of them

    QTest::newRow("holder active") << QList<int>{1} << QStringLiteral("请为新用户重新办理。");
    QTest::newRow("holder's construction not accepted")
        << QList<int>{-1} << QStringLiteral("请待新用户施工验收后为其重新办理。");
    // Nothing can be done again for a suspended holder before his reopening: no advice.
    QTest::newRow("holder suspended") << QList<int>{2} << QString();
    QTest::newRow("moved on twice") << QList<int>{4, 3, 1} << QStringLiteral("请为新用户重新办理。");
    QTest::newRow("no change record") << QList<int>{} << QString();
}

// A record left on a subscriber who moved away is refused naming the subscriber who holds the
// account now, with advice the program can follow for him.
void tst_changeops::leftSubscriberRefusalNamesTheHolder()
{
    QFETCH(QList<int>, chain);
    QFETCH(QString, advice);

    // The first subscriber is in state 3 and carries the special fee.
    const qint64 first = AddUser(3);
    qint64 at = first;
    // Change records 40, 41 and so on chain the subscribers. With {4,3,1} the account passes first
    // → A → B → C, and the refusal names C, the last.
    for (int i = 0; i < chain.size(); ++i) {
        const qint64 next = AddUser(chain.at(i));
        QVERIFY_SQL(m_db->Db().Run(
            QStringLiteral("insert into DEZU_YW_YHBGGL (YHBGGL_ID,YWLX,STATE,YHID_OLD,YHID_NEW) "
                           "values (?,'迁户',1,?,?)"),
            {40 + i, at, next}));
        at = next;
    }
    // Special fee 9, state 0, sits on the first subscriber, who has left.
    QVERIFY_SQL(m_db->Db().Run(
        QStringLiteral("insert into DEZU_YW_TZFGL (TZFGL_ID,YHID_TZFGL,SFJE,STATE) values (9,?,60,0)"),
        {first}));
    const QString number =
        Scalar(QStringLiteral("select YH_NO from DEZU_YW_YHGL where YHGL_ID=?"), {at}).toString();
    // With no change record, the refusal names no holder.
    const QString named = chain.isEmpty()
                              ? QStringLiteral("该用户已迁户注销，不能审核！")
                              : QStringLiteral("该用户已迁户为新用户〖%1 李四〗，不能审核！").arg(number);
    // The advice that depends on the holder's state is appended right after the naming text.
    QCOMPARE(RefusalOf([] { TQtywRecords::Approve(TQtywRecords::Tzf, 9); }), named + advice);
    // A refused approval leaves the fee waiting.
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_TZFGL where TZFGL_ID=9")).toInt(), 0);
}

void tst_changeops::transferCarriesTheStoredBalance()
{
    // A window showed 80; a prepayment approved since left 100 stored: 100 moves.
    const qint64 user = AddUser(1, 2, QStringLiteral("80"));
    // Stored balance 100, while the inserted 80 stands for what a window last showed.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set YE=100 where YHGL_ID=?"), {user}));
    TChangeOps::OwnerChange value = Transfer(user);
    // The carried amount comes from the stored balance, formatted with two decimals.
    const TChangeOps::OwnerChangeResult result = TChangeOps::ChangeOwner(value);
    QCOMPARE(result.carried.ToString(), QStringLiteral("100.00"));
    QVERIFY(!result.newNumber.isEmpty());
    // The new subscriber is found through the change record whose old id is `user`.
    const qint64 added =
        Scalar(QStringLiteral("select YHID_NEW from DEZU_YW_YHBGGL where YHID_OLD=?"), {user}).toLongLong();
    QCOMPARE(Scalar(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=?"), {user}).toDouble(), 0.0);
    QCOMPARE(Scalar(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=?"), {added}).toDouble(),
             100.0);
    QCOMPARE(Scalar(QStringLiteral("select YH_NO from DEZU_YW_YHGL where YHGL_ID=?"), {added}).toString(),
             result.newNumber);
    // The new subscriber waits at -1 and the old one is at 4, with his balance moved to zero.
    QCOMPARE(UserState(added), -1);
    QCOMPARE(UserState(user), 4);

    // A move keeps who the subscriber is, whatever the window sent.
    const qint64 mover = AddUser(1);
    // This request carries a new holder name, yet after the move the new row keeps the name and ID
    // number AddUser stored.
    value = Transfer(mover);
    value.kind = TChangeOps::OwnerKind::Move;
    TChangeOps::ChangeOwner(value);
    QCOMPARE(
        Scalar(QStringLiteral("select YH_NAME || SFZHM from DEZU_YW_YHGL where YHGL_ID=(select YHID_NEW from "
                              "DEZU_YW_YHBGGL where YHID_OLD=?)"),
               {mover})
            .toString(),
        QStringLiteral("李四110101"));
}

void tst_changeops::transferBesideAPrepaymentApproval()
{
    QList<qint64> users;
    // Each subscriber has balance 80 and a waiting prepayment of 20, with ids 500+i matching
    // ApprovePrepayments.
    for (int i = 0; i < kTransfers; ++i) {
        users << AddUser(1, 2, QStringLiteral("80"));
        QVERIFY_SQL(m_db->Db().Run(
            QStringLiteral("insert into DEZU_YW_YSKGL (YSKGL_ID,YHID_YSKGL,YSKJE,STATE) values (?,?,20,0)"),
            {500 + i, users.last()}));
    }
    // The same test executable, started with the database file and "--approve", runs main's
    // second-workstation path.
    auto* other = new QProcess(this);
    other->start(QCoreApplication::applicationFilePath(),
                 {m_db->DatabaseFile(), QStringLiteral("--approve")});
    QVERIFY(other->waitForStarted());
    // Each transfer commits on its own while the child approves, so the two sequences interleave
    // in any order.
    for (qint64 user : std::as_const(users)) {
        TDbTransaction transaction;
        TChangeOps::ChangeOwner(Transfer(user));
        transaction.Commit();
    }
    // Waits up to 120 seconds. A nonzero exit fails with the child's standard error as the
    // message.
    QVERIFY(other->waitForFinished(120000));
    QVERIFY2(other->exitCode() == 0, other->readAllStandardError().constData());
    delete other;
    // A prepayment approved before its transfer is in the balance carried; one carried before
    // its approval waits on the new owner, whose construction is not accepted yet. Every yuan is
    // on exactly one subscriber.
    const int approved = Scalar(QStringLiteral("select count(*) from DEZU_YW_YSKGL where STATE=1")).toInt();
    // A prepayment the child did not approve must sit on a new owner in state -1. With 5 approved,
    // 7 wait, and balances total 12×80 + 5×20 = 1060.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_YSKGL y join DEZU_YW_YHGL u on "
                                   "u.YHGL_ID=y.YHID_YSKGL where y.STATE=0 and u.STATE=-1"))
                 .toInt(),
             kTransfers - approved);
    QCOMPARE(Scalar(QStringLiteral("select sum(YE) from DEZU_YW_YHGL")).toDouble(),
             kTransfers * 80.0 + approved * 20.0);
    // Every original subscriber ends transferred away, whatever the interleaving.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_YHGL where STATE=4")).toInt(), kTransfers);
}

void tst_changeops::endOfServiceLeavesWaitingChargesUnapproved_data()
{
    QTest::addColumn<bool>("cancellation");
    // `state` is the state name the approval refusal quotes.
    QTest::addColumn<QString>("state");
    QTest::newRow("disconnection") << false << "断线注销";
    QTest::newRow("cancellation") << true << "消户申请";
}

// The special fee and prepayment still waiting are named by the change that takes the subscriber
// out of service, stay as recorded and are refused from then on; what was approved stays, and a
// refund still pays out his balance.
void tst_changeops::endOfServiceLeavesWaitingChargesUnapproved()
{
    QFETCH(bool, cancellation);
    QFETCH(QString, state);
    // Balance 30, the amount of the waiting refund added below.
    const qint64 user = AddUser(1, 2, QStringLiteral("30"));
    // Fee 1 is waiting (50) and fee 2 already approved (70). Prepayment 3 (20) and refund 4 (30)
    // are waiting.
    QVERIFY_SQL(m_db->Db().Run(
        QStringLiteral("insert into DEZU_YW_TZFGL (TZFGL_ID,TZFGL_BH,YHID_TZFGL,SFJE,STATE) values "
                       "(1,'TZ1',?,50,0),(2,'TZ2',?,70,1)"),
        {user, user}));
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("insert into DEZU_YW_YSKGL (YSKGL_ID,YSKBH,YHID_YSKGL,YSKJE,STATE) "
                                      "values (3,'YS3',?,20,0)"),
                       {user}));
    QVERIFY_SQL(m_db->Db().Run(
        QStringLiteral(
            "insert into DEZU_YW_TKGL (TKGL_ID,TKGL_BH,YHID_TKGL,TKJE,STATE) values (4,'TK4',?,30,0)"),
        {user}));

    // EndService returns the waiting fee and prepayment with their numbers and amounts. The
    // approved fee and the refund are not in the list.
    const QStringList waiting = TChangeOps::EndService(
        {cancellation ? TChangeOps::EndKind::Cancellation : TChangeOps::EndKind::Disconnection, 0, user,
         QDate::currentDate(), QStringLiteral("欠费"), QString(), QStringLiteral("admin"), QString()});

    QCOMPARE(waiting,
             (QStringList{QStringLiteral("特种费TZ1（50.00元）"), QStringLiteral("预收款YS3（20.00元）")}));
    const QString refusal = QStringLiteral("该用户不是正常状态（%1），不能审核！").arg(state);
    // Once the subscriber is out of service, the waiting special fee and prepayment are refused
    // with the state name.
    QCOMPARE(RefusalOf([] { TQtywRecords::Approve(TQtywRecords::Tzf, 1); }), refusal);
    QCOMPARE(RefusalOf([] { TQtywRecords::Approve(TQtywRecords::Ysk, 3); }), refusal);
    // The refund is still approved, and it takes the balance of 30 to zero.
    QCOMPARE(RefusalOf([] { TQtywRecords::Approve(TQtywRecords::Tk, 4); }), QString());
    // Fee 1 stays waiting and fee 2 stays approved.
    QCOMPARE(Scalar(QStringLiteral("select group_concat(STATE) from (select STATE from DEZU_YW_TZFGL "
                                   "order by TZFGL_ID)"))
                 .toString(),
             QStringLiteral("0,1"));
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_YSKGL")).toInt(), 0);
    QCOMPARE(Scalar(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=?"), {user}).toDouble(), 0.0);
}

void tst_changeops::feeValidityFollowsTheMove()
{
    const qint64 user = AddUser(1);
    const QString year = QString::number(QDate::currentDate().year());
    // A maintenance fee paid early in the current year, recorded on the original subscriber.
    QVERIFY_SQL(m_db->Db().Run(
        QStringLiteral("insert into DEZU_YW_SFRECORD (SFRECORD_ID,YHID_SFRECORD,SFJE,SF_DATE,Yw_Type) "
                       "values (1,?,120,?,'收取维护费')"),
        {user, year + QStringLiteral("-01-05")}));
    TChangeOps::OwnerChange move = Transfer(user);
    move.kind = TChangeOps::OwnerKind::Move;
    // A move, after which the new subscriber is found through the change record.
    TChangeOps::ChangeOwner(move);
    const qint64 moved =
        Scalar(QStringLiteral("select YHID_NEW from DEZU_YW_YHBGGL where YHID_OLD=?"), {user}).toLongLong();
    // Moved again: the fee paid two subscribers back still counts.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set STATE=1 where YHGL_ID=?"), {moved}));
    TChangeOps::ChangeOwner(Transfer(moved));
    const qint64 last =
        Scalar(QStringLiteral("select YHID_NEW from DEZU_YW_YHBGGL where YHID_OLD=?"), {moved}).toLongLong();
    // Through the view, both later subscribers show the fee valid to the year's end and SF_State
    // 1.
    for (qint64 key : {moved, last}) {
        QCOMPARE(
            Scalar(QStringLiteral("select YX_DATE from V_DEZU_YW_YHGL where YHGL_ID=?"), {key}).toString(),
            year + QStringLiteral("-12-31"));
        QCOMPARE(Scalar(QStringLiteral("select SF_State from V_DEZU_YW_YHGL where YHGL_ID=?"), {key}).toInt(),
                 1);
    }
    // A subscriber of its own keeps no one else's fee.
    QVERIFY(
        Scalar(QStringLiteral("select YX_DATE from V_DEZU_YW_YHGL where YHGL_ID=?"), {AddUser(1)}).isNull());
}

void tst_changeops::urgingKeepsTheStep_data()
{
    QTest::addColumn<QString>("sglx");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("refusal");
    // For each of the two order types, states 0 to 2 may be urged. State 3 is refused, with a
    // different text for installations.
    for (const QString& sglx : {QStringLiteral("报装施工"), QStringLiteral("断线办理施工")}) {
        const bool install = sglx == QStringLiteral("报装施工");
        for (int state : {0, 1, 2})
            QTest::addRow("%s at %d", install ? "installation" : "change", state)
                << sglx << state << QString();
        QTest::addRow("%s completed", install ? "installation" : "change")
            << sglx << 3
            << (install ? QStringLiteral("该报装施工已经验收，不能催办！")
                        : QStringLiteral("该施工已经验收，不能催办！"));
    }
}

void tst_changeops::urgingKeepsTheStep()
{
    QFETCH(QString, sglx);
    QFETCH(int, state);
    QFETCH(QString, refusal);
    // The order's object is a subscriber waiting at -1.
    const qint64 order = AddOrder(sglx, AddUser(-1), state);
    QCOMPARE(RefusalOf([&] {
                 TOrderOps::Urge(
                     {order, 0, QDate::currentDate(), QStringLiteral("admin"), QStringLiteral("请尽快"), {}});
             }),
             refusal);
    // Urging never changes the order's state. Only a successful urge writes one action record.
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_SGGL where SGGL_ID=?"), {order}).toInt(),
             state);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SGGL_YWCL")).toInt(),
             refusal.isEmpty() ? 1 : 0);
    // A second urge with an empty note is refused.
    if (refusal.isEmpty())
        QCOMPARE(
            RefusalOf([&] {
                TOrderOps::Urge({order, 0, QDate::currentDate(), QStringLiteral("admin"), QString(), {}});
            }),
            QStringLiteral("对不起，【催办说明】不能为空！"));
}

void tst_changeops::acceptanceRecordedAlikeByEveryRoad()
{
    // The note roads (installation, change) and the order dialog's correction give one result.
    const qint64 installUser = AddUser(0, 3);
    // Three installed, none effective, so acceptance has to raise the effective count.
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set YXCS=0 where YHGL_ID=?"), {installUser}));
    // An installation order and a disconnection order (record 9) are both left at state 2, ready
    // for acceptance.
    const qint64 install = AddOrder(QStringLiteral("报装施工"), installUser, 2);
    const qint64 cut = AddUser(1);
    TChangeOps::EndService({TChangeOps::EndKind::Disconnection, 9, cut, QDate::currentDate(),
                            QStringLiteral("欠费"), QString(), QStringLiteral("admin"), QString()});
    const qint64 change = AddOrder(QStringLiteral("断线办理施工"), 9, 2);
    // A fixed day makes the stored acceptance date comparable as text. The correction later uses
    // the next day.
    const QDate day(2026, 3, 4);
    TOrderOps::Accept({install, 0, day, QStringLiteral("王工"), QStringLiteral("合格"), {}});
    TOrderOps::Accept({change, 0, day, QStringLiteral("王工"), QStringLiteral("合格"), {}});
    // Both orders store acceptor, remark, date and state 3 in the same form.
    for (qint64 order : {install, change})
        QCOMPARE(
            Scalar(QStringLiteral("select YSR || '|' || YS_REMARK || '|' || YS_DATE || '|' || STATE from "
                                  "DEZU_YW_SGGL where SGGL_ID=?"),
                   {order})
                .toString(),
            QStringLiteral("王工|合格|2026-03-04|3"));
    // The action records, ordered by order id, hold one installation acceptance and one change
    // acceptance.
    QCOMPARE(
        Scalar(QStringLiteral("select group_concat(YWLX) from (select YWLX from DEZU_YW_SGGL_YWCL order by "
                              "SGGLID_YWCL)"))
            .toString(),
        QStringLiteral("报装施工验收,变更业务施工验收"));
    // Accepting the installation puts the subscriber in effect with all three outlets, and the
    // disconnection record reaches state 1.
    QCOMPARE(UserState(installUser), 1);
    QCOMPARE(Scalar(QStringLiteral("select YXCS from DEZU_YW_YHGL where YHGL_ID=?"), {installUser}).toInt(),
             3);
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_DXGL")).toInt(), 1);

    // Accepting again is refused; the order dialog corrects the data without a second effect.
    QCOMPARE(RefusalOf([&] {
                 TOrderOps::Accept({install, 0, day, QStringLiteral("王工"), QString(), {}});
             }),
             QStringLiteral("该报装施工已经验收，不能重复验收！"));
    // State 2 is set so that the check after the correction shows it was left alone.
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set STATE=2 where YHGL_ID=?"), {installUser}));
    // The second argument true makes this a correction: acceptor and date are rewritten, the
    // subscriber's state is not.
    TOrderOps::Accept({install, 0, day.addDays(1), QStringLiteral("李工"), QStringLiteral("复验"), {}}, true);
    QCOMPARE(
        Scalar(QStringLiteral("select YSR || '|' || YS_DATE from DEZU_YW_SGGL where SGGL_ID=?"), {install})
            .toString(),
        QStringLiteral("李工|2026-03-05"));
    QCOMPARE(UserState(installUser), 2);
    // A correction still needs an acceptor.
    QCOMPARE(RefusalOf([&] {
                 TOrderOps::Accept({change, 0, day, QString(), QString(), {}}, true);
             }),
             QStringLiteral("对不起，【验收人】不能为空！"));
}

void tst_changeops::urgedOrderStaysWorkable()
{
    // Orders urged before urging kept the step wait at -1; they are dispatched like new ones.
    const qint64 user = AddUser(-2);
    // An order waiting at -1 for a subscriber at -2.
    const qint64 order = AddOrder(QStringLiteral("报装施工"), user, -1);
    // Returning an order that was never dispatched is refused.
    QCOMPARE(RefusalOf([&] {
                 TOrderOps::Return(
                     {order, QDate::currentDate(), {}, QStringLiteral("张三"), {}, QStringLiteral("好")});
             }),
             TOrderOps::RefusedText());
    // Dispatch takes the order to 1 and the subscriber to -1, and a return then takes the
    // subscriber to 0.
    TOrderOps::Dispatch({order, QDate::currentDate(), QStringLiteral("一队"), QStringLiteral("张三"),
                         QStringLiteral("admin"), QString()});
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_SGGL where SGGL_ID=?"), {order}).toInt(), 1);
    QCOMPARE(UserState(user), -1);
    TOrderOps::Return({order, QDate::currentDate(), {}, QStringLiteral("张三"), {}, QStringLiteral("好")});
    QCOMPARE(UserState(user), 0);
    // Cancelling at this step is refused with the same text.
    QCOMPARE(RefusalOf([&] { TOrderOps::Cancel(order, TYwActionType_Sggl::DSG_SG); }),
             TOrderOps::RefusedText());
}

void tst_changeops::areaRules()
{
    // The area root is the tree row with parent 0 and the AREA flag.
    const qint64 root =
        Scalar(QStringLiteral("select MeId from DEZU_Jb_Tree where ParentId=0 and TreeFlag='AREA'"))
            .toLongLong();
    // `true` saves a new area under `parent` and returns its id.
    const auto add = [&](qint64 parent, const QString& name) {
        return TAreaOps::Save({true, 0, parent, name, QString(), QStringLiteral("AREA")});
    };
    const qint64 east = add(root, QStringLiteral("东街"));
    // The name is trimmed before the duplicate check, so padding does not make it new.
    QCOMPARE(RefusalOf([&] { add(root, QStringLiteral(" 东街 ")); }),
             QStringLiteral("对不起，同一上级下已存在〖东街〗！"));
    // Duplicates init's area under the root.
    QCOMPARE(RefusalOf([&] { add(root, QStringLiteral("西街")); }),
             QStringLiteral("对不起，同一上级下已存在〖西街〗！"));
    const qint64 lane = add(east, QStringLiteral("西街")); // another parent: another place
    // Renaming `lane` to its parent's name is accepted, since the check is among siblings only.
    QCOMPARE(RefusalOf([&] {
                 TAreaOps::Save({false, lane, 0, QStringLiteral("东街"), QString(), QStringLiteral("AREA")});
             }),
             QString());
    // Renaming `east` to init's area name clashes among root's children.
    QCOMPARE(RefusalOf([&] {
                 TAreaOps::Save({false, east, 0, QStringLiteral("西街"), QString(), QStringLiteral("AREA")});
             }),
             QStringLiteral("对不起，同一上级下已存在〖西街〗！"));

    // In use: refused with the number of subscribers; below it another area: refused.
    AddUser(1);
    AddUser(3);
    // Both subscribers count, including the one in state 3, so the refusal quotes 2. The refusal
    // query and the delete give the same text.
    QCOMPARE(TAreaOps::DeleteRefusal(m_area), QStringLiteral("对不起，该区域下有2个用户，不能删除！"));
    QCOMPARE(RefusalOf([&] { TAreaOps::Delete(m_area); }),
             QStringLiteral("对不起，该区域下有2个用户，不能删除！"));
    // `east` still has `lane` below it, so the child has to go first.
    QCOMPARE(RefusalOf([&] { TAreaOps::Delete(east); }), QStringLiteral("请先删除该选项下的子选项！"));
    TAreaOps::Delete(lane);
    TAreaOps::Delete(east);
    QCOMPARE(
        Scalar(QStringLiteral("select count(*) from DEZU_Jb_Tree where MeId in (?,?)"), {lane, east}).toInt(),
        0);
    // Deleting other areas leaves init's area in place.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_Jb_Tree where MeId=?"), {m_area}).toInt(), 1);
}

void tst_changeops::subscriberCorrections_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refusal");
    // AddUser gives two installed and two effective outlets, which the range refusals quote.
    QTest::newRow("outlets installed below one") << "报装端数"
                                                 << "-2"
                                                 << "对不起，【报装端数】应在1到10000之间！";
    QTest::newRow("outlets installed not a number") << "报装端数"
                                                    << ""
                                                    << "对不起，【报装端数】应在1到10000之间！";
    QTest::newRow("fewer installed than in effect") << "报装端数"
                                                    << "1"
                                                    << "对不起，报装端数不能少于有效端数（2）！";
    QTest::newRow("more installed") << "报装端数"
                                    << "4"
                                    << "";
    QTest::newRow("more in effect than installed") << "有效端数"
                                                   << "5"
                                                   << "对不起，有效端数应在0到报装端数（2）之间！";
    QTest::newRow("none in effect") << "有效端数"
                                    << "0"
                                    << "";
    QTest::newRow("empty name") << "用户姓名"
                                << "  "
                                << "对不起，【用户姓名】不能为空！";
    QTest::newRow("empty address") << "报装地址"
                                   << ""
                                   << "对不起，【报装地址】不能为空！";
    QTest::newRow("name") << "用户姓名"
                          << "王五"
                          << "";
    QTest::newRow("telephone emptied") << "联系电话"
                                       << ""
                                       << "";
}

// Each row changes one item through TZqDataChange, with subscriber rules deciding refusals.
void tst_changeops::subscriberCorrections()
{
    QFETCH(QString, item);
    QFETCH(QString, value);
    QFETCH(QString, refusal);
    const qint64 user = AddUser(1);
    // A stored telephone number makes emptying it a real change.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set LXDH='555' where YHGL_ID=?"), {user}));
    TZqDataChange change;
    change.SetObjType(QStringLiteral("用户资料变更"));
    change.SetKeyValue(QString::number(user));
    change.SetRule(TSubscriberRules::ChangeRefusal);
    // The value before the change, which a refused change must leave unchanged.
    const QString before = change.GetXmData(item);
    TZqDataChange::Change row{item, before, value, QStringLiteral("admin"), QDate::currentDate(), QString()};
    QCOMPARE(RefusalOf([&change, &row] { change.SaveChange(row); }), refusal);
    // Refusals come back as text. No message is shown through the test database.
    QVERIFY(m_db->Messages().shown.isEmpty());
    // On success the stored value is the trimmed new one, and exactly one audit row is written.
    QCOMPARE(change.GetXmData(item), refusal.isEmpty() ? value.trimmed() : before);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from Zq_Db_DataChange")).toInt(),
             refusal.isEmpty() ? 1 : 0);
}

void tst_changeops::unchangedCorrectionWritesNoAudit()
{
    const qint64 user = AddUser(1);
    TZqDataChange change;
    change.SetObjType(QStringLiteral("用户资料变更"));
    change.SetKeyValue(QString::number(user));
    // " 2 " trims to the stored "2", so nothing changed and no audit row is written.
    TZqDataChange::Change row{QStringLiteral("报装端数"), QStringLiteral("2"),  QStringLiteral(" 2 "),
                              QStringLiteral("admin"),    QDate::currentDate(), QString()};
    QCOMPARE(RefusalOf([&change, &row] { change.SaveChange(row); }),
             QStringLiteral("〖报装端数〗的内容没有变化，不需要保存！"));
    QCOMPARE(Scalar(QStringLiteral("select count(*) from Zq_Db_DataChange")).toInt(), 0);
}

void tst_changeops::approvalTextsKeepTheirLength()
{
    TSpglRecord record;
    record.SP_OBJ = QStringLiteral("采购申请");
    record.OBJ_ID = QStringLiteral("3");
    record.SP_DATE = QDate::currentDate();
    record.SPR = QString(51, u'张');
    record.SPYJ = QStringLiteral("同意");
    // 51 characters is one over the limit. The check and the insert give the same refusal.
    QCOMPARE(TZqSpgl::Check(record), QStringLiteral("对不起，【审批人】不能超过50个字！"));
    QCOMPARE(RefusalOf([&] { TZqSpgl::Insert(record); }),
             QStringLiteral("对不起，【审批人】不能超过50个字！"));
    record.SPR = QString(50, u'张');
    record.SPYJ = QString(251, u'意');
    QCOMPARE(TZqSpgl::Check(record), QStringLiteral("对不起，【审批意见】不能超过250个字！"));
    // The refused insert left no row.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SPGL")).toInt(), 0);
    record.SPYJ = QString(250, u'意');
    // 50 and 250 characters are stored at full length.
    TZqSpgl::Insert(record);
    QCOMPARE(Scalar(QStringLiteral("select length(SPR) || ':' || length(SPYJ) from DEZU_YW_SPGL")).toString(),
             QStringLiteral("50:250"));
}

void tst_changeops::supplierNamesAreUnique()
{
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("insert into DEZU_QC_GYS (GYS_ID,GYSName) values (1,'东方线缆')")));
    // Saved again under its own name, it is no duplicate of itself.
    QCOMPARE(RefusalOf([] {
                 // Updating supplier 1 under its own name is not a duplicate.
                 TMaterialsOps::SaveSupplier({false, 1, QStringLiteral("东方线缆")});
             }),
             QString());
    QCOMPARE(RefusalOf([] {
                 // A new supplier is trimmed before the check, so the leading space does not get
                 // round it.
                 TMaterialsOps::SaveSupplier({true, 0, QStringLiteral(" 东方线缆")});
             }),
             QStringLiteral("对不起，已存在名称为〖东方线缆〗的供应商!"));
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_QC_GYS")).toInt(), 1);
}

int main(int argc, char** argv)
{
    // argv[1] is the database file and argv[2] the flag. In this mode the process approves
    // prepayments and exits without running the test class.
    if (argc == 3 && qstrcmp(argv[2], "--approve") == 0)
        return RunTestWorkstation(argc, argv, 3,
                                  [](const QStringList&, QTextStream& out) { ApprovePrepayments(out); });
    QCoreApplication app(argc, argv);
    // Records this source file's location for Qt Test's test-data lookup.
    QTEST_SET_MAIN_SOURCE_PATH
    tst_changeops test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_changeops.moc"
