#include "TAmountCheck.h"

#include "TRefusal.h"

namespace TAmountCheck {

namespace {

QString RangeFault(Money amount, const QString& field, Sign sign)
{
    if (amount > kLargest || amount < -kLargest)
        return QStringLiteral("【%1】不能超过%2").arg(field, kLargest.ToString());
    if (sign == Sign::Positive && amount <= Money())
        return QStringLiteral("【%1】必须大于0").arg(field);
    if (sign == Sign::NotNegative && amount < Money())
        return QStringLiteral("【%1】不能为负数").arg(field);
    return QString();
}

// Digits with at most one point: a number, perhaps too large for Money.
bool PlainNumber(const QString& text)
{
    qsizetype i = text.startsWith(u'-') || text.startsWith(u'+') ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'.' && !point)
            point = true;
        else if (c.isDigit() && c.unicode() < 128)
            digit = true;
        else
            return false;
    }
    return digit;
}

QString Sorry(const QString& fault)
{
    return fault.isEmpty() ? QString() : QStringLiteral("对不起，") + fault + QStringLiteral("！");
}

} // namespace

void Check(Money amount, const QString& field, Sign sign)
{
    const QString fault = RangeFault(amount, field, sign);
    if (!fault.isEmpty())
        throw TRefusal(Sorry(fault));
}

Money Stored(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return Money();
    if (const std::optional<Money> parsed = Money::Parse(value.toString().trimmed()))
        return *parsed;
    return Money::FromDouble(value.toDouble());
}

std::optional<Money> Exact(const QString& text)
{
    const QString t = text.trimmed();
    // Zeros after the second decimal lose nothing; any other digit there would be rounded away.
    const qsizetype point = t.indexOf(u'.');
    for (qsizetype i = point + 3; point >= 0 && i < t.size(); ++i) {
        if (t.at(i) != u'0')
            return std::nullopt;
    }
    return Money::Parse(t);
}

QString Fault(const QString& text, const QString& field, Sign sign, Money* amount)
{
    const QString t = text.trimmed();
    if (!Money::Parse(t)) {
        return PlainNumber(t) ? QStringLiteral("【%1】不能超过%2").arg(field, kLargest.ToString())
                              : QStringLiteral("【%1】必须为数值").arg(field);
    }
    const std::optional<Money> exact = Exact(t);
    if (!exact)
        return QStringLiteral("【%1】最多两位小数").arg(field);
    const QString fault = RangeFault(*exact, field, sign);
    if (fault.isEmpty() && amount)
        *amount = *exact;
    return fault;
}

QString Refusal(const QString& text, const QString& field, Sign sign, Money* amount)
{
    return Sorry(Fault(text, field, sign, amount));
}

Money Typed(const QString& text, const QString& field, Sign sign)
{
    Money amount;
    const QString refusal = Refusal(text, field, sign, &amount);
    if (!refusal.isEmpty())
        throw TRefusal(refusal);
    return amount;
}

} // namespace TAmountCheck
