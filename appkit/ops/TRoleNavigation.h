#pragma once

#include "appkitops_export.h"

#include <QList>
#include <QString>
#include <QStringList>

// One group of a role's navigation and the navigation items under it, in the order shown.
struct TNavGroup
{
    QString Group;
    QStringList Items;
};

// The navigation layout of a role (Zq_Sys_Parameter_Role, business navigation).
class APPKITOPS_EXPORT TRoleNavigation
{
public:
    TRoleNavigation() = delete;

    // Replaces the role's layout, all or none. Requires the administration right and a role
    // that exists; a group needs a name. A group without items is not kept, as it shows nothing.
    static void Save(qint64 roleId, const QList<TNavGroup>& groups);
};
