// Plug-in "收费业务管理": fee collection, daily settlement, invoices.
#include "TPluginHost.h"
#include "TZqDezuSfApp.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // TZqDezuSfApp::WhfRjgl(raDelete): not offered yet
        {QStringLiteral("Rj_Del"), QStringLiteral("日结资料"), QStringLiteral(" 删除 "), QString(), true, {}},
        // TZqDezuSfApp::UserWhfGl(raAdd): not offered yet
        {QStringLiteral("SF_ADD"),
         QStringLiteral("今日收费资料"),
         QStringLiteral("费用收取"),
         QString(),
         true,
         {}},
        // TZqDezuSfApp::WhfRjgl(raAdd): not offered yet
        {QStringLiteral("SF_RJ"),
         QStringLiteral("今日收费资料"),
         QStringLiteral("收费日结"),
         QString(),
         true,
         {}},
        // TZqDezuSfApp::WhfDsgl: not offered yet
        {QStringLiteral("SF_DS"),
         QStringLiteral("今日收费资料"),
         QStringLiteral("代收管理"),
         QString(),
         true,
         {}},
        // TZqDezuSfApp::FpPrnGl(faAdd): not offered yet
        {QStringLiteral("FP_PRN"),
         QStringLiteral("今日收费资料"),
         QStringLiteral("补打发票"),
         QString(),
         true,
         {}},
        // TZqDezuSfApp::FpPrnGl(faDelete): not offered yet
        {QStringLiteral("Fp_Del"), QStringLiteral("发票管理"), QStringLiteral(" 删除 "), QString(), true, {}},
        {QStringLiteral("AcXXZL"), QStringLiteral("今日收费资料"), QStringLiteral("详细资料"), QString(),
         true,
         [](TZqModuleFrame& f) {
             TZqDezuSfApp::Of(&f, f.adoQmain()).ShowXxzl(f.CurrentText(QStringLiteral("YHGL_ID")));
         }},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_SFYWPlugin"), QStringLiteral("收费业务管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
