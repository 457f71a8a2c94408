/*
 * Links Qt's message handler to named loggers and their appenders. Once a logger installs the
 * sink, QtSink passes each Qt message to the handler that was installed before, then turns the
 * message into an event and hands it to every logger that installed the sink. Each logger drops
 * events below its threshold and passes the rest to its appenders. Thread-local flags, set by
 * TLogReentryGuard and by QtSink, stop a message or event raised while logging from being logged
 * again.
 */
#include "TLogger.h"

#include "DateFormats.h"

#include <QHash>
#include <QMutex>

#include <cstdio>
#include <utility>

namespace {

// The handler that was in place when the first logger installed the sink.
QtMessageHandler g_previous = nullptr;
// The loggers that installed the sink, each listed once.
QList<TLogger*> g_sinks;
// Set while a message is being appended on this thread: what the appending logs itself goes to
// the previous handler only.
thread_local bool t_inSink = false;
// Set while an appender hands an event to its inserter on this thread.
thread_local bool t_appending = false;

void WriteInternal(const char* level, const QString& text)
{
    // Writes straight to stderr and flushes, bypassing both loggers and Qt.
    std::fprintf(stderr, "log %s: %s\n", level, text.toLocal8Bit().constData());
    std::fflush(stderr);
}

void QtSink(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The previous handler always sees the message, even when it comes from inside the sink.
    if (g_previous)
        g_previous(type, context, message);
    else
        WriteInternal("qt", message);
    if (t_inSink)
        return;
    t_inSink = true;
    TLoggingEvent event;
    event.level = TLevel::FromQt(type);
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    // Messages outside the default category are prefixed, so category "sql" gives "[sql] text".
    event.message = category.isEmpty() || category == QStringLiteral("default")
                        ? message
                        : QStringLiteral("[%1] %2").arg(category, message);
    event.startTime = QDateTime::currentDateTime();
    for (TLogger* logger : std::as_const(g_sinks))
        logger->Log(event);
    t_inSink = false;
}

} // namespace

TLevel TLevel::FromQt(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return Debug();
    case QtInfoMsg:
        return Info();
    case QtWarningMsg:
        return Warn();
    case QtCriticalMsg:
        return Error();
    case QtFatalMsg:
        return Fatal();
    }
    // Any type the switch does not list maps to Info.
    return Info();
}

void TLogLog::Debug(const QString& text)
{
    WriteInternal("debug", text);
}

void TLogLog::Fatal(const QString& text)
{
    WriteInternal("fatal", text);
}

// Records the previous flags so that when guards nest, the inner one restores the outer state on
// leaving.
TLogReentryGuard::TLogReentryGuard() : m_sinkBefore(t_inSink), m_appendingBefore(t_appending)
{
    t_inSink = true;
    t_appending = true;
}

TLogReentryGuard::~TLogReentryGuard()
{
    t_inSink = m_sinkBefore;
    t_appending = m_appendingBefore;
}

bool TLogReentryGuard::Active()
{
    return t_appending;
}

TDbLogInserter::~TDbLogInserter() = default;

TAppender::~TAppender() = default;

TDbAppender::TDbAppender(std::unique_ptr<TDbLogInserter> inserter)
    : TAppender(QStringLiteral("TDbAppender")), m_inserter(std::move(inserter))
{}

TDbAppender::~TDbAppender() = default;

void TDbAppender::Append(const TLoggingEvent& event)
{
    // An event that arrives while this thread is already inside an append, or when there is no
    // inserter, is dropped.
    if (TLogReentryGuard::Active() || !m_inserter)
        return;
    TLogReentryGuard guard;
    try {
        m_inserter->Insert(event);
    } catch (...) {
        // The failure goes to stderr only, so the inserter's failure is not fed back through a
        // logger.
        TLogLog::Fatal(QStringLiteral("TDbAppender#Append: the inserter failed"));
    }
}

TLogger* TLogger::GetInstance(const QString& name)
{
    static QMutex mutex;
    static QHash<QString, TLogger*> loggers;
    QMutexLocker lock(&mutex);
    // The reference into the hash lets the first call fill in the entry. Loggers are never
    // deleted, so the pointers stay valid.
    TLogger*& logger = loggers[name];
    if (!logger)
        logger = new TLogger(name);
    return logger;
}

void TLogger::AddAppender(std::unique_ptr<TAppender> appender)
{
    if (appender)
        m_appenders.push_back(std::move(appender));
}

TAppender* TLogger::GetAppender(const QString& name) const
{
    for (const auto& appender : m_appenders)
        if (appender->Name().compare(name, Qt::CaseInsensitive) == 0)
            return appender.get();
    return nullptr;
}

void TLogger::RemoveAllAppenders()
{
    m_appenders.clear();
}

void TLogger::Log(const TLoggingEvent& event)
{
    // With the default threshold Info (20000), Debug events (10000) are dropped.
    if (event.level.code < m_threshold.code)
        return;
    for (const auto& appender : m_appenders)
        appender->Append(event);
}

void TLogger::InstallQtSink()
{
    // Installing twice would list this logger twice in g_sinks, and each Qt message would then be
    // appended twice.
    if (m_sinkInstalled)
        return;
    m_sinkInstalled = true;
    // Qt's handler is replaced only once; later loggers join the list and share the same sink.
    if (g_sinks.isEmpty())
        g_previous = qInstallMessageHandler(QtSink);
    g_sinks << this;
}
