#pragma once

#include "appkitops_export.h"

#include <QString>

class IZqDbConnection;

struct TOptionListRecord
{
    qint64 Key = 0; // 0 when adding
    QString Name;
    QString Desc;
    QString Group;
    QString Level;
};

struct TOptionItemRecord
{
    qint64 Key = 0; // 0 when adding
    qint64 ListKey = 0;
    QString Name;
    QString Value;
    int Order = 0;
};

// The writes of the option-list editor (ZQS_APP_OptionList and its items). Each requires the
// administration right, runs in one transaction and raises TRefusal when a check fails.
class APPKITOPS_EXPORT TOptionLists
{
public:
    TOptionLists() = delete;

    // Adds or updates the list; its key. The name is required and unique.
    static qint64 SaveList(IZqDbConnection* db, const TOptionListRecord& list);
    // Deletes the list with its items.
    static void DeleteList(IZqDbConnection* db, qint64 key);
    // Adds or updates the item; its key. The name is required and unique within its list,
    // whose items become the section of that name in the option file.
    static qint64 SaveItem(IZqDbConnection* db, const TOptionItemRecord& item);
    static void DeleteItem(IZqDbConnection* db, qint64 key);
    // Exchanges the places of two items of one list.
    static void SwapItems(IZqDbConnection* db, qint64 first, qint64 second);
};
