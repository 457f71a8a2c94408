// Plug-in "器材采购管理": materials purchase applications.
#include "TPluginHost.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // TZqDezuGoods::ExectInPlan(faAdd, "0"): not offered yet
        TModuleAction::Pending(QStringLiteral("AC_ADD"), QStringLiteral("采购申请开单")),
        // guard "该单已审核，不能修改！", TZqDezuGoods::ExectInPlan(faEdit, "0"): not offered yet
        TModuleAction::Pending(QStringLiteral("AC_EDIT"), QStringLiteral("修改申请单")),
        // guard "该单已审核，不能删除！", TZqDezuGoods::ExectInPlan(faDelete, "0"): not offered yet
        TModuleAction::Pending(QStringLiteral("AC_DEL"), QStringLiteral("删除申请单")),
        // TZqDezuGoods::ExectInPlan(faEdit, "1"): not offered yet
        TModuleAction::Pending(QStringLiteral("AC_SH"), QStringLiteral("审核申请单")),
        // no operation
        {QStringLiteral("Ac_Rk"), QString(), QStringLiteral("采购入库确认"), QString(), false, {}},
        // no operation
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), false, {}},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("purchasing"), QStringLiteral("器材采购管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
