#pragma once

#include "TDbError.h"

#include <QString>
#include <QTest>

// What the database said and the statement it said it about, each once.
inline QString SqlFailureText(const TDbError& e)
{
    QString text = e.Message();
    if (!e.DriverText().isEmpty() && !text.contains(e.DriverText()))
        text += u' ' + e.DriverText();
    if (!e.Statement().isEmpty() && !text.contains(e.Statement()))
        text += QStringLiteral(" | ") + e.Statement();
    return text;
}

// Runs a statement of the database access and fails with the driver's text and the statement
// when it throws, instead of the uncaught exception ending the whole test program.
#define QVERIFY_SQL(...)                                                                                     \
    do {                                                                                                     \
        try {                                                                                                \
            __VA_ARGS__;                                                                                     \
        } catch (const TDbError& e) {                                                                        \
            QFAIL(qPrintable(SqlFailureText(e)));                                                            \
        }                                                                                                    \
    } while (false)
