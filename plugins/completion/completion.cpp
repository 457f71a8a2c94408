// Plug-in "施工完成管理": construction completion.
#include "TPluginHost.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // TZqDezuSgyw::ExectSggl(raEdit, "3"): not offered yet
        {QStringLiteral("SG_QR"),
         QStringLiteral("施工待验收资料"),
         QStringLiteral("完工确认"),
         QString(),
         true,
         {}},
        // no operation
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), true, {}},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_SGWCPlugin"), QStringLiteral("施工完成管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
