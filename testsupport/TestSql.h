#pragma once

#include "TDbError.h"

#include <QTest>

// Runs a statement of the database access and fails with the driver's text and the statement
// when it throws, instead of the uncaught exception ending the whole test program.
#define QVERIFY_SQL(...)                                                                                     \
    do {                                                                                                     \
        try {                                                                                                \
            __VA_ARGS__;                                                                                     \
        } catch (const TDbError& e) {                                                                        \
            QFAIL(qPrintable(e.Message() + u' ' + e.Statement() + u' ' + e.DriverText()));                   \
        }                                                                                                    \
    } while (false)
