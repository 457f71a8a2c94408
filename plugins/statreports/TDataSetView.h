#pragma once

#include "TReportData.h"

class DataSet;

// A report query as the report engine reads it: rows are fetched from the query on demand.
class TDataSetView : public IReportDataSet
{
public:
    explicit TDataSetView(const DataSet* query) : m_query(query) {}

    QStringList FieldNames() const override;
    int RowCount() const override;
    QVariant Value(int row, int column) const override;

private:
    const DataSet* m_query;
};
