#pragma once

#include "appkitops_export.h"

#include <QList>
#include <QString>
#include <QVariant>

class TDBAction;

// A public flag of Zq_Db_PuFlag as the flag dialogs hand it over.
struct TPublicFlag
{
    QVariant Key; // null when adding
    QString Group;
    QString Flag;
    QString Value;
    QString Describe;
    bool Locked = false; // not to be changed by operators other than administrators
};

// A changed value of the parameter dialog: by key, or by group and name when Key is null.
struct TFlagValue
{
    QVariant Key;
    QString Group;
    QString Flag;
    QString Value;
};

// The writes of public flags. An administrator may do anything; another operator may change
// only the value and description of a flag that is not locked. Values are checked by their
// kind. A refusal is raised as TRefusal and writes nothing.
class APPKITOPS_EXPORT TPublicFlags
{
public:
    TPublicFlags() = delete;

    // The checks of the typed values, for a window that asks a question before saving.
    static void Check(const TPublicFlag& flag);
    // Adds or updates the flag; its key. Names are stored trimmed and upper-cased.
    static QVariant Save(TDBAction* db, const TPublicFlag& flag);
    static void Delete(TDBAction* db, const QVariant& key);
    // Writes the values all or none; values equal to the stored ones are left alone.
    static void SaveValues(TDBAction* db, const QList<TFlagValue>& values);

    static QString LockedText();
};
