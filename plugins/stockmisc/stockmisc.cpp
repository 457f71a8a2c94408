// Plug-in "器材其他业务管理": materials other stock-out.
#include "TModuleComponent.h"
#include "TPluginHost.h"
#include "TStockDetails.h"
#include "TZqDezuGoods.h"
#include "TZqModuleFrame.h"

namespace {

TZqDezuGoods& App(TZqModuleFrame& frame)
{
    return ModuleComponent<TZqDezuGoods>(frame);
}

// The action list.
QList<TModuleAction> Actions()
{
    return {
        {QStringLiteral("AC_ADD"), QString(), QStringLiteral("添 加"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectOutQtMain(QStringLiteral("其他业务添加")); }},
        {QStringLiteral("AC_EDIT"), QString(), QStringLiteral("修 改"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectOutQtMain(QStringLiteral("其他业务修改")); }},
        {QStringLiteral("AC_DEL"), QString(), QStringLiteral("删 除"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectOutDel(); }},
        {QStringLiteral("AC_SH"), QString(), QStringLiteral("审 核"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectOutSh(); }},
        // The lending return has no operation: the button is there, disabled.
        TModuleAction::Pending(QStringLiteral("Ac_CK"), QStringLiteral("借用归还"), QStringLiteral("借用管理")),
        // A document has no subscriber detail to show.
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
