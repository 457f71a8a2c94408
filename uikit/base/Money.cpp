/*
 * Converts between decimal text and whole numbers of fen or 1/10000 units using only integer
 * arithmetic, so no binary rounding enters an amount. ParseScaled does the digit work for
 * Money::Parse, which asks for two places, and for ReportFormatCurrency, which asks for four.
 * fixedText and grouped turn a non-negative whole number of units back into digits with a decimal
 * point and thousands separators. Signs are handled outside these helpers: magnitudes go in, and a
 * minus is put in front afterwards.
 */
#include "Money.h"

#include <cmath>

namespace {

// 10^n by repeated multiplication; 1 for n of zero or less.
qint64 powerOfTen(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Whole units with `decimals` places, digits only, no sign.
QString fixedText(qint64 magnitude, int decimals)
{
    const qint64 scale = powerOfTen(decimals);
    QString text = QString::number(magnitude / scale);
    if (decimals > 0)
        text += u'.' + QString::number(magnitude % scale).rightJustified(decimals, u'0');
    return text;
}

// Inserts "," every three digits left of the decimal point.
QString grouped(QString text)
{
    qsizetype point = text.indexOf(u'.');
    if (point < 0)
        point = text.size();
    // Inserting from the point leftwards keeps the earlier positions valid: "1234567.89" gets a
    // comma at 4, then at 1, giving "1,234,567.89".
    for (qsizetype at = point - 3; at > 0; at -= 3)
        text.insert(at, u',');
    return text;
}

} // namespace

bool Money::ParseScaled(const QString& text, int decimals, qint64* value)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) {
        negative = t.at(i) == u'-';
        ++i;
    }
    qint64 units = 0;
    int places = -1; // decimals read so far; -1 before the point
    bool anyDigit = false;
    bool roundUp = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == u'.' && places < 0) {
            places = 0;
            continue;
        }
        if (c < u'0' || c > u'9')
            return false;
        anyDigit = true;
        // Only the first digit past the wanted places decides rounding, and later ones are
        // skipped. With decimals 2, "12.345" reads 1234 and rounds up to 1235.
        if (places >= decimals) {
            if (places == decimals)
                roundUp = c >= u'5';
            ++places;
            continue;
        }
        if (places >= 0)
            ++places;
        // Overflow during accumulation rejects the text rather than wrapping.
        if (qMulOverflow(units, qint64(10), &units) || qAddOverflow(units, qint64(c.unicode() - '0'), &units))
            return false;
    }
    if (!anyDigit)
        return false;
    // Pads missing places: "7" with decimals 2 leaves places at -1, so two multiplications make
    // 700.
    for (int p = qMax(places, 0); p < decimals; ++p) {
        if (qMulOverflow(units, qint64(10), &units))
            return false;
    }
    // Rounding works on the magnitude before the sign is applied, so "-0.005" gives -1: half away
    // from zero.
    if (roundUp && qAddOverflow(units, qint64(1), &units))
        return false;
    *value = negative ? -units : units;
    return true;
}

std::optional<Money> Money::Parse(const QString& text)
{
    qint64 fen = 0;
    if (!ParseScaled(text, 2, &fen))
        return std::nullopt;
    return Money(fen);
}

Money Money::FromDouble(double value)
{
    if (!std::isfinite(value))
        return {};
    // Six decimals settle the binary error first: 2.675, held as 2.67499..., prints as "2.675000",
    // which Parse rounds to 268 fen. A failed parse gives 0.
    return Parse(QString::number(value, 'f', 6)).value_or(Money());
}

QString Money::ToString() const
{
    // -5 fen becomes "-" plus "0.05", since fixedText pads the remainder to two digits.
    const qint64 magnitude = m_fen < 0 ? -m_fen : m_fen;
    return (m_fen < 0 ? QStringLiteral("-") : QString()) + fixedText(magnitude, 2);
}

QString ReportFormatCurrency(const QString& s, int decimals, int sign)
{
    if (s.isEmpty())
        return {};
    QString currency;
    if (sign == 1)
        currency = QStringLiteral("￥");
    else if (sign == 2)
        currency = QStringLiteral("$");
    else if (sign != 0)
        return {};
    if (decimals < 1 || decimals > 4)
        decimals = 2;

    qint64 value = 0; // in 1/10000, as a currency value holds it
    if (!Money::ParseScaled(s, 4, &value))
        value = 0;
    // Rounds the 1/10000 value half up on its magnitude. With decimals 2, "-1234.5678" is 12345678
    // and divisor 100 leaves remainder 78; 156 >= 100 bumps the result to 123457, and for sign 1
    // the text becomes "-￥1,234.57".
    const qint64 divisor = powerOfTen(4 - decimals);
    const qint64 magnitude4 = value < 0 ? -value : value;
    qint64 magnitude = magnitude4 / divisor;
    if ((magnitude4 % divisor) * 2 >= divisor && divisor > 1)
        ++magnitude;
    // The minus is dropped when the amount rounds to zero, as "-0.001" does with two decimals.
    const QString minus = value < 0 && magnitude > 0 ? QStringLiteral("-") : QString();
    return minus + currency + grouped(fixedText(magnitude, decimals));
}
