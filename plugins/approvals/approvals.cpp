// Plug-in "业务审批管理": business approvals.
#include "TModuleComponent.h"
#include "TPluginHost.h"
#include "TZqDezuGoods.h"
#include "TZqDezuQtyw.h"
#include "TZqModuleFrame.h"

#include <functional>
#include <utility>

namespace {

TZqDezuQtyw& Qtyw(TZqModuleFrame& frame)
{
    return ModuleComponent<TZqDezuQtyw>(frame);
}

// The approval of each command; a command not listed makes "审 批" do nothing.
const QList<std::pair<QString, std::function<void(TZqModuleFrame&)>>>& Approvals()
{
    static const QList<std::pair<QString, std::function<void(TZqModuleFrame&)>>> approvals{
        {QStringLiteral("优惠业务审批"), [](TZqModuleFrame& f) { Qtyw(f).Sh_Yhui(); }},
        {QStringLiteral("特种费业务审批"), [](TZqModuleFrame& f) { Qtyw(f).Sh_Tzf(); }},
        {QStringLiteral("器材采购审批"),
         [](TZqModuleFrame& f) {
             ModuleComponent<TZqDezuGoods>(f).ExectInPlan(faEdit, QStringLiteral("1"));
         }},
    };
    return approvals;
}

void Approve(TZqModuleFrame& frame)
{
    for (const auto& [command, approve] : Approvals()) {
        if (frame.Hint() == command) {
            approve(frame);
            return;
        }
    }
}

// The action list.
QList<TModuleAction> Actions()
{
    return {
        {QStringLiteral("AC_SP"), QString(), QStringLiteral("审 批"), QString(), true, Approve},
        // The subscriber of the row: a discount names it in its own column.
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), true,
         [](TZqModuleFrame& f) {
             if (f.Hint() == QStringLiteral("器材采购审批"))
                 return; // a purchase names no subscriber
             const bool discount = f.Hint() == QStringLiteral("优惠业务审批");
             Qtyw(f).ShowXxzl(
                 f.CurrentText(discount ? QStringLiteral("YHID_YHUIGL") : QStringLiteral("YHGL_ID")));
         }},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

// The actions that work on a row of the list say so on an empty list.
QList<TModuleAction> ActionList()
{
    QList<TModuleAction> actions = Actions();
    actions = TModuleAction::NeedRow(actions, {QStringLiteral("AC_SP")}, QStringLiteral("要审批的资料"));
    actions = TModuleAction::NeedRow(actions, {QStringLiteral("AcXXZL")}, QStringLiteral("资料"));
    return actions;
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("approvals"), QStringLiteral("业务审批管理"), ActionList());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
