// Plug-in "报装管理": installation applications.
#include "TPluginHost.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // TZqDezuSfApp::UserBzGl(raAdd): not offered yet
        {QStringLiteral("AcBZSQ"), QStringLiteral("新报装用户"), QStringLiteral("报装申请"), QString(), true, {}},
        // TZqDezuSfApp::UserBzGl(raDelete): not offered yet
        {QStringLiteral("AcQXSQ"), QStringLiteral("新报装用户"), QStringLiteral("取消申请"), QString(), true, {}},
        // TZqDezuSfApp::BzsgSq(raAdd): not offered yet
        {QStringLiteral("AcPGSQ"), QStringLiteral("派工未验收资料"), QStringLiteral("派工申请"), QString(), true, {}},
        // TZqDezuSfApp::BzsgCb(raAdd): not offered yet
        {QStringLiteral("AcSGCB"), QStringLiteral("派工未验收资料"), QStringLiteral("施工催办"), QString(), true, {}},
        // TZqDezuSfApp::BzsgYs(raAdd): not offered yet
        {QStringLiteral("AcGCYS"), QStringLiteral("派工未验收资料"), QStringLiteral("工程验收"), QString(), true, {}},
        // TZqDezuApp::ShowXxzl(YHGL_ID): not offered yet
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), true, {}},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_BZYWPlugin"), QStringLiteral("报装管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
