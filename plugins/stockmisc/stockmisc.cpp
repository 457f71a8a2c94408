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
        TModuleAction::Pending(QStringLiteral("Ac_CK"), QStringLiteral("借用归还"),
                               QStringLiteral("借用管理")),
        // A document has no subscriber detail to show.
        TModuleAction::Pending(QStringLiteral("AcXXZL"), QStringLiteral("详细资料")),
        // The chosen document with its lines.
        TModuleAction::DocumentPrint(
            QStringLiteral("单据打印"), QStringLiteral("%1单 %2　经办日期：%3"),
            {QStringLiteral("OUT_TYPE"), QStringLiteral("OUT_NO"), QStringLiteral("OUT_DATE")}),
    };
}

// The actions that work on a row of the list say so on an empty list.
QList<TModuleAction> ActionList()
{
    return TModuleAction::NeedRow(
        Actions(), {QStringLiteral("AC_EDIT"), QStringLiteral("AC_DEL"), QStringLiteral("AC_SH")},
        QStringLiteral("出库单"));
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("stockmisc"), QStringLiteral("器材其他业务管理"), ActionList(),
                             TStockDetails::StockOut());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
