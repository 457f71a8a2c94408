/*
 * Adapts a DataSet to a Qt table model. SetDataSet routes the data set's signals into Reset,
 * RowsArrived, CountKnown and RowsChanged, which keep m_rows and m_columns in step inside the
 * begin/end pairs that views rely on. Rows grow as fetchMore asks for m_batch more rows and
 * RowsFetched or RowAppended arrive. Once CountKnown finds that far rows can be read, m_whole is
 * set and m_rows jumps to the full count, and unread rows are answered through FarValue.
 * m_inserting blocks nested insertions, and m_removing pairs a RowAboutToBeRemoved with its
 * RowRemoved.
 */
#include "DataSetModel.h"

#include "DataSet.h"

DataSetModel::DataSetModel(DataSet* dataset, QObject* parent) : QAbstractTableModel(parent)
{
    SetDataSet(dataset);
}

void DataSetModel::SetDataSet(DataSet* dataset)
{
    // Cuts every link from the previous data set to this model; m_dataset is a QPointer, so this
    // is skipped when that set is already gone.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (dataset) {
        connect(dataset, &DataSet::Opened, this, &DataSetModel::Reset);
        connect(dataset, &DataSet::Closed, this, &DataSetModel::Reset);
        connect(dataset, &DataSet::RowsFetched, this, &DataSetModel::RowsArrived);
        // RowsFetched feeds two slots: one inserts the new rows, the other reports fresh values
        // for rows already counted while m_whole.
        connect(dataset, &DataSet::RowsFetched, this, &DataSetModel::RowsChanged);
        connect(dataset, &DataSet::FarRowsRead, this, &DataSetModel::RowsChanged);
        connect(dataset, &DataSet::CountKnown, this, &DataSetModel::CountKnown);
        connect(dataset, &DataSet::RowAppended, this, &DataSetModel::RowsArrived);
        connect(dataset, &DataSet::RowChanged, this, [this](int row) {
            // A change beyond m_rows is not reported; the view gets that row's values when the row
            // is inserted.
            if (row < m_rows)
                emit dataChanged(index(row, 0), index(row, qMax(0, m_columns - 1)));
        });
        connect(dataset, &DataSet::RowAboutToBeRemoved, this, [this](int row) {
            // Remembers whether beginRemoveRows was called, so RowRemoved ends only a removal that
            // began; a row beyond m_rows leaves without notice.
            m_removing = row < m_rows;
            if (m_removing)
                beginRemoveRows(QModelIndex(), row, row);
        });
        connect(dataset, &DataSet::RowRemoved, this, [this](int) {
            if (!m_removing)
                return;
            m_removing = false;
            --m_rows;
            endRemoveRows();
        });
        // After the set is destroyed the QPointer is null, so Reset empties the model.
        connect(dataset, &QObject::destroyed, this, &DataSetModel::Reset);
    }
    // Takes the new set's current rows and columns even when it sends no signal.
    Reset();
}

void DataSetModel::SetCaption(const QString& field, const QString& caption)
{
    // Keys are upper case, so "name" and "NAME" share a caption and headerData finds it for any
    // case.
    m_captions.insert(field.toUpper(), caption);
    if (m_columns > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

void DataSetModel::Reset()
{
    const bool wasInserting = m_inserting;
    // A fetchMore made by views while they react to the reset is ignored; the old flag is restored
    // afterwards, so a Reset inside the RowsArrived loop keeps that loop's guard.
    m_inserting = true;
    beginResetModel();
    const bool live = m_dataset && m_dataset->Active();
    // The whole-list state is dropped, so rows fall back to the fetched count until CountKnown
    // comes again.
    m_whole = false;
    m_rows = live ? m_dataset->FetchedCount() : 0;
    m_columns = live ? m_dataset->FieldCount() : 0;
    endResetModel();
    m_inserting = wasInserting;
    if (!m_inserting)
        RowsArrived();
}

void DataSetModel::RowsArrived()
{
    // Views may ask for more rows while they handle an insertion; those rows are taken
    // up by this loop instead of nesting a second insertion.
    if (m_inserting)
        return;
    m_inserting = true;
    // With m_rows 256 and FetchedCount 512, one pair inserts rows 256 to 511; while m_whole holds
    // more rows than were fetched, nothing is inserted.
    while (m_dataset && m_dataset->FetchedCount() > m_rows) {
        const int total = m_dataset->FetchedCount();
        beginInsertRows(QModelIndex(), m_rows, total - 1);
        m_rows = total;
        endInsertRows();
    }
    m_inserting = false;
}

void DataSetModel::CountKnown(int count)
{
    // Skipped while an insertion or removal is in progress, so m_rows cannot change between its
    // begin and end.
    if (!m_dataset || !m_dataset->Active() || m_inserting || m_removing)
        return;
    // Only the first switch to the whole list needs far reads; after that each count resizes the
    // model.
    if (!m_whole && !m_dataset->CanReadFarRows())
        return;
    m_whole = true;
    // Never fewer than the rows already read: a count of 1000 with 1200 fetched gives 1200.
    const int rows = qMax(count, m_dataset->FetchedCount());
    if (rows > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
}

void DataSetModel::RowsChanged(int first, int last)
{
    // Rows counted before they were read now have their values.
    last = qMin(last, m_rows - 1);
    if (m_whole && first <= last && m_columns > 0)
        emit dataChanged(index(first, 0), index(last, m_columns - 1));
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!m_dataset || !index.isValid() || index.row() >= m_rows || index.column() >= m_columns)
        return QVariant();
    bool held = true;
    // Fetched rows are read directly; beyond them FarValue sets held to false until that row's
    // page has been read.
    const QVariant value = index.row() < m_dataset->FetchedCount()
                               ? m_dataset->RowValue(index.row(), index.column())
                               : m_dataset->FarValue(index.row(), index.column(), &held);
    if (!held)
        return QVariant(); // shown once its page is there
    switch (role) {
    case Qt::DisplayRole:
        if (value.typeId() == QMetaType::QByteArray)
            return QVariant(); // a blob has no text to show
        return TField(QString(), value).AsString();
    case Qt::EditRole:
        return value;
    case Qt::TextAlignmentRole:
        // Numbers are right-aligned and other types keep the view's default.
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return QVariant();
        }
    default:
        return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    if (!m_dataset || section < 0 || section >= m_columns)
        return QVariant();
    const QString field = m_dataset->FieldName(section);
    // Falls back to the field name when no caption is set.
    return m_captions.value(field.toUpper(), field);
}

int DataSetModel::RowsRead() const
{
    // Counts fetched rows, not m_rows, which may include unread rows.
    return m_dataset && m_dataset->Active() ? m_dataset->FetchedCount() : 0;
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_dataset && m_dataset->Active() && !m_dataset->AllFetched();
}

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    // Does nothing during a reset or insertion, so no second batch is requested from inside a
    // notification.
    if (!m_inserting && canFetchMore(parent))
        m_dataset->RequestMore(m_batch);
}
