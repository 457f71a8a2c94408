// Plug-in "器材库存管理": materials goods and inventory.
#include "TModuleComponent.h"
#include "TPluginHost.h"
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
         [](TZqModuleFrame& f) { App(f).ExectGoodsgl(faAdd); }},
        {QStringLiteral("AC_EDIT"), QString(), QStringLiteral("修 改"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectGoodsgl(faEdit); }},
        {QStringLiteral("AC_DEL"), QString(), QStringLiteral("删 除"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectGoodsgl(faDelete); }},
        {QStringLiteral("Ac_HisYw"), QString(), QStringLiteral("历史进出库记录"), QString(), true,
         [](TZqModuleFrame& f) {
             if (!f.ListEmpty())
                 App(f).ShowGoodsInOutHis(f.CurrentText(QStringLiteral("GOODS_ID")));
         }},
        // Goods have no subscriber detail to show.
        TModuleAction::Pending(QStringLiteral("AcXXZL"), QStringLiteral("详细资料")),
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

// The actions that work on a row of the list say so on an empty list.
QList<TModuleAction> ActionList()
{
    return TModuleAction::NeedRow(
        Actions(), {QStringLiteral("AC_EDIT"), QStringLiteral("AC_DEL"), QStringLiteral("Ac_HisYw")},
        QStringLiteral("器材"));
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("inventory"), QStringLiteral("器材库存管理"), ActionList());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
