/*
 * Writes a list of files into a single- or multi-volume archive and restores them, with progress,
 * cancel and disk-change callbacks. A backup gathers files from masks, can prepend a file list,
 * writes a header and then each file as marker-framed zlib or raw blocks, and starts a new volume
 * when MaxSize is near. A restore takes a lock, replays any earlier journal and reads the header.
 * It unpacks the chosen files into a staging folder beside the targets, checks every target,
 * journals a commit and only then renames the files into place, undoing every move when one fails.
 */
#include "TBackupFile.h"

#include "ArchiveBlock.h"
#include "DosDateTime.h"
#include "TArchiveError.h"
#include "TArchivePrompts.h"

#include "TUtils.h"
#include "TextCodec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QUrl>
#include <QtEndian>

#include <cstdio>
#include <limits>
#include <unistd.h>

namespace {

// Every run of a file's data starts with this four-byte marker; IsArchive and DeCompress check for
// it.
const QByteArray Marker("EC2\0", 4);
// Stored name of the prepended file list; it is not counted among the header's files.
const QString FileListName = QStringLiteral("FILE:LIST");
// A name starting with this and followed by a three-digit number, e.g. NEXT:DISK002, ends a volume
// and names the next one.
const QString NextDiskName = QStringLiteral("NEXT:DISK");
// Longest name ReadName accepts, so a damaged length cannot make it read a huge amount.
constexpr int MaxNameLength = 32768;
// The file list is read whole: no list of a backup comes near this.
constexpr qint64 MaxFileListBytes = 32LL * 1024 * 1024;

// What the operator reads when an archive is not as its layout says.
TArchiveError Damaged(const QString& what)
{
    return TArchiveError(TArchiveError::CannotReadArchive, QStringLiteral("备份文件已损坏：") + what);
}
// Room kept free at a volume's end: one raw block with its length word, plus 100 bytes for the
// block terminator and the next-disk entry.
constexpr qint32 VolumeReserve = ArchiveBlock::BlockSize + 100;

int ZlibLevel(TBackupFile::TCompressionLevel level)
{
    // At level 0 the stream of a full block is larger than the block, so Compress declines and the
    // block is stored raw.
    switch (level) {
    case TBackupFile::clFastest:
        return 1;
    case TBackupFile::clNone:
        return 0;
    case TBackupFile::clMax:
        return 9;
    case TBackupFile::clDefault:
        break;
    }
    return -1;
}

void WriteBytes(QIODevice& out, const QByteArray& bytes)
{
    // A short write, as on a full disk, stops the backup with CannotWriteArchive.
    if (out.write(bytes) != bytes.size())
        throw TArchiveError(TArchiveError::CannotWriteArchive);
}

void WriteInt(QIODevice& out, qint32 value)
{
    // Archive integers are four-byte little-endian, whatever the host's byte order.
    const qint32 le = qToLittleEndian(value);
    WriteBytes(out, QByteArray(reinterpret_cast<const char*>(&le), 4));
}

void WriteText(QIODevice& out, const QString& text)
{
    // The prefix is the GB18030 byte length, not the character count.
    const QByteArray bytes = TextCodec::ToGb18030(text);
    WriteInt(out, qint32(bytes.size()));
    WriteBytes(out, bytes);
}

QByteArray ReadBytes(QIODevice& in, qint64 size)
{
    const QByteArray bytes = in.read(size);
    if (bytes.size() != size)
        throw Damaged(QStringLiteral("在第 %1 字节处意外结束，文件不完整").arg(in.pos()));
    return bytes;
}

qint32 ReadInt(QIODevice& in)
{
    return qFromLittleEndian<qint32>(ReadBytes(in, 4).constData());
}

QString ReadName(QIODevice& in, qint32 length)
{
    // Callers refuse negative lengths before calling; only an overlong one is refused here.
    if (length > MaxNameLength)
        throw Damaged(QStringLiteral("文件名长度错误（%1 字节）").arg(length));
    return TextCodec::FromGb18030(ReadBytes(in, length));
}

QString VolumeName(const QString& archiveName, int number)
{
    const QFileInfo info(archiveName);
    // The number replaces the last extension: backup.arc gives backup.002 for volume 2 and
    // backup.a.b gives backup.a.002; a name without a dot just gains the extension.
    const QString base = info.fileName().contains(u'.') ? info.completeBaseName() : info.fileName();
    return info.dir().filePath(base + QStringLiteral(".%1").arg(number, 3, 10, QLatin1Char('0')));
}

// Archives carry configuration with its stored secrets: owner-only before the first byte.
void OpenVolumeForWriting(QFile& volume)
{
    // An existing file of that name is truncated; if the owner-only permissions cannot be set,
    // nothing is written.
    if (!volume.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !volume.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        throw TArchiveError(TArchiveError::CannotWriteArchive, volume.fileName());
}

bool IsRecursive(const QString& line)
{
    // A mask line ending in " /s", in any case, also searches every subfolder.
    return line.trimmed().endsWith(QLatin1String(" /s"), Qt::CaseInsensitive);
}

QString AbsoluteMask(const QString& mask)
{
    QString path = mask.trimmed();
    path.replace(u'\\', u'/');
    return TUtils::ResolvePath(path);
}

void GatherInto(const QString& line, const QString& excluded, QStringList& gathered)
{
    const bool recursive = IsRecursive(line);
    const QString mask = AbsoluteMask(recursive ? line.trimmed().chopped(3) : line);
    const QFileInfo maskInfo(mask);
    const QDir dir = maskInfo.dir();
    const QString pattern = maskInfo.fileName();
    // Subfolders, hidden ones included, are searched first in name order, so their files come
    // before the folder's own; each keeps the suffix, so the whole tree is covered.
    if (recursive) {
        const QStringList subDirs =
            dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QString& sub : subDirs)
            GatherInto(dir.filePath(sub) + u'/' + pattern + QStringLiteral(" /s"), excluded, gathered);
    }
    const QFileInfoList files =
        dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString path = file.absoluteFilePath();
        // The excluded path, the archive being written, is never gathered into itself.
        if (path.compare(excluded, Qt::CaseInsensitive) == 0)
            continue;
        // A file matched by two masks, or spelled two ways, is taken only once.
        const bool known = std::any_of(gathered.cbegin(), gathered.cend(), [&](const QString& p) {
            return p.compare(path, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            gathered << path;
    }
}

bool HasParentStep(const QString& path)
{
    // Only a whole ".." segment counts: "a/../b" has one, "a..b" does not.
    return path.split(u'/').contains(QStringLiteral(".."));
}

QString StripDrive(QString path)
{
    // A drive letter and any leading slashes go: C:/data/a.txt and /data/a.txt both give
    // data/a.txt.
    if (path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter())
        path = path.mid(2);
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    return path;
}

// Where `path` really is: the folder nearest to it that exists, resolved through links, and the
// rest of the path (folders a restore is still to make). Empty when a link on the way leads nowhere.
QString RealPlace(const QString& path)
{
    QFileInfo info(path);
    QString rest;
    // Climbs until an entry exists or is a link, even a dangling one, or the root is reached,
    // collecting the missing names: /mnt/r/new/a.txt with only /mnt/r present gives rest
    // /new/a.txt.
    while (!info.exists() && !info.isSymLink() && info.absolutePath() != info.absoluteFilePath()) {
        rest.prepend(u'/' + info.fileName());
        info = QFileInfo(info.absolutePath());
    }
    // canonicalFilePath resolves every link and is empty for a dangling one, which empties the
    // whole answer.
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? QString() : real + rest;
}

bool LiesWithin(const QString& path, const QString& root)
{
    const QString realRoot = RealPlace(root);
    if (realRoot.isEmpty())
        return false;
    // A path that is itself a link is refused rather than followed.
    if (QFileInfo(path).isSymLink())
        return false;
    const QString real = RealPlace(path);
    // The trailing slash keeps /data/r2 from counting as inside /data/r.
    return !real.isEmpty() && (real == realRoot || real.startsWith(realRoot + u'/'));
}

QString OutsideText(const QString& stored, const QString& root)
{
    return QStringLiteral("“%1”不在“%2”之内，不予恢复").arg(stored, root);
}

// A file is written only where no folder below `root` on its way is a link and its real place
// stays under `root`: a link planted in the restore folder never leads a file out of it.
void CheckPlace(const QString& stored, const QString& target, const QString& root)
{
    // Three tests in turn: a lexical one on cleaned paths, a walk that refuses a link at any step
    // including the target itself, and the real-place test of LiesWithin.
    const QString base = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    const QString path = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    // The target must lie strictly below root; root itself does not qualify.
    if (!path.startsWith(base + u'/'))
        throw TArchiveError(TArchiveError::CannotReadArchive, OutsideText(stored, root));
    QString walked = base;
    // Named as the file would be written (the stored name is lower case), below the folder as chosen.
    const QString below = path.mid(base.size() + 1);
    for (const QString& part : below.split(u'/')) {
        walked += u'/' + part;
        if (QFileInfo(walked).isSymLink())
            throw TArchiveError(TArchiveError::CannotReadArchive,
                                QStringLiteral("“%1”要经过链接“%2”，不予恢复").arg(below, walked));
    }
    if (!LiesWithin(path, base))
        throw TArchiveError(TArchiveError::CannotReadArchive, OutsideText(stored, root));
}

QByteArray Encoded(const QString& path)
{
    // Percent-encoding leaves no space in a path, so the journal's space-separated words split
    // back exactly.
    return QUrl::toPercentEncoding(path);
}

QString Decoded(const QByteArray& text)
{
    return QUrl::fromPercentEncoding(text);
}

// The name of the file a replaced target is kept under until the restore is through.
QString KeptName(const QString& temporary)
{
    // It lies in the staging folder next to the unpacked file, so removing that folder removes it
    // too.
    return temporary + QStringLiteral(".old");
}

bool Rename(const QString& from, const QString& to)
{
    // std::rename replaces an existing destination and fails across filesystems, which is why the
    // staging folder sits on the targets' disk.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Stages of an unpacked file's way into place: the old target moved aside, the new one moved in.
bool MoveInPlace(const QString& temporary, const QString& target, qint32 dosDate, bool* hadOld)
{
    *hadOld = QFileInfo::exists(target) || QFileInfo(target).isSymLink();
    // A dangling link at the target also counts as an old file and is moved aside, not followed.
    if (*hadOld && !Rename(target, KeptName(temporary)))
        return false;
    // When the new file cannot move in, the old one is put back and the target is as before.
    if (!Rename(temporary, target)) {
        if (*hadOld)
            Rename(KeptName(temporary), target);
        return false;
    }
    QFile restored(target);
    // The stored DOS time becomes the modification time; if the file cannot be opened, only the
    // time is lost.
    if (restored.open(QIODevice::ReadWrite))
        restored.setFileTime(DosDateTime::ToDateTime(dosDate), QFileDevice::FileModificationTime);
    return true;
}

// A staging folder is ours by its name; only such a folder is ever removed whole.
bool IsStagingFolder(const QString& folder)
{
    // Only a real folder, not a link to one, whose name ends in .restoring qualifies, so a journal
    // line naming anything else removes nothing.
    return folder.endsWith(QStringLiteral(".restoring")) && QFileInfo(folder).isDir() &&
           !QFileInfo(folder).isSymLink();
}

void RemoveStagingFolder(const QString& folder)
{
    if (IsStagingFolder(folder))
        QDir(folder).removeRecursively();
}

} // namespace

// A restore in progress is written down before its files are: every unpacked file before it is
// made, then "commit" once all are whole. A restore cut short (a crash, a kill) is finished from
// it or its unpacked files removed, the next time a restore runs or the program starts.
class TBackupFile::Journal
{
public:
    // The journal sits next to the program path, and the .lock file beside it lets only one
    // restore run at a time.
    static QString FileName() { return TUtils::AppPath() + QStringLiteral(".restore-journal"); }

    Journal() : m_lock(FileName() + QStringLiteral(".lock")) { m_lock.setStaleLockTime(0); }

    // False when another program is restoring right now.
    bool Start()
    {
        // tryLock(0) does not wait: a lock held elsewhere answers false at once.
        if (!m_lock.tryLock(0))
            return false;
        // An interrupted restore is finished or undone before this one truncates the journal.
        Recover();
        m_file.setFileName(FileName());
        // Failing to open it or to make it owner-only aborts the restore with CannotReadFile.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            !m_file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
            throw TArchiveError(TArchiveError::CannotReadFile, FileName());
        return true;
    }

    // The folder the files are unpacked into, written down before it is made.
    void Stage(const QString& folder) { Write("stage " + Encoded(folder) + '\n', true); }
    void Add(const Pending& pending);
    // Once this line is on disk, Recover moves the unpacked files into place instead of discarding
    // them.
    void MarkCommit() { Write("commit\n", true); }

    void Finish()
    {
        // The journal is removed while still locked, so whoever locks next finds nothing to
        // recover.
        m_file.close();
        QFile::remove(FileName());
        m_lock.unlock();
    }

    // Finishes or undoes what an interrupted restore left; the lock is held by the caller.
    static void Recover();

private:
    void Write(const QByteArray& line, bool sync)
    {
        // With sync set, fsync forces the line onto disk; stage and commit lines use it, file
        // lines are only flushed.
        if (m_file.write(line) != line.size() || !m_file.flush() || (sync && ::fsync(m_file.handle()) != 0))
            throw TArchiveError(TArchiveError::CannotReadFile, FileName());
    }

    QLockFile m_lock;
    QFile m_file;
};

struct TBackupFile::Source
{
    QString path;       // the file to read
    QString storedName; // the name written to the archive
    // Size when gathered; WriteChunks archives no more than this.
    qint64 size = 0;
};

struct TBackupFile::Pending
{
    QString temporary; // the unpacked file in the staging folder
    // OnFileRestored may change this after unpacking, so it is checked again before commit.
    QString target;
    qint32 dosDate = 0;
    QString stored; // the name in the archive
};

void TBackupFile::Journal::Add(const Pending& pending)
{
    // Line shape: file, DOS date, temporary, target, with the names percent-encoded; the stored
    // name is not journaled.
    Write("file " + QByteArray::number(pending.dosDate) + ' ' + Encoded(pending.temporary) + ' ' +
              Encoded(pending.target) + '\n',
          false);
}

void TBackupFile::Journal::Recover()
{
    QFile journal(FileName());
    if (!journal.open(QIODevice::ReadOnly))
        return;
    QList<Pending> files;
    QStringList stages;
    bool committed = false;
    while (!journal.atEnd()) {
        // A line of no known shape, such as a torn last line, is ignored.
        const QList<QByteArray> words = journal.readLine().trimmed().split(' ');
        if (words.size() == 1 && words.first() == "commit")
            committed = true;
        else if (words.size() == 2 && words.first() == "stage")
            stages << Decoded(words.at(1));
        else if (words.size() == 4 && words.first() == "file")
            files << Pending{Decoded(words.at(2)), Decoded(words.at(3)), words.at(1).toInt(), QString()};
    }
    journal.close();
    // Only names this program made are touched: an unpacked file ends in ".restoring".
    if (committed) {
        for (const Pending& p : std::as_const(files)) {
            // A file the interrupted commit already moved is gone from staging and is skipped.
            if (!p.temporary.endsWith(QStringLiteral(".restoring")) || !QFileInfo::exists(p.temporary))
                continue;
            bool hadOld = false;
            QDir().mkpath(QFileInfo(p.target).absolutePath());
            MoveInPlace(p.temporary, p.target, p.dosDate, &hadOld);
        }
    }
    // Either way, unpacked files and kept old targets are then deleted, and after them the staging
    // folders.
    for (const Pending& p : std::as_const(files)) {
        if (p.temporary.endsWith(QStringLiteral(".restoring"))) {
            QFile::remove(p.temporary);
            QFile::remove(KeptName(p.temporary));
        }
    }
    for (const QString& stage : std::as_const(stages))
        RemoveStagingFolder(stage);
    QFile::remove(FileName());
}

TBackupFile::TBackupFile(QObject* parent) : QObject(parent) {}

TBackupFile::~TBackupFile() = default;

bool TBackupFile::IsArchive(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    try {
        // Walks the header and the first entry without inflating anything, and accepts only when
        // the data marker follows the first file's date.
        const qint32 titleLength = ReadInt(in);
        if (titleLength < 0)
            return false;
        ReadName(in, titleLength);
        ReadInt(in); // total
        const qint32 count = ReadInt(in);
        const qint32 nameLength = ReadInt(in);
        // A zero name length is the end marker, valid only in an archive that declares no files.
        if (nameLength == 0)
            return count == 0;
        if (nameLength < 0)
            return false;
        ReadName(in, nameLength);
        ReadInt(in); // date
        return in.read(4) == Marker;
    } catch (const TArchiveError&) {
        return false;
    }
}

void TBackupFile::RecoverInterruptedRestore()
{
    // Runs only when a journal exists; if another program holds the lock, its restore is left
    // alone.
    if (!QFileInfo::exists(Journal::FileName()))
        return;
    Journal journal;
    if (journal.Start())
        journal.Finish();
}

void TBackupFile::SetBackupMode(TBackupMode mode)
{
    m_backupMode = mode;
    // Incremental mode turns SetArchiveFlag on; choosing another mode does not turn it off.
    if (mode == bmIncremental)
        SetArchiveFlag = true;
}

QStringList TBackupFile::Gather(const QStringList& masks, const QString& excludedPath)
{
    QStringList gathered;
    for (const QString& line : masks) {
        // Blank lines are skipped; the order of the masks sets the order of the gathered files.
        if (!line.trimmed().isEmpty())
            GatherInto(line, excludedPath, gathered);
    }
    return gathered;
}

void TBackupFile::ManageTool(const QString& mode)
{
    TBackupFile* self = this;
    if (TArchivePrompts::Current().OpenTool)
        TArchivePrompts::Current().OpenTool(mode, self);
    else
        qWarning() << "no backup dialog in this program";
}

int TBackupFile::CompressionRate() const
{
    if (m_total <= 0)
        return 0;
    // Percent saved: with m_total 1000 and m_written 250 the rate is 75. Markers and length words
    // count as written, so tiny files can give a negative rate.
    return 100 - int(qRound64(double(m_written) * 100.0 / double(m_total)));
}

void TBackupFile::Begin()
{
    // m_continue stays true until a callback or a declined disk clears it.
    m_error = 0;
    m_errorDetail.clear();
    m_processed = 0;
    m_written = 0;
    m_continue = true;
    m_busy = true;
    m_currentFile.clear();
}

void TBackupFile::Progress(const QString& name, qint64 done)
{
    // Events are processed at every step so the interface stays live and a cancel can reach
    // m_continue.
    QCoreApplication::processEvents();
    // Percent of m_total, clamped to 0–100: 1500 done of 2000 gives 75, and with no total the
    // percent is 0.
    const int percent =
        m_total > 0
            ? int(qBound<qint64>(qint64(0), qRound64(double(done) * 100.0 / double(m_total)), qint64(100)))
            : 0;
    if (OnProgress)
        OnProgress(name, percent, m_continue);
}

void TBackupFile::Report(const TArchiveError& error)
{
    // The code and detail are kept for the caller even when a handler takes the report.
    m_error = error.ErrorCode();
    m_errorDetail = error.Detail();
    // An OnError handler gets only the code's text; the detail is added only on the fallback
    // paths.
    if (OnError) {
        OnError(m_error, error.Text());
        return;
    }
    QString text = error.Text();
    if (!error.Detail().isEmpty())
        text += QStringLiteral("\n") + error.Detail();
    if (TArchivePrompts::Current().ShowError)
        TArchivePrompts::Current().ShowError(text);
    else
        qWarning().noquote() << "archive:" << text;
}

// ---- backup -------------------------------------------------------------------------------

bool TBackupFile::Backup(const QStringList& files, const QString& archiveName, bool relativeNames)
{
    return RunBackup(files, nullptr, archiveName, relativeNames);
}

bool TBackupFile::BackupToStream(const QStringList& files, QIODevice* stream)
{
    if (!stream)
        return false;
    return RunBackup(files, stream, QString(), false);
}

bool TBackupFile::RunBackup(const QStringList& files, QIODevice* stream, const QString& archiveName,
                            bool relativeNames)
{
    Begin();
    // Made absolute so Gather can exclude the archive itself and later volumes go into its folder.
    m_archiveName = archiveName.isEmpty() ? QString() : QFileInfo(archiveName).absoluteFilePath();
    Progress(QString(), 0);
    std::unique_ptr<QTemporaryFile> fileList;
    bool completed = false;
    try {
        // Sizes, and with them m_total, are fixed here; a file that cannot be opened is left out
        // without an error.
        QList<Source> sources = PrepareSources(files, m_archiveName);
        if (SaveFileID) {
            // QTemporaryFile fills in the XXXXXX and deletes the file when fileList goes out of
            // scope, after the volume is closed.
            fileList = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("FIDXXXXXX")));
            QByteArray text;
            for (const Source& s : sources) {
                const qint32 dos = DosDateTime::FromDateTime(QFileInfo(s.path).lastModified());
                // One GB18030 line per file: path, tab, DOS date, equals sign, size, CRLF.
                text +=
                    TextCodec::ToGb18030(QStringLiteral("%1\t%2=%3\r\n").arg(s.path).arg(dos).arg(s.size));
            }
            if (!fileList->open() || fileList->write(text) != text.size() || !fileList->flush())
                throw TArchiveError(TArchiveError::CannotCreateFileList);
            // The list's own bytes join the total, since it is archived like any other file.
            m_total += text.size();
            // Prepended so that the list is the first entry, where GetArchiveTitleFromStream and a
            // restore meet it before any file.
            sources.prepend(Source{fileList->fileName(), FileListName, text.size()});
        }
        // The list names each file as it is spelled on disk; the entries keep the format's lower
        // case, and a restore takes each name's spelling from the list.
        // The header holds the total in 32 bits; an archive whose total it cannot hold would be
        // refused when restored.
        if (m_total > std::numeric_limits<qint32>::max())
            throw TArchiveError(
                TArchiveError::CannotWriteArchive,
                QStringLiteral("备份内容共 %1 MB，一个备份文件最多 2047 MB").arg(m_total / (1024 * 1024)));
        m_volumeNumber = 1;
        if (stream) {
            // A stream has no m_volume, so VolumeFull stays false and the archive is one volume
            // however big it is.
            m_io = stream;
        } else {
            m_volume = std::make_unique<QFile>(m_archiveName);
            OpenVolumeForWriting(*m_volume);
            m_io = m_volume.get();
        }
        // The total and count are written before any data, from the sizes gathered above.
        WriteHeader(sources);
        m_fileCount = 0;
        for (const Source& source : std::as_const(sources)) {
            // A cancel stops between files, and the end marker is then left out, so the result is
            // false.
            if (!m_continue)
                break;
            WriteSource(source, relativeNames);
        }
        if (m_continue) {
            // A zero length where a name would stand ends the archive.
            WriteInt(*m_io, 0);
            completed = true;
        }
    } catch (const TArchiveError& error) {
        Report(error);
    }
    // The last volume is closed whether the run finished, was cancelled or failed.
    if (m_volume)
        m_volume->close();
    m_volume.reset();
    m_io = nullptr;
    // The final report at m_total shows 100 percent, even after a failure.
    Progress(QString(), m_total);
    m_busy = false;
    return completed && m_error == 0;
}

QList<TBackupFile::Source> TBackupFile::PrepareSources(const QStringList& files, const QString& archiveName)
{
    QList<Source> sources;
    m_total = 0;
    // Gather excludes the archive itself, so a backup into a folder it also backs up does not take
    // in its own archive.
    for (const QString& path : Gather(files, archiveName)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Stored names are lower case; the file list keeps the spelling on disk.
        sources << Source{path, path.toLower(), file.size()};
        m_total += file.size();
    }
    return sources;
}

void TBackupFile::WriteHeader(const QList<Source>& sources)
{
    // The file list is left out of the count, matching what RestoreEntries counts.
    const qsizetype count = std::count_if(sources.cbegin(), sources.cend(),
                                          [](const Source& s) { return s.storedName != FileListName; });
    WriteText(*m_io, BackupTitle);
    // RunBackup refused totals above qint32's maximum before this, so the cast cannot truncate.
    WriteInt(*m_io, qint32(m_total));
    WriteInt(*m_io, qint32(count));
}

void TBackupFile::WriteSource(const Source& source, bool relativeNames)
{
    QString name = source.storedName;
    if (relativeNames && name != FileListName) {
        // A name under the program folder loses that prefix, compared in lower case; the file list
        // keeps its full name.
        const QString root = TUtils::AppPath().toLower();
        if (name.startsWith(root))
            name = name.mid(root.size());
    }
    QFile in(source.path);
    // A file that became unreadable after gathering aborts the whole backup, with its path as the
    // detail.
    if (!in.open(QIODevice::ReadOnly))
        throw TArchiveError(TArchiveError::CannotReadFile, source.path);
    WriteText(*m_io, name);
    WriteInt(*m_io, DosDateTime::FromDateTime(QFileInfo(in).lastModified()));
    m_currentFile = source.path;
    WriteChunks(in, name, source.size);
    if (name != FileListName)
        ++m_fileCount;
    // Linux files carry no archive attribute, so SetArchiveFlag has nothing to clear.
}

void TBackupFile::WriteChunks(QFile& in, const QString& displayName, qint64 size)
{
    // A file is archived as long as it was when the total was taken: one that grows meanwhile
    // never makes the archive hold more than its header says.
    qint64 left = size;
    for (;;) {
        // Each volume's share of a file opens with its own marker, so DeCompress can read it
        // alone.
        WriteBytes(*m_io, Marker);
        m_written += 4;
        // Reads in BlockSize pieces and stops at the gathered size, the end of the file, a cancel
        // or a nearly full volume.
        while (left > 0 && !in.atEnd() && m_continue && !VolumeFull()) {
            const QByteArray block = in.read(qMin<qint64>(ArchiveBlock::BlockSize, left));
            // An empty read before the gathered size, with no end of file, is a read error.
            if (block.isEmpty())
                throw TArchiveError(TArchiveError::CannotReadFile, in.fileName());
            WriteBlock(block);
            left -= block.size();
            m_processed += block.size();
            Progress(displayName, m_processed);
        }
        WriteInt(*m_io, 0);
        // Done or cancelled; otherwise the volume is full and the rest goes to the next one.
        if (left <= 0 || in.atEnd() || !m_continue)
            return;
        StartNextVolume();
        // A declined disk clears m_continue, and the file ends here unfinished.
        if (!m_continue)
            return;
    }
}

void TBackupFile::WriteBlock(const QByteArray& block)
{
    const QByteArray packed = ArchiveBlock::Compress(block, ZlibLevel(CompressionLevel));
    // An empty result means the stream would not fit, so the block goes raw with its length
    // negated, e.g. -16384 for a full block that does not compress.
    if (packed.isEmpty()) {
        WriteInt(*m_io, -qint32(block.size()));
        WriteBytes(*m_io, block);
        // m_written counts the length word too, and CompressionRate reflects it.
        m_written += block.size() + 4;
    } else {
        WriteInt(*m_io, qint32(packed.size()));
        WriteBytes(*m_io, packed);
        m_written += packed.size() + 4;
    }
}

bool TBackupFile::VolumeFull() const
{
    // Only a file volume with MaxSize set can fill: MaxSize 1457664 allows writing up to position
    // 1441180.
    return MaxSize != 0 && m_volume && m_volume->pos() >= qint64(MaxSize) - VolumeReserve;
}

void TBackupFile::StartNextVolume()
{
    ++m_volumeNumber;
    // The next-disk entry goes at the end of the full volume, before it is closed.
    WriteText(*m_io, NextDiskName + QStringLiteral("%1").arg(m_volumeNumber, 3, 10, QLatin1Char('0')));
    m_volume->close();
    // When the disk is declined, no new volume opens and m_continue stays false for the callers.
    if (!AskForDisk(m_volumeNumber))
        return;
    m_volume = std::make_unique<QFile>(VolumeName(m_archiveName, m_volumeNumber));
    OpenVolumeForWriting(*m_volume);
    m_io = m_volume.get();
}

bool TBackupFile::AskForDisk(int number)
{
    // Without OnNeedDisk, the InsertDisk prompt must exist and confirm, so with no handler at all
    // the run stops.
    if (OnNeedDisk) {
        OnNeedDisk(quint16(number), m_continue);
    } else {
        const auto& insertDisk = TArchivePrompts::Current().InsertDisk;
        m_continue = insertDisk && insertDisk(number);
    }
    return m_continue;
}

// ---- restore ------------------------------------------------------------------------------

bool TBackupFile::Restore(const QString& archiveName, const QString& destDir)
{
    // A missing archive returns false without any report.
    if (!QFileInfo::exists(archiveName))
        return false;
    m_archiveName = QFileInfo(archiveName).absoluteFilePath();
    m_volume = std::make_unique<QFile>(m_archiveName);
    if (!m_volume->open(QIODevice::ReadOnly)) {
        Report(TArchiveError(TArchiveError::CannotReadArchive, m_archiveName));
        m_volume.reset();
        return false;
    }
    m_io = m_volume.get();
    const bool ok = RunRestore(destDir);
    m_volume.reset();
    m_io = nullptr;
    return ok;
}

bool TBackupFile::RestoreFromStream(QIODevice* stream, const QString& destDir)
{
    if (!stream)
        return false;
    // Without an archive name or m_volume, ContinueOnNextVolume refuses any next-disk entry, so a
    // stream restore is one volume.
    m_archiveName.clear();
    m_io = stream;
    const bool ok = RunRestore(destDir);
    m_io = nullptr;
    return ok;
}

bool TBackupFile::RunRestore(const QString& destDir)
{
    Begin();
    m_restored = 0;
    m_volumeNumber = 1;
    QList<Pending> pending;
    Journal journal;
    bool started = false;
    m_stage.clear();
    try {
        // Takes the lock and settles any interrupted restore first; a lock held elsewhere aborts
        // the restore with a message.
        started = journal.Start();
        if (!started)
            throw TArchiveError(TArchiveError::CannotReadFile, QStringLiteral("另一个恢复正在进行"));
        // Without destDir, files go back under the program folder.
        const QString root = destDir.isEmpty() ? QDir(TUtils::AppPath()).absolutePath()
                                               : QFileInfo(destDir).absoluteFilePath();
        ReadHeader(*m_io);
        // The archive is accepted by what it declares before anything is written.
        const QString beside = NearestFolder(root);
        // bytesAvailable is negative when unknown, and the check is then skipped; 5000000 bytes
        // needed are shown as 4883 KB.
        const qint64 available = QStorageInfo(beside).bytesAvailable();
        if (available >= 0 && m_total > available)
            throw TArchiveError(TArchiveError::CannotReadFile,
                                QStringLiteral("磁盘空间不足：恢复需要 %1 KB，“%2”只有 %3 KB 可用")
                                    .arg((m_total + 1023) / 1024)
                                    .arg(beside)
                                    .arg(available / 1024));
        // The staging folder goes on the nearest existing folder's disk, so the final renames stay
        // on one filesystem.
        m_stage = MakeStagingFolder(beside, journal);
        RestoreEntries(destDir, root, pending, journal);
        // After a cancel nothing is checked or committed, and the unpacked files are removed
        // below.
        if (m_continue) {
            CheckTargets(pending, root);
            // The commit is journaled after the checks and before any move, so a crash after it
            // lets Recover finish the moves.
            journal.MarkCommit();
            CommitRestored(pending);
        }
    } catch (const TArchiveError& error) {
        Report(error);
    }
    // After a successful commit the list is empty; otherwise every unpacked file is deleted.
    for (const Pending& p : std::as_const(pending))
        QFile::remove(p.temporary);
    if (!m_stage.isEmpty())
        RemoveStagingFolder(m_stage);
    m_stage.clear();
    if (started)
        journal.Finish();
    m_unpackLimit = -1;
    Progress(QString(), m_total);
    m_busy = false;
    // The result is true only with no error and no cancel.
    return m_error == 0 && m_continue;
}

// The folder that exists nearest to `path` (the path itself when it is one).
QString TBackupFile::NearestFolder(const QString& path)
{
    QFileInfo info(path);
    // The filesystem root, whose absolutePath equals itself, stops the climb.
    while (!info.isDir() && info.absolutePath() != info.absoluteFilePath())
        info = QFileInfo(info.absolutePath());
    return info.absoluteFilePath();
}

// A folder of its own beside the targets, on their disk, that the files are unpacked into.
QString TBackupFile::MakeStagingFolder(const QString& beside, Journal& journal)
{
    for (int n = 0;; ++n) {
        // A hidden name made of the process id and a counter, e.g. .4711-0.restoring; taken names
        // and links are passed over.
        const QString folder = QDir(beside).filePath(
            QStringLiteral(".%1-%2.restoring").arg(QCoreApplication::applicationPid()).arg(n));
        if (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink())
            continue;
        // Journaled before mkdir, so a crash right after the folder is made still leaves it to be
        // removed.
        journal.Stage(folder);
        // Failing to make the folder or to restrict it to the owner aborts the restore.
        if (!QDir().mkdir(folder) ||
            !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            throw TArchiveError(TArchiveError::CannotReadFile, folder);
        return folder;
    }
}

void TBackupFile::ReadHeader(QIODevice& in)
{
    const qint32 titleLength = ReadInt(in);
    if (titleLength < 0)
        throw TArchiveError(TArchiveError::CannotReadArchive);
    ReadName(in, titleLength);
    // The declared total becomes the cap that DeCompress puts on unpacked bytes.
    m_total = ReadInt(in);
    m_fileCount = ReadInt(in);
    m_unpacked = 0;
    m_unpackLimit = m_total;
    if (m_total < 0 || m_fileCount < 0)
        throw TArchiveError(TArchiveError::CannotReadArchive,
                            QStringLiteral("备份文件声明的大小或文件数不对（%1 字节，%2 个文件）")
                                .arg(m_total)
                                .arg(m_fileCount));
}

void TBackupFile::RestoreEntries(const QString& destDir, const QString& root, QList<Pending>& pending,
                                 Journal& journal)
{
    std::unique_ptr<QFile> current; // the file being unpacked, continued across volumes
    // Lets OnFileRestored see the finished file and change its target. It runs only once the next
    // real entry's name and date are read, so a file that spans volumes stays open across the
    // next-disk entry.
    auto finishCurrent = [&]() {
        if (!current)
            return;
        current->flush();
        QString target = pending.last().target;
        if (OnFileRestored)
            OnFileRestored(target, *current);
        pending.last().target = target;
        current.reset();
    };
    m_spelled.clear();
    int files = 0;
    while (m_continue) {
        const qint32 length = ReadInt(*m_io);
        if (length == 0) {
            // An archive holds the files its header counts, no fewer and no more.
            if (files != m_fileCount)
                throw Damaged(QStringLiteral("声明有 %1 个文件，实际有 %2 个").arg(m_fileCount).arg(files));
            break;
        }
        // A negative length where a name belongs is passed over, and the next word is read as a
        // length.
        if (length < 0)
            continue;
        const QString name = ReadName(*m_io, length);
        // A next-disk entry has no date; after the switch the same file's blocks continue, into
        // the open file if one is being unpacked, otherwise skipped.
        if (name.startsWith(NextDiskName)) {
            ContinueOnNextVolume(name);
            if (m_continue)
                DeCompress(*m_io, current.get(), current != nullptr);
            continue;
        }
        const qint32 dosDate = ReadInt(*m_io);
        finishCurrent();
        // The file list is not counted as a file; it only fills m_spelled for the names after it.
        if (name == FileListName) {
            ReadSpellings();
            continue;
        }
        ++files;
        // TargetFor refuses names leading out of root; Decide applies RestoreMode, and the hook
        // may overrule its answer.
        QString target = TargetFor(name, destDir);
        bool restore = Decide(target, dosDate);
        if (OnRestoreFile)
            OnRestoreFile(target, dosDate, restore);
        // The place is checked as it finally is, after the caller's hook may have moved it.
        if (restore)
            CheckPlace(name, target, root);
        // A skipped file's blocks are read past without being inflated.
        if (!restore) {
            DeCompress(*m_io, nullptr, false);
            continue;
        }
        // Temporary names are numbered by position in pending, 0.restoring, 1.restoring and so on,
        // inside the staging folder.
        const Pending next{QDir(m_stage).filePath(QStringLiteral("%1.restoring").arg(pending.size())), target,
                           dosDate, name};
        // Journaled before the file exists, so Recover finds it after a crash at any point.
        journal.Add(next);
        auto unpacked = std::make_unique<QFile>(next.temporary);
        // NewOnly refuses a file already there rather than writing into it.
        if (!unpacked->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw TArchiveError(TArchiveError::CannotReadFile, target);
        m_currentFile = target;
        pending << next;
        current = std::move(unpacked);
        DeCompress(*m_io, current.get(), true);
        // Counted as restored once unpacked, before it is moved into place.
        ++m_restored;
    }
    finishCurrent();
}

// The file list, read whole: each archived file's name as it was spelled on disk, by its stored
// (lower-case) name. Lists of archives made before keep lower case, and so change nothing.
void TBackupFile::ReadSpellings()
{
    QBuffer text;
    // The list goes into memory, where DeCompress caps it at MaxFileListBytes.
    text.open(QIODevice::ReadWrite);
    DeCompress(*m_io, &text, true);
    const QStringList lines =
        TextCodec::FromGb18030(text.data()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        QString path = line.section(u'\t', 0, 0);
        path.replace(u'\\', u'/');
        const QString key = path.toLower();
        // Kept only when lower-casing keeps the length, since Spelled cuts the spelling by
        // character count.
        if (key.size() == path.size())
            m_spelled.insert(key, path);
    }
}

// The stored name as the file list spells it; relative names (the list holds full paths) are
// looked up under the program folder.
QString TBackupFile::Spelled(const QString& stored) const
{
    QString name = stored;
    name.replace(u'\\', u'/');
    const QString key = name.toLower();
    // An absolute stored name is found directly by its lower-case form.
    if (const auto it = m_spelled.constFind(key); it != m_spelled.cend())
        return *it;
    // A relative name is tried under the program folder, and the spelling's tail of the name's
    // length is returned: data/a.txt against /opt/app/Data/A.txt gives Data/A.txt.
    const QString full = (QDir(TUtils::AppPath()).absolutePath() + u'/' + key).toLower();
    if (const auto it = m_spelled.constFind(full); it != m_spelled.cend() && it->size() >= name.size())
        return it->right(name.size());
    // An unlisted name keeps its stored lower-case spelling, with slashes.
    return name;
}

void TBackupFile::ContinueOnNextVolume(const QString& name)
{
    bool ok = false;
    // The number after the prefix must parse: NEXT:DISK002 gives 2.
    const int number = name.mid(NextDiskName.size()).toInt(&ok);
    // Volumes follow each other: one naming itself or an earlier one as the next would be asked
    // for without end.
    if (!ok || !m_volume || number <= m_volumeNumber)
        throw TArchiveError(TArchiveError::CannotReadArchive, QStringLiteral("分卷顺序错误：%1").arg(name));
    m_volume->close();
    const QString volumeName = VolumeName(m_archiveName, number);
    // Asks until the volume file exists next to the first one; a decline returns with m_continue
    // false, which stops the restore.
    do {
        if (!AskForDisk(number))
            return;
    } while (!QFileInfo::exists(volumeName));
    m_volume = std::make_unique<QFile>(volumeName);
    if (!m_volume->open(QIODevice::ReadOnly))
        throw TArchiveError(TArchiveError::CannotReadArchive, volumeName);
    m_io = m_volume.get();
    m_volumeNumber = number;
}

QString TBackupFile::TargetFor(const QString& stored, const QString& destDir) const
{
    const QString name = Spelled(stored);
    QString root;
    QString target;
    if (!destDir.isEmpty()) {
        root = QFileInfo(destDir).absoluteFilePath();
        // With RestoreFullPath, the stored path less drive and leading slashes goes under destDir,
        // so c:/data/a.txt lands in /mnt/r/data/a.txt; otherwise only the file name is used.
        const QString relative = RestoreFullPath ? StripDrive(name) : name.section(u'/', -1);
        target = root + u'/' + relative;
        // An empty name or a ".." segment is refused before anything else.
        if (relative.isEmpty() || HasParentStep(relative))
            throw TArchiveError(TArchiveError::CannotReadArchive, OutsideText(stored, root));
    } else {
        root = QDir(TUtils::AppPath()).absolutePath();
        // An absolute name is taken as it is and must lie under the program folder, compared
        // case-insensitively; a relative one is put under that folder.
        const bool absolute = name.startsWith(u'/') || (name.size() > 1 && name.at(1) == u':');
        target = absolute ? name : root + u'/' + name;
        if (HasParentStep(name) || !target.startsWith(root + u'/', Qt::CaseInsensitive))
            throw TArchiveError(TArchiveError::CannotReadArchive, OutsideText(stored, root));
        // The root part takes the program folder's own spelling.
        target = root + target.mid(root.size());
    }
    // A file or folder already on disk under another spelling is the one meant; what is missing
    // takes the spelling of the file list.
    target = TUtils::ResolvePath(target);
    // After resolving, the real place is checked again, links included.
    if (!LiesWithin(target, root))
        throw TArchiveError(TArchiveError::CannotReadArchive, OutsideText(stored, root));
    return target;
}

bool TBackupFile::Decide(const QString& target, qint32 dosDate) const
{
    const QFileInfo info(target);
    const bool exists = info.exists();
    // DOS values order like the times they hold, date bits above time bits, so an unsigned compare
    // tells which is older; equal times are not older.
    const bool older = exists && quint32(DosDateTime::FromDateTime(info.lastModified())) < quint32(dosDate);
    // rmExistingNewer restores only existing targets older than the archived copy; a missing
    // target is skipped.
    switch (RestoreMode) {
    case rmAll:
        return true;
    case rmNoOverwrite:
        return !exists;
    case rmNewer:
        return !exists || older;
    case rmExisting:
        return exists;
    case rmExistingNewer:
        return older;
    }
    return false;
}

// Every file can go to its place: no target is a folder, and every folder on the way to it is
// one or can be made. The same target named twice takes the last file.
void TBackupFile::CheckTargets(QList<Pending>& pending, const QString& root) const
{
    QList<Pending> last;
    // Walking backwards keeps the last file for each cleaned target and deletes the unpacked
    // copies of the earlier ones.
    for (auto it = pending.crbegin(); it != pending.crend(); ++it) {
        const bool later = std::any_of(last.cbegin(), last.cend(), [&](const Pending& p) {
            return QDir::cleanPath(p.target) == QDir::cleanPath(it->target);
        });
        if (later)
            QFile::remove(it->temporary);
        else
            last.prepend(*it);
    }
    pending = last;
    for (const Pending& p : std::as_const(pending)) {
        // Checked again because OnFileRestored may have changed targets after unpacking.
        CheckPlace(p.stored, p.target, root);
        const QFileInfo target(p.target);
        if (target.isDir())
            throw TArchiveError(
                TArchiveError::OverwritingFailed,
                QStringLiteral("“%1”是一个文件夹，不能用文件替换；没有恢复任何文件").arg(p.target));
        // Climbs from the target's folder to the first existing folder; anything else on the way
        // that exists or is a link is refused before any file moves.
        for (QFileInfo folder(target.absolutePath()); !folder.isRoot();
             folder = QFileInfo(folder.absolutePath())) {
            if (folder.isDir())
                break;
            if (folder.exists() || folder.isSymLink())
                throw TArchiveError(TArchiveError::OverwritingFailed,
                                    QStringLiteral("“%1”是一个文件，不能作为文件夹；没有恢复任何文件")
                                        .arg(folder.absoluteFilePath()));
        }
    }
}

// Puts every unpacked file in place, or, when one cannot go, undoes what was done: the targets
// and their folders are left as they were.
void TBackupFile::CommitRestored(QList<Pending>& pending)
{
    struct Done
    {
        Pending pending;
        bool hadOld = false;
    };
    QList<Done> done;
    QStringList madeFolders;
    // Works in reverse: each placed file goes back to staging and its old target returns, then the
    // made folders are removed deepest first.
    const auto undo = [&]() {
        for (auto it = done.crbegin(); it != done.crend(); ++it) {
            Rename(it->pending.target, it->pending.temporary);
            if (it->hadOld)
                Rename(KeptName(it->pending.temporary), it->pending.target);
        }
        for (auto it = madeFolders.crbegin(); it != madeFolders.crend(); ++it)
            QDir().rmdir(*it);
    };
    for (const Pending& p : std::as_const(pending)) {
        QStringList missing;
        // Collects missing folders upward, prepending so they are made parent first.
        for (QFileInfo folder(QFileInfo(p.target).absolutePath()); !folder.isDir();
             folder = QFileInfo(folder.absolutePath()))
            missing.prepend(folder.absoluteFilePath());
        for (const QString& folder : std::as_const(missing)) {
            if (!QDir().mkdir(folder)) {
                undo();
                throw TArchiveError(TArchiveError::OverwritingFailed, folder);
            }
            madeFolders << folder;
        }
        Done step{p, false};
        if (!MoveInPlace(p.temporary, p.target, p.dosDate, &step.hadOld)) {
            undo();
            throw TArchiveError(TArchiveError::OverwritingFailed,
                                p.target + QStringLiteral("；没有恢复任何文件"));
        }
        done << step;
    }
    // Cleared so RunRestore's cleanup does not look for files that are now in place.
    pending.clear();
}

void TBackupFile::DeCompress(QIODevice& archive, QIODevice* destination, bool write)
{
    // A missing marker is reported as InvalidArchiveType, with the position where it was expected.
    if (archive.read(4) != Marker)
        throw TArchiveError(TArchiveError::InvalidArchiveType,
                            QStringLiteral("备份文件已损坏：在第 %1 字节处缺少数据标记").arg(archive.pos()));
    while (m_continue) {
        const qint32 n = ReadInt(archive);
        if (n == 0)
            break;
        // A block longer than BlockSize in either sign is damage, as WriteBlock never writes one.
        if (n > ArchiveBlock::BlockSize || n < -ArchiveBlock::BlockSize)
            throw Damaged(QStringLiteral("在第 %1 字节处的数据块长度错误").arg(archive.pos() - 4));
        const QByteArray data = ReadBytes(archive, qAbs(n));
        if (write && destination) {
            QByteArray block = data;
            if (n > 0) {
                try {
                    // Positive lengths are zlib streams; negative ones are raw bytes, used as
                    // read.
                    block = ArchiveBlock::Inflate(data);
                } catch (const TArchiveError& error) {
                    // The code is kept, but the detail names the block's start: read position less
                    // its length.
                    throw TArchiveError(error.ErrorCode(),
                                        QStringLiteral("备份文件已损坏：在第 %1 字节处的数据块无法解压")
                                            .arg(archive.pos() - n));
                }
            }
            // An archive holds no more than its header declares.
            m_unpacked += block.size();
            // The cap counts every unpacked byte, file list included: with a total of 1000, the
            // 1001st byte aborts.
            if (m_unpackLimit >= 0 && m_unpacked > m_unpackLimit)
                throw TArchiveError(
                    TArchiveError::CannotReadArchive,
                    QStringLiteral("备份文件的内容超过了它声明的总大小（%1 字节）").arg(m_unpackLimit));
            if (destination->write(block) != block.size())
                throw TArchiveError(TArchiveError::CannotReadFile, m_currentFile);
            // Only the in-memory file list is capped by size.
            if (qobject_cast<QBuffer*>(destination) && destination->size() > MaxFileListBytes)
                throw Damaged(QStringLiteral("文件清单超过 %1 MB").arg(MaxFileListBytes / (1024 * 1024)));
            // Progress counts only bytes written to files.
            if (qobject_cast<QFile*>(destination))
                m_processed += block.size();
        } else if (destination == nullptr && !write) {
            // A skipped block counts as a full BlockSize, as it is not inflated to learn its size.
            m_processed += ArchiveBlock::BlockSize;
        }
        Progress(m_currentFile, m_processed);
    }
}

// ---- archive title ------------------------------------------------------------------------

void TBackupFile::GetArchiveTitle(const QString& archiveName, QStringList* list, QString& title)
{
    // The counters are reset first, so a missing file leaves the title empty and the counters at
    // zero, with no report.
    title.clear();
    m_total = 0;
    m_fileCount = 0;
    m_restored = 0;
    if (!QFileInfo::exists(archiveName))
        return;
    QFile file(archiveName);
    if (!file.open(QIODevice::ReadOnly)) {
        // Only the code is set; nothing is reported.
        m_error = TArchiveError::CannotReadArchive;
        return;
    }
    GetArchiveTitleFromStream(&file, list, title);
}

void TBackupFile::GetArchiveTitleFromStream(QIODevice* stream, QStringList* list, QString& title)
{
    title.clear();
    if (!stream)
        return;
    try {
        const qint32 titleLength = ReadInt(*stream);
        if (titleLength < 0)
            throw TArchiveError(TArchiveError::InvalidArchiveType);
        title = ReadName(*stream, titleLength);
        m_total = ReadInt(*stream);
        m_fileCount = ReadInt(*stream);
        m_unpacked = 0;
        // A negative total caps unpacking at zero bytes.
        m_unpackLimit = qMax<qint64>(m_total, 0);
        const qint32 length = ReadInt(*stream);
        // The list is read only when asked for and only when it is the first entry; otherwise only
        // the header fields are filled.
        if (!list || length <= 0 || ReadName(*stream, length) != FileListName)
            return;
        ReadInt(*stream); // the list's date
        QBuffer text;
        text.open(QIODevice::ReadWrite);
        // Set so that DeCompress runs even after an earlier cancel.
        m_continue = true;
        DeCompress(*stream, &text, true);
        *list = TextCodec::FromGb18030(text.data()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    } catch (const TArchiveError&) {
        // Every failure is reported as InvalidArchiveType, whatever its cause.
        Report(TArchiveError(TArchiveError::InvalidArchiveType));
    }
    // Lifts the cap again for later calls.
    m_unpackLimit = -1;
}
