#include "TUtils.h"
#include "TestProgramFolder.h"

#include <QCoreApplication>
#include <QTest>

class TestPaths : public QObject
{
    Q_OBJECT
private slots:
    void defaultRootIsProgramFolder();
    void configAndMainIni();
    void caseInsensitiveResolution_data();
    void caseInsensitiveResolution();
};

void TestPaths::defaultRootIsProgramFolder()
{
    QCOMPARE(TUtils::AppPath(), QCoreApplication::applicationDirPath() + u'/');
}

void TestPaths::configAndMainIni()
{
    TestProgramFolder folder;
    QCOMPARE(TUtils::AppPath(), folder.Path());
    QCOMPARE(TUtils::ConfigPath(), folder.Path() + QStringLiteral("Config/"));
    QVERIFY(TUtils::ConfigPath().endsWith(u'/'));
    QCOMPARE(TUtils::MainIni(), TUtils::ConfigPath() + QStringLiteral("SYS_ZQ.ini"));
}

void TestPaths::caseInsensitiveResolution_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lower folder") << "sys\\EntityParams.ini"
                                  << "Sys/EntityParams.ini";
    QTest::newRow("upper folder") << "SYS\\EntityParams.ini"
                                  << "Sys/EntityParams.ini";
    QTest::newRow("mixed file") << "Sys\\entityparams.INI"
                                << "Sys/EntityParams.ini";
    QTest::newRow("dot prefix") << ".\\sys\\EntityParams.ini"
                                << "Sys/EntityParams.ini";
    QTest::newRow("missing file keeps spelling") << "sys\\New.ini"
                                                 << "Sys/New.ini";
    QTest::newRow("forward slashes") << "config/app.ini"
                                     << "Config/App.ini";
}

void TestPaths::caseInsensitiveResolution()
{
    QFETCH(QString, spec);
    QFETCH(QString, expected);
    TestProgramFolder folder;
    folder.WriteFile(QStringLiteral("Sys/EntityParams.ini"), "[x]\n");
    folder.WriteFile(QStringLiteral("Config/App.ini"), "[x]\n");
    QCOMPARE(TUtils::ResolvePath(spec), folder.Path() + expected);
}

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
