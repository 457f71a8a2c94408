/*
 * Reads a DataSet for the report engine, giving no fields, no rows and null values while the query
 * is closed.
 */
#include "TDataSetView.h"

#include "DataSet.h"

QStringList TDataSetView::FieldNames() const
{
    return m_query->Active() ? m_query->FieldNames() : QStringList();
}

int TDataSetView::RowCount() const
{
    if (!m_query->Active())
        return 0;
    // Every row is fetched first, so the count covers the whole result.
    m_query->FetchAll();
    return m_query->FetchedCount();
}

QVariant TDataSetView::Value(int row, int column) const
{
    return m_query->Active() ? m_query->RowValue(row, column) : QVariant();
}
