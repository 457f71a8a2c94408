#pragma once

#include "uikitbase_export.h"

#include <QDate>
#include <QString>

// Chinese words for receipts and documents: integers and money in capital numerals, numbers
// with decimals, dates, the week day, and pinyin initials as a search code. The integer
// arguments marked unused keep the long-standing signatures that report scripts call.
//
// Integer parts of up to ten digits have words; longer ones, and text that is no number, give
// an empty result. A leading "-" is written as "负" in front of the words.

// Integer in words: mode 1 lower-case digits, any other mode capital digits.
UIKITBASE_EXPORT QString NTOP(const QString& s, int mode, int unused = 0);
// Capital word of a digit, "点" for "."; empty for anything else.
UIKITBASE_EXPORT QString rpl1(QChar c);
// Lower-case word of a digit; empty for anything else.
UIKITBASE_EXPORT QString rpl2(QChar c);
// Amount in capital money words ("壹仟贰佰叁拾肆元伍角"); "," in the text is ignored and
// decimals after the second are cut off. Zero gives an empty text; an amount below one yuan
// is written without the yuan word ("伍角", "伍分").
UIKITBASE_EXPORT QString RMBTOP(const QString& s, int unused1 = 0, int unused2 = 0);
// Number in capital words with `count` decimals read digit by digit ("零点伍零").
UIKITBASE_EXPORT QString MJTOP(const QString& s, int unused, int count);
// Capital word of one digit: kind 0 the digit `index` places left of the ones digit, kind 1 the
// index-th decimal; empty for any other kind or a place the number does not have.
UIKITBASE_EXPORT QString RPLNUMBER(const QString& s, int kind, int index);

// Parts of a date text "yyyy-MM-dd" (also "yyyy-M-d"): as digits (words 0) or in lower-case
// words (words not 0; months and days as "十一", "十"). A blank text gives an empty result.
UIKITBASE_EXPORT QString GETYEAR(const QString& s, int words, int unused = 0);
UIKITBASE_EXPORT QString GETMONTH(const QString& s, int words, int unused = 0);
UIKITBASE_EXPORT QString GETDAY(const QString& s, int words, int unused = 0);
// year + "年" + month + "月" + day + "日"; a blank text gives an empty result.
UIKITBASE_EXPORT QString NTOPDAY(const QString& s, int words, int unused = 0);

// "星期天" to "星期六" for today, or for a given day.
UIKITBASE_EXPORT QString GetCurWeek();
UIKITBASE_EXPORT QString WeekDayWord(const QDate& date);

// Pinyin initial (capital letter) of a first-level GB2312 character, a space for any other
// character.
UIKITBASE_EXPORT QChar GetPYIndexChar(QChar c);
// Initials of a text: ASCII characters are kept as they are, every other character becomes its
// initial or a space.
UIKITBASE_EXPORT QString GetPYText(const QString& s);
