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
        {QStringLiteral("AC_ADD"), QString(), QStringLiteral("添 加"), QString(), true, {}},
        // TZqDezuGoods::ExectOutQtMain("其他业务修改"): not offered yet
        {QStringLiteral("AC_EDIT"), QString(), QStringLiteral("修 改"), QString(), true, {}},
        // TZqDezuGoods::ExectOutDel: not offered yet
        {QStringLiteral("AC_DEL"), QString(), QStringLiteral("删 除"), QString(), true, {}},
        // TZqDezuGoods::ExectOutSh: not offered yet
        {QStringLiteral("AC_SH"), QString(), QStringLiteral("审 核"), QString(), true, {}},
        // no operation
        {QStringLiteral("Ac_CK"),
         QStringLiteral("借用管理"),
         QStringLiteral("借用归还"),
         QString(),
         true,
         {}},
        // no operation
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), true, {}},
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
