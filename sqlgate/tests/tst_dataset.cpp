#include "DataSet.h"
#include "DataSetModel.h"
#include "TBesideWork.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TSideRead.h"
#include "TestDatabase.h"
#include "TestMemory.h"
#include "TestSql.h"
#include "TestWaits.h"
#include "TestWindows.h"

#include <QAbstractItemModelTester>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

class TestDataSet : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }
    void navigation();
    void emptyResult();
    void fieldsByNameIgnoreCase();
    void largeResultCountsWithoutReadingAll();
    void countLeavesOutTheOrder_data();
    void countLeavesOutTheOrder();
    void writeWhileReadingLeavesNoStaleSnapshot();
    void saveWhileListHalfScrolled();
    void listReadToItsEndLetsGoOfItsPages();
    void countInBackgroundEqualsPlainCount();
    void reusedCountFollowsWrites();
    void cancelledReadStopsTheEngine_data();
    void cancelledReadStopsTheEngine();
    void pauseEndsWithTheCancel();
    void editsOnHalfReadList();
    void locate();
    void reopenReturnsToKeyedRow();
    void editAppendDelete();
    void modelShowsFirstRowsAndFetchesMore();
    void modelFollowsEdits();
    void openBesideShowsRowsAsTheyCome();
    void openBesideCancelledLeavesNoReader_data();
    void openBesideCancelledLeavesNoReader();
    void openBesideFailureIsTold();
    void openListLeavesTheJournalFree_data();
    void openListLeavesTheJournalFree();
    void fromEndStatement_data();
    void fromEndStatement();
    void listReachesItsEnd_data();
    void listReachesItsEnd();
    void pausedListShowsEachRowOnce_data();
    void pausedListShowsEachRowOnce();
    void farPagesNextToEachOtherJoinByKey();
};

static void fill(TDBAction& db, int rows)
{
    QVERIFY_SQL(db.ExecuteSQL(
        QStringLiteral("create table T (Id INTEGER PRIMARY KEY, Name VARCHAR(20) COLLATE NOCASE, "
                       "Amount NUMERIC(12,2))")));
    QVERIFY_SQL(db.ExecuteSQL(
        QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<?) "
                       "insert into T select i, 'name' || i, i * 1.5 from n"),
        {rows}));
}

// Opens a statement whose rows are written back to T by their Id.
static void openOnT(DataSet& ds, const QString& sql)
{
    ds.SetTableName(QStringLiteral("T"));
    ds.SetKeyField(QStringLiteral("Id"));
    ds.SetSQL(sql);
    ds.Open();
}

void TestDataSet::navigation()
{
    TestDatabase t;
    fill(t.Db(), 3);
    DataSet ds(&t.Db(), nullptr);
    ds.SetSQL(QStringLiteral("select * from T order by Id"));
    ds.Open();
    QStringList seen;
    for (ds.First(); !ds.Eof(); ds.Next())
        seen << ds.FieldByName(QStringLiteral("Name")).AsString();
    QCOMPARE(seen, QStringList({QStringLiteral("name1"), QStringLiteral("name2"), QStringLiteral("name3")}));
    QCOMPARE(ds.RecNo(), 2); // Eof leaves the last row current
    ds.Prior();
    QCOMPARE(ds.FieldByName(QStringLiteral("Id")).AsInteger(), 2);
    ds.Last();
    QCOMPARE(ds.FieldByName(QStringLiteral("Amount")).AsFloat(), 4.5);
    QCOMPARE(ds.RecordCount(), 3);
}

void TestDataSet::emptyResult()
{
    TestDatabase t;
    fill(t.Db(), 1);
    QVERIFY_SQL(t.Db().ExecuteSQL(QStringLiteral("delete from T")));
    DataSet ds(&t.Db(), nullptr);
    ds.SetSQL(QStringLiteral("select * from T"));
    ds.Open();
    QVERIFY(ds.Eof());
    QVERIFY(ds.IsEmpty());
    QCOMPARE(ds.RecordCount(), 0);
    QCOMPARE(ds.FieldCount(), 3);
    QVERIFY(ds.FieldByName(QStringLiteral("Name")).IsNull());
}

void TestDataSet::fieldsByNameIgnoreCase()
{
    TestDatabase t;
    fill(t.Db(), 1);
    DataSet ds(&t.Db(), nullptr);
    ds.SetSQL(QStringLiteral("select Id, Name from T"));
    ds.Open();
    QCOMPARE(ds.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("name1"));
    QCOMPARE(ds.FieldIndex(QStringLiteral("id")), 0);
    QVERIFY_EXCEPTION_THROWN(ds.FieldByName(QStringLiteral("Missing")), TDbError);
}

void TestDataSet::largeResultCountsWithoutReadingAll()
{
    TestDatabase t;
    fill(t.Db(), 200000);
    DataSet ds(&t.Db(), nullptr);
    ds.SetSQL(QStringLiteral("select * from T where Id > ? order by Id"), {100});
    ds.Open();
    QCOMPARE(ds.RecordCount(), 199900);
    QVERIFY(ds.FetchedCount() < 1000);
    QCOMPARE(ds.FieldByName(QStringLiteral("Id")).AsInteger(), 101);
    ds.Last();
    QCOMPARE(ds.FetchedCount(), 199900);
    QCOMPARE(ds.FieldByName(QStringLiteral("Id")).AsInteger(), 200000);
}

void TestDataSet::countLeavesOutTheOrder_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("counted");
    QTest::addColumn<int>("count");
    QTest::newRow("trailing order") << "select * from T where Id > 2 order by Name desc;"
                                    << "select * from T where Id > 2 " << 998;
    QTest::newRow("order in a subquery stays")
        << "select * from (select * from T order by Id limit 3) order by Id"
        << "select * from (select * from T order by Id limit 3) " << 3;
    QTest::newRow("limit keeps the order") << "select * from T order by Id desc limit 4"
                                           << "select * from T order by Id desc limit 4" << 4;
    QTest::newRow("quoted words") << "select 'order by' as a, Name from T where Name <> 'x order by y'"
                                  << "select 'order by' as a, Name from T where Name <> 'x order by y'"
                                  << 1000;
    QTest::newRow("column named like the clause") << "select Id as orderby from T ORDER  BY orderby"
                                                  << "select Id as orderby from T " << 1000;
}

// A list's count reads no more than the count needs: the order of its rows is left out.
void TestDataSet::countLeavesOutTheOrder()
{
    QFETCH(QString, sql);
    QFETCH(QString, counted);
    QFETCH(int, count);
    QCOMPARE(DataSet::CountStatement(sql), QStringLiteral("select count(*) from (select 1 from (") + counted +
                                               QStringLiteral("\n) limit -1) zq_count"));
    TestDatabase t;
    fill(t.Db(), 1000); // more than a data set reads when it opens: the database counts
    DataSet ds(&t.Db(), nullptr);
    ds.SetSQL(sql);
    ds.Open();
    QCOMPARE(ds.RecordCount(), count);
}

void TestDataSet::writeWhileReadingLeavesNoStaleSnapshot()
{
    TestDatabase t;
    fill(t.Db(), 5000);
    DataSet reading(&t.Db(), nullptr);
    reading.SetSQL(QStringLiteral("select * from T order by Id"));
    reading.Open();
    QVERIFY(!reading.AllFetched());

    // Another workstation writes in between.
    TDBAction other;
    other.SetConnectionString(TestDatabase::ConnectionString());
    other.Open();
    QVERIFY_SQL(other.ExecuteSQL(QStringLiteral("insert into T (Id, Name) values (?, ?)"),
                                 {9001, QStringLiteral("other")}));

    // Our write must not fail on an old snapshot held by the half-read statement.
    QCOMPARE(t.Db().ExecuteSQL(QStringLiteral("insert into T (Id, Name) values (?, ?)"),
                               {9002, QStringLiteral("ours")}, true),
             1);
    QVERIFY(t.Messages().shown.isEmpty());
    QVERIFY(!reading.AllFetched());
    reading.Last();
    QCOMPARE(reading.RecordCount(), 5002);
    QCOMPARE(reading.FieldByName(QStringLiteral("Id")).AsInteger(), 9002);
}

// A list read to its end holds a few pages, and nothing of the pages it let go: a page let go
// used to keep its buffer, some 12 KB a page, 23 MB for a list of a million rows.
void TestDataSet::listReadToItsEndLetsGoOfItsPages()
{
#ifndef __GLIBC__
    QSKIP("counts the bytes in use through glibc");
#else
    TestDatabase t;
    DataSet list(&t.Db(), nullptr);
    list.SetSQL(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                               "select i from n"),
                {1000000});
    list.Open();
    const size_t before = mallinfo2().uordblks;
    list.FetchAll();
    QCOMPARE(list.FetchedCount(), 1000000);
    QVERIFY2(list.RowsKept() <= 16 * 512, qPrintable(QString::number(list.RowsKept())));
    const double grown = (double(mallinfo2().uordblks) - double(before)) / (1024 * 1024);
    QVERIFY_MEMORY(grown < 8, qPrintable(QStringLiteral("%1 MB more in use").arg(grown)));
#endif
}

// A save while a long list is open and half read: the list is not read further for it, and it
// reads on from where it was after the save, holding no more rows than a few pages.
void TestDataSet::saveWhileListHalfScrolled()
{
    TestDatabase t;
    fill(t.Db(), 100000);
    DataSet list(&t.Db(), nullptr);
    list.SetSQL(QStringLiteral("select Id, Name from T where Id > ? order by Name"), {0});
    list.Open();
    DataSetModel model(&list);
    while (model.rowCount() < 50000)
        model.fetchMore(QModelIndex());
    const qint64 read = list.RowsRead();
    const int fetched = list.FetchedCount();
    const QVariant at = list.RowValue(fetched - 1, 0);

    t.Db().BeginTransaction();
    QCOMPARE(t.Db().ExecuteSQL(QStringLiteral("update T set Amount = 0 where Id = ?"), {1}), 1);
    t.Db().EndTransaction(true);
    QCOMPARE(list.RowsRead(), read);
    QCOMPARE(list.FetchedCount(), fetched);
    QVERIFY(!list.AllFetched());

    // It goes on after the rows it has; rows let go of come back when they are wanted.
    QCOMPARE(list.RowValue(fetched - 1, 0), at);
    QCOMPARE(
        list.RowValue(fetched, 0).toInt(),
        t.Db().Scalar(QStringLiteral("select Id from T order by Name limit 1 offset ?"), {fetched}).toInt());
    list.Last();
    QCOMPARE(list.FetchedCount(), 100000);
    QVERIFY2(list.RowsKept() <= 16 * 512, qPrintable(QString::number(list.RowsKept())));
    QCOMPARE(list.RowValue(0, 1).toString(), QStringLiteral("name1"));
    QCOMPARE(list.RowValue(12345, 0).toInt(),
             t.Db().Scalar(QStringLiteral("select Id from T order by Name limit 1 offset 12345")).toInt());
    QVERIFY(list.Locate(QStringLiteral("Id"), 77777));
    QCOMPARE(list.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("name77777"));
}

// The count that follows the first screen equals the plain count of the statement.
void TestDataSet::countInBackgroundEqualsPlainCount()
{
    TestDatabase t;
    fill(t.Db(), 3000);
    DataSet list(&t.Db(), nullptr);
    list.SetSQL(QStringLiteral("select T.*, U.Name as Other from T left join T U on U.Id = T.Id + 1 "
                               "where T.Name like ? order by T.Name"),
                {QStringLiteral("name1%")});
    list.Open();
    QCOMPARE(list.KnownCount(), -1);
    QSignalSpy known(&list, &DataSet::CountKnown);
    list.RequestCount();
    QVERIFY(known.wait());
    const int plain =
        t.Db()
            .Scalar(QStringLiteral("select count(*) from T where Name like ?"), {QStringLiteral("name1%")})
            .toInt();
    QCOMPARE(known.constFirst().constFirst().toInt(), plain);
    QCOMPARE(list.KnownCount(), plain);
    QVERIFY(!list.AllFetched());
}

// A count taken again over unchanged data may be reused, but never after this connection or
// another one (another workstation) wrote.
void TestDataSet::reusedCountFollowsWrites()
{
    TestDatabase t;
    fill(t.Db(), 3000);
    DataSet list(&t.Db(), nullptr);
    const auto count = [&list] {
        list.SetSQL(QStringLiteral("select * from T where Id > ? order by Name"), {0});
        list.Open();
        QSignalSpy known(&list, &DataSet::CountKnown);
        list.RequestCount();
        return known.wait() ? known.constFirst().constFirst().toInt() : -1;
    };
    QCOMPARE(count(), 3000);
    QCOMPARE(count(), 3000);
    QVERIFY_SQL(t.Db().ExecuteSQL(QStringLiteral("insert into T values (5000, 'new', 1)")));
    QCOMPARE(count(), 3001);
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(t.Db().DatabaseFile());
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("delete from T where Id <= 10")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QCOMPARE(count(), 2991);
}

// A background read that nobody waits for any more (its list searched again or closed, the
// program ending) stops the engine and calls back nobody. The statement never ends by itself.
void TestDataSet::cancelledReadStopsTheEngine_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("cancelled for its receiver") << 0;
    QTest::newRow("receiver gone") << 1;
    QTest::newRow("program ends") << 2;
}

void TestDataSet::cancelledReadStopsTheEngine()
{
    QFETCH(int, how);
    TestDatabase t;
    auto receiver = std::make_unique<QObject>();
    bool called = false;
    t.Db().ReadInBackground(
        QStringLiteral(
            "with recursive c(x) as (select 1 union all select x + 1 from c) select count(*) from c"),
        {}, receiver.get(), [&called](const QVariantList&, const QString&) { called = true; });
    QTest::qWait(200); // the worker has started on the statement
    if (how == 0)
        t.Db().CancelBackgroundReads(receiver.get());
    else if (how == 1)
        receiver.reset();
    else
        TSideRead::CancelAll();
    QVERIFY(TBesideWork::WaitForDone(60000));
    QCoreApplication::processEvents();
    QVERIFY(!called);
}

// A read that waits before trying again (the file held by another program) stops waiting when
// it is cancelled: the program's end does not wait for the pause.
void TestDataSet::pauseEndsWithTheCancel()
{
    const std::shared_ptr<TSideRead> read = TSideRead::Make();
    QVERIFY(read->Pause(1));
    std::thread canceller([read] {
        QThread::msleep(50);
        TSideRead::CancelAll();
    });
    QVERIFY(!read->Pause(24 * 3600 * 1000));
    canceller.join();
    QVERIFY(!read->Pause(24 * 3600 * 1000));
}

// Rows added and removed through a data set not yet read to its end: each row once, none skipped.
void TestDataSet::editsOnHalfReadList()
{
    TestDatabase t;
    fill(t.Db(), 2000);
    DataSet ds(&t.Db(), nullptr);
    openOnT(ds, QStringLiteral("select Id, Name from T order by Id"));
    QVERIFY(!ds.AllFetched());
    ds.Append();
    ds.SetFieldValue(QStringLiteral("Id"), 5000);
    ds.SetFieldValue(QStringLiteral("Name"), QStringLiteral("added"));
    ds.Post();
    QCOMPARE(ds.RecordCount(), 2001);
    QVERIFY(ds.Locate(QStringLiteral("Id"), 2000));

    DataSet other(&t.Db(), nullptr);
    openOnT(other, QStringLiteral("select Id, Name from T order by Id"));
    QVERIFY(other.MoveTo(10));
    other.Delete();
    QCOMPARE(other.RecordCount(), 2000);
    QList<int> ids;
    for (other.First(); !other.Eof(); other.Next())
        ids << other.FieldByName(QStringLiteral("Id")).AsInteger();
    QCOMPARE(ids.size(), 2000);
    QCOMPARE(ids.at(10), 12);
    QCOMPARE(ids.constLast(), 5000);
}

void TestDataSet::locate()
{
    TestDatabase t;
    fill(t.Db(), 500);
    DataSet ds(&t.Db(), nullptr);
    ds.SetSQL(QStringLiteral("select * from T order by Id"));
    ds.Open();
    QVERIFY(ds.Locate(QStringLiteral("Id"), 420));
    QCOMPARE(ds.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("name420"));
    QVERIFY(ds.Locate(QStringLiteral("Id"), QStringLiteral("7")));
    QCOMPARE(ds.RecNo(), 6);
    QVERIFY(!ds.Locate(QStringLiteral("Name"), QStringLiteral("NAME9")));
    QCOMPARE(ds.RecNo(), 6);
    QVERIFY(ds.Locate(QStringLiteral("Name"), QStringLiteral("NAME9"), true));
    QVERIFY(ds.Locate(QStringLiteral("Id;Name"), QVariantList{12, QStringLiteral("name12")}));
    QCOMPARE(ds.RecNo(), 11);
    QVERIFY(!ds.Locate(QStringLiteral("Id;Name"), QVariantList{12, QStringLiteral("name13")}));
}

void TestDataSet::reopenReturnsToKeyedRow()
{
    TestDatabase t;
    fill(t.Db(), 10);
    DataSet ds(&t.Db(), nullptr);
    ds.SetKeyField(QStringLiteral("Id"));
    ds.SetSQL(QStringLiteral("select * from T order by Id desc"));
    ds.Open();
    QVERIFY(ds.Locate(QStringLiteral("Id"), 4));
    QVERIFY_SQL(t.Db().ExecuteSQL(QStringLiteral("insert into T (Id, Name) values (50, 'new')")));
    QVERIFY(ds.Reopen());
    QCOMPARE(ds.FieldByName(QStringLiteral("Id")).AsInteger(), 4);
    QCOMPARE(ds.RecNo(), 7);
    QVERIFY(ds.ReopenAt(50));
    QCOMPARE(ds.RecNo(), 0);
    // The keyed row is gone: the same row number instead.
    QVERIFY_SQL(t.Db().ExecuteSQL(QStringLiteral("delete from T where Id=?"), {50}));
    QVERIFY(!ds.Reopen());
    QCOMPARE(ds.RecNo(), 0);
}

void TestDataSet::editAppendDelete()
{
    TestDatabase t;
    fill(t.Db(), 3);
    DataSet ds(&t.Db(), nullptr);
    openOnT(ds, QStringLiteral("select * from T order by Id"));
    ds.Next();
    ds.EditRow();
    ds.SetFieldValue(QStringLiteral("Name"), QStringLiteral("changed"));
    QCOMPARE(ds.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("changed"));
    ds.Post();
    QCOMPARE(t.Db().ExecuteString(QStringLiteral("select Name from T where Id=2")),
             QStringLiteral("changed"));

    ds.Append();
    ds.SetFieldValue(QStringLiteral("Name"), QStringLiteral("added"));
    ds.Post();
    QCOMPARE(ds.RecordCount(), 4);
    QCOMPARE(ds.FieldByName(QStringLiteral("Id")).AsInteger(), 4); // the key the database gave
    QCOMPARE(t.Db().ExecuteString(QStringLiteral("select Name from T where Id=4")), QStringLiteral("added"));

    ds.First();
    ds.Delete();
    QCOMPARE(ds.RecordCount(), 3);
    QCOMPARE(ds.FieldByName(QStringLiteral("Id")).AsInteger(), 2);
    QCOMPARE(t.Db().ExecuteString(QStringLiteral("select count(*) from T")), QStringLiteral("3"));

    ds.EditRow();
    ds.SetFieldValue(QStringLiteral("Name"), QStringLiteral("dropped"));
    ds.Cancel();
    QCOMPARE(ds.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("changed"));

    DataSet readOnly(&t.Db(), nullptr);
    readOnly.SetSQL(QStringLiteral("select * from T"));
    readOnly.Open();
    readOnly.SetFieldValue(QStringLiteral("Name"), QStringLiteral("x"));
    QVERIFY_EXCEPTION_THROWN(readOnly.Post(), TDbError);
}

void TestDataSet::modelShowsFirstRowsAndFetchesMore()
{
    TestDatabase t;
    fill(t.Db(), 20000);
    DataSet ds(&t.Db(), nullptr);
    DataSetModel model(&ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.SetCaption(QStringLiteral("NAME"), QStringLiteral("名称"));
    ds.SetSQL(QStringLiteral("select * from T order by Id"));
    ds.Open();
    QVERIFY(model.rowCount() > 0);
    QVERIFY(model.rowCount() < 1000);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("名称"));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("name1"));
    QVERIFY(model.canFetchMore(QModelIndex()));
    const int before = model.rowCount();
    model.fetchMore(QModelIndex());
    QVERIFY(model.rowCount() > before);
    QCOMPARE(ds.RecordCount(), 20000);
    ds.Last();
    QCOMPARE(model.rowCount(), 20000);
    QVERIFY(!model.canFetchMore(QModelIndex()));
    ds.Close();
    QCOMPARE(model.rowCount(), 0);
}

void TestDataSet::modelFollowsEdits()
{
    TestDatabase t;
    fill(t.Db(), 3);
    DataSet ds(&t.Db(), nullptr);
    ds.SetTableName(QStringLiteral("T"));
    ds.SetKeyField(QStringLiteral("Id"));
    DataSetModel model(&ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ds.SetSQL(QStringLiteral("select Id, Name from T order by Id"));
    ds.Open();
    ds.Append();
    ds.SetFieldValue(QStringLiteral("Name"), QStringLiteral("four"));
    ds.Post();
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.data(model.index(3, 1)).toString(), QStringLiteral("four"));
    ds.First();
    ds.SetFieldValue(QStringLiteral("Name"), QStringLiteral("one"));
    ds.Post();
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("one"));
    ds.Delete();
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.data(model.index(0, 0)).toInt(), 2);
}

// A list opened beside the caller: Opened once the first rows are there, later rows as the grid
// asks for them, each row once and in order, and the count of the whole statement.
void TestDataSet::openBesideShowsRowsAsTheyCome()
{
    TestDatabase t;
    fill(t.Db(), 5000);
    DataSet ds(&t.Db(), nullptr);
    DataSetModel model(&ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy opened(&ds, &DataSet::Opened);
    ds.SetSQL(QStringLiteral("select * from T where Name like ? order by Id"), {QStringLiteral("name%")});
    ds.OpenBeside();
    QVERIFY(ds.Opening());
    QVERIFY(!ds.Active());
    QVERIFY(opened.wait(10000));
    QVERIFY(ds.Active());
    QCOMPARE(ds.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("name1"));
    QVERIFY(model.rowCount() > 0);
    QVERIFY(model.rowCount() < 5000);
    while (model.canFetchMore(QModelIndex())) {
        const int before = model.rowCount();
        model.fetchMore(QModelIndex());
        QTRY_VERIFY(model.rowCount() > before || !model.canFetchMore(QModelIndex()));
    }
    QCOMPARE(model.rowCount(), 5000);
    for (int row = 0; row < 5000; row += 499)
        QCOMPARE(model.data(model.index(row, 0)).toInt(), row + 1);
    QCOMPARE(ds.RecordCount(), 5000);
    QTRY_COMPARE(TSideRead::Alive(), 0);
}

// A statement whose first row comes only after a very long sort: cancelled by closing the data
// set, by opening it again or by destroying it, the engine stops and no reader stays behind.
void TestDataSet::openBesideCancelledLeavesNoReader_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("closed") << 0;
    QTest::newRow("opened again") << 1;
    QTest::newRow("destroyed") << 2;
}

void TestDataSet::openBesideCancelledLeavesNoReader()
{
    QFETCH(int, how);
    TestDatabase t;
    fill(t.Db(), 3);
    auto ds = std::make_unique<DataSet>(&t.Db(), nullptr);
    QSignalSpy opened(ds.get(), &DataSet::Opened);
    ds->SetSQL(QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c) "
                              "select x from c order by -x"));
    ds->OpenBeside();
    QVERIFY(ds->Opening());
    // The caller's event loop turns while the engine reads.
    bool turned = false;
    QTimer::singleShot(0, [&turned] { turned = true; });
    QTRY_VERIFY(turned);
    QVERIFY(ds->Opening());
    if (how == 0) {
        ds->Close();
    } else if (how == 1) {
        ds->SetSQL(QStringLiteral("select * from T order by Id"));
        ds->OpenBeside();
        QTRY_VERIFY(ds->Active());
        QCOMPARE(ds->RecordCount(), 3);
    } else {
        ds.reset();
    }
    QTRY_COMPARE_WITH_TIMEOUT(TSideRead::Alive(), 0, 30000);
    if (how == 1)
        QCOMPARE(opened.size(), 1);
    else if (ds)
        QVERIFY(!ds->Active() && !ds->Opening());
}

void TestDataSet::openBesideFailureIsTold()
{
    TestDatabase t;
    DataSet ds(&t.Db(), nullptr);
    QSignalSpy failed(&ds, &DataSet::OpenFailed);
    ds.SetSQL(QStringLiteral("select * from NO_SUCH_TABLE"));
    ds.OpenBeside();
    QVERIFY(failed.wait(10000));
    QVERIFY(failed.constFirst().constFirst().toString().contains(QStringLiteral("NO_SUCH_TABLE")));
    QVERIFY(!ds.Active());
    QVERIFY(!ds.Opening());
}

// A list left open while another workstation saves: its half-read statement gives the engine's
// snapshot back once nobody wants more rows, so a checkpoint copies the whole journal into the
// file; the list then reads on after the rows it has.
void TestDataSet::openListLeavesTheJournalFree_data()
{
    QTest::addColumn<bool>("beside");
    QTest::newRow("read beside the window") << true;
    QTest::newRow("read on the program's connection") << false;
}

void TestDataSet::openListLeavesTheJournalFree()
{
    QFETCH(bool, beside);
    const ShortIdleEnd shortIdle;
    TestDatabase t;
    fill(t.Db(), 20000);
    DataSet list(&t.Db(), nullptr);
    DataSetModel model(&list);
    list.SetSQL(QStringLiteral("select Id, Name from T order by Id"));
    if (beside) {
        QSignalSpy opened(&list, &DataSet::Opened);
        list.OpenBeside();
        QVERIFY(opened.wait(10000));
    } else {
        list.Open();
    }
    QVERIFY(!list.AllFetched());
    const int shown = list.FetchedCount();

    QProcess writer;
    writer.start(QStringLiteral(ROW_WRITER), {t.DatabaseFile(), QStringLiteral("300")});
    QVERIFY(writer.waitForFinished(60000));
    QVERIFY2(writer.exitCode() == 0, writer.readAllStandardError().constData());

    const auto checkpointed = [&t] {
        bool whole = false;
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("checkpoint"));
            db.setDatabaseName(t.DatabaseFile());
            QSqlQuery query(db);
            if (db.open() && query.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")) && query.next())
                whole = query.value(0).toInt() == 0 && query.value(1).toInt() >= 0 &&
                        query.value(1).toInt() == query.value(2).toInt();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("checkpoint"));
        return whole;
    };
    QTRY_VERIFY_WITH_TIMEOUT(checkpointed(), 10000);

    model.fetchMore(QModelIndex());
    QTRY_VERIFY(list.FetchedCount() > shown);
    QCOMPARE(list.RowValue(shown, 0).toInt(), shown + 1);
    QCOMPARE(list.RowValue(shown - 1, 0).toInt(), shown);
}

// The statement that reads a list from its end turns its last order round, term by term.
void TestDataSet::fromEndStatement_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("fromEnd");
    QTest::newRow("one term") << "select * from T order by Id;"
                              << "select * from T order by Id desc\nlimit ? offset ?";
    QTest::newRow("terms and directions")
        << "select * from T where Name like ? ORDER BY Name collate nocase DESC, f(a, b) asc, Id"
        << "select * from T where Name like ? order by Name collate nocase asc, f(a, b) desc, Id desc\n"
           "limit ? offset ?";
    QTest::newRow("nulls placed") << "select * from T order by Amount nulls first"
                                  << "select * from T order by Amount desc nulls last\nlimit ? offset ?";
    QTest::newRow("order in a subquery only") << "select * from (select * from T order by Id) x"
                                              << "";
    QTest::newRow("limit after the order") << "select * from T order by Id limit 5"
                                           << "";
    QTest::newRow("no order") << "select * from T"
                              << "";
}

void TestDataSet::fromEndStatement()
{
    QFETCH(QString, sql);
    QFETCH(QString, fromEnd);
    QCOMPARE(DataSet::FromEndStatement(sql), fromEnd);
}

// A long list once counted holds all its rows: Ctrl+End takes its grid to the last row, which is
// read from the end of the list (as are rows far from the start), not after every row before it.
void TestDataSet::listReachesItsEnd_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("key order") << "select Id, Name from T order by Id";
    QTest::newRow("text order turned round") << "select Id, Name from T where Id > ? order by Name desc";
    QTest::newRow("ties broken by a second term") << "select Id, Name from T order by Id % 7, Id desc";
}

void TestDataSet::listReachesItsEnd()
{
    QFETCH(QString, sql);
    TestDatabase t;
    fill(t.Db(), 100000);
    const SqlParams params = sql.contains(u'?') ? SqlParams{0} : SqlParams{};
    const auto idAt = [&](int row) {
        return t.Db().Scalar(sql + QStringLiteral(" limit 1 offset ?"), SqlParams(params) << row).toInt();
    };
    DataSet list(&t.Db(), nullptr);
    DataSetModel model(&list);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTableView grid;
    grid.setModel(&model);
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    list.SetSQL(sql, params);
    QSignalSpy opened(&list, &DataSet::Opened);
    list.OpenBeside();
    QVERIFY(opened.wait(10000));
    list.RequestCount();
    QTRY_COMPARE(model.rowCount(), 100000);

    grid.setFocus();
    grid.setCurrentIndex(model.index(0, 0));
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid.currentIndex().row(), 99999);
    QTRY_COMPARE(model.data(model.index(99999, 0)).toInt(), idAt(99999));
    QCOMPARE(model.data(model.index(99990, 0)).toInt(), idAt(99990));
    // A row in the middle, nearer the start, is read from the start.
    QTRY_COMPARE(model.data(model.index(30000, 0)).toInt(), idAt(30000));
    QVERIFY2(list.RowsRead() < 20 * 512, qPrintable(QString::number(list.RowsRead())));
    // Moving to a far row (as the current row of a list does) reads its page there and then.
    QVERIFY(list.MoveTo(70000));
    QCOMPARE(list.FieldByName(QStringLiteral("Id")).AsInteger(), idAt(70000));
    QVERIFY(list.RowsKept() <= 2 * 16 * 512);
}

// Subscribers 1..n, every one active and without a fee (so all are due), numbered Y00001...,
// their names in seven groups.
static void fillSubscribers(TDBAction& db, int n)
{
    QVERIFY_SQL(db.ExecuteSQL(
        QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<?) "
                       "insert into DEZU_YW_YHGL(YHGL_ID, YH_NO, YH_NAME, STATE) "
                       "select i, printf('Y%05d', i), 'name' || (i % 7), 1 from n"),
        {n}));
}

// Another workstation on the same file.
class OtherStation
{
public:
    explicit OtherStation(const QString& file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(file);
        db.open();
    }
    ~OtherStation() { QSqlDatabase::removeDatabase(kName); }
    bool Run(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(kName));
        const bool ok = query.exec(sql);
        if (!ok)
            qWarning() << query.lastError().text() << sql;
        return ok;
    }
    QStringList Column(const QString& sql)
    {
        QStringList values;
        QSqlQuery query(QSqlDatabase::database(kName));
        if (!query.exec(sql))
            qWarning() << query.lastError().text() << sql;
        while (query.next())
            values << query.value(0).toString();
        return values;
    }

private:
    static inline const QString kName = QStringLiteral("other-station");
};

// A list read part way, paused (its statement ended), while another station adds or removes rows
// that sort before the place where it stopped, then read on to its end: every row still in the
// list is shown once; rows added before that place are not shown, rows removed there still are.
void TestDataSet::pausedListShowsEachRowOnce_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("pauseAt");
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("byKey");
    const QString all = QStringLiteral("select * from V_DEZU_YW_YHGL order by YHGL_ID desc");
    const QString due =
        QStringLiteral("select YH_NO, YH_NAME, ZT, YHLB, BZDZ, LXDH, LAST_SF_DATE, YX_DATE from "
                       "V_DEZU_YW_YHGL where STATE=1 and SF_State=0 order by YH_NO");
    QTest::newRow("register, subscribers added at the top")
        << all << "YHGL_ID"
        << "YHGL_ID desc" << 1480
        << "with recursive n(i) as (select 3001 union all select i+1 from n where i<3025) insert into "
           "DEZU_YW_YHGL(YHGL_ID, YH_NO, YH_NAME, STATE) select i, printf('Y%05d', i), 'new', 1 from n"
        << true;
    QTest::newRow("register, subscribers removed above")
        << all << "YHGL_ID"
        << "YHGL_ID desc" << 1480 << "delete from DEZU_YW_YHGL where YHGL_ID between 2900 and 2924" << true;
    QTest::newRow("due subscribers, ten collected above")
        << due << "YH_NO"
        << "YH_NO" << 80
        << "with recursive n(i) as (select 11 union all select i+1 from n where i<20) insert into "
           "DEZU_YW_SFRECORD(SFRECORD_ID, YHID_SFRECORD, Yw_Type, SF_DATE) select i, i, '收取维护费', "
           "date('now','localtime') from n"
        << true;
    QTest::newRow("due subscribers, ten added above")
        << due << "YH_NO"
        << "YH_NO" << 80
        << "with recursive n(i) as (select 5001 union all select i+1 from n where i<5010) insert into "
           "DEZU_YW_YHGL(YHGL_ID, YH_NO, YH_NAME, STATE) select i, printf('A%05d', i), 'new', 1 from n"
        << true;
    QTest::newRow("ties of the order broken by the unique key")
        << "select YHGL_ID, YH_NAME from V_DEZU_YW_YHGL order by YH_NAME desc"
        << "YHGL_ID"
        << "YH_NAME desc, YHGL_ID" << 1480
        << "delete from DEZU_YW_YHGL where YHGL_ID % 7 = 6 and YHGL_ID < 1000" << true;
    QTest::newRow("no key order: read again from the start")
        << "select YHGL_ID, YH_NO from DEZU_YW_YHGL order by YHGL_ID % 3, YHGL_ID"
        << "YHGL_ID"
        << "YHGL_ID % 3, YHGL_ID" << 1480 << "delete from DEZU_YW_YHGL where YHGL_ID between 3 and 300"
        << false;
    QTest::newRow("no key order, the list shrinks below the place it stopped")
        << "select YHGL_ID, YH_NO from DEZU_YW_YHGL order by YHGL_ID % 3, YHGL_ID"
        << "YHGL_ID"
        << "YHGL_ID % 3, YHGL_ID" << 1480 << "delete from DEZU_YW_YHGL where YHGL_ID > 1000" << false;
}

void TestDataSet::pausedListShowsEachRowOnce()
{
    QFETCH(QString, sql);
    QFETCH(QString, key);
    QFETCH(QString, order);
    QFETCH(int, pauseAt);
    QFETCH(QString, write);
    QFETCH(bool, byKey);
    const ShortIdleEnd shortIdle;
    TestDatabase t;
    fillSubscribers(t.Db(), 3000);
    OtherStation other(t.DatabaseFile());
    // The list's rows in its order, ties broken by the unique key.
    const QString keys = QStringLiteral("select %1 from (%2) order by %3").arg(key, sql, order);
    const QStringList before = other.Column(keys);

    DataSet list(&t.Db(), nullptr);
    DataSetModel model(&list);
    list.SetSQL(sql);
    QSignalSpy opened(&list, &DataSet::Opened);
    list.OpenBeside();
    QVERIFY(opened.wait(10000));
    QCOMPARE(list.ResumesByKey(), byKey);
    QSignalSpy counted(&list, &DataSet::CountKnown);
    list.RequestCount();
    QTRY_VERIFY(!counted.isEmpty());
    list.RequestMore(pauseAt - list.FetchedCount());
    QTRY_VERIFY(list.FetchedCount() >= pauseAt);
    // The operator reads: the list gives its statement back.
    QTRY_VERIFY(!list.ReadingBeside());
    const int paused = list.FetchedCount();
    QVERIFY(paused < before.size());

    QVERIFY(other.Run(write));
    const QStringList after = other.Column(keys);
    QSignalSpy changed(&list, &DataSet::ListChanged);
    // Scrolling on to the end.
    QTRY_VERIFY_WITH_TIMEOUT((list.RequestMore(4096), list.Active() && !list.Opening() && list.AllFetched()),
                             30000);
    QStringList shown;
    const int column = list.FieldIndex(key);
    for (int row = 0; row < list.FetchedCount(); ++row)
        shown << list.RowValue(row, column).toString();
    QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), shown.size());
    if (!byKey) {
        // The rows moved before the place it stopped: the list was read again, as it stands now.
        QCOMPARE(shown, after);
        return;
    }
    // The rows read before the pause stay; after them come the rows of the list now, in order.
    QCOMPARE(shown.mid(0, paused), before.mid(0, paused));
    const QString last = before.at(paused - 1);
    QVERIFY(after.contains(last));
    QCOMPARE(shown.mid(paused), after.mid(after.indexOf(last) + 1));
    for (const QString& value : after) {
        if (before.contains(value))
            QVERIFY2(shown.contains(value), qPrintable(value));
    }
    QTRY_COMPARE(changed.size(), 1);
    QCOMPARE(changed.constFirst().constFirst().toInt(), after.size());
}

// Pages reached by a jump are read by their row number; a page next to one held is read after
// its last row (or before its first), so rows another station adds meanwhile do not repeat.
void TestDataSet::farPagesNextToEachOtherJoinByKey()
{
    TestDatabase t;
    fillSubscribers(t.Db(), 20000);
    OtherStation other(t.DatabaseFile());
    const QString sql = QStringLiteral("select YHGL_ID, YH_NO from V_DEZU_YW_YHGL order by YHGL_ID desc");
    DataSet list(&t.Db(), nullptr);
    DataSetModel model(&list);
    list.SetSQL(sql);
    QSignalSpy opened(&list, &DataSet::Opened);
    list.OpenBeside();
    QVERIFY(opened.wait(10000));
    QCOMPARE(list.RecordCount(), 20000);
    // Row 5119 ends page 9: read by its number.
    QVERIFY(list.MoveTo(5119));
    QCOMPARE(list.Value(QStringLiteral("YHGL_ID")).toInt(), 20000 - 5119);
    QVERIFY(other.Run(QStringLiteral("delete from DEZU_YW_YHGL where YHGL_ID between 16000 and 16099")));
    // The next page begins with the row after it, not 100 rows further on.
    QVERIFY(list.MoveTo(5120));
    QCOMPARE(list.Value(QStringLiteral("YHGL_ID")).toInt(), 20000 - 5120);
}

QTEST_MAIN(TestDataSet)
#include "tst_dataset.moc"
