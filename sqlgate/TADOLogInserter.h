#pragma once

#include "IZqDbConnection.h"
#include "TLogger.h"
#include "sqlgate_export.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class TZqADOConnection;

// Writes one logging event as one row through a statement with named parameters (":_msg",
// ":_level", ...), bound as values. Events of other threads are written on the connection's
// thread, and events logged inside an open transaction once it has ended, so that a rolled-back
// save does not take its log rows with it.
class SQLGATE_EXPORT TADOLogInserter : public TDbLogInserter
{
public:
    TADOLogInserter(TZqADOConnection* connection, const QString& insertSql, const QString& prefix);
    ~TADOLogInserter() override;

    void Insert(const TLoggingEvent& event) override;

    // The statement with `?` in place of its named parameters, and their names in order.
    QString Statement() const { return m_statement; }
    QStringList ParamNames() const { return m_names; }
    // Splits `sql` into the statement with `?` and the parameter names (quotes are skipped).
    static QString ParseParams(const QString& sql, QStringList& names);
    // Events waiting for the end of a transaction.
    int PendingCount() const { return int(m_pending.size()); }

private:
    // The event field a parameter takes, known once the statement is parsed.
    enum class Field { None, Msg, Exception, ExceptionClass, StartTime, Level, LevelCode };
    static Field FieldOf(const QString& name, const QString& prefix);

    void Write(const TLoggingEvent& event);
    void FlushLater();
    void Flush();

    QString m_prefix;
    QPointer<TZqADOConnection> m_connection;
    QString m_statement;
    QStringList m_names;
    QList<Field> m_fields;
    QList<TLoggingEvent> m_pending;
    bool m_flushQueued = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The application's logger "ZQS" with a database appender on GConnection() writing to
// ZQS_APP_Log, fed by Qt's logging categories (info and above). Attached once.
SQLGATE_EXPORT TLogger* DbLog();
