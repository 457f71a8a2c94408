#pragma once

#include "IZqDbConnection.h"

#include <QString>

// An extra condition of a report run: SQL text with a `?` in place of each value the operator
// typed, and those values in order, bound when the statement runs.
struct TSearchCondition
{
    QString text;
    SqlParams values;

    bool IsEmpty() const { return text.trimmed().isEmpty(); }
};
