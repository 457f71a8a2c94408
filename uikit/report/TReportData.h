#pragma once

#include "uikitreport_export.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <deque>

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

// Rows held in memory: a report's datasets, the user dataset of a report (one row of named
// values) and fixtures. A report of half a million rows is held column by column: a kind and
// eight bytes per cell, texts that repeat once per column, other texts one after another in
// large blocks; Value gives the cell back as it was appended.
class UIKITREPORT_EXPORT TReportTable : public IReportDataSet
{
public:
    TReportTable() = default;
    explicit TReportTable(const QStringList& fields, const QList<QVariantList>& rows = {});
    // Each row is let go of once it is held, so a big result is not held twice.
    TReportTable(const QStringList& fields, QList<QVariantList>&& rows);
    // One row whose fields are the map's keys.
    static TReportTable FromValues(const QVariantMap& values);

    void AppendRow(const QVariantList& row);
    // Rows that arrive in batches: the table is incomplete until SetComplete.
    void AppendRows(QList<QVariantList>&& rows);
    void SetFields(const QStringList& fields) { m_fields = fields; }
    void SetComplete(bool complete) { m_complete = complete; }
    bool Complete() const override { return m_complete; }

    QStringList FieldNames() const override { return m_fields; }
    int RowCount() const override { return m_rowCount; }
    QVariant Value(int row, int column) const override;

private:
    // The cells of a run of rows: blocks of a fixed size, so that a growing table never moves
    // what it holds.
    static constexpr int kCellBits = 12;
    struct Cells
    {
        char kinds[1 << kCellBits];
        qint64 values[1 << kCellBits]; // the number, or where the text or value is
    };
    struct Column
    {
        std::deque<Cells> cells;
        QList<QVariant> pool;          // texts that repeat, and values of other types
        QHash<QString, qint64> shared; // text -> place in the pool, while the column repeats texts
        int seen = 0;
        bool sharingOff = false;
    };
    void AddColumn();
    // Where a text lies in the blocks, packed into eight bytes.
    qint64 StoreText(const QString& text);

    QStringList m_fields;
    QList<Column> m_columns;
    QList<QString> m_texts; // blocks of characters
    int m_rowCount = 0;
    bool m_complete = true;
};
