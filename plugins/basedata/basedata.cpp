// Plug-in "基本资料管理": basic data: subscriber categories.
#include "TPluginHost.h"
#include "TZqModuleFrame.h"

namespace {

// The action list; an action whose operation is not offered yet is shown disabled.
QList<TModuleAction> Actions()
{
    return {
        // TZqDezuJbzl::Jbzl_Yhlb(raAdd): not offered yet
        TModuleAction::Pending(QStringLiteral("YHLB_ADD"), QStringLiteral(" 添加 ")),
        // TZqDezuJbzl::Jbzl_Yhlb(raEdit): not offered yet
        TModuleAction::Pending(QStringLiteral("YHLB_EDIT"), QStringLiteral(" 修改 ")),
        // TZqDezuJbzl::Jbzl_Yhlb(raDelete): not offered yet
        TModuleAction::Pending(QStringLiteral("YHLB_DEL"), QStringLiteral(" 删除 ")),
        // no operation
        TModuleAction::Pending(QStringLiteral("AcXXZL"), QStringLiteral("详细资料")),
        TModuleAction::Print(QStringLiteral("打印")),
    };
}

} // namespace

OPSDESK_PLUGIN_EXPORT void Register()
{
    TZqModuleFrame::Register(QStringLiteral("DEZU_JBZLPlugin"), QStringLiteral("基本资料管理"), Actions());
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
