// Plug-in "资料查询管理": data inquiry.
#include "TPluginHost.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // no operation
        TModuleAction::Pending(QStringLiteral("AcXXZL"), QStringLiteral("详细资料")),
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("inquiry"), QStringLiteral("资料查询管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
