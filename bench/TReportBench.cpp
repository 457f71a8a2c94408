/*
 * Times the statistics module as the operator uses it. The opening of the frame is timed first.
 * Then each report in TJBB.ini with a positive DATASET_COUNT is run over the latest fee month and
 * over that month's whole year. Each run goes through one shared frame's date edits and report
 * field and is polled on the event loop until the frame stops running. The same statements, with
 * the period written in, are then timed by the command-line engine, and each report and period
 * yields three rows: first page, whole report, and the longest event-loop turn.
 */
#include "TReportBench.h"

#include "DateFormats.h"
#include "TDBAction.h"
#include "TEngineTimer.h"
#include "TIniFile.h"
#include "TReportFun.h"
#include "TStatModuleFrame.h"
#include "TUtils.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QThread>

#include <algorithm>

namespace {

// The report files beside the built program, copied into the benchmark's program folder.
void copyReportFiles()
{
    // The source is the folder beside the built executable and the target is under the program
    // root the bench set. Existing files are removed first, because QFile::copy does not
    // overwrite.
    const QDir from(QCoreApplication::applicationDirPath() + QStringLiteral("/ZqTjbb"));
    const QString to = TUtils::AppPath() + QStringLiteral("ZqTjbb/");
    QDir().mkpath(to);
    for (const QString& name : from.entryList(QDir::Files)) {
        QFile::remove(to + name);
        QFile::copy(from.filePath(name), to + name);
    }
}

double msSince(const QElapsedTimer& t)
{
    // nsecsElapsed keeps sub-millisecond resolution, which elapsed() would round to whole
    // milliseconds.
    return double(t.nsecsElapsed()) / 1e6;
}

struct Period
{
    QString name;
    QDate first;
    QDate last;
};

struct RunTimes
{
    // -1 means not yet seen. whole stays -1 when the run timed out, and callers read that as
    // failure.
    double firstPage = -1;
    double whole = -1;
    double longestStall = 0; // the longest single turn of the event loop
    int pages = 0;
};

// One run as the operator starts it with "开始统计".
RunTimes runOnce(statreports::TZqModuleFrame& frame)
{
    RunTimes times;
    // Called before the clock starts, so its cost is not part of the run's time.
    frame.FreeAllDs();
    QElapsedTimer t;
    t.start();
    frame.StartStatistics();
    while (true) {
        // The first page is seen at the first poll after the engine reports a page, so the figure
        // is late by at most one loop turn plus the 200 µs sleep.
        if (times.firstPage < 0 && frame.Engine().PageCount() > 0)
            times.firstPage = msSince(t);
        if (!frame.Running())
            break;
        // A run over ten minutes returns default RunTimes, whose whole of -1 stops the caller's
        // series.
        if (t.elapsed() > 600000)
            return {};
        QElapsedTimer turn;
        turn.start();
        // At most 5 ms of events are processed per turn. The turn's own duration is the stall
        // measure, because a long handler blocks inside processEvents.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        times.longestStall = std::max(times.longestStall, msSince(turn));
        QThread::usleep(200);
    }
    times.whole = msSince(t);
    // A report that finished between two polls, before any page was seen, gets its whole time as
    // its first-page time.
    if (times.firstPage < 0)
        times.firstPage = times.whole;
    times.pages = frame.Engine().PageCount();
    return times;
}

// The absolute limit of a report's first page: the goals of the operators' own reports, two
// seconds for any other.
double firstPageLimit(const QString& report, const Period& period)
{
    // The limit depends on the report's name and on the period, where "month" is Period::name.
    if (report == QStringLiteral("收费收入统计") && period.name == QStringLiteral("month"))
        return 500;
    if (report == QStringLiteral("维护费到期用户"))
        return 1000;
    return 2000;
}

} // namespace

QList<TBenchReport::Row> MeasureReports(const TEngineTimer& engine, int runs)
{
    QList<TBenchReport::Row> rows;
    const QDate latest = DateFormats::ParseDate(
        CurDBAction->Scalar(QStringLiteral("select max(SF_DATE) from DEZU_YW_SFRECORD")).toString());
    // An empty fee table gives no valid date, so the module is reported as one row with a note
    // instead of being measured.
    if (!latest.isValid()) {
        TBenchReport::Row row;
        row.name = QStringLiteral("statistics reports");
        row.note = QStringLiteral("no fee records");
        return {row};
    }
    copyReportFiles();

    // Opening the module: the frame made and given its command (report tree, start page) and painted.
    {
        QList<double> times;
        // Run 0 is a warm-up and is not recorded, so runs+1 frames are built in all. Each frame is
        // destroyed at the end of its iteration, after its time was taken.
        for (int i = 0; i <= runs; ++i) {
            QElapsedTimer t;
            t.start();
            statreports::TZqModuleFrame frame;
            frame.resize(1000, 700);
            frame.show();
            TModuleFrameCommandEvent command;
            QCoreApplication::sendEvent(&frame, &command);
            // One processEvents call delivers the pending paint, so the frame counts as shown.
            QCoreApplication::processEvents();
            if (i > 0)
                times << msSince(t);
        }
        TBenchReport::Row row;
        row.name = QStringLiteral("opening 统计报表管理");
        row.oursMs = TBenchReport::Median(times);
        row.limitMs = 300;
        row.engineWhat = QStringLiteral("(absolute limit)");
        row.note = QStringLiteral("frame, report tree and start page, painted");
        rows << row;
    }

    statreports::TZqModuleFrame frame;
    frame.resize(1000, 700);
    frame.show();
    TModuleFrameCommandEvent command;
    QCoreApplication::sendEvent(&frame, &command);
    // Precondition: the frame's form holds date edits named dtpB and dtpE and a line edit named
    // edItem. They are used below without checking.
    auto* from = frame.findChild<QDateEdit*>(QStringLiteral("dtpB"));
    auto* to = frame.findChild<QDateEdit*>(QStringLiteral("dtpE"));
    auto* chosen = frame.findChild<QLineEdit*>(QStringLiteral("edItem"));

    // month runs from the 1st to daysInMonth, so a February of a leap year ends on the 29th. year
    // always runs from 1 January to 31 December of the latest fee's year, months after that fee
    // included.
    const QList<Period> periods{
        {QStringLiteral("month"), QDate(latest.year(), latest.month(), 1),
         QDate(latest.year(), latest.month(), latest.daysInMonth())},
        {QStringLiteral("year"), QDate(latest.year(), 1, 1), QDate(latest.year(), 12, 31)}};
    TIniFile tjbb(TUtils::ResolvePath(QStringLiteral("ZqTjbb\\TJBB.ini")));
    for (const QString& report : tjbb.ReadSections()) {
        const int statements = tjbb.ReadInteger(report, QStringLiteral("DATASET_COUNT"));
        // A section whose DATASET_COUNT is not positive has no statements to time and is skipped.
        if (statements <= 0)
            continue;
        for (const Period& period : periods) {
            from->setDate(period.first);
            to->setDate(period.last);
            // The same frame serves every report and period; only its two dates and the chosen
            // report change between runs.
            chosen->setText(report);
            QList<double> first;
            QList<double> whole;
            double stall = 0;
            RunTimes last;
            for (int i = 0; i <= runs; ++i) {
                last = runOnce(frame);
                // A timed-out run stops the series. The times gathered before it still count, and
                // an empty series shows as -1.
                if (last.whole < 0)
                    break;
                if (i > 0) {
                    first << last.firstPage;
                    whole << last.whole;
                    // The stall figure is the maximum over the timed runs, not their median.
                    stall = std::max(stall, last.longestStall);
                }
            }

            // The engine runs the same statements with the period written in.
            QStringList sql;
            // Statements SQL1 to SQLn are bound to the period by the module's own GetSQLStatement
            // and then inlined, so the engine runs the same text with literals.
            for (int i = 1; i <= statements; ++i) {
                const TStatement s = TReportFun::GetSQLStatement(
                    tjbb.ReadString(report, QStringLiteral("SQL%1").arg(i)), period.first, period.last, {});
                sql << TEngineTimer::Inline(s.sql, s.params);
            }
            QList<double> sums;
            QString error;
            for (int i = 0; i <= runs; ++i) {
                const QList<double> t = engine.Time(sql, &error);
                // An engine failure stops the series; its message stays in error and goes into the
                // first-page note.
                if (t.isEmpty())
                    break;
                double sum = 0;
                // The sum covers all the report's statements, since the report waits for all of
                // them.
                for (double v : t)
                    sum += v;
                if (i > 0)
                    sums << sum;
            }
            const double engineMs = sums.isEmpty() ? -1 : TBenchReport::Median(sums);
            const QString what = QStringLiteral("%1 %2 (%3 to %4)")
                                     .arg(report, period.name, DateFormats::DateText(period.first),
                                          DateFormats::DateText(period.last));

            TBenchReport::Row firstRow;
            firstRow.name = QStringLiteral("report %1: first page shown").arg(what);
            firstRow.oursMs = first.isEmpty() ? -1 : TBenchReport::Median(first);
            firstRow.engineMs = engineMs;
            firstRow.engineWhat = QStringLiteral("the report's statements, all rows");
            firstRow.limitMs = firstPageLimit(report, period);
            firstRow.note =
                QStringLiteral("statements read beside the window, first page laid out and painted") +
                (error.isEmpty() ? QString() : QStringLiteral("; engine: ") + error);
            rows << firstRow;

            TBenchReport::Row wholeRow;
            wholeRow.name = QStringLiteral("report %1: whole report laid out").arg(what);
            wholeRow.oursMs = whole.isEmpty() ? -1 : TBenchReport::Median(whole);
            wholeRow.engineMs = engineMs;
            wholeRow.engineWhat = firstRow.engineWhat;
            if (engineMs >= 0)
                wholeRow.targetMs = 2 * engineMs + 200;
            wholeRow.note = QStringLiteral("%1 page(s); the window answered within %2 ms throughout")
                                .arg(last.pages)
                                .arg(TBenchReport::Ms(stall));
            rows << wholeRow;

            TBenchReport::Row stallRow;
            stallRow.name = QStringLiteral("report %1: longest wait for the window").arg(what);
            // With no timed run the stall would read 0, so it is shown as -1 instead.
            stallRow.oursMs = first.isEmpty() ? -1 : stall;
            stallRow.limitMs = 200;
            stallRow.engineWhat = QStringLiteral("(absolute limit)");
            stallRow.note = QStringLiteral("the longest turn of the event loop while the report ran");
            rows << stallRow;
        }
    }
    return rows;
}
