/*
 * Tracks which plug-in view fills the client panel and forwards the clicked navigation item to it
 * as a command. ShowView, HideCurrent and Reload all go through CurrentPlugin, which casts the
 * remembered object to ISDIPlugin on each call.
 */
#include "TViewManager.h"

#include "TPluginManager.h"
#include "TSDIAppServices.h"

#include <QWidget>

TViewManager::TViewManager(TPluginManager* pluginManager, QWidget* clientPanel, QObject* owner)
    : QObject(owner), m_pluginManager(pluginManager), m_clientPanel(clientPanel),
      m_appServices(pluginManager ? pluginManager->AppServices() : nullptr)
{}

TViewManager::~TViewManager() = default;

void TViewManager::ShowView(const QString& group, const QString& item, const QString& pluginName)
{
    if (group.isEmpty() || item.isEmpty() || pluginName.isEmpty())
        return;
    // The request is recorded before the lookup, so the getters report it even when no view
    // results.
    m_group = group;
    m_item = item;
    m_pluginName = pluginName;

    ISDIPlugin* current = CurrentPlugin();
    if (current && current->Name() == pluginName) {
        current->Command(item);
        return;
    }
    if (current)
        current->HideView();

    // An unknown name leaves no plug-in current: a hidden view must not stay the one that
    // later requests for its plug-in only send commands to.
    m_current = m_appServices ? m_appServices->FindSDIPlugin(pluginName) : nullptr;
    ISDIPlugin* next = CurrentPlugin();
    // Without a panel to show in, the plug-in that was found is not kept current either.
    if (!next || !m_clientPanel) {
        m_current = nullptr;
        return;
    }
    next->ShowView(m_clientPanel);
    next->Command(item);
}

void TViewManager::HideCurrent()
{
    if (ISDIPlugin* current = CurrentPlugin())
        current->HideView();
    m_current = nullptr;
    m_group.clear();
    m_item.clear();
    m_pluginName.clear();
}

void TViewManager::Reload()
{
    if (ISDIPlugin* current = CurrentPlugin(); current && !m_item.isEmpty())
        current->Command(m_item);
}

QList<QPair<QString, QObject*>> TViewManager::SDIPluginList() const
{
    return m_appServices ? m_appServices->SDIPluginList() : QList<QPair<QString, QObject*>>();
}

QString TViewManager::GroupCaption() const
{
    return m_group;
}

QString TViewManager::ItemCaption() const
{
    return m_item;
}

QString TViewManager::PluginName() const
{
    return m_pluginName;
}

ISDIPlugin* TViewManager::CurrentPlugin() const
{
    // Null when nothing is current, when the object has been destroyed, or when it does not
    // implement ISDIPlugin.
    return qobject_cast<ISDIPlugin*>(m_current.data());
}
