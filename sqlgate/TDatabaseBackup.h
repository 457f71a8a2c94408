#pragma once

#include "sqlgate_export.h"

#include <QString>

class TZqADOConnection;

// A full backup of the system's database into one file, and the database restored from it.
// The embedded database is copied while the program runs (a consistent snapshot); a restore
// checks the file first, keeps the current database aside, and puts it back when the
// restored database does not pass its integrity check. SQL Server does both itself.
class SQLGATE_EXPORT TDatabaseBackup
{
public:
    TDatabaseBackup() = delete;

    // Writes the backup to `file`, replacing an earlier one. Raises TDbError.
    static void Backup(TZqADOConnection& connection, const QString& databaseName, const QString& file);
    // Replaces the database by the backup in `file`. Raises TDbError; the database is then
    // unchanged.
    static void Restore(TZqADOConnection& connection, const QString& databaseName, const QString& file);
    // True when `file` holds a copy of an embedded database (what Backup writes there).
    static bool IsEmbeddedCopy(const QString& file);
    // `file`, or the next free "name(n).ext" beside it when `file` holds something other than
    // a database copy: a backup never replaces another kind of file of the same name.
    static QString NameBeside(const QString& file);
    // Where the embedded database is kept aside during a restore.
    static QString KeptAsideFile(const TZqADOConnection& connection);
};
