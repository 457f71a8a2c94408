#pragma once

#include "uikitreport_export.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// A named dataset as the report engine sees it: fields and rows by number. The engine reads
// rows in order; an implementation may fetch them on demand.
class UIKITREPORT_EXPORT IReportDataSet
{
public:
    virtual ~IReportDataSet();

    virtual QStringList FieldNames() const = 0;
    virtual int RowCount() const = 0;
    virtual QVariant Value(int row, int column) const = 0;
    // False while rows are still arriving: the engine lays out only pages whose rows are all there.
    virtual bool Complete() const { return true; }

    // Ignores case; -1 when the field is missing.
    int FieldIndex(const QString& name) const;
};

// Rows held in memory: the user dataset of a report (one row of named values) and fixtures.
class UIKITREPORT_EXPORT TReportTable : public IReportDataSet
{
public:
    TReportTable() = default;
    explicit TReportTable(const QStringList& fields, const QList<QVariantList>& rows = {});
    TReportTable(const QStringList& fields, QList<QVariantList>&& rows);
    // One row whose fields are the map's keys.
    static TReportTable FromValues(const QVariantMap& values);

    void AppendRow(const QVariantList& row) { m_rows.append(row); }
    // Rows that arrive in batches: the table is incomplete until SetComplete.
    void AppendRows(QList<QVariantList>&& rows);
    void SetFields(const QStringList& fields) { m_fields = fields; }
    void SetComplete(bool complete) { m_complete = complete; }
    bool Complete() const override { return m_complete; }

    QStringList FieldNames() const override { return m_fields; }
    int RowCount() const override { return int(m_rows.size()); }
    QVariant Value(int row, int column) const override;

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
    bool m_complete = true;
    // The texts of a column seen so far, while the column keeps repeating them.
    struct SharedTexts
    {
        QHash<QString, QVariant> texts;
        int seen = 0;
        bool off = false;
    };
    QList<SharedTexts> m_shared;
};
