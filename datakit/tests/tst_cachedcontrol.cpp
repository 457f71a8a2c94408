/*
 * Tests TADOCachedControl as an in-memory cache of the TST_DETAIL rows for one master key. Rows
 * are added, edited and deleted through a modal LineForm dialog or from code, and the XH sequence
 * is renumbered after each delete. Nothing is written until ApplyUpdates runs. Fixture creates the
 * table with two rows for master 7 and one for master 8, then loads master 7. Each test compares
 * the cache (cached) with the table (stored) to show what reached the database. Dialogs are
 * answered by Messages().dialogHandler, not by a user.
 */
#include "BinderTestUtil.h"
#include "TADOCachedControl.h"
#include "TADOCachedForm.h"
#include "TDbTransaction.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The one parameter is the master key bound from InitData's last argument. Ordering by XH gives
// cache rows in sequence order, which the renumbering checks rely on.
const QString kSelect =
    QStringLiteral("select D_ID, M_ID, XH, NAME, AMOUNT from TST_DETAIL where M_ID=? order by XH");

// A goods line: name and amount; the amount must not be negative in the table.
class LineForm : public TADOCachedForm
{
public:
    LineForm()
    {
        // dialogsShown records this title with the action in brackets, as the tests check with
        // "明细[添加]" and "明细[修改]".
        setWindowTitle(QStringLiteral("明细"));
        name->setObjectName(QStringLiteral("NameW"));
        amount->setObjectName(QStringLiteral("AMOUNTW"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(name);
        layout->addWidget(amount);
        FinishSetup();
    }
    // Member initializers run before the constructor body, so both editors exist when the body
    // names and lays them out.
    QLineEdit* name = new QLineEdit(this);
    QLineEdit* amount = new QLineEdit(this);
};

// Fills the row dialog and submits it (or cancels when `name` is null).
std::function<int(QDialog*)> fill(const char* name, const char* amount)
{
    // Only the pointers are captured, so the caller's strings must outlive the handler; every
    // caller passes literals.
    return [name, amount](QDialog* dialog) {
        auto* form = static_cast<LineForm*>(dialog);
        // A null name stands for the operator cancelling. CloseForm plus Rejected leaves the cache
        // as it was, as editCancelledOrSubmitted checks.
        if (!name) {
            form->CloseForm();
            return int(QDialog::Rejected);
        }
        form->name->setText(QString::fromUtf8(name));
        form->amount->setText(QString::fromUtf8(amount));
        // A refused submit, such as amount "abc" in invalidValueKeepsDialogOpen, leaves the dialog
        // unaccepted and adds no row.
        if (!form->SubmitForm())
            return int(QDialog::Rejected);
        form->accept();
        return int(QDialog::Accepted);
    };
}

// Renders each cache row as "XH:NAME:M_ID" from kSelect columns 2, 3 and 1; the first loaded row
// gives "1:甲:7".
QStringList cached(const TADOCachedControl& rows)
{
    QStringList out;
    for (int row = 0; row < rows.RecordCount(); ++row)
        out << rows.RowValue(row, 2).toString() + u':' + rows.RowValue(row, 3).toString() + u':' +
                   rows.RowValue(row, 1).toString();
    return out;
}

// Uses the same format as cached, but reads every master's rows straight from the table. Ordering
// by M_ID, XH puts master 8's row after master 7's.
QStringList stored(TDBAction& db)
{
    QStringList out;
    auto query = db.Query(QStringLiteral("select XH, NAME, M_ID from TST_DETAIL order by M_ID, XH"));
    while (query->next())
        out << query->value(0).toString() + u':' + query->value(1).toString() + u':' +
                   query->value(2).toString();
    return out;
}

struct Fixture : TestDatabase
{
    TADOCachedControl rows;
    Fixture()
    {
        // The CHECK makes the database refuse negative amounts only at apply time, which
        // appliedAllOrNothing uses to make a batch fail.
        QVERIFY_SQL(Db().Run(
            QStringLiteral("create table TST_DETAIL (D_ID INTEGER PRIMARY KEY, M_ID INTEGER, XH INTEGER, "
                           "NAME VARCHAR(20), AMOUNT NUMERIC(12,2) CHECK (AMOUNT >= 0))")));
        QVERIFY_SQL(
            Db().Run(QStringLiteral("insert into TST_DETAIL values (1, 7, 1, '甲', 1), (2, 7, 2, '乙', 2), "
                                    "(3, 8, 1, '别的', 3)")));
        // Names XH as the sequence column that added rows continue and deletes renumber.
        rows.SetXhFileName(QStringLiteral("XH"));
        // The bound {7} selects the two rows with M_ID 7; the row of master 8 stays out of the
        // cache.
        rows.InitData(QStringLiteral("7"), QStringLiteral("TST_DETAIL"), QStringLiteral("D_ID"), kSelect,
                      {7});
    }
    void add(const char* name, const char* amount = "1")
    {
        // The handler must be in place before AddData, because AddData shows the dialog modally
        // and blocks until the handler returns.
        Messages().dialogHandler = fill(name, amount);
        rows.AddData<LineForm>();
    }
};

} // namespace

class tst_cachedcontrol : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }

    // Three rows added and the second of them deleted: numbers 1, 2, 3, 4 then renumbered.
    void addDeleteRenumber()
    {
        Fixture f;
        // Checks that the model's row inserts and removals stay consistent through every add and
        // delete below.
        QAbstractItemModelTester tester(f.rows.Model());
        f.add("丙");
        f.add("丁");
        f.add("戊");
        QCOMPARE(f.Messages().dialogsShown.first(), QStringLiteral("明细[添加]"));
        QCOMPARE(cached(f.rows), (QStringList{"1:甲:7", "2:乙:7", "3:丙:7", "4:丁:7", "5:戊:7"}));
        // Index 3 is the fourth row, "4:丁". Deleting it moves 戊 from 5 down to 4.
        f.rows.MoveTo(3);
        f.rows.DelData();
        QCOMPARE(cached(f.rows), (QStringList{"1:甲:7", "2:乙:7", "3:丙:7", "4:戊:7"}));
        // Deleting the first row renumbers everything after it: 乙 1, 丙 2, 戊 3.
        f.rows.First();
        f.rows.DelData();
        QCOMPARE(cached(f.rows), (QStringList{"1:乙:7", "2:丙:7", "3:戊:7"}));
        QCOMPARE(f.rows.Model()->rowCount(), 3);
        // Nothing reaches the table before the batch is applied.
        QCOMPARE(stored(f.Db()), (QStringList{"1:甲:7", "2:乙:7", "1:别的:8"}));

        f.rows.ApplyUpdates();
        QVERIFY(!f.rows.HasChanges());
        QCOMPARE(stored(f.Db()), (QStringList{"1:乙:7", "2:丙:7", "3:戊:7", "1:别的:8"}));
    }

    void editCancelledOrSubmitted()
    {
        Fixture f;
        // Index 1 is 乙. A cancelled edit must keep the cursor there.
        f.rows.MoveTo(1);
        f.Messages().dialogHandler = fill(nullptr, nullptr);
        f.rows.EditData<LineForm>();
        QCOMPARE(f.Messages().dialogsShown, QStringList{QStringLiteral("明细[修改]")});
        QVERIFY(!f.rows.HasChanges());
        QCOMPARE(f.rows.RecNo(), 1);

        // The dialog shows the row; what is submitted replaces it.
        f.Messages().dialogHandler = [](QDialog* dialog) {
            auto* form = static_cast<LineForm*>(dialog);
            // QCOMPARE returns from its enclosing function on failure. The immediately called
            // lambda keeps that return out of the handler, which must return an int.
            [&] { QCOMPARE(form->name->text(), QStringLiteral("乙")); }();
            return fill("改", "5")(dialog);
        };
        f.rows.EditData<LineForm>();
        QCOMPARE(f.rows.RecNo(), 1);
        QCOMPARE(cached(f.rows), (QStringList{"1:甲:7", "2:改:7"}));
        // The lowercase name still finds the AMOUNT column.
        QCOMPARE(f.rows.Value(QStringLiteral("amount")).toDouble(), 5.0);
        f.rows.ApplyUpdates();
        QCOMPARE(stored(f.Db()), (QStringList{"1:甲:7", "2:改:7", "1:别的:8"}));
    }

    void emptyCacheOpensNothing()
    {
        Fixture f;
        // Master 9 has no rows, so the cache is empty; EditData and DelData then open no dialog
        // and record no change.
        f.rows.InitData(QStringLiteral("9"), QStringLiteral("TST_DETAIL"), QStringLiteral("D_ID"), kSelect,
                        {9});
        f.rows.EditData<LineForm>();
        f.rows.DelData();
        QVERIFY(f.Messages().dialogsShown.isEmpty());
        QVERIFY(!f.rows.HasChanges());
    }

    void invalidValueKeepsDialogOpen()
    {
        Fixture f;
        // "abc" fails SubmitForm. The one message shown is that refusal, and the row count stays
        // at 2.
        f.add("丙", "abc");
        QCOMPARE(f.Messages().shown.size(), 1);
        QCOMPARE(f.rows.RecordCount(), 2);
        QVERIFY(!f.rows.HasChanges());
    }

    // A row the table refuses: nothing of the batch is written, the cache keeps its changes.
    void appliedAllOrNothing()
    {
        Fixture f;
        f.rows.First();
        f.rows.DelData();
        f.add("丙", "3");
        // -1 passes the form but breaks the table's CHECK, so ApplyUpdates throws TDbError.
        f.add("丁", "-1");
        try {
            f.rows.ApplyUpdates();
            QFAIL("the negative amount was written");
        } catch (const TDbError&) {
        }
        // The throw leaves no transaction open. The delete of 甲 and the insert of 丙 were undone
        // with the refused row.
        QVERIFY(!f.Db().InTransaction());
        QCOMPARE(stored(f.Db()), (QStringList{"1:甲:7", "2:乙:7", "1:别的:8"}));
        QVERIFY(f.rows.HasChanges());

        // The rows are now 乙, 丙, 丁, so index 2 is 丁. Giving it amount 4 lets the retried batch
        // pass the CHECK.
        f.rows.MoveTo(2);
        f.rows.SetValue(QStringLiteral("AMOUNT"), 4);
        f.rows.ApplyUpdates();
        QCOMPARE(stored(f.Db()), (QStringList{"1:乙:7", "2:丙:7", "3:丁:7", "1:别的:8"}));
    }

    // Applied inside the document's save, the rows go with it when that rolls back.
    void joinsTheCallersTransaction()
    {
        Fixture f;
        f.add("丙");
        {
            // ApplyUpdates runs inside this open transaction and does not commit it, so Rollback
            // removes 丙 too.
            TDbTransaction save;
            f.rows.ApplyUpdates();
            save.Rollback();
        }
        QCOMPARE(stored(f.Db()), (QStringList{"1:甲:7", "2:乙:7", "1:别的:8"}));
    }

    // The document's save fails after its rows were applied: the cache keeps them, and the
    // retried save writes the master with its rows.
    void retryAfterCallersRollback()
    {
        Fixture f;
        f.rows.First();
        f.rows.DelData();
        f.add("丙");
        f.rows.First();
        f.rows.SetValue(QStringLiteral("NAME"), QStringLiteral("乙改"));
        // Mimics a document save: the master row (M_ID 9) and the detail rows go through one
        // transaction. Throwing before Commit leaves nothing of either stored, as the checks after
        // it show.
        auto save = [&f](bool fail) {
            TDbTransaction transaction;
            QVERIFY_SQL(f.Db().Run(
                QStringLiteral("insert into TST_DETAIL (D_ID, M_ID, XH, NAME) values (100, 9, 1, '主')")));
            f.rows.ApplyUpdates();
            if (fail)
                throw TDbError(QStringLiteral("票据写入失败"));
            transaction.Commit();
        };
        QVERIFY_THROWS_EXCEPTION(TDbError, save(true));
        QVERIFY(!f.Db().InTransaction());
        QCOMPARE(stored(f.Db()), (QStringList{"1:甲:7", "2:乙:7", "1:别的:8"}));
        // The changes stay pending after the rollback, so the second save can still write them.
        QVERIFY(f.rows.HasChanges());

        save(false);
        QCOMPARE(stored(f.Db()), (QStringList{"1:乙改:7", "2:丙:7", "1:别的:8", "1:主:9"}));
        QVERIFY(!f.rows.HasChanges());
    }

    // Rows added from code get a key and the master key; a discarded row's key stays used.
    void codeRowsAndCancel()
    {
        Fixture f;
        // A code row appended after the two loaded rows lands at index 2. Its key is 4, with D_ID
        // 1 to 3 already in the table.
        const int row = f.rows.AppendRow({{QStringLiteral("NAME"), QStringLiteral("码")}});
        QCOMPARE(row, 2);
        const qint64 key = f.rows.Value(QStringLiteral("D_ID")).toLongLong();
        QCOMPARE(key, 4);
        // SetXh gives the appended row the next sequence number, 3.
        f.rows.SetXh(QStringLiteral("XH"));
        QCOMPARE(cached(f.rows), (QStringList{"1:甲:7", "2:乙:7", "3:码:7"}));

        f.rows.CancelUpdates();
        QCOMPARE(cached(f.rows), (QStringList{"1:甲:7", "2:乙:7"}));
        QVERIFY(!f.rows.HasChanges());
        // The key 4 held by the discarded row is not handed out again; the next row gets 5.
        f.rows.AppendRow();
        QCOMPARE(f.rows.Value(QStringLiteral("D_ID")).toLongLong(), key + 1);
    }

    // A value set in a grid's cell changes that cell only: the grid keeps its open editor.
    void cellValueIsOneCellChanged()
    {
        Fixture f;
        QAbstractItemModel* model = f.rows.Model();
        QAbstractItemModelTester tester(model);
        // SetRowValue must emit exactly one dataChanged for that cell and no reset. A reset would
        // close an editor open in a grid.
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy cells(model, &QAbstractItemModel::dataChanged);
        f.rows.SetRowValue(1, QStringLiteral("NAME"), QStringLiteral("乙改"));
        QCOMPARE(resets.size(), 0);
        QCOMPARE(cells.size(), 1);
        const int name = f.rows.FieldIndex(QStringLiteral("NAME"));
        QCOMPARE(cells.at(0).at(0).value<QModelIndex>(), model->index(1, name));
        QCOMPARE(model->index(1, name).data().toString(), QStringLiteral("乙改"));
        QVERIFY(f.rows.HasChanges());
    }
};

QTEST_MAIN(tst_cachedcontrol)
#include "tst_cachedcontrol.moc"
