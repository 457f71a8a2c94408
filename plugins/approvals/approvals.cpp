// Plug-in "业务审批管理": business approvals.
#include "TModuleComponent.h"
#include "TPluginHost.h"
#include "TZqDezuGoods.h"
#include "TZqModuleFrame.h"

namespace {

// The approval of the command's list.
void Approve(TZqModuleFrame& frame)
{
    const QString command = frame.Hint();
    if (command == QStringLiteral("器材采购审批"))
        ModuleComponent<TZqDezuGoods>(frame).ExectInPlan(faEdit, QStringLiteral("1"));
}

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // by command: 优惠业务审批 Sh_Yhui, 特种费业务审批 Sh_Tzf, 器材采购审批 ExectInPlan(faEdit, "1")
        {QStringLiteral("AC_SP"), QString(), QStringLiteral("审 批"), QString(), true, Approve},
        // no operation
        TModuleAction::Pending(QStringLiteral("AcXXZL"), QStringLiteral("详细资料")),
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("approvals"), QStringLiteral("业务审批管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
