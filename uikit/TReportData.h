#pragma once

#include "uikit_export.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// A named dataset as the report engine sees it: fields and rows by number. The engine reads
// rows in order; an implementation may fetch them on demand.
class UIKIT_EXPORT IReportDataSet
{
public:
    virtual ~IReportDataSet();

    virtual QStringList FieldNames() const = 0;
    virtual int RowCount() const = 0;
    virtual QVariant Value(int row, int column) const = 0;

    // Ignores case; -1 when the field is missing.
    int FieldIndex(const QString& name) const;
};

// Rows held in memory: the user dataset of a report (one row of named values) and fixtures.
class UIKIT_EXPORT TReportTable : public IReportDataSet
{
public:
    TReportTable() = default;
    explicit TReportTable(const QStringList& fields, const QList<QVariantList>& rows = {});
    // One row whose fields are the map's keys.
    static TReportTable FromValues(const QVariantMap& values);

    void AppendRow(const QVariantList& row) { m_rows.append(row); }

    QStringList FieldNames() const override { return m_fields; }
    int RowCount() const override { return int(m_rows.size()); }
    QVariant Value(int row, int column) const override;

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
};
