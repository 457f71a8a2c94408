#include "TUpgradeFile.h"

#include "TRefusal.h"

#include <QtEndian>

namespace {

const QByteArray kMarker("EC2\0", 4);
constexpr qint32 kLongestName = 1024;
const QByteArray kFileList("FILE:LIST");

// Reads the archive's little-endian numbers and names; a read past the end is no archive.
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
    QByteArray Bytes(qint64 count)
    {
        Need(count);
        const QByteArray part = m_bytes.mid(m_pos, count);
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

// A version file names its files relative to the program folder; a file backup names them by
// their full paths (a drive on the systems that have one).
bool IsRelativeName(const QByteArray& name)
{
    return !name.isEmpty() && !name.startsWith('/') && !name.startsWith('\\') &&
           !(name.size() > 1 && name.at(1) == ':');
}

} // namespace

void TUpgradeFile::Check(const QByteArray& bytes)
{
    const TRefusal notAnUpgrade(QStringLiteral("对不起，所选文件不是本系统的升级文件，没有导入！"));
    const TRefusal aBackup(QStringLiteral("对不起，所选文件是文件备份，不是本系统的升级文件，没有导入！"));
    bool backup = false;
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
        qint32 files = 0;
        for (;;) {
            const qint32 nameLength = in.Int();
            if (nameLength == 0)
                break;
            if (nameLength < 0 || nameLength > kLongestName)
                throw notAnUpgrade;
            const QByteArray name = in.Bytes(nameLength);
            // A version file is one volume: a continuation on another disk is not one.
            if (name.startsWith("NEXT:DISK"))
                throw notAnUpgrade;
            in.Int(); // date
            if (in.Bytes(4) != kMarker)
                throw notAnUpgrade;
            for (qint32 chunk = in.Int(); chunk != 0; chunk = in.Int())
                in.Bytes(chunk > 0 ? qint64(chunk) : -qint64(chunk));
            if (name == kFileList || !IsRelativeName(name))
                backup = true;
            else
                ++files;
        }
        if (!in.AtEnd() || (!backup && files != fileCount))
            throw notAnUpgrade;
    } catch (const TRefusal&) {
        throw notAnUpgrade;
    }
    if (backup)
        throw aBackup;
}
