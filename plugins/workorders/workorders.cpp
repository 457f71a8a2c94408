// Plug-in "派工管理": construction dispatch and return.
#include "TPluginHost.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // TZqDezuSgyw::ExectSggl(raEdit, "1"): not offered yet
        TModuleAction::Pending(QStringLiteral("PG_ADD"), QStringLiteral("派工开单")),
        // TZqDezuSgyw::ExectSggl(raEdit, "1"): not offered yet
        TModuleAction::Pending(QStringLiteral("PG_EDIT"), QStringLiteral("修改派工单")),
        // TZqDezuSgyw::ExectSggl(raDelete, "1"): not offered yet
        TModuleAction::Pending(QStringLiteral("PG_DEL"), QStringLiteral("删除派工单")),
        // TZqDezuSgyw::ExectSggl(raEdit, "2"): not offered yet
        TModuleAction::Pending(QStringLiteral("PG_QR"), QStringLiteral("回单确认")),
        // no operation
        TModuleAction::Pending(QStringLiteral("AcXXZL"), QStringLiteral("详细资料")),
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_PGYWPlugin"), QStringLiteral("派工管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
