#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

class ISDIPlugin;
class QWidget;
class TPluginManager;
class TSDIAppServices;

// Switches the main window's client panel between the views of the plug-ins and hands
// the plug-in shown the command of the navigation item that was clicked.
class TViewManager : public QObject
{
    Q_OBJECT
public:
    TViewManager(TPluginManager* pluginManager, QWidget* clientPanel, QObject* owner = nullptr);
    ~TViewManager() override;

    // Shows the view of the plug-in registered as pluginName and hands it item as its
    // command. When that plug-in is already shown only the command is handed over. When no
    // plug-in has that name the previous view is hidden and no plug-in is current, so the
    // panel is empty and a later request for the previous plug-in shows it again.
    // Nothing happens when any of the three is empty.
    void ShowView(const QString& group, const QString& item, const QString& pluginName);

    // Hides the shown view and forgets it, so the panel is empty (another operator took over).
    void HideCurrent();

    // Hands the shown plug-in its command again, so that its list reads the data anew (after
    // a restore, deletion or import changed the data under it).
    void Reload();

    // The plug-in objects the plug-in manager's application services collected.
    QList<QPair<QString, QObject*>> SDIPluginList() const;

    // The values of the last request that was not ignored.
    QString GroupCaption() const;
    QString ItemCaption() const;
    QString PluginName() const;
    // The plug-in whose view is shown; null before the first view and after an unknown name.
    ISDIPlugin* CurrentPlugin() const;

private:
    QPointer<TPluginManager> m_pluginManager;
    QPointer<QWidget> m_clientPanel;
    QPointer<TSDIAppServices> m_appServices;
    QString m_group;
    QString m_pluginName;
    QString m_item;
    QPointer<QObject> m_current;
};
