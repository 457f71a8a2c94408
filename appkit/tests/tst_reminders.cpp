#include "DataSet.h"
#include "TDBAction.h"
#include "TSideRead.h"
#include "TZqDBGrid.h"
#include "TZqPuFlag.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWaits.h"
#include "TestWindows.h"
#include "TfrmData_Warn.h"
#include "TmxOutlookBarPro.h"

#include <QCheckBox>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>

namespace {

void AddSubscriber(TDBAction& db, int id, const QString& no, int state, const QString& lastFee)
{
    QVERIFY_SQL(db.Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, STATE) values (?, ?, ?, ?)"),
        {id, no, QStringLiteral("用户") + no, state}));
    if (!lastFee.isEmpty())
        QVERIFY_SQL(db.Run(
            QStringLiteral("insert into DEZU_YW_SFRECORD (SFRECORD_ID, YHID_SFRECORD, Yw_Type, SF_DATE) "
                           "values (?, ?, '收取维护费', ?)"),
            {id, id, lastFee}));
}

QString Shown(TZqDBGrid* grid)
{
    QStringList rows;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        rows << grid->model()->index(r, 0).data().toString();
    return rows.join(u',');
}

} // namespace

class TestReminders : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }
    void startReminderListsTheDueFees();
    void rowsAndCountComeBesideTheWindow();
    void flagValueIsBoundOnce();
    void reminderWithoutStatementChangesNothing();
    void pausedReminderSaysItsCountChanged();
};

void TestReminders::startReminderListsTheDueFees()
{
    TestDatabase t;
    const QString thisYear = QString::number(QDate::currentDate().year());
    AddSubscriber(t.Db(), 1, QStringLiteral("A001"), 1, thisYear + QStringLiteral("-01-05"));
    AddSubscriber(t.Db(), 2, QStringLiteral("A002"), 1, QStringLiteral("2020-03-01"));
    AddSubscriber(t.Db(), 3, QStringLiteral("A003"), 1, QString());
    AddSubscriber(t.Db(), 4, QStringLiteral("A004"), 2, QStringLiteral("2020-03-01")); // suspended
    TZqPuFlag flags;
    flags.UpdateFlagValue(TZqPuFlag::OptionGroup, QStringLiteral("登录时是否提示提醒资料"),
                          QStringLiteral("1"));
    flags.GetFlagValue(TZqPuFlag::OptionGroup, QStringLiteral("登录时是否提示提醒资料"));

    TfrmData_Warn window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* grid = window.findChild<TZqDBGrid*>(QStringLiteral("dbgDb"));
    QTRY_COMPARE(window.CurrentReminder(), QStringLiteral("维护费到期用户"));
    QTRY_COMPARE(Shown(grid), QStringLiteral("A002,A003"));
    QTRY_COMPARE(window.findChild<QLabel*>(QStringLiteral("pnNum"))->text(), QStringLiteral("共〖2〗"));
    QCOMPARE(grid->Columns().first().title, QStringLiteral("用户编号"));
    for (int i = 0; i < grid->ColumnCount(); ++i)
        QVERIFY2(grid->ModelColumn(i) >= 0, qPrintable(grid->Column(i).fieldName));
    auto* showAtStart = window.findChild<QCheckBox*>(QStringLiteral("cbTx"));
    QVERIFY(showAtStart->isChecked());

    QTest::mouseClick(showAtStart, Qt::LeftButton);
    QCOMPARE(flags.GetFlagValue(TZqPuFlag::OptionGroup, QStringLiteral("登录时是否提示提醒资料")),
             QStringLiteral("0"));
}

// Neither the rows nor the count are read on the window thread: the window is there at once,
// and a reminder clicked on the bar shows its rows and then its count as they come.
void TestReminders::rowsAndCountComeBesideTheWindow()
{
    TestDatabase t;
    AddSubscriber(t.Db(), 1, QStringLiteral("C1"), 1, QStringLiteral("2020-01-01"));
    AddSubscriber(t.Db(), 2, QStringLiteral("C2"), 1, QString());
    TZqPuFlag flags;
    flags.GetFlagValue(TZqPuFlag::ParameterGroup, QStringLiteral("欠费提醒年数"));
    flags.UpdateFlagValue(TZqPuFlag::ParameterGroup, QStringLiteral("欠费提醒年数"), QStringLiteral("2"));
    TfrmData_Warn window;
    auto* list = window.findChild<DataSet*>(QStringLiteral("qrDb"));
    auto* count = window.findChild<QLabel*>(QStringLiteral("pnNum"));
    QVERIFY(list->Opening());
    QVERIFY(!count->text().contains(QStringLiteral("2")));
    window.show();
    QTRY_COMPARE(count->text(), QStringLiteral("共〖2〗"));

    auto* bar = window.findChild<TmxOutlookBarPro*>(QStringLiteral("OutMain"));
    QTest::mouseClick(bar->Header(0)->Button(1), Qt::LeftButton);
    QVERIFY(list->Opening());
    QCOMPARE(count->text(), QString());
    QTRY_COMPARE(window.CurrentReminder(), QStringLiteral("欠费多年用户"));
    QTRY_COMPARE(count->text(), QStringLiteral("共〖2〗"));
    QCOMPARE(Shown(window.findChild<TZqDBGrid*>(QStringLiteral("dbgDb"))), QStringLiteral("C1,C2"));
}

void TestReminders::flagValueIsBoundOnce()
{
    TestDatabase t;
    AddSubscriber(t.Db(), 1, QStringLiteral("B1"), 1, QStringLiteral("2020-01-01"));
    AddSubscriber(t.Db(), 2, QStringLiteral("B2"), 1,
                  QString::number(QDate::currentDate().year() - 1) + "-06-01");
    TZqPuFlag flags;
    flags.GetFlagValue(TZqPuFlag::ParameterGroup, QStringLiteral("欠费提醒年数"));
    flags.UpdateFlagValue(TZqPuFlag::ParameterGroup, QStringLiteral("欠费提醒年数"), QStringLiteral("2"));
    TfrmData_Warn window;
    window.show();
    auto* bar = window.findChild<TmxOutlookBarPro*>(QStringLiteral("OutMain"));
    QTest::mouseClick(bar->Header(0)->Button(1), Qt::LeftButton);
    QTRY_COMPARE(window.CurrentReminder(), QStringLiteral("欠费多年用户"));
    QTRY_COMPARE(Shown(window.findChild<TZqDBGrid*>(QStringLiteral("dbgDb"))), QStringLiteral("B1"));
}

void TestReminders::reminderWithoutStatementChangesNothing()
{
    TestDatabase t;
    t.WriteFile(QStringLiteral("Sys/DbTips.ini"),
                QStringLiteral("[headers]\n提醒=0\n[提醒]\n无语句=0\n").toUtf8());
    TfrmData_Warn window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* bar = window.findChild<TmxOutlookBarPro*>(QStringLiteral("OutMain"));
    QCOMPARE(bar->Header(0)->Button(0)->text(), QStringLiteral("无语句"));
    QTest::mouseClick(bar->Header(0)->Button(0), Qt::LeftButton);
    QCOMPARE(window.CurrentReminder(), QStringLiteral("显示数据"));
    QVERIFY(t.Messages().shown.isEmpty());
}

// Due subscribers above the place a paused reminder stopped are marked paid elsewhere: scrolled on,
// it shows every row once (those read before as they were read) and its count says it changed.
void TestReminders::pausedReminderSaysItsCountChanged()
{
    const ShortIdleEnd shortIdle;
    TestDatabase t;
    QVERIFY_SQL(t.Db().Run(
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
                       "insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, STATE) "
                       "select i, printf('D%05d', i), '用户' || i, 1 from n")));
    TfrmData_Warn window;
    window.show();
    auto* list = window.findChild<DataSet*>(QStringLiteral("qrDb"));
    auto* count = window.findChild<QLabel*>(QStringLiteral("pnNum"));
    auto* grid = window.findChild<TZqDBGrid*>(QStringLiteral("dbgDb"));
    QTRY_COMPARE(count->text(), QStringLiteral("共〖2000〗"));
    QVERIFY(!list->AllFetched());
    QTRY_VERIFY(!list->ReadingBeside()); // paused: its statement is let go

    QVERIFY_SQL(t.Db().Run(QStringLiteral(
        "update DEZU_YW_YHGL set WHF_LAST_DATE = date('now', 'localtime') where YHGL_ID between 11 and 20")));
    grid->setFocus();
    for (int i = 0; i < 400 && !list->AllFetched(); ++i) {
        QTest::keyClick(grid, Qt::Key_PageDown);
        QTest::qWait(5);
    }
    QVERIFY(list->AllFetched());
    QStringList all;
    for (int i = 1; i <= 2000; ++i)
        all << QStringLiteral("D%1").arg(i, 5, 10, QChar(u'0'));
    QCOMPARE(Shown(grid), all.join(u','));
    QTRY_COMPARE(count->text(), QStringLiteral("共〖1990〗（已变动）"));
}

QTEST_MAIN(TestReminders)
#include "tst_reminders.moc"
