/*
 * Turns numbers, money amounts and dates into Chinese words, and characters into pinyin initials.
 * The number functions first strip a leading minus with withoutSign and check and split the text
 * with splitNumber. integerWords then writes the integer, walking its digits left to right with
 * the place units of unitAt, and withSign puts "负" back. Date parts go through DateFormats, so a
 * date that parses is rewritten as yyyy-MM-dd before fixed positions are cut from it. Pinyin
 * initials convert the text to GB18030 bytes and look up each two-byte code in an ascending table
 * of ranges.
 */
#include "ChineseWords.h"

#include "DateFormats.h"
#include "TextCodec.h"

#include <array>

namespace {

const QString kCapital = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
const QString kLower = QStringLiteral("零一二三四五六七八九");
const QString kWan = QStringLiteral("万");
const QString kYi = QStringLiteral("亿");
// Ten digits is the highest place unitAt names; longer integers give no words.
constexpr int kMaxDigits = 10;

bool isDigits(const QString& s)
{
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Unit of a digit by its place counted from the right (1 = ones).
QString unitAt(int place, bool lower)
{
    switch (place) {
    case 2:
        return lower ? QStringLiteral("十") : QStringLiteral("拾");
    case 3:
    case 7:
        return QStringLiteral("佰");
    case 4:
    case 8:
        return QStringLiteral("仟");
    case 5:
        return kWan;
    case 6:
    case 10:
        return QStringLiteral("拾");
    case 9:
        return kYi;
    default:
        return {};
    }
}

// Splits off a leading minus sign.
QString withoutSign(const QString& text, bool* negative)
{
    *negative = text.startsWith(u'-');
    return *negative ? text.mid(1) : text;
}

QString withSign(bool negative, const QString& words)
{
    return negative && !words.isEmpty() ? QStringLiteral("负") + words : words;
}

// Integer and decimal digits of a number text; false when it is no plain decimal number.
bool splitNumber(const QString& text, QString* integer, QString* decimals)
{
    const qsizetype point = text.indexOf(u'.');
    *integer = point < 0 ? text : text.left(point);
    *decimals = point < 0 ? QString() : text.mid(point + 1);
    return isDigits(*integer) && isDigits(*decimals) && integer->size() <= kMaxDigits;
}

// Words of an unsigned digit text.
QString integerWords(const QString& digits, bool lower)
{
    // Zeros are held back: a run of zeros writes one zero word, only before the next non-zero
    // digit, and none right after a 万 or 亿 group word. For example, "10050" writes 壹万, holds the
    // two zeros, writes 零伍拾 and drops the last zero, giving 壹万零伍拾. "0" gives an empty text.
    if (digits.size() > kMaxDigits || !isDigits(digits))
        return {};
    const QString& words = lower ? kLower : kCapital;
    QString result;
    bool zeroPending = false;
    bool yiWritten = false;
    QString previousUnit;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const QString unit = unitAt(int(digits.size() - i), lower);
        const int digit = digits.at(i).unicode() - '0';
        if (digit == 0) {
            zeroPending = true;
            // Leading zeros of a longer text write no group word.
            if (unit == kWan && !yiWritten && !result.isEmpty())
                result += kWan;
            if (unit == kYi && !result.isEmpty()) {
                result += kYi;
                yiWritten = true;
            }
            previousUnit = unit;
            continue;
        }
        if (zeroPending) {
            if (previousUnit != kWan && previousUnit != kYi)
                result += words.at(0);
            zeroPending = false;
        }
        // Reset on every non-zero digit, so 亿 holds back 万 only while all the digits between them
        // are zero.
        yiWritten = unit == kYi;
        previousUnit = unit;
        result += words.at(digit) + unit;
    }
    return result;
}

// A date text in the fixed form, so that year, month and day stand at their places.
QString normalisedDate(const QString& s)
{
    const QDateTime parsed = DateFormats::ParseDateTime(s);
    // A text that does not parse is only trimmed, so the fixed positions cut from it may not be
    // year, month and day.
    return parsed.isValid() ? DateFormats::DateText(parsed.date()) : s.trimmed();
}

// Month or day digits in lower-case words: "一十一" is written "十一".
QString monthDayWords(QString digits)
{
    // For example, "03" becomes "3" and then 三; "11" comes out of integerWords as 一十一 and becomes
    // 十一; "10" becomes 十.
    if (digits.startsWith(u'0'))
        digits.remove(0, 1);
    QString words = integerWords(digits, true);
    if (words.startsWith(QStringLiteral("一十")))
        words.remove(0, 1);
    return words;
}

QString datePart(const QString& s, int words, int from, int length)
{
    if (s.trimmed().isEmpty())
        return {};
    const QString digits = normalisedDate(s).mid(from, length);
    if (words == 0)
        return digits;
    // The year, cut from position 0, is read digit by digit, so "2024" becomes 二零二四; month and day
    // are read as numbers.
    if (from > 0)
        return monthDayWords(digits);
    QString result;
    for (const QChar c : digits)
        result += rpl2(c);
    return result;
}

struct PinyinRange
{
    int last; // last GB2312 code of the letter
    char letter;
};

// First-level GB2312 characters are ordered by pinyin; each letter ends at `last`.
constexpr int kFirstLevelStart = 0xB0A1;
constexpr std::array<PinyinRange, 23> kPinyinRanges{{
    {0xB0C4, 'A'}, {0xB2C0, 'B'}, {0xB4ED, 'C'}, {0xB6E9, 'D'}, {0xB7A1, 'E'}, {0xB8C0, 'F'},
    {0xB9FD, 'G'}, {0xBBF6, 'H'}, {0xBFA5, 'J'}, {0xC0AB, 'K'}, {0xC2E7, 'L'}, {0xC4C2, 'M'},
    {0xC5B5, 'N'}, {0xC5BD, 'O'}, {0xC6D9, 'P'}, {0xC8BA, 'Q'}, {0xC8F5, 'R'}, {0xCBF9, 'S'},
    {0xCDD9, 'T'}, {0xCEF3, 'W'}, {0xD1B8, 'X'}, {0xD4D0, 'Y'}, {0xD7F9, 'Z'},
}};

QChar initialOfCode(int code)
{
    // Codes below the first range or above the last give a space. The ranges are ascending, so the
    // first range whose last code is not below the input wins.
    if (code < kFirstLevelStart)
        return u' ';
    for (const PinyinRange& range : kPinyinRanges) {
        if (code <= range.last)
            return QChar::fromLatin1(range.letter);
    }
    return u' ';
}

} // namespace

QString NTOP(const QString& s, int mode, int)
{
    bool negative = false;
    const QString digits = withoutSign(s.trimmed(), &negative);
    return withSign(negative, integerWords(digits, mode == 1));
}

QString rpl1(QChar c)
{
    if (c == u'.')
        return QStringLiteral("点");
    return c >= u'0' && c <= u'9' ? QString(kCapital.at(c.unicode() - '0')) : QString();
}

QString rpl2(QChar c)
{
    return c >= u'0' && c <= u'9' ? QString(kLower.at(c.unicode() - '0')) : QString();
}

QString RMBTOP(const QString& s, int, int)
{
    bool negative = false;
    // Thousands separators are removed before the sign is taken, so "-1,234.5" gives 负壹仟贰佰叁拾肆元伍角.
    const QString text = withoutSign(s.trimmed().remove(u','), &negative);
    QString integer, decimals;
    if (text.isEmpty() || !splitNumber(text, &integer, &decimals))
        return {};
    QString words = integerWords(integer, false);
    if (words == kCapital.at(0))
        words.clear();
    // Only jiao and fen are written; a third decimal is dropped without rounding, so "1.239" is
    // read as 1.23.
    decimals.truncate(2);
    const bool noFraction =
        decimals.isEmpty() || decimals == QStringLiteral("0") || decimals == QStringLiteral("00");
    // With no fraction and no yuan words, as for "0" or "0.00", the result is empty.
    if (noFraction)
        return words.isEmpty() ? QString() : withSign(negative, words + QStringLiteral("元正"));

    // A zero jiao is written as a zero word so that the fen follows it: "5.05" gives 伍元零伍分, and
    // "5.50" gives 伍元伍角 with no fen.
    QString fraction = decimals.at(0) == u'0' ? QString(kCapital.at(0)) : rpl1(decimals.at(0)) + u'角';
    if (decimals.size() == 2 && decimals.at(1) != u'0')
        fraction += rpl1(decimals.at(1)) + u'分';
    if (words.isEmpty()) {
        // Below one yuan: no yuan word and no zero in front ("伍分").
        if (fraction.startsWith(kCapital.at(0)))
            fraction.remove(0, 1);
        return withSign(negative, fraction);
    }
    return withSign(negative, words + u'元' + fraction);
}

QString MJTOP(const QString& s, int, int count)
{
    bool negative = false;
    QString text = withoutSign(s.trimmed(), &negative);
    if (text.isEmpty())
        text = QStringLiteral("0");
    QString integer, decimals;
    if (!splitNumber(text, &integer, &decimals))
        return {};
    const QString words = integerWords(integer, false);
    QString fraction;
    // Exactly count decimals are read, padding missing ones with zero and dropping extra ones:
    // "0.5" with count 2 gives 零点伍零, and "1.234" with count 1 gives 壹点贰.
    for (int i = 0; i < count; ++i)
        fraction += i < decimals.size() ? rpl1(decimals.at(i)) : QString(kCapital.at(0));
    if (fraction.isEmpty())
        return withSign(negative, words.isEmpty() ? QString(kCapital.at(0)) : words);
    const QString whole = words.isEmpty() ? QString(kCapital.at(0)) : words;
    return withSign(negative, whole + u'点' + fraction);
}

QString RPLNUMBER(const QString& s, int kind, int index)
{
    bool negative = false;
    QString integer, decimals;
    if (!splitNumber(withoutSign(s.trimmed(), &negative), &integer, &decimals))
        return {};
    if (kind == 0) {
        // Index 0 is the ones digit: for "123", index 1 gives 贰, and index 3 is out of range.
        const qsizetype at = integer.size() - 1 - index;
        return index >= 0 && at >= 0 ? rpl1(integer.at(at)) : QString();
    }
    if (kind == 1)
        return index >= 1 && index <= decimals.size() ? rpl1(decimals.at(index - 1)) : QString();
    return {};
}

QString GETYEAR(const QString& s, int words, int)
{
    return datePart(s, words, 0, 4);
}

QString GETMONTH(const QString& s, int words, int)
{
    return datePart(s, words, 5, 2);
}

QString GETDAY(const QString& s, int words, int)
{
    return datePart(s, words, 8, 2);
}

QString NTOPDAY(const QString& s, int words, int)
{
    if (s.trimmed().isEmpty())
        return {};
    return GETYEAR(s, words) + u'年' + GETMONTH(s, words) + u'月' + GETDAY(s, words) + u'日';
}

QString GetCurWeek()
{
    return WeekDayWord(QDate::currentDate());
}

QString WeekDayWord(const QDate& date)
{
    static const QString names[] = {
        QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
        QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六"),
        QStringLiteral("星期天"),
    };
    // QDate::dayOfWeek runs from 1 for Monday to 7 for Sunday, which matches the order of the
    // array.
    return date.isValid() ? names[date.dayOfWeek() - 1] : QString();
}

QChar GetPYIndexChar(QChar c)
{
    const QByteArray bytes = TextCodec::ToGb18030(QString(c));
    // Only a character encoded in two bytes gets a code, with the lead byte as the high half.
    return bytes.size() == 2 ? initialOfCode((quint8(bytes.at(0)) << 8) | quint8(bytes.at(1))) : u' ';
}

QString GetPYText(const QString& s)
{
    // One conversion for the whole text: imports derive codes for many rows.
    const QByteArray bytes = TextCodec::ToGb18030(s);
    QString result;
    result.reserve(s.size());
    // The index advances by each character's byte length: one for ASCII, four when the second byte
    // is a digit, and two otherwise.
    for (qsizetype i = 0; i < bytes.size();) {
        const quint8 lead = quint8(bytes.at(i));
        if (lead < 0x80) {
            result += QChar(lead);
            ++i;
            continue;
        }
        const quint8 trail = i + 1 < bytes.size() ? quint8(bytes.at(i + 1)) : 0;
        if (trail >= '0' && trail <= '9') { // four-byte GB18030 character: outside GB2312
            result += u' ';
            i += 4;
            continue;
        }
        result += initialOfCode((lead << 8) | trail);
        i += 2;
    }
    return result;
}
