/*
 * Records a snapshot of a database file's state after a clean close and compares it at a later
 * check. The snapshot holds a marker line, the size and modification time of the file, of its
 * "-wal" and "-journal" files ("-" when absent or empty), and its first 100 bytes in hex. Record
 * writes it atomically with QSaveFile next to the database, readable by the owner only. Unchanged
 * holds only when the stored text equals the current state. An unreadable part ("?") or a failed
 * write removes the record.
 */
#include "TCleanClose.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStringList>

#include <filesystem>
#include <system_error>

Q_DECLARE_LOGGING_CATEGORY(lcSql)

namespace {

// Size and modification time (nanoseconds) of a file; an absent or empty journal is "-".
QString fileState(const QString& path, bool journal)
{
    std::error_code error;
    const std::filesystem::path p(path.toStdU16String());
    const auto size = std::filesystem::file_size(p, error);
    // An empty journal counts as absent, so a journal truncated to zero matches a missing one.
    if (error || (journal && size == 0))
        return QStringLiteral("-");
    const auto time = std::filesystem::last_write_time(p, error);
    if (error)
        return QStringLiteral("?");
    return QStringLiteral("%1 %2").arg(qulonglong(size)).arg(qlonglong(time.time_since_epoch().count()));
}

// The header holds the page count and, outside the WAL journal, a counter of the writes.
QString header(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.read(100).toHex());
}

QString currentState(const QString& databaseFile)
{
    const QString state = fileState(databaseFile, false);
    // A "-" here means the database file is missing, which gives an empty state.
    if (state.size() < 2)
        return {};
    return QStringList{QStringLiteral("opsdesk clean close 1"), state,
                       fileState(databaseFile + QStringLiteral("-wal"), true),
                       fileState(databaseFile + QStringLiteral("-journal"), true), header(databaseFile)}
        .join(u'\n');
}

} // namespace

QString TCleanClose::RecordFile(const QString& databaseFile)
{
    return databaseFile + QStringLiteral(".closed");
}

bool TCleanClose::Record(const QString& databaseFile)
{
    const QString state = currentState(databaseFile);
    // A "?" means a time or the header could not be read; the record is removed so an older one
    // cannot match later.
    if (state.isEmpty() || state.contains(u'?')) {
        Forget(databaseFile);
        return false;
    }
    QSaveFile out(RecordFile(databaseFile));
    if (!out.open(QIODevice::WriteOnly) || out.write(state.toLatin1()) < 0 || !out.commit()) {
        qCWarning(lcSql) << "record of the clean close not written:" << out.fileName() << out.errorString();
        Forget(databaseFile);
        return false;
    }
    QFile::setPermissions(out.fileName(), QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

bool TCleanClose::Unchanged(const QString& databaseFile)
{
    QFile in(RecordFile(databaseFile));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // At most 4096 bytes are read, so a longer record never matches.
    const QByteArray recorded = in.read(4096);
    const QString state = currentState(databaseFile);
    return !state.isEmpty() && !state.contains(u'?') && recorded == state.toLatin1();
}

void TCleanClose::Forget(const QString& databaseFile)
{
    // A failed removal is ignored.
    QFile::remove(RecordFile(databaseFile));
}
