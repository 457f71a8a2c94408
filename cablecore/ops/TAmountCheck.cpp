#include "TAmountCheck.h"

#include "TRefusal.h"

namespace TAmountCheck {

void Check(Money amount, const QString& field, Sign sign)
{
    if (amount > kLargest || amount < -kLargest)
        throw TRefusal(QStringLiteral("对不起，【%1】不能超过%2！").arg(field, kLargest.ToString()));
    if (sign == Sign::Positive && amount <= Money())
        throw TRefusal(QStringLiteral("对不起，【%1】必须大于零！").arg(field));
    if (sign == Sign::NotNegative && amount < Money())
        throw TRefusal(QStringLiteral("对不起，【%1】不能为负数！").arg(field));
}

} // namespace TAmountCheck

namespace TAmountCheck {

Money Stored(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return Money();
    if (const std::optional<Money> parsed = Money::Parse(value.toString().trimmed()))
        return *parsed;
    return Money::FromDouble(value.toDouble());
}

} // namespace TAmountCheck
