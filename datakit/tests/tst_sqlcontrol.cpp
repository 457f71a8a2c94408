/*
 * Exercises TSQLControl, which ties table columns to widgets, checks their values and builds
 * insert, update and delete statements with bound parameters. The statement and check tests fill
 * the column list by hand through addColumns and call StatementOf or CheckValue directly. The
 * database tests go through bind, so the columns come from the table's declared types and each
 * widget named after a column plus W is attached. save then runs the check before any SQL. Check
 * messages are read back from the Messages() log of TestProgramFolder or TestDatabase and compared
 * by text, caption and icon.
 */
#include "BinderTestUtil.h"
#include "DataSet.h"
#include "TColumnRules.h"
#include "TSQLControl.h"
#include "TTvDbgCombobox.h"
#include "TZqDateEdit.h"
#include "TestDatabase.h"
#include "TestProgramFolder.h"
#include "TestWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QWidget>

namespace {

// The declared types and VARCHAR lengths here are what columnsFromDeclaredTypes expects back, and
// JB_PIC is the blob that the update in roundTrip must leave alone.
const QString kCreateTable = QStringLiteral(
    "create table TST_JB (JB_ID INTEGER PRIMARY KEY, JB_NAME VARCHAR(30) COLLATE NOCASE, JB_PRICE "
    "NUMERIC(12,2), "
    "JB_COUNT INTEGER, JB_DATE DATE, JB_TIME DATETIME, JB_FLAG INTEGER, JB_AREA VARCHAR(60), JB_MEMO TEXT, "
    "JB_PIC BLOB)");

// The key, a text, a number, a date and a date and time.
void addColumns(TSQLControl& control, const QStringList& values)
{
    control.SetTableName(QStringLiteral("TST_JB"));
    control.ColnFields().Add(QStringLiteral("JB_ID"), dtNumber, QStringLiteral("编号"));
    control.ColnFields().Add(QStringLiteral("JB_NAME"), dtString, QStringLiteral("名称"));
    control.ColnFields().Add(QStringLiteral("JB_PRICE"), dtNumber, QStringLiteral("单价"));
    control.ColnFields().Add(QStringLiteral("JB_DATE"), dtDate, QStringLiteral("日期"));
    control.ColnFields().Add(QStringLiteral("JB_TIME"), dtDateTime, QStringLiteral("时间"));
    // Values go to columns by position, so a shorter list leaves the later columns unset; the
    // captions are what appears between 【】 in check messages.
    for (int i = 0; i < values.size(); ++i)
        control.ColnFields()[i]->SetValue(values.at(i));
}

// A basic-data dialog's controls.
struct Form
{
    // Owns the widgets: each pointer below is parented to it and is deleted with the Form.
    QWidget window;
    QLineEdit* name = new QLineEdit(&window);
    QLineEdit* price = new QLineEdit(&window);
    QSpinBox* count = new QSpinBox(&window);
    TZqDateEdit* date = new TZqDateEdit(&window);
    TZqDateEdit* time = new TZqDateEdit(&window);
    QCheckBox* flag = new QCheckBox(&window);
    TTvDbgCombobox* area = new TTvDbgCombobox(&window);
    QPlainTextEdit* memo = new QPlainTextEdit(&window);

    Form()
    {
        // Object names are the column name plus W, which SetAllWinControl matches; jb_nameW in
        // lower case shows that the match ignores case.
        name->setObjectName(QStringLiteral("jb_nameW"));
        price->setObjectName(QStringLiteral("JB_PRICEW"));
        count->setObjectName(QStringLiteral("JB_COUNTW"));
        // Widens QSpinBox's default range of 0 to 99 so that stored counts above 99 are not
        // clipped.
        count->setRange(0, 100000);
        date->setObjectName(QStringLiteral("JB_DATEW"));
        time->setObjectName(QStringLiteral("JB_TIMEW"));
        // Lets the picker carry a time, which roundTrip sets to 09:08:07 and reads back.
        time->SetWithTime(true);
        flag->setObjectName(QStringLiteral("JB_FLAGW"));
        area->setObjectName(QStringLiteral("JB_AREAW"));
        memo->setObjectName(QStringLiteral("JB_MEMOW"));
    }
};

// The basic-data dialog's set-up: the table's columns from a query that selects no row.
void bind(TDBAction& db, TSQLControl& control, DataSet& rows)
{
    // The data set must be open before GetDatasetFields builds the columns from its fields, and
    // SetAllWinControl needs those columns before it can attach widgets by name.
    rows.SetConnection(&db);
    rows.SetSQL(QStringLiteral("select * from TST_JB where JB_ID=?"), {0});
    rows.Open();
    control.SetTgDataSet(&rows);
    control.SetTableName(QStringLiteral("TST_JB"));
    control.GetDatasetFields();
    control.SetAllWinControl();
}

// Checking first means an invalid value shows its message and returns false without running SQL; a
// negative ExecuteSQL result also counts as failure.
bool save(TDBAction& db, TSQLControl& control)
{
    if (!control.CheckValue())
        return false;
    const SqlStatement statement = StatementOf(control);
    return db.ExecuteSQL(statement.Text, statement.Params, true) >= 0;
}

} // namespace

class TestSqlControl : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function, so a test that leaves a window open fails.
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }
    void statements_data();
    void statements();
    void nothingToWriteRaises();
    void validation_data();
    void validation();
    void singleColumnIsNeverChecked();
    void invalidValueWritesNothing();
    void columnsFromDeclaredTypes();
    void roundTrip();
    void uncheckedDatePicker();
    void labelsAreNotBound();
    void missingRowSource();
};

// Each row gives the action as an int, the five values in addColumns order, and the exact expected
// SQL and parameters; statements sets the condition JB_ID=? with 8, so 8 ends every update and
// delete parameter list.
void TestSqlControl::statements_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("params");

    // An insert names only the columns with a non-empty value, here JB_ID, JB_PRICE and JB_TIME,
    // and 2024-3-5 8:00 is bound padded to seconds.
    QTest::newRow("insert leaves out empty values")
        << int(AtInsert) << QStringList{"1", "", "12.5", "", "2024-3-5 8:00"}
        << "insert into TST_JB(JB_ID,JB_PRICE,JB_TIME)  values(?,?,?)"
        << "1 | 12.5 | '2024-03-05 08:00:00'";
    // For an insert, two spaces count as a value and bind as a two-space text.
    QTest::newRow("insert keeps blanks as blanks")
        << int(AtInsert) << QStringList{"1", "  ", "", "2024-03-05", ""}
        << "insert into TST_JB(JB_ID,JB_NAME,JB_DATE)  values(?,?,?)"
        << "1 | '  ' | '2024-03-05'";
    // The word null keeps the date and date-time columns in the list but binds NULL.
    QTest::newRow("insert unchecked date binds NULL")
        << int(AtInsert) << QStringList{"1", "a", "", "null", "null"}
        << "insert into TST_JB(JB_ID,JB_NAME,JB_DATE,JB_TIME)  values(?,?,?,?)"
        << "1 | 'a' | NULL | NULL";
    // An update starts at the first non-empty column, JB_PRICE, and lists every column after it;
    // the empty date and time bind NULL.
    QTest::newRow("update from first value on")
        << int(AtUpdate) << QStringList{"", "", "3", "", ""}
        << "update TST_JB set JB_PRICE=?,JB_DATE=?,JB_TIME=? where JB_ID=?"
        << "3 | NULL | NULL | 8";
    // Starting at JB_NAME, the empty price, date and time that follow all bind NULL.
    QTest::newRow("update sets later empty text to empty text")
        << int(AtUpdate) << QStringList{"", "名", "", "", ""}
        << "update TST_JB set JB_NAME=?,JB_PRICE=?,JB_DATE=?,JB_TIME=? where JB_ID=?"
        << "'名' | NULL | NULL | NULL | 8";
    // With the key filled, the update starts at JB_ID; the empty JB_NAME binds the empty text ''
    // while the empty price binds NULL.
    QTest::newRow("update from the key")
        << int(AtUpdate) << QStringList{"8", "", "", "2024-1-2", ""}
        << "update TST_JB set JB_ID=?,JB_NAME=?,JB_PRICE=?,JB_DATE=?,JB_TIME=? "
           "where JB_ID=?"
        << "8 | '' | NULL | '2024-01-02' | NULL | 8";
    // A delete ignores the column values, x included, and binds only the condition's parameter.
    QTest::newRow("delete") << int(AtDelete) << QStringList{"8", "x", "", "", ""}
                            << "delete from TST_JB where JB_ID=?"
                            << "8";
}

void TestSqlControl::statements()
{
    QFETCH(int, action);
    QFETCH(QStringList, values);
    QFETCH(QString, text);
    QFETCH(QString, params);

    TSQLControl control;
    addColumns(control, values);
    control.SetActionType(TActionType(action));
    control.SetConditionExp(QStringLiteral("JB_ID=?"), {8});
    const SqlStatement statement = StatementOf(control);
    QCOMPARE(statement.Text, text);
    QCOMPARE(DescribeParams(statement.Params), params);
}

void TestSqlControl::nothingToWriteRaises()
{
    TSQLControl control;
    addColumns(control, {"", "", "", "", ""});
    // With every value empty there is nothing to write, so building the statement raises TDbError,
    // for the default action and for an update alike.
    QVERIFY_THROWS_EXCEPTION(TDbError, StatementOf(control));
    control.SetActionType(AtUpdate);
    QVERIFY_THROWS_EXCEPTION(TDbError, StatementOf(control));
    // With the condition off, the update has no where clause and no condition parameter; JB_NAME
    // is the first non-empty column, so the set list starts there.
    control.SetCondition(false);
    control.ColnFields()[1]->SetValue(QStringLiteral("x"));
    QCOMPARE(StatementOf(control).Text,
             QStringLiteral("update TST_JB set JB_NAME=?,JB_PRICE=?,JB_DATE=?,JB_TIME=?"));
}

// validation makes columns 0 and 1 required; an empty message means the check passes and nothing
// is shown.
void TestSqlControl::validation_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("message");

    QTest::newRow("all valid") << QStringList{"", "名", "1.5", "2024-3-5", "2024-03-05 10:00:00"}
                               << QString();
    QTest::newRow("optional empties pass") << QStringList{"", "名", "", "", ""} << QString();
    QTest::newRow("required empty") << QStringList{"1", "", "1", "", ""}
                                    << QStringLiteral("对不起，【名称】不能为空！");
    // Blanks count as empty for the required check, even though an insert binds them as text.
    QTest::newRow("required blanks") << QStringList{"1", "   ", "1", "", ""}
                                     << QStringLiteral("对不起，【名称】不能为空！");
    // In a required text column, the word null is accepted as a value.
    QTest::newRow("required word null is a value") << QStringList{"1", "null", "", "", ""} << QString();
    QTest::newRow("not a number") << QStringList{"1", "名", "1.2.3", "", ""}
                                  << QStringLiteral("对不起，【单价】必须为数值！");
    // A number column does not take the word null and fails the numeric check.
    QTest::newRow("number null word fails")
        << QStringList{"1", "名", "null", "", ""} << QStringLiteral("对不起，【单价】必须为数值！");
    // In a date column, null stands for an unchecked picker and passes; the same word in the
    // date-and-time column fails, as the last row shows.
    QTest::newRow("unchecked date passes") << QStringList{"1", "名", "", "null", ""} << QString();
    QTest::newRow("not a date") << QStringList{"1", "名", "", "2024-13-01", ""}
                                << QStringLiteral("对不起，【日期】必须为日期！");
    QTest::newRow("unchecked date and time fails")
        << QStringList{"1", "名", "", "", "null"} << QStringLiteral("对不起，【时间】必须为日期！");
}

void TestSqlControl::validation()
{
    QFETCH(QStringList, values);
    QFETCH(QString, message);

    TestProgramFolder folder;
    TSQLControl control;
    addColumns(control, values);
    control.ColnFields()[0]->SetIsNullFlag(true); // the key is never checked
    // With the flag set, an empty or blank JB_NAME fails, and its caption appears in the message.
    control.ColnFields()[1]->SetIsNullFlag(true);
    // CheckValue returns true only when no message is expected; on failure, exactly one warning
    // box captioned 提示 is shown.
    QCOMPARE(control.CheckValue(), message.isEmpty());
    QCOMPARE(folder.Messages().LastText(), message);
    if (!message.isEmpty()) {
        QCOMPARE(folder.Messages().shown.size(), 1);
        QCOMPARE(folder.Messages().shown.first().caption, QStringLiteral("提示"));
        QCOMPARE(folder.Messages().shown.first().icon, QMessageBox::Warning);
    }
}

void TestSqlControl::singleColumnIsNeverChecked()
{
    TestProgramFolder folder;
    TSQLControl control;
    // A list with only one column passes, although that column is required and empty, and nothing
    // is shown.
    control.ColnFields().Add(QStringLiteral("JB_NAME"), dtString, QStringLiteral("名称"), true);
    QVERIFY(control.CheckValue());
    QVERIFY(folder.Messages().shown.isEmpty());
}

void TestSqlControl::invalidValueWritesNothing()
{
    TestDatabase t;
    QVERIFY_SQL(t.Db().ExecuteSQL(kCreateTable));
    Form form;
    TSQLControl control(&form.window);
    DataSet rows;
    QVERIFY_SQL(bind(t.Db(), control, rows));
    // Bound columns come from the table without captions, so SetMsg supplies the names that appear
    // in the messages below.
    control.FieldByName(QStringLiteral("JB_NAME"))->SetMsg(QStringLiteral("名称"));
    control.FieldByName(QStringLiteral("JB_NAME"))->SetIsNullFlag(true);
    control.FieldByName(QStringLiteral("JB_PRICE"))->SetMsg(QStringLiteral("单价"));
    // No widget is named JB_IDW, so the key is set on the column.
    control.FieldByName(QStringLiteral("JB_ID"))->SetValue(QStringLiteral("1"));

    // The name widget is still empty, so the first save stops at the required-name check.
    form.price->setText(QStringLiteral("1"));
    QVERIFY(!save(t.Db(), control));
    QCOMPARE(t.Messages().LastText(), QStringLiteral("对不起，【名称】不能为空！"));
    form.name->setText(QStringLiteral("名"));
    // After the name passes, the non-numeric price fails the number check.
    form.price->setText(QStringLiteral("一元"));
    QVERIFY(!save(t.Db(), control));
    QCOMPARE(t.Messages().LastText(), QStringLiteral("对不起，【单价】必须为数值！"));
    // Neither failed save wrote a row.
    QCOMPARE(t.Db().ExecuteString(QStringLiteral("select count(*) from TST_JB")), QStringLiteral("0"));
}

void TestSqlControl::columnsFromDeclaredTypes()
{
    TestDatabase t;
    QVERIFY_SQL(t.Db().ExecuteSQL(kCreateTable));
    Form form;
    TSQLControl control(&form.window);
    DataSet rows;
    QVERIFY_SQL(bind(t.Db(), control, rows));
    QStringList described;
    // Each column is described by its name, its data type as an int and its maximum length; the
    // length is the VARCHAR size, and 0 otherwise.
    for (int i = 0; i < control.ColnFields().Count(); ++i) {
        const TColnField* item = control.ColnFields()[i];
        described
            << QStringLiteral("%1:%2:%3").arg(item->Name()).arg(int(item->DataType())).arg(item->MaxLength());
    }
    // Every column, the blob included; date and time columns are dates.
    QCOMPARE(described,
             QStringList({"JB_ID:1:0", "JB_NAME:0:30", "JB_PRICE:1:0", "JB_COUNT:1:0", "JB_DATE:2:0",
                          "JB_TIME:2:0", "JB_FLAG:1:0", "JB_AREA:0:60", "JB_MEMO:0:0", "JB_PIC:0:0"}));
    // The column lookup ignores case, and the column is attached to the widget named jb_nameW.
    QCOMPARE(control.FieldByName(QStringLiteral("jb_name"))->WinControl(), form.name);
    // Binding also copies the declared VARCHAR(60) length onto the combobox.
    QCOMPARE(form.area->maxLength(), 60);
}

void TestSqlControl::roundTrip()
{
    TestDatabase t;
    QVERIFY_SQL(t.Db().ExecuteSQL(kCreateTable));
    Form form;
    TSQLControl control(&form.window);
    DataSet rows;
    QVERIFY_SQL(bind(t.Db(), control, rows));
    // Binding gave JB_TIME the same date type as JB_DATE, so it is switched to date-and-time, as
    // the stored 09:08:07 below expects.
    control.FieldByName(QStringLiteral("JB_TIME"))->SetDataType(dtDateTime);
    control.FieldByName(QStringLiteral("JB_ID"))->SetValue(QStringLiteral("5"));
    form.name->setText(QStringLiteral("机顶盒"));
    form.price->setText(QStringLiteral("99.90"));
    form.count->setValue(12);
    form.date->SetText(QStringLiteral("2024-3-5"));
    form.time->SetDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7)));
    form.flag->setChecked(true);
    form.area->setText(QStringLiteral("城区\\东街"));
    form.memo->setPlainText(QStringLiteral("备注"));
    QVERIFY_SQL(QVERIFY(save(t.Db(), control)));
    // 99.90 comes back as 99.9, the checked box as 1, the backslash is kept, and the unwritten
    // blob is NULL.
    QCOMPARE(StoredRow(t.Db(), QStringLiteral("select JB_ID, JB_NAME, JB_PRICE, JB_COUNT, JB_DATE, JB_TIME, "
                                              "JB_FLAG, JB_AREA, JB_MEMO, JB_PIC from TST_JB")),
             QStringLiteral(
                 "5 | 机顶盒 | 99.9 | 12 | 2024-03-05 | 2024-03-05 09:08:07 | 1 | 城区\\东街 | 备注 | NULL"));

    Form shown;
    // A second control on a second form reads the saved row back into widgets.
    TSQLControl reader(&shown.window);
    DataSet again;
    QVERIFY_SQL(bind(t.Db(), reader, again));
    reader.FieldByName(QStringLiteral("JB_TIME"))->SetDataType(dtDateTime);
    // bind opened the data set on key 0 to get the columns, so it is pointed at row 5 afterwards.
    again.SetSQL(QStringLiteral("select * from TST_JB where JB_ID=?"), {5});
    QVERIFY_SQL(again.Open());
    reader.SetActionType(AtUpdate);
    // Fills each attached widget from the current row of the data set.
    QVERIFY_SQL(reader.InitUpdateData());
    QCOMPARE(shown.name->text(), QStringLiteral("机顶盒"));
    QCOMPARE(shown.price->text(), QStringLiteral("99.9"));
    QCOMPARE(shown.count->value(), 12);
    QCOMPARE(shown.date->Date(), QDate(2024, 3, 5));
    QCOMPARE(shown.time->DateTime(), QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7)));
    QVERIFY(shown.flag->isChecked());
    QCOMPARE(shown.area->text(), QStringLiteral("城区\\东街"));
    QCOMPARE(shown.memo->toPlainText(), QStringLiteral("备注"));

    // Editing: an emptied text stays empty text, an emptied number becomes NULL; the blob
    // keeps its bytes.
    QVERIFY_SQL(
        t.Db().ExecuteSQL(QStringLiteral("update TST_JB set JB_PIC=?"), {QByteArray("\xff\x00\x01", 3)}));
    // Per the expected row below, clearing the name stores an empty text and clearing the price
    // stores NULL.
    shown.name->clear();
    shown.price->clear();
    shown.flag->setChecked(false);
    // The condition with 5 limits the update to the one row.
    reader.SetConditionExp(QStringLiteral("JB_ID=?"), {5});
    QVERIFY_SQL(QVERIFY(save(t.Db(), reader)));
    QCOMPARE(StoredRow(t.Db(),
                       QStringLiteral("select JB_ID, JB_NAME, JB_PRICE, JB_FLAG, hex(JB_PIC) from TST_JB")),
             QStringLiteral("5 |  | NULL | 0 | FF0001"));
    // The blob column never appears in the update statement, which is why the bytes written
    // directly survive.
    QVERIFY(!StatementOf(reader).Text.contains(QLatin1String("JB_PIC")));
}

void TestSqlControl::uncheckedDatePicker()
{
    TestProgramFolder folder;
    QWidget window;
    auto* date = new TZqDateEdit(&window);
    date->setObjectName(QStringLiteral("JB_DATEW"));
    // An unchecked picker is read as the word null.
    date->SetChecked(false);
    TSQLControl control(&window);
    control.SetTableName(QStringLiteral("TST_JB"));
    control.ColnFields().Add(QStringLiteral("JB_ID"), dtNumber)->SetValue(QStringLiteral("1"));
    control.ColnFields().Add(QStringLiteral("JB_DATE"), dtDate, QStringLiteral("日期"));
    control.SetAllWinControl();
    QVERIFY(control.CheckValue());
    // The null read from the picker passes the date check and binds NULL.
    QCOMPARE(control.GetColnFieldItemValue(1), QStringLiteral("null"));
    QCOMPARE(DescribeParams(StatementOf(control).Params), QStringLiteral("1 | NULL"));

    // The same unchecked value fails once the column is date-and-time, and the message carries the
    // column's 日期 caption.
    control.ColnFields()[1]->SetDataType(dtDateTime);
    QVERIFY(!control.CheckValue());
    QCOMPARE(folder.Messages().LastText(), QStringLiteral("对不起，【日期】必须为日期！"));
}

void TestSqlControl::labelsAreNotBound()
{
    QWidget window;
    auto* label = new QLabel(QStringLiteral("x"), &window);
    // SetAllWinControl skips a label named after JB_NAME but attaches the double spin box.
    label->setObjectName(QStringLiteral("JB_NAMEW"));
    auto* spin = new QDoubleSpinBox(&window);
    spin->setObjectName(QStringLiteral("JB_PRICEW"));
    TSQLControl control(&window);
    control.ColnFields().Add(QStringLiteral("JB_NAME"), dtString);
    control.ColnFields().Add(QStringLiteral("JB_PRICE"), dtNumber)->SetValue(QStringLiteral("7"));
    control.SetAllWinControl();
    QCOMPARE(control.ColnFields()[0]->WinControl(), nullptr);
    QCOMPARE(control.ColnFields()[1]->WinControl(), spin);
    control.GetValue(); // a spin box with decimals is not one this binder reads
    // The value set by hand is left untouched.
    QCOMPARE(control.ColnFields()[1]->Value(), QStringLiteral("7"));
}

void TestSqlControl::missingRowSource()
{
    TestProgramFolder folder;
    TSQLControl control;
    control.ColnFields().Add(QStringLiteral("JB_NAME"), dtString);
    // Without a data set, loading shows the select-a-data-source message instead of reading.
    control.InitUpdateData();
    QCOMPARE(folder.Messages().LastText(), QStringLiteral("对不起，请选择数据源！"));
}

QTEST_MAIN(TestSqlControl)
#include "tst_sqlcontrol.moc"
