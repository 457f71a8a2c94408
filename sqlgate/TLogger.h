#pragma once

#include "sqlgate_export.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

// The logging layer the database log hangs on: loggers by name with their appenders, fed by
// Qt's logging categories once the Qt sink is installed.

struct SQLGATE_EXPORT TLevel
{
    QString name;
    int code = 0;

    static TLevel Debug() { return {QStringLiteral("DEBUG"), 10000}; }
    static TLevel Info() { return {QStringLiteral("INFO"), 20000}; }
    static TLevel Warn() { return {QStringLiteral("WARN"), 30000}; }
    static TLevel Error() { return {QStringLiteral("ERROR"), 40000}; }
    static TLevel Fatal() { return {QStringLiteral("FATAL"), 50000}; }
    static TLevel FromQt(QtMsgType type);
};

struct SQLGATE_EXPORT TLoggingEvent
{
    TLevel level;
    QString message;
    QDateTime startTime;
    bool hasException = false;
    QString exceptionMessage;
    QString exceptionClass;
};

// Writes what goes wrong inside the logging itself to standard error, never through a logger
// or Qt's message handler, so that a failing log cannot feed itself.
class SQLGATE_EXPORT TLogLog
{
public:
    TLogLog() = delete;
    static void Debug(const QString& text);
    static void Fatal(const QString& text);
};

// Held while an event is being written: nothing the writing logs itself is appended again
// (Qt's messages go to the previous handler only, events to no appender).
class SQLGATE_EXPORT TLogReentryGuard
{
public:
    TLogReentryGuard();
    ~TLogReentryGuard();
    TLogReentryGuard(const TLogReentryGuard&) = delete;
    TLogReentryGuard& operator=(const TLogReentryGuard&) = delete;
    // True on this thread while a guard is held.
    static bool Active();

private:
    bool m_sinkBefore;
    bool m_appendingBefore;
};

// Turns one event into a row of a table.
class SQLGATE_EXPORT TDbLogInserter
{
public:
    virtual ~TDbLogInserter();
    virtual void Insert(const TLoggingEvent& event) = 0;
};

class SQLGATE_EXPORT TAppender
{
public:
    explicit TAppender(const QString& name) : m_name(name) {}
    virtual ~TAppender();
    QString Name() const { return m_name; }
    virtual void Append(const TLoggingEvent& event) = 0;

private:
    QString m_name;
};

// Hands events to its inserter; an event that arrives while the appender is still busy with
// another (the inserter's own failure being logged) is dropped.
class SQLGATE_EXPORT TDbAppender : public TAppender
{
public:
    explicit TDbAppender(std::unique_ptr<TDbLogInserter> inserter);
    ~TDbAppender() override;
    void Append(const TLoggingEvent& event) override;
    TDbLogInserter* Inserter() const { return m_inserter.get(); }

private:
    std::unique_ptr<TDbLogInserter> m_inserter;
};

class SQLGATE_EXPORT TLogger
{
public:
    // The logger of that name, made on first use; it lives until the program ends.
    static TLogger* GetInstance(const QString& name);

    QString Name() const { return m_name; }
    // Events below this level are not appended (Qt's debug messages by default).
    TLevel Threshold() const { return m_threshold; }
    void SetThreshold(const TLevel& level) { m_threshold = level; }
    void AddAppender(std::unique_ptr<TAppender> appender);
    TAppender* GetAppender(const QString& name) const;
    int AppenderCount() const { return int(m_appenders.size()); }
    void RemoveAllAppenders();
    void Log(const TLoggingEvent& event);

    // Sends the messages of Qt's logging categories to this logger as well; the message handler
    // installed before still gets every message first. Installed once per logger.
    void InstallQtSink();

private:
    explicit TLogger(const QString& name) : m_name(name) {}

    QString m_name;
    TLevel m_threshold = TLevel::Info();
    std::vector<std::unique_ptr<TAppender>> m_appenders;
    bool m_sinkInstalled = false;
};
