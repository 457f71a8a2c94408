#include "TZqDezuBgyw.h"

#include "CableDb.h"
#include "MessageSeam.h"
#include "TZqDezuSfApp.h"
#include "TZqDezuYwAction.h"
#include "Tfrm_Bgyw.h"
#include "Tfrm_Bgywsg.h"

namespace {

const QString kHint = QStringLiteral("提示");

} // namespace

TZqDezuBgyw::TZqDezuBgyw(QObject* owner) : TZqDezuApp(owner) {}

TZqDezuBgyw::~TZqDezuBgyw() = default;

bool TZqDezuBgyw::ListEmpty() const
{
    return !ZqQuery() || !ZqQuery()->Active() || ZqQuery()->IsEmpty() || ZqQuery()->Eof();
}

QString TZqDezuBgyw::ListText(const QString& field) const
{
    if (ListEmpty() || !ZqQuery()->HasField(field))
        return QString();
    return ZqQuery()->Value(field).toString();
}

bool TZqDezuBgyw::RowMayStart(const std::function<QString()>& check) const
{
    if (ListEmpty())
        return false;
    const QString refusal = check();
    if (refusal.isEmpty())
        return true;
    Msg::Warn(refusal, kHint);
    return false;
}

QString TZqDezuBgyw::SglxOfCommand(const QString& command)
{
    static const QHash<QString, QString> types{
        {QStringLiteral("报停管理"), QStringLiteral("报停办理施工")},
        {QStringLiteral("迁户管理"), QStringLiteral("迁户办理施工")},
        {QStringLiteral("过户管理"), QStringLiteral("过户办理施工")},
        {QStringLiteral("增减终端"), QStringLiteral("增减终端施工")},
        {QStringLiteral("断线管理"), QStringLiteral("断线办理施工")},
        {QStringLiteral("消户管理"), QStringLiteral("消户办理施工")},
    };
    return types.value(command.trimmed());
}

QString TZqDezuBgyw::UserRefusal(const QString& userId)
{
    const QString key = userId.trimmed();
    if (key.isEmpty() || key == QStringLiteral("0"))
        return QStringLiteral("请选择正确的用户资料！");
    const std::optional<int> state = TZqDezuSfApp::UserState(key);
    if (!state)
        return QStringLiteral("不存在该用户编号，请重新输入！");
    if (*state != TZqDezuYwAction::StateValue(TYwActionType_User::YX))
        return QStringLiteral("该用户不是有效用户，不能办理此项业务！");
    return QString();
}

QString TZqDezuBgyw::KtRefusal(const QString& btktId)
{
    const QString sglx = QStringLiteral("报停办理施工");
    const std::optional<int> record = TZqDezuYwAction::BgywState(sglx, btktId);
    if (!record)
        return QStringLiteral("该报停资料不存在，不能开通！");
    if (*record == -1)
        return QStringLiteral("该报停已经开通，不能重复开通！");
    if (*record == 0)
        return QStringLiteral("该报停施工尚未验收，不能开通！");
    const QVariant user =
        CableDb().Scalar(QStringLiteral("select YHID_BTKT from DEZU_YW_BTKTGL where BTKTGL_ID=?"),
                         {btktId.trimmed().toLongLong()});
    const std::optional<int> state = TZqDezuSfApp::UserState(user.toString());
    if (!state || *state != TZqDezuYwAction::StateValue(TYwActionType_User::BT))
        return QStringLiteral("该用户不是报停用户，不能开通！");
    return QString();
}

QString TZqDezuBgyw::SqRefusal(const QString& sglx, const QString& objId)
{
    const std::optional<int> state = TZqDezuYwAction::BgywState(sglx, objId);
    if (!state)
        return QStringLiteral("该变更资料不存在，不能申请施工！");
    // A suspension waits at -3; at -1 it has been reopened. Every other change waits at -1.
    const int waiting = sglx == QStringLiteral("报停办理施工") ? -3 : -1;
    if (*state == waiting)
        return QString();
    if (*state == -1)
        return QStringLiteral("该报停已经开通，不能申请施工！");
    return QStringLiteral("该变更业务已经申请施工，不能重复申请！");
}

QString TZqDezuBgyw::CbRefusal(const QString& sgglId)
{
    if (sgglId.trimmed().isEmpty())
        return QStringLiteral("该变更业务还没有申请施工，不能催办！");
    const std::optional<int> state = TZqDezuSfApp::SgglState(sgglId);
    if (!state)
        return QStringLiteral("该变更业务还没有申请施工，不能催办！");
    if (*state == TZqDezuYwAction::StateValue(TYwActionType_Sggl::WC))
        return QStringLiteral("该施工已经验收，不能催办！");
    return QString();
}

QString TZqDezuBgyw::YsRefusal(const QString& sgglId)
{
    if (sgglId.trimmed().isEmpty())
        return QStringLiteral("该变更业务还没有申请施工，不能验收！");
    const std::optional<int> state = TZqDezuSfApp::SgglState(sgglId);
    if (!state)
        return QStringLiteral("该变更业务还没有申请施工，不能验收！");
    if (*state == TZqDezuYwAction::StateValue(TYwActionType_Sggl::WC))
        return QStringLiteral("该施工已经验收，不能重复验收！");
    return QString();
}

void TZqDezuBgyw::UserBtgl(TFormRunAction action)
{
    TZq_DataEntity_Jb::CreateYWDataEntity<Tfrm_Btgl>(ZqQuery(), action, QStringLiteral("报停管理"), ZqQuery(),
                                                     QStringLiteral("0"));
}

void TZqDezuBgyw::UserKtgl(TFormRunAction action)
{
    if (!RowMayStart([&] { return KtRefusal(ListText(QStringLiteral("BTKTGL_ID"))); }))
        return;
    TZq_DataEntity_Jb::CreateYWDataEntity<Tfrm_BtKtgl>(ZqQuery(), action, QStringLiteral("开通管理"),
                                                       ZqQuery(), QStringLiteral("0"));
}

void TZqDezuBgyw::UserQhgl(TFormRunAction action)
{
    TZq_DataEntity_Jb::CreateYWDataEntity<Tfrm_Qhgl>(ZqQuery(), action, QStringLiteral("迁户管理"), ZqQuery(),
                                                     QStringLiteral("0"));
}

void TZqDezuBgyw::UserGhgl(TFormRunAction action)
{
    TZq_DataEntity_Jb::CreateYWDataEntity<Tfrm_Ghgl>(ZqQuery(), action, QStringLiteral("过户管理"), ZqQuery(),
                                                     QStringLiteral("0"));
}

void TZqDezuBgyw::UserZjzdgl(TFormRunAction action)
{
    TZq_DataEntity_Jb::CreateYWDataEntity<Tfrm_Zjzdgl>(ZqQuery(), action, QStringLiteral("增减终端"),
                                                       ZqQuery(), QStringLiteral("0"));
}

void TZqDezuBgyw::UserDxgl(TFormRunAction action)
{
    TZq_DataEntity_Jb::CreateYWDataEntity<Tfrm_Dxgl>(ZqQuery(), action, QStringLiteral("断线管理"), ZqQuery(),
                                                     QStringLiteral("0"));
}

void TZqDezuBgyw::UserXhgl(TFormRunAction action)
{
    TZq_DataEntity_Jb::CreateYWDataEntity<Tfrm_Xhgl>(ZqQuery(), action, QStringLiteral("消户管理"), ZqQuery(),
                                                     QStringLiteral("0"));
}

void TZqDezuBgyw::YwbggSq(TFormRunAction action, const QString& caption)
{
    if (!RowMayStart([&] { return SqRefusal(caption, ListText(QStringLiteral("ObjId"))); }))
        return;
    TZq_DataEntity_Jb::CreateYWDataEntity<Tfrm_YwbgsgSq>(ZqQuery(), action, caption, ZqQuery(),
                                                         QStringLiteral("0"));
}

void TZqDezuBgyw::BgywSgcb(TFormRunAction action)
{
    if (!RowMayStart([&] { return CbRefusal(ListText(QStringLiteral("SGGL_ID"))); }))
        return;
    TZq_DataEntity_Jb::CreateYWDataEntity<Tfrm_BgywSgcb>(ZqQuery(), action, QStringLiteral("施工催办"),
                                                         ZqQuery(), QStringLiteral("0"));
}

void TZqDezuBgyw::BgywSgys(TFormRunAction action)
{
    if (!RowMayStart([&] { return YsRefusal(ListText(QStringLiteral("SGGL_ID"))); }))
        return;
    TZq_DataEntity_Jb::CreateYWDataEntity<Tfrm_BgywSgys>(ZqQuery(), action, QStringLiteral("施工验收"),
                                                         ZqQuery(), QStringLiteral("0"));
}
