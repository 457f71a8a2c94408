/*
 * Reads the first column of a statement through GConnection()->SelectDataSet. Each DataSet is
 * owned by a unique_ptr, so it is freed on every path, exceptions included.
 */
#include "TDbUtils.h"

#include "DataSet.h"

#include <memory>

void TDbUtils::GetDbStrings(const QString& sql, QStringList& strings, const SqlParams& params)
{
    const std::unique_ptr<DataSet> query(GConnection()->SelectDataSet(sql, params));
    // A null data set leaves `strings` as it was, not cleared.
    if (!query)
        return;
    strings.clear();
    for (query->First(); !query->Eof(); query->Next())
        strings << query->Field(0).AsString();
    query->Close();
}

QString TDbUtils::GetFieldValue(const QString& sql, const SqlParams& params)
{
    QString result;
    const std::unique_ptr<DataSet> query(GConnection()->SelectDataSet(sql, params));
    // A null or empty data set gives an empty string.
    if (query && !query->IsEmpty()) {
        query->First();
        result = query->Field(0).AsString();
    }
    return result;
}

QList<TColumnInfo> TDbUtils::TableColumns(const QString& table)
{
    return GConnection()->GetConnection()->TableColumns(table);
}

QString TDbUtils::EscapeLike(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        // "50%_a" becomes "50\%\_a", and a typed backslash is doubled so it cannot escape the
        // character after it.
        if (c == u'%' || c == u'_' || c == u'[' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}
