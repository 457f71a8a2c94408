/*
 * Checks that key allocation never hands out the same value twice when two connections or two
 * processes share one embedded database file. One test interleaves draws from two connections in
 * one process. The other starts this same executable twice in child mode. Each child draws keys,
 * inserts a row with each and prints the keys to stdout. The parent then compares the collected
 * keys and the table contents. main chooses child mode or the QTest slots from its arguments.
 */
#include "TConnectionString.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TDbTransaction.h"
#include "TDialect.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <cstdio>

// Two workstations on one database file must never draw the same key.
class TestKeys : public QObject
{
    Q_OBJECT
private slots:
    void interleavedConnections();
    void twoProcesses();
};

// Each child prints exactly this many keys. The parent checks each child's line count and the
// final distinct count in the table against it.
static const int kKeysPerProcess = 300;

void TestKeys::interleavedConnections()
{
    TestDatabase t;
    QVERIFY_SQL(t.Db().ExecuteSQL(QStringLiteral("create table Tst_Doc (Doc_Id INTEGER)")));
    // A second connection is opened on the same database file, so the draws alternate between two
    // connections.
    TDBAction other;
    other.SetConnectionString(TestDatabase::ConnectionString());
    other.Open();
    QSet<qint64> keys;
    for (int i = 0; i < 50; ++i) {
        keys << t.Db().GetTbId(QStringLiteral("Tst_Doc"), QStringLiteral("Doc_Id")).toLongLong();
        // Lower-case names here: if name case made a separate counter, the values would repeat and
        // the set would fall below 200.
        keys << other.GetTbId(QStringLiteral("tst_doc"), QStringLiteral("doc_id")).toLongLong();
        // The +100000 keeps GetID's values apart from GetTbId's in the set, so 50 rounds of 4
        // draws give 200 entries only if neither allocator repeats.
        keys << t.Db().GetDialect()->GetID(QStringLiteral("Doc_Id"), QStringLiteral("Tst_Doc")).toLongLong() +
                    100000;
        keys << other.GetDialect()->GetID(QStringLiteral("Doc_Id"), QStringLiteral("Tst_Doc")).toLongLong() +
                    100000;
    }
    QCOMPARE(keys.size(), 200);
    // After 100 draws from each allocator, GetTbId's values and GetID's (less the offset) must
    // both include 100.
    QVERIFY(keys.contains(100) && keys.contains(100100));
}

void TestKeys::twoProcesses()
{
    TestDatabase t;
    // NOT NULL UNIQUE makes the database reject a repeated key, so a clash fails a child's insert
    // and ends that child with exit code 1.
    QVERIFY_SQL(
        t.Db().ExecuteSQL(QStringLiteral("create table Tst_Doc (Doc_Id INTEGER NOT NULL UNIQUE, Who TEXT)")));
    QList<QProcess*> children;
    for (const char* who : {"a", "b"}) {
        auto* child = new QProcess(this);
        // Runs this binary in child mode (main sees four arguments). Both children start before
        // either is waited for, so they run at the same time.
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--allocate"), t.DatabaseFile(), QString::fromLatin1(who)});
        children << child;
    }
    QSet<QString> keys;
    int total = 0;
    for (QProcess* child : children) {
        QVERIFY(child->waitForFinished(120000));
        QCOMPARE(child->exitCode(), 0);
        const QStringList lines =
            QString::fromLatin1(child->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), kKeysPerProcess);
        total += int(lines.size());
        for (const QString& line : lines)
            keys << line.trimmed();
        delete child;
    }
    // The set size equals the total only if no key came twice, whether within one child or across
    // both.
    QCOMPARE(keys.size(), total);
    QCOMPARE(t.Db().ExecuteString(QStringLiteral("select count(distinct Doc_Id) from Tst_Doc")),
             QString::number(2 * kKeysPerProcess));
    // After 600 keys, the next draw must be 601, so the counter reflects every key both processes
    // took.
    QCOMPARE(t.Db().GetTbId(QStringLiteral("Tst_Doc"), QStringLiteral("Doc_Id")),
             QString::number(2 * kKeysPerProcess + 1));
}

// Child process: draws keys and saves a row with each, as a workstation's save does.
static int allocate(const QString& file, const QString& who)
{
    try {
        TDBAction db;
        // The parent already built the schema and the table in this file, so this child only draws
        // keys and inserts.
        db.SetApplySchemaOnOpen(false);
        db.SetConnectionString(TConnectionString::Embedded(file));
        db.Open();
        for (int i = 0; i < kKeysPerProcess; ++i) {
            QString key;
            // Even rounds draw and insert inside a transaction the caller holds, and odd rounds
            // without one, so the allocator is exercised both ways.
            if (i % 2 == 0) {
                TDbTransaction save(&db);
                key = db.GetTbId(QStringLiteral("Tst_Doc"), QStringLiteral("Doc_Id"));
                db.ExecuteSQL(QStringLiteral("insert into Tst_Doc (Doc_Id, Who) values (?, ?)"), {key, who});
                save.Commit();
            } else {
                // without a transaction of the caller's
                key = db.GetTbId(QStringLiteral("Tst_Doc"), QStringLiteral("Doc_Id"));
                db.ExecuteSQL(QStringLiteral("insert into Tst_Doc (Doc_Id, Who) values (?, ?)"), {key, who});
            }
            // Read back by the parent, one key per line.
            std::printf("%s\n", qPrintable(key));
        }
        std::fflush(stdout);
        return 0;
    } catch (const TDbError& e) {
        // The message and driver text go to stderr, and the exit code 1 fails the parent's
        // exitCode check.
        std::fprintf(stderr, "%s %s\n", qPrintable(e.Message()), qPrintable(e.DriverText()));
        return 1;
    }
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--allocate") == 0)
        return allocate(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestKeys test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keys.moc"
