#pragma once

#include "SqlStatement.h"
#include "TRecordValues.h"
#include "datakitcore_export.h"

#include <QList>
#include <QString>

// Insert, update and delete text with one `?` per value. The table and column names come
// from configuration and data sets, so they are checked as plain identifiers (TDbError when
// not); the condition is the caller's text with its own placeholders and values.
class DATAKITCORE_EXPORT TStatementBuilder
{
public:
    TStatementBuilder() = delete;

    // "insert into T(A,B)  values(?,?)"; raises TDbError without columns.
    static SqlStatement Insert(const QString& table, const QList<TColumnParam>& columns);
    // "update T set A=?,B=?" and, with useCondition, " where " + condition.
    static SqlStatement Update(const QString& table, const QList<TColumnParam>& columns, bool useCondition,
                               const QString& condition, const SqlParams& conditionParams);
    // "delete from T where " + condition. With allowWhere, a condition that already begins
    // with the word where follows the table name after one blank instead.
    static SqlStatement Delete(const QString& table, const QString& condition,
                               const SqlParams& conditionParams, bool allowWhere);
    // The statement of a binder's record values, by their kind.
    static SqlStatement Statement(const TRecordValues& record);
};
