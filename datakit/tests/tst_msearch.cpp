/*
 * Tests TMSearchCondition::Build, which turns rows of connector, field, comparison and value into
 * a select with bound parameters, or into a message instead. Connectors group strictly from the
 * top: each new row wraps everything before it. Empty values drop their row, and numbers and dates
 * are checked before they are bound. rowsFound runs the built statements on Tst_People through
 * TZqSearch. The dialog tests drive TfrmMSearch through ExcuteMultiSearch, with PeopleDatabase's
 * MainSearch.ini mapping the subject to the table and captions to typed columns.
 */
#include "DataSet.h"
#include "TDBAction.h"
#include "TMSearchCondition.h"
#include "TZqSearch.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmMSearch.h"
#include "UserEvents.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

// The multi-condition search: the statement the rows give (grouping, ranges, quotes, refused
// values), the rows it finds in a real table, and the dialog driven as an operator does.
class tst_msearch : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void statement_data();
    void statement();
    void rowsFound_data();
    void rowsFound();
    void dialogPreselectsFieldsAndRunsTheSearch();
    void dialogKeepsOpenOnAValueThatIsNoNumber();
};

namespace {

// The ini uses this key both in its database-definition section and as the name of the section
// listing the fields.
const QString kSubject = QStringLiteral("用户");

TSearchField field(const QString& definition)
{
    // The caption is the text before the first '$', so "AGE$NUMBER" is captioned AGE; that is why
    // the messages quote 〖AGE〗.
    const QString caption = definition.section(u'$', 0, 0);
    return TSearchField::Parse(caption, definition);
}

// "connector|column$TYPE|comparison|value" per row.
QList<TMSearchRow> rows(const QStringList& specs)
{
    QList<TMSearchRow> list;
    for (const QString& spec : specs) {
        const QStringList parts = spec.split(u'|');
        // Each spec must split on '|' into four parts. The column part keeps its "$TYPE", and the
        // first row's connector is left empty in every spec.
        list << TMSearchRow{parts[0], field(parts[1]), parts[2], parts[3]};
    }
    return list;
}

struct PeopleDatabase : TestDatabase
{
    PeopleDatabase()
    {
        QVERIFY_SQL(
            Db().Run(QStringLiteral("create table Tst_People (P_ID INTEGER PRIMARY KEY, NAME VARCHAR(50), "
                                    "AGE INTEGER, BORN DATE)")));
        // Two people share age 35 and two were born in 1989, so equality and range searches find
        // more than one row. O'Neil holds a quote.
        const QStringList people{"1|王一|20|2004-03-01", "2|王二|35|1989-07-15", "3|李三|35|1989-01-02",
                                 "4|O'Neil|50|1974-12-31", "5|赵五|62|1962-06-06"};
        for (const QString& p : people) {
            const QStringList v = p.split(u'|');
            // Bound values let O'Neil's quote go in unescaped.
            QVERIFY_SQL(Db().Run(QStringLiteral("insert into Tst_People values (?,?,?,?)"),
                                 {v[0].toInt(), v[1], v[2].toInt(), v[3]}));
        }
        WriteFile(QStringLiteral("Sys/MainSearch.ini"),
                  QStringLiteral("[数据库定义]\n用户=Tst_People\n[用户]\n姓名=NAME$STRING\n年龄=AGE$NUMBER\n"
                                 "出生=BORN$DATE\n")
                      .toUtf8());
    }
};

} // namespace

void tst_msearch::cleanup()
{
    QVERIFY_NO_WINDOW_LEFT();
}

void tst_msearch::statement_data()
{
    QTest::addColumn<QStringList>("specs");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<QString>("message");

    // On a text column, "等于" becomes like with a trailing '%', so "王" finds names starting with 王.
    QTest::newRow("one text row") << QStringList{"|NAME$STRING|等于|王"} << "(NAME like ?)"
                                  << QVariantList{"王%"} << "";
    // A, and B, or C yields ((A and B) or C): rows are grouped in the order given, not by
    // and-before-or precedence.
    QTest::newRow("and then or: grouped from the top")
        << QStringList{"|NAME$STRING|等于|王", "同时|AGE$NUMBER|大于|30", "或者|AGE$NUMBER|等于|62"}
        << "((NAME like ?) and (AGE > ?)) or (AGE = ?)" << QVariantList{"王%", 30, 62} << "";
    QTest::newRow("or then and: grouped from the top")
        << QStringList{"|NAME$STRING|等于|王", "或者|AGE$NUMBER|大于|60", "同时|AGE$NUMBER|小于|40"}
        << "((NAME like ?) or (AGE > ?)) and (AGE < ?)" << QVariantList{"王%", 60, 40} << "";
    // A value of only a space counts as empty. Its row is skipped, and the next row becomes first,
    // so its connector is dropped.
    QTest::newRow("first row empty: no leading connector")
        << QStringList{"|NAME$STRING|等于| ", "或者|AGE$NUMBER|等于|35"} << "(AGE = ?)" << QVariantList{35}
        << "";
    QTest::newRow("number range") << QStringList{"|AGE$NUMBER|包含于|30,50"} << "(AGE between ? and ?)"
                                  << QVariantList{30, 50} << "";
    QTest::newRow("number outside a range") << QStringList{"|AGE$NUMBER|不包含于|30,50"}
                                            << "(AGE not between ? and ?)" << QVariantList{30, 50} << "";
    // A single number under a range comparison is bound as both bounds.
    QTest::newRow("range without comma")
        << QStringList{"|AGE$NUMBER|包含于|35"} << "(AGE between ? and ?)" << QVariantList{35, 35} << "";
    QTest::newRow("date after") << QStringList{"|BORN$DATE|大于|1989-01-02"} << "(BORN > ?)"
                                << QVariantList{"1989-01-02"} << "";
    QTest::newRow("date range") << QStringList{"|BORN$DATE|包含于|1980-01-01,1990-12-31"}
                                << "(BORN between ? and ?)" << QVariantList{"1980-01-01", "1990-12-31"} << "";
    // Two dates under a plain comparison give no condition from that row; only the AGE row
    // remains.
    QTest::newRow("date range with a plain comparison gives none")
        << QStringList{"|BORN$DATE|大于|1980-01-01,1990-12-31", "同时|AGE$NUMBER|等于|35"} << "(AGE = ?)"
        << QVariantList{35} << "";
    QTest::newRow("quote in a value is bound")
        << QStringList{"|NAME$STRING|等于|O'Ne"} << "(NAME like ?)" << QVariantList{"O'Ne%"} << "";
    // With every value empty, the build gives no statement, no parameters and NoConditionMessage.
    QTest::newRow("no condition") << QStringList{"|NAME$STRING|等于|", "同时|AGE$NUMBER|等于|"} << ""
                                  << QVariantList{} << TMSearchCondition::NoConditionMessage();
    // One bad value rejects the whole build, even though the first row is valid.
    QTest::newRow("not a number")
        << QStringList{"|NAME$STRING|等于|王", "同时|AGE$NUMBER|大于|三十"} << "" << QVariantList{}
        << "〖AGE〗的检索值“三十”不是数字，请输入数字（范围用逗号分开，如 10,20）。";
    QTest::newRow("range bound not a number")
        << QStringList{"|AGE$NUMBER|包含于|30,x"} << "" << QVariantList{}
        << "〖AGE〗的检索值“30,x”不是数字，请输入数字（范围用逗号分开，如 10,20）。";
    QTest::newRow("not a date")
        << QStringList{"|BORN$DATE|大于|去年"} << "" << QVariantList{}
        << "〖BORN〗的检索值“去年”不是日期，请按 2024-01-31 的格式输入（范围用逗号分开）。";
    // A column that is not a plain name is refused with the general condition-error message.
    QTest::newRow("column that is no name")
        << QStringList{"|NAME;drop table x$STRING|等于|王"} << "" << QVariantList{}
        << "  查询条件错误。检索通配符：百分号“%”代表一个字符串。 ";
}

void tst_msearch::statement()
{
    QFETCH(QStringList, specs);
    QFETCH(QString, where);
    QFETCH(QVariantList, params);
    QFETCH(QString, message);
    const TSearchBuild build = TMSearchCondition::Build(QStringLiteral("Tst_People"), rows(specs));
    QCOMPARE(build.message, message);
    // A built statement is always the table's "select * ... where " plus the condition; an empty
    // expected condition means no text at all.
    QCOMPARE(build.statement.Text,
             where.isEmpty() ? QString() : QStringLiteral("select * from Tst_People where ") + where);
    QCOMPARE(build.statement.Params, params);
}

void tst_msearch::rowsFound_data()
{
    QTest::addColumn<QStringList>("specs");
    QTest::addColumn<QString>("keys");
    // (王 and age > 30) finds 王二 (2). "or age > 60" adds 赵五 (5).
    QTest::newRow("A and B or C") << QStringList{"|NAME$STRING|等于|王", "同时|AGE$NUMBER|大于|30",
                                                 "或者|AGE$NUMBER|大于|60"}
                                  << "2,5";
    // (王 or age > 60) finds 1, 2 and 5. "and age < 40" keeps 王一 (20) and 王二 (35).
    QTest::newRow("A or B and C") << QStringList{"|NAME$STRING|等于|王", "或者|AGE$NUMBER|大于|60",
                                                 "同时|AGE$NUMBER|小于|40"}
                                  << "1,2";
    QTest::newRow("quote") << QStringList{"|NAME$STRING|等于|O'N"} << "4";
    // A '%' typed by the operator stays a wildcard: "%三" becomes "%三%" and finds 李三.
    QTest::newRow("wildcard typed") << QStringList{"|NAME$STRING|等于|%三"} << "3";
    QTest::newRow("dates in range") << QStringList{"|BORN$DATE|包含于|1989-01-01,1989-12-31"} << "2,3";
}

void tst_msearch::rowsFound()
{
    QFETCH(QStringList, specs);
    QFETCH(QString, keys);
    PeopleDatabase db;
    TZqSearch search;
    TSearchBuild build = TMSearchCondition::Build(QStringLiteral("Tst_People"), rows(specs));
    // Adding order by makes the found keys come out in P_ID order for the comparison.
    build.statement.Text += QStringLiteral(" order by P_ID");
    QVERIFY(search.ExeSQL(build.statement));
    QStringList found;
    DataSet* result = search.Target();
    for (result->First(); !result->Eof(); result->Next())
        found << result->Value(QStringLiteral("P_ID")).toString();
    QCOMPARE(found.join(u','), keys);
}

void tst_msearch::dialogPreselectsFieldsAndRunsTheSearch()
{
    PeopleDatabase db;
    // This ini has no 出生 entry, leaving two fields. The five condition combos are expected to
    // preselect 姓名, 年龄, then 姓名 for the rest.
    db.WriteFile(QStringLiteral("Sys/MainSearch.ini"),
                 QStringLiteral("[数据库定义]\n用户=Tst_People\n[用户]\n姓名=NAME$STRING\n年龄=AGE$NUMBER\n")
                     .toUtf8());
    QStringList shown;
    db.Messages().dialogHandler = UserEvents::Handler([&](UserEvents& ui) {
        for (int row = 1; row <= TfrmMSearch::kRows; ++row)
            shown << ui.Find<QComboBox>(QStringLiteral("cdition%1").arg(row))->currentText();
        QVERIFY2(ui.Type(QStringLiteral("input1"), QStringLiteral("王")), ui.Why());
        // Name 王 with age at least 30 must match only 王二, since 王一 is 20.
        QVERIFY2(ui.PickFromCombo(QStringLiteral("EXp2"), QStringLiteral("大于等于")), ui.Why());
        QVERIFY2(ui.Type(QStringLiteral("input2"), QStringLiteral("30")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("确定")), ui.Why());
    });
    TZqSearch search;
    QVERIFY(search.ExcuteMultiSearch(kSubject));
    QCOMPARE(shown, (QStringList{"姓名", "年龄", "姓名", "姓名", "姓名"}));
    QCOMPARE(search.DBFName(), kSubject);
    QCOMPARE(search.Target()->RecordCount(), 1);
    QCOMPARE(search.Target()->Value(QStringLiteral("NAME")).toString(), QStringLiteral("王二"));
}

void tst_msearch::dialogKeepsOpenOnAValueThatIsNoNumber()
{
    PeopleDatabase db;
    bool stayedOpen = false;
    db.Messages().dialogHandler = UserEvents::Handler([&](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("input2"), QStringLiteral("abc")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("确定")), ui.Why());
        // The input still being found after 确定 shows that the refused value kept the dialog open;
        // cancelling then closes it.
        stayedOpen = ui.Find(QStringLiteral("input2")) != nullptr;
        QVERIFY2(ui.Click(QStringLiteral("取消")), ui.Why());
    });
    TZqSearch search;
    // Cancelling makes ExcuteMultiSearch return false, shows the "不是数字" message, and leaves the
    // target data set closed.
    QVERIFY(!search.ExcuteMultiSearch(kSubject));
    QVERIFY(stayedOpen);
    QVERIFY(db.Messages().LastText().contains(QStringLiteral("不是数字")));
    QVERIFY(!search.Target()->Active());
}

QTEST_MAIN(tst_msearch)
#include "tst_msearch.moc"
