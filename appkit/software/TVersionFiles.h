#pragma once

#include "appsoftware_export.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class TZqADOConnection;

// The exchange of upgrades with the supplier: the version file packed from the program folder,
// and upgrade files stored in the database with the marker of the newest one.
class APPSOFTWARE_EXPORT TVersionFiles
{
public:
    TVersionFiles() = delete;

    // The files of the program environment: those directly inside the program folder and its
    // folders sys, RePort, RePort/ZQ and ZqTjbb, in that order.
    static QStringList EnvironmentFiles();
    // The chosen name with ".gup" appended unless it already ends in "gup" (any case).
    static QString VersionFileName(const QString& chosen);
    // Packs the environment into a version file (names relative to the program folder).
    static bool DefineVersion(const QString& fileName);

    // The next key of the upgrade records as text ("1" for an empty table).
    static QString GetUpId();
    static QString GetUpId(TZqADOConnection& db);
    // Stores an upgrade file with its record and marks it as the newest, in one transaction;
    // the file is read once and checked whole first (TUpgradeFile), and an unreadable file
    // writes nothing. Raises TRefusal for a file that is no upgrade file of this system or
    // beyond its bounds and for an operator without the administration right; TDbError.
    // Takes up to a second: the window runs it beside it, on a connection of that thread.
    static void ImportUpgradeFile(TZqADOConnection& db, const QString& fileName,
                                  const QDateTime& now = QDateTime::currentDateTime());
    static void ImportUpgradeFile(const QString& fileName,
                                  const QDateTime& now = QDateTime::currentDateTime());
    // Whether the workstation `key` has not applied the newest imported upgrade yet.
    static bool IsUpDate(const QString& workstationKey);
};
