#pragma once

#include "sqlgate_export.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class IZqDbConnection;

// Database engines a dialect can speak for. Only tdbSqlServer (6), tdbAccess (9) and the
// embedded engine tdbSQLite (13) are ever produced.
enum TTargetDatabase : int {
    tdbOracle,
    tdbOracle80,
    tdbOracle8i,
    tdbOracle9i,
    tdbOracle10g,
    tdbOracle11i,
    tdbSqlServer,
    tdbSqlServer2000,
    tdbSqlServer2005,
    tdbAccess,
    tdbAccess2000,
    tdbAccess2003,
    tdbAccess2007,
    tdbSQLite
};

// Turns dates, strings and the current time into SQL text for one engine, and draws
// keys from the ZQS_SYS_ID counters. The base class implements no literal format.
class SQLGATE_EXPORT TDialect
{
public:
    explicit TDialect(IZqDbConnection* connection);
    virtual ~TDialect();

    virtual QString FormatDate(const QString& text) const;
    virtual QString FormatDateTime(const QString& text) const;
    virtual QString Now() const;
    virtual QString Abs() const;
    virtual TTargetDatabase TargetDatabase() const;
    // New key of `table`.`keyField`, counted in ZQS_SYS_ID (names stored upper-case).
    virtual QString GetID(const QString& keyField, const QString& table);

    // yyyy-MM-dd, then the text form above.
    QString FormatDate(const QDate& date) const;
    // yyyy-MM-dd HH:mm:ss, then the text form above.
    QString FormatDateTime(const QDateTime& value) const;
    // NULL for blank text, otherwise the text quoted with inner quotes doubled.
    QString FormatString(const QString& text) const;

    IZqDbConnection* Connection() const { return m_connection; }

    // The dialect for a DBMS name: "MS Jet" Access, "Microsoft SQL Server" SQL Server,
    // "SQLite" the embedded engine, any other name Access.
    static TDialect* Create(const QString& dbmsName, IZqDbConnection* connection);

private:
    IZqDbConnection* m_connection;
};

class SQLGATE_EXPORT TMSSQLDialect : public TDialect
{
public:
    using TDialect::FormatDate;
    using TDialect::FormatDateTime;
    using TDialect::TDialect;
    QString FormatDate(const QString& text) const override;
    QString FormatDateTime(const QString& text) const override;
    QString Now() const override;
    QString Abs() const override;
    TTargetDatabase TargetDatabase() const override;
};

class SQLGATE_EXPORT TAccessDialect : public TDialect
{
public:
    using TDialect::FormatDate;
    using TDialect::FormatDateTime;
    using TDialect::TDialect;
    QString FormatDate(const QString& text) const override;
    QString FormatDateTime(const QString& text) const override;
    QString Now() const override;
    QString Abs() const override;
    TTargetDatabase TargetDatabase() const override;
};

// The embedded engine: ISO text literals in single quotes, local time from SQLite.
class SQLGATE_EXPORT TSQLiteDialect : public TDialect
{
public:
    using TDialect::FormatDate;
    using TDialect::FormatDateTime;
    using TDialect::TDialect;
    QString FormatDate(const QString& text) const override;
    QString FormatDateTime(const QString& text) const override;
    QString Now() const override;
    QString Abs() const override;
    TTargetDatabase TargetDatabase() const override;
};
