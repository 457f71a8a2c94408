#pragma once

#include "uikit_export.h"

#include "TModuleFrameBase.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>

class TModulePlugin;

// The plug-in contract. Every library in Plugin/ exports two functions without arguments:
//
//   OPSDESK_PLUGIN_EXPORT void Register()   { RegisterModulePlugin<TMyFrame>("name", "caption"); }
//   OPSDESK_PLUGIN_EXPORT void UnRegister() {}
//
// The host calls Register once after loading the library and UnRegister before unloading it.
#define OPSDESK_PLUGIN_EXPORT extern "C" Q_DECL_EXPORT

using TPluginEntryProc = void (*)();

// Makes a plug-in's module frame inside the given parent.
using TModuleFrameFactory = std::function<TModuleFrameBase*(QWidget* parent)>;

// What the view manager needs of a registered plug-in object.
class UIKIT_EXPORT ISDIPlugin
{
public:
    virtual ~ISDIPlugin();

    // The registration name.
    virtual QString Name() const = 0;
    // Shows the plug-in's view inside parent, filling it.
    virtual void ShowView(QWidget* parent) = 0;
    // Hands the view a command (a navigation item's caption); the result is informational.
    virtual QString Command(const QString& command) = 0;
    virtual void HideView() = 0;
};

#define ISDIPlugin_iid "{7C397668-F2F9-4502-A40D-59F6F8D8DD62}"
Q_DECLARE_INTERFACE(ISDIPlugin, ISDIPlugin_iid)

// The host's collection of plug-in objects by registration name.
class UIKIT_EXPORT ISDIAppServices
{
public:
    virtual ~ISDIAppServices();

    // Keeps the object under name when it offers ISDIPlugin; other objects are ignored.
    virtual void RegisterSDIPlugin(const QString& name, QObject* plugin) = 0;
};

#define ISDIAppServices_iid "{D6C12B1D-5BAA-4A5A-BF2C-E13CC3A294AB}"
Q_DECLARE_INTERFACE(ISDIAppServices, ISDIAppServices_iid)

// Called from a plug-in's Register: the host makes a plug-in object that shows frames made
// by frameClass and registers it with the application services under name. Returns that
// object (owned by the host), or nullptr when no plug-in folder is being loaded or the
// name or frame class is missing.
UIKIT_EXPORT TModulePlugin* RegisterModulePlugin(const QString& name, const QString& caption,
                                                 TModuleFrameFactory frameClass);

template <typename TFrame> TModulePlugin* RegisterModulePlugin(const QString& name, const QString& caption)
{
    return RegisterModulePlugin(name, caption, [](QWidget* parent) { return new TFrame(parent); });
}
