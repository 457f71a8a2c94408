#include "TZqDezuBgyw.h"

#include "CableDb.h"
#include "MessageSeam.h"
#include "TChangeOps.h"
#include "TOrderOps.h"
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
    return TChangeOps::UserRefusal(userId.trimmed().toLongLong());
}

QString TZqDezuBgyw::KtRefusal(const QString& btktId)
{
    return TChangeOps::ReopenRefusal(btktId.trimmed().toLongLong());
}

QString TZqDezuBgyw::SqRefusal(const QString& sglx, const QString& objId)
{
    return TOrderOps::ApplyRefusal(sglx.trimmed(), objId.trimmed().toLongLong());
}

QString TZqDezuBgyw::CbRefusal(const QString& sgglId)
{
    if (sgglId.trimmed().isEmpty())
        return QStringLiteral("该变更业务还没有申请施工，不能催办！");
    const std::optional<TYwActionType_Sggl> state = TZqDezuYwAction::SgglState(sgglId.trimmed().toLongLong());
    if (!state)
        return QStringLiteral("该变更业务还没有申请施工，不能催办！");
    if (*state == TYwActionType_Sggl::WC)
        return QStringLiteral("该施工已经验收，不能催办！");
    return QString();
}

QString TZqDezuBgyw::YsRefusal(const QString& sgglId)
{
    if (sgglId.trimmed().isEmpty())
        return QStringLiteral("该变更业务还没有申请施工，不能验收！");
    const std::optional<TYwActionType_Sggl> state = TZqDezuYwAction::SgglState(sgglId.trimmed().toLongLong());
    if (!state)
        return QStringLiteral("该变更业务还没有申请施工，不能验收！");
    if (*state == TYwActionType_Sggl::WC)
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
