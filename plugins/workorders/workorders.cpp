// Plug-in "派工管理": construction dispatch and return.
#include "TModuleComponent.h"
#include "TPluginHost.h"
#include "TZqDezuSgyw.h"
#include "TZqModuleFrame.h"

namespace {

TZqDezuSgyw& App(TZqModuleFrame& frame)
{
    return ModuleComponent<TZqDezuSgyw>(frame);
}

// The action list.
QList<TModuleAction> Actions()
{
    return {
        {QStringLiteral("PG_ADD"), QString(), QStringLiteral("派工开单"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectSggl(raEdit, QStringLiteral("1")); }},
        {QStringLiteral("PG_EDIT"), QString(), QStringLiteral("修改派工单"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectSggl(raEdit, QStringLiteral("1")); }},
        {QStringLiteral("PG_DEL"), QString(), QStringLiteral("删除派工单"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectSggl(raDelete, QStringLiteral("1")); }},
        {QStringLiteral("PG_QR"), QString(), QStringLiteral("回单确认"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ExectSggl(raEdit, QStringLiteral("2")); }},
        // An installation order names its subscriber; other rows say they have none.
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), true,
         [](TZqModuleFrame& f) { App(f).ShowXxzl(f.CurrentText(QStringLiteral("YHGL_ID"))); }},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

// The actions that work on a row of the list say so on an empty list.
QList<TModuleAction> ActionList()
{
    return TModuleAction::NeedRow(Actions(),
                                  {QStringLiteral("PG_ADD"), QStringLiteral("PG_EDIT"),
                                   QStringLiteral("PG_DEL"), QStringLiteral("PG_QR"),
                                   QStringLiteral("AcXXZL")},
                                  QStringLiteral("施工单"));
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_PGYWPlugin"), QStringLiteral("派工管理"), ActionList());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
