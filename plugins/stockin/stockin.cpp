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
        {QStringLiteral("AC_ADD"), QString(), QStringLiteral("入库开单"), QString(), true, {}},
        // TZqDezuGoods::ExectInMain("修改入库单"): not offered yet
        {QStringLiteral("AC_EDIT"), QString(), QStringLiteral("修改入库单"), QString(), true, {}},
        // TZqDezuGoods::ExectInDel: not offered yet
        {QStringLiteral("AC_DEL"), QString(), QStringLiteral("删除入库单"), QString(), true, {}},
        // TZqDezuGoods::ExectInSh: not offered yet
        {QStringLiteral("AC_SH"), QString(), QStringLiteral("审核入库单"), QString(), true, {}},
        // no operation
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), true, {}},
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
