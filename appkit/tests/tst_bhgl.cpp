/*
 * Tests the numbering engine TZqBhgl and its rule editor on a test database emptied of installed
 * rules. Rules are inserted straight into Zq_Db_BhData with prefix A and suffix B, and FixedClock
 * pins the engine's date. Each expected code therefore reads prefix, date pieces, zero-padded
 * serial, suffix. issue covers the period types through both ways of issuing and what each stores.
 * Later tests cover saves from several engines, processes and connections, rollbacks, missing
 * rules and the two editor dialogs. cleanup runs QVERIFY_NO_WINDOW_LEFT after every test.
 */
#include "DataSet.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TDbTransaction.h"
#include "TZqBhgl.h"
#include "TestAdmin.h"
#include "TestDatabase.h"
#include "TestRefusal.h"
#include "TestSql.h"
#include "TestWaits.h"
#include "TestWindows.h"
#include "TfrmBhgl_Main.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// One rule row: its type Lx, the stored year, month and day of its period, the serial width and
// the last serial issued.
struct RuleRow
{
    int lx;
    QString year, month, day;
    int width;
    qint64 lsNum;
};

// Mc and Bh_flag both get the flag, and Ls_num and Now_num both get the last serial, so the rule
// looks freshly issued. The key comes from GetTbId like any other row.
void insertRule(TDBAction& db, const QString& flag, const RuleRow& r, const QString& qx = QStringLiteral("A"),
                const QString& hx = QStringLiteral("B"))
{
    const QString id = db.GetTbId(QStringLiteral("Zq_Db_BhData"), QStringLiteral("BhData_Id"));
    QVERIFY_SQL(
        db.Run(QStringLiteral(
                   "insert into Zq_Db_BhData (BhData_Id,Lx,strYear,strMonth,strDate,BHLength,Mc,Mcsm,Qx,Hx,"
                   "Bh_flag,Ls_num,Now_num) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {id, r.lx, r.year, r.month, r.day, r.width, flag, QString(), qx, hx, flag, r.lsNum, r.lsNum}));
}

// Reads one column of the rule with the given flag; the column name is spliced into the SQL, so
// only test literals go there.
QVariant stored(TDBAction& db, const QString& flag, const QString& column)
{
    return db.Scalar(QStringLiteral("select %1 from Zq_Db_BhData where Bh_flag=?").arg(column), {flag});
}

// Makes engines on a fixed date.
struct FixedClock
{
    // The date is an ISO string such as "2024-05-17"; Set can move it within a test while engines
    // exist.
    explicit FixedClock(const QString& date) { Set(date); }
    // Hands SetClock an empty function so the next test does not inherit this date.
    ~FixedClock() { TZqBhgl::SetClock({}); }
    void Set(const QString& date)
    {
        const QDate d = QDate::fromString(date, Qt::ISODate);
        TZqBhgl::SetClock([d] { return d; });
    }
};

// A database without the rules installed with the system.
struct RuleDatabase : TestDatabase
{
    RuleDatabase()
    {
        // Removes the installed rules so each test sees only the rows it inserts.
        QVERIFY_SQL(Db().Run(QStringLiteral("delete from Zq_Db_BhData")));
        SignInOperator();
    }
};

} // namespace

class tst_bhgl : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }

    void zeroNumber()
    {
        // Width 6 pads 42 to 000042. A width below the digit count never cuts (718 at width 2),
        // and width 0 pads nothing.
        QCOMPARE(TZqBhgl::GetZeroNumber(6, 42), QStringLiteral("000042"));
        QCOMPARE(TZqBhgl::GetZeroNumber(2, 718), QStringLiteral("718"));
        QCOMPARE(TZqBhgl::GetZeroNumber(0, 5), QStringLiteral("5"));
    }

    void issue_data()
    {
        QTest::addColumn<int>("lx");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lsNum");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("storedNum");
        QTest::addColumn<QString>("storedYear");

        // Type 0 ignores the width: 41 becomes 42 with no padding and no date piece.
        QTest::newRow("type 0 unpadded") << 0 << "2024"
                                         << "05"
                                         << "17" << 6 << 41 << "2024-05-17"
                                         << "A42B" << 42 << "2024";
        QTest::newRow("type 1 padded") << 1 << "2024"
                                       << "05"
                                       << "17" << 6 << 41 << "2024-05-17"
                                       << "A000042B" << 42 << "2024";
        QTest::newRow("type 1 never cut") << 1 << "2024"
                                          << "05"
                                          << "17" << 2 << 717 << "2024-05-17"
                                          << "A718B" << 718 << "2024";
        // Type 2 uses a two-digit year. The stored year 23 differs from 24, so the serial restarts
        // at 1, padded to 6 and stored with year "24".
        QTest::newRow("type 2 new year restarts") << 2 << "23"
                                                  << "12"
                                                  << "31" << 6 << 41 << "2024-05-17"
                                                  << "A24000001B" << 1 << "24";
        QTest::newRow("type 2 same year continues") << 2 << "24"
                                                    << "01"
                                                    << "02" << 4 << 41 << "2024-05-17"
                                                    << "A240042B" << 42 << "24";
        // Type 3 writes the same pieces as type 2 but keeps counting across the new year: 41
        // becomes 42.
        QTest::newRow("type 3 new year continues") << 3 << "23"
                                                   << "12"
                                                   << "31" << 6 << 41 << "2024-05-17"
                                                   << "A24000042B" << 42 << "24";
        // Type 4 writes year and month 202405 and keeps counting across the year change, so 9
        // becomes 010 at width 3.
        QTest::newRow("type 4 four-digit year, month") << 4 << "2023"
                                                       << "12"
                                                       << "31" << 3 << 9 << "2024-05-17"
                                                       << "A202405010B" << 10 << "2024";
        QTest::newRow("type 5 new month continues") << 5 << "2024"
                                                    << "04"
                                                    << "30" << 3 << 9 << "2024-05-01"
                                                    << "A202405010B" << 10 << "2024";
        // Type 5 writes the same pieces as type 4, continues into a new month, and restarts at 001
        // in a new year.
        QTest::newRow("type 5 new year restarts") << 5 << "2023"
                                                  << "12"
                                                  << "31" << 3 << 9 << "2024-01-01"
                                                  << "A202401001B" << 1 << "2024";
        // Type 6 writes 2405 and restarts when the month changes from 04 to 05.
        QTest::newRow("type 6 new month restarts") << 6 << "24"
                                                   << "04"
                                                   << "30" << 3 << 9 << "2024-05-01"
                                                   << "A2405001B" << 1 << "24";
        QTest::newRow("type 6 same month continues") << 6 << "24"
                                                     << "05"
                                                     << "01" << 3 << 9 << "2024-05-17"
                                                     << "A2405010B" << 10 << "24";
        // Type 7 writes 20240517 and restarts the day after the stored 16th.
        QTest::newRow("type 7 new day restarts") << 7 << "2024"
                                                 << "05"
                                                 << "16" << 2 << 9 << "2024-05-17"
                                                 << "A2024051701B" << 1 << "2024";
        QTest::newRow("type 7 same day continues") << 7 << "2024"
                                                   << "05"
                                                   << "17" << 2 << 9 << "2024-05-17"
                                                   << "A2024051710B" << 10 << "2024";
        // With an empty stored year a type 2 rule writes no year piece and never restarts: 9
        // becomes 10 in 2025, and the year stays empty.
        QTest::newRow("empty year never resets") << 2 << ""
                                                 << "05"
                                                 << "17" << 2 << 9 << "2025-05-17"
                                                 << "A10B" << 10 << "";
    }

    // Issued in one step and through GetBH + UPdateBH the rule ends the same way.
    void issue()
    {
        QFETCH(int, lx);
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(int, width);
        QFETCH(int, lsNum);
        QFETCH(QString, date);
        QFETCH(QString, code);
        QFETCH(int, storedNum);
        QFETCH(QString, storedYear);

        // Two identical rules are used: ONE goes through PreviewBH then IssueBH, and TWO through
        // GetBH then UPdateBH.
        RuleDatabase folder;
        FixedClock clock(date);
        const RuleRow rule{lx, year, month, day, width, lsNum};
        insertRule(folder.Db(), QStringLiteral("ONE"), rule);
        insertRule(folder.Db(), QStringLiteral("TWO"), rule);

        TZqBhgl engine;
        // The preview equals the issued code, so previewing does not advance the serial.
        QCOMPARE(engine.PreviewBH(QStringLiteral("ONE")), code);
        QCOMPARE(engine.IssueBH(QStringLiteral("ONE")), code);
        QCOMPARE(engine.GetBH(QStringLiteral("TWO")), code);
        QCOMPARE(engine.UPdateBH(QStringLiteral("TWO")), code);

        // Both paths leave the same last serial, current serial and year in the table.
        for (const QString flag : {QStringLiteral("ONE"), QStringLiteral("TWO")}) {
            QCOMPARE(stored(folder.Db(), flag, QStringLiteral("Ls_num")).toInt(), storedNum);
            QCOMPARE(stored(folder.Db(), flag, QStringLiteral("Now_num")).toInt(), storedNum);
            QCOMPARE(stored(folder.Db(), flag, QStringLiteral("strYear")).toString(), storedYear);
        }
        // Issuing shows no message box in any row.
        QVERIFY(folder.Messages().shown.isEmpty());
    }

    // The date is the one the dialog opened on, for the pieces and for the restart test.
    void openedOneDaySavedTheNext()
    {
        RuleDatabase folder;
        FixedClock clock(QStringLiteral("2024-05-17"));
        // Type 7 with last serial 4, on the day the engine is made.
        insertRule(folder.Db(), QStringLiteral("DAY"),
                   {7, QStringLiteral("2024"), QStringLiteral("05"), QStringLiteral("17"), 3, 4});
        TZqBhgl engine;
        clock.Set(QStringLiteral("2024-05-18"));
        // The engine made on the 17th still issues the 17th's code and continues to 005 although
        // the clock now says the 18th.
        QCOMPARE(engine.IssueBH(QStringLiteral("DAY")), QStringLiteral("A20240517005B"));
        TZqBhgl next;
        // An engine made on the 18th sees a new day and restarts at 001.
        QCOMPARE(next.IssueBH(QStringLiteral("DAY")), QStringLiteral("A20240518001B"));
    }

    void twoSavesNeverShareANumber()
    {
        RuleDatabase folder;
        insertRule(folder.Db(), QStringLiteral("SN"), {1, QString(), QString(), QString(), 4, 0});
        TZqBhgl first;
        TZqBhgl second;
        // Both dialogs open on the same preview; the saves get different numbers.
        QCOMPARE(first.PreviewBH(QStringLiteral("SN")), second.PreviewBH(QStringLiteral("SN")));
        // The first save takes 0001; the second engine, although it previewed 0001, gets 0002.
        QCOMPARE(first.IssueBH(QStringLiteral("SN")), QStringLiteral("A0001B"));
        QCOMPARE(second.IssueBH(QStringLiteral("SN")), QStringLiteral("A0002B"));
    }

    // GetBH only shows what would come; UPdateBH issues and says what it really issued.
    void twoStepNumberingIssuesOnUpdate()
    {
        RuleDatabase folder;
        insertRule(folder.Db(), QStringLiteral("SN"), {1, QString(), QString(), QString(), 4, 0});
        TZqBhgl first;
        TZqBhgl second;
        QCOMPARE(first.GetBH(QStringLiteral("SN")), QStringLiteral("A0001B"));
        QCOMPARE(second.GetBH(QStringLiteral("SN")), QStringLiteral("A0001B"));
        // GetBH wrote nothing: the stored serial is still 0.
        QCOMPARE(stored(folder.Db(), QStringLiteral("SN"), QStringLiteral("Ls_num")).toInt(), 0);
        // The engine that updates first gets 0001. The other then gets 0002 although its GetBH
        // showed 0001, and LastCode reports the 0002.
        QCOMPARE(second.UPdateBH(QStringLiteral("SN")), QStringLiteral("A0001B"));
        QCOMPARE(first.UPdateBH(QStringLiteral("SN")), QStringLiteral("A0002B"));
        QCOMPARE(first.LastCode(), QStringLiteral("A0002B"));
        // An unknown flag is refused in the update step as well.
        QCOMPARE(RefusalOf([&first] { first.UPdateBH(QStringLiteral("NONE")); }),
                 QStringLiteral("没有指定编号表"));
        QVERIFY(folder.Messages().shown.isEmpty());
    }

    // Eight processes on one database, each issuing 300 codes the two-step way.
    void concurrentProcessesNeverShareANumber()
    {
        RuleDatabase folder;
        insertRule(folder.Db(), QStringLiteral("SN"), {1, QString(), QString(), QString(), 6, 0});
        constexpr int kProcesses = 8;
        constexpr int kEach = 300;
        std::vector<std::unique_ptr<QProcess>> workers;
        for (int i = 0; i < kProcesses; ++i) {
            auto worker = std::make_unique<QProcess>();
            // BHGL_WORKER is the worker program's path given at build; it takes the database file,
            // flag and count.
            worker->start(QStringLiteral(BHGL_WORKER),
                          {folder.DatabaseFile(), QStringLiteral("SN"), QString::number(kEach)});
            workers.push_back(std::move(worker));
        }
        QStringList codes;
        for (auto& worker : workers) {
            // Waits up to 120000 ms per worker, and a failing worker's standard error becomes the
            // failure text.
            QVERIFY(worker->waitForFinished(120000));
            QVERIFY2(worker->exitCode() == 0, worker->readAllStandardError().constData());
            codes << QString::fromUtf8(worker->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        }
        QCOMPARE(codes.size(), kProcesses * kEach);
        codes.removeDuplicates();
        QCOMPARE(codes.size(), kProcesses * kEach);
        QCOMPARE(stored(folder.Db(), QStringLiteral("SN"), QStringLiteral("Ls_num")).toInt(),
                 kProcesses * kEach);
    }

    // Another workstation cannot read the serial while a save holds it: it waits (here: gives up
    // soon) and then gets the next number.
    void secondWorkstationWaitsForTheLock()
    {
        RuleDatabase folder;
        insertRule(folder.Db(), QStringLiteral("SN"), {1, QString(), QString(), QString(), 4, 0});
        const ShortLockWaits waits;
        TDBAction other;
        other.SetConnectionString(TestDatabase::ConnectionString());
        other.Open();

        // Puts the test's connection back as CurDBAction even when a check below fails and returns
        // early.
        const auto restore = qScopeGuard([&folder] { CurDBAction = &folder.Db(); });
        TZqBhgl first;
        TZqBhgl second;
        // Keeps the save open on the test's connection, so the rule row stays held while the other
        // connection tries it.
        TDbTransaction save(&folder.Db());
        QCOMPARE(first.IssueBH(QStringLiteral("SN")), QStringLiteral("A0001B"));
        CurDBAction = &other;
        // The second engine, on the other connection, cannot issue while the first save holds the
        // row, and throws TDbError.
        QVERIFY_THROWS_EXCEPTION(TDbError, second.IssueBH(QStringLiteral("SN")));
        CurDBAction = &folder.Db();
        save.Commit();
        CurDBAction = &other;
        // After the commit the waiting engine gets the next number, 0002.
        QCOMPARE(second.IssueBH(QStringLiteral("SN")), QStringLiteral("A0002B"));
    }

    void rolledBackSaveGivesItsNumberBack()
    {
        RuleDatabase folder;
        // The last serial is 7, so the next code is 0008.
        insertRule(folder.Db(), QStringLiteral("SN"), {1, QString(), QString(), QString(), 4, 7});
        TZqBhgl engine;
        {
            TDbTransaction save;
            QCOMPARE(engine.IssueBH(QStringLiteral("SN")), QStringLiteral("A0008B"));
            save.Rollback();
        }
        // The rollback restored 7, and the same engine then issues 0008 again rather than 0009.
        QCOMPARE(stored(folder.Db(), QStringLiteral("SN"), QStringLiteral("Ls_num")).toInt(), 7);
        QCOMPARE(engine.IssueBH(QStringLiteral("SN")), QStringLiteral("A0008B"));
    }

    void missingRule()
    {
        RuleDatabase folder;
        TZqBhgl engine;
        // Previewing a missing rule gives an empty code, not a refusal.
        QVERIFY(engine.PreviewBH(QStringLiteral("NONE")).isEmpty());
        // Refused without a message: the window that called shows it after the rollback.
        QCOMPARE(RefusalOf([&engine] { engine.IssueBH(QStringLiteral("NONE")); }),
                 QStringLiteral("没有指定编号表"));
        // A refusal outside a save leaves no transaction open.
        QVERIFY(!folder.Db().InTransaction());
        QCOMPARE(RefusalOf([&engine] { engine.GetBH(QStringLiteral("NONE")); }),
                 QStringLiteral("没有指定编号表"));
        {
            // Inside a save the refusal leaves the save's own writes to its rollback.
            TDbTransaction save(&folder.Db());
            QCOMPARE(RefusalOf([&engine] { engine.IssueBH(QStringLiteral("NONE")); }),
                     QStringLiteral("没有指定编号表"));
            // The save stays open, so its rollback remains for the caller.
            QVERIFY(folder.Db().InTransaction());
        }
        QVERIFY(folder.Messages().shown.isEmpty());
    }

    // A new rule starts its period today with the initial serial; its first code carries the next.
    void editorAddsRule()
    {
        RuleDatabase folder;
        FixedClock clock(QStringLiteral("2024-05-17"));
        TZqBhgl engine;
        TfrmBhgl_SetBh editor(&engine, QStringLiteral("添加编号类型"), QString());
        QVERIFY(editor.AddMode());
        editor.findChild<QLineEdit*>(QStringLiteral("edmc"))->setText(QStringLiteral("报装编号"));
        editor.findChild<QLineEdit*>(QStringLiteral("edBhFlag"))->setText(QStringLiteral("BZ"));
        // Index 6 of the type list, width 3 and initial serial 5 are the values used in the
        // confirmation below.
        editor.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentIndex(6);
        editor.findChild<QRadioButton*>(QStringLiteral("rbTwo"))->setChecked(true);
        editor.findChild<QSpinBox*>(QStringLiteral("sedBHGLLenght"))->setValue(3);
        editor.findChild<QSpinBox*>(QStringLiteral("sedBHGL"))->setValue(5);
        editor.findChild<QLineEdit*>(QStringLiteral("Qx"))->setText(QStringLiteral("BZ-"));

        // The queued answer No declines the confirmation, so Save fails and no row is written.
        folder.Messages().answers << QMessageBox::No;
        QVERIFY(!editor.Save());
        QVERIFY(folder.Messages().LastText().startsWith(QStringLiteral("您所设置的收件方式为【")));
        // The proposed next code 2405006 is year 24, month 05 and serial 5 + 1 at width 3, without
        // the BZ- prefix.
        QVERIFY(folder.Messages().LastText().endsWith(
            QStringLiteral("下一条收件编号为【2405006】，您是否同意？")));
        QCOMPARE(folder.Db().Scalar(QStringLiteral("select count(*) from Zq_Db_BhData")).toInt(), 0);

        folder.Messages().answers << QMessageBox::Yes;
        QVERIFY(editor.Save());
        QCOMPARE(stored(folder.Db(), QStringLiteral("BZ"), QStringLiteral("strYear")).toString(),
                 QStringLiteral("24"));
        // The issued code adds the prefix BZ- and no suffix, because none was set.
        QCOMPARE(engine.IssueBH(QStringLiteral("BZ")), QStringLiteral("BZ-2405006"));

        // Another rule with the same flag could never be issued.
        TfrmBhgl_SetBh again(&engine, QStringLiteral("添加编号类型"), QString());
        // "bz" differs from the stored "BZ" only in case and is still refused, so the row count
        // stays 1.
        again.findChild<QLineEdit*>(QStringLiteral("edBhFlag"))->setText(QStringLiteral("bz"));
        QVERIFY(!again.Save());
        QCOMPARE(folder.Db().Scalar(QStringLiteral("select count(*) from Zq_Db_BhData")).toInt(), 1);
    }

    void editorEditsLoadedRule()
    {
        RuleDatabase folder;
        FixedClock clock(QStringLiteral("2024-05-17"));
        insertRule(folder.Db(), QStringLiteral("SN"),
                   {1, QStringLiteral("2024"), QStringLiteral("05"), QStringLiteral("17"), 4, 7});
        TZqBhgl engine;
        TfrmBhgl_Main list(&engine);
        list.Reload();
        // Intercepts the dialog EditRule opens. Add-mode editors are rejected, and the loaded
        // editor must show the stored serial 7 before its width is set to 2 and saved.
        folder.Messages().dialogHandler = [&](QDialog* dialog) {
            auto* editor = qobject_cast<TfrmBhgl_SetBh*>(dialog);
            if (!editor || editor->AddMode())
                return int(QDialog::Rejected);
            // Wrapped in a void lambda because QCOMPARE returns from the function it is in, and
            // the handler must return an int.
            [&] { QCOMPARE(editor->findChild<QSpinBox*>(QStringLiteral("sedBHGL"))->value(), 7); }();
            editor->findChild<QSpinBox*>(QStringLiteral("sedBHGLLenght"))->setValue(2);
            folder.Messages().answers << QMessageBox::Yes;
            return editor->Save() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        list.EditRule();
        // Exactly one dialog, the settings editor, was shown.
        QCOMPARE(folder.Messages().dialogsShown, QStringList{QStringLiteral("编号管理设置")});
        // Serial 7 + 1 at the new width 2 gives A08B.
        QCOMPARE(engine.IssueBH(QStringLiteral("SN")), QStringLiteral("A08B"));
    }
};

QTEST_MAIN(tst_bhgl)
#include "tst_bhgl.moc"
