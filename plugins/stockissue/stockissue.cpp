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
        TModuleAction::Pending(QStringLiteral("AC_ADD"), QStringLiteral("领料申请开单")),
        // TZqDezuGoods::ExectOutMain("修改领料单"): not offered yet
        TModuleAction::Pending(QStringLiteral("AC_EDIT"), QStringLiteral("修改申请单")),
        // TZqDezuGoods::ExectOutDel: not offered yet
        TModuleAction::Pending(QStringLiteral("AC_DEL"), QStringLiteral("删除申请单")),
        // TZqDezuGoods::ExectOutSh: not offered yet
        TModuleAction::Pending(QStringLiteral("AC_SH"), QStringLiteral("审核申请单")),
        // no operation
        TModuleAction::Pending(QStringLiteral("AcXXZL"), QStringLiteral("详细资料")),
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
