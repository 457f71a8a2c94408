/*
 * Qt Test cases for business entities built on TZqYw_DataEntity and TZqYwForm, for the TYwLog
 * business log, and for TWorkDateClass's shift lookup. RepairDatabase creates a master table with
 * one row (M_ID 7) and a detail table. It also writes the parameters for kCaption into
 * Sys/EntityParams.ini, tying that caption to both tables and naming the add dialog's title.
 * Dialogs opened during a test are driven by a handler set on db.Messages(), which chooses the
 * steps to run by window title.
 */
#include "DataSet.h"
#include "TDBAction.h"
#include "TDbTransaction.h"
#include "TIniFile.h"
#include "TWorkDateClass.h"
#include "TYwLog.h"
#include "TZqYwForm.h"
#include "TZqYw_DataEntity.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "UserEvents.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// Business records with a master record, the business log written inside the record's
// transaction, and the work shift.
class tst_ywentity : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void detailAndLogFollowTheCallersTransaction_data();
    void detailAndLogFollowTheCallersTransaction();
    void logOfAnotherRecordIsNotShown();
    void setDataXlNumbersInListOrder();
    void shiftOfTheDay_data();
    void shiftOfTheDay();
};

namespace {

// Used both as the section name in EntityParams.ini and as the YwLogType under which log rows for
// these records are stored.
const QString kCaption = QStringLiteral("维修记录");

// A business dialog: the detail's note and key, and the master's name shown beside them.
class RepairForm : public TZqYwForm
{
public:
    // Edit object names are field names with W appended (R_IDW for R_ID, M_NAMEW for the master's
    // M_NAME); the test types into them and finds the values in those fields. Save accepts the
    // dialog only when Submit succeeds.
    RepairForm()
    {
        auto* key = new QLineEdit(this);
        key->setObjectName(QStringLiteral("R_IDW"));
        auto* note = new QLineEdit(this);
        note->setObjectName(QStringLiteral("R_NOTEW"));
        auto* master = new QLineEdit(this);
        master->setObjectName(QStringLiteral("M_NAMEW"));
        auto* save = new QPushButton(QStringLiteral("保存[&S]"), this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(key);
        layout->addWidget(note);
        layout->addWidget(master);
        layout->addWidget(save);
        connect(save, &QPushButton::clicked, this, [this] {
            if (Submit())
                accept();
        });
    }
};

struct RepairDatabase : TestDatabase
{
    RepairDatabase()
    {
        QVERIFY_SQL(Db().Run(
            QStringLiteral("create table Tst_Master (M_ID INTEGER PRIMARY KEY, M_NAME VARCHAR(50))")));
        QVERIFY_SQL(Db().Run(QStringLiteral(
            "create table Tst_Repair (R_ID INTEGER PRIMARY KEY, M_ID INTEGER, R_NOTE VARCHAR(50), "
            "R_XH INTEGER)")));
        QVERIFY_SQL(Db().Run(QStringLiteral("insert into Tst_Master values (7, '东街机房')")));
        // The add title written here must equal the window title that the steps in
        // detailAndLogFollowTheCallersTransaction are keyed on.
        TIniFile ini(FilePath(QStringLiteral("Sys/EntityParams.ini")));
        ini.WriteString(kCaption, QStringLiteral("表名"), QStringLiteral("Tst_Repair"));
        ini.WriteString(kCaption, QStringLiteral("主键"), QStringLiteral("R_ID"));
        ini.WriteString(kCaption, QStringLiteral("主表名"), QStringLiteral("Tst_Master"));
        ini.WriteString(kCaption, QStringLiteral("主表主键"), QStringLiteral("M_ID"));
        ini.WriteString(kCaption, QStringLiteral("添加标题"), QStringLiteral("添加维修"));
    }
    // Counts rows by appending the table name to the SQL text, so it is only called with fixed
    // names.
    int Count(const QString& table)
    {
        return Db().Scalar(QStringLiteral("select count(*) from ") + table).toInt();
    }
};

} // namespace

void tst_ywentity::cleanup()
{
    QVERIFY_NO_WINDOW_LEFT();
}

void tst_ywentity::detailAndLogFollowTheCallersTransaction_data()
{
    QTest::addColumn<bool>("commit");
    QTest::newRow("committed") << true;
    QTest::newRow("rolled back") << false;
}

// Adding through CreateYWDataEntity inside a TDbTransaction returns 1 and saves the typed record
// under master M_ID 7, with the apostrophe in its note kept as typed. It also writes one log row.
// Both survive only if Commit runs before the transaction leaves scope; otherwise both are gone.
void tst_ywentity::detailAndLogFollowTheCallersTransaction()
{
    QFETCH(bool, commit);
    RepairDatabase db;
    std::unique_ptr<DataSet> master(db.Db().SelectDataSet(QStringLiteral("select * from Tst_Master")));
    std::unique_ptr<DataSet> list(db.Db().SelectDataSet(QStringLiteral("select * from Tst_Repair")));
    QHash<QString, std::function<void(UserEvents&)>> steps;
    steps[QStringLiteral("添加维修")] = [](UserEvents& ui) {
        QCOMPARE(ui.Find<QLineEdit>(QStringLiteral("M_NAMEW"))->text(), QStringLiteral("东街机房"));
        QVERIFY2(ui.Type(QStringLiteral("R_IDW"), QStringLiteral("31")), ui.Why());
        QVERIFY2(ui.Type(QStringLiteral("R_NOTEW"), QStringLiteral("O'Brien 换放大器")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存[&S]")), ui.Why());
    };
    steps[QStringLiteral("维修日志")] = [](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("Bz_YwLogW"), QStringLiteral("更换后信号正常")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存[&S]")), ui.Why());
    };
    // Each dialog runs the steps stored under its title; any other title gets an empty step.
    db.Messages().dialogHandler = [&steps](QDialog* dialog) {
        return UserEvents::Handler(steps.value(dialog->windowTitle(), [](UserEvents&) {}))(dialog);
    };
    db.Messages().answers << QMessageBox::Yes; // "您是否确定保存？"
    {
        TDbTransaction transaction(&db.Db());
        QCOMPARE(TZqYw_DataEntity::CreateYWDataEntity(
                     list.get(), [] { return new RepairForm; }, raAdd, kCaption, master.get()),
                 1);
        // The log is keyed by 31, the record's key typed above; the count of 1 is read while the
        // transaction is still open.
        RunAddYwLog(kCaption, QStringLiteral("维修日志"), QStringLiteral("31"));
        QCOMPARE(db.Count(QStringLiteral("Jb_YwLog")), 1);
        if (commit)
            transaction.Commit();
    }
    QCOMPARE(db.Count(QStringLiteral("Tst_Repair")), commit ? 1 : 0);
    QCOMPARE(db.Count(QStringLiteral("Jb_YwLog")), commit ? 1 : 0);
    if (!commit)
        return;
    QCOMPARE(db.Db().Scalar(QStringLiteral("select M_ID from Tst_Repair where R_ID=31")).toInt(), 7);
    QCOMPARE(db.Db().Scalar(QStringLiteral("select R_NOTE from Tst_Repair")).toString(),
             QStringLiteral("O'Brien 换放大器"));
    QCOMPARE(db.Db()
                 .Scalar(QStringLiteral("select YwLogType_Id from Jb_YwLog where YwLogType=?"), {kCaption})
                 .toInt(),
             31);
}

// Three log entries are added, two for record 31 and one for 32. The fourth call returns false and
// adds no row. Showing the log for 31 lists only that record's two entries, counted from the
// window's Rows.
void tst_ywentity::logOfAnotherRecordIsNotShown()
{
    RepairDatabase db;
    QVERIFY(TYwLog::Add(kCaption, QStringLiteral("派修"), QStringLiteral("31"), QStringLiteral("甲")));
    QVERIFY(TYwLog::Add(kCaption, QStringLiteral("完工"), QStringLiteral("31"), QStringLiteral("乙")));
    QVERIFY(TYwLog::Add(kCaption, QStringLiteral("派修"), QStringLiteral("32"), QStringLiteral("丙")));
    QVERIFY(!TYwLog::Add(kCaption, QStringLiteral("派修"), QStringLiteral("三十二"), QString()));
    QCOMPARE(db.Count(QStringLiteral("Jb_YwLog")), 3);
    int shown = -1;
    db.Messages().dialogHandler = UserEvents::Handler([&](UserEvents& ui) {
        QVERIFY2(ui.RowShowing(QStringLiteral("dbgYwLog"), QStringLiteral("完工")) >= 0, ui.Why());
        shown = qobject_cast<TfrmYwLog_Show*>(ui.Find(QStringLiteral("dbgYwLog"))->window())
                    ->Rows()
                    ->RecordCount();
    });
    RunShowYwLog(kCaption, QStringLiteral("日志"), QStringLiteral("31"));
    QCOMPARE(shown, 2);
}

void tst_ywentity::setDataXlNumbersInListOrder()
{
    RepairDatabase db;
    for (int key : {40, 10, 30, 20})
        QVERIFY_SQL(
            db.Db().Run(QStringLiteral("insert into Tst_Repair (R_ID, M_ID, R_XH) values (?, 7, 0)"), {key}));
    std::unique_ptr<DataSet> list(
        db.Db().SelectDataSet(QStringLiteral("select * from Tst_Repair order by R_ID desc")));
    // SetDataXl numbers R_XH from 1 in the dataset's current order, not by key: rows listed 40,
    // 30, 20, 10 get 1 to 4. The values are then read back through the same dataset.
    TZqYw_DataEntity::SetDataXl(list.get(), QStringLiteral("Tst_Repair"), QStringLiteral("R_XH"),
                                QStringLiteral("R_ID"));
    QStringList numbers;
    for (list->First(); !list->Eof(); list->Next())
        numbers << list->Value(QStringLiteral("R_ID")).toString() + u'=' +
                       list->Value(QStringLiteral("R_XH")).toString();
    QCOMPARE(numbers, (QStringList{"40=1", "30=2", "20=3", "10=4"}));
}

void tst_ywentity::shiftOfTheDay_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("shift");
    // Three shifts with their times under one section. The last two rows have no such section, or
    // only two entries, and expect the second name of the three at noon.
    const QString three = QStringLiteral("[工作班别]\n早班=08:00:00\n中班=16:00:00\n晚班=23:59:00\n");
    QTest::newRow("noon") << three << QTime(12, 0) << QStringLiteral("早班");
    QTest::newRow("at a start time") << three << QTime(16, 0) << QStringLiteral("晚班");
    QTest::newRow("night") << three << QTime(3, 0) << QStringLiteral("晚班");
    QTest::newRow("evening") << three << QTime(20, 0) << QStringLiteral("中班");
    QTest::newRow("no section") << QString() << QTime(12, 0) << QStringLiteral("中班");
    QTest::newRow("two shifts") << QStringLiteral("[工作班别]\n白班=08:00\n夜班=20:00\n") << QTime(12, 0)
                                << QStringLiteral("中班");
}

// The same options file is read by ShiftAt with an explicit path and by a TWorkDateClass built
// from a date and time. The latter finds it in the program folder that TestProgramFolder provides,
// and both must give the same shift.
void tst_ywentity::shiftOfTheDay()
{
    QFETCH(QString, options);
    QFETCH(QTime, time);
    QFETCH(QString, shift);
    TestProgramFolder folder;
    const QString file = folder.WriteFile(QStringLiteral("Sys/ZqOptions.ini"), options.toUtf8());
    QCOMPARE(TWorkDateClass::ShiftAt(time, file), shift);
    QCOMPARE(TWorkDateClass(QDateTime(QDate(2024, 5, 1), time)).WorkShift, shift);
}

QTEST_MAIN(tst_ywentity)
#include "tst_ywentity.moc"
