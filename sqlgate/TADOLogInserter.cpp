/*
 * Turns logging events into rows through an insert statement with named parameters. The
 * constructor parses the statement once: ParseParams puts `?` in place of each `:name` and
 * collects the names, and FieldOf maps each name to an event field by prefix and suffix. Insert
 * queues calls from other threads onto the connection's thread. Inside a transaction, events below
 * Fatal wait in m_pending until a timer flushes them after it ends; otherwise Write opens the
 * connection if needed and binds values in parameter order. Queued calls and timers hold a weak
 * reference to m_alive and do nothing once the inserter is gone.
 */
#include "TADOLogInserter.h"

#include "DateFormats.h"
#include "TDbError.h"
#include "TZqADOConnection.h"

#include <QThread>
#include <QTimer>

#include <utility>

namespace {

// DbLog passes an empty prefix, so each name here, such as "_levelCode", is matched by its whole
// text as a suffix.
const QString kLogInsert =
    QStringLiteral("INSERT INTO ZQS_APP_Log (log_level,log_levelCode, log_msg, log_starttime, "
                   "log_exception,log_exceptionclass)VALUES "
                   "(:_level,:_levelCode,:_msg,:_startTime,:_exception,:_exceptionclass)");

bool NameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

TADOLogInserter::TADOLogInserter(TZqADOConnection* connection, const QString& insertSql,
                                 const QString& prefix)
    : m_prefix(prefix), m_connection(connection)
{
    // m_fields runs parallel to m_names, one entry per placeholder.
    m_statement = ParseParams(insertSql, m_names);
    for (const QString& name : std::as_const(m_names))
        m_fields << FieldOf(name, m_prefix);
}

TADOLogInserter::~TADOLogInserter()
{
    *m_alive = false;
}

QString TADOLogInserter::ParseParams(const QString& sql, QStringList& names)
{
    names.clear();
    QString out;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // Inside a quote, text is copied unchanged up to the same quote character, so ':x' in a
        // literal is no parameter.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u':' && i + 1 < sql.size() && NameChar(sql.at(i + 1)) &&
                   (i == 0 || sql.at(i - 1) != u':')) {
            qsizetype end = i + 1;
            while (end < sql.size() && NameChar(sql.at(end)))
                ++end;
            names << sql.mid(i + 1, end - i - 1);
            out += u'?';
            // Moves to the name's last character so the loop's ++i resumes after it; continue
            // skips copying the colon.
            i = end - 1;
            continue;
        }
        out += c;
    }
    return out;
}

TADOLogInserter::Field TADOLogInserter::FieldOf(const QString& name, const QString& prefix)
{
    // An empty prefix matches every name.
    if (!name.startsWith(prefix, Qt::CaseInsensitive))
        return Field::None;
    // The whole remainder must equal a suffix, so "_levelCode" maps to LevelCode and not Level.
    static const QList<QPair<QString, Field>> suffixes = {
        {QStringLiteral("_msg"), Field::Msg},
        {QStringLiteral("_exception"), Field::Exception},
        {QStringLiteral("_exceptionclass"), Field::ExceptionClass},
        {QStringLiteral("_startTime"), Field::StartTime},
        {QStringLiteral("_level"), Field::Level},
        {QStringLiteral("_levelCode"), Field::LevelCode}};
    const QString suffix = name.mid(prefix.size());
    for (const auto& [text, field] : suffixes)
        if (suffix.compare(text, Qt::CaseInsensitive) == 0)
            return field;
    return Field::None;
}

void TADOLogInserter::Insert(const TLoggingEvent& event)
{
    if (!m_connection) {
        TLogLog::Debug(QStringLiteral("TADOLogInserter#Insert: Database not Assigned"));
        return;
    }
    // The connection is used on its own thread only.
    if (QThread::currentThread() != m_connection->thread()) {
        // The queued call holds only a weak reference and returns when the inserter has been
        // destroyed.
        std::weak_ptr<bool> alive = m_alive;
        QMetaObject::invokeMethod(
            m_connection,
            [this, alive, event] {
                if (!alive.lock())
                    return;
                TLogReentryGuard guard;
                Insert(event);
            },
            Qt::QueuedConnection);
        return;
    }
    // Fatal events are written at once even inside a transaction; lower levels wait.
    if (m_connection->InTransaction() && event.level.code < TLevel::Fatal().code) {
        m_pending << event;
        FlushLater();
        return;
    }
    Write(event);
}

void TADOLogInserter::FlushLater()
{
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    std::weak_ptr<bool> alive = m_alive;
    // Retries every 50 ms while a transaction is open, else on the next event-loop turn; the
    // connection is the timer's context, so the call runs on its thread.
    QTimer::singleShot(m_connection->InTransaction() ? 50 : 0, m_connection, [this, alive] {
        if (!alive.lock())
            return;
        // Cleared before Flush so that Flush can queue a new timer.
        m_flushQueued = false;
        Flush();
    });
}

void TADOLogInserter::Flush()
{
    if (!m_connection)
        return;
    if (m_connection->InTransaction()) {
        FlushLater();
        return;
    }
    TLogReentryGuard guard;
    // m_pending is emptied before writing, so events logged during Write go to a fresh list.
    const QList<TLoggingEvent> events = std::exchange(m_pending, {});
    for (const TLoggingEvent& event : events)
        Write(event);
}

void TADOLogInserter::Write(const TLoggingEvent& event)
{
    try {
        // Opens lazily; on failure the event is reported to TLogLog and dropped.
        if (!m_connection->Connected())
            m_connection->Open();
    } catch (const TDbError& e) {
        TLogLog::Fatal(QStringLiteral("TADOLogInserter#Insert: TADOConnection.Open raised an expeption: ") +
                       e.Message());
        return;
    }
    SqlParams values;
    // Values follow m_fields, which is the order of the `?` placeholders.
    for (const Field field : std::as_const(m_fields)) {
        switch (field) {
        case Field::Msg:
            values << event.message;
            break;
        case Field::Exception:
            // Without an exception an empty text is bound, not null.
            values << (event.hasException ? event.exceptionMessage : QStringLiteral(""));
            break;
        case Field::ExceptionClass:
            values << (event.hasException ? event.exceptionClass : QStringLiteral(""));
            break;
        case Field::StartTime:
            values << DateFormats::DateTimeText(event.startTime);
            break;
        case Field::Level:
            values << event.level.name;
            break;
        case Field::LevelCode:
            values << event.level.code;
            break;
        case Field::None:
            values << QVariant(); // a parameter the event does not fill
            break;
        }
    }
    try {
        // Failures are logged and not rethrown, so logging does not throw into its caller.
        m_connection->Run(m_statement, values);
    } catch (const TDbError& e) {
        TLogLog::Fatal(QStringLiteral("TADOLogInserter#insert: FQuery.ExecSql raised an expeption: ") +
                       e.Message());
    }
}

TLogger* DbLog()
{
    TLogger* logger = TLogger::GetInstance(QStringLiteral("ZQS"));
    // The appender is added only once; InstallQtSink runs on every call.
    if (!logger->GetAppender(QStringLiteral("TDbAppender"))) {
        IZqDbConnection* connection = GConnection();
        logger->AddAppender(std::make_unique<TDbAppender>(std::make_unique<TADOLogInserter>(
            connection ? connection->GetConnection() : nullptr, kLogInsert, QString())));
    }
    logger->InstallQtSink();
    return logger;
}
