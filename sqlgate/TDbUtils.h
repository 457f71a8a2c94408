#pragma once

#include "IZqDbConnection.h"
#include "TZqADOConnection.h"
#include "sqlgate_export.h"

#include <QList>
#include <QString>
#include <QStringList>

// Reads a statement's first column through GConnection(); errors pass to the caller.
class SQLGATE_EXPORT TDbUtils
{
public:
    TDbUtils() = delete;

    // Replaces `strings` by the first column of every row.
    static void GetDbStrings(const QString& sql, QStringList& strings, const SqlParams& params = {});
    // First column of the first row as text; empty without a row.
    static QString GetFieldValue(const QString& sql, const SqlParams& params = {});
    // The declared columns of a table (name, declared type, ...) as the schema wrote them.
    static QList<TColumnInfo> TableColumns(const QString& table);
    // The value with "%", "_", "[" and "\" escaped by "\", for "like ? escape '\'": a typed
    // text that matches only itself.
    static QString EscapeLike(const QString& value);
};
