// opsdesk-datagen: fills a new database file with a large register for the benchmarks.
//   opsdesk-datagen --subscribers 200000 --years 3 --seed 1 --out file.db
#include "TConnectionString.h"
#include "TDataGenerator.h"
#include "TDbError.h"
#include "TZqADOConnection.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

// Exit codes: 2 for a bad or missing option, or for an existing target without --replace; 1 when
// generation throws TDbError or the rename fails; 0 after the counts are printed. The database is
// built under a .partial name and moved onto the target only after its connection has closed.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Fills a new database with a large register of subscribers."));
    parser.addHelpOption();
    const QCommandLineOption subscribers(QStringLiteral("subscribers"),
                                         QStringLiteral("Subscribers (200000)."), QStringLiteral("n"),
                                         QStringLiteral("200000"));
    const QCommandLineOption years(QStringLiteral("years"), QStringLiteral("Years of maintenance fees (3)."),
                                   QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Random seed (1)."),
                                  QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption today(QStringLiteral("today"),
                                   QStringLiteral("Reference date yyyy-MM-dd (the current date)."),
                                   QStringLiteral("date"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Database file to create."),
                                 QStringLiteral("file"));
    const QCommandLineOption replace(QStringLiteral("replace"), QStringLiteral("Replace an existing file."));
    parser.addOptions({subscribers, years, seed, today, out, replace});
    parser.process(app);

    const QString target = parser.value(out);
    if (target.isEmpty()) {
        std::fprintf(stderr, "--out is required\n");
        return 2;
    }
    // The path is made absolute first, so the existence check, the partial name and the final
    // rename all refer to one file however --out was spelled.
    const QString path = QFileInfo(target).absoluteFilePath();
    if (QFileInfo::exists(path) && !parser.isSet(replace)) {
        std::fprintf(stderr, "%s exists (use --replace)\n", qPrintable(path));
        return 2;
    }
    TDataGenerator::Options options;
    bool ok = true;
    // The ok flag rejects text that is not a number, such as "abc". "0" and "-5" parse, but they
    // fail the < 1 test.
    options.subscribers = parser.value(subscribers).toInt(&ok);
    if (!ok || options.subscribers < 1) {
        std::fprintf(stderr, "--subscribers must be a positive number\n");
        return 2;
    }
    // Bad --years and --seed values are not rejected. "x" for --years gives 0, which std::max
    // raises to 1, and "abc" for --seed gives toULongLong's 0.
    options.years = std::max(1, parser.value(years).toInt());
    options.seed = parser.value(seed).toULongLong();
    // Only an explicit --today is parsed here. A date that does not exist, such as 2026-13-01,
    // gives an invalid QDate and exit 2.
    if (parser.isSet(today)) {
        options.today = QDate::fromString(parser.value(today), QStringLiteral("yyyy-MM-dd"));
        if (!options.today.isValid()) {
            std::fprintf(stderr, "--today must be yyyy-MM-dd\n");
            return 2;
        }
    }
    QElapsedTimer clock;
    clock.start();
    // The lambda holds clock by reference, so each progress line shows seconds since start. The
    // fflush keeps the lines in order when stdout is a pipe and not a terminal.
    options.progress = [&clock](const QString& step) {
        std::printf("%7.1f s  %s\n", clock.elapsed() / 1000.0, qPrintable(step));
        std::fflush(stdout);
    };

    // Written beside the target and renamed once complete, so a broken run leaves no file
    // that looks finished.
    const QString partial = path + QStringLiteral(".partial");
    // Any leftover from an earlier broken run is cleared, so the connection opened below starts
    // from an empty file.
    TDataGenerator::RemoveDatabase(partial);
    try {
        TDataGenerator::Counts counts;
        {
            TZqADOConnection db;
            db.SetConnectionString(TConnectionString::Embedded(partial));
            db.Open(); // the shipped schema, through the connection's own schema runner
            counts = TDataGenerator(db, options).Run();
            db.Close();
        }
        // What an earlier file left beside it belongs to that file; the partial file's lock and
        // clean-close record name a file that no longer exists once renamed.
        TDataGenerator::RemoveDatabase(path);
        if (!QFile::rename(partial, path)) {
            std::fprintf(stderr, "cannot rename %s\n", qPrintable(partial));
            return 1;
        }
        // The partial name's leftovers are removed only after the rename has succeeded; on failure
        // the function returns before reaching this point.
        TDataGenerator::RemoveDatabase(partial);
        std::printf(
            "%7.1f s  %s: %lld subscribers, %lld areas, %lld fee records, %lld fee items, %lld invoices, "
            "%lld settlements, %lld orders, %lld order notes, %lld change records\n",
            clock.elapsed() / 1000.0, qPrintable(path), counts.subscribers, counts.areas, counts.feeRecords,
            counts.feeItems, counts.invoices, counts.settlements, counts.orders, counts.orderNotes,
            counts.changes);
        return 0;
    } catch (const TDbError& e) {
        std::fprintf(stderr, "generation failed: %s\n%s\n%s\n", qPrintable(e.Message()),
                     qPrintable(e.DriverText()), qPrintable(e.Statement()));
    }
    TDataGenerator::RemoveDatabase(partial);
    return 1;
}
