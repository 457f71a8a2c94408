// Plug-in "用户档案管理": subscriber records.
#include "TPluginHost.h"
#include "TSubscriberRules.h"
#include "TZqDataChange.h"
#include "TZqDezuSfApp.h"
#include "TZqModuleFrame.h"

namespace {

TZqDezuSfApp& App(TZqModuleFrame& frame)
{
    return TZqDezuSfApp::Of(&frame, frame.adoQmain());
}

// One item of the current subscriber corrected through the data-change tool.
void ChangeData(TZqModuleFrame& frame)
{
    if (frame.ListEmpty())
        return;
    TZqDataChange change;
    change.SetObjType(QStringLiteral("用户资料变更"));
    change.SetDataSet(frame.adoQmain());
    change.SetKeyValue(frame.CurrentText(QStringLiteral("YHGL_ID")));
    change.SetRule(TSubscriberRules::ChangeRefusal);
    change.DataChangeTool(&frame);
}

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        {QStringLiteral("USER_ADD"), QString(), QStringLiteral("旧用户登记"), QString(), true,
         [](TZqModuleFrame& f) { App(f).UserDj_Old(raAdd); }},
        {QStringLiteral("DATE_EDIT"), QString(), QStringLiteral("资料变更"), QString(), true,
         [](TZqModuleFrame& f) { ChangeData(f); }},
        // no operation
        TModuleAction::Pending(QStringLiteral("ZX_HF"), QStringLiteral("注销恢复")),
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ShowXxzl(f.CurrentText(QStringLiteral("YHGL_ID"))); }},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_USERPlugin"), QStringLiteral("用户档案管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
