// Plug-in "网络线路管理": network-line jobs.
#include "TCableStates.h"
#include "TModuleComponent.h"
#include "TPluginHost.h"
#include "TStateGuard.h"
#include "TZqDezuSgyw.h"
#include "TZqModuleFrame.h"

namespace {

TZqDezuSgyw& App(TZqModuleFrame& frame)
{
    return ModuleComponent<TZqDezuSgyw>(frame);
}

// A job whose return is confirmed is refused with `refusal`; an empty list does nothing.
void Guarded(TZqModuleFrame& frame, const QString& refusal, TFormEntityAction action)
{
    UnlessConfirmed(frame, TLineJobState::Returned, refusal,
                    [&] { App(frame).ExectWlxlgl(action, QStringLiteral("0")); });
}

// The action list.
QList<TModuleAction> Actions()
{
    return {
        {QStringLiteral("PG_ADD"), QString(), QStringLiteral("派工开单"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectWlxlgl(faAdd, QStringLiteral("0")); }},
        {QStringLiteral("PG_EDIT"), QString(), QStringLiteral("修改派工单"), QString(), true,
         [](TZqModuleFrame& f) { Guarded(f, QStringLiteral("该单已回单确认，不能修改！"), faEdit); }},
        {QStringLiteral("PG_DEL"), QString(), QStringLiteral("删除派工单"), QString(), true,
         [](TZqModuleFrame& f) { Guarded(f, QStringLiteral("该单已回单确认，不能删除！"), faDelete); }},
        {QStringLiteral("PG_QR"), QString(), QStringLiteral("回单确认"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectWlxlgl(faEdit, QStringLiteral("1")); }},
        // A job is not a subscriber's: the detail has nothing to show.
        TModuleAction::Pending(QStringLiteral("AcXXZL"), QStringLiteral("详细资料")),
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

// The actions that work on a row of the list say so on an empty list.
QList<TModuleAction> ActionList()
{
    return TModuleAction::NeedRow(
        Actions(), {QStringLiteral("PG_EDIT"), QStringLiteral("PG_DEL"), QStringLiteral("PG_QR")},
        QStringLiteral("派工单"));
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_WLXLPlugin"), QStringLiteral("网络线路管理"), ActionList());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
