/*
 * Drives the entity dialog of TZq_DataEntity_Jb in tests with no user at the keyboard. Fixture
 * writes the entity parameter file, creates TST_ENTITY and TST_FOLLOW, seeds one numbering rule
 * and opens the DataSet list. run installs a dialog handler that passes the EntityForm to a fill
 * function, then calls CreateYWDataEntity on the list. EntityForm::Save copies the typed name into
 * the duplicate check and calls Submit with its follow-up, and it accepts the dialog only on
 * success. The driver table checks each action and refusal by result, row count, dialogs shown and
 * last message; the other tests check the number shown, a statement the database rejects,
 * follow-up writes and a save nested in a caller's transaction.
 */
#include "DataSet.h"
#include "TDBAction.h"
#include "TDbTransaction.h"
#include "TRefusal.h"
#include "TZqBhgl.h"
#include "TZqForm_Jb.h"
#include "TZq_DataEntity_Jb.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Section name in the parameter file; run uses it as the caption by default, so the caption picks
// which section configures the entity.
const QString kCaption = QStringLiteral("测试实体");

// Three sections: the usable entity, with a delete prompt, numbering flag TSTBH and a duplicate
// check on NAME; one whose numbering flag NORULE has no rule row in Zq_Db_BhData; and one whose
// table entry carries ';drop', which the driver expects to be refused before any dialog opens.
const QByteArray kParams =
    QStringLiteral("; test entities\n"
                   "[测试实体]\n表名=TST_ENTITY\n主键=E_ID\n删除提示=您确定删除该资料吗?\n"
                   "编号标识=TSTBH\n检查是否相同字段=NAME\n"
                   "[无编号规则]\n表名=TST_ENTITY\n主键=E_ID\n编号标识=NORULE\n"
                   "[坏表名]\n表名=TST_ENTITY;drop\n主键=E_ID\n")
        .toUtf8();

// A dialog with the code, name and note of a row; the code edit receives the number.
class EntityForm : public TZqForm_Jb
{
public:
    // Each edit's object name is a column name followed by W, matching the CODE, NAME and NOTE
    // columns whose saved values the tests read back; FinishSetup is called only after all three
    // edits exist and sit in the layout.
    EntityForm()
    {
        code->setObjectName(QStringLiteral("CODEW"));
        name->setObjectName(QStringLiteral("NameW"));
        note->setObjectName(QStringLiteral("NOTEW"));
        auto* layout = new QVBoxLayout(this);
        for (QLineEdit* edit : {code, name, note})
            layout->addWidget(edit);
        FinishSetup();
    }
    QLineEdit* code = new QLineEdit(this);
    QLineEdit* name = new QLineEdit(this);
    QLineEdit* note = new QLineEdit(this);
    // What the dialog's save button does; Submit's follow-up writes.
    TZqForm_Jb::FollowUp followUp;
    // When Submit refuses or the database fails, Save returns false and leaves the dialog open, so
    // the caller must close it. CheckSameValue is set first because the duplicate check compares
    // the typed name, for example 甲 against the existing row 1 in the driver's duplicate rows.
    bool Save()
    {
        DataEntity()->CheckSameValue = name->text();
        if (!Submit(followUp))
            return false;
        accept();
        return true;
    }

protected:
    // The code edit is handed to the data entity when the dialog shows. For an add it then shows
    // the expected number, T005 with Ls_num 4 and a length of 3, and after a save it shows the
    // number actually stored.
    void FormShow() override { DataEntity()->SetEdit(code); }
};

// Each test builds its own Fixture, so the tables, the parameter file and the numbering rule start
// fresh. The rule has prefix T, length 3 and Ls_num 4, which is why the first number is T005 and
// lsNum reads 4 whenever nothing was saved.
struct Fixture : TestDatabase
{
    DataSet list;
    Fixture()
    {
        WriteFile(QStringLiteral("Sys/EntityParams.ini"), kParams);
        // NAME compares without regard to case, and NOTE's CHECK lets a test make the database
        // itself reject an insert by typing 'bad'.
        QVERIFY_SQL(Db().Run(
            QStringLiteral("create table TST_ENTITY (E_ID INTEGER PRIMARY KEY, CODE VARCHAR(20), "
                           "NAME VARCHAR(20) COLLATE NOCASE, NOTE VARCHAR(50) CHECK (NOTE <> 'bad'))")));
        QVERIFY_SQL(
            Db().Run(QStringLiteral("create table TST_FOLLOW (F_ID INTEGER PRIMARY KEY, E_ID INTEGER)")));
        // Only one rule row is left, so lsNum's unfiltered select reads exactly that rule.
        QVERIFY_SQL(Db().Run(QStringLiteral("delete from Zq_Db_BhData")));
        QVERIFY_SQL(Db().Run(
            QStringLiteral("insert into Zq_Db_BhData (BhData_Id,Lx,strYear,strMonth,strDate,BHLength,Qx,"
                           "Bh_flag,Ls_num,Now_num) values (1,1,'','','',3,'T',?,4,4)"),
            {QStringLiteral("TSTBH")}));
        // The list is opened while the table is empty, which the empty-list rows rely on; addRows
        // reopens it so that the list sees the two inserted rows.
        list.SetConnection(&Db());
        list.SetSQL(QStringLiteral("select * from TST_ENTITY order by E_ID"));
        list.Open();
    }
    void addRows()
    {
        QVERIFY_SQL(
            Db().Run(QStringLiteral("insert into TST_ENTITY values (1,'T001','甲',''), (2,'T002','乙','')")));
        list.Close();
        list.Open();
    }
    int rows() { return Db().Scalar(QStringLiteral("select count(*) from TST_ENTITY")).toInt(); }
    int lsNum() { return Db().Scalar(QStringLiteral("select Ls_num from Zq_Db_BhData")).toInt(); }
    // Joins CODE, NAME and NOTE with '/', or returns an empty string when no row has that key.
    QString row(int id)
    {
        auto q = Db().Query(QStringLiteral("select CODE, NAME, NOTE from TST_ENTITY where E_ID=?"), {id});
        return q->next()
                   ? q->value(0).toString() + u'/' + q->value(1).toString() + u'/' + q->value(2).toString()
                   : QString();
    }
    // Runs the dialog with `fill`, which returns whether it saved.
    int run(TFormRunAction action, const std::function<bool(EntityForm*)>& fill,
            const QString& caption = kCaption)
    {
        // Each dialog the entity code shows is handed to this handler, and the driver counts these
        // dialogs in dialogsShown. A false fill closes the form and reports Rejected; otherwise
        // the handler reports Accepted.
        Messages().dialogHandler = [fill](QDialog* dialog) {
            auto* form = static_cast<EntityForm*>(dialog);
            if (!fill(form)) {
                form->CloseForm();
                return int(QDialog::Rejected);
            }
            return int(QDialog::Accepted);
        };
        // Returns whatever CreateYWDataEntity returns. In the driver table that is the row key for
        // add and edit (3 for a new row, 2 for row 2) and 1 for the other cases.
        return TZq_DataEntity_Jb::CreateYWDataEntity<EntityForm>(&list, action, caption, nullptr,
                                                                 QStringLiteral("0"));
    }
};

// Builds a fill for run that types a name and an optional note and reports whether Save succeeded.
auto saveAs(const QString& name, const QString& note = QString())
{
    return [name, note](EntityForm* form) {
        form->name->setText(name);
        form->note->setText(note);
        return form->Save();
    };
}

} // namespace

class tst_entity : public QObject
{
    Q_OBJECT
private slots:
    // Fails any test that leaves a dialog or other window open, including after a refused save.
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }

    void driver_data()
    {
        QTest::addColumn<bool>("withRows");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("answer");   // to the delete question
        QTest::addColumn<QString>("name"); // saved in the dialog; empty cancels it
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<QString>("message");

        const QString none;
        // Both rows use the empty list: edit and delete return 1, open no dialog and show no
        // message.
        QTest::newRow("edit on empty list")
            << false << int(raEdit) << kCaption << 0 << none << 1 << 0 << 0 << none;
        QTest::newRow("delete on empty list")
            << false << int(raDelete) << kCaption << 0 << none << 1 << 0 << 0 << none;
        QTest::newRow("select") << true << int(raSelect) << kCaption << 0 << none << 1 << 2 << 0 << none;
        // The queued No answers the delete question, so both rows stay; the Yes in the next row
        // removes row 2.
        QTest::newRow("delete answered no") << true << int(raDelete) << kCaption << int(QMessageBox::No)
                                            << none << 1 << 2 << 0 << "您确定删除该资料吗?";
        QTest::newRow("delete answered yes") << true << int(raDelete) << kCaption << int(QMessageBox::Yes)
                                             << none << 1 << 1 << 0 << "您确定删除该资料吗?";
        // Cancelling still returns the key drawn for the new row, which is 3 after the inserted
        // rows 1 and 2.
        QTest::newRow("add cancelled returns drawn key")
            << true << int(raAdd) << kCaption << 0 << none << 3 << 2 << 1 << none;
        QTest::newRow("add saved") << true << int(raAdd) << kCaption << 0 << "丙" << 3 << 3 << 1 << none;
        QTest::newRow("edit saved") << true << int(raEdit) << kCaption << 0 << "乙改" << 2 << 2 << 1 << none;
        // The row itself holds the value: a check would refuse it.
        QTest::newRow("edit keeping the value is not checked")
            << true << int(raEdit) << kCaption << 0 << "乙" << 2 << 2 << 1 << none;
        // Adding 甲 collides with row 1. Editing row 2 to 甲 also collides, while keeping 乙 does
        // not.
        QTest::newRow("add duplicate refused")
            << true << int(raAdd) << kCaption << 0 << "甲" << 3 << 2 << 1 << "对不起，已存在〖甲〗的资料!";
        QTest::newRow("edit to another row's value refused")
            << true << int(raEdit) << kCaption << 0 << "甲" << 2 << 2 << 1 << "对不起，已存在〖甲〗的资料!";
        // These configuration refusals come before any dialog, so dialogs is 0. The rule-less
        // section still returns 3, the next key.
        QTest::newRow("missing section refused") << true << int(raAdd) << "没有的实体" << 0 << "丙" << 1 << 2
                                                 << 0 << "对不起，实体参数文件中没有〖没有的实体〗的设置!";
        QTest::newRow("bad table name refused") << true << int(raAdd) << "坏表名" << 0 << "丙" << 1 << 2 << 0
                                                << "对不起，实体参数〖坏表名〗的表名、主键或检查字段不正确!";
        QTest::newRow("numbering without rule refused")
            << true << int(raAdd) << "无编号规则" << 0 << "丙" << 3 << 2 << 0
            << "没有指定编号表〖NORULE〗，不能添加〖无编号规则〗!";
    }

    // Every row starts from a fresh Fixture. The test then compares the result, the row count, the
    // dialogs shown, the last message, the key counter for adds, the saved values and the unused
    // number, and it checks that no transaction is left open.
    void driver()
    {
        QFETCH(bool, withRows);
        QFETCH(int, action);
        QFETCH(QString, caption);
        QFETCH(int, answer);
        QFETCH(QString, name);
        QFETCH(int, result);
        QFETCH(int, rows);
        QFETCH(int, dialogs);
        QFETCH(QString, message);

        Fixture f;
        if (withRows)
            f.addRows();
        f.list.Last(); // the row to edit or delete: 2
        // Only the delete rows carry a nonzero answer, which is queued for the confirmation
        // question.
        if (answer)
            f.Messages().answers << QMessageBox::StandardButton(answer);
        // Zq_Db_TbIdData holds the table's key counter. A missing row reads as 0, the case that
        // the later comparison maps to 3.
        const int counterBefore =
            f.Db()
                .Scalar(QStringLiteral("select CurId from Zq_Db_TbIdData where TbName='TST_ENTITY'"))
                .toInt();
        const int got = f.run(
            TFormRunAction(action),
            [&](EntityForm* form) {
                // An empty name in the table means the dialog is cancelled without typing.
                if (name.isEmpty())
                    return false;
                form->name->setText(name);
                const bool saved = form->Save();
                // A refused save keeps the dialog open, so the dialog is closed here before the
                // handler reports Rejected.
                if (!saved)
                    form->CloseForm();
                return saved;
            },
            caption);
        QCOMPARE(got, result);
        QCOMPARE(f.rows(), rows);
        QCOMPARE(f.Messages().dialogsShown.size(), dialogs);
        QCOMPARE(f.Messages().LastText(), message);
        if (dialogs && action == raAdd) {
            // The key was drawn when the dialog opened, saved or not.
            const int counter =
                f.Db()
                    .Scalar(QStringLiteral("select CurId from Zq_Db_TbIdData where TbName='TST_ENTITY'"))
                    .toInt();
            // With no counter row beforehand, the first drawn key is 3, the one after the inserted
            // rows 1 and 2; otherwise each opened add dialog raises the counter by exactly one.
            QCOMPARE(counter, counterBefore ? counterBefore + 1 : 3);
        }
        // Only the saved add writes a number: T005 from Ls_num 4, which leaves Ls_num at 5. That
        // is why the Ls_num check below skips this row.
        if (QTest::currentDataTag() == QByteArray("add saved"))
            QCOMPARE(f.row(3), QStringLiteral("T005/丙/"));
        if (QTest::currentDataTag() == QByteArray("edit saved")) {
            QCOMPARE(f.row(2), QStringLiteral("T002/乙改/"));
            QCOMPARE(f.list.Value(QStringLiteral("E_ID")).toInt(), 2); // back on the edited row
        }
        // A refused save consumes no number.
        if (QTest::currentDataTag() != QByteArray("add saved"))
            QCOMPARE(f.lsNum(), 4);
        // Every path, whether refused or failed, must end its transaction.
        QVERIFY(!f.Db().InTransaction());
    }

    // The edit shows the expected number when the dialog opens; when another save took it
    // meanwhile, the save takes the next and the edit shows the number stored.
    void numberShownIsNumberStored()
    {
        Fixture f;
        QString opened;
        QString afterSave;
        f.run(raAdd, [&](EntityForm* form) {
            opened = form->code->text();
            f.Db().Run(QStringLiteral("update Zq_Db_BhData set Ls_num=5, Now_num=5")); // another workstation
            form->name->setText(QStringLiteral("丙"));
            const bool saved = form->Save();
            afterSave = form->code->text();
            return saved;
        });
        // Ls_num 4 gives T005 when the dialog opens. The concurrent update to 5 makes the save
        // take T006, write it to the row, show it in the edit and leave Ls_num at 6.
        QCOMPARE(opened, QStringLiteral("T005"));
        QCOMPARE(afterSave, QStringLiteral("T006"));
        QCOMPARE(f.row(1), QStringLiteral("T006/丙/"));
        QCOMPARE(f.lsNum(), 6);
    }

    // A statement the database refuses: the message, nothing written, the number given back.
    void saveFailureWritesNothing()
    {
        Fixture f;
        QString shown;
        f.run(raAdd, [&](EntityForm* form) {
            form->name->setText(QStringLiteral("丙"));
            // 'bad' breaks NOTE's CHECK, so the database rejects the insert.
            form->note->setText(QStringLiteral("bad"));
            const bool saved = form->Save();
            shown = form->code->text();
            return saved;
        });
        QVERIFY(f.Messages().LastText().startsWith(QStringLiteral("对不起,数据保存失败!\n")));
        QCOMPARE(f.rows(), 0);
        QCOMPARE(f.lsNum(), 4);
        // The edit still shows T005 and Ls_num stays 4, so the failed save consumed no number.
        QCOMPARE(shown, QStringLiteral("T005"));
        QVERIFY(!f.Db().InTransaction());
    }

    void followUpWrites_data()
    {
        QTest::addColumn<int>("outcome"); // 0 writes, 1 refuses, 2 fails in the database
        QTest::addColumn<int>("rows");
        QTest::newRow("written with the row") << 0 << 1;
        QTest::newRow("refused undoes the row") << 1 << 0;
        QTest::newRow("failing undoes the row") << 2 << 0;
    }

    // The dialog's follow-up writes run inside the save's transaction.
    void followUpWrites()
    {
        QFETCH(int, outcome);
        QFETCH(int, rows);
        Fixture f;
        int depth = 0;
        f.run(raAdd, [&](EntityForm* form) {
            // Submit calls the follow-up with the new row's key; depth records how many
            // transactions are open at that moment.
            form->followUp = [&](const QVariant& key) {
                depth = f.Db().TransactionDepth();
                f.Db().Run(QStringLiteral("insert into TST_FOLLOW values (1, ?)"), {key});
                if (outcome == 1)
                    throw TRefusal(QStringLiteral("后续写入被拒绝"));
                // A second row with F_ID 1 breaks TST_FOLLOW's primary key, which gives a database
                // error instead of a refusal.
                if (outcome == 2)
                    f.Db().Run(QStringLiteral("insert into TST_FOLLOW values (1, ?)"), {key});
            };
            form->name->setText(QStringLiteral("丙"));
            return form->Save();
        });
        QVERIFY(depth >= 1);
        QCOMPARE(f.rows(), rows);
        QCOMPARE(f.Db().Scalar(QStringLiteral("select count(*) from TST_FOLLOW")).toInt(), rows);
        // Ls_num advances only when the row is kept: it is 5 after a write and 4 after either
        // failure.
        QCOMPARE(f.lsNum(), 4 + rows);
        if (outcome == 2)
            QVERIFY(f.Messages().LastText().startsWith(QStringLiteral("对不起,数据保存失败!\n")));
    }

    // Inside the caller's transaction the save is a savepoint: the caller decides.
    void joinsCallersTransaction()
    {
        Fixture f;
        {
            // An outer transaction is open while the dialog saves, so the save's work stays
            // pending until this transaction decides.
            TDbTransaction outer;
            f.run(raAdd, saveAs(QStringLiteral("丙")));
            QCOMPARE(f.rows(), 1);
            // Rolling back removes the saved row and its number, which leaves 0 rows and Ls_num 4.
            outer.Rollback();
        }
        QCOMPARE(f.rows(), 0);
        QCOMPARE(f.lsNum(), 4);
    }
};

QTEST_MAIN(tst_entity)
#include "tst_entity.moc"
