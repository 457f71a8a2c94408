#pragma once

#include "datakitarchive_export.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFile;
class QIODevice;
class TArchiveError;

// Packs files into one archive of 16384-byte zlib blocks and unpacks it again: the format of
// file backups (".bck") and version files (".gup"). Archives can span volumes, carry a list of
// their files, and be written to or read from a caller's stream.
//
// A restore is all or none. The header's total is held against the free space before anything is
// written, and against what the archive unpacks to, its file count against the files it holds
// (a difference, or an archive cut short, is named as damage); files are unpacked into a staging folder
// beside their targets, every target is checked, and only then are they swapped in, every one or
// (when one cannot go) none: a refused or failed restore leaves the targets and their folders as
// they were. Stored names never lead a file outside the restore folder. Entries name files in
// lower case, as the format has it; the file list spells them as the disk did, and a restore
// gives a missing file or folder that spelling (an existing one keeps its own).
class DATAKITARCHIVE_EXPORT TBackupFile : public QObject
{
    Q_OBJECT
public:
    enum TBackupMode { bmAll, bmIncremental };
    enum TCompressionLevel { clFastest, clNone, clDefault, clMax };
    enum TRestoreMode { rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer };

    explicit TBackupFile(QObject* parent = nullptr);
    ~TBackupFile() override;

    static QString Version() { return QStringLiteral("5.10"); }

    QString BackupTitle;
    TCompressionLevel CompressionLevel = clDefault;
    TRestoreMode RestoreMode = rmAll;
    qint32 MaxSize = 0; // volume size in bytes; 0 = one volume
    bool SetArchiveFlag = false;
    bool RestoreFullPath = false;
    bool SaveFileID = false;

    TBackupMode BackupMode() const { return m_backupMode; }
    // Incremental mode also sets SetArchiveFlag.
    void SetBackupMode(TBackupMode mode);

    // Events; a handler may clear `goOn` to stop the operation after the current chunk.
    std::function<void(const QString& fileName, int percent, bool& goOn)> OnProgress;
    std::function<void(quint16 diskId, bool& goOn)> OnNeedDisk;
    std::function<void(QString& fileName, qint32 dosDate, bool& doRestore)> OnRestoreFile;
    std::function<void(QString& fileName, QFile& stream)> OnFileRestored;
    std::function<void(int error, const QString& text)> OnError;

    // Files: one mask per line (full path, or relative to the program folder), " /s" at the end
    // for sub-folders too. True when the archive was completed.
    bool Backup(const QStringList& files, const QString& archiveName, bool relativeNames = false);
    bool BackupToStream(const QStringList& files, QIODevice* stream);
    // An empty destination folder puts every file back under its stored name, which must lie
    // in the program folder.
    bool Restore(const QString& archiveName, const QString& destDir);
    bool RestoreFromStream(QIODevice* stream, const QString& destDir);
    void GetArchiveTitle(const QString& archiveName, QStringList* list, QString& title);
    void GetArchiveTitleFromStream(QIODevice* stream, QStringList* list, QString& title);
    // True when `file` begins as an archive of this kind does (header, then an entry or the end).
    static bool IsArchive(const QString& file);
    // Finishes, or undoes, a restore that was cut short (the program ended during it): no
    // unpacked file is left beside its target. Runs before every restore, and at start-up.
    static void RecoverInterruptedRestore();
    // Reads one entry's chunk area (the read position at its marker) into `destination`
    // (inflating when `write`), or skips it.
    void DeCompress(QIODevice& archive, QIODevice* destination, bool write);

    // Opens the backup ("B") or restore ("R") dialog on this component.
    void ManageTool(const QString& mode);

    int CompressionRate() const;
    bool Busy() const { return m_busy; }
    void Stop() { m_continue = false; }

    int FileCount() const { return m_fileCount; }
    qint64 TotalBytes() const { return m_total; }
    QString CurrentFile() const { return m_currentFile; }
    qint64 ProcessedBytes() const { return m_processed; }
    qint64 BytesWritten() const { return m_written; }
    int RestoredCount() const { return m_restored; }
    bool Continue() const { return m_continue; }
    int ErrorCode() const { return m_error; }
    // What the last error concerned (a file name, a reason), or empty.
    QString ErrorDetail() const { return m_errorDetail; }

    // The mask's files in gathering order (exposed for the backup dialog's list).
    static QStringList Gather(const QStringList& masks, const QString& excludedPath = QString());

private:
    struct Source;
    struct Pending;
    class Journal;

    bool RunBackup(const QStringList& files, QIODevice* stream, const QString& archiveName,
                   bool relativeNames);
    QList<Source> PrepareSources(const QStringList& files, const QString& archiveName);
    void WriteHeader(const QList<Source>& sources);
    void WriteSource(const Source& source, bool relativeNames);
    void WriteChunks(QFile& in, const QString& displayName, qint64 size);
    void WriteBlock(const QByteArray& block);
    bool VolumeFull() const;
    void StartNextVolume();

    bool RunRestore(const QString& destDir);
    static QString NearestFolder(const QString& path);
    static QString MakeStagingFolder(const QString& beside, Journal& journal);
    void RestoreEntries(const QString& destDir, const QString& root, QList<Pending>& pending,
                        Journal& journal);
    void CheckTargets(QList<Pending>& pending, const QString& root) const;
    void ReadSpellings();
    QString Spelled(const QString& stored) const;
    void ContinueOnNextVolume(const QString& name);
    bool AskForDisk(int number);
    QString TargetFor(const QString& stored, const QString& destDir) const;
    bool Decide(const QString& target, qint32 dosDate) const;
    void CommitRestored(QList<Pending>& pending);

    void ReadHeader(QIODevice& in);
    void Progress(const QString& name, qint64 done);
    void Report(const TArchiveError& error);
    void Begin();

    TBackupMode m_backupMode = bmAll;
    QString m_archiveName;
    std::unique_ptr<QFile> m_volume;
    QIODevice* m_io = nullptr; // the current volume or the caller's stream
    int m_volumeNumber = 1;
    QString m_currentFile;
    qint64 m_total = 0;
    qint64 m_processed = 0;
    qint64 m_written = 0;
    qint64 m_unpacked = 0;             // bytes unpacked since the header was read
    qint64 m_unpackLimit = -1;         // the header's total while it binds, else -1
    QString m_stage;                   // the folder a restore unpacks into
    QHash<QString, QString> m_spelled; // the file list's names by their lower case
    int m_fileCount = 0;
    int m_restored = 0;
    int m_error = 0;
    QString m_errorDetail;
    bool m_busy = false;
    bool m_continue = true;
};
