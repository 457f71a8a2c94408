/*
 * Checks the SQL dialect classes for SQL Server, Access and SQLite: how each turns date and
 * date-time text or values into literals, which expressions it gives for the current time and
 * absolute value, and which target number it reports. Each literals row names a dialect and an
 * operation as strings; make builds the dialect and literals dispatches the operation, so one
 * table covers all three. The base TDialect must quote strings like SQL Server and raise a
 * TDbError with a fixed message for every other operation. TDialect::Create is checked to pick the
 * dialect from the DBMS name.
 */
#include "TDbError.h"
#include "TDialect.h"

#include <QTest>

#include <memory>

class TestDialect : public QObject
{
    Q_OBJECT
private slots:
    void literals_data();
    void literals();
    void dateValues();
    void formatString_data();
    void formatString();
    void baseDialectImplementsNothing();
    void choiceByDbmsName_data();
    void choiceByDbmsName();
};

// Any kind other than mssql or access, sqlite included, yields the SQLite dialect; each is built
// with a null argument.
static std::unique_ptr<TDialect> make(const QString& kind)
{
    if (kind == QStringLiteral("mssql"))
        return std::make_unique<TMSSQLDialect>(nullptr);
    if (kind == QStringLiteral("access"))
        return std::make_unique<TAccessDialect>(nullptr);
    return std::make_unique<TSQLiteDialect>(nullptr);
}

void TestDialect::literals_data()
{
    QTest::addColumn<QString>("dialect");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // For SQL Server, empty date text becomes the bare keyword null.
    QTest::newRow("mssql date empty") << "mssql"
                                      << "FormatDate"
                                      << ""
                                      << "null";
    QTest::newRow("mssql date") << "mssql"
                                << "FormatDate"
                                << "2024-03-05"
                                << "'2024-03-05'";
    // Unlike the date case above, empty date-time text on SQL Server gives two quotes, not null.
    QTest::newRow("mssql datetime empty") << "mssql"
                                          << "FormatDateTime"
                                          << ""
                                          << "''";
    QTest::newRow("mssql datetime") << "mssql"
                                    << "FormatDateTime"
                                    << "2024-03-05 08:00:00"
                                    << "'2024-03-05 08:00:00'";
    // Text is quoted the same way in every dialect: an embedded quote is doubled.
    QTest::newRow("mssql date quote") << "mssql"
                                      << "FormatDate"
                                      << "x'y"
                                      << "'x''y'";
    // Every embedded quote is doubled, so x' or '1'='1 stays one literal and cannot end the string
    // early.
    QTest::newRow("mssql datetime quote") << "mssql"
                                          << "FormatDateTime"
                                          << "x' or '1'='1"
                                          << "'x'' or ''1''=''1'";
    QTest::newRow("mssql now") << "mssql"
                               << "Now"
                               << ""
                               << "GetDate()";
    QTest::newRow("mssql abs") << "mssql"
                               << "Abs"
                               << ""
                               << "ABS";
    QTest::newRow("mssql target") << "mssql"
                                  << "TargetDatabase"
                                  << ""
                                  << "6";

    // Access passes the text null through unchanged and wraps dates in # instead of quotes.
    QTest::newRow("access date null") << "access"
                                      << "FormatDate"
                                      << "null"
                                      << "null";
    QTest::newRow("access date empty") << "access"
                                       << "FormatDate"
                                       << ""
                                       << "null";
    QTest::newRow("access date") << "access"
                                 << "FormatDate"
                                 << "2024-03-05"
                                 << "#2024-03-05#";
    QTest::newRow("access datetime null") << "access"
                                          << "FormatDateTime"
                                          << "null"
                                          << "null";
    // Empty date-time text on Access gives an empty pair of #, while empty date text above gives
    // null.
    QTest::newRow("access datetime empty") << "access"
                                           << "FormatDateTime"
                                           << ""
                                           << "##";
    QTest::newRow("access now") << "access"
                                << "Now"
                                << ""
                                << "Now()";
    QTest::newRow("access abs") << "access"
                                << "Abs"
                                << ""
                                << "ABS";
    // The target is checked as the integer of the enum value TargetDatabase returns, which
    // literals turns into text with QString::number.
    QTest::newRow("access target") << "access"
                                   << "TargetDatabase"
                                   << ""
                                   << "9";

    QTest::newRow("sqlite date empty") << "sqlite"
                                       << "FormatDate"
                                       << ""
                                       << "null";
    QTest::newRow("sqlite date null") << "sqlite"
                                      << "FormatDate"
                                      << "null"
                                      << "null";
    QTest::newRow("sqlite date") << "sqlite"
                                 << "FormatDate"
                                 << "2024-03-05"
                                 << "'2024-03-05'";
    QTest::newRow("sqlite datetime") << "sqlite"
                                     << "FormatDateTime"
                                     << "2024-03-05 08:00:00"
                                     << "'2024-03-05 08:00:00'";
    QTest::newRow("sqlite datetime quote") << "sqlite"
                                           << "FormatDateTime"
                                           << "x'y"
                                           << "'x''y'";
    // SQLite gets the current time from its datetime function with the localtime modifier.
    QTest::newRow("sqlite now") << "sqlite"
                                << "Now"
                                << ""
                                << "datetime('now','localtime')";
    QTest::newRow("sqlite abs") << "sqlite"
                                << "Abs"
                                << ""
                                << "ABS";
    QTest::newRow("sqlite target") << "sqlite"
                                   << "TargetDatabase"
                                   << ""
                                   << "13";
}

void TestDialect::literals()
{
    QFETCH(QString, dialect);
    QFETCH(QString, operation);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    const auto d = make(dialect);
    QString actual;
    // Any operation name not matched falls to the last branch, so the target rows need no case of
    // their own.
    if (operation == QStringLiteral("FormatDate"))
        actual = d->FormatDate(input);
    else if (operation == QStringLiteral("FormatDateTime"))
        actual = d->FormatDateTime(input);
    else if (operation == QStringLiteral("Now"))
        actual = d->Now();
    else if (operation == QStringLiteral("Abs"))
        actual = d->Abs();
    else
        actual = QString::number(int(d->TargetDatabase()));
    QCOMPARE(actual, expected);
}

// The overloads taking QDate and QDateTime give year-month-day and 24-hour time with seconds,
// wrapped in the same quotes or # as the text overloads.
void TestDialect::dateValues()
{
    const QDate date(2024, 3, 5);
    const QDateTime moment(date, QTime(7, 8, 9));
    QCOMPARE(TMSSQLDialect(nullptr).FormatDate(date), QStringLiteral("'2024-03-05'"));
    QCOMPARE(TMSSQLDialect(nullptr).FormatDateTime(moment), QStringLiteral("'2024-03-05 07:08:09'"));
    QCOMPARE(TAccessDialect(nullptr).FormatDate(date), QStringLiteral("#2024-03-05#"));
    QCOMPARE(TSQLiteDialect(nullptr).FormatDateTime(moment), QStringLiteral("'2024-03-05 07:08:09'"));
}

void TestDialect::formatString_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Empty or blank-only text becomes uppercase NULL; other text keeps its blanks and has each
    // quote doubled, so O'Neil becomes 'O''Neil'.
    QTest::newRow("blanks only") << "   "
                                 << "NULL";
    QTest::newRow("empty") << ""
                           << "NULL";
    QTest::newRow("one quote") << "O'Neil"
                               << "'O''Neil'";
    QTest::newRow("untrimmed") << " a "
                               << "' a '";
}

void TestDialect::formatString()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(TMSSQLDialect(nullptr).FormatString(input), expected);
    // For each row the base class must give the same string as SQL Server.
    QCOMPARE(TDialect(nullptr).FormatString(input), expected);
}

void TestDialect::baseDialectImplementsNothing()
{
    TDialect base(nullptr);
    const QString message = QStringLiteral("还没有实现该方法。");
    // One lambda for each of the five operations; the loop requires every one to raise a TDbError
    // with exactly the message above, and QFAIL ends the test if any call returns.
    const std::function<void()> calls[] = {
        [&] { base.FormatDate(QStringLiteral("x")); }, [&] { base.FormatDateTime(QStringLiteral("x")); },
        [&] { base.Now(); }, [&] { base.Abs(); }, [&] { base.TargetDatabase(); }};
    for (const auto& call : calls) {
        try {
            call();
            QFAIL("no error raised");
        } catch (const TDbError& e) {
            QCOMPARE(e.Message(), message);
        }
    }
}

void TestDialect::choiceByDbmsName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("target");
    // In these rows MS Jet, Oracle and the empty name all give Access; only the SQL Server and
    // SQLite names choose their own dialects.
    QTest::newRow("jet") << "MS Jet" << int(tdbAccess);
    QTest::newRow("sql server") << "Microsoft SQL Server" << int(tdbSqlServer);
    QTest::newRow("sqlite") << "SQLite" << int(tdbSQLite);
    QTest::newRow("other name") << "Oracle" << int(tdbAccess);
    QTest::newRow("empty name") << "" << int(tdbAccess);
}

void TestDialect::choiceByDbmsName()
{
    QFETCH(QString, name);
    QFETCH(int, target);
    // The dialect from Create is held in a unique_ptr, so it is deleted at the end of each row.
    const std::unique_ptr<TDialect> dialect(TDialect::Create(name, nullptr));
    QCOMPARE(int(dialect->TargetDatabase()), target);
}

QTEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
