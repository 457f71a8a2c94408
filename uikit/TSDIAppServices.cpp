/*
 * Keeps an ordered list of name and plug-in pairs, each plug-in held through a QPointer so that a
 * destroyed one reads as null; listing and lookup skip such entries rather than removing them.
 */
#include "TSDIAppServices.h"

TSDIAppServices::TSDIAppServices(QObject* owner) : QObject(owner) {}

TSDIAppServices::~TSDIAppServices() = default;

void TSDIAppServices::RegisterSDIPlugin(const QString& name, QObject* plugin)
{
    // Objects that are not ISDIPlugin, null among them, are dropped without notice; a repeated
    // name is kept, and lookup finds the earliest.
    if (qobject_cast<ISDIPlugin*>(plugin))
        m_list.append({name, plugin});
}

QList<QPair<QString, QObject*>> TSDIAppServices::SDIPluginList() const
{
    QList<QPair<QString, QObject*>> list;
    for (const auto& [name, plugin] : m_list) {
        if (plugin)
            list.append({name, plugin.data()});
    }
    return list;
}

QObject* TSDIAppServices::FindSDIPlugin(const QString& name) const
{
    for (const auto& [entryName, plugin] : m_list) {
        if (plugin && entryName.compare(name, Qt::CaseInsensitive) == 0)
            return plugin;
    }
    return nullptr;
}
