/*
 * Qt Test cases for TVersionFiles and the TfrmTgUpdate dialog: the name a chosen version file
 * gets, which program-folder files go into a version archive, and how importing an upgrade archive
 * writes rows into Zq_Sys_UpDate. Each case builds its own TestDatabase and signs in an operator
 * where the import needs one. It then writes an archive with TBackupFile or crafts one byte by
 * byte with the helpers below, and reads the table back through Items. The crafted cases check
 * that malformed or oversized files are refused with no rows written, within processor and memory
 * limits. The dialog cases drive the window through UserEvents and answer its file choosers and
 * message boxes from answers queued on t.Messages().
 */
#include "ArchiveBlock.h"
#include "TBackupFile.h"
#include "TDBAction.h"
#include "TRefusal.h"
#include "TUpgradeFile.h"
#include "TVersionFiles.h"
#include "TestAdmin.h"
#include "TestDatabase.h"
#include "TestMemory.h"
#include "TestRefusal.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmTgUpdate.h"
#include "UserEvents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTest>
#include <QtEndian>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Lists every Zq_Sys_UpDate row as "id:item" in id order, so a test compares the whole table,
// order included, with one QStringList; an empty table gives an empty list.
QStringList Items(TDBAction& db)
{
    QStringList items;
    auto query = db.Query(QStringLiteral("select ZqUpDateId, UdItem from Zq_Sys_UpDate order by ZqUpDateId"));
    while (query->next())
        items << query->value(0).toString() + u':' + query->value(1).toString();
    return items;
}

} // namespace

class TestVersionFiles : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test function, so a dialog that a test leaves open fails that test rather
    // than a later one.
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }
    void versionFileName_data();
    void versionFileName();
    void environmentFilesAreTheFiveFoldersOnly();
    void importsKeepOneNewestMarker();
    void unreadableUpgradeFileWritesNothing();
    void isUpDate();
    void onlyAnUpgradeFileIsStored();
    void dialogDefinesAVersionAndImportsAnUpgrade();
    void craftedUpgradeFilesAreCheckedWhole_data();
    void craftedUpgradeFilesAreCheckedWhole();
    void onlyRegularUpgradeFilesAreRead();
    void upgradeIsImportedBesideTheWindow();
    void upgraderIsStartedFromTheProgramFolder();
};

// Each row pairs the path a user chose with the name VersionFileName must return. A path already
// ending in gup, with or without a dot and in either letter case, comes back unchanged. Any other
// gets .gup appended, whether or not it has an extension, e.g. /x/v.up becomes /x/v.up.gup.
void TestVersionFiles::versionFileName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("name");
    QTest::newRow("upper case extension") << "/x/v.GUP"
                                          << "/x/v.GUP";
    QTest::newRow("other extension") << "/x/v.up"
                                     << "/x/v.up.gup";
    QTest::newRow("ends in gup without a dot") << "/x/versiongup"
                                               << "/x/versiongup";
    QTest::newRow("no extension") << "/x/2026-12-14版本文件"
                                  << "/x/2026-12-14版本文件.gup";
}

void TestVersionFiles::versionFileName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, name);
    QCOMPARE(TVersionFiles::VersionFileName(chosen), name);
}

void TestVersionFiles::environmentFilesAreTheFiveFoldersOnly()
{
    TestProgramFolder folder;
    folder.WriteFile(QStringLiteral("top.bin"), "1");
    folder.WriteFile(QStringLiteral("RePort/a.fr3"), "2");
    folder.WriteFile(QStringLiteral("RePort/ZQ/b.fr3"), "3");
    folder.WriteFile(QStringLiteral("RePort/Other/c.fr3"), "4");
    folder.WriteFile(QStringLiteral("ZqTjbb/d.ini"), "5");
    folder.WriteFile(QStringLiteral("Config/e.ini"), "6");
    QStringList relative;
    for (const QString& file : TVersionFiles::EnvironmentFiles())
        relative << file.mid(folder.Path().size());
    QVERIFY(relative.contains(QStringLiteral("top.bin")));
    QVERIFY(relative.contains(QStringLiteral("RePort/ZQ/b.fr3")));
    QVERIFY(relative.contains(QStringLiteral("Sys/ZqTitle.jpg")));
    QVERIFY(!relative.contains(QStringLiteral("RePort/Other/c.fr3")));
    QVERIFY(!relative.contains(QStringLiteral("Config/e.ini")));
    QVERIFY(relative.indexOf(QStringLiteral("top.bin")) < relative.indexOf(QStringLiteral("RePort/a.fr3")));
}

namespace {

// A version archive holding one small file, as the supplier's upgrade files are.
QString upgradeFile(TestDatabase& t, const QString& name)
{
    TBackupFile archive;
    const QString file = t.FilePath(name);
    // The 9-byte payload starts with a NUL, so the explicit length keeps QByteArray from stopping
    // there. If Backup fails, the empty string returned lets callers test isEmpty.
    if (!archive.Backup({t.WriteFile(QStringLiteral("payload.bin"), QByteArray("\0upgrade\xff", 9))}, file,
                        true))
        return QString();
    return file;
}

// The whole content of a file, or an empty array when it cannot be opened.
QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// One import writes two rows. Row 1 holds the archive's exact bytes in UdBlod and the file's name,
// not its path, in UdItemValue; row 2 is the marker. A second import a day later adds only a new
// row 3 of the first kind and moves the marker's UdDateTime to 09:00 on the 2nd, so the table
// keeps a single marker.
void TestVersionFiles::importsKeepOneNewestMarker()
{
    TestDatabase t;
    SignInOperator();
    const QString file = upgradeFile(t, QStringLiteral("up1.gup"));
    QVERIFY(!file.isEmpty());
    const QDateTime first(QDate(2026, 12, 1), QTime(9, 0));
    TVersionFiles::ImportUpgradeFile(file, first);
    QCOMPARE(Items(t.Db()), (QStringList{"1:版本定义", "2:最新版本"}));
    QCOMPARE(
        t.Db().Scalar(QStringLiteral("select UdBlod from Zq_Sys_UpDate where ZqUpDateId=1")).toByteArray(),
        bytesOf(file));
    QCOMPARE(
        t.Db().Scalar(QStringLiteral("select UdItemValue from Zq_Sys_UpDate where ZqUpDateId=1")).toString(),
        QStringLiteral("up1.gup"));

    TVersionFiles::ImportUpgradeFile(file, first.addDays(1));
    QCOMPARE(Items(t.Db()), (QStringList{"1:版本定义", "2:最新版本", "3:版本定义"}));
    QCOMPARE(
        t.Db().Scalar(QStringLiteral("select UdDateTime from Zq_Sys_UpDate where ZqUpDateId=2")).toString(),
        QStringLiteral("2026-12-02 09:00:00"));
}

// A missing file throws and Zq_Sys_UpDate stays empty, so no row is written before the file has
// been read.
void TestVersionFiles::unreadableUpgradeFileWritesNothing()
{
    TestDatabase t;
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             TVersionFiles::ImportUpgradeFile(t.FilePath(QStringLiteral("none.gup"))));
    QVERIFY(Items(t.Db()).isEmpty());
}

// IsUpDate is false while nothing is imported and true once an upgrade is stored. After a row
// naming pc1 in UdItemValue is inserted, it is false for pc1 but still true for pc2, so the answer
// is per workstation.
void TestVersionFiles::isUpDate()
{
    TestDatabase t;
    QVERIFY(!TVersionFiles::IsUpDate(QStringLiteral("pc1")));
    SignInOperator();
    TVersionFiles::ImportUpgradeFile(upgradeFile(t, QStringLiteral("u.gup")),
                                     QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    QVERIFY(TVersionFiles::IsUpDate(QStringLiteral("pc1")));
    QVERIFY_SQL(t.Db().Run(
        QStringLiteral("insert into Zq_Sys_UpDate (ZqUpDateId, UdType, UdItem, UdItemValue, UdDateTime) "
                       "values (9, '软件升级', '更新用户', 'pc1', '2026-12-01 09:00:00')")));
    QVERIFY(!TVersionFiles::IsUpDate(QStringLiteral("pc1")));
    QVERIFY(TVersionFiles::IsUpDate(QStringLiteral("pc2")));
}

// Four byte strings that are not a whole archive are each refused with TRefusal and store nothing:
// 7 bytes, an empty file, the archive minus its last byte, and the archive plus one NUL. The same
// not.gup path is rewritten on each pass. A file backup made with SaveFileID is then refused with
// its own message. Last, an operator of class 2 is refused even the valid whole.gup written at the
// start.
void TestVersionFiles::onlyAnUpgradeFileIsStored()
{
    TestDatabase t;
    SignInOperator();
    const QByteArray archive = bytesOf(upgradeFile(t, QStringLiteral("whole.gup")));
    QVERIFY(archive.size() > 20);
    for (const QByteArray& bytes : {QByteArray("7 bytes"), QByteArray(), archive.left(archive.size() - 1),
                                    archive + QByteArray(1, '\0')}) {
        const QString file = t.WriteFile(QStringLiteral("not.gup"), bytes);
        QVERIFY_THROWS_EXCEPTION(TRefusal, TVersionFiles::ImportUpgradeFile(file));
        QCOMPARE(Items(t.Db()).size(), 0);
    }
    // A file backup renamed .gup is told apart by its own content (full paths, a file list).
    TBackupFile files;
    files.SaveFileID = true;
    const QString backup = t.FilePath(QStringLiteral("config.gup"));
    QVERIFY(files.Backup({t.WriteFile(QStringLiteral("Config/a.ini"), "a=1")}, backup));
    QCOMPARE(RefusalOf([&] { TVersionFiles::ImportUpgradeFile(backup); }),
             QStringLiteral("对不起，所选文件是文件备份，不是本系统的升级文件，没有导入！"));
    QCOMPARE(Items(t.Db()).size(), 0);
    // A clerk stores nothing either.
    QVERIFY_SQL(
        t.Db().Run(QStringLiteral("insert into ZQ_SYS_CZY (SN_CZY, ZQXTFLAG, CZYNAME, CZYPASSWORD, CZYCLASS) "
                                  "values (50, 'ZQ', '收费员', 'x', 2)")));
    SignInOperator(QStringLiteral("收费员"));
    QVERIFY_THROWS_EXCEPTION(TRefusal,
                             TVersionFiles::ImportUpgradeFile(t.FilePath(QStringLiteral("whole.gup"))));
    QCOMPARE(Items(t.Db()).size(), 0);
}

namespace {

// Version archives made here as the format lays them out, right or crafted: the header, then
// each file's name, date, marker and blocks (a length, negative for a stored block, and its
// bytes), and the end mark.
struct Block
{
    // Kept apart from bytes.size() so a case can declare a length that does not match its bytes; a
    // negative value marks a stored block.
    qint32 length; // as written
    QByteArray bytes;
};

// Archive integers are four bytes, little-endian, e.g. Int(7) gives 07 00 00 00.
QByteArray Int(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Compresses with ArchiveBlock::Compress and records the compressed size as the block's positive
// length.
Block Packed(const QByteArray& data)
{
    const QByteArray packed = ArchiveBlock::Compress(data, 1);
    return {qint32(packed.size()), packed};
}

// A stored block carries its raw bytes with the length negated: 1000 bytes are written after
// -1000.
Block Stored(const QByteArray& data)
{
    return {-qint32(data.size()), data};
}

// Writes a header of three integers (0, the declared unpacked total, the file count), then one
// entry named sys/a.b, prefixed by its length 7, with a zero date and the 4-byte EC2 marker. Its
// blocks follow, and two zero integers close the archive. Only this single entry is written,
// whatever fileCount says.
QByteArray Archive(qint32 total, const QList<Block>& blocks, qint32 fileCount = 1)
{
    QByteArray bytes = Int(0) + Int(total) + Int(fileCount);
    bytes += Int(7) + QByteArray("sys/a.b") + Int(0) + QByteArray("EC2\0", 4);
    for (const Block& block : blocks)
        bytes += Int(block.length) + block.bytes;
    return bytes + Int(0) + Int(0);
}

// The archive unpacks to `count` full blocks (of one repeated byte, so they pack small).
QList<Block> FullBlocks(int count, bool packed)
{
    // Every block is the same run of BlockSize 'u' bytes, so a packed block stays small and count
    // copies of it cost little memory.
    const QByteArray data(ArchiveBlock::BlockSize, 'u');
    const Block block = packed ? Packed(data) : Stored(data);
    return QList<Block>(count, block);
}

QByteArray Random(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed makes every run craft the same bytes, so a row's outcome does not vary
    // between runs.
    QRandomGenerator generator(42);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Returns the user plus system processor time of this process in microseconds. The seconds of both
// are summed and scaled, then both microsecond parts are added. For example, user 1 s 200000 µs
// and system 0 s 300000 µs give 1500000.
qint64 CpuMicroseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000 + usage.ru_utime.tv_usec +
           usage.ru_stime.tv_usec;
}

} // namespace

// Each row gives the bytes to write, or a size to stretch an empty file to, and the expected
// refusal. The damaged rows each break one rule: bytes that are not a packed stream, blocks longer
// than BlockSize, a short block before the last, bytes after a packed stream, and a block sum one
// off from the declared total in either direction.
void TestVersionFiles::craftedUpgradeFilesAreCheckedWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("sparseSize"); // a file of this size with nothing written, instead
    QTest::addColumn<QString>("refusal");   // empty: stored
    const QByteArray data(1000, 'x');
    const QString damaged = QStringLiteral("对不起，所选升级文件已损坏，没有导入！");
    const qint32 block = ArchiveBlock::BlockSize;
    QTest::newRow("one block of 100 random bytes")
        << Archive(1000, {{100, Random(100)}}) << qint64(0) << damaged;
    QTest::newRow("packed block longer than a block")
        << Archive(block + 1, {{block + 1, Random(block + 1)}}) << qint64(0) << damaged;
    QTest::newRow("stored block longer than a block")
        << Archive(block + 1, {Stored(Random(block + 1))}) << qint64(0) << damaged;
    QTest::newRow("short block before the last")
        << Archive(2000, {Packed(data), Packed(data)}) << qint64(0) << damaged;
    // Appending four bytes and raising the length by 4 keeps length and bytes consistent, so the
    // only fault is the junk after the packed stream.
    Block trailing = Packed(data);
    trailing.bytes += "junk";
    trailing.length += 4;
    QTest::newRow("bytes after a block's stream") << Archive(1000, {trailing}) << qint64(0) << damaged;
    QTest::newRow("unpacks past the total") << Archive(999, {Packed(data)}) << qint64(0) << damaged;
    QTest::newRow("unpacks short of the total") << Archive(1001, {Packed(data)}) << qint64(0) << damaged;
    // The declared total is one byte over kMaxUnpackedBytes while the single block unpacks to far
    // less. The expected text is the bound's message, not the damaged one, so the declared total
    // is checked against the bound before the blocks.
    QTest::newRow("declares more than the unpack bound")
        << Archive(qint32(TUpgradeFile::kMaxUnpackedBytes + 1), FullBlocks(1, true)) << qint64(0)
        << QStringLiteral("对不起，升级文件的内容共 256 MB，超过 256 MB，没有导入！");
    // An empty file stretched to 300 MB (314572800 bytes) is refused with the file-size message,
    // whatever its content.
    QTest::newRow("300 MB file") << QByteArray() << qint64(300) * 1024 * 1024
                                 << QStringLiteral("对不起，升级文件超过 64 MB，没有导入！");
    // Two that the bounds take: the most a file may unpack to, and a file of stored blocks just
    // within the size bound.
    const int packedBlocks = int(TUpgradeFile::kMaxUnpackedBytes / block);
    QTest::newRow("packed blocks unpacking to the bound")
        << Archive(qint32(TUpgradeFile::kMaxUnpackedBytes), FullBlocks(packedBlocks, true)) << qint64(0)
        << QString();
    // Each stored block costs its 4-byte length plus BlockSize bytes, so kMaxFileBytes /
    // (BlockSize + 4) blocks would fill the size bound; one fewer leaves room for the header, the
    // entry and the end mark.
    const int storedBlocks = int(TUpgradeFile::kMaxFileBytes / (block + 4)) - 1;
    QTest::newRow("stored blocks at the size bound")
        << Archive(storedBlocks * block, FullBlocks(storedBlocks, false)) << qint64(0) << QString();
}

// Each is refused before anything is written, or stored whole; the check costs at most a
// second of processor time and 100 MB more than the process held before (measured, and
// printed: the memory bound is asserted).
void TestVersionFiles::craftedUpgradeFilesAreCheckedWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, sparseSize);
    QFETCH(QString, refusal);
    TestDatabase t;
    SignInOperator();
    const QString file = t.WriteFile(QStringLiteral("crafted.gup"), bytes);
    if (sparseSize > 0)
        QVERIFY(QFile::resize(file, sparseSize));
    bytes = QByteArray(); // not held by the test while the import runs
    // Resident memory is read and the peak reset just before the import, so grown counts only what
    // the import adds. It is in KB, hence the 100 * 1024 limit.
    const qint64 before = TestMemory::ResidentKb();
    TestMemory::ResetPeak();
    const qint64 cpu = CpuMicroseconds();
    QString refused;
    try {
        TVersionFiles::ImportUpgradeFile(file);
    } catch (const TRefusal& e) {
        refused = e.Message();
    }
    const qint64 spent = CpuMicroseconds() - cpu;
    const qint64 grown = TestMemory::PeakKb() - before;
    qInfo("processor %.3f s, memory %lld MB more", double(spent) / 1e6, grown / 1024);
    QCOMPARE(refused, refusal);
    QVERIFY_MEMORY(grown < 100 * 1024, qPrintable(QStringLiteral("%1 MB more").arg(grown / 1024)));
    // An accepted archive is stored byte for byte: the blob length equals the file size, and its
    // last eight bytes are the two zero end-mark integers that Archive writes.
    if (refusal.isEmpty()) {
        QCOMPARE(Items(t.Db()), (QStringList{"1:版本定义", "2:最新版本"}));
        QCOMPARE(t.Db()
                     .Scalar(QStringLiteral("select length(UdBlod) from Zq_Sys_UpDate where ZqUpDateId=1"))
                     .toLongLong(),
                 QFileInfo(file).size());
        QCOMPARE(t.Db()
                     .Scalar(QStringLiteral("select hex(substr(UdBlod, -8)) from Zq_Sys_UpDate where "
                                            "ZqUpDateId=1"))
                     .toString(),
                 QStringLiteral("0000000000000000"));
    } else {
        QVERIFY(Items(t.Db()).isEmpty());
    }
}

// A FIFO and the Sys path each make the import throw and store nothing. With no writer on the
// FIFO, opening it for reading would block, so the test only returns if the file is refused before
// it is read.
void TestVersionFiles::onlyRegularUpgradeFilesAreRead()
{
    TestDatabase t;
    SignInOperator();
    const QString pipe = t.FilePath(QStringLiteral("pipe.gup"));
    // mkfifo returns 0 on success; mode 0600 gives the owner alone read and write access.
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& file : {pipe, t.FilePath(QStringLiteral("Sys"))}) {
        QVERIFY_THROWS_EXCEPTION(std::exception, TVersionFiles::ImportUpgradeFile(file));
        QVERIFY(Items(t.Db()).isEmpty());
    }
}

// The file is read and checked beside the window: while another workstation holds the database,
// the dialog answers and says that it imports; the file is stored once the database is free.
void TestVersionFiles::upgradeIsImportedBesideTheWindow()
{
    TestDatabase t;
    SignInOperator();
    const QString file = upgradeFile(t, QStringLiteral("beside.gup"));
    QVERIFY(!file.isEmpty());
    TfrmTgUpdate dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    UserEvents ui(&dialog);
    QVERIFY2(ui.ClickTab(QStringLiteral("软件升级")), ui.Why());

    // A second connection holds an open write transaction, so the import cannot store its rows
    // until EndTransaction.
    TDBAction other;
    other.OpenBeside(t.DatabaseFile());
    QVERIFY(other.BeginTransaction());
    QVERIFY_SQL(other.Run(QStringLiteral("update Zq_Sys_UpDate set UdItemValue=UdItemValue")));
    // Queued answers: the file chooser returns file, and the question asked after a successful
    // import gets No.
    t.Messages().fileAnswers << file;
    t.Messages().answers << QMessageBox::No;
    QVERIFY2(ui.Click(QStringLiteral("导入升级文件")), ui.Why());
    const auto* importing = dialog.findChild<QLabel*>(QStringLiteral("lbImporting"));
    QVERIFY(importing->isVisible());
    // After 100 ms of event processing the label is still shown, since the other transaction still
    // holds the database.
    QTest::qWait(100);
    QVERIFY(importing->isVisible());
    QVERIFY2(!ui.Click(QStringLiteral("导入升级文件")), "clicked again while it imports");
    // Ending the other transaction frees the database; QTRY_VERIFY then polls until the import
    // finishes and the label hides.
    other.EndTransaction(true);
    QTRY_VERIFY(!importing->isVisible());
    QCOMPARE(t.Messages().LastText(), QStringLiteral("已成功导入软件升级文件！，您是否马上进行升级？"));
    QCOMPARE(Items(t.Db()), (QStringList{"1:版本定义", "2:最新版本"}));
}

// The dialog opens on tab index 1. Defining a version with an extensionless name writes that name
// plus .gup. Reading its title finds at least one file, and restoring it with an empty target
// succeeds. Importing the same file on the upgrade tab writes the two rows and leaves the dialog
// open after the No answer. The automatic upgrade then reports that no upgrader was found.
void TestVersionFiles::dialogDefinesAVersionAndImportsAnUpgrade()
{
    TestDatabase t;
    SignInOperator();
    TfrmTgUpdate dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.findChild<QTabWidget*>()->currentIndex(), 1);
    UserEvents ui(&dialog);

    // Chosen without an extension, so the archive is written to mine.gup, the name read back
    // below.
    const QString chosen = t.FilePath(QStringLiteral("mine"));
    t.Messages().fileAnswers << chosen;
    QVERIFY2(ui.Click(QStringLiteral("版本定义")), ui.Why());
    QCOMPARE(t.Messages().LastText(), QStringLiteral("已成功定义本地版本文件！"));
    QStringList list;
    QString title;
    TBackupFile archive;
    archive.GetArchiveTitle(chosen + QStringLiteral(".gup"), &list, title);
    QVERIFY(archive.FileCount() > 0);
    // Names are relative to the program folder: restored elsewhere, they keep their place.
    QVERIFY(archive.Restore(chosen + QStringLiteral(".gup"), QString()));

    QVERIFY2(ui.ClickTab(QStringLiteral("软件升级")), ui.Why());
    t.Messages().fileAnswers << chosen + QStringLiteral(".gup");
    t.Messages().answers << QMessageBox::No;
    QVERIFY2(ui.Click(QStringLiteral("导入升级文件")), ui.Why());
    QTRY_COMPARE(Items(t.Db()).size(), 2);
    QTRY_COMPARE(t.Messages().LastText(), QStringLiteral("已成功导入软件升级文件！，您是否马上进行升级？"));
    QVERIFY(dialog.isVisible());

    QVERIFY2(ui.Click(QStringLiteral("自动升级")), ui.Why());
    QCOMPARE(t.Messages().LastText(), QStringLiteral("系统找不到自动升级程序，请与开发商联系！"));
}

// The upgrader is a script named renewer in the test folder that writes its physical working
// directory and argument count to ran.txt. Without execute permission it is reported as not found.
// With it, a No to the warning starts nothing, so ran.txt is absent after 200 ms. Yes runs it in
// the program folder with no arguments.
void TestVersionFiles::upgraderIsStartedFromTheProgramFolder()
{
    TestDatabase t;
    // An upgrader that tells where it ran and with which arguments.
    const QString marker = t.FilePath(QStringLiteral("ran.txt"));
    // pwd -P resolves symbolic links, hence the comparison with canonicalPath below; $# is the
    // number of arguments, expected 0.
    t.WriteFile(QStringLiteral("renewer"),
                QStringLiteral("#!/bin/sh\necho \"$(pwd -P) $#\" > '%1'\n").arg(marker).toUtf8());
    TfrmTgUpdate dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    UserEvents ui(&dialog);
    QVERIFY2(ui.ClickTab(QStringLiteral("软件升级")), ui.Why());
    // Not executable: as good as missing.
    QVERIFY2(ui.Click(QStringLiteral("自动升级")), ui.Why());
    QCOMPARE(t.Messages().LastText(), QStringLiteral("系统找不到自动升级程序，请与开发商联系！"));

    QFile::setPermissions(t.FilePath(QStringLiteral("renewer")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    t.Messages().answers << QMessageBox::No;
    QVERIFY2(ui.Click(QStringLiteral("自动升级")), ui.Why());
    QCOMPARE(
        t.Messages().LastText(),
        QStringLiteral("软件升级将会自动关闭您正在运行的系统，完成后您可以重新进入该系统！您是否继续？"));
    QTest::qWait(200);
    QVERIFY(!QFile::exists(marker));

    t.Messages().answers << QMessageBox::Yes;
    QVERIFY2(ui.Click(QStringLiteral("自动升级")), ui.Why());
    // QTRY_VERIFY polls until the script has written its line.
    QTRY_VERIFY(QFileInfo(marker).size() > 0);
    QFile ran(marker);
    QVERIFY(ran.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(ran.readAll()).trimmed(),
             QDir(t.FilePath(QString())).canonicalPath() + QStringLiteral(" 0"));
}

QTEST_MAIN(TestVersionFiles)
#include "tst_versionfiles.moc"
