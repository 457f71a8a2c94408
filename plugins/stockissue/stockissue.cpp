// Plug-in "器材领料管理": materials requisitions.
#include "TPluginHost.h"
#include "TStockDetails.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // TZqDezuGoods::ExectOutMain("添加领料单"): not offered yet
        {QStringLiteral("AC_ADD"), QString(), QStringLiteral("领料申请开单"), QString(), true, {}},
        // TZqDezuGoods::ExectOutMain("修改领料单"): not offered yet
        {QStringLiteral("AC_EDIT"), QString(), QStringLiteral("修改申请单"), QString(), true, {}},
        // TZqDezuGoods::ExectOutDel: not offered yet
        {QStringLiteral("AC_DEL"), QString(), QStringLiteral("删除申请单"), QString(), true, {}},
        // TZqDezuGoods::ExectOutSh: not offered yet
        {QStringLiteral("AC_SH"), QString(), QStringLiteral("审核申请单"), QString(), true, {}},
        // no operation
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), true, {}},
        TModuleAction::Print(QStringLiteral("单据打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("stockissue"), QStringLiteral("器材领料管理"), Actions(),
                             TStockDetails::StockOut());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
