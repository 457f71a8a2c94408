// Plug-in "派工管理": construction dispatch and return.
#include "TPluginHost.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // TZqDezuSgyw::ExectSggl(raEdit, "1"): not offered yet
        {QStringLiteral("PG_ADD"), QString(), QStringLiteral("派工开单"), QString(), true, {}},
        // TZqDezuSgyw::ExectSggl(raEdit, "1"): not offered yet
        {QStringLiteral("PG_EDIT"), QString(), QStringLiteral("修改派工单"), QString(), true, {}},
        // TZqDezuSgyw::ExectSggl(raDelete, "1"): not offered yet
        {QStringLiteral("PG_DEL"), QString(), QStringLiteral("删除派工单"), QString(), true, {}},
        // TZqDezuSgyw::ExectSggl(raEdit, "2"): not offered yet
        {QStringLiteral("PG_QR"), QString(), QStringLiteral("回单确认"), QString(), true, {}},
        // no operation
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), true, {}},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_PGYWPlugin"), QStringLiteral("派工管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
