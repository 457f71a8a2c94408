#pragma once

#include "Money.h"
#include "cableops_export.h"

#include <QString>

// The range of the money columns (NUMERIC(10,2)): an amount entered or imported is checked
// here before it is written, so that no stored amount and no sum of them can overflow.
namespace TAmountCheck {

inline constexpr Money kLargest = Money::FromFen(9'999'999'999);

enum class Sign { NotNegative, Positive, Any };

// Raises TRefusal naming the field when the amount is out of the column's range or of its sign.
CABLEOPS_EXPORT void Check(Money amount, const QString& field, Sign sign = Sign::NotNegative);

} // namespace TAmountCheck
