#pragma once

#include "TDbError.h"

#include <QTest>

// Runs a statement of the database access and fails with the driver's text when it throws.
#define QVERIFY_SQL(statement)                                                                               \
    do {                                                                                                     \
        try {                                                                                                \
            statement;                                                                                       \
        } catch (const TDbError& e) {                                                                        \
            QFAIL(qPrintable(e.Message() + u' ' + e.Statement() + u' ' + e.DriverText()));                   \
        }                                                                                                    \
    } while (false)
