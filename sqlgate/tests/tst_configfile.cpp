#include "DataSet.h"
#include "TConfigFile.h"
#include "TDBAction.h"
#include "TUtils.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// The configuration-file store on a real database and real files: upload, download only when
// the local time differs, the stored time stamped on the copy, and files of one name in
// different folders kept apart.
class tst_configfile : public QObject
{
    Q_OBJECT
private slots:
    void roundTripWithTimes();
    void sameNameInTwoFolders();
    void oldFormRowsAndUnsafeNames();

private:
    // Folder and file names resolve without regard to case, as the program's readers do.
    static QByteArray Read(const QString& path)
    {
        QFile file(TUtils::ResolvePath(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void SetTime(const QString& path, const QDateTime& time)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    static qint64 Rows(TestDatabase& db)
    {
        db.Db().GetSerData(QStringLiteral("select count(*) from JB_ConfigFile"));
        return db.Db().SerData()->Field(0).Value().toLongLong();
    }
};

void tst_configfile::roundTripWithTimes()
{
    TestDatabase db;
    const QString path = db.WriteFile(QStringLiteral("Sys/列表.fmt"), "one");
    const QDateTime uploaded(QDate(2026, 3, 1), QTime(8, 30, 15));
    SetTime(path, uploaded);

    // A name the table does not hold is uploaded; nothing is written.
    QCOMPARE(TConfigFile::LoadConfigFile(QStringLiteral("列表.fmt")), -1);
    QCOMPARE(Rows(db), 1);
    db.Db().GetSerData(QStringLiteral("select FileName, LastUpdate from JB_ConfigFile"));
    QCOMPARE(db.Db().SerData()->Value(QStringLiteral("FileName")).toString(), QStringLiteral("SYS/列表.FMT"));
    QCOMPARE(db.Db().SerData()->Value(QStringLiteral("LastUpdate")).toString(),
             QStringLiteral("2026-03-01 08:30:15"));
    // Unchanged: nothing fetched.
    QCOMPARE(TConfigFile::LoadConfigFile(QStringLiteral("列表.fmt")), -1);

    // Another workstation's local copy is older or missing: it gets the stored one, stamped with
    // the stored time, and is not fetched again.
    SetTime(path, uploaded.addDays(-1));
    QFile::resize(path, 0);
    QCOMPARE(TConfigFile::LoadConfigFile(QStringLiteral("列表.fmt")), 3);
    QCOMPARE(Read(path), QByteArray("one"));
    QCOMPARE(QFileInfo(path).lastModified(), uploaded);
    QCOMPARE(TConfigFile::LoadConfigFile(QStringLiteral("列表.fmt")), -1);
    QFile::remove(path);
    QCOMPARE(TConfigFile::LoadConfigFile(QStringLiteral("Sys/列表.fmt")), 3);

    // Saving again updates the one row.
    db.WriteFile(QStringLiteral("Sys/列表.fmt"), "two!");
    SetTime(path, uploaded.addDays(1));
    TConfigFile::SaveConfigFile(path);
    QCOMPARE(Rows(db), 1);
    QFile::remove(path);
    QCOMPARE(TConfigFile::FetchAll(QStringLiteral(".FMT")), 1);
    QCOMPARE(Read(path), QByteArray("two!"));
    QCOMPARE(TConfigFile::FetchAll(QStringLiteral(".FMT")), 0); // now up to date

    // An empty blob is never written over a local file.
    db.Db().ExecuteSQL(
        QStringLiteral("update JB_ConfigFile set FileBlob=?, LastUpdate='2020-01-01 00:00:00'"),
        {QByteArray()});
    QCOMPARE(TConfigFile::LoadConfigFile(path), -1);
    QCOMPARE(Read(path), QByteArray("two!"));
}

void tst_configfile::sameNameInTwoFolders()
{
    TestDatabase db;
    const QString inSys = db.WriteFile(QStringLiteral("Sys/同名.ini"), "sys");
    const QString inConfig = db.WriteFile(QStringLiteral("Config/同名.ini"), "config");
    TConfigFile::SaveConfigFile(inSys);
    TConfigFile::SaveConfigFile(inConfig);
    QCOMPARE(Rows(db), 2);
    QFile::remove(inSys);
    QFile::remove(inConfig);
    QCOMPARE(TConfigFile::LoadConfigFile(QStringLiteral("Sys/同名.ini")), 3);
    QCOMPARE(TConfigFile::LoadConfigFile(QStringLiteral("Config/同名.ini")), 6);
    QCOMPARE(Read(inSys), QByteArray("sys"));
    QCOMPARE(Read(inConfig), QByteArray("config"));
}

void tst_configfile::oldFormRowsAndUnsafeNames()
{
    TestDatabase db;
    // A row of the older form (bare upper-case name) still serves the file in Sys/.
    QVERIFY_SQL(db.Db().ExecuteSQL(
        QStringLiteral("insert into JB_ConfigFile (ID, FileName, LastUpdate, FileBlob) values "
                       "(1, '旧格式.FMT', '2025-05-05 05:05:05', ?)"),
        {QByteArray("old")}));
    // A row naming a place outside the program folder is never written.
    QVERIFY_SQL(db.Db().ExecuteSQL(
        QStringLiteral("insert into JB_ConfigFile (ID, FileName, LastUpdate, FileBlob) values "
                       "(2, '../OUTSIDE.FMT', '2025-05-05 05:05:05', ?)"),
        {QByteArray("bad")}));
    QCOMPARE(TConfigFile::FetchAll(QStringLiteral(".fmt")), 1);
    QCOMPARE(Read(db.FilePath(QStringLiteral("Sys/旧格式.FMT"))), QByteArray("old"));
    QVERIFY(!QFileInfo::exists(db.FilePath(QStringLiteral("../OUTSIDE.FMT"))));

    // Uploading the file gives it a row of its own; the old row stays for other folders.
    TConfigFile::SaveConfigFile(QStringLiteral("旧格式.FMT"));
    QCOMPARE(Rows(db), 3);
}

QTEST_MAIN(tst_configfile)
#include "tst_configfile.moc"
