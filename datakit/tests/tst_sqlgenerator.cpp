/*
 * Exercises TSQLGenerator, which holds columns tied to widgets, checks their values and builds
 * parameterised insert, update and delete statements. It also loads a row into the widgets with
 * ToControl and writes one through a data set with ToDataSet. The statement and check tests build
 * the columns by hand with addStatementColumns. The database tests let boundGenerator read the
 * columns from an empty query on TST_GEN and attach widgets named after each column plus W, in any
 * case. save follows a dialog's order: CheckValue, then the optional key, then StatementOf and
 * ExecuteSQL; messages are compared from the test folder's or the database's message log.
 */
#include "BinderTestUtil.h"
#include "DataSet.h"
#include "TColumnRules.h"
#include "TSQLGenerator.h"
#include "TZqDateEdit.h"
#include "TestDatabase.h"
#include "TestProgramFolder.h"
#include "TestWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace {

// The two DATETIME columns differ only in that PAY_TIME's name holds TIME, which
// columnsFromDeclaredTypes relies on; PHOTO is the blob that the generator leaves out.
const QString kCreateTable = QStringLiteral(
    "create table TST_GEN (ID INTEGER PRIMARY KEY, NAME VARCHAR(20) COLLATE NOCASE, AMOUNT NUMERIC(12,2), "
    "QTY INTEGER, DAY DATE, PAY_TIME DATETIME, STAMP DATETIME, FLAG INTEGER, KIND VARCHAR(10), NOTE TEXT, "
    "PHOTO BLOB)");

// The columns of the statement tables: the key, a text, a number, a date and a date and time.
void addStatementColumns(TSQLGenerator& generator, const QStringList& values)
{
    generator.SetTableName(QStringLiteral("TST_GEN"));
    generator.Columns().Add(QStringLiteral("ID"), dtNumber, QStringLiteral("编号"));
    generator.Columns().Add(QStringLiteral("NAME"), dtString, QStringLiteral("姓名"));
    generator.Columns().Add(QStringLiteral("AMOUNT"), dtNumber, QStringLiteral("金额"));
    generator.Columns().Add(QStringLiteral("DAY"), dtDate, QStringLiteral("日期"));
    generator.Columns().Add(QStringLiteral("PAY_TIME"), dtDateTime, QStringLiteral("时间"));
    // Values go to columns by position, so a shorter list leaves the later columns unset;
    // toDataSetWritesRow relies on this before it deletes the fifth column.
    for (int i = 0; i < values.size(); ++i)
        generator.Columns()[i]->SetValue(values.at(i));
}

// A dialog's controls named after the columns, in mixed case as forms name them.
struct Form
{
    // Owns every widget below; each is parented to it and is deleted with the Form.
    QWidget window;
    QLineEdit* name = new QLineEdit(&window);
    QLineEdit* amount = new QLineEdit(&window);
    QSpinBox* qty = new QSpinBox(&window);
    TZqDateEdit* day = new TZqDateEdit(&window);
    TZqDateEdit* payTime = new TZqDateEdit(&window);
    QCheckBox* flag = new QCheckBox(&window);
    QComboBox* kind = new QComboBox(&window);
    QPlainTextEdit* note = new QPlainTextEdit(&window);

    Form()
    {
        // The names mix case (NameW, amountw, Pay_TimeW) to check that SetAllControl ignores case;
        // ID has no widget, so the key stays a column value.
        name->setObjectName(QStringLiteral("NameW"));
        amount->setObjectName(QStringLiteral("amountw"));
        qty->setObjectName(QStringLiteral("QTYW"));
        // Widens QSpinBox's default maximum of 99.
        qty->setRange(0, 1000);
        day->setObjectName(QStringLiteral("DayW"));
        payTime->setObjectName(QStringLiteral("Pay_TimeW"));
        // The PAY_TIME picker carries a time, which roundTrip needs for 14:05:09.
        payTime->SetWithTime(true);
        flag->setObjectName(QStringLiteral("FLAGW"));
        kind->setObjectName(QStringLiteral("KINDW"));
        // roundTrip picks index 1 and expects its text, 郊区, to be stored and then shown again.
        kind->addItems({QStringLiteral("城区"), QStringLiteral("郊区")});
        note->setObjectName(QStringLiteral("NOTEW"));
    }
};

// Builds a generator over the form from the table's declared columns.
std::unique_ptr<TSQLGenerator> boundGenerator(TDBAction& db, Form& form, DataSet& rows)
{
    // The data set is opened on key 0, which matches no row, so that GetDataSetFields can read the
    // declared columns before SetAllControl attaches widgets to them.
    auto generator = std::make_unique<TSQLGenerator>(&form.window);
    rows.SetConnection(&db);
    rows.SetSQL(QStringLiteral("select * from TST_GEN where ID=?"), {0});
    rows.Open();
    generator->SetTableName(QStringLiteral("TST_GEN"));
    generator->SetDataSet(&rows);
    generator->GetDataSetFields();
    generator->SetAllControl();
    return generator;
}

// The dialogs' save: check, set the key, build, run in a transaction.
bool save(TDBAction& db, TSQLGenerator& generator, const QString& key)
{
    // An invalid form returns false before the key is set or any SQL runs; an empty key leaves the
    // key column's own value, as fixedValuesWithoutControls needs.
    if (!generator.CheckValue())
        return false;
    if (!key.isEmpty())
        generator.ColumnByName(QStringLiteral("id"))->SetValue(key);
    const SqlStatement statement = StatementOf(generator);
    // A negative ExecuteSQL result counts as failure.
    return db.ExecuteSQL(statement.Text, statement.Params, true) >= 0;
}

} // namespace

class TestSqlGenerator : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function, so a test that leaves a window open fails.
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }
    void statements_data();
    void statements();
    void validation_data();
    void validation();
    void invalidValueWritesNothing_data();
    void invalidValueWritesNothing();
    void fewerThanTwoColumnsPass();
    void failureFocusesControl();
    void checkedValuesAreTheOnesWritten();
    void noColumnsRaises();
    void namesMustBePlain();
    void unconvertibleValueRaises();
    void columnsFromDeclaredTypes();
    void roundTrip();
    void fixedValuesWithoutControls();
    void updateStoresEmptyAsNull();
    void shortDateShownAsThatDate();
    void shortTextThatIsNoDateShowsToday();
    void badDateRaisesWhenShown();
    void emptyDateTimeShowsUnchecked();
    void rowSourceMessages();
    void destroyedControlIsUnbound();
    void labelsAndButtonsAreRead();
    void toDataSetWritesRow();
};

// Each row gives the kind as an int, five values in addStatementColumns order, whether the
// condition is used, its text, and the exact SQL and parameters; statements binds 6 as the
// condition's parameter.
void TestSqlGenerator::statements_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("useCondition");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("params");

    const QString where = QStringLiteral("ID=?");
    // The condition text is empty, so there is no where clause; AMOUNT 12.50 binds as the number
    // 12.5.
    QTest::newRow("insert all") << int(ukInsert)
                                << QStringList{"1", "张三", "12.50", "2024-03-05", "2024-03-05 08:30:00"}
                                << true << QString()
                                << "insert into TST_GEN(ID,NAME,AMOUNT,DAY,PAY_TIME)  values(?,?,?,?,?)"
                                << "1 | '张三' | 12.5 | '2024-03-05' | '2024-03-05 08:30:00'";
    // An insert drops the columns whose values are empty.
    QTest::newRow("insert lists non-empty only") << int(ukInsert) << QStringList{"2", "", "7", "", ""} << true
                                                 << QString() << "insert into TST_GEN(ID,AMOUNT)  values(?,?)"
                                                 << "2 | 7";
    // The short date is padded to 2024-03-05, and a date alone in the date-and-time column gets
    // 00:00:00.
    QTest::newRow("insert short date and date alone as time")
        << int(ukInsert) << QStringList{"3", "李", "", "2024-3-5", "2024-3-5"} << true << QString()
        << "insert into TST_GEN(ID,NAME,DAY,PAY_TIME)  values(?,?,?,?)"
        << "3 | '李' | '2024-03-05' | '2024-03-05 00:00:00'";
    // Blanks and the word null in any case stay in the column list but bind NULL, unlike
    // TSQLControl, which binds blanks as text.
    QTest::newRow("insert blanks and null words bind NULL")
        << int(ukInsert) << QStringList{"4", "   ", "NULL", "null", "Null"} << true << QString()
        << "insert into TST_GEN(ID,NAME,AMOUNT,DAY,PAY_TIME)  values(?,?,?,?,?)"
        << "4 | NULL | NULL | NULL | NULL";
    // A negative decimal binds as a number.
    QTest::newRow("insert negative and scientific numbers")
        << int(ukInsert) << QStringList{"5", "", "-0.25", "", ""} << true << QString()
        << "insert into TST_GEN(ID,AMOUNT)  values(?,?)"
        << "5 | -0.25";
    // A modify names every column whatever its value, each empty value binds NULL, and the
    // condition's 6 comes last.
    QTest::newRow("modify lists every column")
        << int(ukModify) << QStringList{"6", "", "", "", ""} << true << where
        << "update TST_GEN set ID=?,NAME=?,AMOUNT=?,DAY=?,PAY_TIME=? where ID=?"
        << "6 | NULL | NULL | NULL | NULL | 6";
    // Text keeps its surrounding spaces, 1e3 binds as 1000, and 23:59 gains :00 seconds.
    QTest::newRow("modify keeps text as typed")
        << int(ukModify) << QStringList{"6", " 王 ", "1e3", "2024-12-31", "2024-12-31 23:59"} << true << where
        << "update TST_GEN set ID=?,NAME=?,AMOUNT=?,DAY=?,PAY_TIME=? where ID=?"
        << "6 | ' 王 ' | 1000 | '2024-12-31' | '2024-12-31 23:59:00' | 6";
    // With the condition off, neither the where clause nor its 6 is emitted.
    QTest::newRow("modify without condition")
        << int(ukModify) << QStringList{"6", "a", "1", "", ""} << false << where
        << "update TST_GEN set ID=?,NAME=?,AMOUNT=?,DAY=?,PAY_TIME=?"
        << "6 | 'a' | 1 | NULL | NULL";
    // where is added in front of a condition that lacks it, and a delete binds only the
    // condition's parameter.
    QTest::newRow("delete adds where") << int(ukDelete) << QStringList{"6", "", "x", "", ""} << true << where
                                       << "delete from TST_GEN where ID=?"
                                       << "6";
    // A condition that already starts with WHERE is used as it stands.
    QTest::newRow("delete keeps a leading where")
        << int(ukDelete) << QStringList{"6", "", "", "", ""} << true << QStringLiteral("WHERE ID=?")
        << "delete from TST_GEN WHERE ID=?"
        << "6";
    // A where inside a sub-query is not a leading one, so where is still added in front.
    QTest::newRow("delete with where inside a sub-query")
        << int(ukDelete) << QStringList{"6", "", "", "", ""} << true
        << QStringLiteral("ID in (select ID from TST_GEN where QTY=?)")
        << "delete from TST_GEN where ID in (select ID from TST_GEN where QTY=?)"
        << "6";
}

void TestSqlGenerator::statements()
{
    QFETCH(int, kind);
    QFETCH(QStringList, values);
    QFETCH(bool, useCondition);
    QFETCH(QString, condition);
    QFETCH(QString, text);
    QFETCH(QString, params);

    TSQLGenerator generator;
    addStatementColumns(generator, values);
    generator.SetUpdateKind(TUpdateKind(kind));
    generator.SetUseCondition(useCondition);
    // The condition is set even for inserts; the expected insert texts show that it is not used
    // there.
    generator.SetConditionExp(condition, {6});
    const SqlStatement statement = StatementOf(generator);
    QCOMPARE(statement.Text, text);
    QCOMPARE(DescribeParams(statement.Params), params);
}

void TestSqlGenerator::validation_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("message");

    // validation makes columns 0 and 1 not-null; an empty message means the check passes with
    // nothing shown.
    QTest::newRow("all valid") << QStringList{"", "张三", "12.5", "2024-03-05", "2024-03-05 08:30"}
                               << QString();
    QTest::newRow("short date passes")
        << QStringList{"", "张三", "1", "2024-3-5", "2024-3-5 8:30"} << QString();
    // abc in the numeric key passes because the first column is not checked.
    QTest::newRow("first column never checked") << QStringList{"abc", "张三", "1", "", ""} << QString();
    QTest::newRow("required empty") << QStringList{"1", "", "1", "", ""}
                                    << QStringLiteral("对不起，【姓名】不能为空！");
    QTest::newRow("required blanks") << QStringList{"1", "  ", "1", "", ""}
                                     << QStringLiteral("对不起，【姓名】不能为空！");
    // Unlike TSQLControl, the word null does not satisfy a required column here.
    QTest::newRow("required null word")
        << QStringList{"1", "null", "1", "", ""} << QStringLiteral("对不起，【姓名】不能为空！");
    QTest::newRow("not a number") << QStringList{"1", "张三", "12,5", "", ""}
                                  << QStringLiteral("对不起，【金额】必须为数值！");
    // A number column takes the word NULL.
    QTest::newRow("number null word allowed") << QStringList{"1", "张三", "NULL", "", ""} << QString();
    // A non-existent day fails the date check, and so does the day-first format in the next row.
    QTest::newRow("not a date") << QStringList{"1", "张三", "1", "2024-02-30", ""}
                                << QStringLiteral("对不起，【日期】必须为日期！");
    QTest::newRow("date in another format")
        << QStringList{"1", "张三", "1", "05/03/2024", ""} << QStringLiteral("对不起，【日期】必须为日期！");
    // null in the date and date-time columns stands for unchecked pickers and passes.
    QTest::newRow("unchecked date allowed") << QStringList{"1", "张三", "1", "null", "null"} << QString();
    QTest::newRow("not a date and time") << QStringList{"1", "张三", "1", "", "2024-03-05 25:00"}
                                         << QStringLiteral("对不起，【时间】必须为日期！");
    // Several columns are bad, but only the first failure, the empty name, is reported, in a
    // single box.
    QTest::newRow("first failure wins")
        << QStringList{"1", "", "x", "y", "z"} << QStringLiteral("对不起，【姓名】不能为空！");
}

void TestSqlGenerator::validation()
{
    QFETCH(QStringList, values);
    QFETCH(QString, message);

    TestProgramFolder folder;
    TSQLGenerator generator;
    addStatementColumns(generator, values);
    generator.Columns()[0]->SetAllowNull(false); // the key is never checked
    // Makes NAME not-null.
    generator.Columns()[1]->SetAllowNull(false);

    QCOMPARE(generator.CheckValue(), message.isEmpty());
    if (message.isEmpty()) {
        QVERIFY(folder.Messages().shown.isEmpty());
        return;
    }
    QCOMPARE(folder.Messages().shown.size(), 1);
    QCOMPARE(folder.Messages().shown.first().text, message);
    QCOMPARE(folder.Messages().shown.first().caption, QStringLiteral("提示"));
    QCOMPARE(folder.Messages().shown.first().icon, QMessageBox::Warning);
}

void TestSqlGenerator::invalidValueWritesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("message");

    // Each row breaks exactly one of name, amount and day while the others stay valid, so its
    // message is the one expected.
    QTest::newRow("missing") << ""
                             << "1"
                             << "2024-03-05" << QStringLiteral("对不起，【姓名】不能为空！");
    QTest::newRow("not a number") << "张三"
                                  << "十二"
                                  << "2024-03-05" << QStringLiteral("对不起，【金额】必须为数值！");
    QTest::newRow("not a date") << "张三"
                                << "1"
                                << "2024-3" << QStringLiteral("对不起，【日期】必须为日期！");
}

void TestSqlGenerator::invalidValueWritesNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, amount);
    QFETCH(QString, day);
    QFETCH(QString, message);

    TestDatabase t;
    QVERIFY_SQL(t.Db().ExecuteSQL(kCreateTable));
    QWidget window;
    // Plain line edits are attached with SetControl rather than found by name; the day is read as
    // text from a QLineEdit.
    auto* nameEdit = new QLineEdit(name, &window);
    auto* amountEdit = new QLineEdit(amount, &window);
    auto* dayEdit = new QLineEdit(day, &window);
    TSQLGenerator generator(&window);
    generator.SetTableName(QStringLiteral("TST_GEN"));
    generator.Columns().Add(QStringLiteral("ID"), dtNumber);
    // The fourth argument false makes NAME not-null, which the missing row relies on.
    generator.Columns()
        .Add(QStringLiteral("NAME"), dtString, QStringLiteral("姓名"), false)
        ->SetControl(nameEdit);
    generator.Columns()
        .Add(QStringLiteral("AMOUNT"), dtNumber, QStringLiteral("金额"))
        ->SetControl(amountEdit);
    generator.Columns().Add(QStringLiteral("DAY"), dtDate, QStringLiteral("日期"))->SetControl(dayEdit);

    // The failed check stops save before the key is set, so no row is written.
    QVERIFY(!save(t.Db(), generator, QStringLiteral("1")));
    QCOMPARE(t.Messages().LastText(), message);
    QCOMPARE(t.Db().ExecuteString(QStringLiteral("select count(*) from TST_GEN")), QStringLiteral("0"));
}

void TestSqlGenerator::fewerThanTwoColumnsPass()
{
    TestProgramFolder folder;
    TSQLGenerator generator;
    // An empty column list passes.
    QVERIFY(generator.CheckValue());
    // A single not-null number column holding x still passes, since fewer than two columns are
    // never checked, and no message is shown.
    generator.Columns().Add(QStringLiteral("ID"), dtNumber, QStringLiteral("编号"), false)->SetValue("x");
    QVERIFY(generator.CheckValue());
    QVERIFY(folder.Messages().shown.isEmpty());
}

void TestSqlGenerator::failureFocusesControl()
{
    TestProgramFolder folder;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* name = new QLineEdit(QStringLiteral("张三"), &window);
    auto* amount = new QLineEdit(QStringLiteral("abc"), &window);
    layout->addWidget(name);
    layout->addWidget(amount);
    TSQLGenerator generator(&window);
    generator.Columns().Add(QStringLiteral("ID"), dtNumber);
    generator.Columns().Add(QStringLiteral("NAME"), dtString)->SetControl(name);
    generator.Columns().Add(QStringLiteral("AMOUNT"), dtNumber, QStringLiteral("金额"))->SetControl(amount);
    // The window must be shown and active, because QApplication::focusWidget only reports focus
    // inside the active window.
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus starts on the name edit, so the move to the failing amount edit can be seen.
    name->setFocus();

    QVERIFY(!generator.CheckValue());
    QCOMPARE(QApplication::focusWidget(), amount);
}

void TestSqlGenerator::checkedValuesAreTheOnesWritten()
{
    TestProgramFolder folder;
    QWidget window;
    auto* edit = new QLineEdit(QStringLiteral("checked"), &window);
    edit->setObjectName(QStringLiteral("NAMEW"));
    TSQLGenerator generator(&window);
    generator.SetTableName(QStringLiteral("TST_GEN"));
    generator.Columns().Add(QStringLiteral("ID"), dtNumber)->SetValue(QStringLiteral("1"));
    generator.Columns().Add(QStringLiteral("NAME"), dtString);
    generator.SetAllControl();
    // SetAllControl attached NAMEW to NAME.
    QCOMPARE(generator.Columns()[1]->Control(), edit);

    QVERIFY(generator.CheckValue());
    edit->setText(QStringLiteral("changed"));
    // The statement built after the edit still uses the value the check read; clearing ValuesRead
    // makes the next statement read the widget again.
    QCOMPARE(DescribeParams(StatementOf(generator).Params), QStringLiteral("1 | 'checked'"));
    generator.ValuesRead = false;
    QCOMPARE(DescribeParams(StatementOf(generator).Params), QStringLiteral("1 | 'changed'"));
}

void TestSqlGenerator::noColumnsRaises()
{
    TSQLGenerator generator;
    generator.SetTableName(QStringLiteral("TST_GEN"));
    // With a table but no columns, building raises TDbError whose message says no field has a
    // control.
    try {
        StatementOf(generator);
        QFAIL("no error");
    } catch (const TDbError& e) {
        QCOMPARE(e.Message(), QStringLiteral("没有设置字段对应控件!"));
    }
}

void TestSqlGenerator::namesMustBePlain()
{
    TSQLGenerator generator;
    addStatementColumns(generator, {"1", "a", "", "", ""});
    // A table name with a semicolon and further SQL is refused with TDbError, and so is a column
    // name containing ) and --.
    generator.SetTableName(QStringLiteral("TST_GEN; drop table X"));
    QVERIFY_THROWS_EXCEPTION(TDbError, StatementOf(generator));
    generator.SetTableName(QStringLiteral("TST_GEN"));
    generator.Columns()[1]->SetName(QStringLiteral("NAME)--"));
    QVERIFY_THROWS_EXCEPTION(TDbError, StatementOf(generator));
}

void TestSqlGenerator::unconvertibleValueRaises()
{
    TSQLGenerator generator;
    addStatementColumns(generator, {"1", "a", "abc", "", ""});
    try {
        // Without an earlier CheckValue, building still converts the values and throws
        // TConvertError carrying the same not-a-number message the check shows for AMOUNT.
        StatementOf(generator);
        QFAIL("no error");
    } catch (const TConvertError& e) {
        QCOMPARE(e.Message(), QStringLiteral("对不起，【金额】必须为数值！"));
    }
}

void TestSqlGenerator::columnsFromDeclaredTypes()
{
    TestDatabase t;
    QVERIFY_SQL(t.Db().ExecuteSQL(kCreateTable));
    Form form;
    DataSet rows;
    const auto generator = boundGenerator(t.Db(), form, rows);

    QStringList described;
    // Each column is described by its name, its data type as an int and its maximum length, taken
    // from the VARCHAR size and 0 otherwise.
    for (int i = 0; i < generator->Columns().Count(); ++i) {
        const TSQLColumnItem* item = generator->Columns()[i];
        described
            << QStringLiteral("%1:%2:%3").arg(item->Name()).arg(int(item->DataType())).arg(item->MaxLength());
    }
    // The blob is left out; a date-time column is a date unless its name says TIME.
    QCOMPARE(described, QStringList({"ID:1:0", "NAME:0:20", "AMOUNT:1:0", "QTY:1:0", "DAY:2:0",
                                     "PAY_TIME:3:0", "STAMP:2:0", "FLAG:1:0", "KIND:0:10", "NOTE:0:0"}));
    // Lookups ignore case; ID has no IDW widget, and PHOTO has no column at all.
    QCOMPARE(generator->ColumnByName(QStringLiteral("name"))->Control(), form.name);
    QCOMPARE(generator->ColumnByName(QStringLiteral("pay_time"))->Control(), form.payTime);
    QCOMPARE(generator->ColumnByName(QStringLiteral("ID"))->Control(), nullptr);
    QCOMPARE(generator->ColumnByName(QStringLiteral("PHOTO")), nullptr);
    // The declared VARCHAR(20) length is copied onto the name edit.
    QCOMPARE(form.name->maxLength(), 20);
}

void TestSqlGenerator::roundTrip()
{
    TestDatabase t;
    QVERIFY_SQL(t.Db().ExecuteSQL(kCreateTable));
    Form form;
    DataSet rows;
    const auto generator = boundGenerator(t.Db(), form, rows);
    // STAMP has no widget; removing it from the list keeps every statement from naming it.
    generator->Columns().Delete(
        generator->Columns().IndexOf(generator->ColumnByName(QStringLiteral("STAMP"))));
    form.name->setText(QStringLiteral("张三"));
    form.amount->setText(QStringLiteral("1234.56"));
    form.qty->setValue(3);
    form.day->SetDate(QDate(2024, 3, 5));
    form.payTime->SetDateTime(QDateTime(QDate(2024, 3, 6), QTime(14, 5, 9)));
    form.flag->setChecked(true);
    form.kind->setCurrentIndex(1);
    // The line break in the note must survive both the write and the read back.
    form.note->setPlainText(QStringLiteral("第一行\n第二行"));

    // ID has no widget, so save sets the key 7 after the check.
    QVERIFY_SQL(QVERIFY(save(t.Db(), *generator, QStringLiteral("7"))));
    // typeof shows AMOUNT stored as real and QTY as integer, not as text.
    QCOMPARE(
        StoredRow(t.Db(), QStringLiteral("select ID, NAME, AMOUNT, QTY, DAY, PAY_TIME, FLAG, KIND, NOTE, "
                                         "typeof(AMOUNT), typeof(QTY) from TST_GEN")),
        QStringLiteral("7 | 张三 | 1234.56 | 3 | 2024-03-05 | 2024-03-06 14:05:09 | 1 | 郊区 | 第一行\n第二行"
                       " | real | integer"));

    Form shown;
    DataSet again;
    const auto reader = boundGenerator(t.Db(), shown, again);
    again.SetSQL(QStringLiteral("select * from TST_GEN where ID=?"), {7});
    // Loads the row the data set now selects into every attached widget and into the columns.
    QVERIFY_SQL(reader->ToControl());
    QCOMPARE(shown.name->text(), QStringLiteral("张三"));
    QCOMPARE(shown.amount->text(), QStringLiteral("1234.56"));
    QCOMPARE(shown.qty->value(), 3);
    // A loaded date leaves the picker checked.
    QVERIFY(shown.day->Checked());
    QCOMPARE(shown.day->Date(), QDate(2024, 3, 5));
    QCOMPARE(shown.payTime->DateTime(), QDateTime(QDate(2024, 3, 6), QTime(14, 5, 9)));
    QVERIFY(shown.flag->isChecked());
    QCOMPARE(shown.kind->currentText(), QStringLiteral("郊区"));
    QCOMPARE(shown.note->toPlainText(), QStringLiteral("第一行\n第二行"));
    // ID has no widget but still receives the loaded value in its column.
    QCOMPARE(reader->ColumnByName(QStringLiteral("ID"))->Value(), QStringLiteral("7"));
}

// Keys, states and dates a dialog sets itself travel in the columns, not in hidden controls:
// written as typed values of the column's kind, kept through the checks' reading of the
// controls, and on an edit kept as loaded.
void TestSqlGenerator::fixedValuesWithoutControls()
{
    TestDatabase t;
    QVERIFY_SQL(t.Db().ExecuteSQL(kCreateTable));
    QWidget window;
    auto* name = new QLineEdit(QStringLiteral("张三"), &window);
    name->setObjectName(QStringLiteral("NAMEW"));
    DataSet rows;
    rows.SetConnection(&t.Db());
    // ID=0 matches no row; the set is opened only for its fields.
    rows.SetSQL(QStringLiteral("select * from TST_GEN where ID=0"));
    QVERIFY_SQL(rows.Open());
    // Both generators share the window and its name edit, so the insert and the later edit see the
    // same widget.
    const auto bound = [&] {
        auto generator = std::make_unique<TSQLGenerator>(&window);
        generator->SetTableName(QStringLiteral("TST_GEN"));
        generator->SetDataSet(&rows);
        generator->GetDataSetFields();
        generator->SetAllControl();
        return generator;
    };
    const auto generator = bound();
    TSQLColumns& columns = generator->Columns();
    // Fixed values are found by name ignoring case and keep their type: the integers bind as
    // integers, the date and date-time as text like 2024-03-05, and true as 1.
    columns.SetFixedValue(QStringLiteral("id"), qint64(7));
    columns.SetFixedValue(QStringLiteral("Qty"), 3);
    columns.SetFixedValue(QStringLiteral("DAY"), QDate(2024, 3, 5));
    columns.SetFixedValue(QStringLiteral("PAY_TIME"), QDateTime(QDate(2024, 3, 6), QTime(14, 5, 9)));
    columns.SetFixedValue(QStringLiteral("FLAG"), true);
    columns.SetFixedValue(QStringLiteral("KIND"), QStringLiteral("郊区"));
    // An invalid QVariant stores NULL, as typeof(AMOUNT) shows below.
    columns.SetFixedValue(QStringLiteral("AMOUNT"), QVariant());
    // A name with no matching column is ignored, and ValueOf of it returns an empty string.
    columns.SetFixedValue(QStringLiteral("NO_SUCH"), 1);
    QCOMPARE(columns.ValueOf(QStringLiteral("NO_SUCH")), QString());
    QCOMPARE(columns.ValueOf(QStringLiteral("day")), QStringLiteral("2024-03-05"));
    // With an empty key, ID keeps the fixed 7; the check reads NAME from its widget and leaves the
    // fixed values as set.
    QVERIFY_SQL(QVERIFY(save(t.Db(), *generator, QString())));
    const QString select = QStringLiteral(
        "select ID, NAME, AMOUNT, QTY, DAY, PAY_TIME, FLAG, KIND, typeof(QTY), typeof(AMOUNT) from TST_GEN");
    QCOMPARE(
        StoredRow(t.Db(), select),
        QStringLiteral("7 | 张三 | NULL | 3 | 2024-03-05 | 2024-03-06 14:05:09 | 1 | 郊区 | integer | null"));

    DataSet stored;
    stored.SetConnection(&t.Db());
    stored.SetSQL(QStringLiteral("select * from TST_GEN where ID=?"), {7});
    QVERIFY_SQL(stored.Open());
    const auto editor = bound();
    // The editor is pointed at the stored row, and ToControl loads it, so KIND, which has no
    // widget, holds the loaded 郊区.
    editor->SetDataSet(&stored);
    editor->SetUpdateKind(ukModify);
    QVERIFY_SQL(editor->ToControl());
    QCOMPARE(editor->Columns().ValueOf(QStringLiteral("KIND")), QStringLiteral("郊区"));
    name->setText(QStringLiteral("李四"));
    // Only the name and QTY change; since a modify lists every column, the other columns are
    // written back as loaded.
    editor->Columns().SetFixedValue(QStringLiteral("QTY"), 4);
    editor->SetConditionExp(QStringLiteral("ID=?"), {7});
    QVERIFY_SQL(QVERIFY(save(t.Db(), *editor, QString())));
    QCOMPARE(
        StoredRow(t.Db(), select),
        QStringLiteral("7 | 李四 | NULL | 4 | 2024-03-05 | 2024-03-06 14:05:09 | 1 | 郊区 | integer | null"));
}

void TestSqlGenerator::updateStoresEmptyAsNull()
{
    TestDatabase t;
    QVERIFY_SQL(t.Db().ExecuteSQL(kCreateTable));
    QVERIFY_SQL(
        t.Db().ExecuteSQL(QStringLiteral("insert into TST_GEN(ID, NAME, AMOUNT, QTY, DAY, PAY_TIME, FLAG, "
                                         "KIND, NOTE) values(7,'张三',5,3,'2024-03-05','2024-03-06 "
                                         "14:05:09',1,'城区','x')")));
    Form form;
    DataSet rows;
    const auto generator = boundGenerator(t.Db(), form, rows);
    rows.SetSQL(QStringLiteral("select * from TST_GEN where ID=?"), {7});
    // The row inserted above is loaded into the form first, so the update starts from its values.
    QVERIFY_SQL(generator->ToControl());

    // Blanks, the cleared amount and the unchecked pickers all store NULL, and the unchecked flag
    // stores 0; QTY, KIND and NOTE keep the values loaded into their widgets.
    form.name->setText(QStringLiteral("  "));
    form.amount->clear();
    form.day->SetChecked(false);
    form.payTime->SetChecked(false);
    form.flag->setChecked(false);
    generator->SetUpdateKind(ukModify);
    generator->SetConditionExp(QStringLiteral("ID=?"), {7});
    QVERIFY_SQL(QVERIFY(save(t.Db(), *generator, QString())));
    QCOMPARE(
        StoredRow(t.Db(), QStringLiteral("select ID, NAME, AMOUNT, QTY, DAY, PAY_TIME, STAMP, FLAG, KIND, "
                                         "NOTE from TST_GEN")),
        QStringLiteral("7 | NULL | NULL | 3 | NULL | NULL | NULL | 0 | 城区 | x"));

    // The delete reuses the condition ID=? with 7 and removes the row.
    generator->SetUpdateKind(ukDelete);
    QVERIFY_SQL(QVERIFY(save(t.Db(), *generator, QString())));
    QCOMPARE(t.Db().ExecuteString(QStringLiteral("select count(*) from TST_GEN")), QStringLiteral("0"));
}

void TestSqlGenerator::shortDateShownAsThatDate()
{
    TestProgramFolder folder;
    TZqDateEdit edit;
    TSQLGenerator generator;
    TSQLColumnItem* day = generator.Columns().Add(QStringLiteral("DAY"), dtDate);
    day->SetControl(&edit);
    day->SetValue(QStringLiteral("2024-3-5"));
    // Showing a date checks the picker and turns its check box on.
    day->SetControlValue();
    QVERIFY(edit.Checked());
    QVERIFY(edit.ShowCheckBox());
    QCOMPARE(edit.Date(), QDate(2024, 3, 5));

    // A date with a time part shows its date.
    day->SetValue(QStringLiteral("2023-12-01 10:20:30"));
    day->SetControlValue();
    QCOMPARE(edit.Date(), QDate(2023, 12, 1));

    // A date-only value in a date-and-time column shows midnight.
    TSQLColumnItem* time = generator.Columns().Add(QStringLiteral("PAY_TIME"), dtDateTime);
    TZqDateEdit timeEdit;
    time->SetControl(&timeEdit);
    time->SetValue(QStringLiteral("2024-3-5"));
    time->SetControlValue();
    QCOMPARE(timeEdit.DateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
}

void TestSqlGenerator::shortTextThatIsNoDateShowsToday()
{
    TZqDateEdit edit;
    edit.SetDate(QDate(2000, 1, 1));
    TSQLGenerator generator;
    TSQLColumnItem* day = generator.Columns().Add(QStringLiteral("DAY"), dtDate);
    day->SetControl(&edit);
    // 0 is no date, so the picker shows today instead of its earlier 2000-01-01; by contrast, a
    // date-shaped value for a day that does not exist raises, as the next test shows.
    day->SetValue(QStringLiteral("0"));
    day->SetControlValue();
    QVERIFY(edit.Checked());
    QCOMPARE(edit.Date(), QDate::currentDate());
}

void TestSqlGenerator::badDateRaisesWhenShown()
{
    TZqDateEdit edit;
    TSQLGenerator generator;
    TSQLColumnItem* day = generator.Columns().Add(QStringLiteral("DAY"), dtDate);
    day->SetControl(&edit);
    day->SetValue(QStringLiteral("2024-02-30"));
    // February 30 raises TConvertError when pushed to the picker.
    QVERIFY_THROWS_EXCEPTION(TConvertError, day->SetControlValue());
}

void TestSqlGenerator::emptyDateTimeShowsUnchecked()
{
    TZqDateEdit edit;
    edit.SetWithTime(true);
    TSQLGenerator generator;
    TSQLColumnItem* time = generator.Columns().Add(QStringLiteral("PAY_TIME"), dtDateTime);
    time->SetControl(&edit);
    // An empty date-and-time value unchecks the picker, and reading it back yields the word null.
    time->SetValue(QString());
    time->SetControlValue();
    QVERIFY(!edit.Checked());
    time->GetControlValue();
    QCOMPARE(time->Value(), QStringLiteral("null"));
}

void TestSqlGenerator::rowSourceMessages()
{
    TestDatabase t;
    QVERIFY_SQL(t.Db().ExecuteSQL(kCreateTable));
    TSQLGenerator generator;
    generator.Columns().Add(QStringLiteral("NAME"), dtString);
    // With no data set, ToControl shows the select-a-data-source message.
    generator.ToControl();
    QCOMPARE(t.Messages().LastText(), QStringLiteral("对不起，请选择数据源！"));

    // The data set has its connection but is not opened.
    DataSet rows(&t.Db(), nullptr);
    rows.SetSQL(QStringLiteral("select * from TST_GEN"));
    generator.SetDataSet(&rows);
    generator.ToControl(); // opens the closed data set
    QVERIFY(rows.Active());
    // The table is empty, so the data-source-is-empty message follows, captioned 提示.
    QCOMPARE(t.Messages().LastText(), QStringLiteral("对不起，你的数据源为空！"));
    QCOMPARE(t.Messages().shown.last().caption, QStringLiteral("提示"));
}

void TestSqlGenerator::destroyedControlIsUnbound()
{
    TSQLGenerator generator;
    // The edit has no parent, so it is deleted by hand; both columns attached to it drop the
    // pointer when it is destroyed.
    auto* edit = new QLineEdit(QStringLiteral("x"));
    TSQLColumnItem* first = generator.Columns().Add(QStringLiteral("A"), dtString);
    TSQLColumnItem* second = generator.Columns().Add(QStringLiteral("B"), dtString);
    first->SetControl(edit);
    second->SetControl(edit);
    delete edit;
    QCOMPARE(first->Control(), nullptr);
    QCOMPARE(second->Control(), nullptr);
    first->SetValue(QStringLiteral("kept"));
    // GetValue skips a column with no widget, so the value set by hand stays.
    generator.GetValue();
    QCOMPARE(first->Value(), QStringLiteral("kept"));
}

void TestSqlGenerator::labelsAndButtonsAreRead()
{
    QWidget window;
    auto* label = new QLabel(QStringLiteral("标签"), &window);
    // Unlike TSQLControl, a label named AW is attached and its text is read.
    label->setObjectName(QStringLiteral("AW"));
    auto* spin = new QDoubleSpinBox(&window);
    spin->setObjectName(QStringLiteral("BW"));
    spin->setValue(2.5);
    TSQLGenerator generator(&window);
    generator.Columns().Add(QStringLiteral("A"), dtString);
    generator.Columns().Add(QStringLiteral("B"), dtNumber);
    generator.SetAllControl();
    generator.GetValue();
    QCOMPARE(generator.Columns()[0]->Value(), QStringLiteral("标签"));
    // The double spin box value 2.5 reads as 2.50, matching the spin box's default of two
    // decimals.
    QCOMPARE(generator.Columns()[1]->Value(), QStringLiteral("2.50"));
}

void TestSqlGenerator::toDataSetWritesRow()
{
    TestDatabase t;
    QVERIFY_SQL(t.Db().ExecuteSQL(kCreateTable));
    DataSet rows(&t.Db(), nullptr);
    rows.SetSQL(QStringLiteral("select ID, NAME, AMOUNT, DAY from TST_GEN"));
    // The table and key field let the data set write the row back.
    rows.SetTableName(QStringLiteral("TST_GEN"));
    rows.SetKeyField(QStringLiteral("ID"));
    TSQLGenerator generator;
    // Only four values are given, so PAY_TIME is unset, and it is then removed because the query
    // selects no such column.
    addStatementColumns(generator, {"9", "赵", "", "2024-3-5"});
    generator.Columns().Delete(4);
    generator.SetDataSet(&rows);
    // Writes the column values as a row: the empty AMOUNT as NULL and the short date as
    // 2024-03-05.
    QVERIFY_SQL(generator.ToDataSet());
    QCOMPARE(StoredRow(t.Db(), QStringLiteral("select ID, NAME, AMOUNT, DAY from TST_GEN")),
             QStringLiteral("9 | 赵 | NULL | 2024-03-05"));
}

QTEST_MAIN(TestSqlGenerator)
#include "tst_sqlgenerator.moc"
