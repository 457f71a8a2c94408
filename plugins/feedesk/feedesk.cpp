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
        TModuleAction::Pending(QStringLiteral("Rj_Del"), QStringLiteral(" 删除 "),
                               QStringLiteral("日结资料")),
        // TZqDezuSfApp::UserWhfGl(raAdd): not offered yet
        TModuleAction::Pending(QStringLiteral("SF_ADD"), QStringLiteral("费用收取"),
                               QStringLiteral("今日收费资料")),
        // TZqDezuSfApp::WhfRjgl(raAdd): not offered yet
        TModuleAction::Pending(QStringLiteral("SF_RJ"), QStringLiteral("收费日结"),
                               QStringLiteral("今日收费资料")),
        // TZqDezuSfApp::WhfDsgl: not offered yet
        TModuleAction::Pending(QStringLiteral("SF_DS"), QStringLiteral("代收管理"),
                               QStringLiteral("今日收费资料")),
        // TZqDezuSfApp::FpPrnGl(faAdd): not offered yet
        TModuleAction::Pending(QStringLiteral("FP_PRN"), QStringLiteral("补打发票"),
                               QStringLiteral("今日收费资料")),
        // TZqDezuSfApp::FpPrnGl(faDelete): not offered yet
        TModuleAction::Pending(QStringLiteral("Fp_Del"), QStringLiteral(" 删除 "),
                               QStringLiteral("发票管理")),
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
