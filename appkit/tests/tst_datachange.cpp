/*
 * Tests TZqDataChange, which edits one column of one record and writes an audit row to
 * Zq_Db_DataChange for each saved change. The columns come from Config/Search.ini, where each
 * object-type section maps an item to a COLUMN$TYPE pair. Each test builds a Subscriber database
 * holding key 5, writes the ini, sets the object type and then the key, and calls SaveChange or
 * the dialog tool. Refusals are captured by RefusalOf and compared word for word. After each call
 * the test checks the column, the audit table and that no transaction is left open.
 */
#include "DataSet.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TZqDataChange.h"
#include "TestDatabase.h"
#include "TestRefusal.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmDataChange.h"
#include "UserEvents.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Section 测试 covers the cases the tests need: a missing column (NO_SUCH), the key column itself,
// and a column name carrying a semicolon. Section 空的 has a table and a key but no items.
const QByteArray kSearchIni =
    QStringLiteral("[测试]\nTBNAME=DEZU_YW_YHGL\nKEYFILE=YHGL_ID\n"
                   "姓名=YH_NAME$STRING\n编号=YHGL_ID$INTEGER\n不存在=NO_SUCH$STRING\n"
                   "端数=BZCS$INTEGER\n日期=BZ_DATE$DATE\n余额=YE$MONEY\n"
                   "坏名=YH_NAME;drop$STRING\n\n[空的]\nTBNAME=DEZU_YW_YHGL\nKEYFILE=YHGL_ID\n")
        .toUtf8();

// Fixture database with one subscriber of key 5, the key every test here passes to SetKeyValue.
struct Subscriber : TestDatabase
{
    Subscriber()
    {
        // Fixed starting values: LXDH '123' is the old value the dialog test expects in the audit
        // row, and YH_NAME is the value refused saves must leave in place.
        QVERIFY_SQL(Db().Run(
            QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, LXDH, BZCS, BZ_DATE, STATE) "
                           "values (5, '000001', '张三', '123', 2, '2024-01-01', 1)")));
    }
    QString Value(const QString& column)
    {
        // Reads the column as text, so stored values compare in their stored form, e.g.
        // "2024-02-03" or "12.5".
        return Db().ExecuteString(QStringLiteral("select %1 from DEZU_YW_YHGL where YHGL_ID=5").arg(column));
    }
    int AuditRows()
    {
        // Counts every audit row, whatever its key, so 0 means no save wrote anything.
        return Db().ExecuteString(QStringLiteral("select count(*) from Zq_Db_DataChange")).toInt();
    }
};

// Operator, date and remark are fixed so the change test can check them back in the audit row; the
// second field is left empty.
TZqDataChange::Change changeOf(const QString& item, const QString& value)
{
    return {item, QString(), value, QStringLiteral("admin"), QDate(2024, 5, 17), QStringLiteral("更正")};
}

} // namespace

class tst_datachange : public QObject
{
    Q_OBJECT
private slots:
    // Each test must close any window it opened.
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }

    void items()
    {
        Subscriber f;
        f.WriteFile(QStringLiteral("Config/Search.ini"), kSearchIni);
        TZqDataChange dc;
        dc.SetObjType(QStringLiteral("测试"));
        // Items keep the section's order: 姓名 is the first item of 测试.
        QCOMPARE(dc.BgxmList().first(), QStringLiteral("姓名"));
        dc.SetObjType(QStringLiteral("空的"));
        QVERIFY(dc.BgxmList().isEmpty());
        // Splits at $: the name is the part before it and the type is upper-cased ("integer" gives
        // "INTEGER"). Without a $ the name is empty.
        QCOMPARE(TZqDataChange::GetXmFileName(QStringLiteral("BZCS$integer")), QStringLiteral("BZCS"));
        QCOMPARE(TZqDataChange::GetXmFileType(QStringLiteral("BZCS$integer")), QStringLiteral("INTEGER"));
        QCOMPARE(TZqDataChange::GetXmFileName(QStringLiteral("BZCS")), QString());
    }

    void change_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::addColumn<QString>("message");

        QTest::newRow("text") << "姓名"
                              << "李四"
                              << "YH_NAME"
                              << "李四"
                              << "";
        // " 3 " is stored as "3", so integers are trimmed before they are written.
        QTest::newRow("integer") << "端数"
                                 << " 3 "
                                 << "BZCS"
                                 << "3"
                                 << "";
        // A date with one-digit month and day is stored padded, as 2024-02-03.
        QTest::newRow("date") << "日期"
                              << "2024-2-3"
                              << "BZ_DATE"
                              << "2024-02-03"
                              << "";
        // "12.50" reads back as "12.5", so money is stored as a number, not as the typed text.
        QTest::newRow("money") << "余额"
                               << "12.50"
                               << "YE"
                               << "12.5"
                               << "";
        // 编号 maps to YHGL_ID, the section's KEYFILE, so it is refused.
        QTest::newRow("key column") << "编号"
                                    << "6"
                                    << "YHGL_ID"
                                    << ""
                                    << "对不起，〖编号〗是记录的主键，不能修改！";
        // The column given here is only used to check that the row kept its name.
        QTest::newRow("no such column")
            << "不存在"
            << "x"
            << "YH_NAME"
            << ""
            << "对不起，表〖DEZU_YW_YHGL〗中没有〖NO_SUCH〗字段，不能修改〖不存在〗！";
        QTest::newRow("integer refuses text") << "端数"
                                              << "三"
                                              << "BZCS"
                                              << ""
                                              << "对不起，〖端数〗须为整数！";
        QTest::newRow("date refuses a wrong date") << "日期"
                                                   << "2024-13-01"
                                                   << "BZ_DATE"
                                                   << ""
                                                   << "对不起，〖日期〗须为日期，格式为 yyyy-MM-dd！";
        QTest::newRow("money refuses text") << "余额"
                                            << "12元"
                                            << "YE"
                                            << ""
                                            << "对不起，〖余额〗须为数字！";
        // 51 characters, one over the 50 the message names.
        QTest::newRow("text too long") << "姓名" << QString(51, u'长') << "YH_NAME"
                                       << ""
                                       << "对不起，〖姓名〗最多 50 个字！";
    }

    // A saved change writes the value and its audit row; a refused one writes neither.
    void change()
    {
        QFETCH(QString, item);
        QFETCH(QString, value);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, message);

        Subscriber f;
        f.WriteFile(QStringLiteral("Config/Search.ini"), kSearchIni);
        const QString before = f.Value(column);
        TZqDataChange dc;
        dc.SetObjType(QStringLiteral("测试"));
        dc.SetKeyValue(QStringLiteral("5"));
        TZqDataChange::Change c = changeOf(item, value);
        // The item whose column does not exist takes its old value from 姓名 instead.
        c.OldValue = dc.GetXmData(item.startsWith(u'不') ? QStringLiteral("姓名") : item);
        // RefusalOf returns the refusal message, or an empty string when the save went through.
        const QString refusal = RefusalOf([&dc, &c] { dc.SaveChange(c); });
        // Rows with an expected stored value must save; rows with an empty one must be refused.
        QCOMPARE(refusal.isEmpty(), !stored.isEmpty());
        // The operation shows nothing: the dialog shows the refusal after the rollback.
        QVERIFY(f.Messages().shown.isEmpty());
        // Whether the save went through or was refused, the transaction must be closed.
        QVERIFY(!f.Db().InTransaction());
        if (!refusal.isEmpty()) {
            QCOMPARE(refusal, message);
            QCOMPARE(f.Value(column), before);
            QCOMPARE(f.AuditRows(), 0);
            return;
        }
        QVERIFY(f.Messages().shown.isEmpty());
        QCOMPARE(f.Value(column), stored);
        // Exactly one audit row is expected. NR_NEW holds the value as typed (" 3 " untrimmed),
        // while the column holds its normalised form.
        const auto audit = f.Db().Query(QStringLiteral(
            "select ObjType, ObjID, BGXM, NR_OLD, NR_NEW, JBR, JB_DATE, REMARK from Zq_Db_DataChange"));
        QVERIFY(audit->next());
        QCOMPARE(audit->value(0).toString(), QStringLiteral("测试"));
        QCOMPARE(audit->value(1).toInt(), 5);
        QCOMPARE(audit->value(2).toString(), item);
        // NR_OLD must equal the column as read before the save.
        QCOMPARE(audit->value(3).toString(), before);
        QCOMPARE(audit->value(4).toString(), value);
        QCOMPARE(audit->value(5).toString(), QStringLiteral("admin"));
        QCOMPARE(audit->value(6).toString(), QStringLiteral("2024-05-17"));
        QCOMPARE(audit->value(7).toString(), QStringLiteral("更正"));
        QVERIFY(!audit->next());
    }

    void badDefinitionAndFailedAudit()
    {
        Subscriber f;
        f.WriteFile(QStringLiteral("Config/Search.ini"), kSearchIni);
        TZqDataChange dc;
        dc.SetObjType(QStringLiteral("测试"));
        dc.SetKeyValue(QStringLiteral("5"));
        // The column name of 坏名 contains ";drop", so the save fails with a database error rather
        // than a refusal, and the name is unchanged.
        QVERIFY_THROWS_EXCEPTION(TDbError,
                                 dc.SaveChange(changeOf(QStringLiteral("坏名"), QStringLiteral("x"))));
        QCOMPARE(f.Value(QStringLiteral("YH_NAME")), QStringLiteral("张三"));

        // The audit row cannot be written: the value is not changed either.
        QVERIFY_SQL(
            f.Db().Run(QStringLiteral("alter table Zq_Db_DataChange rename to Zq_Db_DataChange_Old")));
        QVERIFY_THROWS_EXCEPTION(TDbError,
                                 dc.SaveChange(changeOf(QStringLiteral("姓名"), QStringLiteral("李四"))));
        QCOMPARE(f.Value(QStringLiteral("YH_NAME")), QStringLiteral("张三"));

        // A record that is gone is not "changed".
        QVERIFY_SQL(
            f.Db().Run(QStringLiteral("alter table Zq_Db_DataChange_Old rename to Zq_Db_DataChange")));
        // No subscriber has key 6.
        dc.SetKeyValue(QStringLiteral("6"));
        QCOMPARE(
            RefusalOf([&dc] { dc.SaveChange(changeOf(QStringLiteral("姓名"), QStringLiteral("李四"))); }),
            QStringLiteral("对不起，没有找到要修改的记录！"));
        // None of the three failed saves left an audit row.
        QCOMPARE(f.AuditRows(), 0);
    }

    // The dialog over the installed subscriber items: pick an item, type, save, leave.
    void dialogChangesItem()
    {
        Subscriber f;
        // An open dataset on the subscriber table, so the test can check below that the dialog
        // refreshed it after saving.
        DataSet list(&f.Db(), nullptr);
        list.SetSQL(QStringLiteral("select * from DEZU_YW_YHGL"));
        list.Open();
        TZqDataChange dc;
        dc.SetObjType(QStringLiteral("用户资料变更"));
        dc.SetDataSet(&list);
        dc.SetKeyValue(QStringLiteral("5"));
        // Replaces the dialog's modal run: it receives the dialog, drives it as the operator would
        // and returns its result code.
        f.Messages().dialogHandler = [](QDialog* dialog) {
            dialog->show();
            auto* items = dialog->findChild<QListWidget*>(QStringLiteral("lbBgxm"));
            const QList<QListWidgetItem*> phone =
                items->findItems(QStringLiteral("联系电话"), Qt::MatchExactly);
            // Without exactly one 联系电话 item the dialog is rejected, so the checks below fail
            // instead of crashing.
            if (phone.size() != 1)
                return int(QDialog::Rejected);
            QTest::mouseClick(items->viewport(), Qt::LeftButton, {},
                              items->visualItemRect(phone[0]).center());
            auto* memoNew = dialog->findChild<QPlainTextEdit*>(QStringLiteral("mmNew"));
            UserEvents::RetypeText(memoNew, QStringLiteral("13900001111"));
            UserEvents::TypeText(dialog->findChild<QPlainTextEdit*>(QStringLiteral("mmRemark")),
                                 QStringLiteral("号码变了"));
            QTest::mouseClick(UserEvents::ButtonByText(dialog, QStringLiteral("保存[&S]")), Qt::LeftButton);
            // A lambda returning void lets QCOMPARE and QVERIFY return early inside a handler that
            // returns int. After the save, mmOldW shows the new number and mmNew is cleared, ready
            // for the next change.
            [&] {
                QCOMPARE(dialog->findChild<QPlainTextEdit*>(QStringLiteral("mmOldW"))->toPlainText(),
                         QStringLiteral("13900001111"));
                QVERIFY(memoNew->toPlainText().isEmpty());
            }();
            QTest::mouseClick(UserEvents::ButtonByText(dialog, QStringLiteral("退出[&C]")), Qt::LeftButton);
            dialog->hide();
            return dialog->result();
        };
        dc.DataChangeTool();
        // Exactly one dialog was shown, under the object type's title.
        QCOMPARE(f.Messages().dialogsShown, QStringList{QStringLiteral("用户资料变更")});
        QCOMPARE(f.Messages().LastText(), QStringLiteral("成功修改资料!"));
        QCOMPARE(f.Value(QStringLiteral("LXDH")), QStringLiteral("13900001111"));
        QCOMPARE(list.Value(QStringLiteral("LXDH")).toString(), QStringLiteral("13900001111"));
        // Old value, new value and remark joined into one string check the whole audit row at
        // once.
        QCOMPARE(f.Db().ExecuteString(
                     QStringLiteral("select NR_OLD||'>'||NR_NEW||':'||REMARK from Zq_Db_DataChange")),
                 QStringLiteral("123>13900001111:号码变了"));
    }
};

QTEST_MAIN(tst_datachange)
#include "tst_datachange.moc"
