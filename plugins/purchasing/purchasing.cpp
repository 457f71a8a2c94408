// Plug-in "器材采购管理": materials purchase applications.
#include "TCableStates.h"
#include "TModuleComponent.h"
#include "TPluginHost.h"
#include "TStateGuard.h"
#include "TZqDezuGoods.h"
#include "TZqModuleFrame.h"

namespace {

TZqDezuGoods& App(TZqModuleFrame& frame)
{
    return ModuleComponent<TZqDezuGoods>(frame);
}

// An approved application is refused with `refusal`; an empty list does nothing.
void Guarded(TZqModuleFrame& frame, const QString& refusal, TFormEntityAction action)
{
    UnlessConfirmed(frame, TQcState::Audited, refusal,
                    [&] { App(frame).ExectInPlan(action, QStringLiteral("0")); });
}

// The action list.
QList<TModuleAction> Actions()
{
    return {
        {QStringLiteral("AC_ADD"), QString(), QStringLiteral("采购申请开单"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectInPlan(faAdd, QStringLiteral("0")); }},
        {QStringLiteral("AC_EDIT"), QString(), QStringLiteral("修改申请单"), QString(), true,
         [](TZqModuleFrame& f) { Guarded(f, QStringLiteral("该单已审核，不能修改！"), faEdit); }},
        {QStringLiteral("AC_DEL"), QString(), QStringLiteral("删除申请单"), QString(), true,
         [](TZqModuleFrame& f) { Guarded(f, QStringLiteral("该单已审核，不能删除！"), faDelete); }},
        {QStringLiteral("AC_SH"), QString(), QStringLiteral("审核申请单"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectInPlan(faEdit, QStringLiteral("1")); }},
        // hidden, no operation
        {QStringLiteral("Ac_Rk"), QString(), QStringLiteral("采购入库确认"), QString(), false,
         [](TZqModuleFrame&) {}},
        // hidden, no operation
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), false,
         [](TZqModuleFrame&) {}},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

// The actions that work on a row of the list say so on an empty list.
QList<TModuleAction> ActionList()
{
    return TModuleAction::NeedRow(
        Actions(), {QStringLiteral("AC_EDIT"), QStringLiteral("AC_DEL"), QStringLiteral("AC_SH")},
        QStringLiteral("申请单"));
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("purchasing"), QStringLiteral("器材采购管理"), ActionList());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
