#pragma once

#include "appkitops_export.h"

#include <QString>
#include <QStringList>

// The use flag and the three membership flags of a navigation group or item.
struct TNavFlags
{
    bool Use = true;
    bool Hhb = false;
    bool Bzb = false;
    bool Jbb = false;
};

// A navigation group (Section empty) or item of Zq_Sys_Parameter, of item type 0
// (navigation) or 1 (statistics).
struct TNavEntry
{
    int ItemType = 0;
    QString Section;
    QString Name;
    int Icon = 0; // items only
    TNavFlags Flags;
};

// The writes of the navigation-item editor. Each requires the administration right, runs in
// one transaction and raises TRefusal when a check fails, writing nothing.
class APPKITOPS_EXPORT TNavItems
{
public:
    TNavItems() = delete;

    static constexpr int kTopIcon = 87;

    // Adds the group or item at `position` of its list; names are unique within a type (groups)
    // or within a group (items), after trimming.
    static void Add(const TNavEntry& entry, int position);
    // Changes the group or item stored as (type, oldSection, oldName). A group's new caption
    // also becomes the section of its items, of either type.
    static void Edit(const QString& oldSection, const QString& oldName, const TNavEntry& entry);
    // Deletes one group row (its items stay) or one item.
    static void Delete(int itemType, const QString& section, const QString& name);
    // Numbers the groups (section empty) or the items of a group in the given order, from 1.
    static void SaveOrder(int itemType, const QString& section, const QStringList& names);

    static QString DuplicateText();
};
