/*
 * Calls TEntityStore::Save directly with TEntityRecord values instead of dialogs. Fixture writes
 * the parameter file and creates the contract, detail, log and unrelated tables, a numbering rule
 * and an existing contract 1. Snapshot sums up every table's row count plus the rule's LastNumber,
 * so a test can show that nothing changed. NewContract builds the add a contract dialog would
 * gather, with key 7, and Lines attaches two detail rows. The tests cover refusals that write
 * nothing, a full save followed by edits, failures at each stage, an edit of a row deleted
 * meanwhile and an OleDocument record.
 */
#include "TDBAction.h"
#include "TDbError.h"
#include "TEntityStore.h"
#include "TRefusal.h"
#include "TestDatabase.h"
#include "TestRefusal.h"
#include "TestSql.h"

#include <QTest>

// The save of the entity dialogs without their windows: it takes what a dialog gathered, trusts
// no table or column the entity's configuration does not name, and writes the record with its
// number, detail rows and follow-up writes in one transaction.
class tst_entitysave : public QObject
{
    Q_OBJECT
private slots:
    void refusedRecordsWriteNothing_data();
    void refusedRecordsWriteNothing();
    void recordWithItsFollowUps();
    void failingFollowUpLeavesNothing_data();
    void failingFollowUpLeavesNothing();
    void editOfARowGoneMeanwhile();
    void documentTakesItsKeyInTheSave();
};

namespace {

const QString kCaption = QStringLiteral("合同管理");

struct Fixture : TestDatabase
{
    // Contract 1 exists as HT0000 with name 甲方 and is the target of the duplicate rows and of the
    // deleted-row edit. Tst_Other has a NAME column but is not the configured table.
    Fixture()
    {
        WriteFile(QStringLiteral("Config/EntityParams.ini"),
                  QStringLiteral("[合同管理]\n表名=Tst_Contract\n主键=Contract_ID\n编号标识=HT\n"
                                 "检查是否相同字段=NAME\n[坏的]\n表名=Tst_Contract;drop\n主键=Contract_ID\n")
                      .toUtf8());
        QVERIFY_SQL(Db().Run(QStringLiteral(
            "create table Tst_Contract (Contract_ID INTEGER NOT NULL PRIMARY KEY, CONTRACT_NO VARCHAR(20), "
            "NAME VARCHAR(50) COLLATE NOCASE)")));
        QVERIFY_SQL(
            Db().Run(QStringLiteral("create table Tst_Other (Contract_ID INTEGER, NAME VARCHAR(50))")));
        // ITEM is NOT NULL, so the database refuses a detail row with a null item.
        QVERIFY_SQL(Db().Run(QStringLiteral(
            "create table Tst_Line (Line_ID INTEGER NOT NULL PRIMARY KEY, Contract_ID INTEGER, "
            "ITEM VARCHAR(20) NOT NULL)")));
        QVERIFY_SQL(Db().Run(QStringLiteral("create table Tst_Log (Contract_ID INTEGER)")));
        QVERIFY_SQL(Db().Run(
            QStringLiteral("insert into ZQS_APP_Numbering (Numbering_ID, Numbering_Flag, Numbering_Prefix, "
                           "DateFormatString, Numbering_Cycle, LastNumber, NumberLength, Patchery) "
                           "values (900, 'HT', 'HT', '', 0, 0, 4, 1)")));
        QVERIFY_SQL(Db().Run(QStringLiteral("insert into Tst_Contract values (1, 'HT0000', '甲方')")));
    }

    // A new contract as its dialog gathers it.
    static TEntityRecord NewContract(const QString& name)
    {
        // The caller sets key 7 here instead of having one drawn, and the store returns it as the
        // saved key.
        TEntityRecord record;
        record.kind = TEntityKind::Manager;
        record.caption = kCaption;
        record.table = QStringLiteral("Tst_Contract");
        record.key = 7;
        record.columns = {{QStringLiteral("NAME"), name}};
        // sameValue is the value the duplicate check compares against NAME in the stored rows.
        record.sameValue = name;
        // issueNumber makes the save take the next HT number and write it to CONTRACT_NO.
        record.issueNumber = true;
        record.numberColumn = QStringLiteral("CONTRACT_NO");
        return record;
    }

    // Every table the save touches, as counts, and the numbering rule's last number.
    QString Snapshot()
    {
        // With a fresh fixture this yields "1 0 0 0 0": contract 1 and LastNumber 0.
        QStringList parts;
        for (const char* table : {"Tst_Contract", "Tst_Other", "Tst_Line", "Tst_Log"})
            parts << Db().Scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)))
                         .toString();
        parts << Db().Scalar(
                         QStringLiteral("select LastNumber from ZQS_APP_Numbering where Numbering_ID=900"))
                     .toString();
        return parts.join(u' ');
    }
};

// Two lines of the contract edited in memory, one of them new.
TCachedRows Lines(const QString& newItem)
{
    // Both rows belong to contract 7. A null newItem leaves row 32's ITEM null, which breaks its
    // NOT NULL constraint.
    TCachedRows rows;
    rows.table = QStringLiteral("Tst_Line");
    rows.keyField = QStringLiteral("Line_ID");
    rows.columns = {QStringLiteral("Line_ID"), QStringLiteral("Contract_ID"), QStringLiteral("ITEM")};
    rows.changes << TCachedRows::Change{{31, 7, QStringLiteral("机顶盒")}, true, {}}
                 << TCachedRows::Change{{32, 7, newItem.isNull() ? QVariant() : QVariant(newItem)}, true, {}};
    return rows;
}

} // namespace

void tst_entitysave::refusedRecordsWriteNothing_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusal");

    const QString contracts = QStringLiteral("Tst_Contract");
    // Each row changes one thing in a valid add and names the exact refusal expected.
    QTest::newRow("another table") << kCaption << "Tst_Other"
                                   << "NAME"
                                   << "乙方"
                                   << "对不起，〖Tst_Other〗不是〖合同管理〗的资料表!";
    QTest::newRow("a column the table lacks") << kCaption << contracts << "PRICE"
                                              << "乙方"
                                              << "对不起，资料表〖Tst_Contract〗没有字段〖PRICE〗!";
    // Text holding '=' and ';' is reported as a missing column.
    QTest::newRow("a column that is no plain name")
        << kCaption << contracts << "NAME=NAME;--"
        << "乙方"
        << "对不起，资料表〖Tst_Contract〗没有字段〖NAME=NAME;--〗!";
    QTest::newRow("no section") << "没有的实体" << contracts << "NAME"
                                << "乙方"
                                << "对不起，实体参数文件中没有〖没有的实体〗的设置!";
    QTest::newRow("section with a bad table name") << "坏的" << contracts << "NAME"
                                                   << "乙方"
                                                   << "对不起，实体参数〖坏的〗的表名、主键或检查字段不正确!";
    // 甲方 is already stored in contract 1.
    QTest::newRow("duplicate") << kCaption << contracts << "NAME"
                               << "甲方"
                               << "对不起，已存在〖甲方〗的资料!";
}

void tst_entitysave::refusedRecordsWriteNothing()
{
    QFETCH(QString, caption);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, name);
    QFETCH(QString, refusal);

    Fixture f;
    const QString before = f.Snapshot();
    TEntityRecord record = Fixture::NewContract(name);
    record.caption = caption;
    record.table = table;
    record.columns = {{column, name}};
    // Detail rows and a follow-up are attached to show that they are skipped too when the record
    // is refused.
    record.details << Lines(QStringLiteral("分配器"));
    bool followedUp = false;
    record.followUps << [&](const QVariant&) { followedUp = true; };
    QString shown;
    // A TDbError would also fail the comparison, but it carries its own message so the failure
    // report shows it.
    try {
        TEntityStore::Save(record);
    } catch (const TRefusal& e) {
        shown = e.Message();
    } catch (const TDbError& e) {
        shown = QStringLiteral("TDbError: ") + e.Message();
    }
    QCOMPARE(shown, refusal);
    QVERIFY(!followedUp);
    QCOMPARE(f.Snapshot(), before);
    QVERIFY(!f.Db().InTransaction());
}

void tst_entitysave::recordWithItsFollowUps()
{
    Fixture f;
    TEntityRecord record = Fixture::NewContract(QStringLiteral("乙方"));
    record.details << Lines(QStringLiteral("分配器"));
    int depth = 0;
    record.followUps << [&](const QVariant& key) {
        depth = f.Db().TransactionDepth();
        f.Db().Run(QStringLiteral("insert into Tst_Log values (?)"), {key});
    };
    const TEntitySaved saved = TEntityStore::Save(record);
    // The store keeps the key the record brought and issues HT0001 from LastNumber 0 and length 4.
    QCOMPARE(saved.key.toInt(), 7);
    QCOMPARE(saved.number, QStringLiteral("HT0001"));
    // A depth of at least 1 shows that the follow-up ran inside the save's transaction.
    QVERIFY(depth >= 1);
    QCOMPARE(f.Db().ExecuteString(QStringLiteral("select CONTRACT_NO || '/' || NAME from Tst_Contract "
                                                 "where Contract_ID=7")),
             QStringLiteral("HT0001/乙方"));
    QCOMPARE(
        f.Db().ExecuteString(QStringLiteral("select group_concat(ITEM) from Tst_Line where Contract_ID=7")),
        QStringLiteral("机顶盒,分配器"));
    QCOMPARE(f.Db().ExecuteString(QStringLiteral("select Contract_ID from Tst_Log")), QStringLiteral("7"));

    // Edited: the number stays, the duplicate check looks at the value stored.
    TEntityRecord edit = Fixture::NewContract(QStringLiteral("乙方"));
    // A table name in another case is still accepted as the configured table.
    edit.table = QStringLiteral("tst_contract");
    edit.adding = false;
    // An edit issues no number, so the returned number is empty and CONTRACT_NO keeps HT0001.
    QCOMPARE(TEntityStore::Save(edit).number, QString());
    edit.columns = {{QStringLiteral("NAME"), QStringLiteral("甲方")}};
    edit.sameValue = QStringLiteral("甲方");
    // Renaming contract 7 to 甲方 collides with contract 1 and is refused, which leaves the row as
    // it was.
    QCOMPARE(RefusalOf([&] { TEntityStore::Save(edit); }), QStringLiteral("对不起，已存在〖甲方〗的资料!"));
    QCOMPARE(f.Db().ExecuteString(QStringLiteral("select CONTRACT_NO || '/' || NAME from Tst_Contract "
                                                 "where Contract_ID=7")),
             QStringLiteral("HT0001/乙方"));
}

void tst_entitysave::failingFollowUpLeavesNothing_data()
{
    QTest::addColumn<int>("failure"); // 0 a detail row, 1 a follow-up's refusal, 2 its database error
    QTest::newRow("detail row the table refuses") << 0;
    QTest::newRow("follow-up refused") << 1;
    QTest::newRow("follow-up failing in the database") << 2;
}

// Whatever part of the save fails, the record, its number and the rows written before are gone.
void tst_entitysave::failingFollowUpLeavesNothing()
{
    QFETCH(int, failure);
    Fixture f;
    const QString before = f.Snapshot();
    TEntityRecord record = Fixture::NewContract(QStringLiteral("乙方"));
    // Failure 0 passes a null string, so row 32 has a null ITEM and its insert fails in the
    // database.
    record.details << Lines(failure == 0 ? QString() : QStringLiteral("分配器"));
    record.followUps << [&](const QVariant& key) {
        f.Db().Run(QStringLiteral("insert into Tst_Log values (?)"), {key});
        if (failure == 1)
            throw TRefusal(QStringLiteral("后续写入被拒绝"));
        if (failure == 2)
            f.Db().Run(QStringLiteral("insert into Tst_Missing values (?)"), {key});
    };
    if (failure == 1)
        QCOMPARE(RefusalOf([&] { TEntityStore::Save(record); }), QStringLiteral("后续写入被拒绝"));
    else
        QVERIFY_THROWS_EXCEPTION(TDbError, TEntityStore::Save(record));
    // The snapshot matches even though Tst_Log was written before the failure, and LastNumber is
    // back at 0.
    QCOMPARE(f.Snapshot(), before);
    QVERIFY(!f.Db().InTransaction());
}

void tst_entitysave::editOfARowGoneMeanwhile()
{
    Fixture f;
    TEntityRecord edit = Fixture::NewContract(QStringLiteral("丙方"));
    edit.adding = false;
    // Key 1 is the contract the fixture inserted, which is deleted below before the save.
    edit.key = 1;
    bool followedUp = false;
    edit.followUps << [&](const QVariant&) { followedUp = true; };
    QVERIFY_SQL(
        f.Db().Run(QStringLiteral("delete from Tst_Contract where Contract_ID=1"))); // another workstation
    // The save refuses because the row is gone, and it runs no follow-up.
    QCOMPARE(RefusalOf([&] { TEntityStore::Save(edit); }),
             QStringLiteral("对不起，该资料已不存在，不能保存!"));
    QVERIFY(!followedUp);
}

// The documents of Jb_OleData have their table and key fixed; a new one takes its key in the save.
void tst_entitysave::documentTakesItsKeyInTheSave()
{
    Fixture f;
    TEntityRecord record;
    // No caption, key or number is set; the save returns the Ole_Id it assigned, which the query
    // below reads back.
    record.kind = TEntityKind::OleDocument;
    record.table = QStringLiteral("Jb_OleData");
    record.columns = {{QStringLiteral("OleName"), QStringLiteral("合同")}, {QStringLiteral("Zx_Flag"), 1}};
    const qint64 key = TEntityStore::Save(record).key.toLongLong();
    QVERIFY(key > 0);
    QCOMPARE(f.Db().ExecuteString(QStringLiteral("select OleName from Jb_OleData where Ole_Id=?"), {key}),
             QStringLiteral("合同"));
    // The same document kind pointed at another table is refused.
    record.table = QStringLiteral("Tst_Contract");
    QCOMPARE(RefusalOf([&] { TEntityStore::Save(record); }),
             QStringLiteral("对不起，〖Tst_Contract〗不是〖Jb_OleData〗的资料表!"));
}

QTEST_MAIN(tst_entitysave)
#include "tst_entitysave.moc"
