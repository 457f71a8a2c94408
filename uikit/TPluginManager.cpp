/*
 * Loads plug-in libraries from a folder, runs each library's Register and keeps the TModulePlugin
 * objects that each library creates. While Register runs, loadingManager points at this manager
 * and m_registering at the library's entry, so the free function RegisterModulePlugin can reach
 * AddModulePlugin; outside loading it is ignored. UnloadPlugins tears down in reverse load order:
 * first the plug-in objects, then UnRegister, then the unload.
 */
#include "TPluginManager.h"

#include "TModulePlugin.h"
#include "TSDIAppServices.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace {
// It is saved and restored around each Register call, so a nested load by another manager gives
// control back to the outer manager afterwards.
TPluginManager* loadingManager = nullptr;
} // namespace

struct TPluginManager::Library
{
    std::unique_ptr<QLibrary> library;
    QString fileName;
    QString canonicalPath;
    TPluginEntryProc unRegister = nullptr;
    // Held as QPointers, so plug-in objects deleted elsewhere read as null and are skipped.
    QList<QPointer<TModulePlugin>> plugins;
};

TPluginManager::TPluginManager(QObject* owner) : QObject(owner), m_services(new TSDIAppServices(this)) {}

TPluginManager::~TPluginManager()
{
    UnloadPlugins();
}

QString TPluginManager::PluginFolder() const
{
    return m_folder;
}

void TPluginManager::SetPluginFolder(const QString& folder)
{
    m_folder = folder;
}

int TPluginManager::LoadPlugins()
{
    // Only the skips of the latest call are kept.
    m_skipped.clear();
    const QDir dir(m_folder);
    if (m_folder.isEmpty() || !dir.exists()) {
        qWarning() << "plug-in folder not found:" << m_folder;
        return 0;
    }
    int loaded = 0;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& file : files) {
        if (!QLibrary::isLibrary(file.fileName()))
            continue;
        // libx.so and the libx.so.1 it points to are one library.
        const QString canonical = file.canonicalFilePath();
        // Comparing canonical paths catches libraries loaded before, including another link that
        // resolves to the same file.
        const bool known = std::any_of(m_libraries.begin(), m_libraries.end(),
                                       [&](const auto& lib) { return lib->canonicalPath == canonical; });
        if (!known && LoadLibrary(file.absoluteFilePath()))
            ++loaded;
    }
    return loaded;
}

bool TPluginManager::LoadLibrary(const QString& path)
{
    auto entry = std::make_unique<Library>();
    entry->fileName = QFileInfo(path).fileName();
    entry->canonicalPath = QFileInfo(path).canonicalFilePath();
    entry->library = std::make_unique<QLibrary>(path);
    // Missing symbols show now, as a reason, rather than as a crash on first use.
    entry->library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!entry->library->load()) {
        Skip(path, entry->library->errorString());
        return false;
    }

    const auto registerProc = reinterpret_cast<TPluginEntryProc>(entry->library->resolve("Register"));
    entry->unRegister = reinterpret_cast<TPluginEntryProc>(entry->library->resolve("UnRegister"));
    if (!registerProc || !entry->unRegister) {
        QStringList missing;
        if (!registerProc)
            missing << QStringLiteral("Register");
        if (!entry->unRegister)
            missing << QStringLiteral("UnRegister");
        // A library lacking either entry point is not kept, so it is unloaded straight away.
        entry->library->unload();
        Skip(path, QStringLiteral("does not export %1").arg(missing.join(QStringLiteral(", "))));
        return false;
    }

    TPluginManager* const outer = loadingManager;
    loadingManager = this;
    // AddModulePlugin appends new plug-ins to m_registering, which is valid only while
    // registerProc runs.
    m_registering = entry.get();
    QString failure;
    // Exceptions are caught, so one failing plug-in does not abort the whole folder. The static
    // and member state is restored below in both outcomes.
    try {
        registerProc();
    } catch (const std::exception& ex) {
        failure = QStringLiteral("Register failed: %1").arg(QString::fromUtf8(ex.what()));
    } catch (...) {
        failure = QStringLiteral("Register failed");
    }
    m_registering = nullptr;
    loadingManager = outer;

    if (!failure.isEmpty()) {
        // What the half-run Register set up elsewhere is unknown, so the library stays mapped;
        // only its plug-in objects go.
        DestroyPlugins(*entry);
        Skip(path, failure);
        return false;
    }
    // Only libraries whose Register succeeded are kept, so UnloadPlugins calls UnRegister only for
    // them.
    m_libraries.push_back(std::move(entry));
    return true;
}

void TPluginManager::Skip(const QString& path, const QString& reason)
{
    const QString fileName = QFileInfo(path).fileName();
    qWarning().noquote() << "plug-in library" << fileName << "skipped:" << reason;
    m_skipped.append({fileName, reason});
}

void TPluginManager::DestroyPlugins(Library& library)
{
    // std::as_const keeps the list from detaching while the objects are deleted. Deleting a
    // plug-in object also deletes its frame.
    for (const QPointer<TModulePlugin>& plugin : std::as_const(library.plugins))
        delete plugin.data();
    library.plugins.clear();
}

void TPluginManager::UnloadPlugins()
{
    while (!m_libraries.empty()) {
        // The library loaded last goes first, the reverse of load order.
        Library& library = *m_libraries.back();
        // Frames and plug-in objects run the library's code: they go before the library.
        DestroyPlugins(library);
        try {
            library.unRegister();
        } catch (...) {
            qWarning() << "UnRegister of" << library.fileName << "failed";
        }
        if (!m_keepMapped)
            library.library->unload();
        m_libraries.pop_back();
    }
}

TSDIAppServices* TPluginManager::AppServices() const
{
    return m_services;
}

QStringList TPluginManager::LoadedLibraries() const
{
    QStringList names;
    for (const auto& library : m_libraries)
        names << library->fileName;
    return names;
}

QList<TSkippedLibrary> TPluginManager::SkippedLibraries() const
{
    return m_skipped;
}

QList<TModulePlugin*> TPluginManager::Plugins() const
{
    QList<TModulePlugin*> plugins;
    for (const auto& library : m_libraries) {
        for (const QPointer<TModulePlugin>& plugin : library->plugins) {
            if (plugin)
                plugins << plugin.data();
        }
    }
    return plugins;
}

TPluginManager* TPluginManager::Loading()
{
    return loadingManager;
}

TModulePlugin* TPluginManager::AddModulePlugin(const QString& name, const QString& caption,
                                               TModuleFrameFactory frameClass)
{
    // A blank name, including one of only whitespace, or an empty factory registers nothing.
    if (name.trimmed().isEmpty() || !frameClass) {
        qWarning() << "plug-in registration without name or frame ignored:" << name;
        return nullptr;
    }
    // The manager owns the plug-in as its QObject parent. The library entry also records it, so
    // the library's objects can be destroyed before the library unloads.
    auto* plugin = new TModulePlugin(name, caption, std::move(frameClass), this);
    m_registering->plugins.append(plugin);
    m_services->RegisterSDIPlugin(name, plugin);
    return plugin;
}

TModulePlugin* RegisterModulePlugin(const QString& name, const QString& caption,
                                    TModuleFrameFactory frameClass)
{
    // Non-null only during a Register call made by LoadLibrary.
    TPluginManager* manager = TPluginManager::Loading();
    if (!manager) {
        qWarning() << "RegisterModulePlugin outside plug-in loading ignored:" << name;
        return nullptr;
    }
    return manager->AddModulePlugin(name, caption, std::move(frameClass));
}
