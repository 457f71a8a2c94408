/*
 * Keeps the five other-business tables and runs their approval: a record is read, checked against
 * what the approver's list showed and against its subscriber as stored now, then moved from
 * recorded to approved. Tables() maps each Kind to its table, key, subscriber, amount and number
 * columns, and every query is built from those names, so one code path serves all five kinds.
 * Approve runs ApprovalRefusal again inside its transaction, sets the state conditionally and, for
 * prepayments and refunds, applies the signed amount to the subscriber's balance YE. MoveWaiting
 * and Waiting touch only records still recorded.
 */
#include "TQtywRecords.h"

#include "CableDb.h"
#include "Money.h"
#include "TAmountCheck.h"
#include "TChangeOps.h"
#include "TDbTransaction.h"
#include "TRefusal.h"
#include "TZqDezuYwAction.h"

#include <QSqlQuery>

#include <array>

namespace {

// The refusal for a record no longer recorded; Approve also raises it when its conditional update
// changes no row.
const QString kApproved = QStringLiteral("对不起，该资料已审核！");

using Table = TQtywRecords::Table;

// Of indexes these entries by Kind, so their order must stay that of the enum (Yhui, Ysk, Tzf,
// Wlxc, Tk). An empty user column marks a kind without a subscriber, an empty amount column one
// without an amount, and the checks below skip those columns then.
const std::array<Table, 5>& Tables()
{
    static const std::array<Table, 5> tables{{
        {TQtywRecords::Yhui, QStringLiteral("优惠申请"), QStringLiteral("优惠申请"),
         QStringLiteral("DEZU_YW_YHUIGL"), QStringLiteral("YHUIGL_ID"), QString(), QString(),
         QStringLiteral("YHUIGL_BH")},
        {TQtywRecords::Ysk, QStringLiteral("预收款管理"), QStringLiteral("预收款"),
         QStringLiteral("DEZU_YW_YSKGL"), QStringLiteral("YSKGL_ID"), QStringLiteral("YHID_YSKGL"),
         QStringLiteral("YSKJE"), QStringLiteral("YSKBH")},
        {TQtywRecords::Tzf, QStringLiteral("特种费管理"), QStringLiteral("特种费"),
         QStringLiteral("DEZU_YW_TZFGL"), QStringLiteral("TZFGL_ID"), QStringLiteral("YHID_TZFGL"),
         QStringLiteral("SFJE"), QStringLiteral("TZFGL_BH")},
        {TQtywRecords::Wlxc, QStringLiteral("网络巡检管理"), QStringLiteral("网络巡检"),
         QStringLiteral("DEZU_YW_WLXCGL"), QStringLiteral("WLXCGL_ID"), QStringLiteral("YHID_XCGL"),
         QString(), QStringLiteral("DCBH")},
        {TQtywRecords::Tk, QStringLiteral("退款管理"), QStringLiteral("退款"), QStringLiteral("DEZU_YW_TKGL"),
         QStringLiteral("TKGL_ID"), QStringLiteral("YHID_TKGL"), QStringLiteral("TKJE"),
         QStringLiteral("TKGL_BH")},
    }};
    return tables;
}

// A stored amount in fen; nothing for an empty or unreadable value.
std::optional<Money> StoredMoney(const QVariant& value)
{
    // A text value is parsed first and read as a number only when that fails, so a column returned
    // as "12.50" or as 12.5 gives the same money.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (auto parsed = Money::Parse(value.toString()))
        return parsed;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional<Money>(Money::FromDouble(number)) : std::nullopt;
}

// Only prepayments and refunds change the subscriber's balance on approval; the other three kinds
// only change state.
bool MovesBalance(TQtywRecords::Kind kind)
{
    return kind == TQtywRecords::Ysk || kind == TQtywRecords::Tk;
}

} // namespace

const TQtywRecords::Table& TQtywRecords::Of(Kind kind)
{
    // at() throws std::out_of_range for a value outside the five entries instead of reading past
    // the array.
    return Tables().at(static_cast<size_t>(kind));
}

std::optional<TQtywRecords::Kind> TQtywRecords::ByTable(const QString& table)
{
    for (const Table& t : Tables()) {
        // The name is trimmed and compared without case, so " dezu_yw_tkgl" finds the refund kind.
        if (t.table.compare(table.trimmed(), Qt::CaseInsensitive) == 0)
            return t.kind;
    }
    return std::nullopt;
}

bool TQtywRecords::TakesUser(Kind kind, TYwActionType_User state, Money balance)
{
    // For example, a refund may name a subscriber in a state other than YX whose balance is 12.50,
    // but not one whose balance is zero; every other kind needs YX.
    return state == TYwActionType_User::YX || (kind == Tk && balance > Money());
}

QString TQtywRecords::UserLookupSql(Kind kind)
{
    // A lookup statement runs without parameters: the state is written from the enum.
    const QString active =
        QStringLiteral("select * from V_DEZU_YW_YHGL where STATE=%1").arg(int(TYwActionType_User::YX));
    // The same rule as TakesUser: the refund lookup adds the subscribers with a positive balance,
    // whatever their state.
    return kind == Tk ? active + QStringLiteral(" or YE>0") : active;
}

std::optional<TRecordState> TQtywRecords::State(Kind kind, qint64 key)
{
    const Table& t = Of(kind);
    const QVariant state =
        CableDb().Scalar(QStringLiteral("select STATE from %1 where %2=?").arg(t.table, t.key), {key});
    // An invalid value means no row, so the record is gone; a null STATE is read as Recorded, as
    // the coalesce(STATE, Recorded) conditions below also read it.
    if (!state.isValid())
        return std::nullopt;
    return state.isNull() ? TRecordState::Recorded : static_cast<TRecordState>(state.toInt());
}

QString TQtywRecords::ChangeRefusal(Kind kind, qint64 key, const QString& verb)
{
    const std::optional<TRecordState> state = State(kind, key);
    // A record that is gone yields no refusal here; only a stored state other than Recorded
    // refuses.
    if (!state || *state == TRecordState::Recorded)
        return QString();
    // Only a discount has a Used message; every other state beyond Recorded is refused as
    // approved.
    if (kind == Yhui && *state == TRecordState::Used)
        return QStringLiteral("该优惠申请已经使用，不能") + verb + QStringLiteral("！");
    return QStringLiteral("该资料已审核，不能") + verb + QStringLiteral("！");
}

QString TQtywRecords::UserRefusal(const Table& t, qint64 key)
{
    const auto row = CableDb().Query(QStringLiteral("select y.YHGL_ID from %1 r left join DEZU_YW_YHGL y "
                                                    "on y.YHGL_ID=r.%2 where r.%3=?")
                                         .arg(t.table, t.userColumn, t.key),
                                     {key});
    // No row means the record itself is gone; with the left join, a row whose subscriber key is
    // null means the record points at no subscriber.
    if (!row->next())
        return QStringLiteral("该资料已不存在！");
    if (row->value(0).isNull())
        return QStringLiteral("该资料没有对应的用户资料，不能审核！");
    const qint64 user = row->value(0).toLongLong();
    // The subscriber moved out or transferred away keeps nothing: the refusal names the one who
    // holds the account now.
    const QString moved = TChangeOps::MovedRefusal(user, QStringLiteral("审核"));
    if (!moved.isEmpty())
        return moved;
    // Nothing is charged to or credited on a subscriber out of service; a refund still pays out
    // what is left on his balance (checked against it below).
    if (TZqDezuYwAction::UserState(user) == TYwActionType_User::YX || t.kind == Tk)
        return QString();
    return QStringLiteral("该用户不是正常状态（%1），不能审核！").arg(TChangeOps::UserStateText(user));
}

QString TQtywRecords::SeenRefusal(const Table& t, qint64 key, const Seen& seen)
{
    const QString redo = QStringLiteral("本次没有审核，请核对后再审核！");
    // Each comparison runs only when the kind has the column and the list showed a value, so a
    // default Seen compares nothing.
    if (!t.userColumn.isEmpty() && seen.user > 0) {
        const auto row = CableDb().Query(
            QStringLiteral("select r.%1, y.YH_NO, y.YH_NAME from %2 r left join DEZU_YW_YHGL y "
                           "on y.YHGL_ID=r.%1 where r.%3=?")
                .arg(t.userColumn, t.table, t.key),
            {key});
        if (row->next() && row->value(0).toLongLong() != seen.user) {
            const QString holder =
                QStringLiteral("〖%1 %2〗")
                    .arg(row->value(1).toString().trimmed(), row->value(2).toString().trimmed());
            // The seen subscriber's own state tells why the record changed hands: a move (QHZX) or
            // a transfer (GHZX) names the new holder with that cause, any other state names only
            // the holder.
            const std::optional<TYwActionType_User> left = TZqDezuYwAction::UserState(seen.user);
            if (left == TYwActionType_User::QHZX || left == TYwActionType_User::GHZX)
                return QStringLiteral("该%1已随%2转给新用户%3，")
                           .arg(t.spObj,
                                left == TYwActionType_User::QHZX ? QStringLiteral("迁户")
                                                                 : QStringLiteral("过户"),
                                holder) +
                       redo;
            return QStringLiteral("该%1已改为用户%2的资料，").arg(t.spObj, holder) + redo;
        }
    }
    if (!t.amountColumn.isEmpty() && seen.amount) {
        const std::optional<Money> stored = StoredMoney(CableDb().Scalar(
            QStringLiteral("select %1 from %2 where %3=?").arg(t.amountColumn, t.table, t.key), {key}));
        // An unreadable stored amount is not compared and does not refuse here; for the balance
        // kinds BalanceRefusal refuses it.
        if (stored && *stored != *seen.amount)
            return QStringLiteral("该%1的金额已由%2元改为%3元，")
                       .arg(t.spObj, seen.amount->ToString(), stored->ToString()) +
                   redo;
    }
    return QString();
}

QString TQtywRecords::BalanceRefusal(const Table& t, qint64 key, qint64* userId, Money* amount)
{
    // An inner join: a record whose subscriber row is missing gives no row and is refused.
    const auto row =
        CableDb().Query(QStringLiteral("select r.%1, y.YHGL_ID, y.YE from %2 r join DEZU_YW_YHGL y "
                                       "on y.YHGL_ID=r.%3 where r.%4=?")
                            .arg(t.amountColumn, t.table, t.userColumn, t.key),
                        {key});
    if (!row->next())
        return QStringLiteral("该资料没有对应的用户资料，不能审核！");
    const std::optional<Money> stored = StoredMoney(row->value(0));
    // The stored amount must be above zero and at most TAmountCheck::kLargest.
    if (!stored || *stored <= Money() || *stored > TAmountCheck::kLargest)
        return QStringLiteral("该资料的金额不正确，不能审核！");
    const Money balance = StoredMoney(row->value(2)).value_or(Money());
    // For example, a refund of 30.00 against a balance of 50.00 passes and sets amount to -30.00;
    // one of 60.00 is refused, naming both sums.
    if (t.kind == Tk && *stored > balance)
        return QStringLiteral("退款金额%1元超过用户余额%2元，不能审核！")
            .arg(stored->ToString(), balance.ToString());
    // A prepayment may not lift the balance above kLargest; a missing balance counts as zero.
    if (t.kind == Ysk && balance + *stored > TAmountCheck::kLargest)
        return QStringLiteral("对不起，【余额】不能超过%1！").arg(TAmountCheck::kLargest.ToString());
    *userId = row->value(1).toLongLong();
    *amount = t.kind == Tk ? -*stored : *stored;
    return QString();
}

TQtywRecords::Seen TQtywRecords::SeenIn(Kind kind, const QVariant& user, const QVariant& amount)
{
    Seen seen;
    // Only the columns the kind has are taken; a discount's Seen stays empty.
    if (!Of(kind).userColumn.isEmpty())
        seen.user = user.toLongLong();
    if (!Of(kind).amountColumn.isEmpty())
        seen.amount = StoredMoney(amount);
    return seen;
}

QString TQtywRecords::ApprovalRefusal(Kind kind, qint64 key, const Seen& seen)
{
    // The order of the checks decides which refusal is shown: gone, already approved, changed
    // since seen, the subscriber, then the balance.
    const std::optional<TRecordState> state = State(kind, key);
    if (!state)
        return QStringLiteral("该资料已不存在！");
    if (*state != TRecordState::Recorded)
        return kApproved;
    const Table& t = Of(kind);
    // Another subscriber's or another amount than the approver saw: told, not approved.
    const QString changed = SeenRefusal(t, key, seen);
    if (!changed.isEmpty())
        return changed;
    // The subscriber as stored now: one who moved or was transferred away, or is out of
    // service, takes nothing more.
    if (!t.userColumn.isEmpty()) {
        const QString refusal = UserRefusal(t, key);
        if (!refusal.isEmpty())
            return refusal;
    }
    if (!MovesBalance(kind))
        return QString();
    qint64 userId = 0;
    Money amount;
    // The outputs are discarded here; Approve reads them again after its state update.
    return BalanceRefusal(t, key, &userId, &amount);
}

void TQtywRecords::Approve(Kind kind, qint64 key, const Seen& seen)
{
    TDBAction& db = CableDb();
    // Every write below happens in this transaction; a throw before Commit leaves it uncommitted.
    TDbTransaction transaction(&db);
    // Checked again under the write lock: another workstation may have approved it, or changed
    // the balance, since the list was read.
    const QString refusal = ApprovalRefusal(kind, key, seen);
    if (!refusal.isEmpty())
        throw TRefusal(refusal);
    const Table& t = Of(kind);
    const int recorded = int(TRecordState::Recorded);
    // The row changes only while the state is still recorded (null counted as recorded), so of two
    // concurrent approvals one changes the row and the other is refused.
    if (db.Run(QStringLiteral("update %1 set STATE=? where %2=? and coalesce(STATE,?)=?").arg(t.table, t.key),
               {int(TRecordState::Approved), key, recorded, recorded}) != 1)
        throw TRefusal(kApproved);
    if (MovesBalance(kind)) {
        qint64 userId = 0;
        Money amount;
        // Read again after the state update, for the subscriber's key and the signed amount, e.g.
        // -30.00 for a refund, which takes a balance of 50.00 to 20.00.
        const QString why = BalanceRefusal(t, key, &userId, &amount);
        if (!why.isEmpty())
            throw TRefusal(why);
        // Relative to the stored balance: a payment booked meanwhile elsewhere is kept.
        db.Run(QStringLiteral("update DEZU_YW_YHGL set YE=round(coalesce(YE,0)+?,2) where YHGL_ID=?"),
               {amount.ToString(), userId});
    }
    transaction.Commit();
}

void TQtywRecords::MoveWaiting(qint64 from, qint64 to)
{
    const int recorded = int(TRecordState::Recorded);
    // Discounts have no subscriber column, and network inspections stay with `from`; only these
    // three kinds move.
    for (const Kind kind : {Ysk, Tzf, Tk}) {
        const Table& t = Of(kind);
        // Approved records keep their subscriber; only rows still recorded or without a state
        // move.
        CableDb().Run(QStringLiteral("update %1 set %2=? where %2=? and coalesce(STATE,?)=?")
                          .arg(t.table, t.userColumn),
                      {to, from, recorded, recorded});
    }
}

QStringList TQtywRecords::Waiting(qint64 user)
{
    QStringList waiting;
    const int recorded = int(TRecordState::Recorded);
    // Special fees come first, then prepayments, each in key order; refunds are not listed.
    for (const Kind kind : {Tzf, Ysk}) {
        const Table& t = Of(kind);
        const auto rows =
            CableDb().Query(QStringLiteral("select %1, %2 from %3 where %4=? and "
                                           "coalesce(STATE,?)=? order by %5")
                                .arg(t.numberColumn, t.amountColumn, t.table, t.userColumn, t.key),
                            {user, recorded, recorded});
        // An unreadable amount is shown as Money() rather than leaving the record out.
        while (rows->next())
            waiting << QStringLiteral("%1%2（%3元）")
                           .arg(t.spObj, rows->value(0).toString().trimmed(),
                                StoredMoney(rows->value(1)).value_or(Money()).ToString());
    }
    return waiting;
}
