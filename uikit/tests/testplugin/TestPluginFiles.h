#pragma once

#include "TUtils.h"

#include <QDir>
#include <QFile>
#include <QString>

// The program's plug-in folder, as the main window sets it: <program folder>/Plugin.
inline QString TestPluginFolder()
{
    return TUtils::AppPath() + QStringLiteral("Plugin");
}

// Copies a built library into the program's plug-in folder under fileName.
inline bool InstallTestLibrary(const QString& builtFile, const QString& fileName)
{
    QDir().mkpath(TestPluginFolder());
    return QFile::copy(builtFile, TestPluginFolder() + u'/' + fileName);
}

// The test plug-in with its two modules "测试模块" and "OtherModule".
inline bool InstallTestPlugin()
{
    return InstallTestLibrary(QStringLiteral(TEST_PLUGIN_MODULE), QStringLiteral("libtestmodule.so"));
}
