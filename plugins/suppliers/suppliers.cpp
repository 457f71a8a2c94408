// Plug-in "供应商管理": materials suppliers.
#include "TPluginHost.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // TZqDezuGoods::ExectGysgl(faAdd): not offered yet
        TModuleAction::Pending(QStringLiteral("AC_ADD"), QStringLiteral("添 加")),
        // TZqDezuGoods::ExectGysgl(faEdit): not offered yet
        TModuleAction::Pending(QStringLiteral("AC_EDIT"), QStringLiteral("修 改")),
        // TZqDezuGoods::ExectGysgl(faDelete): not offered yet
        TModuleAction::Pending(QStringLiteral("AC_DEL"), QStringLiteral("删 除")),
        // TZqDezuGoods::ShowGysInHis(GYS_ID): not offered yet
        TModuleAction::Pending(QStringLiteral("Ac_HisYw"), QStringLiteral("历史往来业务")),
        // no operation
        TModuleAction::Pending(QStringLiteral("AcXXZL"), QStringLiteral("详细资料")),
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("suppliers"), QStringLiteral("供应商管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
