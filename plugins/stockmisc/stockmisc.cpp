// Plug-in "器材其他业务管理": materials other stock-out.
#include "TPluginHost.h"
#include "TStockDetails.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // TZqDezuGoods::ExectOutQtMain("其他业务添加"): not offered yet
        TModuleAction::Pending(QStringLiteral("AC_ADD"), QStringLiteral("添 加")),
        // TZqDezuGoods::ExectOutQtMain("其他业务修改"): not offered yet
        TModuleAction::Pending(QStringLiteral("AC_EDIT"), QStringLiteral("修 改")),
        // TZqDezuGoods::ExectOutDel: not offered yet
        TModuleAction::Pending(QStringLiteral("AC_DEL"), QStringLiteral("删 除")),
        // TZqDezuGoods::ExectOutSh: not offered yet
        TModuleAction::Pending(QStringLiteral("AC_SH"), QStringLiteral("审 核")),
        // no operation
        TModuleAction::Pending(QStringLiteral("Ac_CK"), QStringLiteral("借用归还"),
                               QStringLiteral("借用管理")),
        // no operation
        TModuleAction::Pending(QStringLiteral("AcXXZL"), QStringLiteral("详细资料")),
        TModuleAction::Print(QStringLiteral("单据打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("stockmisc"), QStringLiteral("器材其他业务管理"), Actions(),
                             TStockDetails::StockOut());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
