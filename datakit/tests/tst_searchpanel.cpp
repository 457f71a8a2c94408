/*
 * Tests the search panel and the pieces under it, from the statement built out of one search
 * definition up to the grid footer sums over a long list. TSearchDefinitions::Build turns a table,
 * a parsed field and a TSearchInput into a parameterised statement or a refusal message, and
 * TZqSearchPanel drives the same path from the sections of Config/Search.ini into its DataSet
 * result. Each panel test needs SetTableName and then Init before the panel's widgets are used.
 * SearchFixture supplies the ini file, the T_SEARCH table and the link from panel to result, and
 * the message and dialog recorder it inherits stands in for modal boxes. The later tests run the
 * built statements against SQLite-style tables to check that prefix ranges, counts and footer sums
 * return exactly the rows and totals of the plain statements.
 */
#include "DataSet.h"
#include "DataSetModel.h"
#include "TDBAction.h"
#include "TGridSqlSums.h"
#include "TIniFile.h"
#include "TSearchDefinitions.h"
#include "TSideRead.h"
#include "TUtils.h"
#include "TZqDBGrid.h"
#include "TZqSearchPanel.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TextCodec.h"
#include "TfrmSearchSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Each key in the database section names the table its search reads, and the substitution section
// lets one key take its captions from another section. Captions map to COLUMN$TYPE, with the type
// written in mixed case. 备注=BZ has no "$", so that caption has no column. One key points at a
// table that does not exist, and 慢查询 points at a view created only inside
// searchRunsBesideTheWindow.
const QByteArray kSearchIni = R"([查询转换]
报装查询=用户字段

[数据库定义]
报装查询=T_SEARCH
用户查询=T_SEARCH
坏表查询=NO_SUCH_TABLE
慢查询=T_SLOW

[用户字段]
用户名称=YHMC$STRING
金额=JE$NUMBER
登记日期=RQ$date
备注=BZ

[用户查询]
编号=YHBH$STRING
名称=YHMC$STRING
金额=JE$NUMBER

[坏表查询]
名称=YHMC$STRING

[慢查询]
名称=YHMC$STRING
)";

// Expected parameters are built as QString values, because statements() compares each parameter's
// typeId, and a const char* or QByteArray would differ in type even with equal text.
QVariantList texts(std::initializer_list<const char*> list)
{
    QVariantList values;
    for (const char* text : list)
        values << QString::fromUtf8(text);
    return values;
}

// The rows of a search, once they have come.
QStringList column(DataSet& data, const QString& field)
{
    // A panel search may still be opening when this is called, so it waits up to ten seconds for
    // Opening() to turn false, then walks from First to Eof. If the wait times out it reads
    // whatever rows are there, and an empty result gives an empty list.
    QTest::qWaitFor([&data] { return !data.Opening(); }, 10000);
    QStringList values;
    for (data.First(); !data.Eof(); data.Next())
        values << data.FieldByName(field).AsString();
    return values;
}

// A program folder with the search definitions and a small table to search.
struct SearchFixture : TestDatabase
{
    // The ini file and the table are in place before the panel is linked to the result, and the
    // result is given the connection on which T_SEARCH was created.
    SearchFixture()
    {
        WriteFile(QStringLiteral("Config/Search.ini"), kSearchIni);
        QVERIFY_SQL(
            Db().ExecuteSQL(QStringLiteral("create table T_SEARCH (YHBH VARCHAR(20), YHMC VARCHAR(40), "
                                           "JE NUMERIC(12,2), RQ DATE, BZ VARCHAR(40))")));
        // With one character typed, the names give two rows for a search at the start and three
        // for a search anywhere. The dates put exactly U1 and U2 inside March 2024. BZ is never
        // filled, so it stays null.
        const QList<QVariantList> rows{
            {QStringLiteral("U1"), QStringLiteral("张三"), 10.5, QStringLiteral("2024-03-01")},
            {QStringLiteral("U2"), QStringLiteral("张四"), 20, QStringLiteral("2024-03-15")},
            {QStringLiteral("U3"), QStringLiteral("小张"), 30.25, QStringLiteral("2024-04-01")},
            {QStringLiteral("U4"), QStringLiteral("李五"), 40, QStringLiteral("2024-05-01")},
        };
        for (const QVariantList& row : rows)
            QVERIFY_SQL(Db().ExecuteSQL(
                QStringLiteral("insert into T_SEARCH (YHBH, YHMC, JE, RQ) values (?, ?, ?, ?)"), row));
        // The panel keeps a pointer to result. Members are built in declaration order and
        // destroyed in reverse, so the panel is destroyed first, while result still exists.
        panel.SetSearchResult(&result);
        result.SetConnection(&Db());
    }
    // Must stay declared before panel so that it outlives the panel that points at it.
    DataSet result;
    TZqSearchPanel panel;
};

} // namespace

// Qt Test runs each private slot as a test and feeds each *_data slot's rows to the slot of the
// same name. cleanup runs after every test.
class TestSearchPanel : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void statements_data();
    void statements();
    void refusals_data();
    void refusals();
    void comparisonsPerType();
    void initWithSubstitute();
    void dateFieldShowsDatePickers();
    void searchesRunIntoResult();
    void failedSearchShowsMessage();
    void searchWithoutResultDataSet();
    void orderDialogCancelKeepsFile();
    void orderDialogSaves();
    void earlierCodePageFile();
    void prefixSearchKeepsItsRows_data();
    void prefixSearchKeepsItsRows();
    void countAndSumsEqualPlainStatements_data();
    void countAndSumsEqualPlainStatements();
    void orderByCut_data();
    void orderByCut();
    void gridOverLongList();
    void searchRunsBesideTheWindow();
};

void TestSearchPanel::cleanup()
{
    // Fails the test that left a dialog or grid open, so each test has to close what it shows.
    QVERIFY_NO_WINDOW_LEFT();
}

void TestSearchPanel::statements_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("comparison");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("fuzzy");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    // The builder writes two spaces before "where", and every statement ends with an order by the
    // searched column.
    const QString t = QStringLiteral("select * from V_USER  where ");
    // The text is trimmed and a % is appended, so " 张 " becomes the single parameter "张%". A fuzzy
    // search puts % on both sides instead.
    QTest::newRow("text begins with")
        << "YHMC$STRING"
        << "等于"
        << " 张 " << false << t + "YHMC like ? escape '\\' order by YHMC" << texts({"张%"});
    QTest::newRow("text fuzzy") << "YHMC$string"
                                << "等于"
                                << "张" << true << t + "YHMC like ? escape '\\' order by YHMC"
                                << texts({"%张%"});
    // The quote reaches the engine only inside the bound parameter, never in the statement text.
    QTest::newRow("text with quote stays a value")
        << "YHMC$STRING"
        << "等于"
        << "O'Brien" << false << t + "YHMC like ? escape '\\' order by YHMC" << texts({"O'Brien%"});
    // Number parameters are qlonglong when the text is whole and double otherwise: "100" gives
    // 100LL, while "12.5" and ".5" give doubles.
    QTest::newRow("number equal") << "JE$NUMBER"
                                  << "等于"
                                  << "12.5" << false << t + "JE = ? order by JE" << QVariantList{12.5};
    QTest::newRow("number greater") << "JE$NUMBER"
                                    << "大于"
                                    << "100" << false << t + "JE > ? order by JE" << QVariantList{100LL};
    QTest::newRow("number at least") << "JE$NUMBER"
                                     << "大于等于"
                                     << "-3" << false << t + "JE >= ? order by JE" << QVariantList{-3LL};
    QTest::newRow("number less") << "JE$NUMBER"
                                 << "小于"
                                 << ".5" << false << t + "JE < ? order by JE" << QVariantList{0.5};
    QTest::newRow("number at most") << "JE$NUMBER"
                                    << "小于等于"
                                    << "7" << false << t + "JE <= ? order by JE" << QVariantList{7LL};
    QTest::newRow("number range") << "JE$NUMBER"
                                  << "包含于"
                                  << "10,20" << false << t + "JE between ? and ? order by JE"
                                  << QVariantList{10LL, 20LL};
    // A range comparison with one bound uses it for both ends, so "15" becomes between 15 and 15.
    QTest::newRow("number range one bound")
        << "JE$NUMBER"
        << "包含于"
        << "15" << false << t + "JE between ? and ? order by JE" << QVariantList{15LL, 15LL};
    // Spaces around each bound are trimmed, and each bound gets its own type: " 1 , 2.5 " gives
    // 1LL and 2.5.
    QTest::newRow("number outside range")
        << "JE$NUMBER"
        << "不包含于"
        << " 1 , 2.5 " << false << t + "JE not between ? and ? order by JE" << QVariantList{1LL, 2.5};
    // Date rows ignore the typed value. They take the two QDate fields of the input set in
    // statements() and bind them as ISO text, the start date alone unless the comparison is a
    // range.
    QTest::newRow("date equal") << "RQ$DATE"
                                << "等于"
                                << "" << false << t + "RQ = ? order by RQ" << texts({"2024-03-05"});
    QTest::newRow("date before") << "RQ$DATE"
                                 << "小于"
                                 << "" << false << t + "RQ < ? order by RQ" << texts({"2024-03-05"});
    QTest::newRow("date range") << "RQ$Date"
                                << "包含于"
                                << "" << false << t + "RQ between ? and ? order by RQ"
                                << texts({"2024-03-05", "2024-03-31"});
    QTest::newRow("date outside range")
        << "RQ$DATE"
        << "不包含于"
        << "" << false << t + "RQ not between ? and ? order by RQ" << texts({"2024-03-05", "2024-03-31"});
}

void TestSearchPanel::statements()
{
    QFETCH(QString, definition);
    QFETCH(QString, comparison);
    QFETCH(QString, value);
    QFETCH(bool, fuzzy);
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    // Fields in order are comparison, value, fuzzy, start date and end date. Only the date rows
    // read the two dates.
    TSearchInput input{comparison, value, fuzzy, QDate(2024, 3, 5), QDate(2024, 3, 31)};
    const TSearchBuild build = TSearchDefinitions::Build(
        QStringLiteral("V_USER"), TSearchField::Parse(QStringLiteral("x"), definition), input);
    QVERIFY2(build.HasStatement(), qPrintable(build.message));
    QCOMPARE(build.statement.Text, sql);
    // QVariantList equality compares numbers by value, so 100LL would equal 100.0. The loop below
    // therefore checks that each parameter also has the expected type.
    QCOMPARE(build.statement.Params, params);
    for (int i = 0; i < params.size(); ++i)
        QCOMPARE(build.statement.Params.at(i).typeId(), params.at(i).typeId());
}

void TestSearchPanel::refusals_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("comparison");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // Three refusal texts: no input, a value that is not a number, and a definition or table that
    // cannot form a statement.
    const QString none = QStringLiteral("您还没有输入检索条件。");
    const QString notNumber = QStringLiteral("检索条件必须是数字。");
    const QString bad = QStringLiteral("查询条件错误!");
    // Whitespace counts as no input.
    QTest::newRow("empty text") << "T"
                                << "YHMC$STRING"
                                << "等于"
                                << "   " << none;
    QTest::newRow("empty number") << "T"
                                  << "JE$NUMBER"
                                  << "大于"
                                  << "" << none;
    QTest::newRow("word for a number") << "T"
                                       << "JE$NUMBER"
                                       << "等于"
                                       << "abc" << notNumber;
    QTest::newRow("number with letters") << "T"
                                         << "JE$NUMBER"
                                         << "大于"
                                         << "12a" << notNumber;
    // A comma is accepted only by the two range comparisons. With equals, "1,2" is refused as not
    // a number.
    QTest::newRow("two numbers without a range") << "T"
                                                 << "JE$NUMBER"
                                                 << "等于"
                                                 << "1,2" << notNumber;
    QTest::newRow("range upper not a number") << "T"
                                              << "JE$NUMBER"
                                              << "包含于"
                                              << "1,x" << notNumber;
    // One bound alone is accepted, as in the statements rows, but a comma with nothing before it
    // is refused.
    QTest::newRow("range lower missing") << "T"
                                         << "JE$NUMBER"
                                         << "不包含于"
                                         << ",5" << notNumber;
    QTest::newRow("sql in a value") << "T"
                                    << "JE$NUMBER"
                                    << "等于"
                                    << "1 or 1=1" << notNumber;
    // An empty table name, a table text holding a second statement, and a column that is not a
    // plain name are all refused with the same message.
    QTest::newRow("no table for the key") << ""
                                          << "YHMC$STRING"
                                          << "等于"
                                          << "a" << bad;
    QTest::newRow("second statement in the table") << "T; delete from T"
                                                   << "YHMC$STRING"
                                                   << "等于"
                                                   << "a" << bad;
    QTest::newRow("column that is no name") << "T"
                                            << "YHMC or 1=1$STRING"
                                            << "等于"
                                            << "a" << bad;
    QTest::newRow("definition without column") << "T"
                                               << "STRING"
                                               << "等于"
                                               << "a" << bad;
}

void TestSearchPanel::refusals()
{
    QFETCH(QString, table);
    QFETCH(QString, definition);
    QFETCH(QString, comparison);
    QFETCH(QString, value);
    QFETCH(QString, message);
    TSearchInput input{comparison, value, false, QDate(2024, 1, 1), QDate(2024, 1, 2)};
    const TSearchBuild build =
        TSearchDefinitions::Build(table, TSearchField::Parse(QStringLiteral("x"), definition), input);
    // A refusal has no statement, and its message is what the panel later shows.
    QVERIFY(!build.HasStatement());
    QCOMPARE(build.message, message);
}

void TestSearchPanel::comparisonsPerType()
{
    // The order here is the order the comparison box lists; dateFieldShowsDatePickers relies on
    // its count of seven.
    const QStringList seven{QStringLiteral("等于"),    QStringLiteral("包含于"),   QStringLiteral("不包含于"),
                            QStringLiteral("大于"),    QStringLiteral("大于等于"), QStringLiteral("小于"),
                            QStringLiteral("小于等于")};
    // A text field offers only the equals comparison, and the type is matched without regard to
    // case ("date" gives the same list as "NUMBER").
    QCOMPARE(TSearchDefinitions::Comparisons(QStringLiteral("STRING")), QStringList{QStringLiteral("等于")});
    QCOMPARE(TSearchDefinitions::Comparisons(QStringLiteral("NUMBER")), seven);
    QCOMPARE(TSearchDefinitions::Comparisons(QStringLiteral("date")), seven);
    // A derived table, as the employee-bound definitions write it, is a table too.
    const TSearchBuild build =
        TSearchDefinitions::Build(QStringLiteral("(select * from OA_Notice where JSR='7') a"),
                                  TSearchField::Parse(QStringLiteral("x"), QStringLiteral("a.BT$STRING")),
                                  {QStringLiteral("等于"), "x"});
    QCOMPARE(
        build.statement.Text,
        QStringLiteral(
            "select * from (select * from OA_Notice where JSR='7') a  where a.BT like ? escape '\\' order by "
            "a.BT"));
}

void TestSearchPanel::initWithSubstitute()
{
    SearchFixture f;
    f.panel.SetTableName(QStringLiteral("报装查询"));
    f.panel.Init();
    QComboBox* fields = f.panel.CBFieldName();
    // Key 报装查询 is substituted by 用户字段, so the box lists its four captions, the first selected.
    QCOMPARE(fields->count(), 4);
    QCOMPARE(fields->itemText(0), QStringLiteral("用户名称"));
    QCOMPARE(fields->currentIndex(), 0);
    // The first field is text, so there is one comparison, the text box shows, the date pickers
    // hide, and the search starts as a search at the start, not a fuzzy one.
    QCOMPARE(f.panel.CBExpresstion()->count(), 1);
    QVERIFY(!f.panel.SearchParam()->isHidden());
    QVERIFY(f.panel.DateStart()->isHidden());
    QVERIFY(!f.panel.Mistiness()->isChecked());
    f.panel.SearchParam()->setText(QStringLiteral("张"));
    // PreSearch builds the statement without running it. Unlike Build with a default input in
    // statements(), the panel's statement carries the extra range condition, bound to the typed
    // text as a second parameter.
    const SqlStatement s = f.panel.PreSearch();
    // Fields of the substitute section, table of the key itself.
    // A text column: the range of values from the typed text up lets the engine use an index.
    QCOMPARE(s.Text, QStringLiteral("select * from T_SEARCH  where YHMC like ? escape '\\' and YHMC >= ? "
                                    "collate nocase order by YHMC"));
    QCOMPARE(s.Params, texts({"张%", "张"}));

    // A caption whose definition lacks "$" has no column: the search is refused.
    fields->setCurrentIndex(3);
    // An empty statement text is how PreSearch reports a refusal, and the message goes through the
    // fixture's recorder instead of a modal box.
    QVERIFY(f.panel.PreSearch().Text.isEmpty());
    QCOMPARE(f.Messages().LastText(), QStringLiteral("查询条件错误!"));
}

void TestSearchPanel::dateFieldShowsDatePickers()
{
    SearchFixture f;
    f.panel.SetTableName(QStringLiteral("报装查询"));
    f.panel.Init();
    f.panel.CBFieldName()->setCurrentIndex(2); // 登记日期, type written in lower case
    // The date field offers all seven comparisons and swaps the text box for the start picker. The
    // end picker and its label stay hidden until a range comparison is chosen.
    QCOMPARE(f.panel.CBExpresstion()->count(), 7);
    QVERIFY(f.panel.SearchParam()->isHidden());
    QVERIFY(!f.panel.DateStart()->isHidden());
    QVERIFY(f.panel.DateEnd()->isHidden());
    f.panel.CBExpresstion()->setCurrentText(QStringLiteral("包含于"));
    QVERIFY(!f.panel.DateEnd()->isHidden());
    QVERIFY(!f.panel.DateLabel()->isHidden());
    QCOMPARE(f.panel.DateLabel()->text(), QStringLiteral("至"));
    f.panel.DateStart()->setDate(QDate(2024, 3, 1));
    f.panel.DateEnd()->setDate(QDate(2024, 3, 31));
    QSignalSpy searched(&f.panel, &TZqSearchPanel::OnSearch);
    f.panel.SearchButton()->click();
    // The search may finish after the click returns, so the signal count is awaited.
    QTRY_COMPARE(searched.size(), 1);
    // between includes both ends: U1 on 03-01 and U2 on 03-15 fall inside 03-01..03-31, and U3 on
    // 04-01 does not.
    QCOMPARE(column(f.result, QStringLiteral("YHBH")),
             (QStringList{QStringLiteral("U1"), QStringLiteral("U2")}));
    // Leaving the range comparison hides the end picker again, and going back to a number field
    // restores the text box.
    f.panel.CBExpresstion()->setCurrentText(QStringLiteral("大于"));
    QVERIFY(f.panel.DateEnd()->isHidden());
    f.panel.CBFieldName()->setCurrentIndex(1); // back to a number field
    QVERIFY(f.panel.DateStart()->isHidden());
    QVERIFY(!f.panel.SearchParam()->isHidden());
}

void TestSearchPanel::searchesRunIntoResult()
{
    SearchFixture f;
    f.panel.SetTableName(QStringLiteral("用户查询"));
    f.panel.Init();
    QSignalSpy searched(&f.panel, &TZqSearchPanel::OnSearch);
    f.panel.CBFieldName()->setCurrentIndex(1); // 名称
    f.panel.SearchParam()->setText(QStringLiteral("张"));
    f.panel.SearchButton()->click();
    // Rows come ordered by YHMC, the searched column.
    QCOMPARE(column(f.result, QStringLiteral("YHMC")),
             (QStringList{QStringLiteral("张三"), QStringLiteral("张四")}));
    f.panel.Mistiness()->setChecked(true);
    // Return in the text box starts a search just as the button does. Fuzzy now matches the name
    // with the character in second place too.
    QTest::keyClick(f.panel.SearchParam(), Qt::Key_Return);
    QCOMPARE(column(f.result, QStringLiteral("YHMC")),
             (QStringList{QStringLiteral("小张"), QStringLiteral("张三"), QStringLiteral("张四")}));

    f.panel.CBFieldName()->setCurrentIndex(2); // 金额
    // The number field offers seven comparisons, so the range caption can be picked. "20,30.25"
    // keeps U2 and U3 with both ends included, and "20" alone keeps only U2.
    f.panel.CBExpresstion()->setCurrentText(QStringLiteral("包含于"));
    f.panel.SearchParam()->setText(QStringLiteral("20,30.25"));
    f.panel.SearchButton()->click();
    QCOMPARE(column(f.result, QStringLiteral("YHBH")),
             (QStringList{QStringLiteral("U2"), QStringLiteral("U3")}));
    f.panel.SearchParam()->setText(QStringLiteral("20"));
    f.panel.SearchButton()->click();
    QCOMPARE(column(f.result, QStringLiteral("YHBH")), QStringList{QStringLiteral("U2")});
    // Four searches ran, and each one that succeeded emitted OnSearch once.
    QCOMPARE(searched.size(), 4);

    // A value that is no number: a message, no search, the list as it was.
    f.panel.SearchParam()->setText(QStringLiteral("二十"));
    f.panel.SearchButton()->click();
    QCOMPARE(f.Messages().LastText(), QStringLiteral("检索条件必须是数字。"));
    QCOMPARE(searched.size(), 4);
    QCOMPARE(f.result.RecordCount(), 1);
    QVERIFY(f.Db().TableExists(QStringLiteral("T_SEARCH")));
}

void TestSearchPanel::failedSearchShowsMessage()
{
    SearchFixture f;
    f.panel.SetTableName(QStringLiteral("坏表查询"));
    f.panel.Init();
    QSignalSpy searched(&f.panel, &TZqSearchPanel::OnSearch);
    f.panel.SearchParam()->setText(QStringLiteral("a"));
    f.panel.SearchButton()->click();
    // The failure is reported after the click returns, so the message count is awaited. Exactly
    // one message appears, no OnSearch is emitted, and the button goes back to "查找".
    QTRY_COMPARE(f.Messages().shown.size(), 1);
    QCOMPARE(searched.size(), 0);
    QCOMPARE(f.panel.SearchButton()->text(), QStringLiteral("查找"));
    // A statement that fails in the engine is reported under the caption "查询". Empty input is
    // refused under "检索", so the two captions tell a failed run from refused input.
    QCOMPARE(f.Messages().shown.last().caption, QStringLiteral("查询"));
    QCOMPARE(f.Messages().LastText(), QStringLiteral("查询条件错误!"));

    f.panel.SearchParam()->clear();
    f.panel.SearchButton()->click();
    QCOMPARE(f.Messages().LastText(), QStringLiteral("您还没有输入检索条件。"));
    QCOMPARE(f.Messages().shown.last().caption, QStringLiteral("检索"));
}

void TestSearchPanel::searchWithoutResultDataSet()
{
    SearchFixture f;
    f.panel.SetSearchResult(nullptr);
    f.panel.SetTableName(QStringLiteral("用户查询"));
    f.panel.Init();
    // Called directly, ExecuteSearch with no result data set throws std::logic_error.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, f.panel.ExecuteSearch({QStringLiteral("select 1"), {}}));
    f.panel.SearchParam()->setText(QStringLiteral("U"));
    f.panel.SearchButton()->click(); // the button shows it instead of throwing into the event loop
    QCOMPARE(f.Messages().LastText(), QStringLiteral("没有指定要返回的数据集。请先指定SearchResult属性。"));
}

void TestSearchPanel::orderDialogCancelKeepsFile()
{
    SearchFixture f;
    const QString file = f.FilePath(QStringLiteral("Config/Search.ini"));
    f.panel.SetTableName(QStringLiteral("报装查询"));
    f.panel.Init();
    // The recorder calls this handler in place of running the dialog. Row 2 is 登记日期. Two clicks on
    // Up bring it to the top, and the third leaves it there.
    f.Messages().dialogHandler = [](QDialog* dialog) {
        auto* form = qobject_cast<TfrmSearchSet*>(dialog);
        form->lbItem()->setCurrentRow(2);
        form->findChild<QPushButton*>(QStringLiteral("btnUp"))->click();
        form->findChild<QPushButton*>(QStringLiteral("btnUp"))->click();
        form->findChild<QPushButton*>(QStringLiteral("btnUp"))->click(); // already at the top
        form->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        return dialog->result();
    };
    // Even though the dialog was cancelled, the panel's box now shows the moved order with the
    // first item selected, while the section order in the file stays as it was.
    f.panel.RunFieldOrder();
    QCOMPARE(f.Messages().dialogsShown, QStringList{QStringLiteral("查询设置")});
    QComboBox* fields = f.panel.CBFieldName();
    QCOMPARE(fields->itemText(0), QStringLiteral("登记日期"));
    QCOMPARE(fields->itemText(1), QStringLiteral("用户名称"));
    QCOMPARE(fields->currentIndex(), 0);
    QCOMPARE(TIniFile(file).ReadSection(QStringLiteral("用户字段")).first(), QStringLiteral("用户名称"));
    QVERIFY(!f.panel.DateStart()->isHidden()); // the first field is now a date
}

void TestSearchPanel::orderDialogSaves()
{
    SearchFixture f;
    const QString file = f.FilePath(QStringLiteral("Config/Search.ini"));
    // The main ini marks fuzzy as on for 用户查询, so the dialog should open with cbMh checked. If it
    // does not, the handler returns -1 at once and the checks below fail.
    TIniFile(TUtils::MainIni())
        .WriteString(QStringLiteral("默认查询"), QStringLiteral("用户查询"), QStringLiteral("Y"));
    QComboBox fields;
    f.Messages().dialogHandler = [](QDialog* dialog) {
        auto* form = qobject_cast<TfrmSearchSet*>(dialog);
        if (!form->cbMh()->isChecked())
            return -1;
        form->cbMh()->setChecked(false);
        // Row 0 is 编号. Two clicks on Down bring it to the bottom, and the third leaves it there.
        form->lbItem()->setCurrentRow(0);
        form->findChild<QPushButton*>(QStringLiteral("btnDown"))->click();
        form->findChild<QPushButton*>(QStringLiteral("btnDown"))->click();
        form->findChild<QPushButton*>(QStringLiteral("btnDown"))->click(); // already at the bottom
        form->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
        return dialog->result();
    };
    // RunSearchSet works on any combo box, here a bare one with no panel behind it.
    TfrmSearchSet::RunSearchSet(QStringLiteral("用户查询"), &fields);
    const TIniFile search(file);
    // Saving rewrites only the order of the section. Each caption keeps its definition, the other
    // sections stay, fuzzy goes back to the main ini as "N", and the combo box passed in takes the
    // new order.
    QCOMPARE(search.ReadSection(QStringLiteral("用户查询")),
             (QStringList{QStringLiteral("名称"), QStringLiteral("金额"), QStringLiteral("编号")}));
    QCOMPARE(search.ReadString(QStringLiteral("用户查询"), QStringLiteral("编号")),
             QStringLiteral("YHBH$STRING"));
    QCOMPARE(search.ReadString(QStringLiteral("数据库定义"), QStringLiteral("用户查询")),
             QStringLiteral("T_SEARCH"));
    QCOMPARE(TIniFile(TUtils::MainIni()).ReadString(QStringLiteral("默认查询"), QStringLiteral("用户查询")),
             QStringLiteral("N"));
    QCOMPARE(fields.itemText(2), QStringLiteral("编号"));
}

void TestSearchPanel::earlierCodePageFile()
{
    // Installations before this one wrote the file in code page 936.
    SearchFixture f;
    // The same definitions are written in GB18030 instead of UTF-8, and the panel still reads the
    // captions correctly.
    const QString file =
        f.WriteFile(QStringLiteral("Config/Search.ini"), TextCodec::ToGb18030(QString::fromUtf8(kSearchIni)));
    f.panel.SetTableName(QStringLiteral("用户查询"));
    f.panel.Init();
    QCOMPARE(f.panel.CBFieldName()->itemText(1), QStringLiteral("名称"));
    f.Messages().dialogHandler = [](QDialog* dialog) {
        auto* form = qobject_cast<TfrmSearchSet*>(dialog);
        form->lbItem()->setCurrentRow(1);
        form->findChild<QPushButton*>(QStringLiteral("btnUp"))->click();
        // Save is called directly before the handler returns, so the file is written while the
        // dialog is still open.
        form->Save();
        return dialog->result();
    };
    f.panel.RunFieldOrder();
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The saved bytes are not valid UTF-8, so the file is written back in the encoding it was read
    // in, yet it still reads with 名称 first.
    QVERIFY(!TextCodec::IsValidUtf8(bytes));
    QCOMPARE(TIniFile(file).ReadSection(QStringLiteral("用户查询")).first(), QStringLiteral("名称"));
    QCOMPARE(f.panel.CBFieldName()->itemText(0), QStringLiteral("名称"));
}

void TestSearchPanel::prefixSearchKeepsItsRows_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("fuzzy");
    // The typed values cover % and _, the backslash used as escape character, quotes, a bracket,
    // ASCII in both cases, a non-ASCII letter in both cases, and CJK text. Each value gives two
    // rows, one searching at the start and one searching anywhere.
    for (const char* typed : {"ab", "AB", "aB%", "a%", "50%", "a_c", "a_", "O'Br", "o'", "x\\y", "x\\", "[a",
                              "张", "张三", "Ä", "ä", "zz"}) {
        QTest::addRow("starts %s", typed) << QString::fromUtf8(typed) << false;
        QTest::addRow("contains %s", typed) << QString::fromUtf8(typed) << true;
    }
}

// Values with the wildcards, the escape character, quotes and mixed case: a value matches itself,
// and the range beside a search at the start keeps exactly the rows of the search without it,
// in a case-blind column, in a column that compares by bytes and through a view's outer join.
void TestSearchPanel::prefixSearchKeepsItsRows()
{
    QFETCH(QString, typed);
    QFETCH(bool, fuzzy);
    // Each row gets its own database. NC compares without case and has an index, NB compares by
    // bytes, and the view reaches both through a left join.
    TestDatabase db;
    QVERIFY_SQL(db.Db().ExecuteSQL(
        QStringLiteral("create table P_NAME (ID INTEGER PRIMARY KEY, NC VARCHAR(20) COLLATE NOCASE, "
                       "NB VARCHAR(20))")));
    QVERIFY_SQL(db.Db().ExecuteSQL(QStringLiteral("create index IX_P_NC on P_NAME(NC)")));
    QVERIFY_SQL(
        db.Db().ExecuteSQL(QStringLiteral("create table P_FEE (FID INTEGER PRIMARY KEY, PID INTEGER)")));
    QVERIFY_SQL(
        db.Db().ExecuteSQL(QStringLiteral("create view V_P_FEE as select f.FID, p.NC, p.NB from P_FEE f "
                                          "left join P_NAME p on p.ID = f.PID")));
    const QStringList values{"ab",    "AB",  "Abc", "aBx", "a%b",  "a%",      "abc%",   "50%",
                             "500",   "a_c", "abc", "a_",  "ax",   "O'Brien", "o'neil", "x\\y",
                             "x\\",   "xy",  "[a]", "a",   "张三", "张三丰",  "张",     "Äpfel",
                             "äpfel", "zz",  "Zz",  "",    "b",    "zzz"};
    for (int i = 0; i < values.size(); ++i) {
        QVERIFY_SQL(db.Db().ExecuteSQL(QStringLiteral("insert into P_NAME (ID, NC, NB) values (?, ?, ?)"),
                                       {i + 1, values.at(i), values.at(i)}));
        QVERIFY_SQL(
            db.Db().ExecuteSQL(QStringLiteral("insert into P_FEE (FID, PID) values (?, ?)"), {i + 1, i + 1}));
    }
    // Fee 999 has no name, so the view has a row whose NC and NB are null, and that row must never
    // be found.
    QVERIFY_SQL(db.Db().ExecuteSQL(QStringLiteral("insert into P_FEE (FID, PID) values (?, ?)"),
                                   {999, 999})); // no name

    // LIKE folds the case of ASCII letters only.
    auto fold = [](const QString& text) {
        // Only ASCII letters are folded, so typed "Ä" does not match "äpfel" while "AB" matches
        // "ab", "Abc" and "aBx".
        QString folded = text;
        for (QChar& c : folded) {
            if (c.unicode() < 128)
                c = c.toLower();
        }
        return folded;
    };
    QStringList expected;
    for (const QString& value : values) {
        // For example, typed "a%" at the start expects only "a%b" and "a%". If the % were left as
        // a wildcard, every value starting with a would match.
        if (fuzzy ? fold(value).contains(fold(typed)) : fold(value).startsWith(fold(typed)))
            expected << value;
    }
    // The engine orders NC without case, NB by bytes and the view by its own rules, so both lists
    // are sorted here before they are compared.
    expected.sort();
    for (const QString& table : {QStringLiteral("P_NAME"), QStringLiteral("V_P_FEE")}) {
        for (const QString& columnName : {QStringLiteral("NC"), QStringLiteral("NB")}) {
            for (const bool range : {false, true}) {
                TSearchInput input{QStringLiteral("等于"), typed, fuzzy};
                // Each table and column is searched once without and once with the range, and both
                // runs must return exactly the expected rows, including on the byte-compared
                // column and through the view.
                input.prefixRange = range;
                const TSearchBuild build = TSearchDefinitions::Build(
                    table, TSearchField::Parse(QStringLiteral("x"), columnName + QStringLiteral("$STRING")),
                    input);
                QVERIFY(build.HasStatement());
                // The range shows up in the text as a >= condition, present only when prefixRange
                // is set.
                QCOMPARE(build.statement.Text.contains(QLatin1String(">=")), range);
                DataSet data(&db.Db(), nullptr);
                data.SetSQL(build.statement.Text, build.statement.Params);
                data.Open();
                QStringList found = column(data, columnName);
                found.sort();
                QVERIFY2(found == expected, qPrintable(table + u' ' + columnName + u' ' + found.join(u'|') +
                                                       QStringLiteral(" <> ") + expected.join(u'|')));
            }
        }
    }
}

void TestSearchPanel::countAndSumsEqualPlainStatements_data()
{
    QTest::addColumn<QString>("sql");
    // The rows cover a plain table, a view whose left join goes to a primary key, a join that adds
    // rows, and an order that chooses which rows a limit keeps.
    QTest::newRow("table") << "select * from C_FEE where JE > 1 order by ID";
    QTest::newRow("outer join to a key") << "select * from V_C_FEE where NAME like 'n1%' order by NAME";
    QTest::newRow("outer join that adds rows") << "select f.*, n.NOTE from C_FEE f left join C_NOTE n on "
                                                  "n.FID = f.ID order by f.ID";
    QTest::newRow("order before a limit") << "select * from V_C_FEE order by JE desc limit 7";
}

// The count and the footer sums, in the shapes that let the engine leave out joins, equal the plain
// count and sums of the same list.
void TestSearchPanel::countAndSumsEqualPlainStatements()
{
    QFETCH(QString, sql);
    TestDatabase db;
    // C_NAME has 300 rows. C_FEE's NID is i % 350, so NID 0 and 301..349 find no name. JE runs in
    // quarters from 0 to 24.
    QVERIFY_SQL(db.Db().ExecuteSQL(
        QStringLiteral("create table C_NAME (ID INTEGER PRIMARY KEY, NAME VARCHAR(20) COLLATE NOCASE)")));
    QVERIFY_SQL(db.Db().ExecuteSQL(
        QStringLiteral("create table C_FEE (ID INTEGER PRIMARY KEY, NID INTEGER, JE NUMERIC(12,2))")));
    QVERIFY_SQL(db.Db().ExecuteSQL(QStringLiteral("create table C_NOTE (FID INTEGER, NOTE VARCHAR(20))")));
    QVERIFY_SQL(db.Db().ExecuteSQL(QStringLiteral("create view V_C_FEE as select f.*, n.NAME from C_FEE f "
                                                  "left join C_NAME n on n.ID = f.NID")));
    QVERIFY_SQL(db.Db().ExecuteSQL(
        QStringLiteral("insert into C_NAME with recursive k(i) as (select 1 union all select i + 1 "
                       "from k where i < 300) select i, 'n' || i from k")));
    QVERIFY_SQL(db.Db().ExecuteSQL(
        QStringLiteral("insert into C_FEE with recursive k(i) as (select 1 union all select i + 1 "
                       "from k where i < 2000) select i, i % 350, (i % 97) / 4.0 from k")));
    // Fees whose ID is a multiple of 6 get two notes. For the join row that gives 2000 fees plus
    // 333 doubled ones, 2333 rows in all.
    QVERIFY_SQL(
        db.Db().ExecuteSQL(QStringLiteral("insert into C_NOTE select ID, 'a' from C_FEE where ID % 3 = 0 "
                                          "union all select ID, 'b' from C_FEE where ID % 6 = 0")));
    // The plain count and the sum in fen are taken by wrapping the statement unchanged as a
    // sub-query. The fen sum rounds each JE*100 to an integer.
    const qint64 count = db.Db().Scalar(QStringLiteral("select count(*) from (") + sql + u')').toLongLong();
    const qint64 fen =
        db.Db()
            .Scalar(QStringLiteral("select sum(cast(round(JE*100, 0) as bigint)) from (") + sql + u')')
            .toLongLong();
    QVERIFY(count > 0);
    // Three paths must agree with the plain figures: CountStatement, TGridSqlSums::Compute for
    // column JE, and the count the data set reports through CountKnown after RequestCount.
    QCOMPARE(db.Db().Scalar(DataSet::CountStatement(sql)).toLongLong(), count);
    QCOMPARE(
        TGridSqlSums::Compute(&db.Db(), {sql, {}}, {QStringLiteral("JE")}).value(QStringLiteral("JE")).Fen(),
        fen);
    DataSet data(&db.Db(), nullptr);
    data.SetSQL(sql);
    data.Open();
    QSignalSpy known(&data, &DataSet::CountKnown);
    data.RequestCount();
    QVERIFY(known.wait());
    // The count is the first argument of the first CountKnown emission.
    QCOMPARE(known.constFirst().constFirst().toLongLong(), count);
}

void TestSearchPanel::orderByCut_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("cut");
    // Only a final, top-level ORDER BY is cut, in any case and across any whitespace.
    QTest::newRow("final order by") << "select * from T order by A desc"
                                    << "select * from T";
    QTest::newRow("upper case, line break") << "select * from T\nORDER  BY A"
                                            << "select * from T";
    // An order inside parentheses, inside a quoted text or as part of a longer name such as
    // ORDERNO stays where it is.
    QTest::newRow("inside a sub-query") << "select * from (select top 5 * from T order by A) x"
                                        << "select * from (select top 5 * from T order by A) x";
    QTest::newRow("inside a text") << "select * from T where B='order by'"
                                   << "select * from T where B='order by'";
    QTest::newRow("column named order") << "select ORDERNO from T order by ORDERNO"
                                        << "select ORDERNO from T";
    QTest::newRow("none") << "select * from T"
                          << "select * from T";
    // An order followed by a limit stays, because it decides which rows the limit keeps.
    QTest::newRow("limit keeps the order") << "select * from T order by A desc limit 5"
                                           << "select * from T order by A desc limit 5";
}

void TestSearchPanel::orderByCut()
{
    QFETCH(QString, sql);
    QFETCH(QString, cut);
    // With false, the sum of each column is taken in fen, as round(A*100) cast to bigint, directly
    // over the cut statement under the alias ZqSums.
    QCOMPARE(TGridSqlSums::Statement({sql, {}}, {QStringLiteral("A")}, false).Text,
             QStringLiteral("select sum(cast(round(A*100, 0) as bigint)) as ZqSum0 from (") + cut +
                 QStringLiteral(") ZqSums"));
    // With true, the cut statement first selects only the summed columns, wrapped with a limit -1
    // that SQLite reads as no limit.
    QCOMPARE(TGridSqlSums::Statement({sql, {}}, {QStringLiteral("A")}, true).Text,
             QStringLiteral("select sum(cast(round(A*100, 0) as bigint)) as ZqSum0 from (select A from (") +
                 cut + QStringLiteral("\n) limit -1) ZqSums"));
}

void TestSearchPanel::gridOverLongList()
{
    TestDatabase db;
    // At 200000 rows the grid has to show its first rows without reading the whole list.
    constexpr int kRows = 200000;
    QVERIFY_SQL(db.Db().ExecuteSQL(
        QStringLiteral("create table T_LONG (ID INTEGER, YHMC VARCHAR(20), JE NUMERIC(12,2))")));
    // 0.01, 0.02, ..., 0.99, 0.00 repeating: many values that double arithmetic cannot add exactly.
    QVERIFY_SQL(db.Db().ExecuteSQL(QStringLiteral("insert into T_LONG (ID, YHMC, JE) with recursive n(i) as "
                                                  "(select 1 union all select i + 1 from n where i < ?) "
                                                  "select i, 'U' || i, (i % 100) / 100.0 from n"),
                                   {kRows}));
    // 200000 / 100 gives 2000 blocks, and each block holds 0..99 fen, which add to 99*100/2 =
    // 4950. The total is 2000 * 4950 = 9900000 fen.
    const qint64 expectedFen = qint64(kRows / 100) * (99 * 100 / 2);

    const SqlStatement list{QStringLiteral("select * from T_LONG where ID > ? order by ID"), {0}};
    DataSet data(&db.Db(), nullptr);
    data.SetSQL(list.Text, list.Params);
    data.Open();
    DataSetModel model(&data);
    TZqDBGrid grid;
    grid.resize(600, 400);
    grid.setModel(&model);
    grid.SetColumns({{QStringLiteral("YHMC"), QStringLiteral("用户"), 0, true, TFooterKind::None},
                     {QStringLiteral("JE"), QStringLiteral("金额"), 0, true, TFooterKind::Sum}});
    grid.SetFooterRowCount(1);
    grid.SetSumListActive(true);
    // Follow makes the footer sums come from a sum statement built on the data set's own
    // statement, so they need no fetched rows.
    TGridSqlSums::Follow(grid, data);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCoreApplication::processEvents();
    // Once the window is shown, fewer than 5000 rows have been fetched, yet RecordCount already
    // gives all 200000.
    QVERIFY2(data.FetchedCount() < 5000, qPrintable(QString::number(data.FetchedCount())));
    QCOMPARE(grid.model()->index(0, 1).data().toString(), QStringLiteral("U1"));
    QCOMPARE(data.RecordCount(), kRows);
    // The sum arrives later, so it is awaited. value_or(-1 fen) turns a missing sum into a value
    // that fails the comparison.
    QTRY_COMPARE(grid.FooterSum(1).value_or(Money::FromFen(-1)).Fen(), expectedFen);
    QCOMPARE(grid.FooterText(1), Money::FromFen(expectedFen).ToString());

    // A new statement (a search) brings new sums; a failing sum statement leaves them empty.
    data.SetSQL(QStringLiteral("select * from T_LONG where ID <= ?"), {3});
    data.Open();
    // Right after a new statement opens, the footer shows "…" until its sum comes. Rows 1..3 then
    // give 0.01 + 0.02 + 0.03 = 0.06.
    QCOMPARE(grid.FooterText(1), QStringLiteral("…"));
    QTRY_COMPARE(grid.FooterText(1), QStringLiteral("0.06"));
    // The sums cover the rows the list shows: an order before a limit chooses those rows.
    data.SetSQL(QStringLiteral("select * from T_LONG order by ID desc limit ?"), {2});
    data.Open();
    QTRY_COMPARE(grid.FooterText(1), QStringLiteral("0.99"));
    // This statement has no JE column, so its sum statement fails and the footer is left empty.
    data.SetSQL(QStringLiteral("select ID, YHMC from T_LONG where ID = ?"), {5});
    data.Open();
    QTRY_COMPARE(grid.FooterText(1), QString());

    // Summed over the model instead: every row is read, and the sum is the same to the fen.
    data.SetSQL(list.Text, list.Params);
    data.Open();
    // With the model as source the sum is available at once, with no wait, but only after every
    // row has been fetched.
    grid.SetFooterSumSource(TFooterSumSource::Model);
    QCOMPARE(grid.FooterSum(1).value_or(Money::FromFen(-1)).Fen(), expectedFen);
    QVERIFY(data.AllFetched());
    // The grid is closed so that cleanup finds no window left.
    grid.close();
}

// QTEST_MAIN supplies main() for this class. The moc include is needed because a Q_OBJECT class
// declared in a .cpp file gets its meta code generated into that file.
QTEST_MAIN(TestSearchPanel)
#include "tst_searchpanel.moc"

// A search whose first row never comes (its rows have no end and are sorted): the window turns
// its event loop meanwhile, the button offers "取消", and cancelling, a new search or the list
// going away stops the engine and leaves no reader behind.
void TestSearchPanel::searchRunsBesideTheWindow()
{
    // The fixture is held by pointer so that reset can destroy it while a search is still waiting.
    auto f = std::make_unique<SearchFixture>();
    // The view's recursion has no end, and the search orders by YHMC, so the engine must read
    // every row before the first one. The search never finishes unless it is stopped.
    QVERIFY_SQL(
        f->Db().ExecuteSQL(QStringLiteral("create view T_SLOW as with recursive c(x) as (select 1 union all "
                                          "select x + 1 from c) select 'U' || x as YHMC from c")));
    f->panel.SetTableName(QStringLiteral("慢查询"));
    f->panel.Init();
    QSignalSpy searched(&f->panel, &TZqSearchPanel::OnSearch);
    f->panel.SearchParam()->setText(QStringLiteral("U1"));
    f->panel.SearchButton()->click();
    // The click returns while the search is still running, and the button offers to cancel it.
    QVERIFY(f->panel.Searching());
    QCOMPARE(f->panel.SearchButton()->text(), QStringLiteral("取消"));
    bool turned = false;
    // A zero timer firing proves the event loop keeps turning while the search waits, with the
    // result still opening.
    QTimer::singleShot(0, [&turned] { turned = true; });
    QTRY_VERIFY(turned);
    QVERIFY(f->panel.Searching());
    QVERIFY(f->result.Opening());

    // Clicking again cancels the search: the panel stops searching, the result is neither active
    // nor opening, and the background reader counted by TSideRead::Alive ends within thirty
    // seconds.
    f->panel.SearchButton()->click(); // 取消
    QVERIFY(!f->panel.Searching());
    QCOMPARE(f->panel.SearchButton()->text(), QStringLiteral("查找"));
    QVERIFY(!f->result.Active() && !f->result.Opening());
    QTRY_COMPARE_WITH_TIMEOUT(TSideRead::Alive(), 0, 30000);

    // A new search cancels the one waiting; the new one's rows come.
    QTest::keyClick(f->panel.SearchParam(), Qt::Key_Return);
    QVERIFY(f->panel.Searching());
    // Init for another key while the slow search waits, then Return, starts a new search that
    // stops the waiting one. "U" at the start of 编号 matches all four rows.
    f->panel.SetTableName(QStringLiteral("用户查询"));
    f->panel.Init();
    f->panel.SearchParam()->setText(QStringLiteral("U"));
    QTest::keyClick(f->panel.SearchParam(), Qt::Key_Return);
    QCOMPARE(column(f->result, QStringLiteral("YHBH")).size(), 4);
    // Only the completed search emitted OnSearch; the cancelled ones emitted nothing.
    QCOMPARE(searched.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(TSideRead::Alive(), 0, 30000);

    // The window closing with a search waiting (a bar made ready starts empty).
    f->panel.SetTableName(QStringLiteral("慢查询"));
    f->panel.Init();
    f->panel.SearchParam()->setText(QStringLiteral("U1"));
    f->panel.SearchButton()->click();
    QVERIFY(f->panel.Searching());
    // Destroying the fixture removes the panel before its result, and the reader of the waiting
    // search still ends.
    f.reset();
    QTRY_COMPARE_WITH_TIMEOUT(TSideRead::Alive(), 0, 30000);
}
