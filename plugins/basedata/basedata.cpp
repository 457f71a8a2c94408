// Plug-in "基本资料管理": basic data: subscriber categories.
#include "TPluginHost.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // TZqDezuJbzl::Jbzl_Yhlb(raAdd): not offered yet
        {QStringLiteral("YHLB_ADD"), QString(), QStringLiteral(" 添加 "), QString(), true, {}},
        // TZqDezuJbzl::Jbzl_Yhlb(raEdit): not offered yet
        {QStringLiteral("YHLB_EDIT"), QString(), QStringLiteral(" 修改 "), QString(), true, {}},
        // TZqDezuJbzl::Jbzl_Yhlb(raDelete): not offered yet
        {QStringLiteral("YHLB_DEL"), QString(), QStringLiteral(" 删除 "), QString(), true, {}},
        // no operation
        {QStringLiteral("AcXXZL"), QString(), QStringLiteral("详细资料"), QString(), true, {}},
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_JBZLPlugin"), QStringLiteral("基本资料管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
