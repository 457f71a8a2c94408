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

TReportTable::TReportTable(const QStringList& fields, QList<QVariantList>&& rows)
    : m_fields(fields), m_rows(std::move(rows))
{}

namespace {

// A column with more different texts than this among its first rows is not shared.
constexpr int kSharedProbeRows = 4096;
constexpr int kSharedMaxTexts = 1024;

} // namespace

void TReportTable::AppendRows(QList<QVariantList>&& rows)
{
    // A long report repeats a few texts per column (area, category, date) hundreds of
    // thousands of times: equal texts are held once.
    for (QVariantList& row : rows) {
        if (m_shared.size() < row.size())
            m_shared.resize(row.size());
        for (int c = 0; c < row.size(); ++c) {
            SharedTexts& column = m_shared[c];
            if (column.off || row[c].typeId() != QMetaType::QString)
                continue;
            const auto it = column.texts.constFind(row[c].toString());
            if (it != column.texts.constEnd())
                row[c] = *it;
            else
                column.texts.insert(row[c].toString(), row[c]);
            ++column.seen;
            if ((column.seen == kSharedProbeRows && column.texts.size() > kSharedMaxTexts) ||
                column.texts.size() > kSharedMaxTexts * 64) {
                column.off = true;
                column.texts = {};
            }
        }
    }
    if (m_rows.isEmpty())
        m_rows = std::move(rows);
    else
        m_rows.append(std::move(rows));
}

TReportTable TReportTable::FromValues(const QVariantMap& values)
{
    return TReportTable(values.keys(), {values.values()});
}

QVariant TReportTable::Value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row].value(column);
}
