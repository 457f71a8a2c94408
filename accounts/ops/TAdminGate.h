#pragma once

#include "accountsops_export.h"

#include <QString>

// Who is logged in, as the business core knows it, and the administration right of that
// operator read from the database at the moment of asking: a right taken away while the
// operator is logged in is gone at once.
class ACCOUNTSOPS_EXPORT TAdminGate
{
public:
    TAdminGate() = delete;

    // Set by the login for the operator it made current; 0 before any login.
    static void SetOperator(qint64 snCzy, const QString& softFlag);
    static qint64 OperatorSn();
    static QString SoftFlag();

    // True when the logged-in operator's row carries the administrator's role number 0.
    static bool Holds();
    // Raises TRefusal with NoRightText() unless Holds().
    static void Require();

    static QString NoRightText();
};
