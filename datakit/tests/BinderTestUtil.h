#pragma once

#include "SqlStatement.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TStatementBuilder.h"
#include "TestSql.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>
#include <QVariant>

// The statement of what a binder gathered, as the writes beneath the windows build it.
template <typename Binder> SqlStatement StatementOf(Binder& binder)
{
    return TStatementBuilder::Statement(binder.RecordValues());
}

// Bound values as one readable line: NULL, numbers as they are, text in single quotes.
inline QString DescribeParams(const SqlParams& params)
{
    QStringList parts;
    for (const QVariant& value : params) {
        if (value.isNull())
            parts << QStringLiteral("NULL");
        else if (value.typeId() == QMetaType::QString)
            parts << u'\'' + value.toString() + u'\'';
        else
            parts << value.toString();
    }
    return parts.join(QStringLiteral(" | "));
}

// One stored row as text: NULL or the value.
inline QString StoredRow(TDBAction& db, const QString& sql, const SqlParams& params = {})
{
    const auto query = db.Query(sql, params);
    if (!query->next())
        return QStringLiteral("<no row>");
    QStringList parts;
    const int count = query->record().count();
    for (int i = 0; i < count; ++i)
        parts << (query->value(i).isNull() ? QStringLiteral("NULL") : query->value(i).toString());
    return parts.join(QStringLiteral(" | "));
}
