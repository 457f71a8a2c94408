// Plug-in "变更业务管理": service changes.
#include "TModuleComponent.h"
#include "TPluginHost.h"
#include "TZqDezuApp.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // TZqDezuBgyw::UserBtgl(raAdd): not offered yet
        TModuleAction::Pending(QStringLiteral("AcBTSQ"), QStringLiteral("报停申请"),
                               QStringLiteral("报停管理")),
        // TZqDezuBgyw::UserKtgl(raEdit): not offered yet
        TModuleAction::Pending(QStringLiteral("AcBTKT"), QStringLiteral("报停开通"),
                               QStringLiteral("报停管理")),
        // TZqDezuBgyw::UserQhgl(raAdd): not offered yet
        TModuleAction::Pending(QStringLiteral("AcQHSQ"), QStringLiteral("迁户申请"),
                               QStringLiteral("迁户管理")),
        // TZqDezuBgyw::UserGhgl(raAdd): not offered yet
        TModuleAction::Pending(QStringLiteral("AcGHSQ"), QStringLiteral("过户申请"),
                               QStringLiteral("过户管理")),
        // TZqDezuBgyw::UserZjzdgl(raAdd): not offered yet
        TModuleAction::Pending(QStringLiteral("AcZJZD"), QStringLiteral("增减终端申请"),
                               QStringLiteral("增减终端")),
        // TZqDezuBgyw::UserDxgl(raAdd): not offered yet
        TModuleAction::Pending(QStringLiteral("Ac_DXSQ"), QStringLiteral("断线申请"),
                               QStringLiteral("断线管理")),
        // TZqDezuBgyw::UserXhgl(raAdd): not offered yet
        TModuleAction::Pending(QStringLiteral("Ac_XHSQ"), QStringLiteral("消户申请"),
                               QStringLiteral("消户管理")),
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), true,
         [](TZqModuleFrame& f) {
             ModuleComponent<TZqDezuApp>(f).ShowXxzl(f.CurrentText(QStringLiteral("YHGL_ID")));
         }},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_BGYWPlugin"), QStringLiteral("变更业务管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
