/*
 * Backs up and restores the database for both engines. For SQL Server it runs BACKUP and RESTORE
 * statements, with the database name and file passed as parameters. For the embedded engine,
 * Backup writes a VACUUM INTO snapshot. Restore does its work in a fixed order: it checks the
 * backup file through a read-only immutable connection, suspends pending reads, snapshots the live
 * database to a kept-aside file, copies the backup in with the SQLite backup API, and copies the
 * kept-aside snapshot back if the result fails its integrity check.
 */
#include "TDatabaseBackup.h"

#include "TDbError.h"
#include "TZqADOConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

#include <sqlite3.h>

namespace {

sqlite3* HandleOf(const QString& connectionName)
{
    const QVariant handle = QSqlDatabase::database(connectionName, false).driver()->handle();
    // A driver handle whose type name is not "sqlite3*" means another engine, so the call is
    // refused.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw TDbError(QStringLiteral("数据库连接不是嵌入式数据库。"));
    return *static_cast<sqlite3* const*>(handle.constData());
}

// A snapshot of the open database written to `file` through a new file beside it, so that a
// failure leaves an earlier backup as it was.
void SnapshotInto(TZqADOConnection& connection, const QString& file)
{
    const QString partial = file + QStringLiteral(".partial");
    // Any old partial file from an earlier failed run is removed first. VACUUM INTO only accepts a
    // target that is missing or empty, so the file is created empty and restricted to its owner
    // before the engine writes to it.
    QFile::remove(partial);
    // The copy holds every password hash and all business data: owner-only before the first byte.
    QFile empty(partial);
    if (!empty.open(QIODevice::WriteOnly) || !empty.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        throw TDbError(QStringLiteral("无法写入备份文件：") + file);
    empty.close();
    try {
        connection.Run(QStringLiteral("VACUUM INTO ?"), {partial});
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    // QFile::rename does not replace an existing file, so the old backup is removed first.
    QFile::remove(file);
    if (!QFile::rename(partial, file)) {
        QFile::remove(partial);
        throw TDbError(QStringLiteral("无法写入备份文件：") + file);
    }
}

// A read-only connection of its own on a backup file. The file is read as it lies, without the
// engine's journal or shared-memory files: a file refused leaves nothing beside it, and a backup
// stays one file.
class FileConnection
{
public:
    // Each instance gets its own UUID-based connection name. That lets CopyInto hold the
    // destination and a source connection together without a clash.
    explicit FileConnection(const QString& file)
        : m_name(QStringLiteral("backup-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        // The absolute path is made into a fully encoded file URI, so blanks or '?' in the path
        // cannot break it. immutable=1 makes the engine read the file without locks or journal
        // files, and QSQLITE_OPEN_URI is what makes the query part count.
        db.setDatabaseName(
            QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded) +
            QStringLiteral("?immutable=1"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        if (!db.open())
            throw TDbError(QStringLiteral("无法打开备份文件：") + file, QString(), db.lastError().text());
    }
    ~FileConnection()
    {
        // The QSqlDatabase copy made in the constructor is already gone here, so the connection
        // can be closed and removed.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    QString Name() const { return m_name; }

private:
    QString m_name;
};

// Returns an empty string when the statement fails or gives no row. Callers compare against "ok"
// or "1", so an empty result counts as a failure.
QString FirstValue(const QString& connectionName, const QString& sql)
{
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    if (!query.exec(sql) || !query.next())
        return QString();
    return query.value(0).toString();
}

// The file holds an intact database of this system.
void CheckBackupFile(const QString& file)
{
    if (!QFileInfo(file).isFile())
        throw TDbError(QStringLiteral("备份文件不存在：") + file);
    FileConnection check(file);
    // The first row of integrity_check is "ok" only for an intact database.
    if (FirstValue(check.Name(), QStringLiteral("PRAGMA integrity_check")) != QLatin1String("ok"))
        throw TDbError(QStringLiteral("备份文件已损坏或不是数据库：") + file);
    // The table ZQS_SCHEMA_VERSION must exist, so the count must be exactly 1.
    const QString tables = FirstValue(
        check.Name(),
        QStringLiteral(
            "select count(*) from sqlite_master where type='table' and name='ZQS_SCHEMA_VERSION'"));
    if (tables != QLatin1String("1"))
        throw TDbError(QStringLiteral("备份文件不是本系统的数据库：") + file);
}

// Copies the whole database of `sourceFile` into the open connection, in one step.
void CopyInto(const QString& connectionName, const QString& sourceFile)
{
    FileConnection source(sourceFile);
    sqlite3* destination = HandleOf(connectionName);
    sqlite3_backup* backup = sqlite3_backup_init(destination, "main", HandleOf(source.Name()), "main");
    if (!backup)
        throw TDbError(QStringLiteral("数据库正在使用，无法恢复。"), QString(),
                       QString::fromUtf8(sqlite3_errmsg(destination)));
    // A step of -1 copies every page in one call. finish is always called to release the backup
    // object, and the error text comes from the step's code unless the step completed.
    const int step = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE || finish != SQLITE_OK)
        throw TDbError(QStringLiteral("数据库恢复未能完成。"), QString(),
                       QString::fromUtf8(sqlite3_errstr(step != SQLITE_DONE ? step : finish)));
}

void BackupServer(TZqADOConnection& connection, const QString& databaseName, const QString& file)
{
    connection.Run(QStringLiteral("DECLARE @db sysname = ?, @file nvarchar(4000) = ?; "
                                  "BACKUP DATABASE @db TO DISK = @file WITH INIT"),
                   {databaseName, file});
}

void RestoreServer(TZqADOConnection& connection, const QString& databaseName, const QString& file)
{
    // The name is checked because it is spliced into the final USE statement; in the RESTORE it
    // travels only as a parameter.
    TZqADOConnection::CheckIdentifier(databaseName);
    // The connection leaves the database first, since RESTORE cannot replace a database that this
    // session is using.
    connection.Run(QStringLiteral("USE master"));
    connection.Run(QStringLiteral("DECLARE @db sysname = ?, @file nvarchar(4000) = ?; "
                                  "RESTORE DATABASE @db FROM DISK = @file "
                                  "WITH FILE = 1, REPLACE, RECOVERY, NOUNLOAD, STATS = 10"),
                   {databaseName, file});
    // The system's own database again, so that the program goes on working.
    connection.Run(QStringLiteral("USE ") + databaseName);
}

} // namespace

QString TDatabaseBackup::KeptAsideFile(const TZqADOConnection& connection)
{
    // The kept-aside copy lies beside the live file, for example data.db.before-restore. Each
    // restore overwrites the one before.
    return connection.DatabaseFile() + QStringLiteral(".before-restore");
}

void TDatabaseBackup::Backup(TZqADOConnection& connection, const QString& databaseName, const QString& file)
{
    if (connection.CurrentEngine() == TZqADOConnection::SqlServer) {
        BackupServer(connection, databaseName, file);
        return;
    }
    // Pending reads are suspended before VACUUM INTO takes its snapshot.
    connection.SuspendPendingReads();
    SnapshotInto(connection, file);
}

void TDatabaseBackup::Restore(TZqADOConnection& connection, const QString& databaseName, const QString& file)
{
    if (connection.CurrentEngine() == TZqADOConnection::SqlServer) {
        RestoreServer(connection, databaseName, file);
        return;
    }
    // The backup is checked before anything is suspended or overwritten, so a bad file leaves the
    // live database untouched.
    CheckBackupFile(file);
    connection.SuspendPendingReads();
    const QString keptAside = KeptAsideFile(connection);
    SnapshotInto(connection, keptAside);
    CopyInto(connection.ConnectionName(), file);
    if (FirstValue(connection.ConnectionName(), QStringLiteral("PRAGMA integrity_check")) !=
        QLatin1String("ok")) {
        CopyInto(connection.ConnectionName(), keptAside);
        throw TDbError(QStringLiteral("恢复后的数据库未通过检查，已保留原数据库。"));
    }
}

bool TDatabaseBackup::IsEmbeddedCopy(const QString& file)
{
    QFile f(file);
    // Reads the 16-byte SQLite file header, which includes its terminating NUL. A file shorter
    // than that fails.
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

QString TDatabaseBackup::NameBeside(const QString& file)
{
    const QFileInfo info(file);
    const QString base = info.path() + u'/' + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString name = file;
    // Returns the name itself when it is free or already an embedded copy. Otherwise it tries
    // numbered names: an existing non-database "d/db.bak" gives "d/db(1).bak", then "d/db(2).bak".
    // With completeBaseName, "a.tar.gz" becomes "a.tar(1).gz".
    for (int n = 1; QFileInfo::exists(name) && !IsEmbeddedCopy(name); ++n)
        name = base + QStringLiteral("(%1)").arg(n) + suffix;
    return name;
}
