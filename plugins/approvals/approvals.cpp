// Plug-in "业务审批管理": business approvals.
#include "TPluginHost.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // by command: 优惠业务审批 Sh_Yhui, 特种费业务审批 Sh_Tzf, 器材采购审批 ExectInPlan(faEdit, "1"): not
        // offered yet
        {QStringLiteral("AC_SP"), QString(), QStringLiteral("审 批"), QString(), true, {}},
        // no operation
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), true, {}},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("approvals"), QStringLiteral("业务审批管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
