// Plug-in "施工完成管理": construction completion.
#include "TModuleComponent.h"
#include "TPluginHost.h"
#include "TZqDezuSgyw.h"
#include "TZqModuleFrame.h"

namespace {

TZqDezuSgyw& App(TZqModuleFrame& frame)
{
    return ModuleComponent<TZqDezuSgyw>(frame);
}

// The action list.
QList<TModuleAction> Actions()
{
    return {
        {QStringLiteral("SG_QR"), QStringLiteral("施工待验收资料"), QStringLiteral("完工确认"), QString(),
         true, [](TZqModuleFrame& f) { App(f).ExectSggl(raEdit, QStringLiteral("3")); }},
        // An installation order names its subscriber; other rows say they have none.
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ShowXxzl(f.CurrentText(QStringLiteral("YHGL_ID"))); }},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

// The actions that work on a row of the list say so on an empty list.
QList<TModuleAction> ActionList()
{
    return TModuleAction::NeedRow(Actions(), {QStringLiteral("SG_QR"), QStringLiteral("AcXXZL")},
                                  QStringLiteral("施工单"));
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_SGWCPlugin"), QStringLiteral("施工完成管理"), ActionList());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
