#include "TOrderOps.h"

#include "CableDb.h"
#include "DataSet.h"
#include "TChangeOps.h"
#include "TDbTransaction.h"
#include "TOpsCheck.h"
#include "TRefusal.h"
#include "TZqDezuYwAction.h"

namespace TOrderOps {

namespace {

using TOpsCheck::Date;
using TOpsCheck::Refuse;

using U = TYwActionType_User;
using S = TYwActionType_Sggl;

const QString kRefused = QStringLiteral("对不起，该单不能进行该操作！");

struct Order
{
    bool found = false;
    QString sglx;
    qint64 object = 0;
    S state = S::DPG_SG;

    bool Installation() const { return sglx == kInstallation; }
};

Order ReadOrder(qint64 key)
{
    Order order;
    DataSet row(&CableDb(), nullptr);
    row.SetSQL(QStringLiteral("select SGLX, OBJ_ID, STATE from DEZU_YW_SGGL where SGGL_ID=?"), {key});
    row.Open();
    if (!row.IsEmpty()) {
        order.found = true;
        order.sglx = row.FieldByName(QStringLiteral("SGLX")).AsString().trimmed();
        order.object = row.FieldByName(QStringLiteral("OBJ_ID")).AsInteger();
        order.state = static_cast<S>(row.FieldByName(QStringLiteral("STATE")).AsInteger());
    }
    row.Close();
    return order;
}

// An installation's subscriber follows its order up to active; a subscriber already past the
// installation (active or later) is left alone.
void MoveInstallUser(const Order& order, U state)
{
    if (!order.Installation() || order.object <= 0)
        return;
    const int moved =
        CableDb().ExecuteSQL(QStringLiteral("update DEZU_YW_YHGL set STATE=? where YHGL_ID=? and STATE<?"),
                             {int(state), order.object, int(U::YX)});
    if (moved > 0 && state == U::YX) // with the accepted installation its outlets take effect
        TZqDezuYwAction::UpdateUserYxcsInstalled(QString::number(order.object));
}

void AddNote(const Note& value, const QString& kind, const QString& remark, const QString& person)
{
    const qint64 key = value.key > 0
                           ? value.key
                           : CableDb()
                                 .GetTbId(QStringLiteral("DEZU_YW_SGGL_YWCL"), QStringLiteral("SGGL_YWCL_ID"))
                                 .toLongLong();
    CableDb().Run(
        QStringLiteral("insert into DEZU_YW_SGGL_YWCL (SGGL_YWCL_ID,SGGLID_YWCL,YWLX,YW_REMARK,YWJBR,"
                       "JB_DATE) values (?,?,?,?,?,?)"),
        {key, value.order, TOpsCheck::Text(kind, QStringLiteral("业务类型"), 20), remark, person,
         Date(value.date)});
}

// The subscriber whose state an order of a change sets at its acceptance without his leaving:
// an outlet change's or a suspension's. 0 for other orders.
qint64 ActedOnUser(const QString& sglx, qint64 change)
{
    const char* sql =
        sglx == QStringLiteral("增减终端施工")   ? "select YHID_ZJZDGL from DEZU_YW_ZJZDGL where ZJZDGL_ID=?"
        : sglx == QStringLiteral("报停办理施工") ? "select YHID_BTKT from DEZU_YW_BTKTGL where BTKTGL_ID=?"
                                                 : nullptr;
    return sql ? CableDb().Scalar(QLatin1String(sql), {change}).toLongLong() : 0;
}

// No change acts on a subscriber who has left: moved or transferred away (the refusal names the
// new subscriber), disconnected or cancelled.
QString LeftUserRefusal(const QString& sglx, qint64 change, const QString& act)
{
    const qint64 user = ActedOnUser(sglx, change);
    if (user <= 0)
        return QString();
    const QString moved = TChangeOps::MovedRefusal(user, act);
    if (!moved.isEmpty())
        return moved;
    const std::optional<U> state = TZqDezuYwAction::UserState(user);
    if (state != U::DXZX && state != U::QZZX && state != U::XHZX)
        return QString();
    return QStringLiteral("该用户已注销（%1），不能%2！").arg(TChangeOps::UserStateText(user), act);
}

} // namespace

QString RefusedText()
{
    return kRefused;
}

void Cancel(qint64 key, S step)
{
    TDbTransaction transaction(&CableDb());
    const Order order = ReadOrder(key);
    if (!order.found || !StepAllowed(order.state, step))
        throw TRefusal(kRefused);
    if (!order.Installation())
        throw TRefusal(QStringLiteral("对不起，变更业务的施工单不能删除！"));
    CableDb().ExecuteSQL(QStringLiteral("delete from DEZU_YW_SGGL_YWCL where SGGLID_YWCL=?"), {key});
    CableDb().ExecuteSQL(QStringLiteral("delete from DEZU_YW_SGGL where SGGL_ID=?"), {key});
    MoveInstallUser(order, U::DPG);
    transaction.Commit();
}

bool StepAllowed(S orderState, S step)
{
    // An urged order (from before urging kept the step) waits for its dispatch.
    const int state = int(orderState == S::SGCB ? S::DPG_SG : orderState);
    return state == int(step) || state == int(step) - 1;
}

QString ApplyRefusal(const QString& sglx, qint64 object)
{
    if (sglx == kInstallation) {
        const std::optional<U> state = TZqDezuYwAction::UserState(object);
        if (!state)
            return QStringLiteral("该用户资料不存在，不能申请报装施工！");
        if (*state != U::DPG)
            return QStringLiteral("该用户已经申请过报装施工，不能重复申请！");
        return QString();
    }
    const std::optional<TChangeState> state = TZqDezuYwAction::BgywState(sglx, QString::number(object));
    if (!state)
        return QStringLiteral("该变更资料不存在，不能申请施工！");
    // A suspension waits at its application; once applied (reopening) it has been reopened.
    // Every other change waits at its application.
    const TChangeState waiting =
        sglx == QStringLiteral("报停办理施工") ? TChangeState::SuspensionApplied : TChangeState::Applied;
    if (*state == waiting)
        return LeftUserRefusal(sglx, object, QStringLiteral("申请施工"));
    if (*state == TChangeState::Applied)
        return QStringLiteral("该报停已经开通，不能申请施工！");
    return QStringLiteral("该变更业务已经申请施工，不能重复申请！");
}

QString Apply(const Application& value)
{
    TDbTransaction transaction(&CableDb());
    const QString sglx = value.sglx.trimmed();
    Refuse(ApplyRefusal(sglx, value.object));
    const QString applicant = TOpsCheck::Text(value.applicant, QStringLiteral("申请人"), 30, true);
    const QString remark = TOpsCheck::Text(value.remark, QStringLiteral("附加说明"), 250);
    const QString number = TOpsCheck::Number(value.numberFlag);
    const qint64 key =
        value.order > 0
            ? value.order
            : CableDb().GetTbId(QStringLiteral("DEZU_YW_SGGL"), QStringLiteral("SGGL_ID")).toLongLong();
    CableDb().Run(
        QStringLiteral("insert into DEZU_YW_SGGL (SGGL_ID,SG_NO,SGLX,OBJ_ID,STATE,SQR,SQ_DATE,SQ_REMARK) "
                       "values (?,?,?,?,?,?,?,?)"),
        {key, number, sglx, value.object, int(S::DPG_SG), applicant, Date(value.date), remark});
    if (sglx == kInstallation)
        TZqDezuYwAction::UpdateUserState(U::DSG, QString::number(value.object));
    else
        TZqDezuYwAction::UpdateBgywState(sglx, QString::number(value.object));
    transaction.Commit();
    return number;
}

QString UrgeRefusal(qint64 order)
{
    const Order stored = ReadOrder(order);
    if (!stored.found)
        return kRefused;
    if (stored.state == S::WC)
        return stored.Installation() ? QStringLiteral("该报装施工已经验收，不能催办！")
                                     : QStringLiteral("该施工已经验收，不能催办！");
    return QString();
}

QString AcceptRefusal(qint64 order)
{
    const Order stored = ReadOrder(order);
    if (!stored.found)
        return kRefused;
    if (stored.state == S::WC)
        return stored.Installation() ? QStringLiteral("该报装施工已经验收，不能重复验收！")
                                     : QStringLiteral("该施工已经验收，不能重复验收！");
    return LeftUserRefusal(stored.sglx, stored.object, QStringLiteral("验收"));
}

void Urge(const Note& value)
{
    TDbTransaction transaction(&CableDb());
    Refuse(UrgeRefusal(value.order));
    const Order order = ReadOrder(value.order);
    const QString remark = TOpsCheck::Text(value.remark, QStringLiteral("催办说明"), 250, true);
    const QString person = TOpsCheck::Text(value.person, QStringLiteral("催办人"), 30);
    const QString kind = !value.kind.isEmpty()  ? value.kind
                         : order.Installation() ? QStringLiteral("报装施工催办")
                                                : QStringLiteral("施工催办");
    AddNote(value, kind, remark, person);
    transaction.Commit();
}

void Accept(const Note& value, bool correction)
{
    TDbTransaction transaction(&CableDb());
    const Order order = ReadOrder(value.order);
    const bool completed = order.found && order.state == S::WC;
    if (!correction || !completed)
        Refuse(AcceptRefusal(value.order));
    const QString remark = TOpsCheck::Text(value.remark, QStringLiteral("验收说明"), 250);
    const QString person = TOpsCheck::Text(value.person, QStringLiteral("验收人"), 30, true);
    const QString kind = !value.kind.isEmpty()  ? value.kind
                         : order.Installation() ? QStringLiteral("报装施工验收")
                                                : QStringLiteral("变更业务施工验收");
    CableDb().Run(QStringLiteral("update DEZU_YW_SGGL set YS_REMARK=?,YSR=?,YS_DATE=? where SGGL_ID=?"),
                  {remark, person, Date(value.date), value.order});
    AddNote(value, kind, remark, person);
    if (!completed) {
        if (order.Installation()) {
            TZqDezuYwAction::UpdateSgglState(S::WC, QString::number(value.order));
            MoveInstallUser(order, U::YX);
        } else {
            TZqDezuYwAction::UpdateSgysOfObjState(QString::number(value.order));
        }
    }
    transaction.Commit();
}

namespace {

void FieldStep(const Field& value, S step)
{
    TDbTransaction transaction(&CableDb());
    const Order order = ReadOrder(value.order);
    if (!order.found || !StepAllowed(order.state, step))
        throw TRefusal(kRefused);
    const bool dispatch = step == S::DSG_SG;
    const QString date = Date(value.date);
    const QString remark = TOpsCheck::Text(
        value.remark, dispatch ? QStringLiteral("派工说明") : QStringLiteral("回单说明"), 250, !dispatch);
    if (dispatch) {
        const QString team = TOpsCheck::Text(value.team, QStringLiteral("施工团队"), 50);
        const QString worker = TOpsCheck::Text(value.person, QStringLiteral("施工人"), 30, true);
        const QString clerk = TOpsCheck::Text(value.clerk, QStringLiteral("派工人"), 30, true);
        CableDb().Run(QStringLiteral("update DEZU_YW_SGGL set SG_TEAM=?,SGR=?,PGJBR=?,PG_DATE=?,SG_REMARK=?,"
                                     "STATE=? where SGGL_ID=?"),
                      {team, worker, clerk, date, remark, int(S::DSG_SG), value.order});
        MoveInstallUser(order, U::SGZ);
    } else {
        const QString person = TOpsCheck::Text(value.person, QStringLiteral("回单人"), 30, true);
        CableDb().Run(
            QStringLiteral("update DEZU_YW_SGGL set HD_REMARK=?,HDR=?,HD_DATE=?,STATE=? where SGGL_ID=?"),
            {remark, person, date, int(S::DYS_SG), value.order});
        MoveInstallUser(order, U::DYS);
    }
    transaction.Commit();
}

} // namespace

void Dispatch(const Field& value)
{
    FieldStep(value, S::DSG_SG);
}

void Return(const Field& value)
{
    FieldStep(value, S::DYS_SG);
}

} // namespace TOrderOps
