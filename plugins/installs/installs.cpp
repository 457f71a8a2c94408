// Plug-in "报装管理": installation applications.
#include "TPluginHost.h"
#include "TZqDezuSfApp.h"
#include "TZqModuleFrame.h"

namespace {

// Each handler reaches the module's TZqDezuSfApp through Of, passing the frame and its main query.
TZqDezuSfApp& App(TZqModuleFrame& frame)
{
    return TZqDezuSfApp::Of(&frame, frame.adoQmain());
}

// The action list.
QList<TModuleAction> Actions()
{
    // Entries with the same second text are grouped under 新报装用户 or 派工未验收资料. Cancelling calls
    // UserBzGl with raDelete and every other step passes raAdd. The detail action passes the
    // YHGL_ID text of the current row.
    return {
        {QStringLiteral("AcBZSQ"), QStringLiteral("新报装用户"), QStringLiteral("报装申请"), QString(), true,
         [](TZqModuleFrame& f) { App(f).UserBzGl(raAdd); }},
        {QStringLiteral("AcQXSQ"), QStringLiteral("新报装用户"), QStringLiteral("取消申请"), QString(), true,
         [](TZqModuleFrame& f) { App(f).UserBzGl(raDelete); }},
        {QStringLiteral("AcPGSQ"), QStringLiteral("派工未验收资料"), QStringLiteral("派工申请"), QString(),
         true, [](TZqModuleFrame& f) { App(f).BzsgSq(raAdd); }},
        {QStringLiteral("AcSGCB"), QStringLiteral("派工未验收资料"), QStringLiteral("施工催办"), QString(),
         true, [](TZqModuleFrame& f) { App(f).BzsgCb(raAdd); }},
        {QStringLiteral("AcGCYS"), QStringLiteral("派工未验收资料"), QStringLiteral("工程验收"), QString(),
         true, [](TZqModuleFrame& f) { App(f).BzsgYs(raAdd); }},
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ShowXxzl(f.CurrentText(QStringLiteral("YHGL_ID"))); }},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

// The actions that work on a row of the list say so on an empty list.
QList<TModuleAction> ActionList()
{
    // AcBZSQ and Print are left out of the row check, so an application can be made on an empty
    // list. Cancel, dispatch, urge, acceptance and detail all need a selected subscriber row.
    return TModuleAction::NeedRow(Actions(),
                                  {QStringLiteral("AcQXSQ"), QStringLiteral("AcPGSQ"),
                                   QStringLiteral("AcSGCB"), QStringLiteral("AcGCYS"),
                                   QStringLiteral("AcXXZL")},
                                  QStringLiteral("报装用户"));
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_BZYWPlugin"), QStringLiteral("报装管理"), ActionList());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
