#pragma once

#include "TIniFile.h"
#include "TModulePlugin.h"
#include "TPluginManager.h"
#include "TUtils.h"
#include "TZqCzy.h"
#include "TestDatabase.h"

#include <QSize>
#include <QTest>
#include <QWidget>

#include <memory>

// A program folder with a new database, the administrator logged in and the business plug-ins
// loaded from the built Plugin/ folder, as the main window has them.
class TLoadedPlugins
{
public:
    TLoadedPlugins()
    {
        CurCzy = czy.get();
        czy->InitZqxt();
        loggedIn = czy->Login(QStringLiteral("admin"), QStringLiteral("907140"));
        plugins->SetPluginFolder(QStringLiteral(OPSDESK_PLUGIN_DIR));
        plugins->LoadPlugins();
    }

    ~TLoadedPlugins()
    {
        client.reset();
        plugins->UnloadPlugins();
        plugins.reset();
        CurCzy = nullptr;
        czy.reset();
    }

    TModulePlugin* Plugin(const QString& name) const
    {
        for (TModulePlugin* plugin : plugins->Plugins()) {
            if (plugin->Name() == name)
                return plugin;
        }
        return nullptr;
    }

    // The frame of the plug-in the navigation names for the command, shown with that command.
    QWidget* ShowCommand(const QString& command)
    {
        const QString name = TIniFile(TUtils::MainIni()).ReadString(QStringLiteral("插件名称"), command);
        TModulePlugin* plugin = Plugin(name);
        if (!plugin)
            return nullptr;
        plugin->ShowView(client.get());
        plugin->Command(command);
        // As the main window does: the module shown hides the one shown before.
        for (TModulePlugin* other : plugins->Plugins()) {
            if (other->Frame() && other != plugin)
                other->Frame()->hide();
        }
        return plugin->Frame();
    }

    // The main window's view on screen, as a road test drives it; true once it is exposed.
    bool ShowClient(const QSize& size = QSize(1000, 700))
    {
        client->resize(size);
        client->show();
        return QTest::qWaitForWindowExposed(client.get());
    }

    TestDatabase db;
    std::unique_ptr<TZqCzy> czy = std::make_unique<TZqCzy>();
    std::unique_ptr<TPluginManager> plugins = std::make_unique<TPluginManager>();
    std::unique_ptr<QWidget> client = std::make_unique<QWidget>();
    bool loggedIn = false;
};
