#pragma once

#include "TDataType.h"
#include "datakitcore_export.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>

// A value whose text does not convert to its column's type (a date shown in a date edit,
// a number bound to a statement). Its text is the operator's message for the column.
class DATAKITCORE_EXPORT TConvertError : public std::runtime_error
{
public:
    explicit TConvertError(const QString& message);
    QString Message() const { return m_message; }

private:
    QString m_message;
};

// The value rules of the two column binders, kept apart because they differ: which texts
// count as empty, which become NULL, what a check accepts. Plain functions, no widgets.
class DATAKITCORE_EXPORT TColumnRules
{
public:
    TColumnRules() = delete;

    // Operator messages naming the column by its caption.
    static QString EmptyMessage(const QString& msg);
    static QString NumberMessage(const QString& msg);
    static QString DateMessage(const QString& msg);

    // The word an unchecked date edit gives, in any case, blanks ignored.
    static bool IsNullWord(const QString& text);
    // A decimal or scientific number in the C locale, blanks ignored; finite only.
    static std::optional<double> ParseNumber(const QString& text);
    // The bound value of a number: an integer when the text holds a whole number.
    static QVariant NumberValue(double number);

    // TSQLGenerator: checks the trimmed, upper-cased text; empty or NULL passes when allowNull.
    // Returns the message of the failure, empty when the value passes.
    static QString GeneratorCheck(const QString& value, TDataType type, bool allowNull, const QString& msg);
    // TSQLGenerator: strings of blanks, empty values and the word null bind NULL.
    // Raises TConvertError for a number or date that does not convert.
    static QVariant GeneratorParam(const QString& value, TDataType type, const QString& msg);

    // TSQLControl: only a required column may be empty; the word null passes for a date alone.
    static QString ControlCheck(const QString& value, TDataType type, bool isNullFlag, const QString& msg);
    // TSQLControl: strings bind as they are (empty text stays empty text); empty numbers and
    // empty or null dates bind NULL. Raises TConvertError as GeneratorParam.
    static QVariant ControlParam(const QString& value, TDataType type, const QString& msg);

    // The column text of a value a dialog sets itself: dates and times in their fixed forms,
    // true/false as 1/0 (a check box's text), numbers in digits; an invalid or null value is empty.
    static QString FixedText(const QVariant& value);

private:
    static QVariant NumberParam(const QString& value, bool nullWordIsNull, const QString& msg);
    static QVariant DateParam(const QString& value, TDataType type, const QString& msg);
};
