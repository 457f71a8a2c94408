// Plug-in "供应商管理": materials suppliers.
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
         [](TZqModuleFrame& f) { App(f).ExectGysgl(faAdd); }},
        {QStringLiteral("AC_EDIT"), QString(), QStringLiteral("修 改"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectGysgl(faEdit); }},
        {QStringLiteral("AC_DEL"), QString(), QStringLiteral("删 除"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectGysgl(faDelete); }},
        {QStringLiteral("Ac_HisYw"), QString(), QStringLiteral("历史往来业务"), QString(), true,
         [](TZqModuleFrame& f) {
             if (!f.ListEmpty())
                 App(f).ShowGysInHis(f.CurrentText(QStringLiteral("GYS_ID")));
         }},
        // Suppliers have no subscriber detail to show.
        TModuleAction::Pending(QStringLiteral("AcXXZL"), QStringLiteral("详细资料")),
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

// The actions that work on a row of the list say so on an empty list.
QList<TModuleAction> ActionList()
{
    return TModuleAction::NeedRow(
        Actions(), {QStringLiteral("AC_EDIT"), QStringLiteral("AC_DEL"), QStringLiteral("Ac_HisYw")},
        QStringLiteral("供应商"));
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("suppliers"), QStringLiteral("供应商管理"), ActionList());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
