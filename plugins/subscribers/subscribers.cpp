// Plug-in "用户档案管理": subscriber records.
#include "MessageSeam.h"
#include "TCableStates.h"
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

void ExplainRestore(TZqModuleFrame& frame)
{
    using U = TYwActionType_User;
    const auto state = static_cast<U>(frame.CurrentText(QStringLiteral("STATE")).trimmed().toInt());
    const QString shown = frame.CurrentText(QStringLiteral("ZT")).trimmed();
    QString answer;
    switch (state) {
    case U::YX:
        answer = QStringLiteral("该用户没有注销，不需要注销恢复。");
        break;
    case U::BT:
        answer = QStringLiteral(
            "该用户处于报停状态，没有注销，不需要注销恢复。恢复收看请在“报停管理”中办理“报停开通”。");
        break;
    case U::DPG:
    case U::DSG:
    case U::SGZ:
    case U::DYS:
        answer = QStringLiteral("该用户尚未开通（%1），没有注销，不需要注销恢复。").arg(shown);
        break;
    default: // moved, transferred, disconnected, cancelled
        answer = QStringLiteral("注销恢复暂不能在本系统办理。");
    }
    Msg::Info(answer, QStringLiteral("提示"), &frame);
}

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        {QStringLiteral("USER_ADD"), QString(), QStringLiteral("旧用户登记"), QString(), true,
         [](TZqModuleFrame& f) { App(f).UserDj_Old(raAdd); }},
        {QStringLiteral("DATE_EDIT"), QString(), QStringLiteral("资料变更"), QString(), true,
         [](TZqModuleFrame& f) { ChangeData(f); }},
        // No restoring operation is offered; the button says why it does nothing.
        {QStringLiteral("ZX_HF"), QString(), QStringLiteral("注销恢复"), QString(), true,
         [](TZqModuleFrame& f) { ExplainRestore(f); }},
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ShowXxzl(f.CurrentText(QStringLiteral("YHGL_ID"))); }},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

// The actions that work on a row of the list say so on an empty list.
QList<TModuleAction> ActionList()
{
    return TModuleAction::NeedRow(
        Actions(), {QStringLiteral("DATE_EDIT"), QStringLiteral("ZX_HF"), QStringLiteral("AcXXZL")},
        QStringLiteral("用户"));
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_USERPlugin"), QStringLiteral("用户档案管理"), ActionList());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
