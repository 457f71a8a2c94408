#include "TColumnRules.h"

#include "DateFormats.h"

#include <QLocale>

#include <cmath>
#include <limits>

TConvertError::TConvertError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{}

QString TColumnRules::EmptyMessage(const QString& msg)
{
    return QStringLiteral("对不起，【") + msg + QStringLiteral("】不能为空！");
}

QString TColumnRules::NumberMessage(const QString& msg)
{
    return QStringLiteral("对不起，【") + msg + QStringLiteral("】必须为数值！");
}

QString TColumnRules::DateMessage(const QString& msg)
{
    return QStringLiteral("对不起，【") + msg + QStringLiteral("】必须为日期！");
}

bool TColumnRules::IsNullWord(const QString& text)
{
    return text.trimmed().compare(QLatin1String("null"), Qt::CaseInsensitive) == 0;
}

std::optional<double> TColumnRules::ParseNumber(const QString& text)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double number = c.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

QVariant TColumnRules::NumberValue(double number)
{
    constexpr double limit = 9007199254740992.0; // 2^53: every whole double below is exact
    if (std::trunc(number) == number && std::fabs(number) < limit)
        return QVariant(qlonglong(number));
    return QVariant(number);
}

QString TColumnRules::GeneratorCheck(const QString& value, TDataType type, bool allowNull, const QString& msg)
{
    const QString t = value.trimmed().toUpper();
    if (t.isEmpty() || t == QLatin1String("NULL"))
        return allowNull ? QString() : EmptyMessage(msg);
    switch (type) {
    case dtNumber:
        return ParseNumber(t) ? QString() : NumberMessage(msg);
    case dtDate:
        return DateFormats::ParseDate(t).isValid() ? QString() : DateMessage(msg);
    case dtDateTime:
        return DateFormats::ParseDateTime(t).isValid() ? QString() : DateMessage(msg);
    case dtString:
        break;
    }
    return QString();
}

QString TColumnRules::ControlCheck(const QString& value, TDataType type, bool isNullFlag, const QString& msg)
{
    if (value.trimmed().isEmpty())
        return isNullFlag ? EmptyMessage(msg) : QString();
    switch (type) {
    case dtNumber:
        return ParseNumber(value) ? QString() : NumberMessage(msg);
    case dtDate:
        if (IsNullWord(value))
            return QString();
        return DateFormats::ParseDate(value).isValid() ? QString() : DateMessage(msg);
    case dtDateTime:
        return DateFormats::ParseDateTime(value).isValid() ? QString() : DateMessage(msg);
    case dtString:
        break;
    }
    return QString();
}

QVariant TColumnRules::DateParam(const QString& value, TDataType type, const QString& msg)
{
    if (value.trimmed().isEmpty() || IsNullWord(value))
        return QVariant(QMetaType::fromType<QString>());
    // Dates are bound as their fixed text, the form they are stored in.
    if (type == dtDate) {
        const QDate date = DateFormats::ParseDate(value);
        if (!date.isValid())
            throw TConvertError(DateMessage(msg));
        return DateFormats::DateText(date);
    }
    const QDateTime dateTime = DateFormats::ParseDateTime(value);
    if (!dateTime.isValid())
        throw TConvertError(DateMessage(msg));
    return DateFormats::DateTimeText(dateTime);
}

QVariant TColumnRules::NumberParam(const QString& value, bool nullWordIsNull, const QString& msg)
{
    if (value.trimmed().isEmpty() || (nullWordIsNull && IsNullWord(value)))
        return QVariant(QMetaType::fromType<double>());
    const auto number = ParseNumber(value);
    if (!number)
        throw TConvertError(NumberMessage(msg));
    return NumberValue(*number);
}

QVariant TColumnRules::GeneratorParam(const QString& value, TDataType type, const QString& msg)
{
    if (type == dtString)
        return value.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value);
    if (type == dtNumber)
        return NumberParam(value, true, msg);
    return DateParam(value, type, msg);
}

QVariant TColumnRules::ControlParam(const QString& value, TDataType type, const QString& msg)
{
    if (type == dtString)
        return QVariant(value);
    if (type == dtNumber)
        return NumberParam(value, false, msg);
    return DateParam(value, type, msg);
}

QString TColumnRules::FixedText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return DateFormats::DateText(value.toDate());
    case QMetaType::QDateTime:
        return DateFormats::DateTimeText(value.toDateTime());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return value.toString();
    }
}
