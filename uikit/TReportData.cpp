/*
 * Finds fields by name for any dataset and provides a dataset that keeps its field names and rows
 * in memory exactly as given, with bounds-checked cell reads.
 */
#include "TReportData.h"

IReportDataSet::~IReportDataSet() = default;

int IReportDataSet::FieldIndex(const QString& name) const
{
    const QStringList fields = FieldNames();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TReportTable::TReportTable(const QStringList& fields, const QList<QVariantList>& rows)
    : m_fields(fields), m_rows(rows)
{}

TReportTable TReportTable::FromValues(const QVariantMap& values)
{
    // QVariantMap keeps its keys sorted, so keys() and values() line up; a map {b: 2, a: 1} gives
    // fields a, b and the single row 1, 2.
    return TReportTable(values.keys(), {values.values()});
}

QVariant TReportTable::Value(int row, int column) const
{
    // A row outside the table gives an invalid QVariant, and QList::value does the same for a
    // column outside the row.
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row].value(column);
}
