// Plug-in "供应商管理": materials suppliers.
#include "TPluginHost.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // TZqDezuGoods::ExectGysgl(faAdd): not offered yet
        {QStringLiteral("AC_ADD"), QString(), QStringLiteral("添 加"), QString(), true, {}},
        // TZqDezuGoods::ExectGysgl(faEdit): not offered yet
        {QStringLiteral("AC_EDIT"), QString(), QStringLiteral("修 改"), QString(), true, {}},
        // TZqDezuGoods::ExectGysgl(faDelete): not offered yet
        {QStringLiteral("AC_DEL"), QString(), QStringLiteral("删 除"), QString(), true, {}},
        // TZqDezuGoods::ShowGysInHis(GYS_ID): not offered yet
        {QStringLiteral("Ac_HisYw"), QString(), QStringLiteral("历史往来业务"), QString(), true, {}},
        // no operation
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), true, {}},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("suppliers"), QStringLiteral("供应商管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
