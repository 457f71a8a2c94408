/*
 * Exercises backup and restore of the test database, counting rows of Tst_Note through the local
 * Rows helper. One test checks that a restore is seen by a second connection opened separately,
 * that only the backup file is left in its folder, that the earlier database is kept aside and
 * that writing goes on afterwards. Another shows that a second backup to the same path replaces
 * the first. A data-driven test hands Restore files it cannot use and expects a TDbError while the
 * data and the folder stay as they were.
 */
#include "TDBAction.h"
#include "TDatabaseBackup.h"
#include "TDbError.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Backups of the embedded database taken and restored while the program runs.
class TestDbBackup : public QObject
{
    Q_OBJECT
private slots:
    void restoreBringsBackTheBackupWhileAnotherConnectionIsOpen();
    void backupReplacesAnEarlierOne();
    void unusableFilesLeaveTheDatabaseAlone_data();
    void unusableFilesLeaveTheDatabaseAlone();
};

namespace {

// Counts the rows of Tst_Note through whichever connection is passed, so the same helper checks
// the test connection and the second one.
int Rows(TZqADOConnection& db)
{
    return db.Scalar(QStringLiteral("select count(*) from Tst_Note")).toInt();
}

} // namespace

void TestDbBackup::restoreBringsBackTheBackupWhileAnotherConnectionIsOpen()
{
    TestDatabase t;
    QVERIFY_SQL(t.Db().ExecuteSQL(QStringLiteral("create table Tst_Note (Text VARCHAR(20))")));
    QVERIFY_SQL(
        t.Db().ExecuteSQL(QStringLiteral("insert into Tst_Note values (?)"), {QStringLiteral("before")}));
    // A name the operator chose, with characters that mean something in a file address.
    const QString file = t.FilePath(QStringLiteral("backup/数据 #1%?.bck"));
    // The folder is made before Backup is called with a path inside it.
    QDir().mkpath(t.FilePath(QStringLiteral("backup")));
    TDatabaseBackup::Backup(t.Db(), QStringLiteral("ZqData"), file);
    // Masking with Qt's group and other permission bits (0x0077) makes the check pass only if the
    // backup grants nothing to group or others.
    QCOMPARE(QFile::permissions(file) & 0x0077, QFileDevice::Permissions());

    QVERIFY_SQL(
        t.Db().ExecuteSQL(QStringLiteral("insert into Tst_Note values (?)"), {QStringLiteral("after")}));
    // Opened after the second insert, this connection sees 2 rows; seeing 1 after Restore shows
    // the restore reaches connections other than the one passed in.
    TDBAction other;
    other.SetConnectionString(TestDatabase::ConnectionString());
    other.Open();
    QCOMPARE(Rows(other), 2);

    TDatabaseBackup::Restore(t.Db(), QStringLiteral("ZqData"), file);
    QCOMPARE(Rows(t.Db()), 1);
    QCOMPARE(Rows(other), 1);
    // The backup stays one file.
    QCOMPARE(QDir(t.FilePath(QStringLiteral("backup"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("数据 #1%?.bck")});
    // The database as it was before the restore is kept aside.
    QVERIFY(QFile::exists(TDatabaseBackup::KeptAsideFile(t.Db())));
    // The program goes on writing.
    QVERIFY_SQL(
        t.Db().ExecuteSQL(QStringLiteral("insert into Tst_Note values (?)"), {QStringLiteral("later")}));
    // The row written after the restore is visible here too, so the count goes from 1 to 2.
    QCOMPARE(Rows(other), 2);
}

void TestDbBackup::backupReplacesAnEarlierOne()
{
    TestDatabase t;
    QVERIFY_SQL(t.Db().ExecuteSQL(QStringLiteral("create table Tst_Note (Text VARCHAR(20))")));
    const QString file = t.FilePath(QStringLiteral("db.bck"));
    TDatabaseBackup::Backup(t.Db(), QStringLiteral("ZqData"), file);
    QVERIFY_SQL(t.Db().ExecuteSQL(QStringLiteral("insert into Tst_Note values ('x')")));
    // Backs up again to the same path after one insert; the restore after the delete yields 1 row
    // only if this backup replaced the empty first one.
    TDatabaseBackup::Backup(t.Db(), QStringLiteral("ZqData"), file);
    QVERIFY_SQL(t.Db().ExecuteSQL(QStringLiteral("delete from Tst_Note")));
    TDatabaseBackup::Restore(t.Db(), QStringLiteral("ZqData"), file);
    QCOMPARE(Rows(t.Db()), 1);
}

void TestDbBackup::unusableFilesLeaveTheDatabaseAlone_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a database") << QByteArray("just text, not a database at all")
                                    << QStringLiteral("已损坏");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("不存在");
    QTest::newRow("another program's database") << QByteArray("other") << QStringLiteral("不是本系统");
}

void TestDbBackup::unusableFilesLeaveTheDatabaseAlone()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    TestDatabase t;
    QVERIFY_SQL(t.Db().ExecuteSQL(QStringLiteral("create table Tst_Note (Text VARCHAR(20))")));
    QVERIFY_SQL(t.Db().ExecuteSQL(QStringLiteral("insert into Tst_Note values ('kept')")));
    const QString file = t.FilePath(QStringLiteral("bad.bck"));
    // The other row builds a real SQLite file with its own table and no applied schema; empty
    // content writes nothing, which gives the missing case.
    if (content == "other") {
        TDBAction foreign;
        foreign.SetApplySchemaOnOpen(false);
        foreign.SetConnectionString(QStringLiteral("Provider=SQLite;Data Source=bad.bck"));
        foreign.Open();
        QVERIFY_SQL(foreign.ExecuteSQL(QStringLiteral("create table Other (A INTEGER)")));
        foreign.Close();
    } else if (!content.isEmpty()) {
        t.WriteFile(QStringLiteral("bad.bck"), content);
    }
    const QDir folder(QFileInfo(file).path());
    // Listed before Restore, so the closing loop can reject any file Restore leaves behind.
    const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);
    try {
        TDatabaseBackup::Restore(t.Db(), QStringLiteral("ZqData"), file);
        QFAIL("restored from an unusable file");
    } catch (const TDbError& e) {
        QVERIFY2(e.Message().contains(message), qPrintable(e.Message()));
    }
    // The row inserted before the refused Restore is still the only one.
    QCOMPARE(Rows(t.Db()), 1);
    // Nothing is left beside the refused file.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        QVERIFY2(before.contains(name), qPrintable(name));
}

QTEST_MAIN(TestDbBackup)
#include "tst_dbbackup.moc"
