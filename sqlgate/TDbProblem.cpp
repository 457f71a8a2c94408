#include "TDbProblem.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QtEndian>

namespace {

// SQLite's primary result codes.
enum SqliteCode { kBusy = 5, kLocked = 6, kReadOnly = 8, kCorrupt = 11, kFull = 13, kNotADb = 26 };

bool writable(const QFileInfo& info)
{
    // A file marked read-only counts as such even for a user the system would let write.
    return info.isWritable() && info.permissions().testFlag(QFile::WriteOwner);
}

// A file with the header of the engine whose pages reach beyond its end was cut short.
bool truncatedOrForeign(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size == 0)
        return false; // an empty file becomes a new database
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return true;
    // Pages may still lie in the write-ahead log, which the header does not count.
    if (QFileInfo(path + QStringLiteral("-wal")).size() > 0)
        return false;
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    const quint32 pageSizeField = qFromBigEndian<quint16>(bytes + 16);
    const quint64 pageSize = pageSizeField == 1 ? 65536 : pageSizeField;
    const quint32 changeCounter = qFromBigEndian<quint32>(bytes + 24);
    const quint32 pageCount = qFromBigEndian<quint32>(bytes + 28);
    const quint32 validFor = qFromBigEndian<quint32>(bytes + 92);
    // The page count is only kept by writers that also keep the counter it is valid for.
    return pageCount > 0 && validFor == changeCounter && pageCount * pageSize > quint64(size);
}

} // namespace

TDbProblem::Kind TDbProblem::FromError(const QSqlError& error)
{
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    if (!numeric)
        return None;
    switch (code) {
    case kBusy:
    case kLocked:
        return Locked;
    case kReadOnly:
        return ReadOnlyFile;
    case kCorrupt:
    case kNotADb:
        return Damaged;
    case kFull:
        return Full;
    default:
        return None;
    }
}

TDbProblem::Kind TDbProblem::CheckFile(const QString& path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return MissingFolder;
    if (file.exists()) {
        if (!file.isFile() || truncatedOrForeign(path))
            return Damaged;
        if (!writable(file))
            return ReadOnlyFile;
    }
    // The journal beside the file needs a folder that may be written.
    if (!writable(folder))
        return ReadOnlyFolder;
    return None;
}

QString TDbProblem::Text(Kind kind, const QString& path)
{
    const QString file = path.isEmpty() ? QString() : QStringLiteral("\n数据库文件：") + path;
    switch (kind) {
    case MissingFolder:
        return QStringLiteral("找不到数据库所在的文件夹。请确认文件夹（或网络盘）是否存在、是否已连接。") +
               file;
    case Damaged:
        return QStringLiteral("数据库文件已损坏，或者它不是本系统的数据库，无法使用。"
                              "请让系统管理员从备份恢复数据库。") +
               file;
    case ReadOnlyFile:
        return QStringLiteral("数据库文件是只读的，数据无法保存。请让系统管理员给该文件写入权限。") + file;
    case ReadOnlyFolder:
        return QStringLiteral(
                   "数据库所在的文件夹不允许写入，数据库无法使用。请让系统管理员给该文件夹写入权限。") +
               file;
    case Locked:
        return QStringLiteral("数据库正被其他程序占用（锁定），暂时无法使用。请关闭占用它的程序后再试。") +
               file;
    case Full:
        return QStringLiteral("磁盘已满，数据无法保存。请清理磁盘空间后再试。") + file;
    case Waiting:
        return QStringLiteral("另一个工作站正在写入数据库，正在等待它完成。不想等待可按“取消”。");
    case Busy:
        return QStringLiteral("另一个工作站正在写入数据库，本次没有保存。页面上的内容已保留，请稍后再试。");
    case Cancelled:
        return QStringLiteral("数据库没有打开：已取消。");
    case None:
        break;
    }
    return QString();
}
