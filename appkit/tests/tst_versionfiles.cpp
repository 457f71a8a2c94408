#include "TBackupFile.h"
#include "TDBAction.h"
#include "TRefusal.h"
#include "TVersionFiles.h"
#include "TestAdmin.h"
#include "TestDatabase.h"
#include "TestRefusal.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmTgUpdate.h"
#include "UserEvents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>

namespace {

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
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }
    void versionFileName_data();
    void versionFileName();
    void environmentFilesAreTheFiveFoldersOnly();
    void importsKeepOneNewestMarker();
    void unreadableUpgradeFileWritesNothing();
    void isUpDate();
    void onlyAnUpgradeFileIsStored();
    void dialogDefinesAVersionAndImportsAnUpgrade();
    void upgraderIsStartedFromTheProgramFolder();
};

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
    if (!archive.Backup({t.WriteFile(QStringLiteral("payload.bin"), QByteArray("\0upgrade\xff", 9))}, file,
                        true))
        return QString();
    return file;
}

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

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

void TestVersionFiles::unreadableUpgradeFileWritesNothing()
{
    TestDatabase t;
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             TVersionFiles::ImportUpgradeFile(t.FilePath(QStringLiteral("none.gup"))));
    QVERIFY(Items(t.Db()).isEmpty());
}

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

void TestVersionFiles::dialogDefinesAVersionAndImportsAnUpgrade()
{
    TestDatabase t;
    SignInOperator();
    TfrmTgUpdate dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.findChild<QTabWidget*>()->currentIndex(), 1);
    UserEvents ui(&dialog);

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
    QCOMPARE(Items(t.Db()).size(), 2);
    QVERIFY(dialog.isVisible());

    QVERIFY2(ui.Click(QStringLiteral("自动升级")), ui.Why());
    QCOMPARE(t.Messages().LastText(), QStringLiteral("系统找不到自动升级程序，请与开发商联系！"));
}

void TestVersionFiles::upgraderIsStartedFromTheProgramFolder()
{
    TestDatabase t;
    // An upgrader that tells where it ran and with which arguments.
    const QString marker = t.FilePath(QStringLiteral("ran.txt"));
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
    QTRY_VERIFY(QFileInfo(marker).size() > 0);
    QFile ran(marker);
    QVERIFY(ran.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(ran.readAll()).trimmed(),
             QDir(t.FilePath(QString())).canonicalPath() + QStringLiteral(" 0"));
}

QTEST_MAIN(TestVersionFiles)
#include "tst_versionfiles.moc"
