/*
 * Qt Test cases for the entity accessor and the TDbUtils helpers, each run on a fresh TestDatabase
 * that fill() loads with a three-row Tst_Item table. The accessor is set up in a fixed order:
 * table name, and key field where needed, before InitSchema, which selects rows by a condition and
 * bound values; DataSet(), Delete() and GetID() then act on that selection. The cases also check
 * that the data set handed out outlives its accessor and that the helpers replace their output
 * list instead of adding to it.
 */
#include "DataSet.h"
#include "TDBAction.h"
#include "TDbUtils.h"
#include "TEntityAccessorBase.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include <QPointer>
#include <QTest>

class TestAccessor : public QObject
{
    Q_OBJECT
private slots:
    void checkCondition_data();
    void checkCondition();
    void initSchema();
    void datasetOutlivesAccessor();
    void getIdAndDelete();
    void dbStrings();
    void fieldValue();
};

// A blank condition gives an empty string. A condition without the keyword gets " WHERE " in
// front. One that already starts with where, in any case, is kept as typed with one leading space.
void TestAccessor::checkCondition_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blanks only") << "   "
                                 << "";
    QTest::newRow("no where") << "ID=1"
                              << " WHERE ID=1";
    QTest::newRow("lower where") << "where ID=1"
                                 << " where ID=1";
    QTest::newRow("mixed where") << "WhErE ID=1"
                                 << " WhErE ID=1";
}

void TestAccessor::checkCondition()
{
    QFETCH(QString, condition);
    QFETCH(QString, expected);
    QCOMPARE(TEntityAccessorBase::CheckCondition(condition), expected);
}

// Tst_Item holds ids 1, 2, 3 named a, b, c; every count and value the cases expect is reckoned
// from these rows.
static void fill(TDBAction& db)
{
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("create table Tst_Item (Item_Id INTEGER, Name TEXT)")));
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("insert into Tst_Item values (1, 'a'), (2, 'b'), (3, 'c')")));
}

void TestAccessor::initSchema()
{
    TestDatabase t;
    fill(t.Db());
    TEntityAccessorBase accessor;
    // A new accessor picks up the test database's connection without being given one, so the
    // TestDatabase must exist before it.
    QCOMPARE(accessor.Connection(), static_cast<IZqDbConnection*>(&t.Db()));
    accessor.SetTableName(QStringLiteral("Tst_Item"));
    accessor.InitSchema(QString());
    QCOMPARE(accessor.DataSet()->RecordCount(), 3);
    // Calling InitSchema again selects anew: "Item_Id>?" bound to 1 leaves ids 2 and 3, so the
    // count drops from 3 to 2.
    accessor.InitSchema(QStringLiteral("Item_Id>?"), {1});
    QCOMPARE(accessor.DataSet()->RecordCount(), 2);
    QVERIFY(!accessor.CheckSameValue(QStringLiteral("a")));
}

void TestAccessor::datasetOutlivesAccessor()
{
    TestDatabase t;
    fill(t.Db());
    // QPointer turns null if the DataSet is deleted, so the check after the block shows that
    // destroying the accessor leaves its data set alive.
    QPointer<DataSet> made;
    {
        TEntityAccessorBase accessor;
        accessor.SetTableName(QStringLiteral("Tst_Item"));
        accessor.InitSchema(QString());
        made = accessor.DataSet();
    }
    QVERIFY(made);
    QCOMPARE(made->RecordCount(), 3);
}

void TestAccessor::getIdAndDelete()
{
    TestDatabase t;
    fill(t.Db());
    TEntityAccessorBase accessor;
    accessor.SetTableName(QStringLiteral("Tst_Item"));
    accessor.SetKeyField(QStringLiteral("Item_Id"));
    // With ids 1 to 3 in the table, GetID gives 4 and then 5: one past the largest key, moving on
    // at each call even though no row is inserted.
    QCOMPARE(accessor.GetID(), QStringLiteral("4"));
    QCOMPARE(accessor.GetID(), QStringLiteral("5"));
    accessor.InitSchema(QStringLiteral("where Item_Id=2"));
    accessor.Delete();
    QCOMPARE(t.Db().ExecuteString(QStringLiteral("select count(*) from Tst_Item")), QStringLiteral("2"));
}

void TestAccessor::dbStrings()
{
    TestDatabase t;
    fill(t.Db());
    // The list starts with "old" so the comparison below shows that GetDbStrings clears it before
    // filling.
    QStringList items{QStringLiteral("old")};
    TDbUtils::GetDbStrings(QStringLiteral("select Name from Tst_Item order by Item_Id"), items);
    QCOMPARE(items, QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // No row has Item_Id above 9, so the list comes back empty instead of keeping the three names
    // from the call before.
    TDbUtils::GetDbStrings(QStringLiteral("select Name from Tst_Item where Item_Id>?"), items, {9});
    QVERIFY(items.isEmpty());
}

void TestAccessor::fieldValue()
{
    TestDatabase t;
    fill(t.Db());
    QCOMPARE(TDbUtils::GetFieldValue(QStringLiteral("select Name from Tst_Item where Item_Id=?"), {3}),
             QStringLiteral("c"));
    QCOMPARE(TDbUtils::GetFieldValue(QStringLiteral("select Name from Tst_Item where Item_Id=9")), QString());
    // TableColumns keeps the declared order, so index 1 is Name with its declared type TEXT.
    const QList<TColumnInfo> columns = TDbUtils::TableColumns(QStringLiteral("Tst_Item"));
    QCOMPARE(columns.size(), 2);
    QCOMPARE(columns.at(1).declaredType, QStringLiteral("TEXT"));
}

QTEST_MAIN(TestAccessor)
#include "tst_accessor.moc"
