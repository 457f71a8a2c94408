/*
 * Qt Test cases for how the program finds, opens, checks and upgrades its database: the
 * connection-string builder and parser, the enciphered connection stored in Config/App.ini, the
 * database dialog TfrmUdl, the reasons shown when a file cannot be used, and the wait, check and
 * upgrade windows shown when two copies of the program share one file. Each case builds a
 * TestProgramFolder, which gives the program a folder of its own and records the messages and
 * dialogs it shows in folder.Messages(). The case then drives TDBAction::TestConnect and checks
 * what was shown and what was left on disk. Windows are answered from 20 ms QTimer polls that fire
 * while TestConnect waits in its own event loop. Helpers in anonymous namespaces spoil, lock or
 * step back the database file beforehand. Hooks and settings changed for a case are put back by
 * scope guards or destructors.
 */
#include "DataSet.h"
#include "TBesideWork.h"
#include "TCleanClose.h"
#include "TConnectionString.h"
#include "TDBAction.h"
#include "TDbCheck.h"
#include "TDbError.h"
#include "TDbProblem.h"
#include "TDbTransaction.h"
#include "TDialect.h"
#include "TSchemaRunner.h"
#include "TSchemaUpgrade.h"
#include "TSideRead.h"
#include "TStoredConnection.h"
#include "TZqEncrypt.h"
#include "TestProgramFolder.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmDbCheck.h"
#include "TfrmUdl.h"
#include "UserEvents.h"

#include "TDeploySettings.h"
#include "TIniFile.h"
#include "TextCodec.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <optional>

class TestConnect : public QObject
{
    Q_OBJECT
private slots:
    // Qt runs cleanup after every test function; a top-level window still open at that point fails
    // the case, so each case must close or cancel what it shows.
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }
    void sqlServerStringIsFixedText();
    void valuesCannotAddAttributes_data();
    void valuesCannotAddAttributes();
    void odbcText();
    void providerKinds_data();
    void providerKinds();
    void shippedSettingsOpenEmbeddedDatabase();
    void unusableStoredStringShowsDialog_data();
    void unusableStoredStringShowsDialog();
    void jetProviderIsExplained();
    void schemaFailureIsExplained();
    void dialogStoresEmbeddedDatabase();
    void damagedIniNamedAndRewrittenWhole();
    void dialogCreatesOrChoosesFile_data();
    void dialogCreatesOrChoosesFile();
    void dialogRefusesBlankServerName();
    void dialogReportsFailedServerTest();
    void serverListOnlyWhenEmpty();
    void localServerStoredWithComputerName();
    void unusableDatabaseIsExplained_data();
    void unusableDatabaseIsExplained();
    void networkFileSystemsAreKnown_data();
    void networkFileSystemsAreKnown();
    void lockedDatabaseWaitsVisibly();
    void saveWaitsVisiblyForAnotherWorkstation_data();
    void saveWaitsVisiblyForAnotherWorkstation();
    void firstStartMakesOwnerOnlyFiles();
    void emptyKeyConnectionIsRewritten();
    void damageInTheMiddleIsNamedOnOpening();
    void refusedDatabaseLeavesNoFileBeside_data();
    void refusedDatabaseLeavesNoFileBeside();
    void newerOrEmptyFileIsLeftAsItIs_data();
    void newerOrEmptyFileIsLeftAsItIs();
    void fileAsLeftIsNotCheckedAgain_data();
    void fileAsLeftIsNotCheckedAgain();
    void secondCopyWaitsForTheFirstCopysCheck();
    void upgradeRunsBesideItsWindow();
    void secondCopyWaitsForTheUpgrade();
    void interruptedUpgradeLeavesThePreviousStep_data();
    void interruptedUpgradeLeavesThePreviousStep();
    void cancelledStartSaysWhatIsLeft_data();
    void cancelledStartSaysWhatIsLeft();
    void secondCopyWaitsBesideTheFirstCopysWindow_data();
    void secondCopyWaitsBesideTheFirstCopysWindow();
    void longCheckHoldsUpNoOtherWork();
    void closeWaitsForCancelledReadsOnly();
};

// App.ini section that holds CurConnection, the name of the key in use, and under that key the
// enciphered connection string.
static const QString kSection = QStringLiteral("数据库连接");

// Aborts the whole run when the widget is missing, since every later step of the case would
// dereference it.
template <typename T> static T* child(QDialog* dialog, const char* name)
{
    T* widget = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

void TestConnect::sqlServerStringIsFixedText()
{
    // With no catalog given, SqlServer fills in master, and the attributes always come out in this
    // fixed order.
    QCOMPARE(TConnectionString::SqlServer(QStringLiteral("srv"), QStringLiteral("sa"), QStringLiteral("pw")),
             QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;User ID=sa;Password=pw;"
                            "Initial Catalog=master;Data Source=srv"));
}

// Each password tries to slip a separator, a quote, padding or an equals sign into the string; the
// case below requires it back unchanged as one value.
void TestConnect::valuesCannotAddAttributes_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("semicolon") << "x;Initial Catalog=evil";
    QTest::newRow("double quote") << "a\"b;Data Source=evil";
    QTest::newRow("both quotes") << "a'b\"c;Provider=Microsoft.Jet.OLEDB.4.0";
    QTest::newRow("outer blanks") << "  pw  ";
    QTest::newRow("equals") << "a=b";
}

void TestConnect::valuesCannotAddAttributes()
{
    QFETCH(QString, password);
    // The server name with outer blanks and the user name with ";x=1" test the same quoting rule
    // as the password, on the other attributes.
    const QString text = TConnectionString::SqlServer(QStringLiteral(" my server "), QStringLiteral("sa;x=1"),
                                                      password, QStringLiteral("opsdesk"));
    QCOMPARE(TConnectionString::Value(text, QStringLiteral("Password")), password);
    QCOMPARE(TConnectionString::Value(text, QStringLiteral("User ID")), QStringLiteral("sa;x=1"));
    QCOMPARE(TConnectionString::Value(text, QStringLiteral("Initial Catalog")), QStringLiteral("opsdesk"));
    QCOMPARE(TConnectionString::Value(text, QStringLiteral("Data Source")), QStringLiteral(" my server "));
    QCOMPARE(TConnectionString::Value(text, QStringLiteral("Provider")), QStringLiteral("SQLOLEDB.1"));
    // Exactly six attributes are parsed: Provider, Persist Security Info, User ID, Password,
    // Initial Catalog and Data Source. So nothing in the values added a seventh.
    QCOMPARE(TConnectionString::Parse(text).size(), 6);
}

void TestConnect::odbcText()
{
    const QString ado =
        TConnectionString::SqlServer(QStringLiteral("db.local,1444"), QStringLiteral("sa"),
                                     QStringLiteral("p}w;UID=root"), QStringLiteral("opsdesk"));
    // OdbcText splits "db.local,1444" at the comma into SERVER and PORT and wraps each value in
    // braces. A closing brace inside a value is doubled, so "p}w;UID=root" becomes {p}}w;UID=root}
    // and stays one PWD value. The FreeTDS driver, TDS version and UTF-8 charset are appended.
    QCOMPARE(TConnectionString::OdbcText(ado),
             QStringLiteral("DRIVER={FreeTDS};SERVER={db.local};PORT={1444};DATABASE={opsdesk};UID={sa};"
                            "PWD={p}}w;UID=root};TDS_Version=7.3;ClientCharset=UTF-8"));
}

// Both the SQLOLEDB.1 and SQLNCLI11 providers count as SQL Server. Empty text is Empty, while text
// with control bytes and no recognisable provider is Unknown.
void TestConnect::providerKinds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::newRow("empty") << "" << int(TConnectionString::Empty);
    QTest::newRow("embedded") << "Provider=SQLite;Data Source=Data/opsdesk.db"
                              << int(TConnectionString::EmbeddedKind);
    QTest::newRow("sql server") << "Provider=SQLOLEDB.1;Data Source=x"
                                << int(TConnectionString::SqlServerKind);
    QTest::newRow("native client") << "Provider=SQLNCLI11;Data Source=x"
                                   << int(TConnectionString::SqlServerKind);
    QTest::newRow("jet") << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb"
                         << int(TConnectionString::JetKind);
    QTest::newRow("garbage") << "\x01\x02zz" << int(TConnectionString::UnknownKind);
}

void TestConnect::providerKinds()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QCOMPARE(int(TConnectionString::KindOf(text)), kind);
}

void TestConnect::shippedSettingsOpenEmbeddedDatabase()
{
    // With the folder as shipped, the stored connection opens Data/opsdesk.db, applying the schema
    // creates both id tables, and neither a dialog nor a message appears.
    TestProgramFolder folder;
    TDBAction db;
    QVERIFY(db.TestConnect());
    QVERIFY(db.Connected());
    QCOMPARE(db.DatabaseFile(), folder.FilePath(QStringLiteral("Data/opsdesk.db")));
    QVERIFY(db.TableExists(QStringLiteral("Zq_Db_TbIdData")));
    QVERIFY(db.TableExists(QStringLiteral("ZQS_SYS_ID")));
    QCOMPARE(db.GetDBMSName(), QStringLiteral("SQLite"));
    QCOMPARE(int(db.GetDialect()->TargetDatabase()), int(tdbSQLite));
    QVERIFY(folder.Messages().dialogsShown.isEmpty());
    QVERIFY(folder.Messages().shown.isEmpty());
}

// Four ways for the stored connection to be unusable, each of which must lead to the database
// dialog and not to a failed open.
void TestConnect::unusableStoredStringShowsDialog_data()
{
    QTest::addColumn<QString>("setup");
    QTest::newRow("no App.ini") << "remove";
    QTest::newRow("CurConnection names a missing key") << "missing key";
    QTest::newRow("value does not decipher") << "garbage";
    QTest::newRow("cipher key changed") << "other key";
}

void TestConnect::unusableStoredStringShowsDialog()
{
    QFETCH(QString, setup);
    TestProgramFolder folder;
    const QString ini = folder.FilePath(QStringLiteral("Config/App.ini"));
    if (setup == QStringLiteral("remove"))
        QFile::remove(ini);
    else if (setup == QStringLiteral("missing key"))
        TIniFile(ini).WriteString(kSection, QStringLiteral("CurConnection"), QStringLiteral("Nothing"));
    else if (setup == QStringLiteral("garbage"))
        TIniFile(ini).WriteString(kSection, QStringLiteral("SQLite"), QStringLiteral("AAECAwQFBgcICQ=="));
    else {
        // The string is stored under one cipher key and the deploy setting is then switched to
        // another, so the stored value no longer deciphers.
        folder.SetDeploySetting(QStringLiteral("CipherKey"), QStringLiteral("first key"));
        QVERIFY(TStoredConnection::Store(QStringLiteral("SQLite"),
                                         QStringLiteral("Provider=SQLite;Data Source=Data/opsdesk.db")));
        folder.SetDeploySetting(QStringLiteral("CipherKey"), QStringLiteral("another key"));
    }
    TDBAction db;
    // Every setup fails to open and shows exactly one dialog, 数据库设置, and no message.
    QVERIFY(!db.TestConnect());
    QVERIFY(!db.Connected());
    QCOMPARE(folder.Messages().dialogsShown, QStringList{QStringLiteral("数据库设置")});
}

void TestConnect::jetProviderIsExplained()
{
    TestProgramFolder folder;
    // A Jet provider is refused with a single message that names Access, followed by the database
    // dialog for choosing another database.
    TStoredConnection::Store(QStringLiteral("Access"),
                             QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=old.mdb"));
    TDBAction db;
    QVERIFY(!db.TestConnect());
    QCOMPARE(folder.Messages().shown.size(), 1);
    QVERIFY(folder.Messages().shown.first().text.contains(QStringLiteral("Access")));
    QCOMPARE(folder.Messages().dialogsShown.size(), 1);
}

void TestConnect::schemaFailureIsExplained()
{
    TestProgramFolder folder;
    // The broken step is applied while the new database is made. Its failure is reported once
    // under the caption 错误, naming the file, and the dialog is then offered.
    folder.WriteFile(QStringLiteral("schema/sqlite/0099_broken.sql"), "CREATE TABLE Broken (;");
    TDBAction db;
    QVERIFY(!db.TestConnect());
    QCOMPARE(folder.Messages().shown.size(), 1);
    QCOMPARE(folder.Messages().shown.first().caption, QStringLiteral("错误"));
    QVERIFY(folder.Messages().shown.first().text.contains(QStringLiteral("0099_broken.sql")));
    QCOMPARE(folder.Messages().dialogsShown.size(), 1);
}

void TestConnect::dialogStoresEmbeddedDatabase()
{
    TestProgramFolder folder;
    QFile::remove(folder.FilePath(QStringLiteral("Config/App.ini")));
    bool embeddedPreselected = false;
    // The handler stands in for the operator: it records whether the embedded choice was
    // preselected, types a relative path and presses OK. The dialog's result is handed back as its
    // answer.
    folder.Messages().dialogHandler = [&](QDialog* dialog) {
        embeddedPreselected = child<QRadioButton>(dialog, "rbEmbedded")->isChecked();
        child<QLineEdit>(dialog, "edFile")->setText(QStringLiteral("Data/new.db"));
        child<QPushButton>(dialog, "btnOk")->click();
        return dialog->result();
    };
    TDBAction db;
    QVERIFY(db.TestConnect());
    QVERIFY(embeddedPreselected);
    QCOMPARE(folder.Messages().dialogsShown.size(), 1);
    // Pressing OK tests the connection first; success is reported as 测试连接成功 before the connection
    // is stored.
    QCOMPARE(folder.Messages().LastText(), QStringLiteral("测试连接成功"));
    QCOMPARE(db.DatabaseFile(), folder.FilePath(QStringLiteral("Data/new.db")));
    QVERIFY(db.TableExists(QStringLiteral("Zq_Db_TbIdData")));

    const QString ini = folder.FilePath(QStringLiteral("Config/App.ini"));
    // App.ini is written with no read or write bits for group or others, since it holds the
    // connection string.
    QCOMPARE(QFile::permissions(ini) &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    const TIniFile stored(ini);
    QCOMPARE(stored.ReadString(kSection, QStringLiteral("CurConnection")), QStringLiteral("SQLite"));
    const QString enciphered = stored.ReadString(kSection, QStringLiteral("SQLite"));
    // The path must not appear in clear in the file; deciphering with the current key gives back
    // the full string with the path kept relative.
    QVERIFY(!enciphered.contains(QStringLiteral("new.db")));
    QCOMPARE(TZqEncrypt().Decrypt(enciphered), QStringLiteral("Provider=SQLite;Data Source=Data/new.db"));
}

// Two stray bytes in the stored string: the dialog says which file is damaged, and storing the
// new string writes the file whole in UTF-8, keeping the damaged one beside it.
void TestConnect::damagedIniNamedAndRewrittenWhole()
{
    TestProgramFolder folder;
    const QString ini = folder.FilePath(QStringLiteral("Config/App.ini"));
    QByteArray damaged = QStringLiteral("; 本机设置\n[数据库连接]\nCurConnection=SQLite\n").toUtf8();
    damaged += "SQLite=VEMJpsxSQ/zE\xff\xfeOryTBDCteZ/mlBcph9uvPXcRJ7D0dpryzBvDVZ74PnGA==\n";
    folder.WriteFile(QStringLiteral("Config/App.ini"), damaged);
    QString reason;
    folder.Messages().dialogHandler = [&](QDialog* dialog) {
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("lbReason"));
        // The reason is taken only when lbReason is visible, so a hidden label with stale text
        // cannot pass the check below.
        reason = label && label->isVisibleTo(dialog) ? label->text() : QString();
        child<QLineEdit>(dialog, "edFile")->setText(QStringLiteral("Data/new.db"));
        child<QPushButton>(dialog, "btnOk")->click();
        return dialog->result();
    };
    TDBAction db;
    QVERIFY(db.TestConnect());
    // The reason names the file relative to the program folder and gives the damaged line, 4.
    QVERIFY2(reason.contains(QStringLiteral("Config/App.ini 已损坏（第4行")), qPrintable(reason));

    QFile written(ini);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The rewritten file is valid UTF-8 and holds a single section header, so storing replaced the
    // whole file instead of appending a second section.
    QVERIFY(TextCodec::IsValidUtf8(bytes));
    QCOMPARE(QString::fromUtf8(bytes).count(QStringLiteral("[数据库连接]")), 1);
    const TIniFile stored(ini);
    QVERIFY(!stored.IsDamaged());
    QCOMPARE(TZqEncrypt().Decrypt(stored.ReadString(kSection, QStringLiteral("SQLite"))),
             QStringLiteral("Provider=SQLite;Data Source=Data/new.db"));
    // The damaged original is kept byte for byte beside it as App.ini.damaged, readable by the
    // owner only.
    QFile kept(ini + QStringLiteral(".damaged"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damaged);
    QCOMPARE(kept.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

void TestConnect::dialogCreatesOrChoosesFile_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("inside");
    // The create button works on a file inside the program folder; the choose button works on one
    // in an unrelated temporary folder.
    QTest::newRow("create inside program folder") << "btnCreateFile" << true;
    QTest::newRow("choose outside program folder") << "btnChooseFile" << false;
}

void TestConnect::dialogCreatesOrChoosesFile()
{
    QFETCH(QString, button);
    QFETCH(bool, inside);
    TestProgramFolder folder;
    QTemporaryDir elsewhere;
    const QString file = inside ? folder.FilePath(QStringLiteral("Other/second.db"))
                                : elsewhere.filePath(QStringLiteral("second.db"));
    // fileAnswers supplies the path that the button's file dialog returns, so no real file dialog
    // opens.
    folder.Messages().fileAnswers << file;
    TfrmUdl dialog;
    dialog.findChild<QPushButton*>(button)->click();
    QCOMPARE(child<QLineEdit>(&dialog, "edFile")->text(), file);
    child<QPushButton>(&dialog, "btnOk")->click();
    QVERIFY(dialog.Result());
    // Pressing OK makes the file and stores Data Source relative to the program folder when the
    // file lies inside it ("Other/second.db"), and absolute otherwise.
    QVERIFY(QFile::exists(file));
    const QString stored = TConnectionString::Value(TStoredConnection::Load(), QStringLiteral("Data Source"));
    QCOMPARE(stored, inside ? QStringLiteral("Other/second.db") : file);
}

void TestConnect::dialogRefusesBlankServerName()
{
    TestProgramFolder folder;
    TfrmUdl dialog;
    child<QRadioButton>(&dialog, "rbServer")->setChecked(true);
    // A name of blanks only counts as no server: an information message is shown, and the dialog
    // stays open with nothing decided.
    child<QComboBox>(&dialog, "cbServerName")->setEditText(QStringLiteral("   "));
    child<QPushButton>(&dialog, "btnOk")->click();
    QCOMPARE(folder.Messages().LastText(), QStringLiteral("您没有选择或输入要安装的SQL Server服务器！"));
    QCOMPARE(folder.Messages().shown.first().caption, QStringLiteral("信息提示"));
    QCOMPARE(folder.Messages().shown.first().icon, QMessageBox::Information);
    QVERIFY(!dialog.Result());
    QCOMPARE(dialog.result(), int(QDialog::Rejected)); // still open, nothing decided
}

void TestConnect::dialogReportsFailedServerTest()
{
    TestProgramFolder folder;
    const QString before = TStoredConnection::Load();
    TfrmUdl dialog;
    child<QRadioButton>(&dialog, "rbServer")->setChecked(true);
    // The connection test to port 1 of this machine is expected to fail. The failure message is
    // shown, the stored connection is left as it was, and pressing Cancel afterwards still gives
    // no result.
    child<QComboBox>(&dialog, "cbServerName")->setEditText(QStringLiteral("127.0.0.1,1"));
    child<QLineEdit>(&dialog, "edLogin")->setText(QStringLiteral("sa"));
    child<QLineEdit>(&dialog, "edPassword")->setText(QStringLiteral("x;y"));
    child<QPushButton>(&dialog, "btnOk")->click();
    QCOMPARE(folder.Messages().LastText(), QStringLiteral("测试连接失败,请重新测试或选用其他的服务器"));
    QVERIFY(!dialog.Result());
    QCOMPARE(TStoredConnection::Load(), before);
    child<QPushButton>(&dialog, "btnCancel")->click();
    QVERIFY(!dialog.Result());
}

namespace {

// Points the server list at files of the program folder for the life of the object.
struct ServerFiles
{
    explicit ServerFiles(TestProgramFolder& folder)
    {
        // The FreeTDS and unixODBC variables send their configuration reads to files in the test
        // folder, so the machine's own server list does not leak into the case.
        qputenv("FREETDSCONF", folder.FilePath(QStringLiteral("freetds.conf")).toLocal8Bit());
        qputenv("ODBCINI", folder.FilePath(QStringLiteral("user-odbc.ini")).toLocal8Bit());
        qputenv("ODBCSYSINI", folder.FilePath(QStringLiteral("etc")).toLocal8Bit());
    }
    // The variables are unset, not restored to any earlier values.
    ~ServerFiles()
    {
        qunsetenv("FREETDSCONF");
        qunsetenv("ODBCINI");
        qunsetenv("ODBCSYSINI");
    }
};

} // namespace

void TestConnect::serverListOnlyWhenEmpty()
{
    TestProgramFolder folder;
    ServerFiles files(folder);
    TfrmUdl dialog;
    auto* combo = child<QComboBox>(&dialog, "cbServerName");
    // The server list loads on a right-click. With no configuration files it shows one message and
    // stays empty.
    emit combo->customContextMenuRequested(QPoint(1, 1));
    QCOMPARE(folder.Messages().shown.size(), 1);
    QCOMPARE(folder.Messages().LastText(),
             QStringLiteral("您当前的机器没有安装SQL Server，无法导入SQL Server服务器列表，\n"
                            "请直接输入SQL Server服务器名称！"));
    QCOMPARE(combo->count(), 0);

    // freetds.conf names one server, hq; its global section and the commented line add nothing.
    // odbc.ini adds branch as host,port, while viahq, which only names hq, does not add an entry
    // of its own.
    folder.WriteFile(QStringLiteral("freetds.conf"),
                     "[global]\n\ttds version = auto\n; [commented]\n[hq]\n\thost = 10.0.0.5\n");
    folder.WriteFile(QStringLiteral("etc/odbc.ini"),
                     "[ODBC Data Sources]\nbranch = FreeTDS\n[branch]\nDriver = FreeTDS\nServer = 10.0.0.9\n"
                     "Port = 1433\n[viahq]\nDriver = FreeTDS\nServername = hq\n");
    // Loading the list leaves the typed text in place and shows no further message.
    combo->setEditText(QStringLiteral("typed"));
    emit combo->customContextMenuRequested(QPoint(1, 1));
    QCOMPARE(folder.Messages().shown.size(), 1);
    QStringList listed;
    for (int i = 0; i < combo->count(); ++i)
        listed << combo->itemText(i);
    QCOMPARE(listed, (QStringList{"hq", "10.0.0.9,1433"}));
    QCOMPARE(combo->currentText(), QStringLiteral("typed"));

    // A list already there is not read again.
    folder.WriteFile(QStringLiteral("freetds.conf"), "[other]\n");
    // The files now name another server, but a combo that already has items is not reread: the
    // count stays 2 and no message appears.
    emit combo->customContextMenuRequested(QPoint(1, 1));
    QCOMPARE(combo->count(), 2);
    QCOMPARE(folder.Messages().shown.size(), 1);
}

void TestConnect::localServerStoredWithComputerName()
{
    // "(local)" is stored as this machine's host name; any other name is stored exactly as typed,
    // blanks included.
    QCOMPARE(TfrmUdl::StoredServerName(QStringLiteral("(local)")), QSysInfo::machineHostName());
    QCOMPARE(TfrmUdl::StoredServerName(QStringLiteral(" srv ")), QStringLiteral(" srv "));
}

namespace {

const QString kDbFile = QStringLiteral("Data/opsdesk.db");

// The shipped database made once and closed, so that it can be spoilt.
void makeDatabase()
{
    // TDBAction is destroyed at the end of the function, so the file is closed before the caller
    // spoils or locks it.
    TDBAction db;
    QVERIFY(db.TestConnect());
}

// The reason the database dialog shows; the dialog is then cancelled.
QString reasonShown(TestProgramFolder& folder)
{
    // "(no dialog)" and "(opened)" stand out in a failed comparison, telling those outcomes apart
    // from a wrong reason.
    QString reason = QStringLiteral("(no dialog)");
    folder.Messages().dialogHandler = [&reason](QDialog* dialog) {
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("lbReason"));
        reason = label ? label->text() : QString();
        return int(QDialog::Rejected);
    };
    TDBAction db;
    if (db.TestConnect())
        return QStringLiteral("(opened)");
    return reason;
}

// Another program holding the write lock of the file until released.
struct ForeignLock
{
    QString name = QStringLiteral("foreign-lock");
    explicit ForeignLock(const QString& file)
    {
        // This is a connection of its own in this process, outside TDBAction. BEGIN EXCLUSIVE
        // holds the file's write lock as another program would.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery begin(db);
        QVERIFY2(begin.exec(QStringLiteral("BEGIN EXCLUSIVE")), qPrintable(begin.lastError().text()));
    }
    void Release()
    {
        // Release may run twice, from a timer and then the destructor; after the first call the
        // connection name is gone and the second returns at once.
        if (!QSqlDatabase::contains(name))
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(name);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    ~ForeignLock() { Release(); }
};

QWidget* shownWindow(const QString& name)
{
    // Only visible top-level windows count, so a window that has been created but is not yet
    // shown, or is already hidden, is not found.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible())
            return w;
    }
    return nullptr;
}

QWidget* waitWindow()
{
    return shownWindow(QStringLiteral("frmDbWait"));
}

// The operator gives up as soon as the window shows.
void cancelOnceShown(QObject* owner, const QString& name)
{
    // The timer is parented to owner and polls every 20 ms while the program waits in its own
    // event loop. It clicks btnCancel on the first visible match and then deletes itself, so it
    // cancels only once.
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, [poll, name] {
        if (QWidget* w = shownWindow(name)) {
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
            poll->deleteLater();
        }
    });
    poll->start(20);
}

} // namespace

// Each condition is paired with the phrase that the dialog's reason must contain.
void TestConnect::unusableDatabaseIsExplained_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("said");
    QTest::newRow("not a database") << "damaged"
                                    << "已损坏";
    QTest::newRow("truncated") << "truncated"
                               << "已损坏";
    QTest::newRow("read-only file") << "read-only file"
                                    << "数据库文件是只读的";
    QTest::newRow("read-only folder") << "read-only folder"
                                      << "文件夹不允许写入";
    QTest::newRow("missing folder") << "missing folder"
                                    << "找不到数据库所在的文件夹";
    QTest::newRow("locked, given up") << "locked"
                                      << "被其他程序占用";
    QTest::newRow("on a network folder") << "network folder"
                                         << "数据库文件在网络文件夹上";
}

void TestConnect::unusableDatabaseIsExplained()
{
    QFETCH(QString, condition);
    QFETCH(QString, said);
    TestProgramFolder folder;
    const QString file = folder.FilePath(kDbFile);
    std::unique_ptr<ForeignLock> lock;
    // The file-system type forced for the network case is set back to 0 however the case ends.
    const auto localAgain = qScopeGuard([] { TDbProblem::SetFileSystemType(0); });
    if (condition == QStringLiteral("network folder")) {
        // Nothing is made for the network case: the database file does not exist when the program
        // is refused.
        TDbProblem::SetFileSystemType(0x6969); // NFS
    } else if (condition == QStringLiteral("damaged")) {
        // 4096 bytes of 'x' stand where a database file is expected.
        folder.WriteFile(kDbFile, QByteArray(4096, 'x'));
    } else if (condition == QStringLiteral("missing folder")) {
        // The stored path points into gone, which is never made; elsewhere itself is removed when
        // this block ends.
        QTemporaryDir elsewhere;
        TStoredConnection::Store(
            QStringLiteral("SQLite"),
            TConnectionString::Embedded(elsewhere.path() + QStringLiteral("/gone/x.db")));
    } else {
        // The remaining conditions need a real database made first and closed.
        makeDatabase();
        if (condition == QStringLiteral("truncated"))
            QVERIFY(QFile::resize(file, QFileInfo(file).size() / 2));
        else if (condition == QStringLiteral("read-only file"))
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
        else if (condition == QStringLiteral("read-only folder"))
            QVERIFY(QFile::setPermissions(QFileInfo(file).path(), QFile::ReadOwner | QFile::ExeOwner));
        else
            lock = std::make_unique<ForeignLock>(file);
    }
    // Only the locked case shows the wait window; it is cancelled as soon as it shows, so the open
    // gives up.
    if (lock)
        cancelOnceShown(this, QStringLiteral("frmDbWait"));
    const QString reason = reasonShown(folder);
    // Write rights are given back before any check, so the temporary folder can still be removed
    // if a check below fails.
    QFile::setPermissions(QFileInfo(file).path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(reason.contains(said), qPrintable(reason));
    // The reason must not carry SQL text.
    QVERIFY(!reason.contains(QStringLiteral("select")));
    QVERIFY(!waitWindow());
    if (condition == QStringLiteral("network folder")) {
        QVERIFY(reason.contains(QStringLiteral("数据库服务器")));
        // The network folder is refused before the file is made.
        QVERIFY(!QFile::exists(file)); // refused before the file was made
    }
}

// Each row pairs a file-system type number with whether IsNetworkFileSystem must treat it as a
// network one.
void TestConnect::networkFileSystemsAreKnown_data()
{
    QTest::addColumn<quint64>("type");
    QTest::addColumn<bool>("network");
    QTest::newRow("NFS") << quint64(0x6969) << true;
    QTest::newRow("SMB") << quint64(0x517B) << true;
    QTest::newRow("CIFS") << quint64(0xFF534D42) << true;
    QTest::newRow("SMB2") << quint64(0xFE534D42) << true;
    QTest::newRow("9P") << quint64(0x01021997) << true;
    QTest::newRow("Ceph") << quint64(0x00C36400) << true;
    QTest::newRow("ext4") << quint64(0xEF53) << false;
    QTest::newRow("XFS") << quint64(0x58465342) << false;
    QTest::newRow("Btrfs") << quint64(0x9123683E) << false;
    QTest::newRow("tmpfs") << quint64(0x01021994) << false;
    QTest::newRow("overlay") << quint64(0x794C7630) << false;
    QTest::newRow("not known") << quint64(0) << false;
}

void TestConnect::networkFileSystemsAreKnown()
{
    QFETCH(quint64, type);
    QFETCH(bool, network);
    QCOMPARE(TDbProblem::IsNetworkFileSystem(type), network);
    // The test's own folder is read from the system: a local one.
    QVERIFY(!TDbProblem::IsNetworkFileSystem(TDbProblem::FileSystemType(QDir::tempPath())));
}

void TestConnect::lockedDatabaseWaitsVisibly()
{
    TestProgramFolder folder;
    makeDatabase();
    ForeignLock lock(folder.FilePath(kDbFile));
    bool seen = false;
    // guard is declared after lock, so it is destroyed first and takes the pending single-shot
    // with it; the timer can never fire on a destroyed lock.
    QObject guard; // the timer goes with the lock at the end of the test
    QTimer::singleShot(5000, &guard, [&lock] { lock.Release(); }); // never hang, whatever happens
    auto* poll = new QTimer(this);
    // On the first sight of the wait window the poll checks its text and releases the lock, so the
    // open waiting behind it can go on.
    connect(poll, &QTimer::timeout, [&] {
        if (waitWindow() && !seen) {
            seen = true;
            QVERIFY(waitWindow()
                        ->findChild<QLabel*>(QStringLiteral("lbWait"))
                        ->text()
                        .contains(QStringLiteral("被其他程序占用")));
            lock.Release(); // the other program lets go
        }
    });
    poll->start(20);
    TDBAction db;
    QVERIFY(db.TestConnect());
    // The poll is deleted while the locals its lambda refers to still exist.
    delete poll;
    QVERIFY(seen);
    QVERIFY(folder.Messages().dialogsShown.isEmpty());
    QVERIFY(!waitWindow());
}

void TestConnect::saveWaitsVisiblyForAnotherWorkstation_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("the other station finishes") << false;
    QTest::newRow("the clerk gives up") << true;
}

void TestConnect::saveWaitsVisiblyForAnotherWorkstation()
{
    QFETCH(bool, cancel);
    TestProgramFolder folder;
    makeDatabase();
    TDBAction db;
    // The connection is open before the other workstation takes the lock, so only the save below
    // has to wait.
    QVERIFY(db.TestConnect());
    // Another workstation writes (a long import) and holds the write lock meanwhile.
    ForeignLock other(folder.FilePath(kDbFile));
    QObject guard; // the timer goes with the lock at the end of the test
    QTimer::singleShot(10000, &guard, [&other] { other.Release(); }); // never hang, whatever happens
    QString said;
    auto* poll = new QTimer(this);
    // The label is read once. Then the clerk either presses cancel or the other station finishes
    // by releasing its lock.
    connect(poll, &QTimer::timeout, [&] {
        QWidget* w = waitWindow();
        if (!w || !said.isEmpty())
            return;
        // Timers run while the save waits: the windows keep painting.
        said = w->findChild<QLabel*>(QStringLiteral("lbWait"))->text();
        if (cancel)
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        else
            other.Release();
    });
    poll->start(20);
    QString failure;
    try {
        TDbTransaction transaction(&db);
        // The update changes no row but still needs the write lock, so the save has to wait for
        // it.
        db.Run(QStringLiteral("update Zq_Db_TbIdData set CurId=CurId where 1=0"));
        transaction.Commit();
    } catch (const TDbError& e) {
        // ShownText is the line the operator sees, which the comparison below checks for the
        // cancelled case.
        failure = e.ShownText();
    }
    delete poll;
    QVERIFY2(said.startsWith(QStringLiteral("另一个工作站正在写入数据库，正在等待它完成。")),
             qPrintable(said));
    QCOMPARE(
        failure,
        cancel ? QStringLiteral("另一个工作站正在写入数据库，本次没有保存。页面上的内容已保留，请稍后再试。")
               : QString());
    // Both outcomes leave no transaction open on the connection.
    QCOMPARE(db.TransactionDepth(), 0);
    QVERIFY(!waitWindow());
}

void TestConnect::firstStartMakesOwnerOnlyFiles()
{
    TestProgramFolder folder;
    // With Data removed, TestConnect has to make the folder, the database and its journal itself.
    QDir(folder.FilePath(QStringLiteral("Data"))).removeRecursively();
    TDBAction db;
    QVERIFY(db.TestConnect());
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;
    // All three must lack every group and other bit; the -wal file is listed because the database
    // opens in WAL mode.
    for (const QString& path : {folder.FilePath(QStringLiteral("Data")), folder.FilePath(kDbFile),
                                folder.FilePath(kDbFile + QStringLiteral("-wal"))})
        QVERIFY2((QFile::permissions(path) & others) == QFile::Permissions(), qPrintable(path));
    // Made beside under a name of its own, which is gone once the file is in place.
    QCOMPARE(QDir(folder.FilePath(QStringLiteral("Data"))).entryList({QStringLiteral("*.new")}, QDir::Files),
             QStringList());
}

void TestConnect::emptyKeyConnectionIsRewritten()
{
    TestProgramFolder folder;
    const QString plain = QStringLiteral("Provider=SQLite;Data Source=Data/opsdesk.db");
    // Stored before EnsureCipherKey makes a key, so the string is enciphered under the empty key;
    // Load still reads it.
    QVERIFY(TStoredConnection::Store(QStringLiteral("SQLite"), plain)); // under the empty key
    QVERIFY(TDeploySettings::EnsureCipherKey());
    const QString ini = folder.FilePath(QStringLiteral("Config/App.ini"));
    QCOMPARE(TStoredConnection::Load(), plain);
    TDBAction db;
    QVERIFY(db.TestConnect());
    const QString stored = TIniFile(ini).ReadString(kSection, QStringLiteral("SQLite"));
    // After TestConnect the stored value is enciphered under the new key: the empty key no longer
    // gives the plain string, and the deploy key does.
    QVERIFY(TZqEncrypt::DecryptWithKey(stored, QString()) != plain);
    QCOMPARE(TZqEncrypt::DecryptWithKey(stored, TDeploySettings::CipherKey()), plain);
    // Both App.ini and the deploy settings file end up readable by the owner only.
    QCOMPARE(QFile::permissions(ini) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    QCOMPARE(QFile::permissions(TDeploySettings::FileName()) & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());
}

namespace {

// A database with a table of some pages, closed cleanly.
void makeFilledDatabase()
{
    TDBAction db;
    QVERIFY(db.TestConnect());
    QVERIFY_SQL(db.Run(QStringLiteral("create table Spoilt (V TEXT)")));
    // 400 rows of 200 letters, cycling a to z by i % 26, is about 80,000 bytes, roughly 20 pages
    // of 4096 bytes. That is enough for spoilTheMiddle's offset of eight pages before the end to
    // lie past the first pages.
    for (int i = 0; i < 400; ++i)
        QVERIFY_SQL(
            db.Run(QStringLiteral("insert into Spoilt values (?)"), {QString(200, QChar(u'a' + i % 26))}));
}

// Every dialog shown is cancelled; the texts of its labels are kept.
void cancelDialogsKeepingTexts(TestProgramFolder& folder, QStringList* texts)
{
    // Every label's text is collected, so a reason can be found whatever label shows it; rejecting
    // the dialog lets TestConnect return false.
    folder.Messages().dialogHandler = [texts](QDialog* dialog) {
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            *texts << label->text();
        return int(QDialog::Rejected);
    };
}

// A database of another program, in the journal mode this program uses.
void makeOtherProgramsDatabase(const QString& path)
{
    const QString name = QStringLiteral("other-program");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // The file uses the same WAL journal mode as the program, so it differs from a database of
        // this program only in its tables.
        for (const char* sql : {"PRAGMA journal_mode=WAL", "create table Notes (Text TEXT)",
                                "insert into Notes values ('kept')"})
            QVERIFY2(query.exec(QString::fromLatin1(sql)), qPrintable(query.lastError().text()));
    }
    // The handle is scoped above, so the connection can be removed without it still being in use.
    QSqlDatabase::removeDatabase(name);
}

// The names of the tables, views, indexes and triggers of a closed database file.
QStringList objectsOf(const QString& path)
{
    const QString name = QStringLiteral("objects-of");
    QStringList names;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            // sqlite_master lists the file's tables, indexes, views and triggers, so any object
            // added by the program would show up here.
            QSqlQuery query(QStringLiteral("select name from sqlite_master order by name"), db);
            while (query.next())
                names << query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return names;
}

// The files in the folder of a database file.
QStringList filesBeside(const QString& path)
{
    // Hidden files are listed too, and sorted by name, so any file made beside the database is
    // seen and lists compare in order.
    return QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Data pages overwritten; the file's first pages and its schema stay readable.
void spoilTheMiddle(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // For a 20-page file this seeks to the start of page 12 and overwrites pages 12 to 15 with
    // 0x5a. The first pages, the schema and the last four pages stay as they were.
    QVERIFY(file.seek(file.size() - 8 * 4096));
    file.write(QByteArray(4 * 4096, '\x5a'));
}

} // namespace

void TestConnect::damageInTheMiddleIsNamedOnOpening()
{
    TestProgramFolder folder;
    makeFilledDatabase();
    spoilTheMiddle(folder.FilePath(kDbFile));

    // The spoilt bytes are read before opening, to prove that opening writes nothing to the file.
    const QByteArray damaged = [&] {
        QFile f(folder.FilePath(kDbFile));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Found on opening, before anything is written: the database dialog says why.
    QStringList reasons;
    cancelDialogsKeepingTexts(folder, &reasons);
    TDBAction db;
    QVERIFY(!db.TestConnect());
    // The damage is named once and found before anything is written, so the file afterwards equals
    // the spoilt copy.
    QCOMPARE(reasons.filter(QStringLiteral("数据库文件已损坏")).size(), 1);
    QFile after(folder.FilePath(kDbFile));
    QVERIFY(after.open(QIODevice::ReadOnly));
    QVERIFY(after.readAll() == damaged);
}

void TestConnect::refusedDatabaseLeavesNoFileBeside_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("said");
    const QString damaged = QStringLiteral("数据库文件已损坏");
    // Every condition must be refused with a reason containing its phrase, and must leave no new
    // file beside the database.
    QTest::newRow("not a database") << "foreign" << damaged;
    QTest::newRow("another program's database") << "other" << damaged;
    QTest::newRow("cut short") << "truncated" << damaged;
    QTest::newRow("damaged in the middle") << "middle" << damaged;
    QTest::newRow("its schema page damaged") << "schema" << damaged;
    QTest::newRow("damaged in the middle, its journal left") << "middle, journal" << damaged;
    QTest::newRow("a file format newer than the engine's") << "newer format" << damaged;
    QTest::newRow("read-only file") << "read-only" << QStringLiteral("数据库文件是只读的");
    QTest::newRow("on a network folder") << "network" << QStringLiteral("数据库文件在网络文件夹上");
    QTest::newRow("an upgrade step that fails") << "broken step" << QStringLiteral("9991_broken.sql");
    QTest::newRow("a new database whose schema fails")
        << "new, broken step" << QStringLiteral("9991_broken.sql");
    QTest::newRow("held by another program, the wait given up")
        << "locked" << QStringLiteral("被其他程序占用");
}

// Refusing a database leaves the folder as it was: no journal, shared-memory, lock or other file
// of the engine's or the program's.
void TestConnect::refusedDatabaseLeavesNoFileBeside()
{
    QFETCH(QString, condition);
    QFETCH(QString, said);
    TestProgramFolder folder;
    const QString path = folder.FilePath(kDbFile);
    // The forced file-system type is cleared and write rights are given back, whichever branch
    // ran.
    const auto localAgain = qScopeGuard([&path] {
        TDbProblem::SetFileSystemType(0);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    });
    const QString brokenStep = QStringLiteral("schema/sqlite/9991_broken.sql");
    std::unique_ptr<ForeignLock> lock;
    if (condition == QStringLiteral("foreign")) {
        folder.WriteFile(kDbFile, QByteArray(4096, 'x'));
    } else if (condition == QStringLiteral("other")) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        makeOtherProgramsDatabase(path);
    } else if (condition == QStringLiteral("new, broken step")) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        folder.WriteFile(brokenStep, "CREATE TABLE Broken (;");
    } else {
        makeFilledDatabase();
        if (condition == QStringLiteral("truncated")) {
            QVERIFY(QFile::resize(path, QFileInfo(path).size() / 2));
        } else if (condition == QStringLiteral("schema")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Everything after the 100-byte header is overwritten up to byte 4100, so the first
            // page, which holds the schema, can no longer be read.
            QVERIFY(file.seek(100)); // the header stays: the file still looks like a database
            file.write(QByteArray(4000, '\x5a'));
        } else if (condition == QStringLiteral("newer format")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(18)); // the versions needed to write and to read the file
            file.write("\x03\x03", 2);
        } else if (condition == QStringLiteral("read-only")) {
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        } else if (condition == QStringLiteral("network")) {
            TDbProblem::SetFileSystemType(0x6969); // NFS
        } else if (condition == QStringLiteral("broken step")) {
            folder.WriteFile(brokenStep, "CREATE TABLE Broken (;");
        } else if (condition == QStringLiteral("locked")) {
            lock = std::make_unique<ForeignLock>(path); // its journal files are the other program's
            cancelOnceShown(this, QStringLiteral("frmDbWait"));
        } else {
            spoilTheMiddle(path);
        }
        // Only "middle, journal" matches: a 4096-byte -wal file of 0x11 is left beside the spoilt
        // database.
        if (condition.endsWith(QStringLiteral("journal"))) {
            QFile journal(path + QStringLiteral("-wal"));
            QVERIFY(journal.open(QIODevice::WriteOnly));
            journal.write(QByteArray(4096, '\x11'));
        }
    }
    QStringList before = filesBeside(path);
    // A database made at the first start keeps the steps it took, as an interrupted upgrade does.
    if (condition == QStringLiteral("new, broken step"))
        before << QFileInfo(path).fileName();
    QStringList reasons;
    cancelDialogsKeepingTexts(folder, &reasons);
    {
        TDBAction db;
        // The scope closes the connection before the folder is listed, so files it removes on
        // close are already gone.
        QVERIFY(!db.TestConnect());
    }
    // Messages shown outside the dialog are added, because some reasons, such as the broken step's
    // name, may come only as a message.
    for (const auto& message : folder.Messages().shown)
        reasons << message.text;
    QVERIFY2(!reasons.filter(said).isEmpty(), qPrintable(reasons.join(u'\n')));
    // The record of a clean close may go; nothing comes.
    for (const QString& name : filesBeside(path))
        QVERIFY2(before.contains(name), qPrintable(name));
    if (condition == QStringLiteral("other"))
        QCOMPARE(objectsOf(path), QStringList{QStringLiteral("Notes")}); // nothing written to it
}

namespace {

QByteArray hashOf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened hashes to an empty array, so a file that vanished does not
    // compare equal to one that existed.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

} // namespace

void TestConnect::newerOrEmptyFileIsLeftAsItIs_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("said");
    QTest::newRow("made by a newer version") << "newer"
                                             << "该数据库由更新版本的程序建立，请安装该版本的程序。";
    QTest::newRow("empty, a copy that failed") << "empty"
                                               << "数据库文件是空的（0 字节）";
}

// A database of a schema step this program does not know, or an empty file where the stored
// connection points, is named and refused as it lies: not written, not made a new register.
void TestConnect::newerOrEmptyFileIsLeftAsItIs()
{
    QFETCH(QString, file);
    QFETCH(QString, said);
    TestProgramFolder folder;
    const QString path = folder.FilePath(kDbFile);
    // The database is made as shipped; then, with schema application turned off, it is given a
    // step 9999 and a table of that step.
    if (file == QStringLiteral("newer")) {
        makeDatabase();
        TZqADOConnection db;
        db.SetApplySchemaOnOpen(false);
        db.SetConnectionString(TConnectionString::Embedded(path));
        QVERIFY_SQL(db.Run(QStringLiteral("insert into ZQS_SCHEMA_VERSION(Version,FileName) values (9999,?)"),
                           {QStringLiteral("9999_future.sql")}));
        QVERIFY_SQL(db.Run(QStringLiteral("create table FutureThings (V TEXT)")));
        db.Close();
    } else {
        // An empty file of 0 bytes lies where the stored connection points.
        folder.WriteFile(kDbFile, QByteArray());
    }
    const QByteArray before = hashOf(path);
    const QStringList filesBefore = filesBeside(path);
    QStringList reasons;
    cancelDialogsKeepingTexts(folder, &reasons);
    {
        TDBAction db;
        QVERIFY(!db.TestConnect());
    }
    QVERIFY2(!reasons.filter(said).isEmpty(), qPrintable(reasons.join(u'\n')));
    QCOMPARE(hashOf(path), before);
    QCOMPARE(filesBeside(path), filesBefore);
    // The refusal made no journal, shared-memory or rollback file beside the database.
    for (const char* beside : {"-wal", "-shm", "-journal"})
        QVERIFY2(!QFile::exists(path + QLatin1String(beside)), beside);
}

void TestConnect::fileAsLeftIsNotCheckedAgain_data()
{
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("large");
    // The after column names what differs from the file as it was left; large forces the check to
    // run beside the work.
    QTest::newRow("as left at the clean close, time kept") << "" << false;
    QTest::newRow("as left at the clean close, time kept, large file") << "" << true;
    QTest::newRow("changed after the clean close, large file") << "changed" << true;
    QTest::newRow("no record of a clean close, large file") << "no record" << true;
    QTest::newRow("journal left behind, large file") << "journal" << true;
}

// Damage in the middle of the file that the opening does not touch: a file not exactly as the
// program left it is read whole before the opening ends; a large one as left (its time kept, as
// failing media do) opens at once and is read beside the work, and the damage found then stops
// the writes, is named, and is never recorded as a clean close.
void TestConnect::fileAsLeftIsNotCheckedAgain()
{
    QFETCH(QString, after);
    QFETCH(bool, large);
    TestProgramFolder folder;
    makeFilledDatabase();
    const QString path = folder.FilePath(kDbFile);
    // makeFilledDatabase closed the file cleanly, so the record of that close exists before
    // spoiling.
    QVERIFY(QFile::exists(TCleanClose::RecordFile(path)));
    const std::filesystem::path native(path.toStdU16String());
    const auto leftAt = std::filesystem::last_write_time(native);
    spoilTheMiddle(path);
    if (after != QStringLiteral("changed"))
        std::filesystem::last_write_time(native, leftAt);
    if (after == QStringLiteral("no record"))
        QVERIFY(QFile::remove(TCleanClose::RecordFile(path)));
    if (after == QStringLiteral("journal")) {
        QFile journal(path + QStringLiteral("-wal"));
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.write(QByteArray(4096, '\x11'));
    }
    // BesideFrom is restored by the guard. Setting it to 0 makes this file count as large.
    const qint64 besideFrom = TDbCheck::BesideFrom();
    const auto restore = qScopeGuard([besideFrom] { TDbCheck::SetBesideFrom(besideFrom); });
    if (large)
        TDbCheck::SetBesideFrom(0);
    // The check runs beside the work only for a large file that is exactly as it was left; every
    // other case reads the file whole and refuses it during opening.
    const bool beside = large && after.isEmpty();

    QStringList reasons;
    cancelDialogsKeepingTexts(folder, &reasons);
    {
        TDBAction db;
        // In the beside case the open succeeds and no damage is named yet; otherwise the dialog
        // names the damage once.
        QCOMPARE(db.TestConnect(), beside);
        QCOMPARE(reasons.filter(QStringLiteral("数据库文件已损坏")).size(), beside ? 0 : 1);
        if (!beside)
            return;
        // The login's write comes before or after the answer: once the answer is there,
        // nothing more is written and the damage is named once.
        QTRY_VERIFY_WITH_TIMEOUT(db.IntegrityCheck()->Finished(), 30000);
        QCOMPARE(db.IntegrityCheck()->CurrentState(), TDbCheck::Damaged);
        // Once the check has found damage, every write is refused with a TDbError whose Problem is
        // Damaged.
        try {
            db.Run(QStringLiteral("insert into Spoilt values ('b')"));
            QFAIL("a write went to a damaged file");
        } catch (const TDbError& e) {
            QCOMPARE(e.Problem(), TDbProblem::Damaged);
        }
        // Starting a transaction is refused the same way.
        QVERIFY_THROWS_EXCEPTION(TDbError, db.BeginTransaction());
        // The damage is named in exactly one message, however many writes were refused.
        QCOMPARE(folder.Messages().shown.size(), 1);
        QVERIFY(folder.Messages().LastText().contains(QStringLiteral("数据库文件已损坏")));
    }
    // The exit recorded nothing: the next opening reads the file whole and names the damage.
    QVERIFY(!QFile::exists(TCleanClose::RecordFile(path)));
    // With no record of a clean close, the next opening reads the whole file and refuses it;
    // reasons still collects from the earlier handler, so the count goes from 0 to 1.
    TDBAction again;
    QVERIFY(!again.TestConnect());
    QCOMPARE(reasons.filter(QStringLiteral("数据库文件已损坏")).size(), 1);
}

// Two copies on one file: the copy that checks holds the check lock alone, the other waits for
// its answer and then relies on it while the first copy runs.
void TestConnect::secondCopyWaitsForTheFirstCopysCheck()
{
    TestProgramFolder folder;
    makeDatabase();
    const QString path = folder.FilePath(kDbFile);
    TDbCheck::FileLock first(path);
    TDbCheck::FileLock second(path);
    // The first lock is taken alone; while its answer is Running, a second Take sees
    // OtherChecking.
    QCOMPARE(first.Take(), TDbCheck::Alone);
    first.Answer(TDbCheck::Running);
    QCOMPARE(second.Take(), TDbCheck::OtherChecking);
    // The answer must be set before Share. Once shared, the second Take sees CheckedByOther and
    // reads the answer through LastAnswer.
    first.Answer(TDbCheck::Sound);
    QVERIFY(first.Share());
    QCOMPARE(second.Take(), TDbCheck::CheckedByOther);
    QCOMPARE(second.LastAnswer(), TDbCheck::Sound);

    const qint64 besideFrom = TDbCheck::BesideFrom();
    const auto restore = qScopeGuard([besideFrom] { TDbCheck::SetBesideFrom(besideFrom); });
    // The file now counts as large, so without the running copy's answer a check would be started
    // beside the work.
    TDbCheck::SetBesideFrom(0);
    // A copy opening meanwhile does not read the file again: it relies on the running copy.
    {
        TDBAction db;
        QVERIFY(db.TestConnect());
        // The open succeeds on the running copy's Sound answer, and the connection still has an
        // integrity check object.
        QVERIFY(db.IntegrityCheck());
    }
    // A damaged answer of the running copy is named at once.
    first.Answer(TDbCheck::Damaged);
    QStringList reasons;
    cancelDialogsKeepingTexts(folder, &reasons);
    TDBAction db;
    QVERIFY(!db.TestConnect());
    QCOMPARE(reasons.filter(QStringLiteral("数据库文件已损坏")).size(), 1);
}

namespace {

// Step 9990 under schema/sqlite; the quick version makes TestStep holding the value 1.
const QString kTestStep = QStringLiteral("schema/sqlite/9990_test_step.sql");
const QByteArray kQuickStep = "CREATE TABLE TestStep (V INTEGER);\nINSERT INTO TestStep VALUES (1);\n";

QWidget* upgradeWindow()
{
    return shownWindow(QStringLiteral("frmDbUpgrade"));
}

QString upgradeText()
{
    QWidget* w = upgradeWindow();
    // An empty string is returned when no upgrade window is showing, so callers can poll without a
    // null check.
    auto* label = w ? w->findChild<QLabel*>(QStringLiteral("lbCheck")) : nullptr;
    return label ? label->text() : QString();
}

// The steps of a closed database file and whether the test step's table is there.
QPair<QList<int>, bool> stepsOf(const QString& path)
{
    TZqADOConnection db;
    // Schema application is off, so reading the steps never applies one.
    db.SetApplySchemaOnOpen(false);
    db.SetConnectionString(TConnectionString::Embedded(path));
    db.Open();
    return {TSchemaRunner::AppliedVersions(db), db.TableExists(QStringLiteral("TestStep"))};
}

// The database made with the test step, set back to the step before it.
void setBackBeforeTestStep(const QString& path)
{
    TZqADOConnection db;
    db.SetApplySchemaOnOpen(false);
    db.SetConnectionString(TConnectionString::Embedded(path));
    db.Open();
    // TestStep and the record of step 9990 are removed, so the next opening sees step 9990 as
    // pending.
    db.Run(QStringLiteral("drop table TestStep"));
    db.Run(QStringLiteral("delete from ZQS_SCHEMA_VERSION where Version=9990"));
}

// The step of the test holds until released, in the thread that applies it.
struct HeldStep
{
    // reached is released when step 9990 starts; the hook then blocks on released. Other step
    // numbers pass through untouched.
    QSemaphore reached;
    QSemaphore released;
    Qt::HANDLE thread = nullptr;
    HeldStep()
    {
        TSchemaUpgrade::SetStepHook([this](int version) {
            if (version != 9990)
                return;
            thread = QThread::currentThreadId();
            reached.release();
            released.acquire();
        });
    }
    // The hook is cleared so later cases run their steps unheld.
    ~HeldStep() { TSchemaUpgrade::SetStepHook({}); }
};

} // namespace

// An existing database with a step to apply: the step runs in a thread of its own while the
// window, painting, says that the database is upgraded and how far; a new database is made
// without it.
void TestConnect::upgradeRunsBesideItsWindow()
{
    TestProgramFolder folder;
    HeldStep step;
    folder.WriteFile(kTestStep, kQuickStep);
    makeDatabase();
    // A new database was made without the hook firing for 9990, so its steps do not go through the
    // upgrade path.
    QCOMPARE(step.reached.available(), 0); // the first installation's steps ran without it
    setBackBeforeTestStep(folder.FilePath(kDbFile));
    QString shown;
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, [&] {
        // The text is read only once the window shows and the step has been reached; releasing the
        // step then lets the upgrade finish.
        if (shown.isEmpty() && upgradeWindow() && step.reached.available() == 1) {
            shown = upgradeText();
            step.released.release();
        }
    });
    poll->start(20);
    TDBAction db;
    QVERIFY(db.TestConnect());
    delete poll;
    QVERIFY2(shown.contains(QStringLiteral("正在升级数据库")), qPrintable(shown));
    // The window names step 1 of 1 with its number, 9990, and 0 minutes elapsed.
    QVERIFY2(shown.contains(QStringLiteral("第 1 步，共 1 步（9990），已用时 0 分")), qPrintable(shown));
    // The step ran in a thread other than the test's, which is how the window kept painting.
    QVERIFY(step.thread && step.thread != QThread::currentThreadId());
    QVERIFY(TSchemaRunner::AppliedVersions(db).contains(9990));
    QCOMPARE(db.Scalar(QStringLiteral("select V from TestStep")).toInt(), 1);
    QVERIFY(!upgradeWindow());
}

// A copy started while another copy upgrades the file says that it waits, runs no step itself
// and opens the file at the new step.
void TestConnect::secondCopyWaitsForTheUpgrade()
{
    TestProgramFolder folder;
    HeldStep step;
    folder.WriteFile(kTestStep, kQuickStep);
    makeDatabase();
    const QString path = folder.FilePath(kDbFile);
    setBackBeforeTestStep(path);
    QProcess second;
    QString said;
    bool released = false;
    // The step is released at most once, whichever condition below comes first.
    const auto release = [&] {
        if (!released)
            step.released.release();
        released = true;
    };
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, [&] {
        // The worker process is started once, when this copy's upgrade is visibly held inside step
        // 9990. It opens the same file and then runs TSchemaRunner::Apply itself.
        if (second.state() == QProcess::NotRunning && said.isEmpty() && upgradeWindow() &&
            step.reached.available() == 1) {
            said = QStringLiteral("started\n");
            second.start(QStringLiteral(SCHEMA_WORKER), {path, folder.Path(), QStringLiteral("open")});
        }
        // Output is gathered on every tick so that nothing the worker prints before finishing is
        // lost.
        said += QString::fromUtf8(second.readAllStandardOutput());
        // Released once the other copy shows that it waits (or has ended without waiting).
        if (said.contains(QStringLiteral("shown:")) ||
            (!said.isEmpty() && second.state() == QProcess::NotRunning))
            release();
    });
    poll->start(20);
    TDBAction db;
    QVERIFY(db.TestConnect());
    delete poll;
    // After this copy's open returns, up to 60 seconds are allowed for the worker to finish.
    QVERIFY(second.waitForFinished(60000));
    said += QString::fromUtf8(second.readAllStandardOutput());
    QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
    QVERIFY2(said.contains(QStringLiteral("shown: 另一个程序正在升级数据库")), qPrintable(said));
    // The worker applied no step itself, and its step list ends with 9990 applied by this copy.
    QVERIFY2(said.contains(QStringLiteral("applied 0\n")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral(",9990\n")), qPrintable(said));
}

namespace {

// Whether a program holds the write lock of the file now.
bool writeLockHeld(const QString& path)
{
    const QString name = QStringLiteral("lock-probe");
    bool held = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // A busy timeout of 0 makes BEGIN IMMEDIATE fail at once if any connection holds the write
        // lock; a successful probe is rolled back immediately.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
            QSqlQuery query(db);
            held = !query.exec(QStringLiteral("BEGIN IMMEDIATE"));
            if (!held)
                query.exec(QStringLiteral("ROLLBACK"));
        }
    }
    QSqlDatabase::removeDatabase(name);
    return held;
}

} // namespace

void TestConnect::interruptedUpgradeLeavesThePreviousStep_data()
{
    QTest::addColumn<bool>("killed");
    // The upgrade is stopped either by 取消 in its window or by killing the worker process inside
    // the step.
    QTest::newRow("取消 pressed in the window") << false;
    QTest::newRow("the program killed") << true;
}

// A step stopped while it runs leaves the database at the step before, as it was; the next
// opening applies the step.
void TestConnect::interruptedUpgradeLeavesThePreviousStep()
{
    QFETCH(bool, killed);
    TestProgramFolder folder;
    folder.WriteFile(kTestStep, kQuickStep);
    makeDatabase();
    const QString path = folder.FilePath(kDbFile);
    setBackBeforeTestStep(path);
    // The steps before the upgrade, which must be the same after the interruption.
    const QList<int> before = stepsOf(path).first;
    // A step that ends only when it is stopped.
    folder.WriteFile(kTestStep, "CREATE TABLE TestStep (V INTEGER);\n"
                                "INSERT INTO TestStep SELECT count(*) FROM (WITH RECURSIVE c(x) AS "
                                "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c);\n");
    if (killed) {
        QProcess copy;
        // In upgrade mode the worker's opening applies the steps itself, so it is the one inside
        // the endless step.
        copy.start(QStringLiteral(SCHEMA_WORKER), {path, folder.Path(), QStringLiteral("upgrade")});
        QString said;
        QTRY_VERIFY_WITH_TIMEOUT((said += QString::fromUtf8(copy.readAllStandardOutput()))
                                     .contains(QStringLiteral("正在升级数据库")),
                                 30000);
        // The write lock being held shows the worker is inside the step's transaction, so the kill
        // hits the step and not the time before it.
        QTRY_VERIFY_WITH_TIMEOUT(writeLockHeld(path), 30000); // inside the step's transaction
        copy.kill();
        QVERIFY(copy.waitForFinished(30000));
        QCOMPARE(copy.exitStatus(), QProcess::CrashExit);
    } else {
        // The upgrade window is cancelled as soon as it shows; TestConnect returns false and
        // offers no dialog.
        cancelOnceShown(this, QStringLiteral("frmDbUpgrade"));
        TDBAction db;
        QVERIFY(!db.TestConnect()); // the program ends: no other database is offered
        QVERIFY(folder.Messages().dialogsShown.isEmpty());
        QVERIFY(!upgradeWindow());
    }
    // The interrupted step left neither its version record nor its table.
    const auto after = stepsOf(path);
    QCOMPARE(after.first, before);
    QVERIFY(!after.second);

    // With the quick step back in the file, the next opening applies 9990 normally.
    folder.WriteFile(kTestStep, kQuickStep);
    TDBAction db;
    QVERIFY(db.TestConnect());
    QVERIFY(TSchemaRunner::AppliedVersions(db).contains(9990));
    QCOMPARE(db.Scalar(QStringLiteral("select V from TestStep")).toInt(), 1);
}

void TestConnect::cancelledStartSaysWhatIsLeft_data()
{
    QTest::addColumn<QString>("window");
    // stepBefore adds step 9989, which completes before 9990 is given up, to test the
    // partial-progress wording.
    QTest::addColumn<bool>("stepBefore");   // a step that completes before the one given up
    QTest::addColumn<QString>("otherCopy"); // what another copy does with the file meanwhile
    QTest::addColumn<QString>("said");
    QTest::newRow("the check") << "frmDbCheck" << false << QString()
                               << "数据库检查没有完成：已取消。检查只读取数据库，数据库没有改动。";
    QTest::newRow("the upgrade at its first step")
        << "frmDbUpgrade" << false << QString()
        << "数据库升级没有完成：已取消。数据库没有改动；下次启动时从第 1 步（9990）开始升级，共 1 步。";
    QTest::newRow("the upgrade at its second step")
        << "frmDbUpgrade" << true << QString()
        << "数据库升级没有完成：已取消。已完成的前 1 步保留；第 2 步（9990）没有完成，"
           "下次启动时从这一步继续，还剩 1 步。";
    QTest::newRow("the wait for another copy's check")
        << "frmDbOtherCopy" << false << "checking"
        << "没有等待另一个程序检查数据库：已取消。本程序没有改动数据库。";
    QTest::newRow("the wait for another copy's upgrade")
        << "frmDbOtherCopy" << false << "upgrading"
        << "没有等待另一个程序升级数据库：已取消。本程序没有改动数据库，升级由另一个程序完成。";
}

// 取消 in a window of the start ends the start, with no database dialog and no other database
// offered, in a line that says what the work given up left.
void TestConnect::cancelledStartSaysWhatIsLeft()
{
    QFETCH(QString, window);
    QFETCH(bool, stepBefore);
    QFETCH(QString, otherCopy);
    QFETCH(QString, said);
    // The engine has already rolled back the step it was stopped in: no rollback fails.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("cannot rollback")));
    TestProgramFolder folder;
    const QString path = folder.FilePath(kDbFile);
    const QString earlierStep = QStringLiteral("schema/sqlite/9989_test_step.sql");
    folder.WriteFile(kTestStep, kQuickStep);
    if (stepBefore)
        folder.WriteFile(earlierStep, "CREATE TABLE TestEarlier (V INTEGER);\n");
    makeDatabase();
    const bool upgrading = window == QStringLiteral("frmDbUpgrade");
    // For the upgrade rows both test steps are set back as pending, and 9990 is replaced by a step
    // that never ends.
    if (upgrading) {
        setBackBeforeTestStep(path);
        if (stepBefore) {
            TZqADOConnection db;
            db.SetApplySchemaOnOpen(false);
            db.SetConnectionString(TConnectionString::Embedded(path));
            db.Run(QStringLiteral("drop table TestEarlier"));
            db.Run(QStringLiteral("delete from ZQS_SCHEMA_VERSION where Version=9989"));
        }
        // A step that ends only when it is stopped.
        folder.WriteFile(kTestStep, "CREATE TABLE TestStep (V INTEGER);\n"
                                    "INSERT INTO TestStep SELECT count(*) FROM (WITH RECURSIVE c(x) AS "
                                    "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c);\n");
    }
    const auto contents = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The file's bytes before opening, compared afterwards for the check and wait rows.
    const QByteArray before = contents();
    // The other copy holds the file's check lock while it checks or upgrades.
    std::optional<TDbCheck::FileLock> other;
    if (!otherCopy.isEmpty()) {
        // This lock acts as another copy: it takes the file's check lock alone and marks itself
        // upgrading or checking, so TestConnect must wait in frmDbOtherCopy.
        other.emplace(path);
        QCOMPARE(other->Take(), TDbCheck::Alone);
        if (otherCopy == QStringLiteral("upgrading"))
            other->Upgrading();
        else
            other->Answer(TDbCheck::Running);
    }
    // What the other copy keeps beside the file counts as there before.
    const QStringList filesBefore = filesBeside(path);
    // The check holds until the operator has given up.
    QSemaphore checkHeld;
    // Only the check is held, on its read hook, until the poll has pressed 取消; the upgrade rows
    // are stopped inside the endless step instead.
    TDbCheck::SetReadHook([&checkHeld, upgrading] {
        if (!upgrading)
            checkHeld.acquire();
    });
    // Clearing the hook and releasing 8 permits lets any read still blocked go on, so the
    // connection can close.
    const auto unhook = qScopeGuard([&checkHeld] {
        TDbCheck::SetReadHook({});
        checkHeld.release(8);
    });
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, [&] {
        if (QWidget* w = shownWindow(window)) {
            // The button is found by its text; a window without 取消 fails the case and is closed so
            // the start is not left waiting.
            if (QPushButton* cancel = UserEvents::ButtonByText(w, QStringLiteral("取消"))) {
                QTest::mouseClick(cancel, Qt::LeftButton);
            } else {
                QTest::qFail("the window has no 取消", __FILE__, __LINE__);
                w->close(); // the start is not left waiting
            }
            checkHeld.release();
            poll->stop();
        }
    });
    poll->start(20);
    {
        TDBAction db;
        // The connection is scoped so its close is done before the folder and the file are
        // checked.
        QVERIFY(!db.TestConnect()); // the program ends
    }
    delete poll;
    QVERIFY(folder.Messages().dialogsShown.isEmpty());
    // Exactly one message is shown, with the text given for the row; no database dialog appears.
    QCOMPARE(folder.Messages().shown.size(), 1);
    QCOMPARE(folder.Messages().LastText(), said);
    QVERIFY(!shownWindow(window));
    for (const QString& name : filesBeside(path))
        QVERIFY2(filesBefore.contains(name), qPrintable(name));
    // A check or a wait only reads, so the file is byte-identical. An upgrade keeps 9989 exactly
    // when it completed before 9990 was given up.
    if (!upgrading)
        QVERIFY(contents() == before);
    else
        QCOMPARE(stepsOf(path).first.contains(9989), stepBefore);
}

void TestConnect::secondCopyWaitsBesideTheFirstCopysWindow_data()
{
    QTest::addColumn<bool>("givenUp");
    QTest::newRow("the first copy's answer waited for") << false;
    QTest::newRow("the wait given up") << true;
}

namespace {

// Shows each message as the program does, with the parent it is given, and keeps where it stood.
class PlacedMessages : public RecordingMessageSeam
{
public:
    QList<QRect> placed;
    QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        // A real message box is shown with the given parent so its place on screen can be
        // measured, then the call goes on to the recording base.
        QMessageBox box(icon, caption, text, buttons, parent);
        box.show();
        if (QTest::qWaitForWindowExposed(&box))
            placed << box.frameGeometry();
        return RecordingMessageSeam::Message(parent, icon, caption, text, buttons, defaultButton);
    }
};

} // namespace

// A copy started while another copy checks the file waits in a window of its own, below the
// other copy's window, that says whose work it waits for and shows no share of that work; given
// up, its message stands clear of that window too.
void TestConnect::secondCopyWaitsBesideTheFirstCopysWindow()
{
    QFETCH(bool, givenUp);
    TestProgramFolder folder;
    PlacedMessages messages;
    Msg::Install(&messages);
    const auto seamBack = qScopeGuard([&folder] { Msg::Install(&folder.Messages()); });
    makeDatabase();
    const QString path = folder.FilePath(kDbFile);
    // The first copy holds the check lock with the answer Running, so the second copy must wait.
    TDbCheck::FileLock first(path);
    QCOMPARE(first.Take(), TDbCheck::Alone);
    first.Answer(TDbCheck::Running);
    // The first copy's window, where it shows.
    TfrmDbCheck firstWindow(QStringLiteral("正在检查数据库文件，请稍候：\n") + path);
    QVERIFY(firstWindow.Pause(0, 40));
    QString title;
    QString text;
    // Starting true means a poll that never sees the window fails the checks below.
    bool shareShown = true;
    bool covers = true;
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, [&] {
        QWidget* w = shownWindow(QStringLiteral("frmDbOtherCopy"));
        if (!w || !title.isEmpty())
            return;
        title = w->windowTitle();
        text = w->findChild<QLabel*>(QStringLiteral("lbCheck"))->text();
        shareShown = w->findChild<QProgressBar*>(QStringLiteral("pbCheck"))->isTextVisible();
        // covers records whether the waiting window overlaps the first copy's window.
        covers = w->frameGeometry().intersects(firstWindow.frameGeometry());
        if (givenUp) {
            QTest::mouseClick(UserEvents::ButtonByText(w, QStringLiteral("取消")), Qt::LeftButton);
            return;
        }
        // Not given up: the first copy answers Sound and shares it, so the waiting copy can open.
        first.Answer(TDbCheck::Sound);
        QVERIFY(first.Share());
    });
    poll->start(20);
    {
        TDBAction db;
        // TestConnect succeeds only when the wait was not given up.
        QCOMPARE(db.TestConnect(), !givenUp);
    }
    delete poll;
    QCOMPARE(title, QStringLiteral("等待另一个程序"));
    QVERIFY2(text.startsWith(QStringLiteral("另一个程序正在检查数据库文件，请等待它完成")), qPrintable(text));
    QVERIFY(!shareShown);
    QVERIFY(!covers);
    QVERIFY(!shownWindow(QStringLiteral("frmDbOtherCopy")));
    if (givenUp) {
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().caption, QStringLiteral("数据库没有打开"));
        QCOMPARE(messages.placed.size(), 1);
        // The message after giving up must not overlap the first copy's window; its place is
        // printed when it does.
        QVERIFY2(!messages.placed.first().intersects(firstWindow.frameGeometry()),
                 qPrintable(QStringLiteral("message at %1,%2 %3x%4")
                                .arg(messages.placed.first().x())
                                .arg(messages.placed.first().y())
                                .arg(messages.placed.first().width())
                                .arg(messages.placed.first().height())));
    } else {
        QVERIFY(messages.shown.isEmpty());
    }
    firstWindow.close();
}

// The check of a large file goes on beside the work for minutes, next to as many other long
// pieces as the machine has cores: a list's read asked for meanwhile still gets its rows.
void TestConnect::longCheckHoldsUpNoOtherWork()
{
    TestProgramFolder folder;
    makeDatabase();
    const QString path = folder.FilePath(kDbFile);
    // The file is exactly as it was left at the clean close, so with BesideFrom at 0 the check
    // runs beside the work.
    QVERIFY(TCleanClose::Unchanged(path)); // so its check runs beside the work
    const qint64 besideFrom = TDbCheck::BesideFrom();
    TDbCheck::SetBesideFrom(0);
    QSemaphore checkReached;
    QSemaphore held;
    Qt::HANDLE checkThread = nullptr;
    // The hook records the check's thread and holds it until released.
    TDbCheck::SetReadHook([&] {
        checkThread = QThread::currentThreadId();
        checkReached.release();
        held.acquire();
    });
    // One beside task per core is started below, on top of the held check.
    const int others = QThread::idealThreadCount();
    TDBAction db;
    // Let go before the connection's close, which cancels the check and waits for it.
    const auto release = qScopeGuard([&] {
        TDbCheck::SetReadHook({});
        TDbCheck::SetBesideFrom(besideFrom);
        held.release(others + 1);
    });
    QVERIFY(db.TestConnect());
    QVERIFY(checkReached.tryAcquire(1, 60000));
    QCOMPARE(db.IntegrityCheck()->CurrentState(), TDbCheck::Running);
    QVERIFY(checkThread != QThread::currentThreadId());
    // Every beside task blocks on held, taking as many long pieces as there are cores.
    for (int i = 0; i < others; ++i)
        TBesideWork::Run([&held] { held.acquire(); });
    QObject receiver;
    QVariantList answer;
    bool answered = false;
    // The background read still gets its row while the check and the long pieces are all held.
    db.ReadInBackground(QStringLiteral("select count(*) from ZQS_SCHEMA_VERSION"), {}, &receiver,
                        [&](const QVariantList& row, const QString&) {
                            answer = row;
                            answered = true;
                        });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 60000);
    QVERIFY(answer.value(0).toInt() > 0);
    // The read was answered while the check was still running, not after it.
    QCOMPARE(db.IntegrityCheck()->CurrentState(), TDbCheck::Running);
}

// The program's end cancels the reads beside the work; the connection's close waits for them to
// let go of the file, never for their statements to end, so it closes the file last: the journal
// goes into the file and the record of the clean close stays true once the readers are gone.
void TestConnect::closeWaitsForCancelledReadsOnly()
{
    // Rows without end.
    static const QString kEndless =
        QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c) select x from c");
    TestProgramFolder folder;
    makeFilledDatabase();
    const QString path = folder.FilePath(kDbFile);
    TSideRead::Result result;
    std::thread reader;
    {
        TDBAction db;
        QVERIFY(db.TestConnect());
        QCOMPARE(db.IntegrityCheck()->CurrentState(), TDbCheck::Sound);
        // This row stays in the -wal journal until the close moves it into the file.
        db.Run(QStringLiteral("insert into Spoilt values ('last')")); // in the journal until the close
        // The reader is busy handing over its first rows when the program ends (a worker the
        // system has not run for a while).
        std::atomic<bool> handing{false};
        const std::shared_ptr<TSideRead> read = TSideRead::Make();
        reader = std::thread([read, path, &result, &handing] {
            // The callback sleeps 300 ms on each batch of rows and returns true, so the reader is
            // busy handing over rows when it is cancelled.
            result = read->Run(path, kEndless, {}, -1, [&handing](const QStringList&, QList<QVariantList>&&) {
                handing = true;
                QThread::msleep(300);
                return true;
            });
        });
        QTRY_VERIFY(handing.load());
        // Cancel is requested before the connection's close at the end of the block, as at the
        // program's end.
        TSideRead::CancelAll();
    }
    // After the close no side read holds the file and the journal is gone, so the close came last
    // and moved the journal into the file.
    QCOMPARE(TSideRead::OpenOn(path), 0);
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    // The reader is joined only after the checks above, so the close did not wait for its
    // statement to end.
    reader.join();
    QVERIFY(result.cancelled);
    // The record of the clean close matches the file once the readers are gone.
    QVERIFY(TCleanClose::Unchanged(path));

    // A read not cancelled is not waited for: a close of another connection to the file (the
    // database dialog's test of it) leaves the work's reads running.
    const std::shared_ptr<TSideRead> running = TSideRead::Make();
    reader = std::thread([running, path, &result] {
        // The condition x < 0 matches no row of the endless sequence, so the read runs on without
        // handing any rows over.
        result = running->Run(path, kEndless + QStringLiteral(" where x < 0"), {});
    });
    // Wait until the read has the file open.
    QTRY_COMPARE(TSideRead::OpenOn(path), 1);
    {
        // Another connection to the same file opens and closes meanwhile, as the database dialog's
        // test does.
        TDBAction other;
        QVERIFY(other.TestConnect());
    }
    // That close neither cancels nor waits for the running read; it is cancelled here so the
    // reader can be joined.
    QCOMPARE(TSideRead::OpenOn(path), 1);
    QVERIFY(!running->Cancelled());
    running->Cancel();
    reader.join();
    QVERIFY(result.cancelled);
}

QTEST_MAIN(TestConnect)
#include "tst_connect.moc"
