#include "TIniFile.h"
#include "TestProgramFolder.h"
#include "TextCodec.h"

#include <QFile>
#include <QSaveFile>
#include <QTest>

#include <sys/stat.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Simulates a write cut off halfway (disk full, power lost).
class InterruptedIni : public TIniFile
{
public:
    using TIniFile::TIniFile;

protected:
    bool WriteBytes(QSaveFile& file, const QByteArray& bytes) override
    {
        file.write(bytes.left(bytes.size() / 2));
        return false;
    }
};

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    void keepsFileOrder();
    void lookupIgnoresCaseFirstMatchWins();
    void keepsCommentsEmptyValuesAndMalformedLines();
    void gb18030FileRoundTrip();
    void newFileIsUtf8();
    void eraseAndRewriteSection();
    void interruptedWriteKeepsOldFile();
    void missingFileGivesEmptyValues();
    void damagedFileRewrittenWhole_data();
    void damagedFileRewrittenWhole();
    void largeFileNotRead();
    void onlyRegularFilesRead();
};

void TestIniFile::keepsFileOrder()
{
    TestProgramFolder folder;
    const QString path = folder.WriteFile(QStringLiteral("a.ini"), "[Z]\nb=2\na=1\nc=3\n[A]\nx=1\n");
    TIniFile ini(path);
    QCOMPARE(ini.ReadSections(), (QStringList{"Z", "A"}));
    QCOMPARE(ini.ReadSection(QStringLiteral("Z")), (QStringList{"b", "a", "c"}));
    QVERIFY(ini.WriteString(QStringLiteral("Z"), QStringLiteral("d"), QStringLiteral("4")));
    QCOMPARE(TIniFile(path).ReadSection(QStringLiteral("z")), (QStringList{"b", "a", "c", "d"}));
}

void TestIniFile::lookupIgnoresCaseFirstMatchWins()
{
    TestProgramFolder folder;
    const QString path =
        folder.WriteFile(QStringLiteral("a.ini"), "[Sec]\nKey = first \nkey=second\n[SEC]\nKEY=third\n");
    TIniFile ini(path);
    QCOMPARE(ini.ReadString(QStringLiteral("sec"), QStringLiteral("KEY")), QStringLiteral("first"));
    QCOMPARE(ini.ReadString(QStringLiteral("sec"), QStringLiteral("none"), QStringLiteral("def")),
             QStringLiteral("def"));
    QVERIFY(ini.ValueExists(QStringLiteral("SeC"), QStringLiteral("kEy")));
    QVERIFY(ini.WriteString(QStringLiteral("SEC"), QStringLiteral("key"), QStringLiteral("new")));
    QCOMPARE(TIniFile(path).ReadString(QStringLiteral("Sec"), QStringLiteral("Key")), QStringLiteral("new"));
}

void TestIniFile::keepsCommentsEmptyValuesAndMalformedLines()
{
    TestProgramFolder folder;
    const QByteArray text = "; top comment\n[S]\n; note\nempty=\nthis line is malformed\n=novalue\nk=v\n";
    const QString path = folder.WriteFile(QStringLiteral("a.ini"), text);
    TIniFile ini(path);
    QCOMPARE(ini.ReadSection(QStringLiteral("S")), (QStringList{"empty", "k"}));
    QVERIFY(ini.ValueExists(QStringLiteral("S"), QStringLiteral("empty")));
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("empty"), QStringLiteral("def")), QString());
    QVERIFY(ini.UpdateFile());
    QCOMPARE(readAll(path), text);
}

void TestIniFile::gb18030FileRoundTrip()
{
    TestProgramFolder folder;
    const QString text =
        QStringLiteral("[用户类别]\r\n1=居民用户\r\n2=单位用户\r\n[数据库连接]\r\nCurConnection=x\r\n");
    const QByteArray bytes = TextCodec::ToGb18030(text);
    QVERIFY(!TextCodec::IsValidUtf8(bytes));
    const QString path = folder.WriteFile(QStringLiteral("gb.ini"), bytes);

    TIniFile ini(path);
    QVERIFY(ini.IsGb18030());
    QCOMPARE(ini.ReadString(QStringLiteral("用户类别"), QStringLiteral("2")), QStringLiteral("单位用户"));
    QVERIFY(ini.UpdateFile());
    QCOMPARE(readAll(path), bytes); // unchanged content, byte for byte

    QVERIFY(ini.WriteString(QStringLiteral("用户类别"), QStringLiteral("3"), QStringLiteral("特殊用户")));
    const QByteArray written = readAll(path);
    QVERIFY(!TextCodec::IsValidUtf8(written));
    QCOMPARE(
        TextCodec::FromGb18030(written),
        QStringLiteral(
            "[用户类别]\r\n1=居民用户\r\n2=单位用户\r\n3=特殊用户\r\n[数据库连接]\r\nCurConnection=x\r\n"));
}

void TestIniFile::newFileIsUtf8()
{
    TestProgramFolder folder;
    const QString path = folder.FilePath(QStringLiteral("new.ini"));
    QVERIFY(TIniFile(path).WriteString(QStringLiteral("节"), QStringLiteral("键"), QStringLiteral("值")));
    QCOMPARE(readAll(path), QStringLiteral("[节]\n键=值\n").toUtf8());
}

void TestIniFile::eraseAndRewriteSection()
{
    TestProgramFolder folder;
    const QString path = folder.WriteFile(QStringLiteral("a.ini"), "[A]\na=1\n[Nav]\nx=1\ny=2\n[B]\nb=1\n");
    TIniFile ini(path);
    ini.SetAutoSave(false);
    QVERIFY(ini.EraseSection(QStringLiteral("nav")));
    QVERIFY(!ini.SectionExists(QStringLiteral("Nav")));
    ini.WriteString(QStringLiteral("Nav"), QStringLiteral("z"), QStringLiteral("3"));
    QVERIFY(ini.DeleteKey(QStringLiteral("A"), QStringLiteral("a")));
    QCOMPARE(readAll(path), QByteArray("[A]\na=1\n[Nav]\nx=1\ny=2\n[B]\nb=1\n")); // nothing saved yet
    QVERIFY(ini.UpdateFile());
    QCOMPARE(readAll(path), QByteArray("[A]\n[B]\nb=1\n[Nav]\nz=3\n"));
}

void TestIniFile::interruptedWriteKeepsOldFile()
{
    TestProgramFolder folder;
    const QByteArray old = "[S]\nk=old\n";
    const QString path = folder.WriteFile(QStringLiteral("a.ini"), old);
    InterruptedIni ini(path);
    QVERIFY(!ini.WriteString(QStringLiteral("S"), QStringLiteral("k"),
                             QStringLiteral("a much longer new value")));
    QCOMPARE(readAll(path), old);
}

void TestIniFile::missingFileGivesEmptyValues()
{
    TestProgramFolder folder;
    TIniFile ini(folder.FilePath(QStringLiteral("none.ini")));
    QVERIFY(ini.IsReadable());
    QVERIFY(ini.ReadSections().isEmpty());
    QCOMPARE(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("k"), 7), 7);

    // A folder where the file should be cannot be read: empty values, and the caller is told.
    QDir(folder.Path()).mkpath(QStringLiteral("dir.ini"));
    TIniFile unreadable(folder.FilePath(QStringLiteral("dir.ini")));
    QVERIFY(!unreadable.IsReadable());
    QCOMPARE(unreadable.ReadString(QStringLiteral("S"), QStringLiteral("k")), QString());
}

// A valid file beyond the bound is not read: it reads as empty, is named as damaged with the
// bound, and is kept beside the file the next write makes.
void TestIniFile::largeFileNotRead()
{
    TestProgramFolder folder;
    QByteArray bytes = "[用户设置]\n登录名=管理员\n";
    while (bytes.size() <= TIniFile::kMaxBytes)
        bytes += "[节]\n键=" + QByteArray(200, 'x') + "\n";
    const QString path = folder.WriteFile(QStringLiteral("Config/SYS_ZQ.ini"), bytes);
    {
        TIniFile ini(path);
        QVERIFY(ini.IsDamaged());
        QVERIFY2(ini.Damage().contains(QStringLiteral("1024 KB")), qPrintable(ini.Damage()));
        QVERIFY(ini.ReadSections().isEmpty());
        QCOMPARE(ini.ReadString(QStringLiteral("用户设置"), QStringLiteral("登录名"), QStringLiteral("无")),
                 QStringLiteral("无"));
        QVERIFY(ini.WriteString(QStringLiteral("新节"), QStringLiteral("键"), QStringLiteral("值")));
    }
    QCOMPARE(readAll(path + QStringLiteral(".damaged")), bytes);
    QCOMPARE(TIniFile(path).ReadString(QStringLiteral("新节"), QStringLiteral("键")), QStringLiteral("值"));

    // At the bound it is read.
    QByteArray atBound = "[S]\nk=v\n;";
    atBound += QByteArray(TIniFile::kMaxBytes - atBound.size(), 'c');
    const TIniFile whole(folder.WriteFile(QStringLiteral("bound.ini"), atBound));
    QVERIFY(!whole.IsDamaged());
    QCOMPARE(whole.ReadString(QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("v"));
}

// A device or a pipe where the file should be is not read (it has no end): empty values.
void TestIniFile::onlyRegularFilesRead()
{
    TestProgramFolder folder;
    const QString device = folder.FilePath(QStringLiteral("zero.ini"));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), device));
    const TIniFile zero(device);
    QVERIFY(!zero.IsReadable());
    QCOMPARE(zero.ReadString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")),
             QStringLiteral("d"));

    const QString pipe = folder.FilePath(QStringLiteral("pipe.ini"));
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    const TIniFile fifo(pipe); // opening a pipe for reading would wait for a writer
    QVERIFY(!fifo.IsReadable());
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"

void TestIniFile::damagedFileRewrittenWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("gb18030");
    QTest::addColumn<QString>("damage");
    const QByteArray utf8 =
        QStringLiteral("[用户设置]\n登录名=管理员\n[数据库连接]\nCurConnection=SqlServer\n").toUtf8();
    const QByteArray gb = TextCodec::ToGb18030(
        QStringLiteral("[用户设置]\n登录名=管理员\n[数据库连接]\nCurConnection=SqlServer\n"));
    QTest::newRow("UTF-8 with stray bytes")
        << QByteArray(utf8).insert(utf8.indexOf("管"), "\xff\xfe") << false << QStringLiteral("第2行");
    QTest::newRow("UTF-8 with control bytes")
        << QByteArray(utf8).append("\x01\x02\n") << false << QStringLiteral("第5行");
    QTest::newRow("GB18030 with a NUL")
        << QByteArray(gb).insert(0, QByteArray("\0\n", 2)) << true << QStringLiteral("第1行");
}

// A damaged file is rewritten in one encoding, the one it was mostly read in, and the file
// as found is kept beside it: no section in another encoding is appended to it.
void TestIniFile::damagedFileRewrittenWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, gb18030);
    QFETCH(QString, damage);
    TestProgramFolder folder;
    const QString path = folder.WriteFile(QStringLiteral("Config/App.ini"), bytes);
    {
        TIniFile ini(path);
        QVERIFY(ini.IsDamaged());
        QVERIFY2(ini.Damage().contains(damage), qPrintable(ini.Damage()));
        QCOMPARE(ini.IsGb18030(), gb18030);
        // What is sound still reads.
        QCOMPARE(ini.ReadString(QStringLiteral("数据库连接"), QStringLiteral("CurConnection")),
                 QStringLiteral("SqlServer"));
        QCOMPARE(ini.ReadSections(), (QStringList{"用户设置", "数据库连接"}));
        QVERIFY(ini.WriteString(QStringLiteral("数据库连接"), QStringLiteral("SqlServer"),
                                QStringLiteral("新值")));
        QVERIFY(ini.WriteString(QStringLiteral("新节"), QStringLiteral("键"), QStringLiteral("值")));
        QCOMPARE(readAll(ini.DamagedCopyName()), bytes);
    }
    const QByteArray written = readAll(path);
    QCOMPARE(TextCodec::IsValidUtf8(written), !gb18030);
    const QString text = gb18030 ? TextCodec::FromGb18030(written) : QString::fromUtf8(written);
    QCOMPARE(text.count(QStringLiteral("[数据库连接]")), 1);
    QVERIFY(text.contains(QStringLiteral("[新节]\n键=值")));
    const TIniFile again(path);
    QVERIFY(!again.IsDamaged());
    QCOMPARE(again.ReadString(QStringLiteral("数据库连接"), QStringLiteral("SqlServer")),
             QStringLiteral("新值"));
    // A later rewrite of the now sound file leaves the kept original alone.
    QVERIFY(TIniFile(path).WriteString(QStringLiteral("新节"), QStringLiteral("键"), QStringLiteral("二")));
    QCOMPARE(readAll(path + QStringLiteral(".damaged")), bytes);
}
