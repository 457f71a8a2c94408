// Plug-in "基本资料管理": basic data: subscriber categories and the service-area tree.
#include "TModuleComponent.h"
#include "TPluginHost.h"
#include "TZqDezuJbzl.h"
#include "TZqModuleFrame.h"

namespace {

TZqDezuJbzl& App(TZqModuleFrame& frame)
{
    return ModuleComponent<TZqDezuJbzl>(frame);
}

// The action list.
QList<TModuleAction> Actions()
{
    return {
        {QStringLiteral("YHLB_ADD"), QString(), QStringLiteral(" 添加 "), QString(), true,
         [](TZqModuleFrame& f) { App(f).Jbzl_Yhlb(raAdd); }},
        {QStringLiteral("YHLB_EDIT"), QString(), QStringLiteral(" 修改 "), QString(), true,
         [](TZqModuleFrame& f) { App(f).Jbzl_Yhlb(raEdit); }},
        {QStringLiteral("YHLB_DEL"), QString(), QStringLiteral(" 删除 "), QString(), true,
         [](TZqModuleFrame& f) { App(f).Jbzl_Yhlb(raDelete); }},
        // The service areas that registrations choose from are basic data too.
        {QStringLiteral("AREA_EDIT"), QString(), QStringLiteral("服务区域"), QString(), true,
         [](TZqModuleFrame& f) { App(f).Jbzl_Area(); }},
        // A category has no detail window.
        TModuleAction::Pending(QStringLiteral("AcXXZL"), QStringLiteral("详细资料")),
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

// The actions that work on a row of the list say so on an empty list.
QList<TModuleAction> ActionList()
{
    return TModuleAction::NeedRow(Actions(), {QStringLiteral("YHLB_EDIT"), QStringLiteral("YHLB_DEL")},
                                  QStringLiteral("用户类别"));
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_JBZLPlugin"), QStringLiteral("基本资料管理"), ActionList());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
