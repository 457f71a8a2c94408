// Plug-in "施工完成管理": construction completion.
#include "TPluginHost.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // TZqDezuSgyw::ExectSggl(raEdit, "3"): not offered yet
        TModuleAction::Pending(QStringLiteral("SG_QR"), QStringLiteral("完工确认"),
                               QStringLiteral("施工待验收资料")),
        // no operation
        TModuleAction::Pending(QStringLiteral("AcXXZL"), QStringLiteral("详细资料")),
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_SGWCPlugin"), QStringLiteral("施工完成管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
