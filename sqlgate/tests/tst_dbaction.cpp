/*
 * Qt Test suite for TDBAction, run against a fresh TestDatabase in each test; t.Db() gives the
 * connection and t.Messages() records every prompt that would have been shown. The tests cover key
 * counters from GetTbId and the dialect's GetID, nested transactions and the TDbTransaction guard,
 * how failures are reported (return value, raised TDbError, prompt text), bound parameters,
 * DataSet selects, blob file round trips and the global connection. Failing statements are checked
 * on two paths: ExecuteSQL with its transaction flag returns -1 and shows a prompt, while the
 * other calls raise TDbError and show nothing. One test swaps the installed prompts and restores
 * them on exit, so later tests see the dialog prompts again.
 */
#include "DataSet.h"
#include "TDBAction.h"
#include "TDbDialogPrompts.h"
#include "TDbError.h"
#include "TDbTransaction.h"
#include "TDialect.h"
#include "TRefusal.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

// QTest runs each private slot as a test, in declaration order; a slot ending in _data supplies
// the rows for the slot of the same name without the suffix.
class TestDbAction : public QObject
{
    Q_OBJECT
private slots:
    void tbIdFromEmptyTable();
    void tbIdFromFilledTableAndLowerCase();
    void sysIdThroughDialect();
    void keyNamesMustBePlain_data();
    void keyNamesMustBePlain();
    void keyInsideCallerTransactionRollsBack();
    void checkAllIdData();
    void nestedTransactions();
    void guardRollsBackUnlessCommitted();
    void onlyALeftTransactionIsLogged_data();
    void onlyALeftTransactionIsLogged();
    void executeSqlFailureInTransaction();
    void executeSqlFailureInsideOuterTransaction();
    void failuresWithoutWindowsShowNothing();
    void saveOnReadOnlyDatabaseNamesTheCause();
    void executeSqlWithoutTransactionRaises();
    void executeNonQueryFailureCarriesStatement();
    void boundParametersAreNotSpliced();
    void selectTableFailure();
    void selectTableNullQuery();
    void selectDataSetOnlyTakesQueries();
    void checkSameValue();
    void checkTbHaveData();
    void valueReads();
    void blobRoundTrip();
    void emptyBlobAndEmptyFileName();
    void exceptionHandle();
    void gConnection();
    void declaredColumnTypes();
};

// Creates a table with an INTEGER key column and no rows, so GetTbId has a table to scan for its
// starting value.
static void makeLogTable(TDBAction& db)
{
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("create table Tst_Sys_Log (Log_Id INTEGER, Msg TEXT)")));
}

// The first key on an empty table is 1, and a counter row is stored with table and key names in
// upper case.
void TestDbAction::tbIdFromEmptyTable()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(makeLogTable(db));
    QCOMPARE(db.GetTbId(QStringLiteral("Tst_Sys_Log"), QStringLiteral("Log_Id")), QStringLiteral("1"));
    db.GetSerData(QStringLiteral("select TbName, IdName, CurId from Zq_Db_TbIdData"));
    QCOMPARE(db.SerData()->RecordCount(), 1);
    QCOMPARE(db.SerData()->FieldByName(QStringLiteral("TbName")).AsString(), QStringLiteral("TST_SYS_LOG"));
    QCOMPARE(db.SerData()->FieldByName(QStringLiteral("IdName")).AsString(), QStringLiteral("LOG_ID"));
    QCOMPARE(db.SerData()->FieldByName(QStringLiteral("CurId")).AsInteger(), 1);
    // The table is still empty here, so "2" shows the next key comes from the stored CurId plus
    // one, not from the largest Log_Id plus one, which would again be 1.
    QCOMPARE(db.GetTbId(QStringLiteral("Tst_Sys_Log"), QStringLiteral("Log_Id")), QStringLiteral("2"));
    QCOMPARE(db.ExecuteString(QStringLiteral("select CurId from Zq_Db_TbIdData")), QStringLiteral("2"));
}

// With 7 and 41 in the table, the first key is 41+1 = 42. Lower, upper and mixed case all reach
// the same counter row, giving 43 and 44, and only one row exists afterwards.
void TestDbAction::tbIdFromFilledTableAndLowerCase()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(makeLogTable(db));
    // The bound list fills the placeholders in order: 7 goes to the first row and 41 to the
    // second.
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("insert into Tst_Sys_Log values (?, 'a'), (?, 'b')"), {7, 41}));
    QCOMPARE(db.GetTbId(QStringLiteral("tst_sys_log"), QStringLiteral("log_id")), QStringLiteral("42"));
    QCOMPARE(db.GetTbId(QStringLiteral("TST_SYS_LOG"), QStringLiteral("LOG_ID")), QStringLiteral("43"));
    QCOMPARE(db.GetTbId(QStringLiteral("Tst_Sys_Log"), QStringLiteral("Log_Id")), QStringLiteral("44"));
    QCOMPARE(db.ExecuteString(QStringLiteral("select count(*) from Zq_Db_TbIdData")), QStringLiteral("1"));
}

// The dialect keeps its own counter in ZQS_SYS_ID. It is seeded from the largest Tree_Id (9),
// giving 10 and then 11, and both casings share one stored row.
void TestDbAction::sysIdThroughDialect()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("create table Tst_Tree (Tree_Id INTEGER)")));
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("insert into Tst_Tree values (9)")));
    // Key column first, table second.
    QCOMPARE(db.GetDialect()->GetID(QStringLiteral("tree_id"), QStringLiteral("tst_tree")),
             QStringLiteral("10"));
    QCOMPARE(db.GetDialect()->GetID(QStringLiteral("Tree_Id"), QStringLiteral("Tst_Tree")),
             QStringLiteral("11"));
    db.GetSerData(QStringLiteral("select IDName, IDTable, IDValue from ZQS_SYS_ID"));
    QCOMPARE(db.SerData()->RecordCount(), 1);
    QCOMPARE(db.SerData()->FieldByName(QStringLiteral("IDName")).AsString(), QStringLiteral("TREE_ID"));
    QCOMPARE(db.SerData()->FieldByName(QStringLiteral("IDTable")).AsString(), QStringLiteral("TST_TREE"));
    QCOMPARE(db.SerData()->FieldByName(QStringLiteral("IDValue")).AsInteger(), 11);
}

// Each row breaks the plain-name rule in a different way: a quote, parentheses with a statement
// separator, a blank inside the name, or an empty key.
void TestDbAction::keyNamesMustBePlain_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::newRow("quote in table") << "Tst_Sys_Log'--"
                                    << "Log_Id";
    QTest::newRow("statement in key") << "Tst_Sys_Log"
                                      << "Log_Id) from x; drop table Zq_Db_TbIdData; --";
    QTest::newRow("blank inside") << "Zq Sys"
                                  << "Log_Id";
    QTest::newRow("empty key") << "Tst_Sys_Log"
                               << "";
}

// Both key routines must raise TDbError before running anything. The counter table must still
// exist afterwards and no transaction may be left open.
void TestDbAction::keyNamesMustBePlain()
{
    QFETCH(QString, table);
    QFETCH(QString, key);
    TestDatabase t;
    QVERIFY_SQL(makeLogTable(t.Db()));
    QVERIFY_EXCEPTION_THROWN(t.Db().GetTbId(table, key), TDbError);
    QVERIFY_EXCEPTION_THROWN(t.Db().GetDialect()->GetID(key, table), TDbError);
    QVERIFY(t.Db().TableExists(QStringLiteral("Zq_Db_TbIdData")));
    QCOMPARE(t.Db().TransactionDepth(), 0);
}

// GetTbId joins the caller's transaction rather than opening its own, so the depth is 1, not 2.
void TestDbAction::keyInsideCallerTransactionRollsBack()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(makeLogTable(db));
    {
        TDbTransaction transaction(&db);
        QCOMPARE(db.GetTbId(QStringLiteral("Tst_Sys_Log"), QStringLiteral("Log_Id")), QStringLiteral("1"));
        QCOMPARE(db.TransactionDepth(), 1);
        // no commit: the save failed, the key goes back
    }
    // The guard left scope without Commit, so its rollback also undid the counter update, and the
    // same key 1 is handed out again.
    QCOMPARE(db.GetTbId(QStringLiteral("Tst_Sys_Log"), QStringLiteral("Log_Id")), QStringLiteral("1"));
}

// CheckAllIdData resets each counter to the largest key plus one, with an empty table counted as
// 0. A goes 5→6, B goes 70→71 and the empty C goes 0→1.
void TestDbAction::checkAllIdData()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("create table A (A_Id INTEGER)")));
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("create table B (B_Id INTEGER)")));
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("create table C (C_Id INTEGER)")));
    db.GetTbId(QStringLiteral("A"), QStringLiteral("A_Id"));
    db.GetTbId(QStringLiteral("B"), QStringLiteral("B_Id"));
    db.GetTbId(QStringLiteral("C"), QStringLiteral("C_Id"));
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("insert into A values (5)")));
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("insert into B values (70)")));
    // C stays empty
    db.CheckAllIdData();
    QCOMPARE(db.ExecuteString(QStringLiteral("select CurId from Zq_Db_TbIdData where TbName='A'")),
             QStringLiteral("6"));
    QCOMPARE(db.ExecuteString(QStringLiteral("select CurId from Zq_Db_TbIdData where TbName='B'")),
             QStringLiteral("71"));
    QCOMPARE(db.ExecuteString(QStringLiteral("select CurId from Zq_Db_TbIdData where TbName='C'")),
             QStringLiteral("1"));
    // The next key is one past the stored CurId, so A now gives 7.
    QCOMPARE(db.GetTbId(QStringLiteral("A"), QStringLiteral("A_Id")), QStringLiteral("7"));
}

// An inner EndTransaction(false) at depth 2 undoes only the work since its own Begin (value 2). A
// new inner level can still commit into the outer one (value 3), and the outer commit keeps 1 and
// 3.
void TestDbAction::nestedTransactions()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("create table T (V INTEGER)")));
    QVERIFY(db.BeginTransaction());
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("insert into T values (1)")));
    QVERIFY(db.BeginTransaction());
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("insert into T values (2)")));
    QCOMPARE(db.TransactionDepth(), 2);
    db.EndTransaction(false);
    QVERIFY(db.BeginTransaction());
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("insert into T values (3)")));
    db.EndTransaction(true);
    QCOMPARE(db.TransactionDepth(), 1);
    db.EndTransaction(true);
    QCOMPARE(db.TransactionDepth(), 0);
    QCOMPARE(
        db.GetDbFileValueToItems(QStringLiteral("T"), QStringLiteral("V"), QStringLiteral(" order by V")),
        QStringList({QStringLiteral("1"), QStringLiteral("3")}));
}

// The second insert raises, and unwinding destroys the uncommitted guard. That rolls back the
// first insert too, so the count is 0 and the depth is 0.
void TestDbAction::guardRollsBackUnlessCommitted()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("create table T (V INTEGER)")));
    try {
        TDbTransaction transaction(&db);
        db.ExecuteSQL(QStringLiteral("insert into T values (1)"));
        db.ExecuteSQL(QStringLiteral("insert into NoSuchTable values (2)"));
        transaction.Commit();
    } catch (const TDbError&) {
    }
    QCOMPARE(db.TransactionDepth(), 0);
    QCOMPARE(db.ExecuteString(QStringLiteral("select count(*) from T")), QStringLiteral("0"));
    {
        TDbTransaction transaction; // on CurDBAction
        db.ExecuteSQL(QStringLiteral("insert into T values (1)"));
        transaction.Commit();
    }
    QCOMPARE(db.ExecuteString(QStringLiteral("select count(*) from T")), QStringLiteral("1"));
}

// Four ways an operation can end. Only the one that leaves without commit or rollback is expected
// to emit the leak warning.
void TestDbAction::onlyALeftTransactionIsLogged_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("logged");
    QTest::newRow("refused by raising") << "refusal" << false;
    QTest::newRow("refused by returning after its rollback") << "rollback" << false;
    QTest::newRow("a statement failed") << "failure" << false;
    QTest::newRow("left without commit or rollback") << "left" << true;
}

// A refusal's rollback is part of the operation and says nothing; a transaction left open by a
// fault is rolled back all the same and goes to the log, so a leak can be told apart.
void TestDbAction::onlyALeftTransactionIsLogged()
{
    QFETCH(QString, ending);
    QFETCH(bool, logged);
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("create table T (V INTEGER)")));
    // ignoreMessage fails the test if the warning never arrives, and failOnWarning fails it if the
    // warning does arrive, so each row checks both directions.
    const QRegularExpression leak(QStringLiteral("transaction left without commit"));
    if (logged)
        QTest::ignoreMessage(QtWarningMsg, leak);
    else
        QTest::failOnWarning(leak);
    // The lambda gives the guard its own scope, so its destructor has run before the depth and row
    // count are checked. In the "left" row nothing throws and the destructor alone rolls back.
    const auto operation = [&] {
        TDbTransaction transaction(&db);
        db.Run(QStringLiteral("insert into T values (1)"));
        if (ending == QStringLiteral("refusal"))
            throw TRefusal(QStringLiteral("不允许"));
        if (ending == QStringLiteral("failure"))
            db.Run(QStringLiteral("insert into NoSuchTable values (2)"));
        if (ending == QStringLiteral("rollback"))
            transaction.Rollback();
    };
    try {
        operation();
    } catch (const TRefusal&) {
    } catch (const TDbError&) {
    }
    QCOMPARE(db.TransactionDepth(), 0);
    QCOMPARE(db.ExecuteString(QStringLiteral("select count(*) from T")), QStringLiteral("0"));
}

void TestDbAction::saveOnReadOnlyDatabaseNamesTheCause()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(
        db.Run(QStringLiteral("PRAGMA query_only=1"))); // the engine refuses writes as for a read-only file
    const QString sql = QStringLiteral("insert into Zq_Sys_Log (Log_Id, Lsm) values (?, ?)");
    // The third argument asks for the transaction path: -1 is returned and the one prompt is
    // shown, which pairs the save-failure prefix with the problem text.
    QCOMPARE(db.ExecuteSQL(sql, {1, QStringLiteral("x")}, true), -1);
    try {
        // ExecuteNonQuery raises instead, and it adds no second prompt, since the count stays at
        // 1.
        db.ExecuteNonQuery(sql, {2, QStringLiteral("y")});
        QFAIL("no error");
    } catch (const TDbError& e) {
        QCOMPARE(e.Problem(), TDbProblem::ReadOnlyFile);
        QVERIFY(e.Message().startsWith(sql)); // the caller's exception keeps it, for the log
        QCOMPARE(e.ShownText(), TDbProblem::Text(TDbProblem::ReadOnlyFile));
    }
    QCOMPARE(t.Messages().shown.size(), 1);
    QCOMPARE(t.Messages().LastText(),
             QStringLiteral("对不起,数据保存失败!\n") + TDbProblem::Text(TDbProblem::ReadOnlyFile));
}

// The insert-select adds 1 and then hits the UNIQUE value 2. The whole statement is undone, so
// only the original row remains (count 1).
void TestDbAction::executeSqlFailureInTransaction()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("create table T (V INTEGER NOT NULL UNIQUE)")));
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("insert into T values (2)")));
    const QString sql = QStringLiteral("insert into T select 1 union all select 2");
    int result = 0;
    try {
        // The bool argument selects the transaction path, where the failure is answered by -1 and
        // a prompt rather than by an exception.
        result = db.ExecuteSQL(sql, true);
    } catch (...) {
        QFAIL("ExecuteSQL with a transaction raised");
    }
    QCOMPARE(result, -1);
    QCOMPARE(t.Messages().shown.size(), 1);
    const auto& shown = t.Messages().shown.first();
    // The cause is named; the statement stays in the log.
    QVERIFY2(shown.text.startsWith(QStringLiteral("对不起,数据保存失败!\n")), qPrintable(shown.text));
    QVERIFY2(shown.text.contains(QStringLiteral("UNIQUE")), qPrintable(shown.text));
    QVERIFY(!shown.text.contains(sql));
    QCOMPARE(shown.caption, QStringLiteral("提示"));
    QCOMPARE(shown.icon, QMessageBox::Warning);
    QCOMPARE(shown.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(db.TransactionDepth(), 0);
    QCOMPARE(db.ExecuteString(QStringLiteral("select count(*) from T")), QStringLiteral("1"));
    // The connection goes on working.
    QCOMPARE(db.ExecuteSQL(QStringLiteral("insert into T values (?)"), {5}, true), 1);
    QCOMPARE(db.ExecuteString(QStringLiteral("select count(*) from T")), QStringLiteral("2"));
}

// Removing the prompts must not change the return values. SelectTable and ExceptionHandle show
// nothing, and Current() still answers ChooseConnection and LockWait with false.
void TestDbAction::failuresWithoutWindowsShowNothing()
{
    // A program without the database dialogs: failures are answered as before, nothing is shown.
    TDbPrompts::Install(nullptr);
    // The scope guard reinstalls the dialog prompts even when a failed check returns early from
    // this slot.
    const auto restore = qScopeGuard([] { TDbDialogPrompts::Install(); });
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("create table T (V INTEGER NOT NULL UNIQUE)")));
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("insert into T values (2)")));
    QCOMPARE(db.ExecuteSQL(QStringLiteral("insert into T select 1 union all select 2"), {}, true), -1);
    QCOMPARE(db.TransactionDepth(), 0);
    QCOMPARE(db.ExecuteString(QStringLiteral("select count(*) from T")), QStringLiteral("1"));
    DataSet query(&db, nullptr);
    QVERIFY(!db.SelectTable(QStringLiteral("select nothing from nowhere"), &query));
    db.ExceptionHandle();
    QVERIFY(t.Messages().shown.isEmpty());
    QVERIFY(!TDbPrompts::Current().ChooseConnection(QString()));
    QVERIFY(!TDbPrompts::Current().LockWait(QStringLiteral("held")));
}

// Inside a caller's transaction, a failed ExecuteSQL returns -1 but leaves the outer level open at
// depth 1. The first insert then survives the outer commit.
void TestDbAction::executeSqlFailureInsideOuterTransaction()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("create table T (V INTEGER NOT NULL UNIQUE)")));
    TDbTransaction outer(&db);
    QCOMPARE(db.ExecuteSQL(QStringLiteral("insert into T values (1)"), true), 1);
    QCOMPARE(db.ExecuteSQL(QStringLiteral("insert into T values (1)"), true), -1);
    QCOMPARE(db.TransactionDepth(), 1);
    outer.Commit();
    QCOMPARE(db.ExecuteString(QStringLiteral("select count(*) from T")), QStringLiteral("1"));
}

// Without the flag, or with it set to false, ExecuteSQL raises TDbError and no prompt is recorded.
void TestDbAction::executeSqlWithoutTransactionRaises()
{
    TestDatabase t;
    QVERIFY_EXCEPTION_THROWN(t.Db().ExecuteSQL(QStringLiteral("update NoSuchTable set a=1")), TDbError);
    QVERIFY_EXCEPTION_THROWN(t.Db().ExecuteSQL(QStringLiteral("update NoSuchTable set a=1"), false),
                             TDbError);
    QVERIFY(t.Messages().shown.isEmpty());
}

// On the transaction path the message starts with the statement and carries more text after it.
// Otherwise the driver's message is passed through. Both paths end at depth 0 with no rows and no
// prompt.
void TestDbAction::executeNonQueryFailureCarriesStatement()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("create table T (V INTEGER NOT NULL UNIQUE)")));
    const QString sql = QStringLiteral("insert into T select 1 union all select 1");
    for (bool inTransaction : {true, false}) {
        try {
            db.ExecuteNonQuery(sql, inTransaction);
            QFAIL("no error raised");
        } catch (const TDbError& e) {
            if (inTransaction) {
                QVERIFY(e.Message().startsWith(sql));
                QVERIFY(e.Message().size() > sql.size());
            } else {
                QVERIFY(!e.Message().startsWith(sql)); // the driver's error unchanged
            }
        }
        QCOMPARE(db.TransactionDepth(), 0);
    }
    QCOMPARE(db.ExecuteString(QStringLiteral("select count(*) from T")), QStringLiteral("0"));
    QVERIFY(t.Messages().shown.isEmpty());
}

// The text holds a quote, a statement separator and a comment marker. It is stored as given and
// found again by equality, and the later select on T shows the table still exists.
void TestDbAction::boundParametersAreNotSpliced()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("create table T (Name VARCHAR(50), D DATE, DT DATETIME)")));
    const QString hostile = QStringLiteral("x'); drop table T; --");
    QCOMPARE(db.ExecuteSQL(QStringLiteral("insert into T values (?, ?, ?)"),
                           {hostile, QDate(2024, 3, 5), QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10))}),
             1);
    db.GetSerData(QStringLiteral("select * from T where Name=?"), {hostile});
    QCOMPARE(db.SerData()->RecordCount(), 1);
    // Field names are matched regardless of case ("d" finds D). A QDate reads back as yyyy-MM-dd,
    // and a QDateTime as yyyy-MM-dd HH:mm:ss.
    QCOMPARE(db.SerData()->FieldByName(QStringLiteral("d")).AsString(), QStringLiteral("2024-03-05"));
    QCOMPARE(db.SerData()->FieldByName(QStringLiteral("dt")).AsString(),
             QStringLiteral("2024-03-05 08:09:10"));
}

// A failed SelectTable returns false and leaves the same DataSet inactive. It shows one Critical
// prompt whose text is the statement itself, with Ok and Cancel buttons.
void TestDbAction::selectTableFailure()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    DataSet query(&db, nullptr);
    QVERIFY(db.SelectTable(QStringLiteral("select * from Zq_Db_TbIdData"), &query));
    QVERIFY(query.Active());
    const QString bad = QStringLiteral("select * from NoSuchTable");
    QVERIFY(!db.SelectTable(bad, &query));
    QVERIFY(!query.Active());
    QCOMPARE(t.Messages().shown.size(), 1);
    QCOMPARE(t.Messages().shown.first().text, bad);
    QCOMPARE(t.Messages().shown.first().caption, QStringLiteral("SQL语句错误"));
    QCOMPARE(t.Messages().shown.first().icon, QMessageBox::Critical);
    QCOMPARE(t.Messages().shown.first().buttons, QMessageBox::Ok | QMessageBox::Cancel);
}

// A null DataSet is answered with false and no prompt.
void TestDbAction::selectTableNullQuery()
{
    TestDatabase t;
    QVERIFY(!t.Db().SelectTable(QStringLiteral("select 1"), nullptr));
    QVERIFY(t.Messages().shown.isEmpty());
}

// SelectDataSet raises TDbError for a dstTable set and accepts a dstCommand set together with
// bound parameters.
void TestDbAction::selectDataSetOnlyTakesQueries()
{
    TestDatabase t;
    DataSet* table = t.Db().CreateDataSet(TDataSetType::dstTable);
    try {
        t.Db().SelectDataSet(QStringLiteral("select 1"), table);
        QFAIL("no error raised");
    } catch (const TDbError& e) {
        QCOMPARE(e.Message(), QStringLiteral("ExecuteDataSet这个方法只支持TADOQuery"));
    }
    DataSet* query = t.Db().CreateDataSet(TDataSetType::dstCommand);
    t.Db().SelectDataSet(QStringLiteral("select ? as A"), {QStringLiteral("x")}, query);
    QCOMPARE(query->FieldByName(QStringLiteral("a")).AsString(), QStringLiteral("x"));
}

// CheckSameValue reports whether a row of the statement holds the value in the named field. The
// NOCASE column decides how case is compared, and the Kind=2 parameter narrows the rows to B02, so
// A01 is not found.
void TestDbAction::checkSameValue()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(
        db.ExecuteSQL(QStringLiteral("create table T (Code VARCHAR(10) COLLATE NOCASE, Kind INTEGER)")));
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("insert into T values ('A01', 1), ('B02', 2)")));
    QVERIFY(
        db.CheckSameValue(QStringLiteral("select * from T"), QStringLiteral("Code"), QStringLiteral("A01")));
    QVERIFY(
        !db.CheckSameValue(QStringLiteral("select * from T"), QStringLiteral("Code"), QStringLiteral("C03")));
    QVERIFY(!db.CheckSameValue(QStringLiteral("select * from T where Kind=?"), {2}, QStringLiteral("Code"),
                               QStringLiteral("A01")));
    QVERIFY(t.Messages().shown.isEmpty());
    // A failing statement counts as present, which blocks the caller's save.
    QVERIFY(db.CheckSameValue(QStringLiteral("select * from NoSuchTable"), QStringLiteral("Code"),
                              QStringLiteral("X")));
    QCOMPARE(t.Messages().shown.size(), 1);
    QCOMPARE(t.Messages().shown.first().caption, QStringLiteral("SQL语句错误"));
}

// 'a01' matches 'A01' through the column's NOCASE collation. The quoted text is taken as a literal
// value and matches no row.
void TestDbAction::checkTbHaveData()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("create table T (Code VARCHAR(10) COLLATE NOCASE)")));
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("insert into T values ('A01')")));
    QVERIFY(db.CheckTbHaveData(QStringLiteral("T"), QStringLiteral("Code"), QStringLiteral("a01")));
    QVERIFY(!db.CheckTbHaveData(QStringLiteral("T"), QStringLiteral("Code"), QStringLiteral("' or '1'='1")));
}

// GetFileValue returns the first matching value, or an empty QString when no row matches.
// GetDbFileValueToItems returns every value as a string, in result order.
void TestDbAction::valueReads()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("create table T (Id INTEGER, Name TEXT)")));
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("insert into T values (1, 'one'), (2, 'two'), (3, 'three')")));
    QCOMPARE(db.GetFileValue(QStringLiteral("T"), QStringLiteral("Name"), QStringLiteral("where Id=?"), {2}),
             QStringLiteral("two"));
    QCOMPARE(db.GetFileValue(QStringLiteral("T"), QStringLiteral("Name"), QStringLiteral("where Id=9")),
             QString());
    QCOMPARE(db.GetDbFileValueToItems(QStringLiteral("T"), QStringLiteral("Name"), QString()),
             QStringList({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    QCOMPARE(db.GetDbFileValueToItems(QStringLiteral("T"), QStringLiteral("Id"),
                                      QStringLiteral(" where Id>?"), {1}),
             QStringList({QStringLiteral("2"), QStringLiteral("3")}));
    QCOMPARE(db.ExecuteString(QStringLiteral("select Name from T where Id=99")), QString());
}

// The file is loaded into the Body field of the row that docs selects by its key field. The bytes
// are then read back through a separate DataSet and compared whole.
void TestDbAction::blobRoundTrip()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("create table Docs (Doc_Id INTEGER PRIMARY KEY, Body BLOB)")));
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("insert into Docs (Doc_Id) values (1)")));
    // The explicit length 10 keeps the embedded zero bytes. With the loop the file is 10 + 70000 =
    // 70010 bytes, more than 65536.
    QByteArray bytes("\0\1\2PK\0\0\xff\xfe", 10);
    for (int i = 0; i < 70000; ++i)
        bytes.append(char(i % 256));
    const QString in = t.WriteFile(QStringLiteral("in.bin"), bytes);

    DataSet docs(&db, nullptr);
    docs.SetTableName(QStringLiteral("Docs"));
    docs.SetKeyField(QStringLiteral("Doc_Id"));
    docs.SetSQL(QStringLiteral("select * from Docs where Doc_Id=?"), {1});
    QVERIFY(db.SendFileToDatabase(in, QStringLiteral("Body"), &docs));
    // After a successful send the set is back in Browse state, with no edit left pending.
    QCOMPARE(docs.CurrentState(), DataSet::Browse);

    DataSet again(&db, nullptr);
    QVERIFY(db.SelectTable(QStringLiteral("select * from Docs where Doc_Id=1"), &again));
    const QString out = t.FilePath(QStringLiteral("out.bin"));
    QVERIFY(db.LoadFileFromDatabase(&again, QStringLiteral("Body"), out));
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

// Neither a NULL blob nor an empty blob counts as a file. Both calls return false, and the
// existing output file keeps its "old" content.
void TestDbAction::emptyBlobAndEmptyFileName()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("create table Docs (Doc_Id INTEGER PRIMARY KEY, Body BLOB)")));
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("insert into Docs values (1, NULL), (2, X'')")));
    const QString out = t.WriteFile(QStringLiteral("keep.bin"), "old");
    DataSet docs(&db, nullptr);
    QVERIFY(db.SelectTable(QStringLiteral("select * from Docs order by Doc_Id"), &docs));
    QVERIFY(!db.LoadFileFromDatabase(&docs, QStringLiteral("Body"), out));
    docs.Next();
    QVERIFY(!db.LoadFileFromDatabase(&docs, QStringLiteral("Body"), out));
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old"));

    // An empty file name is refused before any edit: the set stays in Browse state at RecNo 1.
    QVERIFY(!db.SendFileToDatabase(QString(), QStringLiteral("Body"), &docs));
    QCOMPARE(docs.CurrentState(), DataSet::Browse);
    QCOMPARE(docs.RecNo(), 1);
}

// ExceptionHandle rolls back every open level (two here, down to 0), discards the insert, and
// shows one prompt with the network-failure text and the error caption.
void TestDbAction::exceptionHandle()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("create table T (V INTEGER)")));
    db.BeginTransaction();
    db.BeginTransaction();
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("insert into T values (1)")));
    db.ExceptionHandle();
    QCOMPARE(db.TransactionDepth(), 0);
    QCOMPARE(db.ExecuteString(QStringLiteral("select count(*) from T")), QStringLiteral("0"));
    QCOMPARE(t.Messages().shown.size(), 1);
    QCOMPARE(t.Messages().shown.first().text, QStringLiteral("网络通讯故障，数据无法提交。"));
    QCOMPARE(t.Messages().shown.first().caption, QStringLiteral("错误"));
}

// With no TestDatabase alive, GConnection hands out one factory with an empty connection string,
// the same pointer on each call. While a TestDatabase lives, GConnection returns its connection;
// afterwards it returns the factory again.
void TestDbAction::gConnection()
{
    // This requires that no earlier test left CurDBAction set.
    QVERIFY(CurDBAction == nullptr);
    IZqDbConnection* factory = GConnection();
    QVERIFY(factory);
    QCOMPARE(GConnection(), factory);
    QVERIFY(factory->GetConnectionString().isEmpty());
    {
        TestDatabase t;
        QCOMPARE(GConnection(), static_cast<IZqDbConnection*>(&t.Db()));
    }
    QCOMPARE(GConnection(), factory);
}

// TableColumns finds the table whatever case its name is given in, and lists its columns in order
// with the declared type text and the NOT NULL flag. An unknown table gives an empty list.
void TestDbAction::declaredColumnTypes()
{
    TestDatabase t;
    const QList<TColumnInfo> columns = t.Db().TableColumns(QStringLiteral("zq_db_tbiddata"));
    QCOMPARE(columns.size(), 3);
    QCOMPARE(columns.at(0).name, QStringLiteral("TbName"));
    QCOMPARE(columns.at(0).declaredType, QStringLiteral("VARCHAR(100)"));
    QCOMPARE(columns.at(2).declaredType, QStringLiteral("INTEGER"));
    QVERIFY(columns.at(2).notNull);
    QVERIFY(t.Db().TableColumns(QStringLiteral("NoSuchTable")).isEmpty());
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDbAction)
#include "tst_dbaction.moc"
