// Plug-in "统计报表管理": statistics reports over a chosen period.
#include "TPluginHost.h"
#include "TStatModuleFrame.h"

OPSDESK_PLUGIN_EXPORT void Register()
{
    RegisterModulePlugin<statreports::TZqModuleFrame>(QStringLiteral("SYS_Statreports"),
                                                      QStringLiteral("统计报表管理"));
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
