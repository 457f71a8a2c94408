#pragma once

#include "uikit_export.h"

#include "TPluginHost.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

// The application services of the plug-in manager: while the plug-ins load it collects
// every registered plug-in object under its registration name. The objects are not owned.
class UIKIT_EXPORT TSDIAppServices : public QObject, public ISDIAppServices
{
    Q_OBJECT
    Q_INTERFACES(ISDIAppServices)
public:
    explicit TSDIAppServices(QObject* owner = nullptr);
    ~TSDIAppServices() override;

    void RegisterSDIPlugin(const QString& name, QObject* plugin) override;

    // The registered pairs in registration order; objects destroyed since are left out.
    QList<QPair<QString, QObject*>> SDIPluginList() const;
    // The first object registered under name, ignoring case; null when there is none.
    QObject* FindSDIPlugin(const QString& name) const;

private:
    QList<QPair<QString, QPointer<QObject>>> m_list;
};
