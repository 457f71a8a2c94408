#include "TDbProblem.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QtEndian>

#include <sys/vfs.h>

#include <algorithm>
#include <atomic>

namespace {

// SQLite's primary result codes.
enum SqliteCode { kBusy = 5, kLocked = 6, kReadOnly = 8, kCorrupt = 11, kFull = 13, kNotADb = 26 };

std::atomic<quint64> givenFileSystem{0};

// Network file systems by their statfs type (linux/magic.h and the file systems' own sources):
// NFS, SMB, CIFS, SMB2, NCP, Coda, AFS (two), 9P, Ceph, Lustre.
constexpr quint64 kNetworkFileSystems[] = {0x6969,     0x517B,     0xFF534D42, 0xFE534D42,
                                           0x564C,     0x73757245, 0x5346414F, 0x6B414653,
                                           0x01021997, 0x00C36400, 0x0BD00BD0};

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

quint64 TDbProblem::FileSystemType(const QString& folder)
{
    if (const quint64 given = givenFileSystem.load())
        return given;
    struct statfs info
    {
    };
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return 0;
    return quint64(quint32(info.f_type));
}

bool TDbProblem::IsNetworkFileSystem(quint64 type)
{
    return std::find(std::begin(kNetworkFileSystems), std::end(kNetworkFileSystems), type) !=
           std::end(kNetworkFileSystems);
}

void TDbProblem::SetFileSystemType(quint64 type)
{
    givenFileSystem.store(type);
}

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
    if (IsNetworkFileSystem(FileSystemType(folder.absoluteFilePath())))
        return NetworkFolder;
    if (file.exists()) {
        if (!file.isFile())
            return Damaged;
        // Never taken for a new database: the register the office works in is elsewhere.
        if (file.size() == 0)
            return EmptyFile;
        if (truncatedOrForeign(path))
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
    case EmptyFile:
        return QStringLiteral("数据库文件是空的（0 字节），里面没有数据，可能是复制或恢复没有完成。"
                              "请让系统管理员从备份恢复数据库。") +
               file;
    case NewerSchema:
        return QStringLiteral("该数据库由更新版本的程序建立，请安装该版本的程序。本程序没有改动数据库。") +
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
    case NetworkFolder:
        return QStringLiteral("数据库文件在网络文件夹上，内置数据库不能这样使用：它的日志靠同一台计算机上的"
                              "共享内存协调，几台计算机同时使用时会互相看不到对方写入的数据并损坏文件。"
                              "请把数据库文件放在本机的磁盘上；几台计算机共用数据时，请改用数据库服务器"
                              "（SQL Server）。") +
               file;
    case None:
        break;
    }
    return QString();
}
