#include "DataSet.h"
#include "DateFormats.h"
#include "TAreaOps.h"
#include "TBesideWork.h"
#include "TChangeOps.h"
#include "TDBAction.h"
#include "TIniFile.h"
#include "TLoadedPlugins.h"
#include "TOrderOps.h"
#include "TRegistration.h"
#include "TReportFun.h"
#include "TSideRead.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmMultiSearch.h"

#include "UserEvents.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>

#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <tuple>

using Period = TReportFun::Period;
Q_DECLARE_METATYPE(Period)

namespace {

QStringList rowsOf(TDBAction& db, const TStatement& statement)
{
    DataSet query(&db, nullptr);
    TReportFun::SelectData(&query, statement);
    QStringList names;
    for (query.First(); !query.Eof(); query.Next())
        names.append(query.Field(0).AsString());
    return names;
}

// Every row of the statement, its fields joined by '|'.
QStringList tableOf(TDBAction& db, const TStatement& statement)
{
    DataSet query(&db, nullptr);
    TReportFun::SelectData(&query, statement);
    QStringList rows;
    for (query.First(); !query.Eof(); query.Next()) {
        QStringList fields;
        for (int i = 0; i < query.FieldCount(); ++i)
            fields << query.Field(i).AsString();
        rows << fields.join(u'|');
    }
    return rows;
}

// A shipped report's statement for the embedded database over the period, without condition.
TStatement shippedStatement(const TestDatabase& db, const QString& report, const QDate& start,
                            const QDate& end)
{
    TIniFile ini(db.FilePath(QStringLiteral("ZqTjbb/TJBB.ini")));
    return TReportFun::GetSQLStatement(ini.ReadString(report, QStringLiteral("SQL1"), QString()), start, end,
                                       {});
}

QString unzip(const QString& file, const QString& member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

template <typename T> T* byText(QWidget* parent, const QString& text)
{
    for (T* w : parent->findChildren<T*>()) {
        if (w->text() == text && w->isVisible())
            return w;
    }
    return nullptr;
}

// Waits, as the operator does, until the progress line of a report run has gone.
void waitForReport(QWidget* frame)
{
    auto* progress = frame->findChild<QWidget*>(QStringLiteral("pnProgress"));
    QTRY_VERIFY_WITH_TIMEOUT(progress->isHidden(), 30000);
}

// Clicks the visible menu item with the text.
void clickMenuItem(QMenu* menu, const QString& text)
{
    QVERIFY(menu->isVisible());
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return;
        }
    }
    QFAIL(qPrintable(text));
}

void addFee(TDBAction& db, int id, const QString& date, const QString& clerk, double amount)
{
    QVERIFY_SQL(
        db.Run(QStringLiteral(
                   "insert into DEZU_YW_SFRECORD (SFRECORD_ID, YHID_SFRECORD, SFJE, SFFS, SF_JBR, SF_DATE, "
                   "Yw_Type) values (?, 0, ?, '现金', ?, ?, '收取维护费')"),
               {id, amount, clerk, date}));
}

// 统计报表管理 in a shown window with the report picked from its drop-down tree; null when the
// window or the report is not there.
QWidget* showWithReport(TLoadedPlugins& app, const QString& report)
{
    QWidget* frame = app.ShowCommand(QStringLiteral("统计报表管理"));
    if (!frame)
        return nullptr;
    app.client->resize(1000, 700);
    app.client->show();
    if (!QTest::qWaitForWindowExposed(app.client.get()))
        return nullptr;
    auto* combo = frame->findChild<QLineEdit*>(QStringLiteral("tvTjbb"));
    QTest::mouseClick(combo->findChild<QToolButton*>(QStringLiteral("Btn")), Qt::LeftButton);
    auto* tree = combo->findChild<QTreeWidget*>(QStringLiteral("Tree"));
    const auto items = tree->findItems(report, Qt::MatchExactly | Qt::MatchRecursive);
    if (items.size() != 1)
        return nullptr;
    UserEvents::DoubleClickItem(tree, items[0]);
    return frame;
}

} // namespace

class TestStatReports : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }
    void periods_data();
    void periods();
    void placeholders_data();
    void placeholders();
    void conditionValuesAreBound();
    void wildcardsInTextAreWildcards_data();
    void wildcardsInTextAreWildcards();
    void rowsJoinAsTheyStand();
    void feeIncomeRoad();
    void extraConditionRoad();
    void failingStatementIsReported();
    void missingTemplateIsReported();
    void cancelStopsALongReport();
    void firstPageBeforeTheLastRow();
    void readCancelledFromOutsideEndsTheRun();
    void dueFeeDateFollowsPayments();
    void dueFeeReportAgreesWithTheFeePage();
    void dueFeeForEveryPeriod_data();
    void dueFeeForEveryPeriod();
    void newAreaCountedUnderItsName();
};

void TestStatReports::periods_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<Period>("period");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    // 2026-12-16 is a Wednesday, 2026-12-13 a Sunday, 2026-12-19 a Saturday.
    QTest::newRow("this week, Wednesday")
        << QDate(2026, 12, 16) << Period::CurWeek << QDate(2026, 12, 13) << QDate(2026, 12, 19);
    QTest::newRow("this week, Sunday")
        << QDate(2026, 12, 13) << Period::CurWeek << QDate(2026, 12, 13) << QDate(2026, 12, 19);
    QTest::newRow("this week, Saturday")
        << QDate(2026, 12, 19) << Period::CurWeek << QDate(2026, 12, 13) << QDate(2026, 12, 19);
    QTest::newRow("last week, Wednesday")
        << QDate(2026, 12, 16) << Period::OldWeek << QDate(2026, 12, 6) << QDate(2026, 12, 12);
    QTest::newRow("last week over new year")
        << QDate(2027, 1, 6) << Period::OldWeek << QDate(2026, 12, 27) << QDate(2027, 1, 2);
    QTest::newRow("today") << QDate(2026, 12, 16) << Period::CurDay << QDate(2026, 12, 16)
                           << QDate(2026, 12, 16);
    QTest::newRow("this month") << QDate(2026, 4, 16) << Period::CurMon << QDate(2026, 4, 1)
                                << QDate(2026, 4, 30);
    QTest::newRow("last month in January")
        << QDate(2027, 1, 20) << Period::OldMon << QDate(2026, 12, 1) << QDate(2026, 12, 31);
    QTest::newRow("last month leap February")
        << QDate(2024, 3, 31) << Period::OldMon << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("last month February")
        << QDate(2026, 3, 1) << Period::OldMon << QDate(2026, 2, 1) << QDate(2026, 2, 28);
    QTest::newRow("quarter") << QDate(2026, 11, 5) << Period::CurQuarter << QDate(2026, 10, 1)
                             << QDate(2026, 12, 31);
    QTest::newRow("first quarter leap")
        << QDate(2024, 2, 29) << Period::CurQuarter << QDate(2024, 1, 1) << QDate(2024, 3, 31);
    QTest::newRow("year") << QDate(2026, 6, 1) << Period::CurYear << QDate(2026, 1, 1) << QDate(2026, 12, 31);
}

void TestStatReports::periods()
{
    QFETCH(QDate, today);
    QFETCH(Period, period);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QDateEdit b, e;
    TReportFun::SetPeriod(period, &b, &e, today);
    QCOMPARE(b.date(), start);
    QCOMPARE(e.date(), end);
}

void TestStatReports::placeholders_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("params");
    const QString b = QStringLiteral("2026-12-01"), e = QStringLiteral("2026-12-31");
    QTest::newRow("quoted dates bound") << "select 1 where d between 'D_B' and 'D_E'"
                                        << ""
                                        << "select 1 where d between ? and ?" << QStringList{b, e};
    QTest::newRow("D_B twice") << "x >= 'D_B' or y >= 'D_B'"
                               << ""
                               << "x >= ? or y >= ?" << QStringList{b, b};
    QTest::newRow("bare date spliced") << "select D_B"
                                       << ""
                                       << "select 2026-12-01" << QStringList{};
    QTest::newRow("longer names kept")
        << "select YHID_BTKT, D_BX, XD_E, QT_TJX from t where 1=1 QT_TJ"
        << ""
        << "select YHID_BTKT, D_BX, XD_E, QT_TJX from t where 1=1 " << QStringList{};
    QTest::newRow("condition appended once") << "where a=1 QT_TJ"
                                             << "b = ?"
                                             << "where a=1  and (b = ?)" << QStringList{"v"};
    QTest::newRow("condition holding QT_TJ") << "where a=1 QT_TJ and d<'D_E'"
                                             << "QT_TJ = ?"
                                             << "where a=1  and (QT_TJ = ?) and d<?" << QStringList{"v", e};
    QTest::newRow("optional join left out")
        << "select count(*) from r /*+y left join y on y.id = r.yid*/ where 1=1 QT_TJ"
        << "r.JBR like ?"
        << "select count(*) from r  where 1=1  and (r.JBR like ?)" << QStringList{"v"};
    QTest::newRow("optional join made")
        << "select count(*) from r /*+y left join y on y.id = r.yid*/ where 1=1 QT_TJ"
        << "r.JBR like ? and Y.YHLB like ?"
        << "select count(*) from r left join y on y.id = r.yid where 1=1  and (r.JBR like ? and Y.YHLB like "
           "?)"
        << QStringList{"v"};
    QTest::newRow("other alias ending in y") << "from r /*+y join y on y.id = r.yid*/ QT_TJ"
                                             << "ry.a = ?"
                                             << "from r   and (ry.a = ?)" << QStringList{"v"};
    QTest::newRow("blank") << "   "
                           << ""
                           << "" << QStringList{};
}

void TestStatReports::placeholders()
{
    QFETCH(QString, sql);
    QFETCH(QString, condition);
    QFETCH(QString, expected);
    QFETCH(QStringList, params);
    TSearchCondition c{condition, condition.isEmpty() ? SqlParams() : SqlParams{QStringLiteral("v")}};
    const TStatement s = TReportFun::GetSQLStatement(sql, QDate(2026, 12, 1), QDate(2026, 12, 31), c);
    QCOMPARE(s.sql, expected);
    QStringList got;
    for (const QVariant& v : s.params)
        got.append(v.toString());
    QCOMPARE(got, params);
    QCOMPARE(TReportFun::TgReplaceString(QStringLiteral("YHID_BTKT=D_B"), QStringLiteral("D_B"),
                                         QStringLiteral("1")),
             QStringLiteral("YHID_BTKT=1"));
}

void TestStatReports::conditionValuesAreBound()
{
    TestDatabase db;
    QVERIFY_SQL(db.Db().Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, STATE) values "
                       "(1, 'A1', 'O''Neil -- x', 1), (2, 'A2', 'O''Neil', 1), (3, 'A3', 'Other', 1)")));
    const QString sql = QStringLiteral("select YH_NO from DEZU_YW_YHGL where STATE = 1 QT_TJ order by YH_NO");
    QString error;
    const TSearchCondition quoted = TfrmMultiSearch::BuildCondition({{QStringLiteral("YH_NAME"),
                                                                      QStringLiteral("STRING"),
                                                                      QStringLiteral("等于"),
                                                                      QStringLiteral("O'Neil -- x"),
                                                                      {}}},
                                                                    &error);
    QVERIFY(error.isEmpty());
    QCOMPARE(rowsOf(db.Db(), TReportFun::GetSQLStatement(sql, {}, {}, quoted)), QStringList{"A1"});
    // Text finds the values that begin with it, also under "等于".
    const TSearchCondition prefix = TfrmMultiSearch::BuildCondition({{QStringLiteral("YH_NAME"),
                                                                      QStringLiteral("STRING"),
                                                                      QStringLiteral("等于"),
                                                                      QStringLiteral("O'Neil"),
                                                                      {}}},
                                                                    &error);
    QCOMPARE(rowsOf(db.Db(), TReportFun::GetSQLStatement(sql, {}, {}, prefix)), (QStringList{"A1", "A2"}));
}

void TestStatReports::wildcardsInTextAreWildcards_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    // As in the single-condition search: "%" any text, "_" any one character; values stay bound.
    QTest::newRow("percent") << "5%" << QStringList{"A1", "A2"};
    QTest::newRow("underscore") << "a_b" << QStringList{"A3", "A5"};
    QTest::newRow("backslash") << "c\\" << QStringList{"A4"};
    QTest::newRow("plain prefix") << "a" << QStringList{"A3", "A5"};
}

void TestStatReports::wildcardsInTextAreWildcards()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    TestDatabase db;
    QVERIFY_SQL(
        db.Db().Run(QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, STATE) values "
                                   "(1, 'A1', '5%折扣', 1), (2, 'A2', '50折扣', 1), (3, 'A3', 'a_b', 1), "
                                   "(4, 'A4', 'c\\d', 1), (5, 'A5', 'axb', 1)")));
    const QString sql = QStringLiteral("select YH_NO from DEZU_YW_YHGL where STATE = 1 QT_TJ order by YH_NO");
    QString error;
    const TSearchCondition c = TfrmMultiSearch::BuildCondition(
        {{QStringLiteral("YH_NAME"), QStringLiteral("STRING"), QStringLiteral("等于"), typed, {}}}, &error);
    QVERIFY(error.isEmpty());
    QCOMPARE(rowsOf(db.Db(), TReportFun::GetSQLStatement(sql, {}, {}, c)), found);
}

void TestStatReports::rowsJoinAsTheyStand()
{
    TestDatabase db;
    QVERIFY_SQL(db.Db().Run(QStringLiteral(
        "insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YHLB, BZCS, STATE) values "
        "(1, 'A1', 'x', 1, 1), (2, 'A2', 'x', 5, 1), (3, 'A3', 'y', 5, 1), (4, 'A4', 'z', 1, 1)")));
    const QString sql = QStringLiteral("select YH_NO from DEZU_YW_YHGL where STATE = 1 QT_TJ order by YH_NO");
    QString error;
    // Shown as: category x, or category y and outlets 5 to 9; "and" binds first, as SQL reads it.
    const TSearchCondition c = TfrmMultiSearch::BuildCondition(
        {{QStringLiteral("YHLB"), QStringLiteral("STRING"), QStringLiteral("等于"), QStringLiteral("x"), {}},
         {QStringLiteral("YHLB"), QStringLiteral("STRING"), QStringLiteral("等于"), QStringLiteral(" "),
          QStringLiteral("同时")},
         {QStringLiteral("YHLB"), QStringLiteral("STRING"), QStringLiteral("等于"), QStringLiteral("y"),
          QStringLiteral("或者")},
         {QStringLiteral("BZCS"), QStringLiteral("NUMBER"), QStringLiteral("包含于"), QStringLiteral("5,9"),
          QStringLiteral("同时")}},
        &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(c.text, QStringLiteral("YHLB like ? or YHLB like ? and BZCS between ? and ?"));
    QCOMPARE(rowsOf(db.Db(), TReportFun::GetSQLStatement(sql, {}, {}, c)), (QStringList{"A1", "A2", "A3"}));
    // A field whose column the report's configuration gives as an expression.
    const TSearchCondition expression = TfrmMultiSearch::BuildCondition({{QStringLiteral("YH_NO || YHLB"),
                                                                          QStringLiteral("STRING"),
                                                                          QStringLiteral("等于"),
                                                                          QStringLiteral("A4z"),
                                                                          {}}},
                                                                        &error);
    QCOMPARE(rowsOf(db.Db(), TReportFun::GetSQLStatement(sql, {}, {}, expression)), QStringList{"A4"});
    TfrmMultiSearch::BuildCondition({{QStringLiteral("BZ_DATE"),
                                      QStringLiteral("DATE"),
                                      QStringLiteral("大于"),
                                      QStringLiteral("2026-13-01"),
                                      {}}},
                                    &error);
    QVERIFY(!error.isEmpty());
}

void TestStatReports::feeIncomeRoad()
{
    TLoadedPlugins app;
    QVERIFY(app.loggedIn);
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    int id = 1;
    for (int day = 0; day < 20; ++day) {
        for (int clerk = 0; clerk < 3; ++clerk)
            addFee(app.db.Db(), id++, first.addDays(day % today.daysInMonth()).toString(Qt::ISODate),
                   QStringLiteral("收费员%1").arg(clerk), 10.0 + clerk);
    }
    addFee(app.db.Db(), id++, first.addDays(-1).toString(Qt::ISODate), QStringLiteral("收费员0"), 1000);

    QWidget* frame = app.ShowCommand(QStringLiteral("统计报表管理"));
    QVERIFY(frame);
    app.client->resize(1000, 700);
    app.client->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.client.get()));

    // Period: this month, from the period menu.
    QTest::mouseClick(frame->findChild<QToolButton*>(QStringLiteral("btnPeriod")), Qt::LeftButton);
    clickMenuItem(frame->findChild<QMenu*>(QStringLiteral("pmPeriod")), QStringLiteral("本     期"));
    QCOMPARE(frame->findChild<QDateEdit*>(QStringLiteral("dtpB"))->date(), first);

    // Report: fee income, double-clicked in the dropped-down tree.
    auto* combo = frame->findChild<QLineEdit*>(QStringLiteral("tvTjbb"));
    QTest::mouseClick(combo->findChild<QToolButton*>(QStringLiteral("Btn")), Qt::LeftButton);
    auto* tree = combo->findChild<QTreeWidget*>(QStringLiteral("Tree"));
    QVERIFY(tree->isVisible());
    const auto groupItems = tree->findItems(QStringLiteral("收费统计"), Qt::MatchExactly);
    QCOMPARE(groupItems.size(), 1);
    UserEvents::DoubleClickItem(tree, groupItems[0]);
    QCOMPARE(app.db.Messages().LastText(), QStringLiteral("请选择正确的统计报表！"));
    const auto items = tree->findItems(QStringLiteral("收费收入统计"), Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(items.size(), 1);
    if (!tree->isVisible())
        QTest::mouseClick(combo->findChild<QToolButton*>(QStringLiteral("Btn")), Qt::LeftButton);
    UserEvents::DoubleClickItem(tree, items[0]);
    QCOMPARE(combo->text(), QStringLiteral("收费收入统计"));

    QTest::mouseClick(byText<QPushButton>(frame, QStringLiteral("开始统计")), Qt::LeftButton);
    waitForReport(frame);
    auto* page = frame->findChild<QLabel*>(QStringLiteral("lbPage"));
    QVERIFY2(!page->text().contains(u'…'), qPrintable(page->text()));
    QVERIFY2(page->text().startsWith(QStringLiteral("第 1 / ")), qPrintable(page->text()));
    QTest::mouseClick(frame->findChild<QToolButton*>(QStringLiteral("btnNext")), Qt::LeftButton);
    QVERIFY2(page->text().startsWith(QStringLiteral("第 2 / ")), qPrintable(page->text()));

    // PDF and spreadsheet.
    const QString pdf = app.db.FilePath(QStringLiteral("fees.pdf"));
    app.db.Messages().fileAnswers = {pdf};
    QTest::mouseClick(frame->findChild<QToolButton*>(QStringLiteral("btnPdf")), Qt::LeftButton);
    const QString text = pdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("收费收入统计")));
    QVERIFY(text.contains(QStringLiteral("660.00"))); // 20 days x (10 + 11 + 12), not last month's fee
    QVERIFY(app.db.Messages().LastText().contains(pdf));

    const QString xlsx = app.db.FilePath(QStringLiteral("fees.xlsx"));
    app.db.Messages().fileAnswers = {xlsx};
    QTest::mouseClick(frame->findChild<QToolButton*>(QStringLiteral("btnExport")), Qt::LeftButton);
    QVERIFY(app.db.Messages().LastText().contains(xlsx));
    const QString strings = unzip(xlsx, QStringLiteral("xl/sharedStrings.xml"));
    const QString sheet = unzip(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
    QVERIFY(strings.contains(QStringLiteral("收费员2")));
    QVERIFY(strings.contains(QStringLiteral("收费日期")));
    QVERIFY(sheet.contains(QStringLiteral("<v>660</v>")));
    // The amount cell carries a two-decimal number format.
    const QRegularExpressionMatch amountCell =
        QRegularExpression(QStringLiteral(R"x(<c r="[A-Z]+\d+" s="(\d+)"[^>]*><v>660</v>)x")).match(sheet);
    QVERIFY2(amountCell.hasMatch(), qPrintable(sheet));
    QVERIFY(unzip(xlsx, QStringLiteral("xl/styles.xml")).contains(QStringLiteral("formatCode=\"0.00\"")));

    // Designer: give the clerk column another caption and save; the next run shows it.
    QString designerTitle;
    app.db.Messages().dialogHandler = [&designerTitle](QDialog* dialog) {
        designerTitle = dialog->windowTitle();
        dialog->show();
        auto* canvas = dialog->findChild<QGraphicsView*>(QStringLiteral("dsCanvas"));
        QGraphicsItem* target = nullptr;
        for (QGraphicsItem* item : canvas->scene()->items()) {
            auto* label = dynamic_cast<QGraphicsSimpleTextItem*>(item);
            if (label && label->text() == QStringLiteral("收费员") && label->parentItem())
                target = label->parentItem();
        }
        if (!target)
            return int(QDialog::Rejected);
        canvas->ensureVisible(target);
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {},
                          canvas->mapFromScene(target->sceneBoundingRect().center()));
        auto* caption = dialog->findChild<QLineEdit*>(QStringLiteral("edText"));
        caption->selectAll();
        QTest::keyClicks(caption, QStringLiteral("Operator"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
        return dialog->result();
    };
    QTest::mouseClick(frame->findChild<QToolButton*>(QStringLiteral("btnDesign")), Qt::LeftButton);
    app.db.Messages().dialogHandler = nullptr;
    QCOMPARE(designerTitle, QStringLiteral("报表设计 - 收费收入统计"));
    QTest::mouseClick(byText<QPushButton>(frame, QStringLiteral("开始统计")), Qt::LeftButton);
    waitForReport(frame);
    app.db.Messages().fileAnswers = {pdf};
    QTest::mouseClick(frame->findChild<QToolButton*>(QStringLiteral("btnPdf")), Qt::LeftButton);
    QVERIFY(pdfText(pdf).contains(QStringLiteral("Operator")));
}

// The due-fee report by area: "区域 等于 本" keeps the subscribers of 本市 for one run.
void TestStatReports::extraConditionRoad()
{
    TLoadedPlugins app;
    QVERIFY_SQL(
        app.db.Db().Run(QStringLiteral("insert into DEZU_Jb_Tree (MeId, ParentId, NoteName, TreeFlag) "
                                       "values (9001, 0, '本市', 'AREA'), (9002, 0, '外县', 'AREA')")));
    QVERIFY_SQL(app.db.Db().Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, STATE, QYID_YHGL) values "
                       "(1, 'D1', '城里户', 1, 9001), (2, 'D2', '乡下户', 1, 9002)")));
    QWidget* frame = app.ShowCommand(QStringLiteral("统计报表管理"));
    QVERIFY(frame);
    app.client->resize(1000, 700);
    app.client->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.client.get()));
    auto* combo = frame->findChild<QLineEdit*>(QStringLiteral("tvTjbb"));
    QTest::mouseClick(combo->findChild<QToolButton*>(QStringLiteral("Btn")), Qt::LeftButton);
    auto* tree = combo->findChild<QTreeWidget*>(QStringLiteral("Tree"));
    const auto items =
        tree->findItems(QStringLiteral("维护费到期用户"), Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(items.size(), 1);
    UserEvents::DoubleClickItem(tree, items[0]);

    app.db.Messages().dialogHandler = UserEvents::Handler([](UserEvents& ui) {
        QCOMPARE(ui.Find<QComboBox>(QStringLiteral("cdition1"))->currentText(), QStringLiteral("区域"));
        QCOMPARE(ui.Find<QComboBox>(QStringLiteral("EXp1"))->currentText(), QStringLiteral("等于"));
        QVERIFY2(ui.Type(QStringLiteral("input1"), QStringLiteral("本")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("确定")), ui.Why());
    });
    QTest::mouseClick(byText<QPushButton>(frame, QStringLiteral("附加条件")), Qt::LeftButton);
    app.db.Messages().dialogHandler = nullptr;
    auto* extra = frame->findChild<QCheckBox*>(QStringLiteral("cbFjtj"));
    QVERIFY(extra->isChecked());

    const QString pdf = app.db.FilePath(QStringLiteral("due.pdf"));
    const auto runAndRead = [&] {
        QTest::mouseClick(byText<QPushButton>(frame, QStringLiteral("开始统计")), Qt::LeftButton);
        waitForReport(frame);
        app.db.Messages().fileAnswers = {pdf};
        QTest::mouseClick(frame->findChild<QToolButton*>(QStringLiteral("btnPdf")), Qt::LeftButton);
        return pdfText(pdf);
    };
    QString text = runAndRead();
    QVERIFY2(text.contains(QStringLiteral("城里户")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("乡下户")));
    // The condition served this run; the cleared box says the next one has none.
    QVERIFY(!extra->isChecked());
    text = runAndRead();
    QVERIFY(text.contains(QStringLiteral("城里户")) && text.contains(QStringLiteral("乡下户")));
}

void TestStatReports::failingStatementIsReported()
{
    TLoadedPlugins app;
    TIniFile ini(app.db.FilePath(QStringLiteral("ZqTjbb/TJBB.ini")));
    ini.WriteString(QStringLiteral("收费收入统计"), QStringLiteral("SQL2"),
                    QStringLiteral("select no_such_column from DEZU_YW_SFRECORD where SF_DATE >= 'D_B'"));
    QWidget* frame = app.ShowCommand(QStringLiteral("统计报表管理"));
    auto* combo = frame->findChild<QLineEdit*>(QStringLiteral("tvTjbb"));
    app.client->show();
    QTest::mouseClick(combo->findChild<QToolButton*>(QStringLiteral("Btn")), Qt::LeftButton);
    auto* tree = combo->findChild<QTreeWidget*>(QStringLiteral("Tree"));
    const auto items = tree->findItems(QStringLiteral("收费收入统计"), Qt::MatchExactly | Qt::MatchRecursive);
    UserEvents::DoubleClickItem(tree, items[0]);
    QTest::mouseClick(byText<QPushButton>(frame, QStringLiteral("开始统计")), Qt::LeftButton);
    waitForReport(frame);
    const QString message = app.db.Messages().LastText();
    QVERIFY2(message.contains(QStringLiteral("收费收入统计")) && message.contains(QStringLiteral("dsClerk")),
             qPrintable(message));
    TIniFile after(app.db.FilePath(QStringLiteral("ZqTjbb/TJBB.ini")));
    QVERIFY(after.ReadString(QStringLiteral("ERRORSQL"), QStringLiteral("SQL"))
                .startsWith(QStringLiteral("select no_such_column")));
    // The rest of the report is still shown.
    QVERIFY(!frame->findChild<QLabel*>(QStringLiteral("lbPage"))->text().isEmpty());
}

void TestStatReports::missingTemplateIsReported()
{
    TLoadedPlugins app;
    QFile::remove(app.db.FilePath(QStringLiteral("ZqTjbb/施工单状态统计.fr3")));
    QFile::remove(app.db.FilePath(QStringLiteral("ZqTjbb/TjTv_ZQ.tv")));
    QWidget* frame = app.ShowCommand(QStringLiteral("统计报表管理"));
    QVERIFY(app.db.Messages().LastText().contains(QStringLiteral("TjTv_ZQ.tv")));
    app.db.WriteFile(QStringLiteral("ZqTjbb/TjTv_ZQ.tv"),
                     QStringLiteral("施工统计\r\n\t施工单状态统计\r\n").toUtf8());
    app.Plugin(QStringLiteral("SYS_Statreports"))->Command(QStringLiteral("统计报表管理"));
    app.client->show();
    auto* combo = frame->findChild<QLineEdit*>(QStringLiteral("tvTjbb"));
    QTest::mouseClick(combo->findChild<QToolButton*>(QStringLiteral("Btn")), Qt::LeftButton);
    auto* tree = combo->findChild<QTreeWidget*>(QStringLiteral("Tree"));
    const auto items =
        tree->findItems(QStringLiteral("施工单状态统计"), Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(items.size(), 1);
    UserEvents::DoubleClickItem(tree, items[0]);
    QTest::mouseClick(byText<QPushButton>(frame, QStringLiteral("开始统计")), Qt::LeftButton);
    waitForReport(frame);
    QVERIFY(app.db.Messages().LastText().contains(QStringLiteral("施工单状态统计.fr3")));
    QVERIFY(frame->findChild<QLabel*>(QStringLiteral("lbPage"))->text().isEmpty());
}

// A report whose statement never ends: the window answers meanwhile, and "取消" stops the engine
// and shows nothing.
void TestStatReports::cancelStopsALongReport()
{
    TLoadedPlugins app;
    TIniFile ini(app.db.FilePath(QStringLiteral("ZqTjbb/TJBB.ini")));
    ini.WriteString(QStringLiteral("收费收入统计"), QStringLiteral("SQL1"),
                    QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c) "
                                   "select count(*) as BS from c where 'D_B' <> ''"));
    QWidget* frame = showWithReport(app, QStringLiteral("收费收入统计"));
    QVERIFY(frame);
    const int shown = int(app.db.Messages().shown.size());

    QTest::mouseClick(byText<QPushButton>(frame, QStringLiteral("开始统计")), Qt::LeftButton);
    auto* progress = frame->findChild<QWidget*>(QStringLiteral("pnProgress"));
    QVERIFY(progress->isVisible());
    QTest::qWait(200);
    QVERIFY(progress->isVisible());
    // The window answers: the period menu works while the report is read.
    QTest::mouseClick(frame->findChild<QToolButton*>(QStringLiteral("btnPeriod")), Qt::LeftButton);
    clickMenuItem(frame->findChild<QMenu*>(QStringLiteral("pmPeriod")), QStringLiteral("本     年"));
    QCOMPARE(frame->findChild<QDateEdit*>(QStringLiteral("dtpB"))->date(),
             QDate(QDate::currentDate().year(), 1, 1));

    QTest::mouseClick(byText<QPushButton>(frame, QStringLiteral("取消")), Qt::LeftButton);
    QVERIFY(progress->isHidden());
    // The engine stopped.
    QVERIFY(TBesideWork::WaitForDone(60000));
    QCoreApplication::processEvents();
    QVERIFY(frame->findChild<QLabel*>(QStringLiteral("lbPage"))->text().isEmpty());
    QCOMPARE(int(app.db.Messages().shown.size()), shown);
    // The next run goes on as usual.
    ini.WriteString(QStringLiteral("收费收入统计"), QStringLiteral("SQL1"),
                    QStringLiteral("select 1 as BS where 'D_B' <> ''"));
    app.Plugin(QStringLiteral("SYS_Statreports"))->Command(QStringLiteral("统计报表管理"));
    QTest::mouseClick(byText<QPushButton>(frame, QStringLiteral("开始统计")), Qt::LeftButton);
    waitForReport(frame);
    QVERIFY(!frame->findChild<QLabel*>(QStringLiteral("lbPage"))->text().isEmpty());
}

// A report of one statement shows its first page while its rows are still read; "取消" then
// takes the unfinished report away instead of leaving it as if it were whole.
void TestStatReports::firstPageBeforeTheLastRow()
{
    TLoadedPlugins app;
    TIniFile ini(app.db.FilePath(QStringLiteral("ZqTjbb/TJBB.ini")));
    // 2,000 rows, then the engine goes on counting without giving another.
    ini.WriteString(
        QStringLiteral("维护费到期用户"), QStringLiteral("SQL1"),
        QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c) "
                       "select 'Area' as QY, 'N' || x as YH_NO from c where x <= 2000 and 'D_B' <> ''"));
    QWidget* frame = showWithReport(app, QStringLiteral("维护费到期用户"));
    QVERIFY(frame);

    QTest::mouseClick(byText<QPushButton>(frame, QStringLiteral("开始统计")), Qt::LeftButton);
    auto* progress = frame->findChild<QWidget*>(QStringLiteral("pnProgress"));
    auto* page = frame->findChild<QLabel*>(QStringLiteral("lbPage"));
    QTRY_VERIFY_WITH_TIMEOUT(!page->text().isEmpty(), 30000);
    QVERIFY2(page->text().startsWith(QStringLiteral("第 1 / ")) && page->text().contains(QStringLiteral("…")),
             qPrintable(page->text()));
    QVERIFY(progress->isVisible());

    QTest::mouseClick(byText<QPushButton>(frame, QStringLiteral("取消")), Qt::LeftButton);
    QVERIFY(progress->isHidden());
    QVERIFY(TBesideWork::WaitForDone(60000));
    QCoreApplication::processEvents();
    QVERIFY(page->text().isEmpty());
}

// A report's read cancelled from elsewhere (as the program's end cancels every read) ends the
// run as "取消" does: a search in the report, which waits for the whole report, does not wait
// for rows that will never come.
void TestStatReports::readCancelledFromOutsideEndsTheRun()
{
    TLoadedPlugins app;
    TIniFile ini(app.db.FilePath(QStringLiteral("ZqTjbb/TJBB.ini")));
    // More rows than are read ahead of the window, then the engine goes on without another.
    ini.WriteString(
        QStringLiteral("维护费到期用户"), QStringLiteral("SQL1"),
        QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c) "
                       "select 'Area' as QY, 'N' || x as YH_NO from c where x <= 10000 and 'D_B' <> ''"));
    QWidget* frame = showWithReport(app, QStringLiteral("维护费到期用户"));
    QVERIFY(frame);
    QTest::mouseClick(byText<QPushButton>(frame, QStringLiteral("开始统计")), Qt::LeftButton);
    auto* progress = frame->findChild<QWidget*>(QStringLiteral("pnProgress"));
    auto* page = frame->findChild<QLabel*>(QStringLiteral("lbPage"));
    QTRY_VERIFY_WITH_TIMEOUT(!page->text().isEmpty(), 30000);
    QVERIFY(progress->isVisible());

    TSideRead::CancelAll();
    QTest::mouseClick(frame->findChild<QToolButton*>(QStringLiteral("btnFind")), Qt::LeftButton);
    QVERIFY(progress->isHidden());
    QVERIFY(page->text().isEmpty());
    QVERIFY(TBesideWork::WaitForDone(60000));
}

// The date of a subscriber's latest maintenance fee, which the due-fee report reads, follows
// every fee record written, moved or deleted; other fees do not count.
void TestStatReports::dueFeeDateFollowsPayments()
{
    TestDatabase db;
    TDBAction& d = db.Db();
    const auto latest = [&d](int subscriber) {
        return d
            .Scalar(QStringLiteral("select WHF_LAST_DATE from DEZU_YW_YHGL where YHGL_ID=?"), {subscriber})
            .toString();
    };
    QVERIFY_SQL(d.Run(QStringLiteral(
        "insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, STATE) values (1, 'A1', 1), (2, 'A2', 1)")));
    const QString insert = QStringLiteral("insert into DEZU_YW_SFRECORD (SFRECORD_ID, YHID_SFRECORD, SFJE, "
                                          "SF_DATE, Yw_Type) values (?, ?, 1, ?, ?)");
    QVERIFY_SQL(d.Run(insert, {1, 1, QStringLiteral("2025-03-01"), QStringLiteral("收取维护费")}));
    QVERIFY_SQL(d.Run(insert, {2, 1, QStringLiteral("2026-03-01"), QStringLiteral("收取维护费")}));
    QVERIFY_SQL(d.Run(insert, {3, 1, QStringLiteral("2027-01-01"), QStringLiteral("报装")}));
    QCOMPARE(latest(1), QStringLiteral("2026-03-01"));
    QVERIFY(latest(2).isEmpty());
    QVERIFY_SQL(d.Run(QStringLiteral("update DEZU_YW_SFRECORD set YHID_SFRECORD=2 where SFRECORD_ID=2")));
    QCOMPARE(latest(1), QStringLiteral("2025-03-01"));
    QCOMPARE(latest(2), QStringLiteral("2026-03-01"));
    QVERIFY_SQL(d.Run(QStringLiteral("delete from DEZU_YW_SFRECORD where SFRECORD_ID=1")));
    QVERIFY(latest(1).isEmpty());
    // A subscriber row copied with another's date takes the date of its own fees.
    QVERIFY_SQL(d.Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, STATE, WHF_LAST_DATE) values (3, 'A3', 1, "
                       "'2026-03-01')")));
    QVERIFY(latest(3).isEmpty());
}

// A subscriber who paid this year, then moved and was transferred five times, and one who paid
// last year and was transferred once: the due-fee report says of every active subscriber what
// the fee page says, the year paid and the date of the last payment.
void TestStatReports::dueFeeReportAgreesWithTheFeePage()
{
    TestDatabase db;
    TDBAction& d = db.Db();
    const QDate today = QDate::currentDate();
    const qint64 area =
        d.Scalar(QStringLiteral("select MeId from DEZU_Jb_Tree where ParentId=0 and TreeFlag='AREA'"))
            .toLongLong();
    QVERIFY_SQL(
        d.Run(QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, YHLB, BZDZ, BZCS, YXCS, "
                             "QYID_YHGL, STATE) values (1, 'P1', '张三', '一般户', '东街1号', 1, 1, ?, 1), "
                             "(2, 'P2', '李四', '一般户', '东街2号', 1, 1, ?, 1), "
                             "(3, 'P3', '王五', '一般户', '东街3号', 1, 1, ?, 1)"),
              {area, area, area}));
    const QString fee =
        QStringLiteral("insert into DEZU_YW_SFRECORD (SFRECORD_ID, YHID_SFRECORD, SFJE, SF_DATE, "
                       "Yw_Type) values (?, ?, 180, ?, '收取维护费')");
    QVERIFY_SQL(d.Run(fee, {1, 1, DateFormats::DateText(QDate(today.year(), 1, 2))}));
    QVERIFY_SQL(d.Run(fee, {2, 2, DateFormats::DateText(QDate(today.year() - 1, 3, 1))}));

    // Each change as the front desk makes it: applied, its construction applied and accepted.
    const auto change = [&](qint64 user, int step, TChangeOps::OwnerKind kind) {
        TChangeOps::OwnerChange value;
        value.kind = kind;
        value.changeKey = 100 + step;
        value.oldUser = user;
        value.numberFlag = QStringLiteral("用户编号");
        value.name = QStringLiteral("新户主%1").arg(step);
        value.category = QStringLiteral("一般户");
        value.address = QStringLiteral("西街%1号").arg(step);
        value.area = area;
        value.date = today;
        value.clerk = QStringLiteral("admin");
        const qint64 next = TChangeOps::ChangeOwner(value).newUser;
        const QString sglx = kind == TChangeOps::OwnerKind::Move ? QStringLiteral("迁户办理施工")
                                                                 : QStringLiteral("过户办理施工");
        TOrderOps::Apply(
            {200 + step, sglx, 100 + step, QString(), QStringLiteral("admin"), today, QString()});
        TOrderOps::Accept({200 + step, 0, today, QStringLiteral("王工"), QStringLiteral("合格"), {}});
        return next;
    };
    qint64 fifth = 1;
    for (int step = 1; step <= 5; ++step)
        fifth = change(fifth, step, step % 2 ? TChangeOps::OwnerKind::Move : TChangeOps::OwnerKind::Transfer);
    change(2, 6, TChangeOps::OwnerKind::Transfer);

    const QStringList report =
        tableOf(d, shippedStatement(db, QStringLiteral("维护费到期用户"), QDate(today.year(), 1, 1), today));
    const QStringList page = tableOf(
        d,
        {QStringLiteral("select n.NoteName, v.YH_NO, v.YH_NAME, v.BZDZ, v.LXDH, v.YHLB, v.LAST_SF_DATE from "
                        "V_DEZU_YW_YHGL v left join DEZU_Jb_Tree n on n.MeId = v.QYID_YHGL where v.STATE = 1 "
                        "and v.SF_State = 0 order by v.QYID_YHGL, v.YH_NO"),
         {}});
    QCOMPARE(report, page);
    QCOMPARE(report.size(), 2); // the last owner of P2, and P3, who never paid
    const QString fifthNumber =
        d.Scalar(QStringLiteral("select YH_NO from DEZU_YW_YHGL where YHGL_ID=?"), {fifth}).toString();
    for (const QString& row : report)
        QVERIFY2(row.section(u'|', 1, 1) != fifthNumber, qPrintable(row));
    QCOMPARE(d.Scalar(QStringLiteral("select WHF_LAST_DATE from DEZU_YW_YHGL where YHGL_ID=?"), {fifth})
                 .toString(),
             DateFormats::DateText(QDate(today.year(), 1, 2)));
}

// Payments on several dates, and each period the module offers: the report lists the active
// subscribers who have not paid for the year in which the period ends, whatever its first day.
void TestStatReports::dueFeeForEveryPeriod_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<Period>("period");
    QTest::addColumn<QStringList>("due");
    const QStringList in2026{QStringLiteral("P2"), QStringLiteral("P4"), QStringLiteral("P7")};
    const QStringList in2027{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"),
                             QStringLiteral("P4"), QStringLiteral("P7")};
    const QDate december(2026, 12, 16);
    const QDate january(2027, 1, 6);
    QTest::newRow("today in December") << december << Period::CurDay << in2026;
    QTest::newRow("this week") << december << Period::CurWeek << in2026;
    QTest::newRow("last week") << december << Period::OldWeek << in2026;
    QTest::newRow("this month") << december << Period::CurMon << in2026;
    QTest::newRow("last month") << december << Period::OldMon << in2026;
    QTest::newRow("this quarter") << december << Period::CurQuarter << in2026;
    QTest::newRow("this year") << december << Period::CurYear << in2026;
    QTest::newRow("today in January") << january << Period::CurDay << in2027;
    QTest::newRow("last week over new year") << january << Period::OldWeek << in2027;
    QTest::newRow("last month in January") << january << Period::OldMon << in2026;
    QTest::newRow("first quarter") << january << Period::CurQuarter << in2027;
}

void TestStatReports::dueFeeForEveryPeriod()
{
    QFETCH(QDate, today);
    QFETCH(Period, period);
    QFETCH(QStringList, due);
    TestDatabase db;
    TDBAction& d = db.Db();
    const qint64 area =
        d.Scalar(QStringLiteral("select MeId from DEZU_Jb_Tree where ParentId=0 and TreeFlag='AREA'"))
            .toLongLong();
    // Number, state, date of the maintenance fee paid (none: never paid).
    const QList<std::tuple<QString, int, QString>> subscribers = {
        {QStringLiteral("P1"), 1, QStringLiteral("2026-03-01")},
        {QStringLiteral("P2"), 1, QStringLiteral("2025-12-31")},
        {QStringLiteral("P3"), 1, QStringLiteral("2026-12-20")},
        {QStringLiteral("P4"), 1, QString()},
        {QStringLiteral("P5"), 1, QStringLiteral("2027-01-03")},
        {QStringLiteral("P6"), 2, QStringLiteral("2024-03-01")}, // suspended
        {QStringLiteral("P7"), 1, QStringLiteral("2024-06-01")},
    };
    int id = 0;
    for (const auto& [number, state, paid] : subscribers) {
        ++id;
        QVERIFY_SQL(
            d.Run(QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, QYID_YHGL, STATE) "
                                 "values (?, ?, ?, ?, ?)"),
                  {id, number, QStringLiteral("用户") + number, area, state}));
        if (!paid.isEmpty())
            QVERIFY_SQL(
                d.Run(QStringLiteral("insert into DEZU_YW_SFRECORD (SFRECORD_ID, YHID_SFRECORD, SFJE, "
                                     "SF_DATE, Yw_Type) values (?, ?, 180, ?, '收取维护费')"),
                      {id, id, paid}));
    }
    const auto [start, end] = TReportFun::PeriodDates(period, today);
    QStringList listed;
    for (const QString& row : tableOf(d, shippedStatement(db, QStringLiteral("维护费到期用户"), start, end)))
        listed << row.section(u'|', 1, 1);
    QCOMPARE(listed, due);
    // The fee page's year paid says the same of everyone listed.
    for (const QString& number : std::as_const(listed)) {
        const QVariant year =
            d.Scalar(QStringLiteral("select LAST_SFYEAR from V_DEZU_YW_YHGL where YH_NO=?"), {number});
        QVERIFY2(year.isNull() || year.toInt() < end.year(), qPrintable(number));
    }
}

// An area added in 服务区域 and a subscriber registered in it: 月度报装统计 counts him under it.
void TestStatReports::newAreaCountedUnderItsName()
{
    TestDatabase db;
    TDBAction& d = db.Db();
    TAreaOps::Node node;
    node.parent =
        d.Scalar(QStringLiteral("select MeId from DEZU_Jb_Tree where ParentId=0 and TreeFlag='AREA'"))
            .toLongLong();
    node.name = QStringLiteral("城东片区");
    node.treeFlag = QStringLiteral("AREA");
    const qint64 area = TAreaOps::Save(node);
    // The area tree of earlier installations holds a node of the same key under another name.
    QVERIFY_SQL(d.Run(QStringLiteral("insert or replace into Jb_AreaTree (meid, ParentId, NoteName) values "
                                     "(?, 0, '旧区域')"),
                      {area}));
    TRegistrationInput input;
    input.name = QStringLiteral("王五");
    input.address = QStringLiteral("城东1号");
    input.areaId = area;
    input.numberFlag = QStringLiteral("用户编号");
    input.date = QDate::currentDate();
    input.category = QStringLiteral("一般户");
    input.outlets = 2;
    input.clerk = QStringLiteral("admin");
    TRegistration::Register(input);

    const QDate today = QDate::currentDate();
    QCOMPARE(tableOf(d, shippedStatement(db, QStringLiteral("月度报装统计"),
                                         QDate(today.year(), today.month(), 1), today)),
             QStringList{today.toString(QStringLiteral("yyyy-MM")) + QStringLiteral("|城东片区|1|2")});
}

QTEST_MAIN(TestStatReports)
#include "tst_statreports.moc"
