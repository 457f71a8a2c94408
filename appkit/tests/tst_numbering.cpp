/*
 * Exercises TNumbering, which issues document numbers from rules in ZQS_APP_Numbering, and its
 * rule editor TfrmNumbering_Main. Rules are inserted directly with insertRule, the date the
 * numbering sees is pinned with FixedClock, and results are read back with stored. Data-driven
 * rows trace how prefix, date part, serial width, padding, cycle and postfix combine, and when the
 * serial restarts. The same executable also runs as a child process with --draw, so that two
 * processes drawing numbers from one database file can be checked for duplicates.
 */
#include "DataSet.h"
#include "TConnectionString.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TDbTransaction.h"
#include "TDialect.h"
#include "TNumbering.h"
#include "TZqBhgl.h"
#include "TestAdmin.h"
#include "TestDatabase.h"
#include "TestRefusal.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmNumbering_Main.h"
#include "UserEvents.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <cstdio>

namespace {

// Column values for one rule. Patchery selects zero padding of the serial to width, as the
// unpadded data row shows, and resetDate fills both LastDate and ResetDate.
struct Rule
{
    QString prefix;
    QString dateFormat;
    int cycle;
    qint64 lastNumber;
    int width;
    bool patchery;
    QString resetDate;
};

// The flag doubles as the rule's name, and every rule gets the postfix -X, which is why every
// expected number from these rules ends in it.
void insertRule(TDBAction& db, const QString& flag, const Rule& r)
{
    // The new key comes from the dialect's ID generator for this column and table.
    const QString id =
        db.GetDialect()->GetID(QStringLiteral("Numbering_ID"), QStringLiteral("ZQS_APP_Numbering"));
    QVERIFY_SQL(db.Run(
        QStringLiteral("insert into ZQS_APP_Numbering (Numbering_ID, Numbering_Flag, Numbering_Name, "
                       "Numbering_Prefix, Numbering_Postfix, DateFormatString, Numbering_Cycle, LastNumber, "
                       "NumberLength, Patchery, LastDate, ResetDate) values (?,?,?,?,?,?,?,?,?,?,?,?)"),
        {id, flag, flag, r.prefix, QStringLiteral("-X"), r.dateFormat, r.cycle, r.lastNumber, r.width,
         r.patchery ? 1 : 0, r.resetDate, r.resetDate}));
}

QVariant stored(TDBAction& db, const QString& flag, const QString& column)
{
    // The column name is spliced into the text because it cannot be bound, while the flag is bound
    // as a parameter.
    return db.Scalar(QStringLiteral("select %1 from ZQS_APP_Numbering where Numbering_Flag=?").arg(column),
                     {flag});
}

// Replaces the date TZqBhgl uses as today for as long as the object lives. The destructor installs
// an empty function again, so the object must outlive every numbering call that should see the
// fixed date.
struct FixedClock
{
    explicit FixedClock(const QString& date)
    {
        const QDate d = QDate::fromString(date, Qt::ISODate);
        TZqBhgl::SetClock([d] { return d; });
    }
    ~FixedClock() { TZqBhgl::SetClock({}); }
};

// Each child prints this many numbers, and the parent checks both the line count and the stored
// LastNumber against it.
const int kNumbersPerProcess = 150;

// Child process: a workstation saving documents, each with its number, in one transaction.
int drawNumbers(const QString& file)
{
    // Any TDbError, such as a duplicate DocNo rejected by the unique column, ends the child with
    // exit code 1 and the error text on stderr, which the parent shows when its check fails.
    try {
        TDBAction db;
        // Opens the parent's existing database file without applying the schema on open.
        db.SetApplySchemaOnOpen(false);
        db.SetConnectionString(TConnectionString::Embedded(file));
        db.Open();
        // The numbering works on CurDBAction, so it is pointed at this connection and cleared
        // before db goes out of scope.
        CurDBAction = &db;
        for (int i = 0; i < kNumbersPerProcess; ++i) {
            TNumbering numbering;
            // Issuing the number and inserting the document share one transaction, so a number is
            // kept only if its document row is committed too.
            TDbTransaction save(&db);
            const QString number = numbering.IssueNumber(QStringLiteral("DOC"));
            db.Run(QStringLiteral("insert into Tst_Doc (DocNo) values (?)"), {number});
            save.Commit();
            std::printf("%s\n", qPrintable(number));
        }
        // Stdout is flushed before returning, so the parent reads every line.
        std::fflush(stdout);
        CurDBAction = nullptr;
        return 0;
    } catch (const TDbError& e) {
        std::fprintf(stderr, "%s %s\n", qPrintable(e.Message()), qPrintable(e.DriverText()));
        return 1;
    }
}

template <typename T> T* child(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QLatin1String(name));
}

} // namespace

class tst_numbering : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }

    void formatDate_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        // All rows format 7 May 2024. Upper-case letters mean the same as lower case, and a single
        // m or d drops the leading zero.
        QTest::newRow("yymmdd") << "yymmdd"
                                << "240507";
        QTest::newRow("yyyy-mm") << "yyyy-mm"
                                 << "2024-05";
        QTest::newRow("upper case") << "YYYYMMDD"
                                    << "20240507";
        QTest::newRow("short month and day") << "yy.m.d"
                                             << "24.5.7";
    }
    void formatDate()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(TNumbering::FormatDate(QDate(2024, 5, 7), pattern), text);
    }

    void issue_data()
    {
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<int>("cycle");
        QTest::addColumn<int>("lastNumber");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("patchery");
        QTest::addColumn<QString>("resetDate");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("lastStored");

        // Prefix IN, yymmdd gives 240517, 41 + 1 = 42 padded to width 6 gives 000042, and the
        // postfix adds -X, which makes IN240517000042-X.
        QTest::newRow("date and padded serial") << "yymmdd" << 3 << 41 << 6 << true << "2024-05-17"
                                                << "2024-05-17"
                                                << "IN240517000042-X" << 42;
        QTest::newRow("unpadded") << "yymmdd" << 3 << 41 << 6 << false << "2024-05-17"
                                  << "2024-05-17"
                                  << "IN24051742-X" << 42;
        // Yearly cycle with LastDate in 2023 and today in 2024: the year changed, so the serial
        // restarts at 1 and is padded to 0001.
        QTest::newRow("yearly, new year restarts") << "yyyy" << 1 << 41 << 4 << true << "2023-12-31"
                                                   << "2024-01-02"
                                                   << "IN20240001-X" << 1;
        QTest::newRow("yearly, new month continues") << "yyyy" << 1 << 41 << 4 << true << "2024-01-02"
                                                     << "2024-05-17"
                                                     << "IN20240042-X" << 42;
        QTest::newRow("monthly, new month restarts") << "yymm" << 2 << 41 << 4 << true << "2024-04-30"
                                                     << "2024-05-01"
                                                     << "IN24050001-X" << 1;
        QTest::newRow("daily, new day restarts") << "yymmdd" << 3 << 41 << 3 << true << "2024-05-16"
                                                 << "2024-05-17"
                                                 << "IN240517001-X" << 1;
        // Daily cycle and a new day, yet the serial continues at 42 because the rule has no date
        // part. It would restart only once the serial no longer fit in 3 digits.
        QTest::newRow("daily without date part only on overflow")
            << "" << 3 << 41 << 3 << true << "2024-05-16"
            << "2024-05-17"
            << "IN042-X" << 42;
        // Cycle 8 lets 999 + 1 = 1000 be issued once at 4 digits, wider than width 3, and the next
        // number after 1000 restarts at 001.
        QTest::newRow("cycle 8: wider than width once") << "" << 8 << 999 << 3 << true << "2024-05-16"
                                                        << "2024-05-17"
                                                        << "IN1000-X" << 1000;
        QTest::newRow("cycle 8: then restarts") << "" << 8 << 1000 << 3 << true << "2024-05-16"
                                                << "2024-05-17"
                                                << "IN001-X" << 1;
        // Cycle 0 with a LastDate four years back still gives 1000 + 1 = 1001, wider than width 3,
        // after the yy part 24.
        QTest::newRow("cycle 0 never restarts") << "yy" << 0 << 1000 << 3 << true << "2020-01-01"
                                                << "2024-05-17"
                                                << "IN241001-X" << 1001;
    }

    // The one-step issue and the GetNumber + UpdateNumber pair give the same number and leave
    // the rule the same way.
    void issue()
    {
        QFETCH(QString, dateFormat);
        QFETCH(int, cycle);
        QFETCH(int, lastNumber);
        QFETCH(int, width);
        QFETCH(bool, patchery);
        QFETCH(QString, resetDate);
        QFETCH(QString, today);
        QFETCH(QString, number);
        QFETCH(int, lastStored);

        TestDatabase folder;
        // Pins today before any numbering call, because each rule's LastDate is compared with it
        // afterwards.
        FixedClock clock(today);
        const Rule rule{QStringLiteral("IN"), dateFormat, cycle, lastNumber, width, patchery, resetDate};
        // Two identical rules let the one-step path and the two-step path be checked side by side
        // without affecting each other.
        insertRule(folder.Db(), QStringLiteral("ONE"), rule);
        insertRule(folder.Db(), QStringLiteral("TWO"), rule);

        TNumbering first;
        // Previewing returns the next number without using it up, since the following issue
        // returns the same one.
        QCOMPARE(first.PreviewNumber(QStringLiteral("ONE")), number);
        QCOMPARE(first.IssueNumber(QStringLiteral("ONE")), number);
        TNumbering second;
        QCOMPARE(second.GetNumber(QStringLiteral("TWO")), number);
        // A second GetNumber on the same instance returns the same number, and only UpdateNumber
        // writes it back to the rule.
        QCOMPARE(second.GetNumber(QStringLiteral("TWO")), number); // one number per instance
        second.UpdateNumber();
        for (const QString flag : {QStringLiteral("ONE"), QStringLiteral("TWO")}) {
            QCOMPARE(stored(folder.Db(), flag, QStringLiteral("LastNumber")).toInt(), lastStored);
            QCOMPARE(stored(folder.Db(), flag, QStringLiteral("LastDate")).toString(), today);
        }
        // None of these paths shows a message to the operator.
        QVERIFY(folder.Messages().shown.isEmpty());
    }

    void missingRuleAndRollback()
    {
        TestDatabase folder;
        FixedClock clock(QStringLiteral("2024-05-17"));
        TNumbering numbering;
        // An unknown flag is refused with the same text by both IssueNumber and GetNumber. Neither
        // shows a message or leaves a transaction open.
        QCOMPARE(RefusalOf([&numbering] { numbering.IssueNumber(QStringLiteral("NONE")); }),
                 QStringLiteral("没有指定标识为“NONE”编号"));
        QCOMPARE(RefusalOf([&numbering] { numbering.GetNumber(QStringLiteral("NONE")); }),
                 QStringLiteral("没有指定标识为“NONE”编号"));
        QVERIFY(folder.Messages().shown.isEmpty());
        QVERIFY(!folder.Db().InTransaction());

        // Prefix D, no date part, cycle 0, last number 6, width 2 and padding give D07-X.
        insertRule(folder.Db(), QStringLiteral("DOC"),
                   {QStringLiteral("D"), QString(), 0, 6, 2, true, QString()});
        {
            TDbTransaction save(&folder.Db());
            // Issuing inside the caller's transaction means the rule update is rolled back with
            // it.
            QCOMPARE(numbering.IssueNumber(QStringLiteral("DOC")), QStringLiteral("D07-X"));
            save.Rollback();
        }
        // The rolled-back save gave its number back.
        QCOMPARE(TNumbering().IssueNumber(QStringLiteral("DOC")), QStringLiteral("D07-X"));
    }

    void twoProcessesNeverShareANumber()
    {
        TestDatabase folder;
        QVERIFY_SQL(
            folder.Db().Run(QStringLiteral("create table Tst_Doc (DocNo VARCHAR(20) NOT NULL UNIQUE)")));
        insertRule(folder.Db(), QStringLiteral("DOC"),
                   {QStringLiteral("D"), QStringLiteral("yymmdd"), 3, 0, 6, true, QString()});
        QList<QProcess*> children;
        for (int i = 0; i < 2; ++i) {
            auto* process = new QProcess(this);
            // Each child is this same executable in --draw mode on the test's database file.
            process->start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--draw"), folder.DatabaseFile()});
            children << process;
        }
        QSet<QString> numbers;
        for (QProcess* process : children) {
            // Waits up to two minutes per child. A non-zero exit fails the check with the child's
            // stderr.
            QVERIFY(process->waitForFinished(120000));
            QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
            const QStringList lines =
                QString::fromUtf8(process->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), kNumbersPerProcess);
            for (const QString& line : lines)
                numbers << line.trimmed();
            delete process;
        }
        // 300 distinct numbers in the set and a LastNumber of 300 show that no number was given
        // twice or skipped.
        QCOMPARE(numbers.size(), 2 * kNumbersPerProcess);
        QCOMPARE(stored(folder.Db(), QStringLiteral("DOC"), QStringLiteral("LastNumber")).toInt(),
                 2 * kNumbersPerProcess);
    }

    // The rule editor opened from the list: an empty or taken flag is refused, a new rule is
    // stored and issues its numbers.
    void editorAddsRule()
    {
        TestDatabase folder;
        SignInOperator();
        FixedClock clock(QStringLiteral("2024-05-17"));
        auto& seam = folder.Messages();
        TNumbering numbering;
        TfrmNumbering_Main list(&numbering);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The row count before adding, used to show that exactly one rule is added.
        const int rules = list.Rules()->RecordCount();

        QStringList refusals;
        // Called when the editor dialog opens. It fills the fields, then tries each flag until the
        // dialog is accepted, collecting the refusal text of each rejected attempt.
        seam.dialogHandler = [&](QDialog* dialog) {
            dialog->show();
            auto* flag = child<QLineEdit>(dialog, "Numbering_FlagW");
            UserEvents::RetypeText(child<QLineEdit>(dialog, "Numbering_NameW"), QStringLiteral("合同号"));
            UserEvents::RetypeText(child<QLineEdit>(dialog, "Numbering_PrefixW"), QStringLiteral("HT"));
            UserEvents ui(dialog);
            // QVERIFY2 returns with no value, which a handler that returns a dialog result cannot
            // do, so the check runs in its own void lambda. A failure there leaves the handler
            // running.
            [&] { QVERIFY2(ui.Type(QStringLiteral("NumberLengthW"), QStringLiteral("4")), ui.Why()); }();
            // Without a date part the serial restarts only when it outgrows its width.
            QTest::keyClick(child<QCheckBox>(dialog, "cbUseDate"), Qt::Key_Space);
            QTest::keyClick(child<QCheckBox>(dialog, "cbCycle"), Qt::Key_Space);
            // Blanks count as an empty flag, in_mainno is already taken in the test database, and
            // HTNO is accepted.
            for (const QString& text :
                 {QStringLiteral("  "), QStringLiteral("in_mainno"), QStringLiteral("HTNO")}) {
                UserEvents::RetypeText(flag, text);
                // A Yes is queued for the confirmation box on each try and cleared after a
                // refusal, so a stale answer never meets a later box.
                seam.answers << QMessageBox::Yes;
                QTest::mouseClick(UserEvents::ButtonByText(dialog, QStringLiteral("保存[&S]")),
                                  Qt::LeftButton);
                if (dialog->result() == QDialog::Accepted)
                    break;
                refusals << seam.LastText();
                seam.answers.clear();
            }
            dialog->hide();
            return dialog->result();
        };
        QTest::mouseClick(UserEvents::ButtonByText(&list, QStringLiteral("添加")), Qt::LeftButton);
        QCOMPARE(refusals, (QStringList{QStringLiteral("请输入编号标识!"),
                                        QStringLiteral("对不起，已存在〖in_mainno〗的编号标识!")}));
        // The confirmation shows the format with prefix HT and serial 0001 at width 4.
        QCOMPARE(seam.LastText(), QStringLiteral("您所设置的编号格式为【HT0001】，您是否同意？"));
        QCOMPARE(list.Rules()->RecordCount(), rules + 1);
        QCOMPARE(stored(folder.Db(), QStringLiteral("HTNO"), QStringLiteral("Numbering_Cycle")).toInt(), 8);
        // The first number issued after saving is HT0002.
        QCOMPARE(TNumbering().IssueNumber(QStringLiteral("HTNO")), QStringLiteral("HT0002"));
        list.close();
    }
};

int main(int argc, char** argv)
{
    // The child mode needs no widgets, so it runs with a QCoreApplication. All other runs start
    // the test suite.
    if (argc == 3 && qstrcmp(argv[1], "--draw") == 0) {
        QCoreApplication app(argc, argv);
        return drawNumbers(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    tst_numbering test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_numbering.moc"
