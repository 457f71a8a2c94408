/*
 * Tests the backup archive: files written and restored through `TBackupFile` directly, and through
 * the `TfrmBackUP` dialog driven by `UserEvents` as an operator would. The helpers below build
 * archives byte by byte. An archive is a length-prefixed title, then the declared total and file
 * count as little-endian 32-bit integers. Each entry follows as a length-prefixed name, a DOS
 * time, the "EC2" marker and chunks that each start with a count (negative for stored bytes), and
 * a 0 ends the entry. One more 0 ends the archive. Each test runs in its own `TestProgramFolder`,
 * whose `Messages()` records what the program showed and queues answers to its questions. Refusal
 * tests compare `Snapshot` before and after, and use `Leftovers` to find staging files.
 */
#include "DosDateTime.h"
#include "TArchiveError.h"
#include "TBackupFile.h"
#include "TUtils.h"
#include "TestProgramFolder.h"
#include "TestWindows.h"
#include "TfrmBackUP.h"
#include "UserEvents.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QUrl>
#include <QtEndian>

#include "DateFormats.h"

#include <optional>

namespace {

QString DateFormats_Today()
{
    // Today's date spelled as the dialog spells it in a default archive name, "<date>备份.bck" in
    // the backup folder.
    return DateFormats::DateText(QDate::currentDate());
}

QByteArray Int(qint32 value)
{
    // Little-endian whatever the host, as the archive reads its integers: Int(5) is the bytes 05
    // 00 00 00.
    const qint32 le = qToLittleEndian(value);
    return QByteArray(reinterpret_cast<const char*>(&le), 4);
}

QByteArray Text(const QByteArray& bytes)
{
    // Prefixes the byte count, not a character count. Text("t") is 01 00 00 00 followed by 't',
    // and a UTF-8 name counts each of its bytes.
    return Int(qint32(bytes.size())) + bytes;
}

QByteArray RandomBytes(int size, quint32 seed)
{
    // Seeded, so every run gets the same bytes. Random bytes do not shrink under zlib, which makes
    // the writer store them as they are.
    QRandomGenerator gen(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(gen.bounded(256));
    return bytes;
}

QByteArray Repeating(int size)
{
    // Highly repetitive, so it compresses well. It is cut to exactly `size`, so Repeating(10) is
    // "cable tele".
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += "cable television subscriber register ";
    return bytes.left(size);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // An empty array for a file that is missing or unreadable, so a comparison with the expected
    // content fails instead of the test stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The counts of the chunks of the archive's first real entry (after the header and the name).
QList<qint32> ChunkCounts(const QByteArray& archive, int entryStart)
{
    QList<qint32> counts;
    int pos = entryStart + 4; // past the marker
    for (;;) {
        // A negative count means that many stored bytes follow, and a positive one that many
        // compressed bytes, so qAbs skips either kind. A count of 0 ends the entry.
        const qint32 n = qFromLittleEndian<qint32>(archive.constData() + pos);
        pos += 4;
        if (n == 0)
            break;
        counts << n;
        pos += qAbs(n);
    }
    return counts;
}

// Ticks an item of the backup choice as a person does: clicks it, then presses space.
void CheckItem(UserEvents& ui, const QString& text)
{
    // The click gives the list focus first, so the space key reaches that list and ticks the row.
    QVERIFY2(ui.ClickRow(QStringLiteral("chbBackUP"), text), ui.Why());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
}

// An archive of one file stored under `name`, holding `content` as one stored chunk.
QByteArray OneFileArchive(const QByteArray& name, const QByteArray& content)
{
    // The header declares the content's size as total and one file. The time is 0, the content is
    // one stored chunk, one 0 ends the entry and another ends the archive.
    return Text("t") + Int(qint32(content.size())) + Int(1) + Text(name) + Int(0) + QByteArray("EC2\0", 4) +
           Int(-qint32(content.size())) + content + Int(0) + Int(0);
}

// Files below `folder` that an unpacking restore leaves when it is cut short.
QStringList Leftovers(const QString& folder)
{
    QStringList found;
    // Files only, so a staging folder itself is not listed, only what it holds. Hidden is needed
    // because staging names begin with a dot, as in ".1-0.restoring".
    QDirIterator it(folder, {QStringLiteral("*.restoring")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// Every file and folder below `folder` (hidden ones too), with each file's bytes and time:
// what "left exactly as it was" compares.
QStringList Snapshot(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // Paths are made relative so two snapshots of one folder compare. A folder gets a trailing
        // slash; a file gets its bytes in hex and its modification time in milliseconds, so
        // rewriting a file with the same bytes but a new time still shows.
        entries << path.mid(folder.size()) +
                       (info.isDir() ? QStringLiteral("/")
                                     : QStringLiteral(" %1 %2").arg(
                                           QString::fromLatin1(ReadAll(path).toHex()),
                                           QString::number(info.lastModified().toMSecsSinceEpoch())));
    }
    // Sorted so the iterator's order cannot make two equal folders differ.
    entries.sort();
    return entries;
}

// An archive of files stored as they are, each named and holding its bytes; `total` and `count`
// are what its header declares (by default the real total and number of files).
QByteArray StoredArchive(const QList<QPair<QByteArray, QByteArray>>& files,
                         std::optional<qint32> total = std::nullopt,
                         std::optional<qint32> count = std::nullopt)
{
    qint32 sum = 0;
    QByteArray entries;
    for (const auto& [name, content] : files) {
        // The real total, which becomes the header's total unless the caller gives one.
        sum += qint32(content.size());
        entries += Text(name) + Int(0) + QByteArray("EC2\0", 4);
        // An empty file has no chunk at all, only the 0 that ends its entry.
        if (!content.isEmpty())
            entries += Int(-qint32(content.size())) + content;
        entries += Int(0);
    }
    // Giving `total` or `count` makes the header declare something other than what the entries
    // hold; the refusal tests use this.
    return Text("t") + Int(total.value_or(sum)) + Int(count.value_or(qint32(files.size()))) + entries +
           Int(0);
}

} // namespace

class TestBackupFile : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function: each test must have closed every window it opened.
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }
    void roundTrip_data();
    void roundTrip();
    void chunksOfALargeAndAnIncompressibleFile();
    void storedBlockMatchesTheLayout();
    void handMadeArchiveRestores();
    void fileListIsFirstAndNotRestored();
    void volumesAreAskedForAndRebuildEveryFile();
    void newerModeKeepsNewerTargets();
    void archiveIsNeverPackedIntoItself();
    void emptyFileListGivesAValidArchive();
    void craftedArchivesAreRefused_data();
    void craftedArchivesAreRefused();
    void truncatedArchiveRestoresNothing();
    void restoreWithoutFolderGoesBackIntoTheProgramFolder();
    void dialogBacksUpAndRestoresTheConfiguration();
    void dialogShowsAnArchiveWithoutFileList();
    void dialogRestoresToAnotherFolder();
    void dialogKeepsTheDaysDatabaseBackup();
    void dialogRefusesPlacesOutsideTheChosenFolder_data();
    void dialogRefusesPlacesOutsideTheChosenFolder();
    void originalPlaceThroughALinkIsRefused();
    void volumeNamingItselfAsNextStops();
    void collidingRestoreLeavesTheTargetAsItWas_data();
    void collidingRestoreLeavesTheTargetAsItWas();
    void declaredTotalBindsWhatIsUnpacked_data();
    void declaredTotalBindsWhatIsUnpacked();
    void killedRestoreIsUndoneOnTheNextStart();
    void killedCommitIsFinishedOnTheNextStart();
    void dialogSelectAllBacksUpEveryItem();
    void dialogSendsADatabaseCopyToTheDatabaseRestore();
    void restoredNamesKeepTheirCase();
    void oldArchiveTakesTheCaseOnDisk();
};

void TestBackupFile::roundTrip_data()
{
    QTest::addColumn<QList<QByteArray>>("contents");
    QTest::addColumn<int>("level");
    // The rows between them use every compression level: default, fastest, max and none.
    QTest::newRow("one file") << QList<QByteArray>{Repeating(1000)} << int(TBackupFile::clDefault);
    QTest::newRow("many files") << QList<QByteArray>{Repeating(10), Repeating(40000), "x", Repeating(16384)}
                                << int(TBackupFile::clFastest);
    QTest::newRow("empty file") << QList<QByteArray>{QByteArray()} << int(TBackupFile::clMax);
    // 16384 × 3 + 5 bytes fill three chunks of 16384 bytes, the chunk size the next test sees, and
    // leave 5 over.
    QTest::newRow("larger than one chunk, no compression")
        << QList<QByteArray>{Repeating(16384 * 3 + 5)} << int(TBackupFile::clNone);
    QTest::newRow("chinese text") << QList<QByteArray>{QStringLiteral("有线电视用户").toUtf8()}
                                  << int(TBackupFile::clDefault);
}

void TestBackupFile::roundTrip()
{
    QFETCH(QList<QByteArray>, contents);
    QFETCH(int, level);
    TestProgramFolder folder;
    QStringList names;
    for (int i = 0; i < contents.size(); ++i)
        names << folder.WriteFile(QStringLiteral("src/file%1.dat").arg(i), contents.at(i));

    TBackupFile archive;
    archive.BackupTitle = QStringLiteral("测试备份");
    archive.CompressionLevel = TBackupFile::TCompressionLevel(level);
    const QString archiveName = folder.FilePath(QStringLiteral("out.bck"));
    QVERIFY(archive.Backup({folder.FilePath(QStringLiteral("src/*.dat"))}, archiveName));
    QCOMPARE(archive.FileCount(), contents.size());
    // 0x0077 covers the group and other permission bits, so the archive must be readable and
    // writable by its owner alone.
    QCOMPARE(QFile::permissions(archiveName) & 0x0077, QFileDevice::Permissions());

    const QString dest = folder.FilePath(QStringLiteral("restored"));
    QVERIFY(archive.Restore(archiveName, dest));
    QCOMPARE(archive.RestoredCount(), contents.size());
    for (int i = 0; i < contents.size(); ++i)
        QCOMPARE(ReadAll(dest + QStringLiteral("/file%1.dat").arg(i)), contents.at(i));

    QStringList list;
    QString title;
    // The title is read back from the header and must survive the code page round trip.
    archive.GetArchiveTitle(archiveName, &list, title);
    QCOMPARE(title, QStringLiteral("测试备份"));
    // A successful backup and restore show no message at all.
    QVERIFY(folder.Messages().shown.isEmpty());
}

void TestBackupFile::chunksOfALargeAndAnIncompressibleFile()
{
    TestProgramFolder folder;
    // 16384 × 2 + 1 bytes: two full chunks and a single byte left over.
    const QByteArray random = RandomBytes(16384 * 2 + 1, 7);
    folder.WriteFile(QStringLiteral("src/r.bin"), random);
    TBackupFile archive;
    const QString archiveName = folder.FilePath(QStringLiteral("r.bck"));
    QVERIFY(archive.Backup({folder.FilePath(QStringLiteral("src/r.bin"))}, archiveName));

    const QByteArray bytes = ReadAll(archiveName);
    // The entry name is stored lower-cased, in UTF-8.
    const QByteArray name = folder.FilePath(QStringLiteral("src/r.bin")).toLower().toUtf8();
    // The offset of the first entry's marker: title length 4, empty title 0, total 4, count 4,
    // name length 4, the name, then the time 4.
    const int entryStart = 4 + 0 + 4 + 4 + 4 + name.size() + 4;
    // Random blocks do not shrink and are stored; the one remaining byte fits its zlib stream.
    const QList<qint32> counts = ChunkCounts(bytes, entryStart);
    QCOMPARE(counts.size(), 3);
    QCOMPARE(counts.at(0), -16384);
    QCOMPARE(counts.at(1), -16384);
    QCOMPARE(counts.at(2), 9);

    QVERIFY(archive.Restore(archiveName, folder.FilePath(QStringLiteral("back"))));
    QCOMPARE(ReadAll(folder.FilePath(QStringLiteral("back/r.bin"))), random);
}

void TestBackupFile::storedBlockMatchesTheLayout()
{
    // Level 0 gives zlib's stored block, whose bytes are known: the whole archive is fixed.
    TestProgramFolder folder;
    const QString path = folder.WriteFile(QStringLiteral("a.txt"), "hello");
    // With the time set below, the file's state is fixed, so the archive bytes can be compared
    // exactly.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QDateTime when(QDate(2024, 3, 5), QTime(10, 20, 30));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    TBackupFile archive;
    archive.BackupTitle = QStringLiteral("T");
    archive.CompressionLevel = TBackupFile::clNone;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QVERIFY(archive.BackupToStream({path}, &out));

    const QByteArray zlibStream = QByteArray::fromHex("7801010500faff68656c6c6f062c0215");
    // A DOS date and time. The high word holds year − 1980 (44 gives 2024) shifted 9, month 3
    // shifted 5, and day 5. The low word holds hour 10 shifted 11, minute 20 shifted 5, and
    // seconds halved: 15 gives 30.
    const qint32 dos = (44 << 9 | 3 << 5 | 5) << 16 | (10 << 11 | 20 << 5 | 15);
    // The total 5 is the size of "hello", the count is 1, and the name is the lower-cased path.
    const QByteArray expected = Text("T") + Int(5) + Int(1) + Text(path.toLower().toUtf8()) + Int(dos) +
                                QByteArray("EC2\0", 4) + Int(qint32(zlibStream.size())) + zlibStream +
                                Int(0) + Int(0);
    // Compared as hex, so a failure shows the differing bytes.
    QCOMPARE(out.data().toHex(), expected.toHex());
    QCOMPARE(DosDateTime::ToDateTime(dos), when);
}

void TestBackupFile::handMadeArchiveRestores()
{
    // An archive as another installation writes it: Windows path, code page 936 title, a stored
    // chunk and a compressed one.
    TestProgramFolder folder;
    const QByteArray zlibStream = QByteArray::fromHex("7801010500faff68656c6c6f062c0215");
    // The total 8 is the stored "abc" plus the five bytes the zlib chunk unpacks to, "abchello" as
    // checked below. The time's low word is 0, so only the date is checked.
    const QByteArray archiveBytes = Text(QByteArray::fromHex("b1b8b7dd")) + Int(8) + Int(1) +
                                    Text("c:\\zq\\config\\app.ini") + Int((44 << 9 | 3 << 5 | 5) << 16) +
                                    QByteArray("EC2\0", 4) + Int(-3) + "abc" +
                                    Int(qint32(zlibStream.size())) + zlibStream + Int(0) + Int(0);
    QBuffer in;
    in.setData(archiveBytes);
    in.open(QIODevice::ReadOnly);
    TBackupFile archive;
    QStringList list;
    QString title;
    archive.GetArchiveTitleFromStream(&in, &list, title);
    QCOMPARE(title, QStringLiteral("备份"));
    QCOMPARE(archive.TotalBytes(), qint64(8));
    // No FILE:LIST entry leads the archive, so the list stays empty.
    QVERIFY(list.isEmpty());

    // The same stream is read again for the restore, so it goes back to its start.
    in.seek(0);
    QVERIFY(archive.RestoreFromStream(&in, folder.FilePath(QStringLiteral("dest"))));
    QCOMPARE(ReadAll(folder.FilePath(QStringLiteral("dest/app.ini"))), QByteArray("abchello"));
    QCOMPARE(QFileInfo(folder.FilePath(QStringLiteral("dest/app.ini"))).lastModified().date(),
             QDate(2024, 3, 5));

    // With full paths the drive letter is dropped and each backslash-separated part becomes a
    // folder below the destination.
    archive.RestoreFullPath = true;
    in.seek(0);
    QVERIFY(archive.RestoreFromStream(&in, folder.FilePath(QStringLiteral("full"))));
    QCOMPARE(ReadAll(folder.FilePath(QStringLiteral("full/zq/config/app.ini"))), QByteArray("abchello"));
}

void TestBackupFile::fileListIsFirstAndNotRestored()
{
    TestProgramFolder folder;
    folder.WriteFile(QStringLiteral("src/a.ini"), "a=1");
    folder.WriteFile(QStringLiteral("src/b.ini"), "b=22");
    TBackupFile archive;
    // Writes the FILE:LIST entry ahead of the real files.
    archive.SaveFileID = true;
    archive.BackupTitle = QStringLiteral("list");
    const QString archiveName = folder.FilePath(QStringLiteral("l.bck"));
    QVERIFY(archive.Backup({folder.FilePath(QStringLiteral("src/*.ini"))}, archiveName));

    const QByteArray bytes = ReadAll(archiveName);
    // Offset 12 is the count: title length 4, the title "list" 4, total 4. It is 2, so the list
    // entry is not counted.
    QCOMPARE(qFromLittleEndian<qint32>(bytes.constData() + 4 + 4 + 4), 2); // file count without the list
    // Offset 20 is past the count (4) and the first name's length (4), so the first entry's name
    // starts here.
    QCOMPARE(bytes.mid(4 + 4 + 4 + 4 + 4, 9), QByteArray("FILE:LIST"));

    QStringList list;
    QString title;
    archive.GetArchiveTitle(archiveName, &list, title);
    QCOMPARE(list.size(), 2);
    // The list spells each path as the disk does; the entries keep the format's lower case.
    QVERIFY(list.at(0).startsWith(folder.FilePath(QStringLiteral("src/a.ini")) + u'\t'));
    QVERIFY(bytes.contains(folder.FilePath(QStringLiteral("src/a.ini")).toLower().toUtf8()));
    // A list line ends with "=" and the file's size: a.ini holds "a=1", 3 bytes.
    QVERIFY(list.at(0).endsWith(QStringLiteral("=3")));

    const QString dest = folder.FilePath(QStringLiteral("out"));
    QVERIFY(archive.Restore(archiveName, dest));
    // Only the two real files come out; the list entry is never written as a file.
    QCOMPARE(QDir(dest).entryList(QDir::Files), (QStringList{"a.ini", "b.ini"}));
}

void TestBackupFile::volumesAreAskedForAndRebuildEveryFile()
{
    TestProgramFolder folder;
    const QByteArray big = RandomBytes(16384 * 5 + 100, 3);
    const QByteArray small = Repeating(500);
    folder.WriteFile(QStringLiteral("src/1.bin"), big);
    folder.WriteFile(QStringLiteral("src/2.txt"), small);
    TBackupFile archive;
    // The size each volume may reach. Every volume written is checked below to stay within 100
    // bytes of it.
    archive.MaxSize = 16484 + 20000;
    QList<quint16> asked;
    // Records each disk number asked for; setting `goOn` to true lets the backup go on to that
    // volume.
    archive.OnNeedDisk = [&](quint16 disk, bool& goOn) {
        asked << disk;
        goOn = true;
    };
    const QString archiveName = folder.FilePath(QStringLiteral("vol.bck"));
    QVERIFY(archive.Backup({folder.FilePath(QStringLiteral("src/*"))}, archiveName));
    QVERIFY(asked.size() >= 2);
    // The .bck file is volume 1, so the first request is for disk 2, written as vol.002 and then
    // vol.003.
    QCOMPARE(asked.first(), quint16(2));
    QVERIFY(QFile::exists(folder.FilePath(QStringLiteral("vol.002"))));
    QVERIFY(QFile::exists(folder.FilePath(QStringLiteral("vol.003"))));
    // A continuation volume has no header and starts straight with the entry marker.
    QCOMPARE(ReadAll(folder.FilePath(QStringLiteral("vol.002"))).left(4), QByteArray("EC2\0", 4));
    for (const QString& volume : QDir(folder.Path()).entryList({"vol.*"}))
        QVERIFY2(QFileInfo(folder.FilePath(volume)).size() <= archive.MaxSize + 100, qPrintable(volume));

    const QList<quint16> askedWriting = asked;
    asked.clear();
    const QString dest = folder.FilePath(QStringLiteral("back"));
    QVERIFY(archive.Restore(archiveName, dest));
    // The restore must ask for the same volumes in the same order as the backup did.
    QCOMPARE(asked, askedWriting);
    QCOMPARE(ReadAll(dest + QStringLiteral("/1.bin")), big);
    QCOMPARE(ReadAll(dest + QStringLiteral("/2.txt")), small);

    // Declining the next volume ends the restore and writes nothing.
    archive.OnNeedDisk = [](quint16, bool& goOn) { goOn = false; };
    // The volume is moved away and the request declined, so the restore stops before writing any
    // file.
    QFile::rename(folder.FilePath(QStringLiteral("vol.002")), folder.FilePath(QStringLiteral("moved.002")));
    const QString dest2 = folder.FilePath(QStringLiteral("none"));
    QVERIFY(!archive.Restore(archiveName, dest2));
    QVERIFY(QDir(dest2).entryList(QDir::Files).isEmpty());
}

void TestBackupFile::newerModeKeepsNewerTargets()
{
    TestProgramFolder folder;
    const QString source = folder.WriteFile(QStringLiteral("src/f.txt"), "archived");
    // QVERIFY inside the lambda returns only from the lambda, not from the test.
    const auto setTime = [](const QString& path, const QDateTime& t) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(t, QFileDevice::FileModificationTime));
    };
    const QDateTime archived(QDate(2024, 6, 1), QTime(12, 0, 0));
    setTime(source, archived);
    TBackupFile archive;
    const QString archiveName = folder.FilePath(QStringLiteral("n.bck"));
    QVERIFY(archive.Backup({source}, archiveName));
    archive.RestoreMode = TBackupFile::rmNewer;

    struct Case
    {
        QDateTime targetTime;
        QByteArray expected;
    };
    // A target as new as the archived file, or newer, is kept; only an older target (−3600 s) is
    // replaced.
    const QList<Case> cases{
        {archived, "target"}, {archived.addSecs(3600), "target"}, {archived.addSecs(-3600), "archived"}};
    for (const Case& c : cases) {
        // The target is rewritten each round, so one case's restore cannot decide the next.
        const QString target = folder.WriteFile(QStringLiteral("dest/f.txt"), "target");
        setTime(target, c.targetTime);
        QVERIFY(archive.Restore(archiveName, folder.FilePath(QStringLiteral("dest"))));
        QCOMPARE(ReadAll(target), c.expected);
    }
}

void TestBackupFile::archiveIsNeverPackedIntoItself()
{
    TestProgramFolder folder;
    folder.WriteFile(QStringLiteral("data/a.txt"), "a");
    folder.WriteFile(QStringLiteral("data/self.bck"), "old archive");
    TBackupFile archive;
    const QString archiveName = folder.FilePath(QStringLiteral("data/SELF.bck"));
    QVERIFY(archive.Backup({folder.FilePath(QStringLiteral("data/*"))}, archiveName));
    // FileCount 1 means only a.txt went in: self.bck, which differs from the archive's name only
    // in letter case, is left out as well.
    QCOMPARE(archive.FileCount(), 1);
}

void TestBackupFile::emptyFileListGivesAValidArchive()
{
    TestProgramFolder folder;
    TBackupFile archive;
    archive.BackupTitle = QStringLiteral("空");
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QVERIFY(archive.BackupToStream({folder.FilePath(QStringLiteral("nothing/*.x"))}, &out));
    // Only a header: the title, total 0, count 0, and the 0 that ends the entries.
    QCOMPARE(out.data(), Text(QByteArray::fromHex("bfd5")) + // 空 in code page 936
                             Int(0) + Int(0) + Int(0));
}

void TestBackupFile::craftedArchivesAreRefused_data()
{
    QTest::addColumn<QByteArray>("entryName");
    QTest::addColumn<QByteArray>("marker");
    QTest::addColumn<bool>("fullPath");
    QTest::addColumn<int>("error");
    const QByteArray good("EC2\0", 4);
    // The ".." steps of a full path would climb out of the destination.
    QTest::newRow("parent steps with full path")
        << QByteArray("c:\\x\\..\\..\\evil.txt") << good << true << int(TArchiveError::CannotReadArchive);
    QTest::newRow("bare parent name")
        << QByteArray("..") << good << false << int(TArchiveError::CannotReadArchive);
    QTest::newRow("wrong marker") << QByteArray("ok.txt") << QByteArray("ZIP\0", 4) << false
                                  << int(TArchiveError::InvalidArchiveType);
}

void TestBackupFile::craftedArchivesAreRefused()
{
    QFETCH(QByteArray, entryName);
    QFETCH(QByteArray, marker);
    QFETCH(bool, fullPath);
    QFETCH(int, error);
    TestProgramFolder folder;
    const QByteArray bytes =
        Text("t") + Int(3) + Int(1) + Text(entryName) + Int(0) + marker + Int(-3) + "bad" + Int(0) + Int(0);
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    TBackupFile archive;
    archive.RestoreFullPath = fullPath;
    int reported = 0;
    archive.OnError = [&](int code, const QString&) { reported = code; };
    // The destination is two levels deep, so an entry climbing out would land in inner/ or the
    // folder root; both are checked below.
    const QString dest = folder.FilePath(QStringLiteral("inner/dest"));
    QVERIFY(!archive.RestoreFromStream(&in, dest));
    QCOMPARE(reported, error);
    QVERIFY(!QFile::exists(folder.FilePath(QStringLiteral("evil.txt"))));
    QVERIFY(!QFile::exists(folder.FilePath(QStringLiteral("inner/evil.txt"))));
    // A refused archive writes nothing, not even inside the destination.
    QVERIFY(QDir(dest).entryList(QDir::Files).isEmpty());
}

void TestBackupFile::truncatedArchiveRestoresNothing()
{
    TestProgramFolder folder;
    folder.WriteFile(QStringLiteral("src/a.txt"), Repeating(3000));
    // Random content stays large in the archive, so cutting 100 bytes leaves the end of the data
    // unreadable.
    folder.WriteFile(QStringLiteral("src/b.txt"), RandomBytes(40000, 9));
    const QString target = folder.WriteFile(QStringLiteral("dest/a.txt"), "keep me");
    TBackupFile archive;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QVERIFY(archive.BackupToStream({folder.FilePath(QStringLiteral("src/*.txt"))}, &out));

    QBuffer in;
    // The message names this byte offset as where reading ended.
    const qsizetype cut = out.data().size() - 100;
    in.setData(out.data().left(cut));
    in.open(QIODevice::ReadOnly);
    QVERIFY(!archive.RestoreFromStream(&in, folder.FilePath(QStringLiteral("dest"))));
    QCOMPARE(archive.ErrorCode(), int(TArchiveError::CannotReadArchive));
    QCOMPARE(
        folder.Messages().LastText(),
        QStringLiteral("Cannot read archive\n备份文件已损坏：在第 %1 字节处意外结束，文件不完整").arg(cut));
    // All or nothing: the existing a.txt is untouched, and no b.txt appears.
    QCOMPARE(ReadAll(target), QByteArray("keep me"));
    QCOMPARE(QDir(folder.FilePath(QStringLiteral("dest"))).entryList(QDir::Files), QStringList{"a.txt"});
}

void TestBackupFile::restoreWithoutFolderGoesBackIntoTheProgramFolder()
{
    TestProgramFolder folder;
    const QString ini = folder.WriteFile(QStringLiteral("Config/Backme.ini"), "v=1");
    TBackupFile archive;
    const QString archiveName = folder.FilePath(QStringLiteral("full.bck"));
    QVERIFY(archive.Backup({folder.FilePath(QStringLiteral("Config/Backme.ini"))}, archiveName));
    // The file is changed after the backup, so the restore must bring v=1 back.
    folder.WriteFile(QStringLiteral("Config/Backme.ini"), "v=2");
    // The stored lower-case name finds the file of its real spelling.
    QVERIFY(archive.Restore(archiveName, QString()));
    QCOMPARE(ReadAll(ini), QByteArray("v=1"));

    // Relative names go back below the program folder too.
    QVERIFY(archive.Backup({folder.FilePath(QStringLiteral("Config/Backme.ini"))}, archiveName, true));
    folder.WriteFile(QStringLiteral("Config/Backme.ini"), "v=3");
    QVERIFY(archive.Restore(archiveName, QString()));
    QCOMPARE(ReadAll(ini), QByteArray("v=1"));

    // A full name of another folder is refused.
    QBuffer in;
    // An entry whose absolute name lies outside the program folder; with no destination folder it
    // must be refused.
    in.setData(Text("t") + Int(1) + Int(1) + Text("/tmp/elsewhere.txt") + Int(0) + QByteArray("EC2\0", 4) +
               Int(-1) + "x" + Int(0) + Int(0));
    in.open(QIODevice::ReadOnly);
    QVERIFY(!archive.RestoreFromStream(&in, QString()));
    QVERIFY(folder.Messages().LastText().contains(QStringLiteral("不予恢复")));
}

void TestBackupFile::dialogBacksUpAndRestoresTheConfiguration()
{
    TestProgramFolder folder;
    const QString ini = folder.FilePath(QStringLiteral("Config/SYS_ZQ.ini"));
    const QByteArray original = ReadAll(ini);
    TBackupFile archive;
    {
        TfrmBackUP dialog(QStringLiteral("B"), &archive);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        UserEvents ui(&dialog);
        QCOMPARE(ui.Title(), QStringLiteral("备份..."));
        // Clicking backup before any item is ticked gives an error, and the dialog stays open.
        QVERIFY2(ui.Click(QStringLiteral("备份[&B]")), ui.Why());
        QCOMPARE(folder.Messages().LastText(), QStringLiteral("对不起，请选择备份资料或参数设置错误！"));
        QVERIFY(dialog.isVisible());

        CheckItem(ui, QStringLiteral("系统配置"));
        // Ticking the item lists its file in flb.
        QCOMPARE(ui.Find<QListWidget>(QStringLiteral("flb"))->count(), 1);
        QVERIFY2(ui.Click(QStringLiteral("备份[&B]")), ui.Why());
        QCOMPARE(folder.Messages().LastText(), QStringLiteral("备份成功！"));
        QVERIFY(!dialog.isVisible());
    }
    // The dialog names the archive after today's date in the program's backup folder.
    const QString archiveName = DateFormats_Today() + QStringLiteral("备份.bck");
    QVERIFY(QFile::exists(folder.FilePath(QStringLiteral("backup/") + archiveName)));

    folder.WriteFile(QStringLiteral("Config/SYS_ZQ.ini"), "damaged");
    TfrmBackUP dialog(QStringLiteral("R"), &archive);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    UserEvents ui(&dialog);
    // Choosing the archive fills the title and size fields from its header.
    QVERIFY2(ui.ClickRow(QStringLiteral("FileListBox1"), archiveName), ui.Why());
    QCOMPARE(ui.Find<QLineEdit>(QStringLiteral("EdBkTitle"))->text(),
             DateFormats_Today() + QStringLiteral("备份"));
    QVERIFY(ui.Find<QLineEdit>(QStringLiteral("edSize"))->text().endsWith(QStringLiteral(" KB")));
    // Queued before the click, so the confirmation question is answered Yes.
    folder.Messages().answers << QMessageBox::Yes;
    QVERIFY2(ui.Click(QStringLiteral("恢复[&R]")), ui.Why());
    QCOMPARE(folder.Messages().LastText(), QStringLiteral("恢复成功！"));
    QCOMPARE(ReadAll(ini), original);
}

void TestBackupFile::dialogShowsAnArchiveWithoutFileList()
{
    TestProgramFolder folder;
    // `SaveFileID` is left unset here, so the archive has no file list.
    folder.WriteFile(QStringLiteral("backup/a.txt"), "a");
    TBackupFile archive;
    archive.BackupTitle = QStringLiteral("旧备份");
    QVERIFY(archive.Backup({folder.FilePath(QStringLiteral("backup/a.txt"))},
                           folder.FilePath(QStringLiteral("backup/old.bck"))));
    TfrmBackUP dialog(QStringLiteral("R"), &archive);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    UserEvents ui(&dialog);
    QVERIFY2(ui.ClickRow(QStringLiteral("FileListBox1"), QStringLiteral("old.bck")), ui.Why());
    // The one-byte file shows as 0 KB.
    QCOMPARE(ui.Find<QLineEdit>(QStringLiteral("edSize"))->text(), QStringLiteral("1 个文件，共 0 KB"));
    QCOMPARE(ui.Find<QLineEdit>(QStringLiteral("edDate"))->text(),
             QStringLiteral("此备份文件中没有文件明细"));
}

void TestBackupFile::dialogRestoresToAnotherFolder()
{
    TestProgramFolder folder;
    // Two groups hold a file of the same name; both must arrive, each in its own folder.
    const QByteArray config = ReadAll(folder.FilePath(QStringLiteral("Config/EntityParams.ini")));
    const QByteArray sys = ReadAll(folder.FilePath(QStringLiteral("Sys/EntityParams.ini")));
    // Both files already exist in the test folder, with different contents.
    QVERIFY(!config.isEmpty() && !sys.isEmpty() && config != sys);
    TBackupFile archive;
    QVERIFY(QDir().mkpath(folder.FilePath(QStringLiteral("backup"))));
    QVERIFY2(archive.Backup({(TUtils::AppPath() + QStringLiteral("Config/*.ini")).toLower(),
                             (TUtils::AppPath() + QStringLiteral("Sys/*.ini")).toLower()},
                            folder.FilePath(QStringLiteral("backup/cfg.bck"))),
             qPrintable(folder.Messages().LastText()));
    // The program's own copy is changed, to show later that restoring elsewhere leaves it alone.
    folder.WriteFile(QStringLiteral("Config/EntityParams.ini"), "changed since");

    TfrmBackUP dialog(QStringLiteral("R"), &archive);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    UserEvents ui(&dialog);
    QVERIFY2(ui.ClickRow(QStringLiteral("FileListBox1"), QStringLiteral("cfg.bck")), ui.Why());
    QVERIFY2(ui.ClickCheckBox(QStringLiteral("rbRestoreOther")), ui.Why());
    QVERIFY2(ui.Click(QStringLiteral("恢复[&R]")), ui.Why());
    // Choosing another folder without naming one gives this message, and the dialog stays open.
    QCOMPARE(folder.Messages().LastText(), QStringLiteral("请选择恢复到的目录！"));
    QVERIFY(dialog.isVisible());

    const QString target = folder.FilePath(QStringLiteral("elsewhere/restored"));
    QVERIFY2(ui.Type(QStringLiteral("edRestoreDir"), target), ui.Why());
    folder.Messages().answers << QMessageBox::Yes;
    QVERIFY2(ui.Click(QStringLiteral("恢复[&R]")), ui.Why());
    QCOMPARE(folder.Messages().LastText(), QStringLiteral("恢复成功！"));
    QCOMPARE(ReadAll(target + QStringLiteral("/Config/EntityParams.ini")), config);
    QCOMPARE(ReadAll(target + QStringLiteral("/Sys/EntityParams.ini")), sys);
    // The program's own files stay as they are.
    QCOMPARE(ReadAll(folder.FilePath(QStringLiteral("Config/EntityParams.ini"))),
             QByteArray("changed since"));
}

void TestBackupFile::dialogKeepsTheDaysDatabaseBackup()
{
    TestProgramFolder folder;
    const QString day = DateFormats_Today() + QStringLiteral("备份");
    // SQLite's file header, so the file is taken for a database copy rather than an archive.
    const QByteArray database = QByteArray("SQLite format 3\0", 16) + Repeating(100);
    folder.WriteFile(QStringLiteral("backup/") + day + QStringLiteral(".bck"), database);
    TBackupFile archive;
    TfrmBackUP dialog(QStringLiteral("B"), &archive);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    UserEvents ui(&dialog);
    CheckItem(ui, QStringLiteral("系统配置"));
    QVERIFY2(ui.Click(QStringLiteral("备份[&B]")), ui.Why());
    QCOMPARE(folder.Messages().LastText(), QStringLiteral("备份成功！"));
    QCOMPARE(ReadAll(folder.FilePath(QStringLiteral("backup/") + day + QStringLiteral(".bck"))), database);
    // The new archive takes the "(1)" name instead of overwriting the database copy of the same
    // day.
    QVERIFY(QFile::exists(folder.FilePath(QStringLiteral("backup/") + day + QStringLiteral("(1).bck"))));
}

void TestBackupFile::dialogRefusesPlacesOutsideTheChosenFolder_data()
{
    QTest::addColumn<QString>("entry");      // stored name; "<program>" stands for the program folder
    QTest::addColumn<QString>("link");       // made in the chosen folder, pointing outside it
    QTest::addColumn<QString>("restoredAs"); // below the chosen folder; empty when refused
    QTest::newRow("folder of the program is a link")
        << QStringLiteral("<program>config/target.txt") << QStringLiteral("Config") << QString();
    QTest::newRow("the file itself is a link")
        << QStringLiteral("<program>config/target.txt") << QStringLiteral("Config/target.txt") << QString();
    QTest::newRow("deeper folder is a link")
        << QStringLiteral("/var/data/deep/target.txt") << QStringLiteral("var/data") << QString();
    QTest::newRow("parent steps") << QStringLiteral("c:\\x\\..\\..\\target.txt") << QString() << QString();
    QTest::newRow("absolute name stays inside")
        << QStringLiteral("/etc/target.txt") << QString() << QStringLiteral("etc/target.txt");
    QTest::newRow("program file stays inside")
        << QStringLiteral("<program>config/target.txt") << QString() << QStringLiteral("Config/target.txt");
}

void TestBackupFile::dialogRefusesPlacesOutsideTheChosenFolder()
{
    QFETCH(QString, entry);
    QFETCH(QString, link);
    QFETCH(QString, restoredAs);
    TestProgramFolder folder;
    // Lower-cased and ending in a slash, as stored names are.
    const QString program = QDir(TUtils::AppPath()).absolutePath().toLower() + u'/';
    entry.replace(QStringLiteral("<program>"), program);
    folder.WriteFile(QStringLiteral("backup/crafted.bck"),
                     OneFileArchive(entry.toUtf8(), "from the archive"));
    const QString outside = folder.FilePath(QStringLiteral("outside"));
    const QString victim = folder.WriteFile(QStringLiteral("outside/target.txt"), "outside file");
    const QString chosen = folder.FilePath(QStringLiteral("chosen"));
    QVERIFY(QDir().mkpath(chosen));
    if (!link.isEmpty()) {
        const QString linkPath = chosen + u'/' + link;
        QVERIFY(QDir().mkpath(QFileInfo(linkPath).absolutePath()));
        // A link named like a file points at the outside file, and any other link points at the
        // outside folder.
        QVERIFY(QFile::link(link.endsWith(QLatin1String(".txt")) ? victim : outside, linkPath));
    }

    TBackupFile archive;
    TfrmBackUP dialog(QStringLiteral("R"), &archive);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    UserEvents ui(&dialog);
    QVERIFY2(ui.ClickRow(QStringLiteral("FileListBox1"), QStringLiteral("crafted.bck")), ui.Why());
    QVERIFY2(ui.ClickCheckBox(QStringLiteral("rbRestoreOther")), ui.Why());
    QVERIFY2(ui.Type(QStringLiteral("edRestoreDir"), chosen), ui.Why());
    folder.Messages().answers << QMessageBox::Yes;
    QVERIFY2(ui.Click(QStringLiteral("恢复[&R]")), ui.Why());

    // Whatever the case, the outside file and folder are unchanged and no staging file is left.
    QCOMPARE(ReadAll(victim), QByteArray("outside file"));
    QCOMPARE(QDir(outside).entryList(QDir::Files), QStringList{"target.txt"});
    QVERIFY(!QFile::exists(folder.FilePath(QStringLiteral("target.txt"))));
    QVERIFY(Leftovers(folder.Path()).isEmpty());
    if (restoredAs.isEmpty()) {
        QVERIFY2(folder.Messages().LastText().contains(QStringLiteral("不予恢复")),
                 qPrintable(folder.Messages().LastText()));
        // The refusal is not taken for a damaged archive, and names the places as they are spelled.
        const QString said = folder.Messages().LastText();
        QVERIFY2(!said.contains(QStringLiteral("已损坏")), qPrintable(said));
        // Only the Config rows check the message's start, which names the link by its path below
        // the chosen folder.
        if (link.startsWith(QLatin1String("Config"))) {
            QVERIFY2(said.startsWith(QStringLiteral("“Config/target.txt”要经过链接“") + chosen + u'/' + link),
                     qPrintable(said));
        }
    } else {
        QCOMPARE(folder.Messages().LastText(), QStringLiteral("恢复成功！"));
        QCOMPARE(ReadAll(chosen + u'/' + restoredAs), QByteArray("from the archive"));
    }
}

void TestBackupFile::originalPlaceThroughALinkIsRefused()
{
    TestProgramFolder folder;
    const QString victim = folder.WriteFile(QStringLiteral("outside/x.txt"), "outside file");
    QVERIFY(
        QFile::link(folder.FilePath(QStringLiteral("outside")), folder.FilePath(QStringLiteral("linked"))));
    QBuffer in;
    in.setData(OneFileArchive("linked/x.txt", "archived"));
    in.open(QIODevice::ReadOnly);
    TBackupFile archive;
    int reported = 0;
    archive.OnError = [&](int code, const QString&) { reported = code; };
    QVERIFY(!archive.RestoreFromStream(&in, QString()));
    QCOMPARE(reported, int(TArchiveError::CannotReadArchive));
    QVERIFY(archive.ErrorDetail().contains(QStringLiteral("链接")));
    QCOMPARE(ReadAll(victim), QByteArray("outside file"));
}

void TestBackupFile::volumeNamingItselfAsNextStops()
{
    TestProgramFolder folder;
    // Volume 2 ends by naming volume 2 again as the next one.
    const QByteArray next = Text("NEXT:DISK002");
    folder.WriteFile(QStringLiteral("loop.bck"), Text("t") + Int(6) + Int(1) + Text("a.txt") + Int(0) +
                                                     QByteArray("EC2\0", 4) + Int(-3) + "abc" + Int(0) +
                                                     next);
    folder.WriteFile(QStringLiteral("loop.002"), QByteArray("EC2\0", 4) + Int(-3) + "def" + Int(0) + next);
    TBackupFile archive;
    int asked = 0;
    // It would say yes up to 10 times; one request means the second ask for the same volume ended
    // the restore instead of looping.
    archive.OnNeedDisk = [&](quint16, bool& goOn) { goOn = ++asked < 10; };
    int reported = 0;
    archive.OnError = [&](int code, const QString&) { reported = code; };
    QVERIFY(!archive.Restore(folder.FilePath(QStringLiteral("loop.bck")),
                             folder.FilePath(QStringLiteral("dest"))));
    QCOMPARE(asked, 1);
    QCOMPARE(reported, int(TArchiveError::CannotReadArchive));
    // a.txt's data were read, but nothing is written for it.
    QVERIFY(!QFile::exists(folder.FilePath(QStringLiteral("dest/a.txt"))));
}

void TestBackupFile::collidingRestoreLeavesTheTargetAsItWas_data()
{
    QTest::addColumn<QByteArray>("collision");
    // Found when the targets are checked, before any file moves.
    QTest::newRow("a folder where a file goes") << QByteArray("sub");
    // Found only as the files move: those already moved go back, the folder made goes again.
    QTest::newRow("a name the disk refuses") << QByteArray(300, 'n');
}

// Restoring a.txt, a new folder's file, the colliding entry and z.txt into a folder: all or none.
void TestBackupFile::collidingRestoreLeavesTheTargetAsItWas()
{
    QFETCH(QByteArray, collision);
    TestProgramFolder folder;
    const QString dest = folder.FilePath(QStringLiteral("dest"));
    folder.WriteFile(QStringLiteral("dest/a.txt"), "old a");
    folder.WriteFile(QStringLiteral("dest/sub/inner.txt"), "inside");
    folder.WriteFile(QStringLiteral("dest/z.txt"), "old z");
    const QStringList before = Snapshot(dest);
    QBuffer in;
    in.setData(
        StoredArchive({{"a.txt", "new a"}, {"made/b.txt", "new b"}, {collision, "new"}, {"z.txt", "new z"}}));
    in.open(QIODevice::ReadOnly);
    TBackupFile archive;
    // Full paths, so made/b.txt goes to dest/made.
    archive.RestoreFullPath = true;
    QString reported;
    archive.OnError = [&](int, const QString& text) { reported = text; };
    QVERIFY(!archive.RestoreFromStream(&in, dest));
    QCOMPARE(archive.ErrorCode(), int(TArchiveError::OverwritingFailed));
    QVERIFY2(archive.ErrorDetail().contains(QStringLiteral("没有恢复任何文件")),
             qPrintable(archive.ErrorDetail()));
    QCOMPARE(Snapshot(dest), before);
    // No ".restoring" file or folder is left anywhere in the test folder.
    QCOMPARE(Snapshot(folder.FilePath(QStringLiteral("."))).filter(QStringLiteral(".restoring")),
             QStringList());
}

void TestBackupFile::declaredTotalBindsWhatIsUnpacked_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("detail");
    // 4 MB of zeros packs into a few KB of chunks; the header says 10 bytes.
    QByteArray packed;
    {
        TestProgramFolder source;
        source.WriteFile(QStringLiteral("zeros.bin"), QByteArray(4 * 1024 * 1024, '\0'));
        TBackupFile writer;
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        writer.BackupToStream({source.FilePath(QStringLiteral("zeros.bin"))}, &out);
        packed = out.data();
        const QByteArray understated = Int(10);
        // The first integer is the title's length, so 4 plus it is the offset of the declared
        // total, replaced here by 10.
        packed.replace(4 + qFromLittleEndian<qint32>(packed.constData()), 4, understated);
    }
    QTest::newRow("unpacks to more than it declares") << packed << QStringLiteral("超过了它声明的总大小");
    // The header declares a total of 6 against 10 stored bytes.
    QTest::newRow("stored chunks beyond the total")
        << StoredArchive({{"a.txt", "12345"}, {"b.txt", "67890"}}, 6)
        << QStringLiteral("超过了它声明的总大小");
    // A negative total is refused on its own.
    QTest::newRow("negative total") << StoredArchive({{"a.txt", "x"}}, -5)
                                    << QStringLiteral("声明的大小或文件数不对");
    // Declares 0x7FFFFFFF (2147483647) files but holds one.
    QTest::newRow("declares 0x7FFFFFFF files, holds one")
        << StoredArchive({{"a.txt", "x"}}, std::nullopt, 0x7FFFFFFF)
        << QStringLiteral("备份文件已损坏：声明有 2147483647 个文件，实际有 1 个");
    QTest::newRow("holds more files than it declares")
        << StoredArchive({{"a.txt", "x"}, {"b.txt", "y"}}, std::nullopt, 1)
        << QStringLiteral("备份文件已损坏：声明有 1 个文件，实际有 2 个");
}

// The header's total is what an archive may unpack to, and its count the files it holds: beyond
// them the archive is refused as damaged and nothing is written (no file, no folder).
void TestBackupFile::declaredTotalBindsWhatIsUnpacked()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, detail);
    TestProgramFolder folder;
    folder.WriteFile(QStringLiteral("dest/a.txt"), "old a");
    const QString dest = folder.FilePath(QStringLiteral("dest"));
    const QStringList before = Snapshot(dest);
    QBuffer in;
    in.setData(archive);
    in.open(QIODevice::ReadOnly);
    TBackupFile restore;
    restore.OnError = [](int, const QString&) {};
    QVERIFY(!restore.RestoreFromStream(&in, dest));
    QCOMPARE(restore.ErrorCode(), int(TArchiveError::CannotReadArchive));
    QVERIFY2(restore.ErrorDetail().contains(detail), qPrintable(restore.ErrorDetail()));
    QCOMPARE(Snapshot(dest), before);

    // A folder that did not exist is not made either.
    in.seek(0);
    // The restore makes neither "fresh" nor "fresh/dest".
    QVERIFY(!restore.RestoreFromStream(&in, folder.FilePath(QStringLiteral("fresh/dest"))));
    QVERIFY(!QFileInfo::exists(folder.FilePath(QStringLiteral("fresh"))));
}

void TestBackupFile::killedRestoreIsUndoneOnTheNextStart()
{
    TestProgramFolder folder;
    // Four files of 3 × 16384 random bytes, three stored chunks each.
    for (int i = 0; i < 4; ++i)
        folder.WriteFile(QStringLiteral("src/f%1.bin").arg(i), RandomBytes(3 * 16384, quint32(i)));
    TBackupFile archive;
    const QString archiveName = folder.FilePath(QStringLiteral("big.bck"));
    QVERIFY(archive.Backup({folder.FilePath(QStringLiteral("src/*.bin"))}, archiveName));
    const QString dest = folder.FilePath(QStringLiteral("dest"));
    // An existing target the interrupted restore must not lose.
    const QString kept = folder.WriteFile(QStringLiteral("dest/f0.bin"), "before the restore");

    QProcess killer;
    // The helper program kills itself after 6 progress reports, restoring into `dest` with the
    // test folder as its program folder.
    killer.start(QStringLiteral(RESTORE_KILLER), {folder.Path(), archiveName, dest, QStringLiteral("6")});
    QVERIFY(killer.waitForFinished(30000));
    // SIGKILL makes the process end as a crash.
    QCOMPARE(killer.exitStatus(), QProcess::CrashExit);
    // The kill leaves staging files in `dest`.
    QVERIFY(!Leftovers(dest).isEmpty());
    QCOMPARE(ReadAll(kept), QByteArray("before the restore"));

    // The next start undoes the unpacked files; the targets are as they were.
    TBackupFile::RecoverInterruptedRestore();
    QVERIFY(Leftovers(dest).isEmpty());
    QCOMPARE(ReadAll(kept), QByteArray("before the restore"));
    QCOMPARE(QDir(dest).entryList(QDir::Files), QStringList{"f0.bin"});

    // A restore begun after a kill finds nothing left behind either, and completes.
    killer.start(QStringLiteral(RESTORE_KILLER), {folder.Path(), archiveName, dest, QStringLiteral("9")});
    QVERIFY(killer.waitForFinished(30000));
    QVERIFY(!Leftovers(dest).isEmpty());
    QVERIFY(archive.Restore(archiveName, dest));
    QVERIFY(Leftovers(dest).isEmpty());
    // This time the restore completes, so f0.bin now holds the archived bytes.
    QCOMPARE(ReadAll(kept), ReadAll(folder.FilePath(QStringLiteral("src/f0.bin"))));
}

void TestBackupFile::killedCommitIsFinishedOnTheNextStart()
{
    // What a kill between two renames leaves: the journal says all was unpacked, the first file
    // is in place (its old one kept aside), the second still in the staging folder.
    TestProgramFolder folder;
    // The staging folder named in the journal, inside the destination.
    const QString stage = folder.FilePath(QStringLiteral("dest/.1-0.restoring"));
    const QString first = folder.WriteFile(QStringLiteral("dest/a.txt"), "new a");
    folder.WriteFile(QStringLiteral("dest/.1-0.restoring/0.restoring.old"), "old a");
    const QString second = folder.WriteFile(QStringLiteral("dest/b.txt"), "old b");
    const QString unpacked = folder.WriteFile(QStringLiteral("dest/.1-0.restoring/1.restoring"), "new b");
    // One journal line per file, "file 0", then the temporary path and the target. Both are
    // percent-encoded, so each path stays a single space-separated field.
    const auto line = [](const QString& temporary, const QString& target) {
        return "file 0 " + QUrl::toPercentEncoding(temporary) + ' ' + QUrl::toPercentEncoding(target) + '\n';
    };
    // The journal ends with "commit", so recovery finishes moving the files instead of undoing
    // them.
    folder.WriteFile(QStringLiteral(".restore-journal"),
                     "stage " + QUrl::toPercentEncoding(stage) + '\n' +
                         line(stage + QStringLiteral("/0.restoring"), first) + line(unpacked, second) +
                         "commit\n");
    TBackupFile::RecoverInterruptedRestore();
    // The moved file stays, and the unmoved one is moved into place.
    QCOMPARE(ReadAll(first), QByteArray("new a"));
    QCOMPARE(ReadAll(second), QByteArray("new b"));
    QVERIFY(Leftovers(folder.Path()).isEmpty());
    QVERIFY(!QFileInfo::exists(stage));
    QVERIFY(!QFile::exists(folder.FilePath(QStringLiteral(".restore-journal"))));
}

// "全选" backs up every item. The operator then deletes a report template and restores the
// archive: it comes back under its own name, and the restore window shows the paths as they are
// on disk.
void TestBackupFile::dialogSelectAllBacksUpEveryItem()
{
    TestProgramFolder folder;
    const QString report = folder.FilePath(QStringLiteral("ZqTjbb/Empty.fr3"));
    const QByteArray original = ReadAll(report);
    QVERIFY(!original.isEmpty());
    TBackupFile archive;
    {
        TfrmBackUP dialog(QStringLiteral("B"), &archive);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        UserEvents ui(&dialog);
        // The button ticks every item of the list.
        QVERIFY2(ui.Click(QStringLiteral("全选")), ui.Why());
        const int items = ui.Find<QListWidget>(QStringLiteral("chbBackUP"))->count();
        QVERIFY(items > 1);
        // The file list has at least one row for each ticked item.
        QVERIFY(ui.Find<QListWidget>(QStringLiteral("flb"))->count() >= items);
        QVERIFY2(ui.Click(QStringLiteral("备份[&B]")), ui.Why());
        QCOMPARE(folder.Messages().LastText(), QStringLiteral("备份成功！"));
    }
    QVERIFY(QFile::remove(report));

    TfrmBackUP dialog(QStringLiteral("R"), &archive);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    UserEvents ui(&dialog);
    QVERIFY2(ui.ClickRow(QStringLiteral("FileListBox1"), DateFormats_Today() + QStringLiteral("备份.bck")),
             ui.Why());
    const QString shown = ui.Find<QLineEdit>(QStringLiteral("edDate"))->text();
    // The list shown names the folder as the disk spells it, ZqTjbb.
    QVERIFY2(shown.startsWith(folder.FilePath(QStringLiteral("ZqTjbb/"))), qPrintable(shown));
    folder.Messages().answers << QMessageBox::Yes;
    QVERIFY2(ui.Click(QStringLiteral("恢复[&R]")), ui.Why());
    QCOMPARE(folder.Messages().LastText(), QStringLiteral("恢复成功！"));
    QCOMPARE(ReadAll(report), original);
    // A QDir name filter ignores case unless told otherwise, so the lower-case filter finds the
    // file in any spelling and the list shows which spelling it has.
    QCOMPARE(QDir(folder.FilePath(QStringLiteral("ZqTjbb"))).entryList({"empty.fr3"}, QDir::Files),
             QStringList{"Empty.fr3"});
}

void TestBackupFile::dialogSendsADatabaseCopyToTheDatabaseRestore()
{
    TestProgramFolder folder;
    const QByteArray database = QByteArray("SQLite format 3\0", 16) + Repeating(100);
    folder.WriteFile(QStringLiteral("backup/db.bck"), database);
    TBackupFile archive;
    TfrmBackUP dialog(QStringLiteral("R"), &archive);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    UserEvents ui(&dialog);
    QVERIFY2(ui.ClickRow(QStringLiteral("FileListBox1"), QStringLiteral("db.bck")), ui.Why());
    // The dialog shows this text as soon as the file is chosen, and again on the restore click.
    const QString text = QStringLiteral("这是数据库备份文件，请用“数据库恢复”恢复。");
    QCOMPARE(ui.Find<QLineEdit>(QStringLiteral("edDate"))->text(), text);
    const int shown = int(folder.Messages().shown.size());
    QVERIFY2(ui.Click(QStringLiteral("恢复[&R]")), ui.Why());
    // Exactly one more message: no confirmation is asked before the refusal.
    QCOMPARE(folder.Messages().shown.size(), shown + 1); // no question before it
    QCOMPARE(folder.Messages().LastText(), text);
    QVERIFY(dialog.isVisible());
    // The database copy is left as it was.
    QCOMPARE(ReadAll(folder.FilePath(QStringLiteral("backup/db.bck"))), database);
}

// A new archive's file list keeps each name as the disk spells it: a restore gives a deleted file,
// and a deleted folder, their names back.
void TestBackupFile::restoredNamesKeepTheirCase()
{
    TestProgramFolder folder;
    folder.WriteFile(QStringLiteral("Reports/Q1/Empty.fr3"), "report");
    TBackupFile archive;
    archive.SaveFileID = true;
    const QString archiveName = folder.FilePath(QStringLiteral("case.bck"));
    // With "/s" the pattern reaches the Q1 subfolder as well.
    QVERIFY(archive.Backup({folder.FilePath(QStringLiteral("Reports/* /s"))}, archiveName));

    QVERIFY(QFile::remove(folder.FilePath(QStringLiteral("Reports/Q1/Empty.fr3"))));
    QVERIFY(archive.Restore(archiveName, QString()));
    QCOMPARE(QDir(folder.FilePath(QStringLiteral("Reports/Q1"))).entryList(QDir::Files),
             QStringList{"Empty.fr3"});

    // Removing the whole tree makes the restore create the folders again, with their own case.
    QVERIFY(QDir(folder.FilePath(QStringLiteral("Reports"))).removeRecursively());
    QVERIFY(archive.Restore(archiveName, QString()));
    QCOMPARE(ReadAll(folder.FilePath(QStringLiteral("Reports/Q1/Empty.fr3"))), QByteArray("report"));

    // Restored into another folder, the file keeps its name too.
    const QString dest = folder.FilePath(QStringLiteral("other"));
    QVERIFY(archive.Restore(archiveName, dest));
    QCOMPARE(QDir(dest).entryList(QDir::Files), QStringList{"Empty.fr3"});
}

// An archive made before the list kept the case (names and list in lower case): what is on disk
// keeps its spelling and is overwritten in place; only what is missing comes back in lower case.
void TestBackupFile::oldArchiveTakesTheCaseOnDisk()
{
    TestProgramFolder folder;
    const QString root = QDir(TUtils::AppPath()).absolutePath();
    // The stored name is the whole absolute path in lower case.
    const QByteArray stored = (root + QStringLiteral("/zqtjbb/empty.fr3")).toLower().toUtf8();
    // A list line in the list's own form, the path, a tab and "=" with the size, ending in CR LF.
    const QByteArray list = stored + "\t0=3\r\n";
    // The count 1 leaves the list entry out, as a written archive's count does.
    const QByteArray old = StoredArchive({{"FILE:LIST", list}, {stored, "old"}}, std::nullopt, 1);
    const QString archiveName = folder.WriteFile(QStringLiteral("backup/old.bck"), old);
    // The file on disk is spelled in mixed case, and the restore must overwrite it under that
    // spelling.
    folder.WriteFile(QStringLiteral("ZqTjbb/Empty.fr3"), "new");

    TBackupFile archive;
    QVERIFY(archive.Restore(archiveName, QString()));
    QCOMPARE(QDir(folder.FilePath(QStringLiteral("ZqTjbb"))).entryList({"empty.fr3"}, QDir::Files),
             QStringList{"Empty.fr3"});
    QCOMPARE(ReadAll(folder.FilePath(QStringLiteral("ZqTjbb/Empty.fr3"))), QByteArray("old"));
    {
        // The restore window shows the listed path as it is on disk.
        TfrmBackUP dialog(QStringLiteral("R"), &archive);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        UserEvents ui(&dialog);
        QVERIFY2(ui.ClickRow(QStringLiteral("FileListBox1"), QStringLiteral("old.bck")), ui.Why());
        const QString shown = ui.Find<QLineEdit>(QStringLiteral("edDate"))->text();
        QVERIFY2(shown.startsWith(folder.FilePath(QStringLiteral("ZqTjbb/Empty.fr3"))), qPrintable(shown));
    }

    QVERIFY(QFile::remove(folder.FilePath(QStringLiteral("ZqTjbb/Empty.fr3"))));
    QVERIFY(archive.Restore(archiveName, QString()));
    // With no file on disk to take its spelling from, the file comes back under the archive's
    // lower-case name.
    QCOMPARE(QDir(folder.FilePath(QStringLiteral("ZqTjbb"))).entryList({"empty.fr3"}, QDir::Files),
             QStringList{"empty.fr3"});
}

QTEST_MAIN(TestBackupFile)
#include "tst_backupfile.moc"
