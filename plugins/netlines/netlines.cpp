// Plug-in "网络线路管理": network-line jobs.
#include "TPluginHost.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // TZqDezuSgyw::ExectWlxlgl(faAdd, "0"): not offered yet
        TModuleAction::Pending(QStringLiteral("PG_ADD"), QStringLiteral("派工开单")),
        // guard "该单已回单确认，不能修改！", TZqDezuSgyw::ExectWlxlgl(faEdit, "0"): not offered yet
        TModuleAction::Pending(QStringLiteral("PG_EDIT"), QStringLiteral("修改派工单")),
        // guard, TZqDezuSgyw::ExectWlxlgl(faDelete, "0"): not offered yet
        TModuleAction::Pending(QStringLiteral("PG_DEL"), QStringLiteral("删除派工单")),
        // TZqDezuSgyw::ExectWlxlgl(faEdit, "1"): not offered yet
        TModuleAction::Pending(QStringLiteral("PG_QR"), QStringLiteral("回单确认")),
        // no operation
        TModuleAction::Pending(QStringLiteral("AcXXZL"), QStringLiteral("详细资料")),
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_WLXLPlugin"), QStringLiteral("网络线路管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
