/*
 * Table-driven QtTest cases for the number, amount, date, week-day and pinyin-initial helpers.
 * Each _data slot adds named rows, and its test slot fetches those rows and compares the helper's
 * output with the expected text.
 */
#include "ChineseWords.h"

#include <QTest>

class TestChineseWords : public QObject
{
    Q_OBJECT
private slots:
    void integerWords_data();
    void integerWords();
    void moneyWords_data();
    void moneyWords();
    void decimalWords_data();
    void decimalWords();
    void oneDigit_data();
    void oneDigit();
    void dateWords_data();
    void dateWords();
    void weekDay();
    void pinyinInitials_data();
    void pinyinInitials();
};

void TestChineseWords::integerWords_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("words");
    // Mode 2 gives the upper-case digit forms and mode 1 the lower-case ones. Zeros inside a
    // number collapse to a single zero word before the next non-zero digit or group.
    QTest::newRow("zeros inside ten-thousands") << "100005" << 2 << "壹拾万零伍";
    QTest::newRow("zero after hundred million") << "105000000" << 2 << "壹亿零伍佰万";
    QTest::newRow("empty ten-thousand group") << "100010000" << 2 << "壹亿零壹万";
    QTest::newRow("ten hundred million") << "1000000000" << 2 << "壹拾亿";
    QTest::newRow("ten hundred million and one ten-thousand") << "1000010000" << 2 << "壹拾亿零壹万";
    QTest::newRow("hundred million alone") << "100000000" << 2 << "壹亿";
    QTest::newRow("twenty") << "20" << 2 << "贰拾";
    QTest::newRow("ten lower-case") << "10" << 1 << "一十";
    QTest::newRow("lower-case differs only in the tens") << "1110" << 1 << "一仟一佰一十";
    QTest::newRow("one zero inside") << "1010" << 2 << "壹仟零壹拾";
    // Ten digits is the longest input accepted; the eleven-digit row below expects an empty
    // result.
    QTest::newRow("largest") << "9999999999" << 2 << "玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖";
    // Zero gives empty text however many digits it has, while a leading zero before another digit
    // is spoken as one zero word.
    QTest::newRow("zero") << "0" << 2 << "";
    QTest::newRow("zeros") << "000" << 2 << "";
    QTest::newRow("leading zero") << "05" << 2 << "零伍";
    QTest::newRow("leading zeros over a group") << "00005" << 2 << "零伍";
    // Surrounding blanks are ignored, and a minus sign becomes a leading negative word.
    QTest::newRow("blanks") << " 20 " << 2 << "贰拾";
    QTest::newRow("negative") << "-20" << 2 << "负贰拾";
    QTest::newRow("eleven digits") << "12345678901" << 2 << "";
    QTest::newRow("not a number") << "12a" << 2 << "";
}

void TestChineseWords::integerWords()
{
    QFETCH(QString, number);
    QFETCH(int, mode);
    QFETCH(QString, words);
    QCOMPARE(NTOP(number, mode), words);
}

void TestChineseWords::moneyWords_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("words");
    // Thousands separators are dropped before the amount is read.
    QTest::newRow("thousands separator") << "1,234.5"
                                         << "壹仟贰佰叁拾肆元伍角";
    QTest::newRow("zero tenths") << "12.05"
                                 << "壹拾贰元零伍分";
    // An amount with no jiao or fen ends with the whole-amount marker, however its decimals are
    // written.
    QTest::newRow("whole") << "12"
                           << "壹拾贰元正";
    QTest::newRow("one zero decimal") << "12.0"
                                      << "壹拾贰元正";
    QTest::newRow("two zero decimals") << "12.00"
                                       << "壹拾贰元正";
    QTest::newRow("point only") << "12."
                                << "壹拾贰元正";
    QTest::newRow("zero hundredths") << "12.50"
                                     << "壹拾贰元伍角";
    // Decimals beyond the fen are cut, not rounded: 12.059 gives five fen, not six.
    QTest::newRow("third decimal cut off") << "12.059"
                                           << "壹拾贰元零伍分";
    QTest::newRow("hundred million") << "100000000"
                                     << "壹亿元正";
    QTest::newRow("largest") << "9999999999.99"
                             << "玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分";
    // A zero amount gives empty text, while an amount below one yuan drops the yuan word and
    // starts at the jiao or the fen.
    QTest::newRow("zero") << "0"
                          << "";
    QTest::newRow("zero with decimals") << "0.00"
                                        << "";
    QTest::newRow("tenths only") << "0.5"
                                 << "伍角";
    QTest::newRow("fen only") << "0.05"
                              << "伍分";
    QTest::newRow("jiao and fen") << "0.55"
                                  << "伍角伍分";
    QTest::newRow("negative") << "-12.5"
                              << "负壹拾贰元伍角";
    QTest::newRow("negative fen") << "-0.05"
                                  << "负伍分";
    QTest::newRow("eleven digits") << "12345678901"
                                   << "";
    QTest::newRow("not a number") << "abc"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestChineseWords::moneyWords()
{
    QFETCH(QString, amount);
    QFETCH(QString, words);
    QCOMPARE(RMBTOP(amount), words);
}

void TestChineseWords::decimalWords_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("words");
    // MJTOP's third argument is the number of decimals: fewer decimals are padded with zero words,
    // more are cut, and 0 leaves out the decimal-point word.
    QTest::newRow("below one, padded") << "0.5" << 2 << "零点伍零";
    QTest::newRow("whole number") << "3" << 1 << "叁点零";
    // Blank input reads as zero.
    QTest::newRow("blank") << "" << 1 << "零点零";
    QTest::newRow("decimals cut to count") << "12.345" << 2 << "壹拾贰点叁肆";
    QTest::newRow("no decimals") << "12.5" << 0 << "壹拾贰";
    QTest::newRow("zero without decimals") << "0" << 0 << "零";
    QTest::newRow("negative") << "-1.5" << 1 << "负壹点伍";
}

void TestChineseWords::decimalWords()
{
    QFETCH(QString, number);
    QFETCH(int, count);
    QFETCH(QString, words);
    QCOMPARE(MJTOP(number, 0, count), words);
}

void TestChineseWords::oneDigit_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("word");
    // Every row reads from 1234.56. Kind 0 counts integer digits from the ones at index 0, so
    // index 3 is the thousands digit 1; kind 1 counts decimals from index 1.
    QTest::newRow("ones") << 0 << 0 << "肆";
    QTest::newRow("thousands") << 0 << 3 << "壹";
    // An index beyond the digits, or any other kind, gives empty text.
    QTest::newRow("beyond the integer") << 0 << 4 << "";
    QTest::newRow("first decimal") << 1 << 1 << "伍";
    QTest::newRow("second decimal") << 1 << 2 << "陆";
    QTest::newRow("beyond the decimals") << 1 << 3 << "";
    QTest::newRow("other kind") << 2 << 0 << "";
}

void TestChineseWords::oneDigit()
{
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(QString, word);
    QCOMPARE(RPLNUMBER(QStringLiteral("1234.56"), kind, index), word);
}

void TestChineseWords::dateWords_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("words");
    QTest::addColumn<QString>("text");
    // Words mode 1 reads the year digit by digit and the month and day as numbers; mode 0 keeps
    // digits and pads the month and day to two.
    QTest::newRow("in words") << "2008-11-10" << 1 << "二零零八年十一月十日";
    QTest::newRow("in digits") << "2008-11-10" << 0 << "2008年11月10日";
    QTest::newRow("leading zeros dropped") << "2008-01-05" << 1 << "二零零八年一月五日";
    QTest::newRow("twenties and thirties") << "2008-12-31" << 1 << "二零零八年十二月三十一日";
    QTest::newRow("twenty") << "2008-10-20" << 1 << "二零零八年十月二十日";
    QTest::newRow("short date") << "2008-1-5" << 0 << "2008年01月05日";
    // A time after the date is ignored, and blank text gives empty text.
    QTest::newRow("with time") << "2008-11-10 08:30:00" << 1 << "二零零八年十一月十日";
    QTest::newRow("blank") << " " << 1 << "";
}

void TestChineseWords::dateWords()
{
    QFETCH(QString, date);
    QFETCH(int, words);
    QFETCH(QString, text);
    QCOMPARE(NTOPDAY(date, words), text);
}

void TestChineseWords::weekDay()
{
    // 3 March 2024 was a Sunday, so these three dates cover the Sunday word and both ends of
    // Monday to Saturday.
    QCOMPARE(WeekDayWord(QDate(2024, 3, 3)), QStringLiteral("星期天"));
    QCOMPARE(WeekDayWord(QDate(2024, 3, 4)), QStringLiteral("星期一"));
    QCOMPARE(WeekDayWord(QDate(2024, 3, 9)), QStringLiteral("星期六"));
    QCOMPARE(GetCurWeek(), WeekDayWord(QDate::currentDate()));
}

void TestChineseWords::pinyinInitials_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("initials");
    QTest::newRow("xue") << "学"
                         << "X";
    QTest::newRow("ya") << "压"
                        << "Y";
    QTest::newRow("first of level one") << "啊"
                                        << "A";
    QTest::newRow("last of level one") << "座"
                                       << "Z";
    // ASCII passes through unchanged, and each level-one GB2312 character becomes its upper-case
    // initial.
    QTest::newRow("mixed with ASCII") << "Beijing北京2024"
                                      << "BeijingBJ2024";
    QTest::newRow("cable television") << "有线电视"
                                      << "YXDS";
    // Characters without an initial, such as level-two GB2312 characters and full-width symbols,
    // give one space each.
    QTest::newRow("level two") << "亍"
                               << " ";
    QTest::newRow("full-width symbol") << "（"
                                       << " ";
    // The emoji is two UTF-16 units but yields a single space, so characters are taken by code
    // point.
    QTest::newRow("outside GB2312") << "中😀国"
                                    << "Z G";
}

void TestChineseWords::pinyinInitials()
{
    QFETCH(QString, text);
    QFETCH(QString, initials);
    QCOMPARE(GetPYText(text), initials);
}

QTEST_MAIN(TestChineseWords)
#include "tst_chinesewords.moc"
