/*
 * Helpers for the materials operations: they turn the clerk's typed counts and amounts into
 * values, give dates their bound form, draw new keys through the database dialect, and write a row
 * by insert or conditioned update from parallel column and value lists.
 */
#include "TQcRules.h"

#include "CableDb.h"
#include "DateFormats.h"
#include "TDialect.h"
#include "TRefusal.h"

#include <QRegularExpression>

namespace TQcRules {

std::optional<qint64> Count(const QString& text)
{
    // The pattern allows at most ten digits, so "9999999999" still matches and is then rejected by
    // the range test. " 7 " is trimmed and gives 7.
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d{1,10}$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch())
        return std::nullopt;
    const qint64 value = trimmed.toLongLong();
    if (value > kLargestCount || value < -kLargestCount)
        return std::nullopt;
    return value;
}

std::optional<Money> Amount(const QString& text)
{
    return Money::Parse(text.trimmed());
}

QVariant DateValue(const QDate& date)
{
    return date.isValid() ? QVariant(DateFormats::DateText(date)) : QVariant();
}

QString RequiredDate(const QDate& date, const QString& field)
{
    if (!date.isValid())
        throw TRefusal(QStringLiteral("对不起，【") + field + QStringLiteral("】不能为空！"));
    return DateFormats::DateText(date);
}

qint64 NewKey(const QString& keyField, const QString& table)
{
    return CableDb().GetDialect()->GetID(keyField, table).toLongLong();
}

void WriteRow(const QString& table, const QString& key, qint64 id, bool adding, const QStringList& columns,
              SqlParams values, const QString& condition)
{
    // The id is appended last. An insert places the key column after the others, hence one more
    // placeholder than there are columns. An update binds the id to the where clause, e.g. columns
    // A,B give "set A=?,B=? where K=?".
    values << id;
    if (adding)
        CableDb().Run(QStringLiteral("insert into %1 (%2,%3) values (%4)")
                          .arg(table, columns.join(u','), key,
                               QStringList(columns.size() + 1, QStringLiteral("?")).join(u',')),
                      values);
    else
        CableDb().Run(QStringLiteral("update %1 set %2=? where %3=?%4")
                          .arg(table, columns.join(QStringLiteral("=?,")), key,
                               condition.isEmpty() ? QString() : QStringLiteral(" and ") + condition),
                      values);
}

bool Exists(const QString& sql, const QVariant& key)
{
    // No row gives an invalid QVariant, hence false.
    return CableDb().Scalar(sql, {key}).isValid();
}

} // namespace TQcRules
