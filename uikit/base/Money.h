#pragma once

#include "uikitbase_export.h"

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

// An amount of money in whole fen. Amounts are added and compared here, never in double;
// texts carry two decimals.
class UIKITBASE_EXPORT Money
{
public:
    constexpr Money() = default;
    static constexpr Money FromFen(qint64 fen) { return Money(fen); }
    // "12.30", "-0.5", "7": further decimals are rounded half away from zero. Blank text,
    // anything but an optionally signed decimal number, or an amount out of range gives nothing.
    static std::optional<Money> Parse(const QString& text);
    // A value the database handed over as a floating-point number, rounded half away from
    // zero to the fen as its two-decimal text reads; not finite or out of range gives 0.
    static Money FromDouble(double value);

    constexpr qint64 Fen() const { return m_fen; }
    // Two decimals, no grouping: "12.30", "-0.05".
    QString ToString() const;

    constexpr Money operator-() const { return Money(-m_fen); }
    constexpr Money operator+(Money other) const { return Money(m_fen + other.m_fen); }
    constexpr Money operator-(Money other) const { return Money(m_fen - other.m_fen); }
    constexpr Money operator*(qint64 count) const { return Money(m_fen * count); }
    Money& operator+=(Money other)
    {
        m_fen += other.m_fen;
        return *this;
    }
    Money& operator-=(Money other)
    {
        m_fen -= other.m_fen;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

    // A decimal text as a whole number of 10^-decimals units, rounded half away from zero.
    // False for text that is no plain decimal number or does not fit.
    static bool ParseScaled(const QString& text, int decimals, qint64* value);

private:
    constexpr explicit Money(qint64 fen) : m_fen(fen) {}
    qint64 m_fen = 0;
};

// An amount text for reports: fixed point with Decimals places (1 to 4, otherwise 2),
// thousands separators, and Sign 0 no currency sign, 1 "￥", 2 "$" (any other Sign gives an
// empty text). Text that is no number counts as 0; an empty text stays empty. A negative
// amount keeps its minus sign in front.
UIKITBASE_EXPORT QString ReportFormatCurrency(const QString& s, int decimals, int sign);
