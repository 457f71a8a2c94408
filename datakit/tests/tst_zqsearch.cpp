/*
 * Tests TZqSearch on a shown form whose combo boxes, line edit, date edits and label are bound to
 * it before Init. Each test builds PeopleDatabase first, which holds a five-row Tst_People table,
 * an empty Tst_Pets table and Sys/MainSearch.ini. The ini names each subject's table and maps
 * field captions to COLUMN$TYPE. SearchForm is built next: it binds the controls, calls Init and
 * waits until the window is exposed. UserEvents then picks combo items and types into the controls
 * by object name. ExcuteSearch fills search.Target(), which Found reads back as sorted P_ID
 * values.
 */
#include "DataSet.h"
#include "TDBAction.h"
#include "TZqSearch.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "UserEvents.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// The single-condition search component on a caller's form: what Init puts in the bound
// controls, how they follow the operator's choices, the rows a search finds, and the
// calculated-fields hook.
class tst_zqsearch : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void initFillsTheBoundControls();
    void controlsFollowTheChoices();
    void rowsFound_data();
    void rowsFound();
    void emptyValueIsRefused();
    void calculatedFieldsHook();
};

namespace {

// The rows are built so the search tests can tell cases apart. Names starting with 王 are ids 1, 2
// and 4, and 李三 has 三 only after its first character. The ages are 20, 35, 35, 50 and 62. Ids 2
// and 3 are the only people born in 1989.
struct PeopleDatabase : TestDatabase
{
    PeopleDatabase()
    {
        QVERIFY_SQL(
            Db().Run(QStringLiteral("create table Tst_People (P_ID INTEGER PRIMARY KEY, NAME VARCHAR(50), "
                                    "AGE INTEGER, BORN DATE)")));
        const QStringList people{"1|王一|20|2004-03-01", "2|王二|35|1989-07-15", "3|李三|35|1989-01-02",
                                 "4|王_x|50|1974-12-31", "5|赵五|62|1962-06-06"};
        for (const QString& p : people) {
            const QStringList v = p.split(u'|');
            // Each row is written "id|name|age|born", split on '|' and bound in order. The id and
            // age are bound as integers and the birth date as text.
            QVERIFY_SQL(Db().Run(QStringLiteral("insert into Tst_People values (?,?,?,?)"),
                                 {v[0].toInt(), v[1], v[2].toInt(), v[3]}));
        }
        QVERIFY_SQL(Db().Run(QStringLiteral("create table Tst_Pets (PET VARCHAR(20), KIND VARCHAR(20))")));
        // The [数据库定义] section lists 用户 before 宠物. initFillsTheBoundControls expects the subject
        // combo in that order, and it expects the field captions in the order of each subject's
        // section.
        WriteFile(
            QStringLiteral("Sys/MainSearch.ini"),
            QStringLiteral("[数据库定义]\n用户=Tst_People\n宠物=Tst_Pets\n[用户]\n姓名=NAME$STRING\n"
                           "年龄=AGE$NUMBER\n出生=BORN$DATE\n[宠物]\n名字=PET$STRING\n种类=KIND$STRING\n")
                .toUtf8());
    }
};

// A caller's form with the controls the search is bound to.
struct SearchForm : QWidget
{
    // The object names are the ones UserEvents looks controls up by in the tests. The form is
    // shown and exposed before any test runs, because isVisible() is false for every child of a
    // hidden window. The visibility checks depend on that.
    SearchForm()
    {
        subject->setObjectName(QStringLiteral("cbSubject"));
        field->setObjectName(QStringLiteral("cbField"));
        comparison->setObjectName(QStringLiteral("cbComparison"));
        value->setObjectName(QStringLiteral("edValue"));
        start->setObjectName(QStringLiteral("dtStart"));
        end->setObjectName(QStringLiteral("dtEnd"));
        for (QComboBox* combo : {subject, field, comparison})
            combo->setMinimumWidth(120);
        auto* row = new QHBoxLayout(this);
        for (QWidget* w :
             std::initializer_list<QWidget*>{subject, field, comparison, value, start, label, end})
            row->addWidget(w);
        search.SetVCLTargetDBName(subject);
        search.SetVCLCondition(field);
        search.SetVCLExpresstion(comparison);
        search.SetVCLSearchValue(value);
        search.SetVCLStartDate(start);
        search.SetVCLEndDate(end);
        search.SetVCLConectLabel(label);
        search.Init();
        setGeometry(20, 100, 760, 80);
        show();
        QTest::qWaitForWindowExposed(this);
    }

    QStringList Items(QComboBox* combo) const
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }

    // Walks the search's result set from First to Eof, collecting P_ID. The keys are sorted so the
    // expected lists do not depend on the order the database returns rows in.
    QStringList Found()
    {
        QStringList keys;
        DataSet* result = search.Target();
        for (result->First(); !result->Eof(); result->Next())
            keys << result->Value(QStringLiteral("P_ID")).toString();
        keys.sort();
        return keys;
    }

    // The controls are children of the form, and search is a member. By C++ destruction order,
    // search is destroyed before the QWidget base deletes the controls it is bound to.
    QComboBox* subject = new QComboBox(this);
    QComboBox* field = new QComboBox(this);
    QComboBox* comparison = new QComboBox(this);
    QLineEdit* value = new QLineEdit(this);
    QDateEdit* start = new QDateEdit(this);
    QLabel* label = new QLabel(QStringLiteral("至"), this);
    QDateEdit* end = new QDateEdit(this);
    TZqSearch search;
};

} // namespace

void tst_zqsearch::cleanup()
{
    QVERIFY_NO_WINDOW_LEFT();
}

// After Init, the first subject is selected and its fields are listed. A text field offers only
// 等于. Both dates are today. The value edit is shown, and the date edits and label are hidden.
void tst_zqsearch::initFillsTheBoundControls()
{
    PeopleDatabase db;
    SearchForm form;
    QCOMPARE(form.Items(form.subject), (QStringList{"用户", "宠物"}));
    QCOMPARE(form.subject->currentText(), QStringLiteral("用户"));
    QCOMPARE(form.Items(form.field), (QStringList{"姓名", "年龄", "出生"}));
    QCOMPARE(form.Items(form.comparison), QStringList{"等于"});
    QCOMPARE(form.start->date(), QDate::currentDate());
    QCOMPARE(form.end->date(), QDate::currentDate());
    QVERIFY(form.value->isVisible());
    QVERIFY(!form.start->isVisible() && !form.end->isVisible() && !form.label->isVisible());
}

// A date field offers seven comparisons and swaps the value edit for the start date. A range
// comparison also shows the end date and the label. Changing the subject refills the fields and
// returns to the text-field layout.
void tst_zqsearch::controlsFollowTheChoices()
{
    PeopleDatabase db;
    SearchForm form;
    UserEvents ui(&form);
    QVERIFY2(ui.PickFromCombo(QStringLiteral("cbField"), QStringLiteral("出生")), ui.Why());
    QCOMPARE(form.comparison->count(), 7);
    QVERIFY(!form.value->isVisible());
    QVERIFY(form.start->isVisible() && !form.end->isVisible() && !form.label->isVisible());
    QVERIFY2(ui.PickFromCombo(QStringLiteral("cbComparison"), QStringLiteral("不包含于")), ui.Why());
    QVERIFY(form.start->isVisible() && form.end->isVisible() && form.label->isVisible());
    QVERIFY2(ui.PickFromCombo(QStringLiteral("cbSubject"), QStringLiteral("宠物")), ui.Why());
    QCOMPARE(form.Items(form.field), (QStringList{"名字", "种类"}));
    QCOMPARE(form.Items(form.comparison), QStringList{"等于"});
    QVERIFY(form.value->isVisible() && !form.start->isVisible());
}

// Traces against the table: "王" without fuzzy matches names starting with it (1, 2, 4); with
// fuzzy, "三" matches anywhere (3). The range 30,50 is inclusive and finds ages 35, 35 and 50 (2,
// 3, 4). A single number 35 finds exactly 35 (2, 3). 不包含于 30,50 finds 20 and 62 (1, 5). 大于 50
// finds only 62, so 50 itself is excluded.
void tst_zqsearch::rowsFound_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("comparison");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("fuzzy");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("text at the start") << "姓名"
                                       << "等于"
                                       << "王" << false << QStringList{"1", "2", "4"};
    QTest::newRow("text anywhere") << "姓名"
                                   << "等于"
                                   << "三" << true << QStringList{"3"};
    QTest::newRow("text not at the start") << "姓名"
                                           << "等于"
                                           << "三" << false << QStringList{};
    QTest::newRow("typed wildcard") << "姓名"
                                    << "等于"
                                    << "%五" << false << QStringList{"5"};
    QTest::newRow("quote is a value") << "姓名"
                                      << "等于"
                                      << "O'" << false << QStringList{};
    QTest::newRow("number range") << "年龄"
                                  << "包含于"
                                  << "30,50" << false << QStringList{"2", "3", "4"};
    QTest::newRow("range without a comma") << "年龄"
                                           << "包含于"
                                           << "35" << false << QStringList{"2", "3"};
    QTest::newRow("number outside a range") << "年龄"
                                            << "不包含于"
                                            << "30,50" << false << QStringList{"1", "5"};
    QTest::newRow("number above") << "年龄"
                                  << "大于"
                                  << "50" << false << QStringList{"5"};
}

void tst_zqsearch::rowsFound()
{
    QFETCH(QString, field);
    QFETCH(QString, comparison);
    QFETCH(QString, value);
    QFETCH(bool, fuzzy);
    QFETCH(QStringList, keys);
    PeopleDatabase db;
    SearchForm form;
    UserEvents ui(&form);
    QVERIFY2(ui.PickFromCombo(QStringLiteral("cbField"), field), ui.Why());
    // The comparison is picked only when it differs from the one the field already shows. For 姓名,
    // 等于 is the only choice.
    if (form.comparison->currentText() != comparison)
        QVERIFY2(ui.PickFromCombo(QStringLiteral("cbComparison"), comparison), ui.Why());
    QVERIFY2(ui.Type(QStringLiteral("edValue"), value), ui.Why());
    QVERIFY(form.search.ExcuteSearch(fuzzy));
    QCOMPARE(form.Found(), keys);
    QCOMPARE(form.search.DBFName(), QStringLiteral("用户"));
    QVERIFY(form.search.IfSearch());
    // No message may be shown, not even for the value holding a quote.
    QVERIFY(db.Messages().shown.isEmpty());
}

// A search with an empty value fails, shows the wildcard hint and leaves the result set inactive.
// A date range of 1989-01-01 to 1989-12-31 takes in 1989-07-15 and 1989-01-02, which are ids 2 and
// 3.
void tst_zqsearch::emptyValueIsRefused()
{
    PeopleDatabase db;
    SearchForm form;
    QVERIFY(!form.search.ExcuteSearchFuzzy());
    QCOMPARE(db.Messages().LastText(),
             QStringLiteral(
                 "  您还没有输入检索条件。检索通配符：百分号“%”代表一个字符串，下横线“_”代表一个汉字 "));
    QVERIFY(!form.search.Target()->Active());
    // A date field needs no typed value: the dates are the condition.
    UserEvents ui(&form);
    QVERIFY2(ui.PickFromCombo(QStringLiteral("cbField"), QStringLiteral("出生")), ui.Why());
    QVERIFY2(ui.PickFromCombo(QStringLiteral("cbComparison"), QStringLiteral("包含于")), ui.Why());
    form.start->setDate(QDate(1989, 1, 1));
    form.end->setDate(QDate(1989, 12, 31));
    QVERIFY(form.search.ExcuteSearch(false));
    QCOMPARE(form.Found(), (QStringList{"2", "3"}));
}

void tst_zqsearch::calculatedFieldsHook()
{
    PeopleDatabase db;
    const QString out = db.FilePath(QStringLiteral("calls.txt"));
    // CALC_OUT names the file that the library built as CALC_LIBRARY writes its calls to. The
    // calls lambda returns an empty list while that file does not exist.
    qputenv("CALC_OUT", out.toLocal8Bit());
    const auto calls = [&out] {
        QFile file(out);
        return file.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                   : QStringList();
    };
    SearchForm form;
    form.value->setText(QStringLiteral("王"));
    // No library named: nothing to call.
    QVERIFY(form.search.ExcuteSearch(false));
    QVERIFY(calls().isEmpty());
    form.search.SetCaclFieldsDllName(QStringLiteral(CALC_LIBRARY));
    form.search.SetCaclFieldsFunctionName(QStringLiteral("calcrows"));
    QVERIFY(form.search.ExcuteSearch(false));
    // One line per call is expected: the subject, then the search object's address as a number.
    const QString expected = QStringLiteral("用户 ") + QString::number(quintptr(&form.search));
    QCOMPARE(calls(), QStringList{expected});
    // A function the library does not have is left out.
    form.search.SetCaclFieldsFunctionName(QStringLiteral("nosuch"));
    QVERIFY(form.search.ExcuteSearch(false));
    // Still the one line from before, and the search still succeeds.
    QCOMPARE(calls(), QStringList{expected});
    // Removed so the variable does not reach any later test in the process.
    qunsetenv("CALC_OUT");
}

QTEST_MAIN(tst_zqsearch)
#include "tst_zqsearch.moc"
