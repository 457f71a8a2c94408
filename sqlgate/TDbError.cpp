#include "TDbError.h"

TDbError::TDbError(const QString& message, const QString& statement, const QString& driverText,
                   TDbProblem::Kind problem)
    : std::runtime_error(message.toStdString()), m_message(message), m_statement(statement),
      m_driverText(driverText), m_problem(problem)
{}

QString TDbError::ShownText() const
{
    if (m_problem != TDbProblem::None)
        return TDbProblem::Text(m_problem);
    // Errors raised with the statement in front: the statement is for the log.
    if (!m_statement.isEmpty() && m_message.startsWith(m_statement) && m_message.size() > m_statement.size())
        return m_message.mid(m_statement.size());
    return m_message;
}
