#include "TDbError.h"

TDbError::TDbError(const QString& message, const QString& statement, const QString& driverText,
                   TDbProblem::Kind problem)
    : std::runtime_error(message.toStdString()), m_message(message), m_statement(statement),
      m_driverText(driverText), m_problem(problem)
{}

QString TDbError::ShownText() const
{
    return m_problem == TDbProblem::None ? m_message : TDbProblem::Text(m_problem);
}
