/*
 * Moves subscribers, construction orders and change records between stored states on the program's
 * connection. A construction type names one change table and its key in kChangeKinds;
 * FindChangeKind resolves it for marking, reading and completing. Completing an order marks the
 * order, then its change record, then sets the states and outlet counts of the subscribers that
 * the change names, all in one transaction. Key turns text keys into numbers and throws TDbError
 * on bad text, as AmountText does for amounts.
 */
#include "TZqDezuYwAction.h"

#include "CableDb.h"
#include "DataSet.h"
#include "Money.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TDbTransaction.h"

#include <QStringLiteral>

namespace {

// The change table and its key behind each construction type of a service change.
struct ChangeKind
{
    const char* sglx;
    const char* table;
    const char* key;
};

// Table and key names are pasted into SQL text; the move and transfer types share DEZU_YW_YHBGGL.
constexpr ChangeKind kChangeKinds[] = {
    {"报停办理施工", "DEZU_YW_BTKTGL", "BTKTGL_ID"}, {"迁户办理施工", "DEZU_YW_YHBGGL", "YHBGGL_ID"},
    {"过户办理施工", "DEZU_YW_YHBGGL", "YHBGGL_ID"}, {"增减终端施工", "DEZU_YW_ZJZDGL", "ZJZDGL_ID"},
    {"断线办理施工", "DEZU_YW_DXGL", "DXGL_ID"},     {"消户办理施工", "DEZU_YW_XHGL", "XHGL_ID"},
};

// Compares the trimmed type with each entry's UTF-8 text. It gives nullptr when none matches,
// which callers treat as "no change record".
const ChangeKind* FindChangeKind(const QString& sglx)
{
    const QString wanted = sglx.trimmed();
    for (const ChangeKind& kind : kChangeKinds)
        if (wanted == QString::fromUtf8(kind.sglx))
            return &kind;
    return nullptr;
}

void SetChangeState(const ChangeKind& kind, TChangeState state, qint64 bgId)
{
    CableDb().ExecuteSQL(QStringLiteral("update %1 set STATE=? where %2=?")
                             .arg(QLatin1String(kind.table), QLatin1String(kind.key)),
                         {int(state), bgId});
}

// Binds the amount as Money's own text, so whatever form Money::Parse accepts is stored in one
// form.
QString AmountText(const QString& amount)
{
    const std::optional<Money> money = Money::Parse(amount);
    if (!money)
        throw TDbError(QStringLiteral("金额不是有效的数字：") + amount);
    return money->ToString();
}

} // namespace

namespace {

// A missing row (invalid value) and a null STATE both give nothing; any other value is cast to the
// enum as stored.
template <typename State> std::optional<State> StoredState(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return static_cast<State>(value.toInt());
}

} // namespace

std::optional<TYwActionType_User> TZqDezuYwAction::UserState(qint64 userId)
{
    return StoredState<TYwActionType_User>(
        CableDb().Scalar(QStringLiteral("select STATE from DEZU_YW_YHGL where YHGL_ID=?"), {userId}));
}

std::optional<TYwActionType_Sggl> TZqDezuYwAction::SgglState(qint64 sgglId)
{
    return StoredState<TYwActionType_Sggl>(
        CableDb().Scalar(QStringLiteral("select STATE from DEZU_YW_SGGL where SGGL_ID=?"), {sgglId}));
}

// The trimmed text must parse whole: " 42 " gives 42, while "" or "4a" throw TDbError before any
// SQL runs.
qint64 TZqDezuYwAction::Key(const QString& text)
{
    bool ok = false;
    const qint64 key = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw TDbError(QStringLiteral("无效的记录编号：") + text);
    return key;
}

void TZqDezuYwAction::UpdateUserState(TYwActionType_User state, const QString& userId)
{
    CableDb().ExecuteSQL(QStringLiteral("update DEZU_YW_YHGL set STATE=? where YHGL_ID=?"),
                         {int(state), Key(userId)});
}

void TZqDezuYwAction::UpdateSgglState(TYwActionType_Sggl state, const QString& sgglId)
{
    CableDb().ExecuteSQL(QStringLiteral("update DEZU_YW_SGGL set STATE=? where SGGL_ID=?"),
                         {int(state), Key(sgglId)});
}

bool TZqDezuYwAction::UpdateBgywState(const QString& sglx, const QString& bgId)
{
    const ChangeKind* kind = FindChangeKind(sglx);
    if (!kind)
        return false;
    SetChangeState(*kind, TChangeState::ConstructionApplied, Key(bgId));
    return true;
}

std::optional<TChangeState> TZqDezuYwAction::BgywState(const QString& sglx, const QString& bgId)
{
    const ChangeKind* kind = FindChangeKind(sglx);
    if (!kind)
        return std::nullopt;
    return StoredState<TChangeState>(
        CableDb().Scalar(QStringLiteral("select STATE from %1 where %2=?")
                             .arg(QLatin1String(kind->table), QLatin1String(kind->key)),
                         {Key(bgId)}));
}

bool TZqDezuYwAction::UpdateSgysOfObjState(const QString& sgglId)
{
    // Key runs before the transaction opens, so bad text throws with nothing begun.
    const qint64 orderId = Key(sgglId);
    TDbTransaction transaction(&CableDb());
    DataSet order(&CableDb(), nullptr);
    order.SetSQL(QStringLiteral("select SGLX, OBJ_ID, STATE from DEZU_YW_SGGL where SGGL_ID=?"), {orderId});
    order.Open();
    // Completing twice would move subscribers back that have moved on since.
    if (order.IsEmpty() || order.FieldByName(QStringLiteral("STATE")).AsString() ==
                               QString::number(int(TYwActionType_Sggl::WC))) {
        // A missing order, or one whose STATE text equals WC's number, commits the untouched
        // transaction and gives false.
        transaction.Commit();
        return false;
    }
    const QString sglx = order.FieldByName(QStringLiteral("SGLX")).AsString().trimmed();
    const QString objId = order.FieldByName(QStringLiteral("OBJ_ID")).AsString();
    order.Close();

    // The order is marked completed first, so an order without a known change kind or an OBJ_ID
    // still ends completed and gives true.
    UpdateSgglState(TYwActionType_Sggl::WC, sgglId);
    const ChangeKind* kind = FindChangeKind(sglx);
    if (!kind || objId.isEmpty()) { // an installation order: its acceptance sets the subscriber
        transaction.Commit();
        return true;
    }
    const qint64 bgId = Key(objId);
    // The change record is marked done before its row is read back for the subscriber keys.
    SetChangeState(*kind, TChangeState::Done, bgId);
    DataSet change(&CableDb(), nullptr);
    change.SetSQL(QStringLiteral("select * from %1 where %2=?")
                      .arg(QLatin1String(kind->table), QLatin1String(kind->key)),
                  {bgId});
    change.Open();
    // An empty change row leaves the subscribers untouched, but the order and the change record
    // stay completed.
    if (!change.IsEmpty()) {
        // Reads a subscriber key column as an integer and hands it on as text, the form the Update
        // methods take.
        auto user = [&change](const char* column) {
            return QString::number(change.FieldByName(QLatin1String(column)).AsInteger());
        };
        using U = TYwActionType_User;
        const QString type = QString::fromUtf8(kind->sglx);
        // The two-subscriber types set YHID_OLD to an ended state, set YHID_NEW to YX and make its
        // installed outlets effective. The outlet change updates counts, then sets YX, and the
        // other types set one subscriber's state.
        if (type == QStringLiteral("报停办理施工")) {
            UpdateUserState(U::BT, user("YHID_BTKT"));
        } else if (type == QStringLiteral("迁户办理施工")) {
            UpdateUserState(U::QHZX, user("YHID_OLD"));
            UpdateUserState(U::YX, user("YHID_NEW"));
            UpdateUserYxcsInstalled(user("YHID_NEW")); // the new place's outlets take effect
        } else if (type == QStringLiteral("过户办理施工")) {
            UpdateUserState(U::GHZX, user("YHID_OLD"));
            UpdateUserState(U::YX, user("YHID_NEW"));
            UpdateUserYxcsInstalled(user("YHID_NEW"));
        } else if (type == QStringLiteral("增减终端施工")) {
            // The outlets after the change take effect with the completed work.
            const TField outlets = change.FieldByName(QStringLiteral("CS_NEW"));
            // A null CS_NEW keeps the counts; otherwise both BZCS and YXCS take it.
            if (!outlets.IsNull())
                UpdateUserYxcs(QString::number(outlets.AsInteger()), user("YHID_ZJZDGL"));
            UpdateUserState(U::YX, user("YHID_ZJZDGL"));
        } else if (type == QStringLiteral("断线办理施工")) {
            UpdateUserState(U::DXZX, user("YHID_DXGL"));
        } else if (type == QStringLiteral("消户办理施工")) {
            UpdateUserState(U::QZZX, user("YHID_XHGL"));
        }
    }
    change.Close();
    transaction.Commit();
    return true;
}

void TZqDezuYwAction::UpdateUserYe(const QString& userId, const QString& amount, int add)
{
    // With add 1, a balance of 10.5 and an amount of 2.3 give 12.8, rounded to two places in SQL;
    // with add 0, the balance becomes 2.3.
    const QString sql = add != 0 ? QStringLiteral("update DEZU_YW_YHGL set YE=ROUND(YE+?,2) where YHGL_ID=?")
                                 : QStringLiteral("update DEZU_YW_YHGL set YE=? where YHGL_ID=?");
    CableDb().ExecuteSQL(sql, {AmountText(amount), Key(userId)});
}

void TZqDezuYwAction::UpdateUserYxcs(const QString& outlets, const QString& userId)
{
    // The outlet text goes through Key, so a non-numeric count throws. The installed and effective
    // counts take the same value.
    const qint64 count = Key(outlets);
    CableDb().ExecuteSQL(QStringLiteral("update DEZU_YW_YHGL set BZCS=?,YXCS=? where YHGL_ID=?"),
                         {count, count, Key(userId)});
}

void TZqDezuYwAction::UpdateUserYxcsInstalled(const QString& userId)
{
    CableDb().ExecuteSQL(QStringLiteral("update DEZU_YW_YHGL set YXCS=BZCS where YHGL_ID=?"), {Key(userId)});
}

// The STATE=Approved condition means a second call on an application already used updates no row
// and gives false. It gives true only when exactly one row changed.
bool TZqDezuYwAction::UpdateYhuisqWc(const QString& yhuiId, const QString& userId)
{
    return CableDb().ExecuteSQL(
               QStringLiteral(
                   "update DEZU_YW_YHUIGL set STATE=?,YHID_YHUIGL=? where YHUIGL_ID=? and STATE=?"),
               {int(TRecordState::Used), Key(userId), Key(yhuiId), int(TRecordState::Approved)}) == 1;
}

void TZqDezuYwAction::ReturnYhuisq(const QString& userId)
{
    // Only this subscriber's rows in the Used state go back to Approved, with YHID_YHUIGL reset to
    // 0.
    CableDb().ExecuteSQL(
        QStringLiteral("update DEZU_YW_YHUIGL set STATE=?,YHID_YHUIGL=0 where YHID_YHUIGL=? and STATE=?"),
        {int(TRecordState::Approved), Key(userId), int(TRecordState::Used)});
}

QString TZqDezuYwAction::GetYxUserDataSql()
{
    // A lookup statement runs without parameters: the state is written from the enum.
    return QStringLiteral("select * from V_DEZU_YW_YHGL where STATE=%1").arg(int(TYwActionType_User::YX));
}
