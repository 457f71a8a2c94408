#pragma once

#include "sqlgate_export.h"

#include <QString>
#include <QStringList>

// The configuration-file store: local files (grid layouts, INI files of Sys/) kept whole in
// JB_ConfigFile so that every workstation can fetch the current copy. A file is stored under
// its path relative to the program folder in upper case ("SYS/用户档案管理.FMT"), so files of
// one name in different folders keep rows of their own; a row of the older form, the bare
// name, still serves a file that has no row of its own.
class SQLGATE_EXPORT TConfigFile
{
public:
    TConfigFile() = delete;

    // Brings the local file up to date from the table: written when the local file is missing
    // or its time differs from the stored LastUpdate, and then stamped with LastUpdate. A file
    // the table does not hold is uploaded. Returns the bytes written, or -1 when nothing was
    // written. A name without folder means Sys/ of the program folder.
    static int LoadConfigFile(const QString& fileName);
    // Uploads the local file (nothing when the name is empty or the file missing).
    static void SaveConfigFile(const QString& fileName);

    // Fetches every stored file whose name ends with `suffix` (any case) and whose local copy
    // is missing or differs; rows naming a place outside the program folder are skipped.
    // Returns the number of files written.
    static int FetchAll(const QString& suffix);

    // The local path a name stands for (see LoadConfigFile).
    static QString LocalPath(const QString& fileName);
    // The name a local file is stored under.
    static QString StoredName(const QString& localPath);
};
