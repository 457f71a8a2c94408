/*
 * Turns a binder's gathered record values into SQL text with one `?` per value, plus the list of
 * values to bind in placeholder order. `Statement` picks `Insert`, `Update` or `Delete` by the
 * record's kind. Each builder checks the table name, and `Insert` and `Update` also check every
 * column name, before any text is built, so a bad name raises `TDbError` and no statement comes
 * back. The condition text and its parameters pass through as the caller wrote them.
 */
#include "TStatementBuilder.h"

#include "TDbError.h"
#include "TZqADOConnection.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Shared by `Insert` and `Update`. `CheckIdentifier` raises on a bad table or column name. An
// empty column list raises too, since "insert into T()" or "update T set" would be no statement.
void requireColumns(const QString& table, const QList<TColumnParam>& columns)
{
    TZqADOConnection::CheckIdentifier(table);
    if (columns.isEmpty())
        throw TDbError(QStringLiteral("没有可保存的字段值: %1").arg(table));
    for (const TColumnParam& column : columns)
        TZqADOConnection::CheckIdentifier(column.name);
}

} // namespace

SqlStatement TStatementBuilder::Insert(const QString& table, const QList<TColumnParam>& columns)
{
    requireColumns(table, columns);
    QStringList names;
    QStringList marks;
    SqlStatement statement;
    for (const TColumnParam& column : columns) {
        names << column.name;
        marks << QStringLiteral("?");
        statement.Params << column.value;
    }
    // Two columns A and B on table T give "insert into T(A,B)  values(?,?)", with Params holding
    // A's value and then B's, in list order.
    statement.Text = QStringLiteral("insert into ") + table + u'(' + names.join(u',') +
                     QStringLiteral(")  values(") + marks.join(u',') + u')';
    return statement;
}

SqlStatement TStatementBuilder::Update(const QString& table, const QList<TColumnParam>& columns,
                                       bool useCondition, const QString& condition,
                                       const SqlParams& conditionParams)
{
    requireColumns(table, columns);
    QStringList sets;
    SqlStatement statement;
    for (const TColumnParam& column : columns) {
        sets << column.name + QStringLiteral("=?");
        statement.Params << column.value;
    }
    statement.Text = QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(u',');
    // Set values are bound first and condition values after them, matching the order of their `?`
    // marks. For example, "update T set A=? where id=?" binds [a, id]. With `useCondition` off,
    // neither the where clause nor `conditionParams` is added.
    if (useCondition) {
        statement.Text += QStringLiteral(" where ") + condition;
        statement.Params << conditionParams;
    }
    return statement;
}

SqlStatement TStatementBuilder::Delete(const QString& table, const QString& condition,
                                       const SqlParams& conditionParams, bool allowWhere)
{
    TZqADOConnection::CheckIdentifier(table);
    // Built once and shared by every call. The `\b` keeps a condition such as "wherever=1" from
    // counting as one that already begins with the word where. Leading blanks and any letter case
    // still match.
    static const QRegularExpression leadingWhere(QStringLiteral("^\\s*where\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    SqlStatement statement;
    // Without `allowWhere`, " where " is always put before the condition, whatever the condition
    // begins with.
    if (allowWhere && leadingWhere.match(condition).hasMatch())
        statement.Text = QStringLiteral("delete from ") + table + u' ' + condition;
    else
        statement.Text = QStringLiteral("delete from ") + table + QStringLiteral(" where ") + condition;
    // A delete binds no column values, so its parameters are exactly the condition's.
    statement.Params = conditionParams;
    return statement;
}

// A kind outside the three cases also leaves the switch and ends as an insert.
SqlStatement TStatementBuilder::Statement(const TRecordValues& record)
{
    switch (record.kind) {
    case TRecordValues::Delete:
        return Delete(record.table, record.condition, record.conditionParams,
                      record.conditionMayBeginWithWhere);
    case TRecordValues::Update:
        return Update(record.table, record.columns, record.useCondition, record.condition,
                      record.conditionParams);
    case TRecordValues::Insert:
        break;
    }
    return Insert(record.table, record.columns);
}
