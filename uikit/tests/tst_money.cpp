#include "Money.h"

#include <QTest>

#include <cmath>

class TestMoney : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void text_data();
    void text();
    void fromDouble_data();
    void fromDouble();
    void reportFormat_data();
    void reportFormat();
};

void TestMoney::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("fen");
    QTest::newRow("two decimals") << "12.30" << true << qint64(1230);
    QTest::newRow("one decimal") << "12.3" << true << qint64(1230);
    QTest::newRow("whole") << "12" << true << qint64(1200);
    QTest::newRow("point first") << ".5" << true << qint64(50);
    QTest::newRow("plus sign and blanks") << " +1.10 " << true << qint64(110);
    QTest::newRow("negative") << "-0.5" << true << qint64(-50);
    QTest::newRow("half fen rounds up") << "0.005" << true << qint64(1);
    QTest::newRow("negative half fen rounds away from zero") << "-0.005" << true << qint64(-1);
    QTest::newRow("below half fen") << "0.0049999" << true << qint64(0);
    QTest::newRow("carry into yuan") << "9.995" << true << qint64(1000);
    QTest::newRow("largest") << "92233720368547758.07" << true << qint64(9223372036854775807LL);
    QTest::newRow("out of range") << "92233720368547758.08" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("blank") << "  " << false << qint64(0);
    QTest::newRow("sign only") << "-" << false << qint64(0);
    QTest::newRow("letters") << "12a" << false << qint64(0);
    QTest::newRow("two points") << "1.2.3" << false << qint64(0);
    QTest::newRow("thousands separator") << "1,000" << false << qint64(0);
}

void TestMoney::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, fen);
    const std::optional<Money> money = Money::Parse(text);
    QCOMPARE(money.has_value(), valid);
    if (valid)
        QCOMPARE(money->Fen(), fen);
}

void TestMoney::text_data()
{
    QTest::addColumn<qint64>("fen");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0.00";
    QTest::newRow("ten fen") << qint64(1230) << "12.30";
    QTest::newRow("fen only, negative") << qint64(-5) << "-0.05";
    QTest::newRow("negative yuan") << qint64(-100) << "-1.00";
}

void TestMoney::text()
{
    QFETCH(qint64, fen);
    QFETCH(QString, text);
    QCOMPARE(Money::FromFen(fen).ToString(), text);
    QCOMPARE(Money::Parse(text)->Fen(), fen);
}

void TestMoney::fromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("fen");
    // Binary doubles lie just below these halves; the written amount still rounds up.
    QTest::newRow("1.005") << 1.005 << qint64(101);
    QTest::newRow("2.675") << 2.675 << qint64(268);
    QTest::newRow("negative half") << -0.125 << qint64(-13);
    QTest::newRow("sum of tenths") << (0.1 + 0.2) << qint64(30);
    QTest::newRow("not a number") << std::nan("") << qint64(0);
}

void TestMoney::fromDouble()
{
    QFETCH(double, value);
    QFETCH(qint64, fen);
    QCOMPARE(Money::FromDouble(value).Fen(), fen);
}

void TestMoney::reportFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("sign");
    QTest::addColumn<QString>("formatted");
    QTest::newRow("yuan sign and separators") << "7654321.5" << 2 << 1 << "￥7,654,321.50";
    QTest::newRow("negative keeps its sign") << "-12.5" << 0 << 0 << "-12.50";
    QTest::newRow("negative with currency") << "-1234" << 2 << 1 << "-￥1,234.00";
    QTest::newRow("no number, dollar") << "abc" << 2 << 2 << "$0.00";
    QTest::newRow("three digits, no separator") << "999" << 2 << 0 << "999.00";
    QTest::newRow("four digits") << "1234" << 2 << 0 << "1,234.00";
    QTest::newRow("six digits") << "100000" << 2 << 2 << "$100,000.00";
    QTest::newRow("four decimals rounded") << "1.23456" << 4 << 0 << "1.2346";
    QTest::newRow("one decimal, half up") << "0.15" << 1 << 0 << "0.2";
    QTest::newRow("decimals out of range") << "1234567" << 5 << 0 << "1,234,567.00";
    QTest::newRow("rounds to zero, no minus") << "-0.004" << 2 << 0 << "0.00";
    QTest::newRow("empty") << "" << 2 << 1 << "";
    QTest::newRow("unknown sign") << "5" << 2 << 3 << "";
}

void TestMoney::reportFormat()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(int, sign);
    QFETCH(QString, formatted);
    QCOMPARE(ReportFormatCurrency(text, decimals, sign), formatted);
}

QTEST_MAIN(TestMoney)
#include "tst_money.moc"
