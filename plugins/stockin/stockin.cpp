// Plug-in "器材入库管理": materials stock-in.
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
        {QStringLiteral("AC_ADD"), QString(), QStringLiteral("入库开单"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectInMain(QStringLiteral("添加入库单")); }},
        {QStringLiteral("AC_EDIT"), QString(), QStringLiteral("修改入库单"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectInMain(QStringLiteral("修改入库单")); }},
        {QStringLiteral("AC_DEL"), QString(), QStringLiteral("删除入库单"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectInDel(); }},
        {QStringLiteral("AC_SH"), QString(), QStringLiteral("审核入库单"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectInSh(); }},
        // A document has no subscriber detail to show.
        TModuleAction::Pending(QStringLiteral("AcXXZL"), QStringLiteral("详细资料")),
        // The chosen document with its lines.
        TModuleAction::DocumentPrint(
            QStringLiteral("单据打印"), QStringLiteral("入库单 %1　入库日期：%2　供应商：%3"),
            {QStringLiteral("IN_NO"), QStringLiteral("IN_DATE"), QStringLiteral("GYSName")}),
    };
}

// The actions that work on a row of the list say so on an empty list.
QList<TModuleAction> ActionList()
{
    return TModuleAction::NeedRow(
        Actions(), {QStringLiteral("AC_EDIT"), QStringLiteral("AC_DEL"), QStringLiteral("AC_SH")},
        QStringLiteral("入库单"));
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("stockin"), QStringLiteral("器材入库管理"), ActionList(),
                             TStockDetails::StockIn());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
