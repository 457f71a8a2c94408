#pragma once

#include "sqlgate_export.h"

#include <QString>

#include <stdexcept>

// A business operation's "no": the checks found the act not allowed, and nothing was written.
// Carries the system's own message text, which the window shows as it stands.
class SQLGATE_EXPORT TRefusal : public std::runtime_error
{
public:
    explicit TRefusal(const QString& message);

    QString Message() const { return m_message; }

private:
    QString m_message;
};
