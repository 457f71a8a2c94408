// Plug-in "网络线路管理": network-line jobs.
#include "TPluginHost.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // TZqDezuSgyw::ExectWlxlgl(faAdd, "0"): not offered yet
        {QStringLiteral("PG_ADD"), QString(), QStringLiteral("派工开单"), QString(), true, {}},
        // guard "该单已回单确认，不能修改！", TZqDezuSgyw::ExectWlxlgl(faEdit, "0"): not offered yet
        {QStringLiteral("PG_EDIT"), QString(), QStringLiteral("修改派工单"), QString(), true, {}},
        // guard, TZqDezuSgyw::ExectWlxlgl(faDelete, "0"): not offered yet
        {QStringLiteral("PG_DEL"), QString(), QStringLiteral("删除派工单"), QString(), true, {}},
        // TZqDezuSgyw::ExectWlxlgl(faEdit, "1"): not offered yet
        {QStringLiteral("PG_QR"), QString(), QStringLiteral("回单确认"), QString(), true, {}},
        // no operation
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), true, {}},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_WLXLPlugin"), QStringLiteral("网络线路管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
