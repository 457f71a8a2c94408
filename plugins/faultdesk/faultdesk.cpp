// Plug-in "故障投诉管理": fault complaints.
#include "TPluginHost.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // no operation
        {QStringLiteral("Ac_SP"), QString(), QStringLiteral("意见批示"), QString(), true, {}},
        // no operation
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), true, {}},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("faultdesk"), QStringLiteral("故障投诉管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
