#pragma once

#include "sqlgate_export.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>

class DataSet;

// A grid's view of a data set. It shows the rows read so far and lets the view read more
// as it scrolls, so a list of hundreds of thousands of rows opens at once. Once the count is
// known it holds every row of the list, so the scroll bar and Ctrl+End reach its end: rows not
// read yet show empty until their page has been read beside the window (DataSet::FarValue).
class SQLGATE_EXPORT DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
    // Rows read from the database so far (rowCount counts the rows not read yet once the count is
    // known): what a wait for the whole list shows as its progress.
    Q_PROPERTY(int rowsRead READ RowsRead)
public:
    explicit DataSetModel(DataSet* dataset = nullptr, QObject* parent = nullptr);

    void SetDataSet(DataSet* dataset);
    DataSet* Source() const { return m_dataset; }
    // Caption of a field's column (the field name when none is set).
    void SetCaption(const QString& field, const QString& caption);
    // Rows read per step when the view asks for more.
    void SetBatchSize(int rows) { m_batch = qMax(1, rows); }
    int RowsRead() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void Reset();
    void RowsArrived();
    void CountKnown(int count);
    void RowsChanged(int first, int last);

    QPointer<DataSet> m_dataset;
    QHash<QString, QString> m_captions; // upper-case field name -> caption
    int m_rows = 0;
    int m_columns = 0;
    int m_batch = 256;
    bool m_inserting = false;
    bool m_removing = false;
    // Every row of the list is counted in m_rows, also the rows not read yet.
    bool m_whole = false;
};
