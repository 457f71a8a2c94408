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

namespace {

const QString kReport = QStringLiteral("收费收入统计");

// The report files beside the built program, copied into the benchmark's program folder.
void copyReportFiles()
{
    const QDir from(QCoreApplication::applicationDirPath() + QStringLiteral("/ZqTjbb"));
    const QString to = TUtils::AppPath() + QStringLiteral("ZqTjbb/");
    QDir().mkpath(to);
    for (const QString& name : from.entryList(QDir::Files))
        QFile::copy(from.filePath(name), to + name);
}

} // namespace

TBenchReport::Row MeasureFeeIncomeReport(const TEngineTimer& engine, int runs)
{
    TBenchReport::Row row;
    row.name = QStringLiteral("statistics report: the month's fee income by day and clerk, first page shown");
    row.engineWhat = QStringLiteral("the report's statements");
    const QDate last = DateFormats::ParseDate(
        CurDBAction->Scalar(QStringLiteral("select max(SF_DATE) from DEZU_YW_SFRECORD")).toString());
    if (!last.isValid()) {
        row.note = QStringLiteral("no fee records");
        return row;
    }
    const QDate first(last.year(), last.month(), 1);
    const QDate end(last.year(), last.month(), last.daysInMonth());

    copyReportFiles();
    statreports::TZqModuleFrame frame;
    frame.resize(1000, 700);
    TModuleFrameCommandEvent command;
    QCoreApplication::sendEvent(&frame, &command);
    frame.findChild<QDateEdit*>(QStringLiteral("dtpB"))->setDate(first);
    frame.findChild<QDateEdit*>(QStringLiteral("dtpE"))->setDate(end);

    QList<double> ours;
    for (int i = 0; i <= runs; ++i) {
        frame.FreeAllDs();
        QElapsedTimer t;
        t.start();
        frame.ExtractTjbb(kReport, false);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (i > 0)
            ours << ms;
    }
    row.oursMs = TBenchReport::Median(ours);

    // The engine runs the same statements with the period written in.
    TIniFile tjbb(TUtils::ResolvePath(QStringLiteral("ZqTjbb\\TJBB.ini")));
    QStringList statements;
    for (int i = 1; i <= tjbb.ReadInteger(kReport, QStringLiteral("DATASET_COUNT")); ++i) {
        const TStatement s = TReportFun::GetSQLStatement(
            tjbb.ReadString(kReport, QStringLiteral("SQL%1").arg(i)), first, end, {});
        statements << TEngineTimer::Inline(s.sql, s.params);
    }
    QList<double> sums;
    QString error;
    for (int i = 0; i <= runs; ++i) {
        const QList<double> t = engine.Time(statements, &error);
        if (t.isEmpty())
            break;
        double sum = 0;
        for (double v : t)
            sum += v;
        if (i > 0)
            sums << sum;
    }
    row.engineMs = sums.isEmpty() ? -1 : TBenchReport::Median(sums);
    if (row.engineMs >= 0)
        row.targetMs = 2 * row.engineMs + 200;
    row.note = QStringLiteral("%1 to %2, %3 page(s)")
                   .arg(DateFormats::DateText(first), DateFormats::DateText(end))
                   .arg(frame.Engine().PageCount()) +
               (error.isEmpty() ? QString() : QStringLiteral("; engine: ") + error);
    return row;
}
