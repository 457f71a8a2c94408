#include "TZqDezuSgyw.h"

#include "CableDb.h"
#include "DataSet.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TDbTransaction.h"
#include "TEntityManager.h"
#include "TZqDezuYwAction.h"
#include "TfrmSgyw.h"
#include "TfrmWlxlgl.h"

namespace {

const QString kInstallOrder = QStringLiteral("报装施工");
const QString kOrderCaption = QStringLiteral("施工管理");
const QString kHint = QStringLiteral("提示");

struct Order
{
    bool found = false;
    QString sglx;
    QString objId;
    int state = 0;
};

Order ReadOrder(const QString& sgglId)
{
    Order order;
    DataSet row(&CableDb(), nullptr);
    row.SetSQL(QStringLiteral("select SGLX, OBJ_ID, STATE from DEZU_YW_SGGL where SGGL_ID=?"),
               {sgglId.trimmed().toLongLong()});
    row.Open();
    if (!row.IsEmpty()) {
        order.found = true;
        order.sglx = row.FieldByName(QStringLiteral("SGLX")).AsString().trimmed();
        order.objId = row.FieldByName(QStringLiteral("OBJ_ID")).AsString();
        order.state = row.FieldByName(QStringLiteral("STATE")).AsInteger();
    }
    row.Close();
    return order;
}

void MoveInstallUser(const Order& order, int userState)
{
    if (order.sglx != kInstallOrder || order.objId.isEmpty())
        return;
    // Active (1) and every later state belong to the subscriber's life after the installation.
    const int moved =
        CableDb().ExecuteSQL(QStringLiteral("update DEZU_YW_YHGL set STATE=? where YHGL_ID=? and STATE<1"),
                             {userState, order.objId.toLongLong()});
    // With the accepted installation the outlets installed take effect.
    if (moved > 0 && userState == TZqDezuYwAction::StateValue(TYwActionType_User::YX))
        TZqDezuYwAction::UpdateUserYxcsInstalled(order.objId);
}

} // namespace

TZqDezuSgyw::TZqDezuSgyw(QObject* owner) : TZqDezuApp(owner) {}

TZqDezuSgyw::~TZqDezuSgyw() = default;

QString TZqDezuSgyw::RefusedText()
{
    return QStringLiteral("对不起，该单不能进行该操作！");
}

// An urged order still waits for its dispatch: it is dispatched (or deleted) like one that was
// never urged, instead of being refused for good.
bool TZqDezuSgyw::StepAllowed(int orderState, int step)
{
    const int state = orderState == TZqDezuYwAction::StateValue(TYwActionType_Sggl::SGCB) ? 0 : orderState;
    return state == step || state == step - 1;
}

bool TZqDezuSgyw::ListEmpty() const
{
    return !ZqQuery() || !ZqQuery()->Active() || ZqQuery()->IsEmpty() || ZqQuery()->Eof();
}

QString TZqDezuSgyw::ListText(const QString& field) const
{
    if (ListEmpty() || !ZqQuery()->HasField(field))
        return QString();
    return ZqQuery()->Value(field).toString();
}

void TZqDezuSgyw::ExectSggl(TFormRunAction action, const QString& step)
{
    if (ListEmpty())
        return;
    if (!StepAllowed(ListText(QStringLiteral("state")).toInt(), step.toInt())) {
        Msg::Warn(RefusedText(), kHint);
        return;
    }
    if (action == raDelete) {
        DeleteSggl(step);
        return;
    }
    TZq_DataEntity_Jb::CreateYWDataEntity<TfrmSgyw>(ZqQuery(), action, kOrderCaption, ZqQuery(), step);
}

void TZqDezuSgyw::DeleteSggl(const QString& step)
{
    TZq_DataEntity_Jb entity;
    entity.SetCaption(kOrderCaption);
    if (!entity.GetIniParams())
        return;
    if (Msg::Ask(entity.DeleteMessage, kHint) != QMessageBox::Yes)
        return;
    GuardedSlot([&] {
        const QString why = DeleteOrder(ListText(QStringLiteral("SGGL_ID")), step.toInt());
        if (!why.isEmpty())
            Msg::Warn(why, kHint);
    });
    ZqQuery()->Close();
    ZqQuery()->Open();
}

QString TZqDezuSgyw::DeleteOrder(const QString& sgglId, int step)
{
    TDbTransaction transaction(&CableDb());
    const Order order = ReadOrder(sgglId);
    QString refusal;
    if (!order.found || !StepAllowed(order.state, step))
        refusal = RefusedText();
    else if (order.sglx != kInstallOrder) // a change record has no way back to its application
        refusal = QStringLiteral("对不起，变更业务的施工单不能删除！");
    if (!refusal.isEmpty()) {
        transaction.Rollback();
        return refusal;
    }
    const qint64 key = sgglId.trimmed().toLongLong();
    CableDb().ExecuteSQL(QStringLiteral("delete from DEZU_YW_SGGL_YWCL where SGGLID_YWCL=?"), {key});
    CableDb().ExecuteSQL(QStringLiteral("delete from DEZU_YW_SGGL where SGGL_ID=?"), {key});
    // From -3 the installation construction can be applied for again.
    MoveInstallUser(order, TZqDezuYwAction::StateValue(TYwActionType_User::DPG));
    transaction.Commit();
    return QString();
}

QString TZqDezuSgyw::ApplyOrderStep(const QString& sgglId, int step)
{
    const Order order = ReadOrder(sgglId);
    if (!order.found || !StepAllowed(order.state, step))
        return RefusedText();
    if (order.sglx == kInstallOrder) {
        MoveInstallUser(order, step - 2);
    } else if (step == 3 && order.state != 3) {
        // Dispatch and return leave a change record under construction; acceptance completes it.
        TZqDezuYwAction::UpdateSgysOfObjState(sgglId);
    }
    return QString();
}

void TZqDezuSgyw::SetInstallUserState(const QString& sgglId, int userState)
{
    MoveInstallUser(ReadOrder(sgglId), userState);
}

void TZqDezuSgyw::ExectWlxlgl(TFormEntityAction action, const QString& step)
{
    TEntityManager::CreateEntityManager<TfrmWlxlgl>(action, QStringLiteral("网络线路管理"), ZqQuery(), ZqQuery(),
                                                    step);
}

void TZqDezuSgyw::UpdateUserStateOfSg(const QString&, const QString&) {}
