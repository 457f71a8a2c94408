// Plug-in "其他业务管理": other business: discounts, prepayments, special fees, network inspections, refunds.
#include "TModuleComponent.h"
#include "TPluginHost.h"
#include "TZqDezuQtyw.h"
#include "TZqModuleFrame.h"

namespace {

// Each handler looks up the TZqDezuQtyw component of the frame again instead of keeping a
// reference to it.
TZqDezuQtyw& App(TZqModuleFrame& frame)
{
    return ModuleComponent<TZqDezuQtyw>(frame);
}

using RecordMethod = void (TZqDezuQtyw::*)(TFormRunAction);

// The add, edit and delete actions of one kind of record, shown under its command.
QList<TModuleAction> RecordActions(const QString& prefix, const QString& command, RecordMethod method)
{
    // Index i is cast to TFormRunAction, so entries 0, 1 and 2 run with action values 0, 1 and 2.
    // Reordering this table changes which action each button runs.
    const std::pair<const char*, const char*> steps[] = {
        {"_ADD", " 添加 "}, {"_EDIT", "修改"}, {"_DEL", " 删除 "}};
    QList<TModuleAction> actions;
    for (int i = 0; i < 3; ++i) {
        const auto action = static_cast<TFormRunAction>(i);
        // For example, prefix YX with 优惠申请 gives YX_ADD, YX_EDIT and YX_DEL under that command.
        // The lambda copies method and action, so each button keeps its own pair.
        actions << TModuleAction{prefix + QLatin1String(steps[i].first),
                                 command,
                                 QString::fromUtf8(steps[i].second),
                                 QString(),
                                 true,
                                 [method, action](TZqModuleFrame& f) { (App(f).*method)(action); }};
    }
    return actions;
}

// An action captioned 审核 that calls a member of the component taking no arguments.
TModuleAction Approval(const QString& name, const QString& command, void (TZqDezuQtyw::*method)())
{
    return {name,      command, QStringLiteral("审核"),
            QString(), true,    [method](TZqModuleFrame& f) { (App(f).*method)(); }};
}

// The action list.
QList<TModuleAction> Actions()
{
    QList<TModuleAction> actions;
    // Five record kinds give fifteen actions, with the prefixes YX, YSK, TZF, WL and TK.
    actions << RecordActions(QStringLiteral("YX"), QStringLiteral("优惠申请"), &TZqDezuQtyw::YhuiGl)
            << RecordActions(QStringLiteral("YSK"), QStringLiteral("预收款管理"), &TZqDezuQtyw::YskGl)
            << RecordActions(QStringLiteral("TZF"), QStringLiteral("特种费管理"), &TZqDezuQtyw::TzfGl)
            << RecordActions(QStringLiteral("WL"), QStringLiteral("网络巡检管理"), &TZqDezuQtyw::WlxcGl)
            << RecordActions(QStringLiteral("TK"), QStringLiteral("退款管理"), &TZqDezuQtyw::TkGl);
    // Network inspection has no approval. The other four approvals follow the record actions and
    // sit under the same command texts.
    actions << Approval(QStringLiteral("TZF_SH"), QStringLiteral("特种费管理"), &TZqDezuQtyw::Sh_Tzf)
            << Approval(QStringLiteral("TK_SH"), QStringLiteral("退款管理"), &TZqDezuQtyw::Sh_Tk)
            << Approval(QStringLiteral("YX_SH"), QStringLiteral("优惠申请"), &TZqDezuQtyw::Sh_Yhui)
            << Approval(QStringLiteral("YSK_SH"), QStringLiteral("预收款管理"), &TZqDezuQtyw::Sh_Ysk);
    actions << TModuleAction{QStringLiteral("AcXXZL"),
                             QString(),
                             QStringLiteral("详细资料"),
                             QString(),
                             true,
                             [](TZqModuleFrame& f) {
                                 // A discount application names its subscriber in its own column.
                                 const bool discount = f.Hint() == QStringLiteral("优惠申请");
                                 // Hint() is compared exactly with 优惠申请, so any other hint, an
                                 // empty one included, falls back to YHGL_ID.
                                 App(f).ShowXxzl(f.CurrentText(discount ? QStringLiteral("YHID_YHUIGL")
                                                                        : QStringLiteral("YHGL_ID")));
                             }}
            << TModuleAction::Print(QStringLiteral("打印"));
    return actions;
}

// The actions that work on a row of the list say so on an empty list.
QList<TModuleAction> ActionList()
{
    QList<TModuleAction> actions = Actions();
    // NeedRow is applied once per record kind, each time to the result of the call before, so
    // every kind's row check is layered onto the same list. The last argument names the kind in
    // the empty-list notice.
    actions = TModuleAction::NeedRow(
        actions, {QStringLiteral("YX_EDIT"), QStringLiteral("YX_DEL"), QStringLiteral("YX_SH")},
        QStringLiteral("优惠申请"));
    actions = TModuleAction::NeedRow(
        actions, {QStringLiteral("YSK_EDIT"), QStringLiteral("YSK_DEL"), QStringLiteral("YSK_SH")},
        QStringLiteral("预收款"));
    actions = TModuleAction::NeedRow(
        actions, {QStringLiteral("TZF_EDIT"), QStringLiteral("TZF_DEL"), QStringLiteral("TZF_SH")},
        QStringLiteral("特种费"));
    // WL has no _SH action, so only edit and delete are checked.
    actions = TModuleAction::NeedRow(actions, {QStringLiteral("WL_EDIT"), QStringLiteral("WL_DEL")},
                                     QStringLiteral("巡检记录"));
    actions = TModuleAction::NeedRow(
        actions, {QStringLiteral("TK_EDIT"), QStringLiteral("TK_DEL"), QStringLiteral("TK_SH")},
        QStringLiteral("退款记录"));
    // No _ADD action is passed to any of these calls, so a record can be entered on an empty list.
    actions = TModuleAction::NeedRow(actions, {QStringLiteral("AcXXZL")}, QStringLiteral("资料"));
    return actions;
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_QTYWPlugin"), QStringLiteral("其他业务管理"), ActionList());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
