#pragma once

#include "TDbProblem.h"
#include "sqlgate_export.h"

#include <QString>

#include <stdexcept>

// A database error: the message the caller raises with, the driver's own text and the
// statement that failed, so that the log can say where it happened.
class SQLGATE_EXPORT TDbError : public std::runtime_error
{
public:
    explicit TDbError(const QString& message, const QString& statement = QString(),
                      const QString& driverText = QString(), TDbProblem::Kind problem = TDbProblem::None);

    QString Message() const { return m_message; }
    QString Statement() const { return m_statement; }
    QString DriverText() const { return m_driverText; }
    // Why the database could not be used, when the engine said so.
    TDbProblem::Kind Problem() const { return m_problem; }
    // What an operator is told: the problem in plain words, else the message.
    QString ShownText() const;

private:
    QString m_message;
    QString m_statement;
    QString m_driverText;
    TDbProblem::Kind m_problem = TDbProblem::None;
};

// The database opened but could not be brought to the shipped schema.
class SQLGATE_EXPORT TSchemaError : public TDbError
{
public:
    using TDbError::TDbError;
};
