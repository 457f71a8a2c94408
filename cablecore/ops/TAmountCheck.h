#pragma once

#include "Money.h"
#include "cableops_export.h"

#include <QString>
#include <QVariant>

// The range of the money columns (NUMERIC(10,2)): an amount entered or imported is checked
// here before it is written, so that no stored amount and no sum of them can overflow.
namespace TAmountCheck {

inline constexpr Money kLargest = Money::FromFen(9'999'999'999);

enum class Sign { NotNegative, Positive, Any };

// Raises TRefusal naming the field when the amount is out of the column's range or of its sign.
CABLEOPS_EXPORT void Check(Money amount, const QString& field, Sign sign = Sign::NotNegative);

// An amount as the database hands it over (text, integer or floating point); 0 for null.
CABLEOPS_EXPORT Money Stored(const QVariant& value);

} // namespace TAmountCheck
