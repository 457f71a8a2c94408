/*
 * Tests TSchemaRunner's splitting of a script into statements and its application of numbered .sql
 * files to an embedded database. The split cases are data-driven through split_data and split. The
 * apply tests write numbered files into a schema subfolder of a throw-away program folder. They
 * check which versions are recorded as applied, that reruns do nothing, that rows survive an
 * upgrade and that a failing file leaves no trace. Each test owns its folder and database.
 */
#include "TConnectionString.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TSchemaRunner.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include <QDir>
#include <QTest>

class TestSchema : public QObject
{
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void appliedTwiceChangesNothing();
    void upgradeKeepsRows();
    void failingFileLeavesNothing();
    void numberUsedTwice();
};

// A semicolon ends a statement only outside quoted text, comments and a trigger's begin…end body.
// A final statement needs no semicolon. A line holding only GO, in any case and with spaces around
// it, also ends a statement. Statements come back trimmed and without their terminator.
void TestSchema::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("two statements") << "create table A (x INTEGER);\ncreate table B (y TEXT);\n"
                                    << QStringList{"create table A (x INTEGER)", "create table B (y TEXT)"};
    QTest::newRow("no final semicolon") << "select 1;\nselect 2" << QStringList{"select 1", "select 2"};
    QTest::newRow("semicolon in text")
        << "insert into A values ('a;b');" << QStringList{"insert into A values ('a;b')"};
    // A doubled quote is an escaped quote, not the end of the text, so the ';' after it still lies
    // inside the string.
    QTest::newRow("doubled quote") << "insert into A values ('it''s; fine');"
                                   << QStringList{"insert into A values ('it''s; fine')"};
    // Input holding only comments yields no statements at all.
    QTest::newRow("comments only dropped") << "-- just a note; nothing else\n/* and; this */\n"
                                           << QStringList{};
    // The ';' in the line comment is ignored, and the comment stays part of the statement that the
    // next line's ';' ends.
    QTest::newRow("semicolon in comment")
        << "select 1 -- a; b\n;select 2;" << QStringList{"select 1 -- a; b", "select 2"};
    // The semicolons inside begin…end do not split. The CASE…END inside must not be taken as the
    // trigger's end; only the final "end;" closes it.
    QTest::newRow("trigger body") << "create trigger t after insert on A begin\n"
                                     "  update B set y = case when new.x > 0 then 'p' else 'n' end;\n"
                                     "  insert into C values (1);\nend;\nselect 3;"
                                  << QStringList{
                                         "create trigger t after insert on A begin\n"
                                         "  update B set y = case when new.x > 0 then 'p' else 'n' end;\n"
                                         "  insert into C values (1);\nend",
                                         "select 3"};
    // Outside a trigger, CASE…END opens no block, so the view ends at its own ';'.
    QTest::newRow("view with case") << "create view V as select case x when 1 then 'a' end as c from A;"
                                    << QStringList{
                                           "create view V as select case x when 1 then 'a' end as c from A"};
    // "GO" and "  go  " both separate statements. The empty batch between them yields nothing.
    QTest::newRow("go lines") << "IF OBJECT_ID('A') IS NULL\nCREATE TABLE A (x INT)\nGO\n  go  \nselect 1\nGO"
                              << QStringList{"IF OBJECT_ID('A') IS NULL\nCREATE TABLE A (x INT)", "select 1"};
    // BEGIN_DATE and END_DATE are identifiers, so keywords must match as whole words, or the
    // splitter would see a block open and close.
    QTest::newRow("words containing keywords")
        << "create table A (BEGIN_DATE DATE, END_DATE DATE);select 1;"
        << QStringList{"create table A (BEGIN_DATE DATE, END_DATE DATE)", "select 1"};
}

void TestSchema::split()
{
    QFETCH(QString, text);
    QFETCH(QStringList, statements);
    QCOMPARE(TSchemaRunner::SplitStatements(text), statements);
}

void TestSchema::appliedTwiceChangesNothing()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    // TestDatabase already applied the shipped schema, so version 1 is recorded before this test
    // starts.
    const QList<int> before = TSchemaRunner::AppliedVersions(db);
    QVERIFY(before.contains(1));
    // Lists every object in sqlite_master as type:name, sorted by name, as one string, so the
    // schema can be compared before and after.
    const QString objects = QStringLiteral("select group_concat(type || ':' || name) from "
                                           "(select type, name from sqlite_master order by name)");
    const QString objectsBefore = db.ExecuteString(objects);
    // Apply returns how many files it applied. 0 means every version was already recorded.
    QCOMPARE(TSchemaRunner::Apply(db), 0);
    QCOMPARE(TSchemaRunner::AppliedVersions(db), before);
    QCOMPARE(db.ExecuteString(objects), objectsBefore);
}

void TestSchema::upgradeKeepsRows()
{
    TestProgramFolder folder;
    // The schema folder is passed to Apply explicitly. Without it, Apply uses the program folder's
    // shipped schema.
    const QString schema = folder.FilePath(QStringLiteral("myschema"));
    folder.WriteFile(QStringLiteral("myschema/0001_first.sql"),
                     "CREATE TABLE Item (Id INTEGER PRIMARY KEY, Name VARCHAR(20) COLLATE NOCASE);\n"
                     "INSERT INTO Item (Id, Name) VALUES (1, 'seed');\n");
    TZqADOConnection db;
    // Nothing is applied on open, so only the files written here count.
    db.SetApplySchemaOnOpen(false);
    db.SetConnectionString(TConnectionString::Embedded(QStringLiteral("up.db")));
    db.Open();
    QCOMPARE(TSchemaRunner::Apply(db, schema), 1);
    // A row added after version 1, which the upgrade must keep.
    QVERIFY_SQL(
        db.Run(QStringLiteral("insert into Item (Id, Name) values (?, ?)"), {2, QStringLiteral("user row")}));

    // ALTER, a view with CASE…END, and a trigger with a ';' inside a string inside begin…end, so
    // the splitter's rules are tested on a real apply.
    folder.WriteFile(
        QStringLiteral("myschema/0002_second.sql"),
        "ALTER TABLE Item ADD COLUMN Qty INTEGER NOT NULL DEFAULT 0;\n"
        "CREATE TABLE ItemLog (Id INTEGER, Note TEXT);\n"
        "CREATE VIEW V_Item AS SELECT Id, CASE WHEN Qty > 0 THEN 'in stock' ELSE 'none' END AS State "
        "FROM Item;\n"
        "CREATE TRIGGER Item_Log AFTER UPDATE ON Item BEGIN\n"
        "  INSERT INTO ItemLog VALUES (new.Id, 'qty; changed');\n"
        "END;\n");
    QCOMPARE(TSchemaRunner::Apply(db, schema), 1);
    // A rerun finds both versions recorded and applies nothing.
    QCOMPARE(TSchemaRunner::Apply(db, schema), 0);
    QCOMPARE(TSchemaRunner::AppliedVersions(db), QList<int>({1, 2}));
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from Item")).toInt(), 2);
    QCOMPARE(db.Scalar(QStringLiteral("select Name from Item where Id=2")).toString(),
             QStringLiteral("user row"));
    // The update fires the trigger. The note's full text shows that the ';' inside the string was
    // not cut.
    QVERIFY_SQL(db.Run(QStringLiteral("update Item set Qty=3 where Id=2")));
    QCOMPARE(db.Scalar(QStringLiteral("select Note from ItemLog")).toString(),
             QStringLiteral("qty; changed"));
    QCOMPARE(db.Scalar(QStringLiteral("select State from V_Item where Id=2")).toString(),
             QStringLiteral("in stock"));
}

void TestSchema::failingFileLeavesNothing()
{
    TestProgramFolder folder;
    const QString schema = folder.FilePath(QStringLiteral("myschema"));
    folder.WriteFile(QStringLiteral("myschema/0001_good.sql"), "CREATE TABLE A (x INTEGER);");
    folder.WriteFile(QStringLiteral("myschema/0002_bad.sql"),
                     "CREATE TABLE B (y INTEGER);\nINSERT INTO NoSuchTable VALUES (1);\n");
    TZqADOConnection db;
    db.SetApplySchemaOnOpen(false);
    db.SetConnectionString(TConnectionString::Embedded(QStringLiteral("bad.db")));
    db.Open();
    try {
        TSchemaRunner::Apply(db, schema);
        QFAIL("no error raised");
    } catch (const TSchemaError& e) {
        QVERIFY(e.Message().contains(QStringLiteral("0002_bad.sql")));
        // The error carries the exact failing statement, trimmed and without its ';'.
        QCOMPARE(e.Statement(), QStringLiteral("INSERT INTO NoSuchTable VALUES (1)"));
    }
    // No transaction is left open after the failure.
    QCOMPARE(db.TransactionDepth(), 0);
    // Version 1 and its table A stay. Version 2 is not recorded and its table B is gone, so a file
    // applies whole or not at all.
    QCOMPARE(TSchemaRunner::AppliedVersions(db), QList<int>({1}));
    QVERIFY(db.TableExists(QStringLiteral("A")));
    QVERIFY(!db.TableExists(QStringLiteral("B")));
}

void TestSchema::numberUsedTwice()
{
    TestProgramFolder folder;
    folder.WriteFile(QStringLiteral("myschema/0005_a.sql"), "select 1;");
    folder.WriteFile(QStringLiteral("myschema/0005_b.sql"), "select 2;");
    // Two files numbered 0005 are refused while the files are listed, before any database is
    // involved.
    QVERIFY_EXCEPTION_THROWN(TSchemaRunner::Files(folder.FilePath(QStringLiteral("myschema"))), TSchemaError);
}

QTEST_MAIN(TestSchema)
#include "tst_schema.moc"
