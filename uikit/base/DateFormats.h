#pragma once

#include "uikitbase_export.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// The fixed date texts of the system: stored, bound and shown in these forms, never through
// the locale.
inline constexpr char kDateFormat[] = "yyyy-MM-dd";
inline constexpr char kDateTimeFormat[] = "yyyy-MM-dd HH:mm:ss";

class UIKITBASE_EXPORT DateFormats
{
public:
    DateFormats() = delete;

    static QString DateText(const QDate& date);
    static QString DateTimeText(const QDateTime& dateTime);

    // A date typed as year-month-day with a four-digit year; month and day may lack their
    // leading zero ("2024-3-5"). Surrounding blanks are ignored; anything else gives an
    // invalid date.
    static QDate ParseDate(const QString& text);
    // A date as ParseDate, optionally followed by a blank and H:m[:s]; a date alone is midnight.
    static QDateTime ParseDateTime(const QString& text);
};
