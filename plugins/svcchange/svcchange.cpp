// Plug-in "变更业务管理": service changes and the construction orders raised on them.
#include "TModuleComponent.h"
#include "TPluginHost.h"
#include "TZqDezuBgyw.h"
#include "TZqModuleFrame.h"

namespace {

TZqDezuBgyw& App(TZqModuleFrame& frame)
{
    return ModuleComponent<TZqDezuBgyw>(frame);
}

// The action list. The construction of a change is applied for, urged and accepted on the
// change lists themselves: their rows are change records with their latest order.
QList<TModuleAction> Actions()
{
    return {
        {QStringLiteral("AcBTSQ"), QStringLiteral("报停管理"), QStringLiteral("报停申请"), QString(), true,
         [](TZqModuleFrame& f) { App(f).UserBtgl(raAdd); }},
        {QStringLiteral("AcBTKT"), QStringLiteral("报停管理"), QStringLiteral("报停开通"), QString(), true,
         [](TZqModuleFrame& f) { App(f).UserKtgl(raEdit); }},
        {QStringLiteral("AcQHSQ"), QStringLiteral("迁户管理"), QStringLiteral("迁户申请"), QString(), true,
         [](TZqModuleFrame& f) { App(f).UserQhgl(raAdd); }},
        {QStringLiteral("AcGHSQ"), QStringLiteral("过户管理"), QStringLiteral("过户申请"), QString(), true,
         [](TZqModuleFrame& f) { App(f).UserGhgl(raAdd); }},
        {QStringLiteral("AcZJZD"), QStringLiteral("增减终端"), QStringLiteral("增减终端申请"), QString(),
         true, [](TZqModuleFrame& f) { App(f).UserZjzdgl(raAdd); }},
        {QStringLiteral("Ac_DXSQ"), QStringLiteral("断线管理"), QStringLiteral("断线申请"), QString(), true,
         [](TZqModuleFrame& f) { App(f).UserDxgl(raAdd); }},
        {QStringLiteral("Ac_XHSQ"), QStringLiteral("消户管理"), QStringLiteral("消户申请"), QString(), true,
         [](TZqModuleFrame& f) { App(f).UserXhgl(raAdd); }},
        {QStringLiteral("AcBGSG"), QString(), QStringLiteral("施工申请"), QString(), true,
         [](TZqModuleFrame& f) { App(f).YwbggSq(raAdd, TZqDezuBgyw::SglxOfCommand(f.Hint())); }},
        {QStringLiteral("AcBGCB"), QString(), QStringLiteral("施工催办"), QString(), true,
         [](TZqModuleFrame& f) { App(f).BgywSgcb(raAdd); }},
        {QStringLiteral("AcBGYS"), QString(), QStringLiteral("施工验收"), QString(), true,
         [](TZqModuleFrame& f) { App(f).BgywSgys(raAdd); }},
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ShowXxzl(f.CurrentText(QStringLiteral("YHGL_ID"))); }},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

// The actions that work on a row of the list say so on an empty list.
QList<TModuleAction> ActionList()
{
    QList<TModuleAction> actions = Actions();
    actions = TModuleAction::NeedRow(actions, {QStringLiteral("AcBTKT")}, QStringLiteral("报停资料"));
    actions = TModuleAction::NeedRow(
        actions, {QStringLiteral("AcBGSG"), QStringLiteral("AcBGCB"), QStringLiteral("AcBGYS")},
        QStringLiteral("变更资料"));
    actions = TModuleAction::NeedRow(actions, {QStringLiteral("AcXXZL")}, QStringLiteral("用户资料"));
    return actions;
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_BGYWPlugin"), QStringLiteral("变更业务管理"), ActionList());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
