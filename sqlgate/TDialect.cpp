/*
 * Turns values into SQL literal text for one engine and draws new keys. Create picks a subclass
 * from the DBMS name. The QDate and QDateTime overloads first format to ISO text and then call the
 * virtual text overload, so each subclass formats text only. FormatString is shared by all
 * engines, and GetID asks the connection's counters for a key. The base class throws a TDbError
 * from each of its literal methods.
 */
#include "TDialect.h"

#include "IZqDbConnection.h"
#include "TDbError.h"
#include "TZqADOConnection.h"

namespace {

const QString kNull = QStringLiteral("null");

// Shared by every base-class method that has no engine-specific form; the caller gets an
// exception, not text.
QString notImplemented()
{
    throw TDbError(QStringLiteral("还没有实现该方法。"));
}

// Wraps text in single quotes and doubles the quotes inside, so O'Brien becomes 'O''Brien'.
QString quoted(const QString& text)
{
    QString inner = text;
    inner.replace(u'\'', QStringLiteral("''"));
    return u'\'' + inner + u'\'';
}

} // namespace

TDialect::TDialect(IZqDbConnection* connection) : m_connection(connection) {}

TDialect::~TDialect() = default;

QString TDialect::FormatDate(const QString&) const
{
    return notImplemented();
}

QString TDialect::FormatDateTime(const QString&) const
{
    return notImplemented();
}

QString TDialect::Now() const
{
    return notImplemented();
}

QString TDialect::Abs() const
{
    return notImplemented();
}

// Like the other base methods, this throws before it returns anything.
TTargetDatabase TDialect::TargetDatabase() const
{
    notImplemented();
    return tdbAccess;
}

// Returns the allocated key as decimal text, drawn from the SysIdCounter counter for this table
// and key field.
QString TDialect::GetID(const QString& keyField, const QString& table)
{
    return QString::number(
        m_connection->GetConnection()->AllocateKey(TZqADOConnection::SysIdCounter, table, keyField));
}

// Names must match exactly, with case; a name that matches none of the three, such as "sqlite",
// gets the Access dialect.
TDialect* TDialect::Create(const QString& dbmsName, IZqDbConnection* connection)
{
    if (dbmsName == QStringLiteral("MS Jet"))
        return new TAccessDialect(connection);
    if (dbmsName == QStringLiteral("Microsoft SQL Server"))
        return new TMSSQLDialect(connection);
    if (dbmsName == QStringLiteral("SQLite"))
        return new TSQLiteDialect(connection);
    return new TAccessDialect(connection);
}

QString TDialect::FormatDate(const QDate& date) const
{
    return FormatDate(date.toString(QStringLiteral("yyyy-MM-dd")));
}

QString TDialect::FormatDateTime(const QDateTime& value) const
{
    return FormatDateTime(value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// Whitespace-only text counts as blank and yields an unquoted upper-case NULL, unlike the
// lower-case null the date methods return.
QString TDialect::FormatString(const QString& text) const
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("NULL");
    return quoted(text);
}

// SQL Server ------------------------------------------------------------------------------

QString TMSSQLDialect::FormatDate(const QString& text) const
{
    // Only empty text becomes null here; text that reads "null" is quoted like any other.
    return text.isEmpty() ? kNull : quoted(text);
}

// Every text is quoted, even empty text.
QString TMSSQLDialect::FormatDateTime(const QString& text) const
{
    return quoted(text);
}

QString TMSSQLDialect::Now() const
{
    return QStringLiteral("GetDate()");
}

QString TMSSQLDialect::Abs() const
{
    return QStringLiteral("ABS");
}

TTargetDatabase TMSSQLDialect::TargetDatabase() const
{
    return tdbSqlServer;
}

// Access ----------------------------------------------------------------------------------

QString TAccessDialect::FormatDate(const QString& text) const
{
    // Access wants dates between hashes, so yyyy-MM-dd becomes #yyyy-MM-dd#; both empty text and
    // the text "null" stay null.
    if (text == kNull || text.isEmpty())
        return kNull;
    return u'#' + text + u'#';
}

QString TAccessDialect::FormatDateTime(const QString& text) const
{
    // Only the exact text "null" stays null here.
    if (text == kNull)
        return kNull;
    return u'#' + text + u'#';
}

QString TAccessDialect::Now() const
{
    return QStringLiteral("Now()");
}

QString TAccessDialect::Abs() const
{
    return QStringLiteral("ABS");
}

TTargetDatabase TAccessDialect::TargetDatabase() const
{
    return tdbAccess;
}

// SQLite ----------------------------------------------------------------------------------

QString TSQLiteDialect::FormatDate(const QString& text) const
{
    // Both empty text and "null" stay null; other text is quoted like SQL Server.
    if (text == kNull || text.isEmpty())
        return kNull;
    return quoted(text);
}

QString TSQLiteDialect::FormatDateTime(const QString& text) const
{
    if (text == kNull)
        return kNull;
    return quoted(text);
}

QString TSQLiteDialect::Now() const
{
    return QStringLiteral("datetime('now','localtime')");
}

QString TSQLiteDialect::Abs() const
{
    return QStringLiteral("ABS");
}

TTargetDatabase TSQLiteDialect::TargetDatabase() const
{
    return tdbSQLite;
}
