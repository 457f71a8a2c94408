// Plug-in "收费业务管理": fee collection, daily settlement, invoices.
#include "TPluginHost.h"
#include "TZqDezuSfApp.h"
#include "TZqModuleFrame.h"

namespace {

// Every action below reaches the fee application through this helper, which passes both the frame
// and its main list dataset, so each call works on the frame's current row.
TZqDezuSfApp& App(TZqModuleFrame& frame)
{
    return TZqDezuSfApp::Of(&frame, frame.adoQmain());
}

// The action list.
QList<TModuleAction> Actions()
{
    // Actions that share a group caption, such as the five under 今日收费资料, are grouped under that
    // caption. Rj_Del and SF_RJ both call WhfRjgl; only the raDelete or raAdd argument tells
    // deletion from daily settlement.
    return {
        {QStringLiteral("Rj_Del"), QStringLiteral("日结资料"), QStringLiteral(" 删除 "), QString(), true,
         [](TZqModuleFrame& f) { App(f).WhfRjgl(raDelete); }},
        {QStringLiteral("SF_ADD"), QStringLiteral("今日收费资料"), QStringLiteral("费用收取"), QString(),
         true, [](TZqModuleFrame& f) { App(f).UserWhfGl(raAdd); }},
        {QStringLiteral("SF_RJ"), QStringLiteral("今日收费资料"), QStringLiteral("收费日结"), QString(), true,
         [](TZqModuleFrame& f) { App(f).WhfRjgl(raAdd); }},
        {QStringLiteral("SF_DS"), QStringLiteral("今日收费资料"), QStringLiteral("代收管理"), QString(), true,
         [](TZqModuleFrame& f) { App(f).WhfDsgl(); }},
        {QStringLiteral("FP_PRN"), QStringLiteral("今日收费资料"), QStringLiteral("补打发票"), QString(),
         true, [](TZqModuleFrame& f) { App(f).FpPrnGl(faAdd); }},
        {QStringLiteral("Fp_Del"), QStringLiteral("发票管理"), QStringLiteral(" 删除 "), QString(), true,
         [](TZqModuleFrame& f) { App(f).FpPrnGl(faDelete); }},
        {QStringLiteral("AcXXZL"), QStringLiteral("今日收费资料"), QStringLiteral("详细资料"), QString(),
         true, [](TZqModuleFrame& f) { App(f).ShowXxzl(f.CurrentText(QStringLiteral("YHGL_ID"))); }},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

// The actions that work on a row of the list say so on an empty list.
QList<TModuleAction> ActionList()
{
    // NeedRow is applied once per list, because each group of row actions names a different kind
    // of row in its empty-list message.
    QList<TModuleAction> actions = Actions();
    actions = TModuleAction::NeedRow(actions, {QStringLiteral("Rj_Del")}, QStringLiteral("日结资料"));
    actions = TModuleAction::NeedRow(actions, {QStringLiteral("FP_PRN"), QStringLiteral("AcXXZL")},
                                     QStringLiteral("收费记录"));
    actions = TModuleAction::NeedRow(actions, {QStringLiteral("Fp_Del")}, QStringLiteral("发票"));
    return actions;
}

} // namespace

// The action list is built once here and handed to the frame registry under the module key.
OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_SFYWPlugin"), QStringLiteral("收费业务管理"), ActionList());
}

// Registration keeps nothing of its own, so unregistering has nothing to release.
OPSDESK_PLUGIN_EXPORT void UnRegister() {}
