/*
 * Tests TZqDateEdit, a date or date-and-time edit with a check box. The data-driven setText test
 * first gives the edit a known date, then calls SetText and checks the result, Checked() and
 * Text() against each row. The check-box test checks that unchecking empties and disables the
 * edit, and that checking it again brings back the date it held before.
 */
#include "TZqDateEdit.h"
#include "TestWindows.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QTest>

class TestZqDateEdit : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void setText_data();
    void setText();
    void checkBoxEmptiesAndRestores();
};

// Qt Test calls cleanup after every test function, so each test is checked on its own for windows
// it leaves open.
void TestZqDateEdit::cleanup()
{
    QVERIFY_NO_WINDOW_LEFT();
}

// Columns of each row: whether the edit shows a time, the text given, SetText's expected result,
// whether the edit should then be checked, and its expected Text(). A refused input leaves the
// preset 2000-01-01. Empty text and "NULL" are both accepted, and both uncheck the edit.
void TestZqDateEdit::setText_data()
{
    QTest::addColumn<bool>("withTime");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("text");

    QTest::newRow("date") << false << "2024-03-05" << true << true << "2024-03-05";
    QTest::newRow("short date is that date") << false << "2024-3-5" << true << true << "2024-03-05";
    QTest::newRow("date and time on a date edit")
        << false << "2024-03-05 10:11:12" << true << true << "2024-03-05";
    QTest::newRow("date on a date and time edit")
        << true << "2024-3-5" << true << true << "2024-03-05 00:00:00";
    QTest::newRow("date and time") << true << "2024-03-05 8:05" << true << true << "2024-03-05 08:05:00";
    QTest::newRow("empty unchecks") << false << "" << true << false << "";
    QTest::newRow("null unchecks") << true << "NULL" << true << false << "";
    QTest::newRow("no date leaves it") << false << "05.03.2024" << false << true << "2000-01-01";
    QTest::newRow("impossible date leaves it") << false << "2024-02-30" << false << true << "2000-01-01";
}

void TestZqDateEdit::setText()
{
    QFETCH(bool, withTime);
    QFETCH(QString, input);
    QFETCH(bool, accepted);
    QFETCH(bool, checked);
    QFETCH(QString, text);

    TZqDateEdit edit;
    edit.SetWithTime(withTime);
    // A known value set before SetText lets the refused rows show that a bad input changes
    // nothing.
    edit.SetDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    QCOMPARE(edit.SetText(input), accepted);
    QCOMPARE(edit.Checked(), checked);
    QCOMPARE(edit.Text(), text);
}

void TestZqDateEdit::checkBoxEmptiesAndRestores()
{
    TZqDateEdit edit;
    edit.SetDate(QDate(2024, 3, 5));
    QVERIFY(edit.Editor()->isEnabled());
    edit.CheckBox()->click();
    QVERIFY(!edit.Checked());
    QVERIFY(!edit.Editor()->isEnabled());
    QCOMPARE(edit.Text(), QString());
    edit.CheckBox()->click();
    QCOMPARE(edit.Text(), QStringLiteral("2024-03-05"));

    // A date typed into the editor is the edit's date.
    edit.Editor()->setDate(QDate(2025, 12, 31));
    QCOMPARE(edit.Date(), QDate(2025, 12, 31));
}

QTEST_MAIN(TestZqDateEdit)
#include "tst_zqdateedit.moc"
