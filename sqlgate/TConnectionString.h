#pragma once

#include "sqlgate_export.h"

#include <QList>
#include <QPair>
#include <QString>

// The ADO-style connection text "key=value;..." kept in Config/App.ini, and the ODBC
// text that reaches SQL Server through FreeTDS. Values holding ';', quotes or outer
// blanks are quoted, so no value can add an attribute of its own.
class SQLGATE_EXPORT TConnectionString
{
public:
    TConnectionString() = delete;

    using Entries = QList<QPair<QString, QString>>;

    static Entries Parse(const QString& text);
    // Value of `key` (ignoring case); empty when missing.
    static QString Value(const QString& text, const QString& key);
    static QString Build(const Entries& entries);
    // A value quoted by the ADO rules where it needs quoting.
    static QString Quote(const QString& value);

    // The string the database dialog stores for a SQL Server.
    static QString SqlServer(const QString& server, const QString& login, const QString& password,
                             const QString& catalog = QStringLiteral("master"));
    // The string of the embedded database file (relative to the program folder or absolute).
    static QString Embedded(const QString& file);

    enum Kind { Empty, EmbeddedKind, SqlServerKind, JetKind, UnknownKind };
    static Kind KindOf(const QString& text);

    // The QODBC text for the FreeTDS driver from an ADO SQL Server string.
    static QString OdbcText(const QString& adoText);
    // An ODBC attribute value in braces, closing braces doubled.
    static QString QuoteOdbc(const QString& value);
};
