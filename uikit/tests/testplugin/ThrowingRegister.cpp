// A plug-in whose Register fails half way, after one module was registered.
#include "TPluginHost.h"

#include <stdexcept>

OPSDESK_PLUGIN_EXPORT void Register()
{
    RegisterModulePlugin<TModuleFrameBase>(QStringLiteral("HalfRegistered"), QStringLiteral("半注册"));
    throw std::runtime_error("no database");
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}
