/*
 * Exercises TEntityManager through a ContractForm driven by simulated clicks. ContractDatabase
 * creates Tst_Contract and Tst_Log, a numbering rule with flag HT and the parameter file, then
 * opens the DataSet list. Add installs typeAndSave as the dialog handler, which types a name,
 * presses save and falls back to cancel, and then calls CreateEntityManager on the list.
 * ContractForm hands its number edit to the manager when it shows and adds a follow-up that logs
 * the key; the static failFollowUp flag can make this follow-up throw. addEditDelete runs add,
 * duplicate, failing follow-up, edit and delete in sequence on one database.
 */
#include "DataSet.h"
#include "TDBAction.h"
#include "TDialect.h"
#include "TEntityManager.h"
#include "TEntityManagerForm.h"
#include "TEntityStore.h"
#include "TRefusal.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "UserEvents.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("合同管理");

// A dialog as the business dialogs build them: fields named after their columns, save and cancel.
class ContractForm : public TEntityManagerForm
{
public:
    // The flag is shared by every ContractForm and kept across tests, so a test that sets it must
    // clear it before the next add.
    static inline bool failFollowUp = false;

    ContractForm()
    {
        auto* name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("NAMEW"));
        m_number = new QLineEdit(this);
        m_number->setObjectName(QStringLiteral("CONTRACT_NOW"));
        // The number edit is read-only because its text comes from the manager through
        // SetNumberEdit.
        m_number->setReadOnly(true);
        auto* save = new QPushButton(QStringLiteral("保存[&S]"), this);
        auto* cancel = new QPushButton(QStringLiteral("取消[&C]"), this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_number);
        layout->addWidget(name);
        layout->addWidget(save);
        layout->addWidget(cancel);
        // A refused or failed Submit leaves the dialog open with a result other than Accepted, and
        // typeAndSave relies on that to press cancel.
        connect(save, &QPushButton::clicked, this, [this] {
            if (Submit())
                accept();
        });
        connect(cancel, &QPushButton::clicked, this, [this] { CloseForm(); });
    }

protected:
    void FormShow() override { EntityManager()->SetNumberEdit(m_number); }
    // Adds a follow-up to every record this form saves. It logs the key in Tst_Log and, with
    // failFollowUp set, throws afterwards, so the test can check that the log insert is undone
    // too.
    void PrepareSave(TEntityRecord& record) override
    {
        IZqDbConnection* connection = EntityManager()->Connection();
        record.followUps << [connection](const QVariant& key) {
            connection->ExecuteNonQuery(QStringLiteral("insert into Tst_Log (Note) values (?)"), {key},
                                        false);
            if (failFollowUp)
                throw TRefusal(QStringLiteral("后续写入被拒绝"));
        };
    }

private:
    QLineEdit* m_number;
};

// Shows the dialog, types the name and presses save; when the dialog stays open it is cancelled.
std::function<int(QDialog*)> typeAndSave(const QString& name)
{
    // Returns the dialog's result, which is Accepted only when the save succeeded. After a refusal
    // the dialog is cancelled, so no window is left for cleanup to catch.
    return [name](QDialog* dialog) {
        dialog->show();
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("NAMEW"));
        UserEvents::RetypeText(edit, name);
        QTest::mouseClick(UserEvents::ButtonByText(dialog, QStringLiteral("保存[&S]")), Qt::LeftButton);
        if (dialog->result() != QDialog::Accepted)
            QTest::mouseClick(UserEvents::ButtonByText(dialog, QStringLiteral("取消[&C]")), Qt::LeftButton);
        dialog->hide();
        return dialog->result();
    };
}

struct ContractDatabase : TestDatabase
{
    DataSet list;

    ContractDatabase()
    {
        QVERIFY_SQL(
            Db().Run(QStringLiteral("create table Tst_Contract (Contract_ID INTEGER NOT NULL PRIMARY KEY, "
                                    "CONTRACT_NO VARCHAR(20), NAME VARCHAR(50) COLLATE NOCASE)")));
        QVERIFY_SQL(Db().Run(QStringLiteral("create table Tst_Log (Note VARCHAR(20))")));
        // Rule HT has prefix HT, length 4 and LastNumber 0, so the first saved contract gets
        // HT0001 and the second HT0002.
        QVERIFY_SQL(Db().Run(
            QStringLiteral("insert into ZQS_APP_Numbering (Numbering_ID, Numbering_Flag, Numbering_Prefix, "
                           "DateFormatString, Numbering_Cycle, LastNumber, NumberLength, Patchery) "
                           "values (900, 'HT', 'HT', '', 0, 0, 4, 1)")));
        // kCaption's section checks NAME for duplicates and carries the delete prompt. The other
        // section's table entry carries ';drop' and must be refused before any dialog.
        WriteFile(
            QStringLiteral("Config/EntityParams.ini"),
            QStringLiteral("[合同管理]\n表名=Tst_Contract\n主键=Contract_ID\n删除提示=删除该合同?\n"
                           "编号标识=HT\n检查是否相同字段=NAME\n\n[坏的]\n表名=Tst_Contract;drop\n主键=ID\n")
                .toUtf8());
        list.SetConnection(&Db());
        list.SetSQL(QStringLiteral("select * from Tst_Contract order by Contract_ID"));
        list.Open();
    }

    // Returns CreateEntityManager's result, which for an added contract is its new key.
    int Add(const QString& name)
    {
        Messages().dialogHandler = typeAndSave(name);
        return TEntityManager::CreateEntityManager<ContractForm>(faAdd, kCaption, &list);
    }
    QVariant LastNumber()
    {
        return Db().Scalar(
            QStringLiteral("select LastNumber from ZQS_APP_Numbering where Numbering_Flag='HT'"));
    }
};

} // namespace

class tst_entitymanager : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }

    void addEditDelete()
    {
        ContractDatabase f;
        const int key = f.Add(QStringLiteral("甲方"));
        // When something was shown, QVERIFY2 prints the last message in the failure report.
        QVERIFY2(f.Messages().shown.isEmpty(), qPrintable(f.Messages().LastText()));
        QCOMPARE(f.list.RecordCount(), 1);
        QCOMPARE(f.list.Value(QStringLiteral("Contract_ID")).toInt(), key);
        QCOMPARE(f.list.Value(QStringLiteral("CONTRACT_NO")).toString(), QStringLiteral("HT0001"));
        QCOMPARE(f.list.Value(QStringLiteral("NAME")).toString(), QStringLiteral("甲方"));
        QCOMPARE(f.Db().ExecuteString(QStringLiteral("select Note from Tst_Log")), QString::number(key));

        // A duplicate is refused before a number is drawn.
        f.Add(QStringLiteral("甲方"));
        QCOMPARE(f.Messages().LastText(), QStringLiteral("对不起，已存在〖甲方〗的资料!"));
        QCOMPARE(f.LastNumber().toInt(), 1);
        QCOMPARE(f.list.RecordCount(), 1);

        // A failing follow-up write undoes the record, its number and what it wrote.
        ContractForm::failFollowUp = true;
        f.Add(QStringLiteral("乙方"));
        // The flag is reset at once because it is static; otherwise every later add, here and in
        // other tests, would fail.
        ContractForm::failFollowUp = false;
        QCOMPARE(f.list.RecordCount(), 1);
        QCOMPARE(f.LastNumber().toInt(), 1);
        // There is one log row, from the first add; the failed add's row is gone with it.
        QCOMPARE(f.Db().ExecuteString(QStringLiteral("select count(*) from Tst_Log")), QStringLiteral("1"));
        // The retry succeeds and gets HT0002, since the failed attempt left LastNumber at 1.
        f.Add(QStringLiteral("乙方"));
        QCOMPARE(f.list.RecordCount(), 2);
        f.list.Last();
        QCOMPARE(f.list.Value(QStringLiteral("CONTRACT_NO")).toString(), QStringLiteral("HT0002"));

        // Edit: renaming to a name another record holds is refused; to a free one it is saved.
        f.list.First();
        // Cleared so that the next LastText check sees only messages from this edit.
        f.Messages().Clear();
        f.Messages().dialogHandler = typeAndSave(QStringLiteral("乙方"));
        // Even a refused edit returns the key of the row being edited.
        QCOMPARE(TEntityManager::CreateEntityManager<ContractForm>(faEdit, kCaption, &f.list), key);
        QCOMPARE(f.Messages().LastText(), QStringLiteral("对不起，已存在〖乙方〗的资料!"));
        f.Messages().dialogHandler = typeAndSave(QStringLiteral("丙方"));
        TEntityManager::CreateEntityManager<ContractForm>(faEdit, kCaption, &f.list);
        QCOMPARE(f.list.Value(QStringLiteral("NAME")).toString(), QStringLiteral("丙方"));
        // An edit keeps the number issued when the row was added.
        QCOMPARE(f.list.Value(QStringLiteral("CONTRACT_NO")).toString(), QStringLiteral("HT0001"));

        // Delete asks first.
        f.Messages().answers << QMessageBox::No;
        // Answering No leaves both records.
        TEntityManager::CreateEntityManager<ContractForm>(faDelete, kCaption, &f.list);
        QCOMPARE(f.list.RecordCount(), 2);
        f.Messages().answers << QMessageBox::Yes;
        TEntityManager::CreateEntityManager<ContractForm>(faDelete, kCaption, &f.list);
        QCOMPARE(f.Messages().shown.last().text, QStringLiteral("删除该合同?"));
        QCOMPARE(f.list.RecordCount(), 1);
        // The first record, renamed above, was the current row and is the one deleted, which
        // leaves 乙方.
        QCOMPARE(f.list.Value(QStringLiteral("NAME")).toString(), QStringLiteral("乙方"));
    }

    void cancelledAddAndBadSection()
    {
        ContractDatabase f;
        f.Messages().dialogHandler = [](QDialog* dialog) {
            dialog->show();
            QTest::mouseClick(UserEvents::ButtonByText(dialog, QStringLiteral("取消[&C]")), Qt::LeftButton);
            dialog->hide();
            return dialog->result();
        };
        const int key = TEntityManager::CreateEntityManager<ContractForm>(faAdd, kCaption, &f.list);
        QVERIFY(key > 0); // the key drawn when the dialog opened
        // The dialect's next key is one past the cancelled add's key, so the draw was not given
        // back. The cancelled add issued no contract number, so LastNumber stays 0.
        QCOMPARE(
            f.Db().GetDialect()->GetID(QStringLiteral("Contract_ID"), QStringLiteral("Tst_Contract")).toInt(),
            key + 1);
        QCOMPARE(f.LastNumber().toInt(), 0);

        // Cleared so that the check below sees only dialogs from the misconfigured add.
        f.Messages().dialogsShown.clear();
        TEntityManager::CreateEntityManager<ContractForm>(faAdd, QStringLiteral("坏的"), &f.list);
        QVERIFY(f.Messages().dialogsShown.isEmpty());
        QCOMPARE(f.Messages().LastText(),
                 QStringLiteral("对不起，实体参数〖坏的〗的表名、主键或检查字段不正确!"));
    }
};

QTEST_MAIN(tst_entitymanager)
#include "tst_entitymanager.moc"
