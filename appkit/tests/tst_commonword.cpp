/*
 * Tests the common-phrase feature against a fresh TestDatabase in each test. It checks that
 * installed categories have phrases and that the memo control builds its phrase menu only once a
 * hint names a category. It checks that the picker returns the checked phrases in list order and
 * how the memo applies them, and that an empty category leaves the memo alone. It also drives the
 * manager window through adding, editing and deleting rows. Dialogs never wait for a user: each
 * one is handed to Messages().dialogHandler, and answers queued in Messages() reply to message
 * boxes.
 */
#include "ControlProps.h"
#include "DataSet.h"
#include "TCommonWord.h"
#include "TCommonWordMemo.h"
#include "TDBAction.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmCommonWord_Main.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTest>

namespace {

// Category used both by the rows the picker tests insert and by the hints set on memo controls.
const QString kType = QStringLiteral("测试用语");

// Writes one phrase row directly with bound parameters, bypassing the manager, so tests control
// both the ID and the sort order.
void insertPhrase(TDBAction& db, int id, const QString& type, const QString& phrase, int order)
{
    QVERIFY_SQL(
        db.Run(QStringLiteral("insert into ZQS_APP_CommonWord (CommonWord_ID, CommonWord_Type, CommonWord, "
                              "CommonWord_Order) values (?,?,?,?)"),
               {id, type, phrase, order}));
}

// Checks the picker's rows given by text and leaves it by `finish`.
std::function<int(QDialog*)> pick(const QStringList& texts,
                                  const std::function<void(TfrmCommonWord_Select*)>& finish)
{
    // A dialog that is not the picker is rejected untouched. Otherwise the dialog's result after
    // `finish` is what the code that opened it receives.
    return [texts, finish](QDialog* dialog) {
        auto* picker = qobject_cast<TfrmCommonWord_Select*>(dialog);
        if (!picker)
            return int(QDialog::Rejected);
        // Matching is by text, so the order of `texts` does not matter: the first data row names
        // the third phrase before the first, yet expects list order.
        for (int row = 0; row < picker->List()->count(); ++row) {
            QListWidgetItem* item = picker->List()->item(row);
            if (texts.contains(item->text()))
                item->setCheckState(Qt::Checked);
        }
        finish(picker);
        return picker->result();
    };
}

// Returns each row as "phrase/order", sorted by order and then by ID, so one comparison covers
// both text and order; an empty phrase with order 7 reads "/7".
QStringList phrasesOf(TDBAction& db, const QString& type)
{
    QStringList rows;
    auto query = db.Query(QStringLiteral("select CommonWord, CommonWord_Order from ZQS_APP_CommonWord where "
                                         "CommonWord_Type=? order by CommonWord_Order, CommonWord_ID"),
                          {type});
    while (query->next())
        rows << query->value(0).toString() + u'/' + query->value(1).toString();
    return rows;
}

} // namespace

class tst_commonword : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function and fails if any window is still open, so each test must
    // close every dialog it opens.
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }

    void installedCategoriesHavePhrases()
    {
        TestDatabase folder;
        // The category name doubles as the failure message, so a failure names the category that
        // came back empty.
        for (const char* type : {"审批意见", "验收用语", "迁户说明用语", "日结说明用语"})
            QVERIFY2(!TCommonWord::Phrases(QString::fromUtf8(type)).isEmpty(), type);
    }

    // Without a hint there is no phrase menu. With one, the menu has exactly two actions, phrases
    // and clear, and a later call returns the same menu object instead of building a new one.
    void memoWithoutHintHasOrdinaryMenu()
    {
        TCommonWordMemo memo;
        QVERIFY(!memo.PhraseMenu());
        ControlProps::SetHint(&memo, kType);
        QMenu* menu = memo.PhraseMenu();
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("常用语 (&w)"));
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("清空 (&c)"));
        QCOMPARE(memo.PhraseMenu(), menu);
    }

    void pick_data()
    {
        QTest::addColumn<QStringList>("checked");
        // `leave` selects how `finish` leaves the picker: 0 calls Choose, 1 calls Cancel, and any
        // other value calls reject() as closing the window would.
        QTest::addColumn<int>("leave"); // 0 选中, 1 取消, 2 window button
        // `result` is SelectCommonWord's return: each checked phrase followed by CRLF, in list
        // order, or empty. `memo` is the memo text afterwards: the phrases joined by single
        // newlines replace the typed text, and an empty result leaves it as typed.
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("memo");

        const QString typed = QStringLiteral("已输入的文字");
        QTest::newRow("two phrases in list order")
            << QStringList{QStringLiteral("第三"), QStringLiteral("第一")} << 0
            << QStringLiteral("第一\r\n第三\r\n") << QStringLiteral("第一\n第三");
        QTest::newRow("cancelled keeps typed text")
            << QStringList{QStringLiteral("第一")} << 1 << QString() << typed;
        // Closing by the window button still returns what is checked, unlike Cancel.
        QTest::newRow("window button returns checked")
            << QStringList{QStringLiteral("第二")} << 2 << QStringLiteral("第二\r\n")
            << QStringLiteral("第二");
        QTest::newRow("nothing checked keeps typed text") << QStringList{} << 0 << QString() << typed;
    }

    void pick()
    {
        QFETCH(QStringList, checked);
        QFETCH(int, leave);
        QFETCH(QString, result);
        QFETCH(QString, memo);

        TestDatabase folder;
        // Inserted out of order: the list follows CommonWord_Order.
        insertPhrase(folder.Db(), 9001, kType, QStringLiteral("第三"), 3);
        insertPhrase(folder.Db(), 9002, kType, QStringLiteral("第一"), 1);
        insertPhrase(folder.Db(), 9003, kType, QStringLiteral("第二"), 2);
        // A row in another category must not appear in the picker, so the list holds exactly three
        // items.
        insertPhrase(folder.Db(), 9004, QStringLiteral("别的用语"), QStringLiteral("别的"), 1);

        auto finish = [leave](TfrmCommonWord_Select* picker) {
            if (leave == 0)
                picker->Choose();
            else if (leave == 1)
                picker->Cancel();
            else
                picker->reject();
        };
        // The same handler serves SelectCommonWord and the memo's menu action below, since both
        // open the picker with the same rows.
        folder.Messages().dialogHandler = ::pick(checked, finish);
        TCommonWord words;
        QCOMPARE(words.SelectCommonWord(kType), result);
        // Exactly one dialog was shown, recorded under the category name.
        QCOMPARE(folder.Messages().dialogsShown, QStringList{kType});

        TCommonWordMemo control;
        ControlProps::SetHint(&control, kType);
        control.setPlainText(QStringLiteral("已输入的文字"));
        // Action 0 opens the picker again through the same handler. Action 1 then clears the memo,
        // whatever the row left in it.
        control.PhraseMenu()->actions().at(0)->trigger();
        QCOMPARE(control.toPlainText(), memo);
        control.PhraseMenu()->actions().at(1)->trigger();
        QVERIFY(control.toPlainText().isEmpty());
    }

    void categoryWithoutPhrases()
    {
        TestDatabase folder;
        bool stayed = false;
        folder.Messages().dialogHandler = [&](QDialog* dialog) {
            auto* picker = qobject_cast<TfrmCommonWord_Select*>(dialog);
            picker->Choose();
            // Choose on an empty list must not accept: `stayed` is true only if the result is
            // still 0 and the list is empty. reject() then closes the dialog so cleanup finds no
            // window.
            stayed = picker->result() == 0 && picker->List()->count() == 0;
            picker->reject();
            return picker->result();
        };
        TCommonWordMemo memo;
        ControlProps::SetHint(&memo, QStringLiteral("无此类型"));
        memo.setPlainText(QStringLiteral("原文"));
        memo.PickPhrases();
        QVERIFY(stayed);
        QCOMPARE(memo.toPlainText(), QStringLiteral("原文"));
    }

    // Add, edit and delete through the manager; a category only the table holds is offered.
    void manager()
    {
        TestDatabase folder;
        // The option list names two categories in order, and a third category exists only as a
        // table row.
        folder.WriteFile(QStringLiteral("Config/OptionList.ini"),
                         QStringLiteral("[常用语类型]\n审批意见=\n%1=\n").arg(kType).toUtf8());
        insertPhrase(folder.Db(), 9001, QStringLiteral("只在表中"), QStringLiteral("甲"), 1);

        TfrmCommonWord_Main manager;
        manager.InitTypes();
        QComboBox* types = manager.Types();
        // Option-list categories come first, with the first one selected. The table-only category
        // is appended after them (index above 0).
        QCOMPARE(types->itemText(0), QStringLiteral("审批意见"));
        QCOMPARE(types->currentText(), QStringLiteral("审批意见"));
        QVERIFY(types->findText(QStringLiteral("只在表中")) > 0);
        QCOMPARE(types->findText(QStringLiteral("审批意见"), Qt::MatchExactly), 0);
        // findText returns the first match, so it equals `i` only if no earlier item has the same
        // text, which proves each category appears once.
        for (int i = 0; i < types->count(); ++i)
            QCOMPARE(types->findText(types->itemText(i)), i); // each category once

        types->setCurrentText(kType);
        // This database is new to this test, so the category holds no rows yet.
        QVERIFY(manager.List()->IsEmpty());

        auto addPhrase = [&](const QString& text, int order) {
            // Fills the add dialog and accepts only if Confirm succeeds. AddPhrase stores the row
            // under the category currently selected.
            folder.Messages().dialogHandler = [text, order](QDialog* dialog) {
                auto* add = qobject_cast<TfrmCommonWord_Add*>(dialog);
                add->Phrase()->setPlainText(text);
                add->Order()->setValue(order);
                return add->Confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
            };
            manager.AddPhrase();
        };
        addPhrase(QStringLiteral("后"), 5);
        addPhrase(QStringLiteral("前"), 2);
        addPhrase(QString(), 7); // an empty phrase is accepted
        // Rows come back by order, not by insertion: 2, 5, 7.
        QCOMPARE(phrasesOf(folder.Db(), kType),
                 (QStringList{QStringLiteral("前/2"), QStringLiteral("后/5"), QStringLiteral("/7")}));

        // Edit the first row: it keeps its key and category.
        manager.List()->First();
        // The ID is kept so the edit can be checked to update this same row rather than insert a
        // new one.
        const qint64 id = manager.List()->Value(QStringLiteral("CommonWord_ID")).toLongLong();
        folder.Messages().dialogHandler = [](QDialog* dialog) {
            auto* add = qobject_cast<TfrmCommonWord_Add*>(dialog);
            // QCOMPARE returns from the enclosing function on failure, and this handler must
            // return int, so the check is wrapped in a void lambda that absorbs that return.
            [&] { QCOMPARE(add->Phrase()->toPlainText(), QStringLiteral("前")); }();
            add->Phrase()->setPlainText(QStringLiteral("最后"));
            add->Order()->setValue(9);
            return add->Confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        manager.EditPhrase();
        // Order 9 moves the edited row to the end of the list.
        QCOMPARE(phrasesOf(folder.Db(), kType),
                 (QStringList{QStringLiteral("后/5"), QStringLiteral("/7"), QStringLiteral("最后/9")}));
        QCOMPARE(
            folder.Db()
                .Scalar(QStringLiteral("select CommonWord from ZQS_APP_CommonWord where CommonWord_ID=?"),
                        {id})
                .toString(),
            QStringLiteral("最后"));

        // Delete answered No, then Yes.
        manager.List()->First();
        folder.Messages().answers << QMessageBox::No;
        manager.DeletePhrase();
        // Answering No deletes nothing.
        QCOMPARE(phrasesOf(folder.Db(), kType).size(), 3);
        folder.Messages().answers << QMessageBox::Yes;
        manager.DeletePhrase();
        // The last message shown is the delete confirmation itself, so Yes answered that question.
        QCOMPARE(folder.Messages().LastText(), QStringLiteral("您是否确定删除该预定义?"));
        QCOMPARE(phrasesOf(folder.Db(), kType),
                 (QStringList{QStringLiteral("/7"), QStringLiteral("最后/9")}));
    }
};

QTEST_MAIN(tst_commonword)
#include "tst_commonword.moc"
