#pragma once

#include "uikit_export.h"

#include "TPluginHost.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QLibrary;
class TModulePlugin;
class TSDIAppServices;

// A library of the plug-in folder that was not taken, and why.
struct TSkippedLibrary
{
    QString fileName;
    QString reason;
};

// Loads the plug-in libraries of one folder, lets each register its modules and keeps the
// plug-in objects and the application services that list them.
class UIKIT_EXPORT TPluginManager : public QObject
{
    Q_OBJECT
public:
    explicit TPluginManager(QObject* owner = nullptr);
    ~TPluginManager() override;

    QString PluginFolder() const;
    void SetPluginFolder(const QString& folder);

    // Loads every shared library of the plug-in folder (in file-name order) that exports
    // Register and UnRegister and calls its Register. A library that does not load, lacks
    // an export or fails in Register is left out, logged and listed in SkippedLibraries.
    // Libraries loaded before are not loaded again. Returns how many were loaded now.
    int LoadPlugins();
    // Destroys the plug-in objects and their frames, calls each library's UnRegister and
    // unloads it (unless KeepLibrariesMapped was called).
    void UnloadPlugins();
    // For the program's end: the plug-ins still go as in UnloadPlugins, but their libraries stay
    // mapped, and their static objects alive, for the ending process to take at once. Only for
    // a process that ends without running static destructors afterwards.
    void KeepLibrariesMapped() { m_keepMapped = true; }

    TSDIAppServices* AppServices() const;
    // File names of the libraries loaded, in load order.
    QStringList LoadedLibraries() const;
    // The libraries left out by the last LoadPlugins.
    QList<TSkippedLibrary> SkippedLibraries() const;
    // The plug-in objects made so far, in registration order.
    QList<TModulePlugin*> Plugins() const;

    // The manager whose folder is being loaded, that RegisterModulePlugin registers with.
    static TPluginManager* Loading();

private:
    struct Library;
    friend TModulePlugin* RegisterModulePlugin(const QString&, const QString&, TModuleFrameFactory);

    TModulePlugin* AddModulePlugin(const QString& name, const QString& caption,
                                   TModuleFrameFactory frameClass);
    bool LoadLibrary(const QString& path);
    void Skip(const QString& path, const QString& reason);
    void DestroyPlugins(Library& library);

    QString m_folder;
    TSDIAppServices* m_services;
    std::vector<std::unique_ptr<Library>> m_libraries;
    Library* m_registering = nullptr;
    QList<TSkippedLibrary> m_skipped;
    bool m_keepMapped = false;
};
