/*
 * Drives the command-line engine as a child process. Version and Available run it with --version.
 * Time writes one script of statements to its standard input and reads back one "Run Time" line
 * per statement. The two static helpers turn a bound statement into plain SQL text the engine can
 * run. The only state is the database file and program name fixed at construction, and every call
 * starts a new process.
 */
#include "TEngineTimer.h"

#include <QProcess>
#include <QRegularExpression>

TEngineTimer::TEngineTimer(const QString& databaseFile, const QString& program)
    : m_file(databaseFile), m_program(program)
{}

bool TEngineTimer::Available() const
{
    // Availability is judged only by a version string coming back, so a program that starts but
    // exits nonzero or prints nothing counts as missing.
    return !Version().isEmpty();
}

QString TEngineTimer::Version() const
{
    QProcess p;
    p.start(m_program, {QStringLiteral("--version")});
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return QString();
    // Keeps the first two space-separated fields of the output; an output with no space is kept
    // whole.
    return QString::fromUtf8(p.readAllStandardOutput()).section(u' ', 0, 1).trimmed();
}

QList<double> TEngineTimer::Time(const QStringList& statements, QString* error) const
{
    // With the timer on, the engine prints one Run Time line per statement, and the rows go to
    // /dev/null, so standard output carries only the timings.
    QString script = QStringLiteral(".timer on\n.output /dev/null\n");
    for (QString s : statements) {
        s = s.trimmed();
        // Trailing semicolons are cut and exactly one is added back, so a statement written with
        // or without them gives the engine one statement and one timer line.
        while (s.endsWith(u';'))
            s.chop(1);
        script += s + QStringLiteral(";\n");
    }
    QProcess p;
    // With -bail the engine stops at the first failing statement, which then shows as a nonzero
    // exit and its standard error text goes into *error.
    p.start(m_program, {QStringLiteral("-batch"), QStringLiteral("-bail"), m_file});
    if (!p.waitForStarted(10000)) {
        if (error)
            *error = QStringLiteral("cannot start ") + m_program;
        return {};
    }
    p.write(script.toUtf8());
    // Closing the input ends the script, so the engine exits after the last statement instead of
    // waiting for more.
    p.closeWriteChannel();
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(p.readAllStandardError()).trimmed();
        return {};
    }
    static const QRegularExpression runTime(QStringLiteral("Run Time: real ([0-9.]+)"));
    QList<double> times;
    auto it = runTime.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    // The timer gives seconds, converted to milliseconds; for example a real time of 0.012 becomes
    // 12.
    while (it.hasNext())
        times << it.next().captured(1).toDouble() * 1000.0;
    // A count that differs means some statement went untimed, for example one text holding two
    // statements, so the figures could not be paired with the statements.
    if (times.size() != statements.size()) {
        if (error)
            *error =
                QStringLiteral("engine timed %1 of %2 statements").arg(times.size()).arg(statements.size());
        return {};
    }
    return times;
}

// Walks the text one character at a time. Inside a quoted run ('...' or "...") everything is
// copied until the same quote closes it, so a ? inside a literal stays. Each ? outside quotes
// takes the next parameter in order, and any ? beyond the last parameter is left as it is.
QString TEngineTimer::Inline(const QString& sql, const QVariantList& params)
{
    QString out;
    int next = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            out += c;
            continue;
        }
        if (c != u'?' || next >= params.size()) {
            out += c;
            continue;
        }
        const QVariant v = params.at(next++);
        // Numbers go in bare. Everything else, dates and strings included, becomes a single-quoted
        // literal with its single quotes doubled, so it's becomes 'it''s'. A null value becomes
        // NULL.
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            out += v.toString();
            break;
        default:
            if (v.isNull())
                out += QStringLiteral("NULL");
            else
                out += u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
        }
    }
    return out;
}

QString TEngineTimer::FirstRows(const QString& sql, int rows)
{
    QString s = sql.trimmed();
    while (s.endsWith(u';'))
        s.chop(1);
    // The statement becomes a subquery, so its own order by is kept and the limit cuts its result.
    // The newline before the closing parenthesis keeps a trailing -- comment from swallowing it.
    return QStringLiteral("select * from (%1\n) limit %2").arg(s).arg(rows);
}
