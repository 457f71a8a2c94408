#include "CableTestSession.h"
#include "DataSet.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TAmountCheck.h"
#include "TChangeOps.h"
#include "TDBAction.h"
#include "TFeeSave.h"
#include "TQtywRecords.h"
#include "TRefusal.h"
#include "TZqCzy.h"
#include "TZqDezuBgyw.h"
#include "TZqDezuSfApp.h"
#include "TestDatabase.h"
#include "TestRefusal.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TestWorkstation.h"
#include "UserEvents.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

const QString kLastYear = QString::number(QDate::currentDate().year() - 1);
const QString kThisYear = QString::number(QDate::currentDate().year());
const QString kCategoryChanged =
    QStringLiteral("该用户的用户类别已由〖一般户〗变为〖低保户〗（其他工作站刚刚修改），本次没有保存。"
                   "请按新类别核对收费后再保存！");

QVariant Scalar(const QString& sql, const SqlParams& params = {})
{
    return CurDBAction->Scalar(sql, params);
}

QString Balance(qint64 user)
{
    return TAmountCheck::Stored(Scalar(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=?"), {user}))
        .ToString();
}

int FeesThisYear(qint64 user)
{
    return Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD where YHID_SFRECORD=? and "
                                 "Yw_Type='收取维护费' and SF_DATE>=?"),
                  {user, kThisYear + QStringLiteral("-01-01")})
        .toInt();
}

// Everything the save of a fee page may write.
QStringList Footprint()
{
    QStringList lines;
    for (const char* table : {"DEZU_YW_SFRECORD", "DEZU_YW_SFJJ", "DEZU_YW_FPGL", "DEZU_YW_YHBGGL"})
        lines << Scalar(QStringLiteral("select count(*) from ") + QLatin1String(table)).toString();
    lines << Scalar(QStringLiteral(
                        "select group_concat(YHGL_ID || ':' || STATE || ':' || YE) from DEZU_YW_YHGL"))
                 .toString();
    return lines;
}

// The maintenance-fee page as a clerk fills it: the subscriber read, 180 due, paid in cash
// what the balance does not cover.
struct FeePage
{
    TFeeSaveInput input;
    QString paidYearSeen;

    explicit FeePage(qint64 user)
    {
        const auto row = CurDBAction->Query(
            QStringLiteral("select YE, LAST_SFYEAR from V_DEZU_YW_YHGL where YHGL_ID=?"), {user});
        row->next();
        input.userId = user;
        input.ywlb = QStringLiteral("收取维护费");
        input.clerk = QStringLiteral("收费员");
        input.items = {
            {QStringLiteral("维护费"), {}, {}, *Money::Parse(QStringLiteral("180")), Money(), {}, {}, {}}};
        input.balance = TAmountCheck::Stored(row->value(0));
        input.paid = std::max(input.items[0].ysje - input.balance, Money());
        paidYearSeen = row->value(1).isNull() ? QString() : row->value(1).toString();
    }
};

// The transfer page of the subscriber to a new owner, with its fee page (nothing due, the
// balance shown carried over).
TChangeOps::OwnerChange TransferPage(qint64 user)
{
    TChangeOps::OwnerChange value;
    value.kind = TChangeOps::OwnerKind::Transfer;
    value.oldUser = user;
    value.numberFlag = QStringLiteral("用户编号");
    value.name = QStringLiteral("新户主");
    value.category = QStringLiteral("一般户");
    value.address = QStringLiteral("东街%1号").arg(user);
    value.outlets = 1;
    value.area =
        Scalar(QStringLiteral("select QYID_YHGL from DEZU_YW_YHGL where YHGL_ID=?"), {user}).toLongLong();
    value.date = QDate::currentDate();
    value.clerk = QStringLiteral("admin");
    TFeeSaveInput fee;
    fee.clerk = value.clerk;
    fee.balance =
        TAmountCheck::Stored(Scalar(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=?"), {user}));
    value.fee = fee;
    return value;
}

// A message box that stays open until the test says the clerk pressed OK.
class HeldMessage : public RecordingMessageSeam
{
public:
    explicit HeldMessage(QTextStream& out) : m_out(out) {}
    QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        m_out << "showing " << text << Qt::endl;
        QTextStream(stdin).readLine();
        return RecordingMessageSeam::Message(parent, icon, caption, text, buttons, defaultButton);
    }

private:
    QTextStream& m_out;
};

// The approver's list row of the record: the subscriber and amount he sees.
TQtywRecords::Seen ApprovalRow(TQtywRecords::Kind kind, qint64 key)
{
    const TQtywRecords::Table& t = TQtywRecords::Of(kind);
    const auto row = CurDBAction->Query(
        QStringLiteral("select %1, %2 from %3 where %4=?").arg(t.userColumn, t.amountColumn, t.table, t.key),
        {key});
    row->next();
    return TQtywRecords::SeenIn(kind, row->value(0), row->value(1));
}

// A workstation of the race: for each key the test sends it fills its page ("ready"), and
// saves it at the next line, answering "saved" or the refusal. The approver approves the
// special fee of that key; the other ends the service of, or transfers, the subscriber.
void RaceStation(const QString& act, QTextStream& out)
{
    QTextStream in(stdin);
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        const qint64 key = line.toLongLong();
        std::function<void()> save;
        if (act == QStringLiteral("--race-approve")) {
            const TQtywRecords::Seen seen = ApprovalRow(TQtywRecords::Tzf, key);
            save = [key, seen] { TQtywRecords::Approve(TQtywRecords::Tzf, key, seen); };
        } else if (act == QStringLiteral("--race-transfer")) {
            const TChangeOps::OwnerChange page = TransferPage(key);
            save = [page] { TChangeOps::ChangeOwner(page); };
        } else {
            const TChangeOps::EndOfService page{act == QStringLiteral("--race-cancel")
                                                    ? TChangeOps::EndKind::Cancellation
                                                    : TChangeOps::EndKind::Disconnection,
                                                0,
                                                key,
                                                QDate::currentDate(),
                                                QStringLiteral("欠费"),
                                                QStringLiteral("李四"),
                                                QStringLiteral("admin"),
                                                QString()};
            save = [page] { TChangeOps::EndService(page); };
        }
        out << "ready" << Qt::endl;
        if (in.readLine().isNull())
            return;
        const QString refusal = RefusalOf(save);
        out << (refusal.isEmpty() ? QStringLiteral("saved") : refusal) << Qt::endl;
    }
}

// The other workstation: fills its page ("ready"), and saves it at each line the test sends,
// answering "saved" or the refusal; a refused page is filled again from what is stored.
void Station(const QStringList& args, QTextStream& out)
{
    const QString act = args.at(2);
    const qint64 key = args.at(3).toLongLong();
    if (act.startsWith(QStringLiteral("--race-"))) {
        RaceStation(act, out);
        return;
    }
    if (act == QStringLiteral("--refused")) {
        HeldMessage held(out);
        Msg::Install(&held);
        RunSave([&] { TFeeSave::CollectMaintenance(FeePage(key).input, QString()); });
        Msg::Install(nullptr);
        out << "closed" << Qt::endl;
        return;
    }
    QTextStream in(stdin);
    for (;;) {
        std::function<void()> save;
        if (act == QStringLiteral("--fee")) {
            const FeePage page(key);
            save = [page] { TFeeSave::CollectMaintenance(page.input, page.paidYearSeen); };
        } else if (act == QStringLiteral("--transfer")) {
            const TChangeOps::OwnerChange page = TransferPage(key);
            save = [page] { TChangeOps::ChangeOwner(page); };
        } else if (act == QStringLiteral("--category")) {
            // An administrator's correction of the subscriber's category.
            save = [key] {
                CurDBAction->Run(QStringLiteral("update DEZU_YW_YHGL set YHLB='低保户' where YHGL_ID=?"),
                                 {key});
            };
        } else {
            const auto kind = act == QStringLiteral("--refund")            ? TQtywRecords::Tk
                              : act == QStringLiteral("--approve-special") ? TQtywRecords::Tzf
                                                                           : TQtywRecords::Ysk;
            const TQtywRecords::Seen seen = ApprovalRow(kind, key);
            save = [kind, key, seen] { TQtywRecords::Approve(kind, key, seen); };
        }
        out << "ready" << Qt::endl;
        if (in.readLine().isNull())
            return;
        const QString refusal = RefusalOf(save);
        out << (refusal.isEmpty() ? QStringLiteral("saved") : refusal) << Qt::endl;
    }
}

// The test's end of the other workstation's process.
class OtherStation
{
public:
    OtherStation(const QString& databaseFile, const QString& act, qint64 key)
    {
        m_process.start(QCoreApplication::applicationFilePath(), {databaseFile, act, QString::number(key)});
    }
    ~OtherStation()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(60000))
            m_process.kill();
    }
    QString Line()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(60000))
                return QString::fromUtf8(m_process.readAllStandardError());
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    // Presses 保存 (or OK on the message shown) and gives the answer.
    QString Save()
    {
        Send(QStringLiteral("go"));
        return Line();
    }
    void Send(const QString& line)
    {
        m_process.write((line + u'\n').toUtf8());
        m_process.waitForBytesWritten(60000);
    }
    int ExitCode()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(60000);
        return m_process.exitCode();
    }

private:
    QProcess m_process;
};

} // namespace

// Two workstations on one database file, each with its page filled before the other saves:
// what one station did meanwhile is found by the other's save, inside its transaction.
class tst_workstations : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void secondMaintenanceFeeOfTheYear();
    void feeOnASubscriberTransferredMeanwhile();
    void approvalAfterTheTransfer();
    void specialFeeCarriedByTheTransferIsTold();
    void specialFeeApprovalRacesTheEnd_data();
    void specialFeeApprovalRacesTheEnd();
    void transferAfterTheBalanceWasUsed();
    void refusalShownHoldsNoOtherSave();
    void pageTellsWhatChangedElsewhere_data();
    void pageTellsWhatChangedElsewhere();

private:
    qint64 AddUser(int state, const QString& balance);

    qint64 m_area = 0;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TZqCzy> m_czy;
};

void tst_workstations::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_czy = std::make_unique<TZqCzy>();
    QVERIFY(LogInAdministrator(*m_czy));
    m_area = AddArea(m_db->Db(), QStringLiteral("西街"));
}

void tst_workstations::cleanup()
{
    CurCzy = nullptr;
    m_czy.reset();
    m_db.reset();
    QVERIFY_NO_WINDOW_LEFT();
}

// An active subscriber who paid last year's maintenance fee.
qint64 tst_workstations::AddUser(int state, const QString& balance)
{
    const qint64 key =
        CurDBAction->GetTbId(QStringLiteral("DEZU_YW_YHGL"), QStringLiteral("YHGL_ID")).toLongLong();
    m_db->Db().Run(
        QStringLiteral(
            "insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,YHLB,BZDZ,BZCS,YXCS,QYID_YHGL,STATE,YE) "
            "values (?,?,'李四','一般户',?,1,1,?,?,?)"),
        {key, QStringLiteral("U%1").arg(key), QStringLiteral("东街%1号").arg(key), m_area, state, balance});
    m_db->Db().Run(
        QStringLiteral("insert into DEZU_YW_SFRECORD (SFRECORD_ID,YHID_SFRECORD,SFJE,SF_DATE,Yw_Type) "
                       "values (?,?,180,?,'收取维护费')"),
        {key, key, kLastYear + QStringLiteral("-03-01")});
    return key;
}

void tst_workstations::secondMaintenanceFeeOfTheYear()
{
    const qint64 user = AddUser(1, QStringLiteral("0"));
    OtherStation other(m_db->DatabaseFile(), QStringLiteral("--fee"), user);
    QCOMPARE(other.Line(), QStringLiteral("ready"));

    const FeePage mine(user);
    QCOMPARE(mine.paidYearSeen, kLastYear);
    TFeeSave::CollectMaintenance(mine.input, mine.paidYearSeen);

    QCOMPARE(other.Save(), QStringLiteral("该用户%1年的维护费已经缴纳（其他工作站刚刚收取），本次没有保存。"
                                          "如确要继续收取，请核对后再次保存！")
                               .arg(kThisYear));
    QCOMPARE(FeesThisYear(user), 1);
    // The page shows the year paid now; saving again is the clerk's agreement.
    QCOMPARE(other.Line(), QStringLiteral("ready"));
    QCOMPARE(other.Save(), QStringLiteral("saved"));
    QCOMPARE(FeesThisYear(user), 2);
    QCOMPARE(other.ExitCode(), 0);
}

void tst_workstations::feeOnASubscriberTransferredMeanwhile()
{
    const qint64 user = AddUser(1, QStringLiteral("0"));
    OtherStation other(m_db->DatabaseFile(), QStringLiteral("--fee"), user);
    QCOMPARE(other.Line(), QStringLiteral("ready"));

    const TChangeOps::OwnerChangeResult moved = TChangeOps::ChangeOwner(TransferPage(user));

    QCOMPARE(other.Save(), QStringLiteral("该用户不是正常状态（过户注销），不能收取维护费！"));
    QCOMPARE(FeesThisYear(user), 0);
    QCOMPARE(FeesThisYear(moved.newUser), 0);
    QCOMPARE(
        Scalar(QStringLiteral("select LAST_SFYEAR from V_DEZU_YW_YHGL where YHGL_ID=?"), {user}).toString(),
        kLastYear);
}

void tst_workstations::approvalAfterTheTransfer()
{
    const qint64 user = AddUser(1, QStringLiteral("30"));
    QVERIFY_SQL(m_db->Db().Run(
        QStringLiteral("insert into DEZU_YW_YSKGL (YSKGL_ID,YHID_YSKGL,YSKJE,STATE) values (7,?,20,0)"),
        {user}));
    OtherStation other(m_db->DatabaseFile(), QStringLiteral("--approve"), 7);
    QCOMPARE(other.Line(), QStringLiteral("ready"));

    const TChangeOps::OwnerChangeResult moved = TChangeOps::ChangeOwner(TransferPage(user));

    // The prepayment followed the balance to the new owner: the approver, who saw it on the old
    // one, is told; filled again, it waits for the new owner's construction to be accepted.
    QCOMPARE(other.Save(),
             QStringLiteral("该预收款已随过户转给新用户〖%1 新户主〗，本次没有审核，请核对后再审核！")
                 .arg(moved.newNumber));
    QCOMPARE(other.Line(), QStringLiteral("ready"));
    QCOMPARE(other.Save(), QStringLiteral("该用户不是正常状态（施工中），不能审核！"));
    QCOMPARE(Balance(user), QStringLiteral("0.00"));
    QCOMPARE(Balance(moved.newUser), QStringLiteral("30.00"));
    QCOMPARE(Scalar(QStringLiteral("select YHID_YSKGL || ':' || STATE from DEZU_YW_YSKGL where YSKGL_ID=7"))
                 .toString(),
             QStringLiteral("%1:0").arg(moved.newUser));
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set STATE=1 where YHGL_ID=?"), {moved.newUser}));
    QCOMPARE(other.Line(), QStringLiteral("ready"));
    QCOMPARE(other.Save(), QStringLiteral("saved"));
    QCOMPARE(Balance(moved.newUser), QStringLiteral("50.00"));

    // A record left on the closed subscriber (stored before transfers carried them) names the
    // new one instead of landing where no page can use it.
    QVERIFY_SQL(m_db->Db().Run(
        QStringLiteral("insert into DEZU_YW_YSKGL (YSKGL_ID,YHID_YSKGL,YSKJE,STATE) values (8,?,5,0)"),
        {user}));
    QCOMPARE(RefusalOf([] { TQtywRecords::Approve(TQtywRecords::Ysk, 8); }),
             QStringLiteral("该用户已过户为新用户〖%1 新户主〗，不能审核！请为新用户重新办理。")
                 .arg(moved.newNumber));
    QCOMPARE(Balance(user), QStringLiteral("0.00"));
}

// A special fee recorded before the transfer and approved on the other workstation after it:
// the fee went to the new owner with the transfer, and the approver is told so.
void tst_workstations::specialFeeCarriedByTheTransferIsTold()
{
    const qint64 user = AddUser(1, QStringLiteral("0"));
    const QString record = QStringLiteral(
        "insert into DEZU_YW_TZFGL (TZFGL_ID,YHID_TZFGL,SFJE,SQR,STATE) values (?,?,60,'李四',0)");
    QVERIFY_SQL(m_db->Db().Run(record, {7, user}));
    OtherStation other(m_db->DatabaseFile(), QStringLiteral("--approve-special"), 7);
    QCOMPARE(other.Line(), QStringLiteral("ready"));

    const TChangeOps::OwnerChangeResult moved = TChangeOps::ChangeOwner(TransferPage(user));

    QCOMPARE(other.Save(),
             QStringLiteral("该特种费已随过户转给新用户〖%1 新户主〗，本次没有审核，请核对后再审核！")
                 .arg(moved.newNumber));
    QCOMPARE(Scalar(QStringLiteral("select YHID_TZFGL || ':' || STATE from DEZU_YW_TZFGL where TZFGL_ID=7"))
                 .toString(),
             QStringLiteral("%1:0").arg(moved.newUser));

    // One left on the closed subscriber (stored before transfers carried them) is refused,
    // naming the new owner, on the other workstation as on this one.
    QVERIFY_SQL(m_db->Db().Run(record, {8, user}));
    OtherStation again(m_db->DatabaseFile(), QStringLiteral("--approve-special"), 8);
    QCOMPARE(again.Line(), QStringLiteral("ready"));
    const QString refusal =
        QStringLiteral("该用户已过户为新用户〖%1 新户主〗，不能审核！请待新用户施工验收后为其重新办理。")
            .arg(moved.newNumber);
    QCOMPARE(again.Save(), refusal);
    QCOMPARE(RefusalOf([] { TQtywRecords::Approve(TQtywRecords::Tzf, 8); }), refusal);
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_TZFGL where TZFGL_ID=8")).toInt(), 0);
}

void tst_workstations::specialFeeApprovalRacesTheEnd_data()
{
    QTest::addColumn<QString>("act");
    QTest::newRow("disconnection") << "--race-disconnect";
    QTest::newRow("cancellation") << "--race-cancel";
    QTest::newRow("transfer") << "--race-transfer";
}

// Two workstations save at one instant, round after round: one approves a special fee of 50 its
// list shows, the other ends the subscriber's service or transfers him. An approval stands only
// on the subscriber it was shown for, while he is active; otherwise it is refused with the reason.
void tst_workstations::specialFeeApprovalRacesTheEnd()
{
    QFETCH(QString, act);
    const int rounds =
        qEnvironmentVariableIntValue("RACE_ROUNDS") > 0 ? qEnvironmentVariableIntValue("RACE_ROUNDS") : 6;
    // The subscriber each approval finds, written inside the approval's own transaction.
    QVERIFY_SQL(m_db->Db().Run(
        QStringLiteral("create table RACE_FOUND (TZFGL_ID INTEGER, YHID INTEGER, STATE INTEGER)")));
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral(
        "create trigger RACE_APPROVED after update of STATE on DEZU_YW_TZFGL when new.STATE=1 begin "
        "insert into RACE_FOUND select new.TZFGL_ID, YHGL_ID, STATE from DEZU_YW_YHGL where "
        "YHGL_ID=new.YHID_TZFGL; "
        "end")));
    OtherStation approver(m_db->DatabaseFile(), QStringLiteral("--race-approve"), 0);
    OtherStation closer(m_db->DatabaseFile(), act, 0);
    const bool transfer = act == QStringLiteral("--race-transfer");
    const QString state =
        act == QStringLiteral("--race-cancel") ? QStringLiteral("消户申请") : QStringLiteral("断线注销");
    int approved = 0;
    for (int round = 0; round < rounds; ++round) {
        // No fee record of his own: the transfer's fee draws its keys from the counter.
        const qint64 user =
            CurDBAction->GetTbId(QStringLiteral("DEZU_YW_YHGL"), QStringLiteral("YHGL_ID")).toLongLong();
        QVERIFY_SQL(m_db->Db().Run(
            QStringLiteral(
                "insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,YHLB,BZDZ,BZCS,YXCS,QYID_YHGL,STATE,YE) "
                "values (?,?,'李四','一般户',?,1,1,?,1,0)"),
            {user, QStringLiteral("U%1").arg(user), QStringLiteral("东街%1号").arg(user), m_area}));
        const qint64 fee = 1000 + round;
        QVERIFY_SQL(m_db->Db().Run(
            QStringLiteral("insert into DEZU_YW_TZFGL (TZFGL_ID,TZFGL_BH,YHID_TZFGL,SFJE,SQR,STATE) "
                           "values (?,?,?,50,'李四',0)"),
            {fee, QStringLiteral("TZ%1").arg(fee), user}));
        approver.Send(QString::number(fee));
        closer.Send(QString::number(user));
        QCOMPARE(approver.Line(), QStringLiteral("ready"));
        QCOMPARE(closer.Line(), QStringLiteral("ready"));
        approver.Send(QStringLiteral("go"));
        closer.Send(QStringLiteral("go"));
        const QString approval = approver.Line();
        QCOMPARE(closer.Line(), QStringLiteral("saved"));
        if (approval == QStringLiteral("saved")) {
            ++approved;
            QCOMPARE(
                Scalar(QStringLiteral("select YHID || ':' || STATE from RACE_FOUND where TZFGL_ID=?"), {fee})
                    .toString(),
                QStringLiteral("%1:1").arg(user));
            continue;
        }
        const QString newNumber =
            Scalar(QStringLiteral("select YH_NO from DEZU_YW_YHGL where YHGL_ID=(select YHID_NEW from "
                                  "DEZU_YW_YHBGGL where YHID_OLD=?)"),
                   {user})
                .toString();
        QCOMPARE(approval,
                 transfer ? QStringLiteral(
                                "该特种费已随过户转给新用户〖%1 新户主〗，本次没有审核，请核对后再审核！")
                                .arg(newNumber)
                          : QStringLiteral("该用户不是正常状态（%1），不能审核！").arg(state));
        QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_TZFGL where TZFGL_ID=?"), {fee}).toInt(),
                 0);
    }
    QCOMPARE(Scalar(QStringLiteral("select count(*) from RACE_FOUND")).toInt(), approved);
    qInfo("%d rounds: %d approved before the change, %d refused after it", rounds, approved,
          rounds - approved);
}

void tst_workstations::transferAfterTheBalanceWasUsed()
{
    const qint64 user = AddUser(1, QStringLiteral("90"));
    OtherStation other(m_db->DatabaseFile(), QStringLiteral("--transfer"), user);
    QCOMPARE(other.Line(), QStringLiteral("ready"));

    // This station collects the fee, 90 of it from the balance the transfer page shows.
    const FeePage mine(user);
    TFeeSave::CollectMaintenance(mine.input, mine.paidYearSeen);
    QCOMPARE(Balance(user), QStringLiteral("0.00"));

    QCOMPARE(other.Save(), QStringLiteral("用户余额已变为 0.00 元（收费页面显示 90.00 元），请重新收费！"));
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_YHGL where YHGL_ID=?"), {user}).toInt(), 1);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_YHBGGL")).toInt(), 0);
    // Filled again, the page shows 0.00 and saves.
    QCOMPARE(other.Line(), QStringLiteral("ready"));
    QCOMPARE(other.Save(), QStringLiteral("saved"));
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_YHGL where YHGL_ID=?"), {user}).toInt(), 4);
}

void tst_workstations::refusalShownHoldsNoOtherSave()
{
    const qint64 disconnected = AddUser(5, QStringLiteral("0"));
    const qint64 user = AddUser(1, QStringLiteral("0"));
    OtherStation other(m_db->DatabaseFile(), QStringLiteral("--refused"), disconnected);
    QCOMPARE(other.Line(), QStringLiteral("showing 该用户不是正常状态（断线注销），不能收取维护费！"));

    // While that clerk reads the refusal, this save goes through: no lock is held behind it.
    const FeePage mine(user);
    TFeeSave::CollectMaintenance(mine.input, mine.paidYearSeen);
    QCOMPARE(FeesThisYear(user), 1);

    QCOMPARE(other.Save(), QStringLiteral("closed"));
    QCOMPARE(other.ExitCode(), 0);
}

void tst_workstations::pageTellsWhatChangedElsewhere_data()
{
    QTest::addColumn<bool>("transfer"); // the transfer page, else the maintenance fee
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("act"); // what the other workstation does meanwhile
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("shown"); // 上次余额, 实际应收, 找赎 after the refusal
    QTest::addColumn<QStringList>("told");

    const QString noNumber = QStringLiteral("请输入发票编号！");
    QTest::newRow("prepayment approved under the fee page")
        << false << "0"
        << "180"
        << "--approve" << noNumber << QStringList{"40.00", "140.00", "40.00"}
        << QStringList{"用户余额已由 0.00 元变为 40.00 元", "实际应收已由 180.00 元变为 140.00 元",
                       "找赎已由 0.00 元变为 40.00 元", "开票金额已由 180.00 元变为 140.00 元"};
    QTest::newRow("refund approved under the transfer page")
        << true << "3.50"
        << "16.50"
        << "--refund" << noNumber << QStringList{"0.00", "20.00", "还差 3.50 元"}
        << QStringList{"用户余额已由 3.50 元变为 0.00 元", "实际应收已由 16.50 元变为 20.00 元",
                       "找赎已由 0.00 元变为 还差 3.50 元", "开票金额已由 16.50 元变为 20.00 元"};
    // The year paid is checked first; the page then shows it, and says so.
    QTest::newRow("year paid under the fee page")
        << false << "0"
        << "180"
        << "--fee"
        << QStringLiteral("该用户%1年的维护费已经缴纳（其他工作站刚刚收取），本次没有保存。"
                          "如确要继续收取，请核对后再次保存！")
               .arg(kThisYear)
        << QStringList{"0.00", "180.00", "0.00"}
        << QStringList{QStringLiteral("最后缴费年已由 %1 变为 %2").arg(kLastYear, kThisYear)};
    // The category is checked before the invoice number: the fee items are the category's.
    QTest::newRow("category changed under the fee page")
        << false << "0"
        << "180"
        << "--category" << kCategoryChanged << QStringList{"0.00", "90.00", "90.00"}
        << QStringList{"用户类别已由 一般户 变为 低保户",     "收费项目已由 维护费 180.00 变为 维护费 90.00",
                       "本次应收已由 180.00 元变为 90.00 元", "实际应收已由 180.00 元变为 90.00 元",
                       "找赎已由 0.00 元变为 90.00 元",       "开票金额已由 180.00 元变为 90.00 元"};
}

// A save refused for a reason that has nothing to do with the money (no invoice number) reads
// the subscriber again; what another workstation changed meanwhile is told with the refusal,
// before anything is stored, and never taken silently by the next save.
void tst_workstations::pageTellsWhatChangedElsewhere()
{
    QFETCH(bool, transfer);
    QFETCH(QString, balance);
    QFETCH(QString, paid);
    QFETCH(QString, act);
    QFETCH(QString, refusal);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, told);

    const qint64 user = AddUser(1, balance);
    qint64 key = user;
    if (act == QStringLiteral("--approve"))
        QVERIFY_SQL(
            m_db->Db().Run(QStringLiteral("insert into DEZU_YW_YSKGL (YSKGL_ID,YHID_YSKGL,YSKJE,STATE) "
                                          "values (7,?,40,0)"),
                           {user}));
    if (act == QStringLiteral("--refund"))
        QVERIFY_SQL(m_db->Db().Run(
            QStringLiteral("insert into DEZU_YW_TKGL (TKGL_ID,YHID_TKGL,TKJE,STATE) values (7,?,3.5,0)"),
            {user}));
    if (act != QStringLiteral("--fee") && act != QStringLiteral("--category"))
        key = 7;
    OtherStation other(m_db->DatabaseFile(), act, key);
    QCOMPARE(other.Line(), QStringLiteral("ready"));

    std::unique_ptr<DataSet> list(m_db->Db().CreateDataSet());
    list->SetSQL(QStringLiteral("select * from DEZU_YW_YHBGGL"));
    list->Open();
    auto& seam = m_db->Messages();
    QStringList shownAfter;
    QString message;
    QStringList before;
    seam.dialogHandler = UserEvents::Handler([&](UserEvents& ui) {
        const QString number = transfer ? QStringLiteral("YH_NO_OLDW") : QStringLiteral("YH_NOW");
        QVERIFY2(ui.Type(number, QStringLiteral("U%1").arg(user)), ui.Why());
        QTest::keyClick(ui.Find(number), Qt::Key_Return);
        if (transfer) {
            QVERIFY2(ui.Type(QStringLiteral("YH_NAMEW"), QStringLiteral("新户主")), ui.Why());
            QVERIFY2(
                ui.PickTreeItem(QStringLiteral("cbArea"), {QStringLiteral("本市"), QStringLiteral("西街")}),
                ui.Why());
        }
        QVERIFY2(ui.Click(QStringLiteral("下一步")), ui.Why());
        QVERIFY2(ui.Type(QStringLiteral("edSsje"), paid), ui.Why());
        QCOMPARE(ui.Find<QLineEdit>(QStringLiteral("edZs"))->text(), QStringLiteral("0.00"));
        // The other clerk saves while this page is filled; this clerk forgot the invoice number.
        QCOMPARE(other.Save(), QStringLiteral("saved"));
        before = Footprint();
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
        message = seam.LastText();
        shownAfter = {ui.Find<QLabel>(QStringLiteral("lbScye"))->text(),
                      ui.Find<QLineEdit>(QStringLiteral("edSjys"))->text(),
                      ui.Find<QLineEdit>(QStringLiteral("edZs"))->text()};
        QCOMPARE(Footprint(), before);
        QVERIFY2(ui.Click(QStringLiteral("退出")), ui.Why());
    });
    if (transfer) {
        TZqDezuBgyw app;
        app.SetZqQuery(list.get());
        app.UserGhgl(raAdd);
    } else {
        TZqDezuSfApp app;
        app.SetZqQuery(list.get());
        app.UserWhfGl(raAdd);
    }
    seam.dialogHandler = nullptr;
    QCOMPARE(shownAfter, shown);
    QCOMPARE(message, refusal + QStringLiteral("\n\n收费页面已按最新资料重新计算：\n") +
                          told.join(QStringLiteral("；\n")) + QStringLiteral("。\n请核对后再保存！"));
    QCOMPARE(seam.shown.size(), 1);
}

int main(int argc, char** argv)
{
    if (argc == 4 && QByteArray(argv[2]).startsWith("--"))
        return RunTestWorkstation(argc, argv, 4, Station);
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    tst_workstations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_workstations.moc"
