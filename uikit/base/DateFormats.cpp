/*
 * Writes dates in the fixed formats and parses year-month-day texts with an optional time,
 * returning an invalid value for anything else.
 */
#include "DateFormats.h"

#include <QRegularExpression>

QString DateFormats::DateText(const QDate& date)
{
    return date.isValid() ? date.toString(QLatin1String(kDateFormat)) : QString();
}

QString DateFormats::DateTimeText(const QDateTime& dateTime)
{
    return dateTime.isValid() ? dateTime.toString(QLatin1String(kDateTimeFormat)) : QString();
}

QDate DateFormats::ParseDate(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    // QDate rejects impossible values, so "2024-2-30" matches the pattern but still gives an
    // invalid date.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QDateTime DateFormats::ParseDateTime(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\S+)(?:\\s+([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?)?$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    const QDate date = ParseDate(m.captured(1));
    if (!date.isValid())
        return {};
    if (m.captured(2).isEmpty())
        return QDateTime(date, QTime(0, 0));
    // Missing seconds are captured as empty text, which toInt reads as 0; an hour such as 25 makes
    // the whole result invalid.
    const QTime time(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}
