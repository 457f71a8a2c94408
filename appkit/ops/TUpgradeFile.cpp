#include "TUpgradeFile.h"

#include "ArchiveBlock.h"
#include "TBlobField.h"
#include "TDbError.h"
#include "TRefusal.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <sys/stat.h>
#include <zlib.h>

namespace {

const QByteArray kMarker("EC2\0", 4);
constexpr qint32 kLongestName = 1024;
const QByteArray kFileList("FILE:LIST");

// Reads the archive's little-endian numbers and names in place; a read past the end is no
// archive.
class Reader
{
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}

    qint32 Int()
    {
        Need(4);
        const qint32 value = qFromLittleEndian<qint32>(m_bytes.constData() + m_pos);
        m_pos += 4;
        return value;
    }
    // The next `count` bytes, left where they are.
    QByteArrayView Bytes(qint64 count)
    {
        Need(count);
        const QByteArrayView part(m_bytes.constData() + m_pos, count);
        m_pos += count;
        return part;
    }
    bool AtEnd() const { return m_pos == m_bytes.size(); }

private:
    void Need(qint64 count) const
    {
        if (count < 0 || m_pos + count > m_bytes.size())
            throw TRefusal(QString());
    }

    const QByteArray& m_bytes;
    qint64 m_pos = 0;
};

// Inflates blocks one after another into one buffer, with one zlib stream made once.
class BlockInflater
{
public:
    BlockInflater() : m_out(ArchiveBlock::BlockSize + 1, Qt::Uninitialized)
    {
        if (inflateInit(&m_zs) != Z_OK)
            throw TRefusal(QString());
    }
    ~BlockInflater() { inflateEnd(&m_zs); }
    BlockInflater(const BlockInflater&) = delete;
    BlockInflater& operator=(const BlockInflater&) = delete;

    // What the block unpacks to; -1 unless it is one whole zlib stream, all of the block, that
    // unpacks to at most a block.
    qint64 Size(QByteArrayView block)
    {
        if (inflateReset(&m_zs) != Z_OK)
            return -1;
        m_zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
        m_zs.avail_in = uInt(block.size());
        m_zs.next_out = reinterpret_cast<Bytef*>(m_out.data());
        m_zs.avail_out = uInt(m_out.size());
        const int rc = inflate(&m_zs, Z_FINISH);
        const qint64 written = m_out.size() - qint64(m_zs.avail_out);
        if (rc != Z_STREAM_END || m_zs.avail_in != 0 || written > ArchiveBlock::BlockSize)
            return -1;
        return written;
    }

private:
    z_stream m_zs{};
    QByteArray m_out;
};

// A version file names its files relative to the program folder; a file backup names them by
// their full paths (a drive on the systems that have one).
bool IsRelativeName(QByteArrayView name)
{
    return !name.isEmpty() && !name.startsWith('/') && !name.startsWith('\\') &&
           !(name.size() > 1 && name.at(1) == ':');
}

} // namespace

const qint64 TUpgradeFile::kMaxFileBytes = TBlobField::kMaxBytes;

void TUpgradeFile::Check(const QByteArray& bytes)
{
    const TRefusal notAnUpgrade(QStringLiteral("对不起，所选文件不是本系统的升级文件，没有导入！"));
    const TRefusal aBackup(QStringLiteral("对不起，所选文件是文件备份，不是本系统的升级文件，没有导入！"));
    const TRefusal damaged(QStringLiteral("对不起，所选升级文件已损坏，没有导入！"));
    bool backup = false;
    bool broken = false;
    try {
        Reader in(bytes);
        const qint32 titleLength = in.Int();
        if (titleLength < 0 || titleLength > kLongestName)
            throw notAnUpgrade;
        in.Bytes(titleLength);
        const qint32 total = in.Int();
        const qint32 fileCount = in.Int();
        if (total < 0 || fileCount < 1)
            throw notAnUpgrade;
        if (total > kMaxUnpackedBytes)
            throw TRefusal(QStringLiteral("对不起，升级文件的内容共 %1 MB，超过 %2 MB，没有导入！")
                               .arg(total / (1024 * 1024))
                               .arg(kMaxUnpackedBytes / (1024 * 1024)));
        BlockInflater inflater;
        qint64 unpacked = 0;
        qint32 files = 0;
        for (;;) {
            const qint32 nameLength = in.Int();
            if (nameLength == 0)
                break;
            if (nameLength < 0 || nameLength > kLongestName)
                throw notAnUpgrade;
            const QByteArrayView name = in.Bytes(nameLength);
            // A version file is one volume: a continuation on another disk is not one.
            if (name.startsWith("NEXT:DISK"))
                throw notAnUpgrade;
            in.Int(); // date
            if (in.Bytes(4) != kMarker)
                throw notAnUpgrade;
            if (name == kFileList || !IsRelativeName(name))
                backup = true;
            else
                ++files;
            // Blocks: a length (negative for one stored as it is), then its bytes; 0 ends them.
            qint64 last = ArchiveBlock::BlockSize;
            for (qint32 length = in.Int(); length != 0; length = in.Int()) {
                if (length > ArchiveBlock::BlockSize || length < -ArchiveBlock::BlockSize ||
                    last != ArchiveBlock::BlockSize)
                    broken = true;
                const QByteArrayView block = in.Bytes(length > 0 ? qint64(length) : -qint64(length));
                if (broken || backup)
                    continue;
                last = length > 0 ? inflater.Size(block) : block.size();
                unpacked += last;
                if (last < 0 || unpacked > total)
                    broken = true;
            }
            if (broken && !backup)
                throw damaged;
        }
        if (!in.AtEnd() || (!backup && files != fileCount))
            throw notAnUpgrade;
        if (!backup && (broken || unpacked != total))
            throw damaged;
    } catch (const TRefusal& refusal) {
        // A read past the end says nothing of its own.
        if (refusal.Message().isEmpty())
            throw notAnUpgrade;
        throw;
    }
    if (backup)
        throw aBackup;
}

QByteArray TUpgradeFile::Read(const QString& fileName)
{
    const TDbError unreadable(QStringLiteral("无法读取升级文件：") + fileName);
    // A pipe or device never ends: only regular files are read.
    if (!QFileInfo(fileName).isFile())
        throw unreadable;
    QFile file(fileName);
    struct stat status = {};
    if (!file.open(QIODevice::ReadOnly) || fstat(file.handle(), &status) != 0 || !S_ISREG(status.st_mode))
        throw unreadable;
    const TRefusal tooLarge(
        QStringLiteral("对不起，升级文件超过 %1 MB，没有导入！").arg(kMaxFileBytes / (1024 * 1024)));
    if (file.size() > kMaxFileBytes)
        throw tooLarge;
    // Read in place, bounded by what is read, not by the size the file claims: a file that turns
    // out longer than it said is not taken.
    QByteArray bytes(file.size(), Qt::Uninitialized);
    qint64 read = 0;
    for (qint64 part = 0;
         read < bytes.size() && (part = file.read(bytes.data() + read, bytes.size() - read)) > 0;)
        read += part;
    bytes.truncate(read);
    char more = 0;
    if (file.read(&more, 1) != 0)
        throw unreadable;
    if (file.error() != QFileDevice::NoError)
        throw unreadable;
    return bytes;
}
