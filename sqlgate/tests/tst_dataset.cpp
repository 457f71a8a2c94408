#include "DataSet.h"
#include "DataSetModel.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TestDatabase.h"

#include <QAbstractItemModelTester>
#include <QTest>

class TestDataSet : public QObject
{
    Q_OBJECT
private slots:
    void navigation();
    void emptyResult();
    void fieldsByNameIgnoreCase();
    void largeResultCountsWithoutReadingAll();
    void countLeavesOutTheOrder_data();
    void countLeavesOutTheOrder();
    void writeWhileReadingLeavesNoStaleSnapshot();
    void locate();
    void reopenReturnsToKeyedRow();
    void editAppendDelete();
    void modelShowsFirstRowsAndFetchesMore();
    void modelFollowsEdits();
};

static void fill(TDBAction& db, int rows)
{
    db.ExecuteSQL(QStringLiteral("create table T (Id INTEGER PRIMARY KEY, Name VARCHAR(20) COLLATE NOCASE, "
                                 "Amount NUMERIC(12,2))"));
    db.ExecuteSQL(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<?) "
                                 "insert into T select i, 'name' || i, i * 1.5 from n"),
                  {rows});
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
    t.Db().ExecuteSQL(QStringLiteral("delete from T"));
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
    QCOMPARE(DataSet::CountStatement(sql),
             QStringLiteral("select count(*) from (") + counted + QStringLiteral("\n) zq_count"));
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
    other.ExecuteSQL(QStringLiteral("insert into T (Id, Name) values (?, ?)"),
                     {9001, QStringLiteral("other")});

    // Our write must not fail on an old snapshot held by the half-read statement.
    QCOMPARE(t.Db().ExecuteSQL(QStringLiteral("insert into T (Id, Name) values (?, ?)"),
                               {9002, QStringLiteral("ours")}, true),
             1);
    QVERIFY(t.Messages().shown.isEmpty());
    QVERIFY(reading.AllFetched());
    QCOMPARE(reading.RecordCount(), 5000);
    reading.Reopen();
    QCOMPARE(reading.RecordCount(), 5002);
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
    t.Db().ExecuteSQL(QStringLiteral("insert into T (Id, Name) values (50, 'new')"));
    QVERIFY(ds.Reopen());
    QCOMPARE(ds.FieldByName(QStringLiteral("Id")).AsInteger(), 4);
    QCOMPARE(ds.RecNo(), 7);
    QVERIFY(ds.ReopenAt(50));
    QCOMPARE(ds.RecNo(), 0);
    // The keyed row is gone: the same row number instead.
    t.Db().ExecuteSQL(QStringLiteral("delete from T where Id=?"), {50});
    QVERIFY(!ds.Reopen());
    QCOMPARE(ds.RecNo(), 0);
}

void TestDataSet::editAppendDelete()
{
    TestDatabase t;
    fill(t.Db(), 3);
    DataSet ds(&t.Db(), nullptr);
    ds.SetTableName(QStringLiteral("T"));
    ds.SetKeyField(QStringLiteral("Id"));
    ds.SetSQL(QStringLiteral("select * from T order by Id"));
    ds.Open();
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

QTEST_MAIN(TestDataSet)
#include "tst_dataset.moc"
