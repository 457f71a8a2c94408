#pragma once

#include "IZqDbConnection.h"
#include "Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Checks the materials operations share; used only inside this library.
namespace TQcRules {

// The largest count an INTEGER column of the store holds.
inline constexpr qint64 kLargestCount = 2'147'483'647;

// A whole number typed by the clerk (within the columns' range); none when it is not one.
std::optional<qint64> Count(const QString& text);
// An amount typed by the clerk (two decimals at most); none when it is not one.
std::optional<Money> Amount(const QString& text);
// A date to bind: null when there is none.
QVariant DateValue(const QDate& date);
// A date that must be given, as stored; refused naming the field when it is missing.
QString RequiredDate(const QDate& date, const QString& field);
// A new key of the table, drawn inside the caller's transaction.
qint64 NewKey(const QString& keyField, const QString& table);
// Writes the columns of a new row under its key, or of the row of the key (when `condition`
// is given, only while it holds).
void WriteRow(const QString& table, const QString& key, qint64 id, bool adding, const QStringList& columns,
              SqlParams values, const QString& condition = QString());
// True when the statement finds a row.
bool Exists(const QString& sql, const QVariant& key);

} // namespace TQcRules
