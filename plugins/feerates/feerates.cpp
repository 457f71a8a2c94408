// Plug-in "收费标准管理": business types, fee items and the fee standards per business type and
// subscriber category.
#include "TPluginHost.h"
#include "TZqSfbzFrame.h"

OPSDESK_PLUGIN_EXPORT void Register()
{
    RegisterModulePlugin<TZqSfbzFrame>(QStringLiteral("DEZU_SFBZPlugin"), QStringLiteral("收费标准管理"));
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
