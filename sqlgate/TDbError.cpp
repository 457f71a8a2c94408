#include "TDbError.h"

TDbError::TDbError(const QString& message, const QString& statement, const QString& driverText)
    : std::runtime_error(message.toStdString()), m_message(message), m_statement(statement),
      m_driverText(driverText)
{}
