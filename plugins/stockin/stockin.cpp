// Plug-in "器材入库管理": materials stock-in.
#include "TPluginHost.h"
#include "TStockDetails.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // TZqDezuGoods::ExectInMain("添加入库单"): not offered yet
        TModuleAction::Pending(QStringLiteral("AC_ADD"), QStringLiteral("入库开单")),
        // TZqDezuGoods::ExectInMain("修改入库单"): not offered yet
        TModuleAction::Pending(QStringLiteral("AC_EDIT"), QStringLiteral("修改入库单")),
        // TZqDezuGoods::ExectInDel: not offered yet
        TModuleAction::Pending(QStringLiteral("AC_DEL"), QStringLiteral("删除入库单")),
        // TZqDezuGoods::ExectInSh: not offered yet
        TModuleAction::Pending(QStringLiteral("AC_SH"), QStringLiteral("审核入库单")),
        // no operation
        TModuleAction::Pending(QStringLiteral("AcXXZL"), QStringLiteral("详细资料")),
        TModuleAction::Print(QStringLiteral("单据打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("stockin"), QStringLiteral("器材入库管理"), Actions(),
                             TStockDetails::StockIn());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
