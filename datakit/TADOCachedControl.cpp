/*
 * Keeps one master record's detail rows in memory as value lists, each marked unchanged, inserted
 * or modified, together with the keys of deleted rows. InitData reads the rows from the select and
 * keeps a copy for CancelUpdates. The editing calls change the rows and emit RowsChanged or
 * ValueChanged, which the nested RowsModel turns into grid resets or single-cell updates.
 * ApplyUpdates passes PendingRows to TCachedRowsStore, and MarkSaved runs from its callback to
 * make the applied rows the new copy. A current-row index drives Value, SetValue and DeleteRow,
 * and it is -1 when there are no rows.
 */
#include "TADOCachedControl.h"

#include "TADOCachedForm.h"
#include "TCachedRowsStore.h"
#include "TDBAction.h"
#include "TDbError.h"

#include <memory>

// A table view over the control's rows that holds no copy and reads through the control on every
// call.
class TADOCachedControl::RowsModel : public QAbstractTableModel
{
public:
    explicit RowsModel(TADOCachedControl* control) : QAbstractTableModel(control), m_control(control)
    {
        // Any row-level change resets the whole model, so views ask again for the row and column
        // counts.
        connect(control, &TADOCachedControl::RowsChanged, this, [this] {
            beginResetModel();
            endResetModel();
        });
        // One cell: the grid keeps its editor, which a reset would take from under it.
        connect(control, &TADOCachedControl::ValueChanged, this,
                [this](int row, int column) { emit dataChanged(index(row, column), index(row, column)); });
    }
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : m_control->RecordCount();
    }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(m_control->FieldNames().size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        return m_control->RowValue(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        if (orientation == Qt::Vertical)
            return section + 1;
        const QString field = m_control->FieldNames().value(section);
        // Captions are stored under the upper-cased name, so this lookup ignores case, and a field
        // without a caption shows its own name.
        return m_control->m_captions.value(field.toUpper(), field);
    }

private:
    TADOCachedControl* m_control;
};

TADOCachedControl::TADOCachedControl(QObject* owner) : QObject(owner) {}

TADOCachedControl::~TADOCachedControl() = default;

void TADOCachedControl::InitData(const QString& masterKey, const QString& myTbName, const QString& myIdName,
                                 const QString& sql, const SqlParams& params)
{
    m_masterKey = masterKey;
    m_tbName = myTbName;
    m_idName = myIdName;
    m_source.SetConnection(CurDBAction);
    m_source.SetSQL(sql, params);
    m_source.Open();
    m_fields = m_source.FieldNames();
    m_rows.clear();
    // The key column is found by name with case ignored; when the select lacks it, column 0 serves
    // as each row's original key.
    const int keyColumn = m_source.FieldIndex(m_idName);
    for (m_source.First(); !m_source.Eof(); m_source.Next()) {
        Row row;
        for (int column = 0; column < m_fields.size(); ++column)
            row.values << m_source.Field(column).Value();
        row.originalKey = row.values.value(keyColumn >= 0 ? keyColumn : 0);
        m_rows << row;
    }
    // This copy is what CancelUpdates restores and what MarkSaved replaces.
    m_readRows = m_rows;
    m_deletedKeys.clear();
    m_current = m_rows.isEmpty() ? -1 : 0;
    Changed();
}

void TADOCachedControl::AddData(const FormFactory& form)
{
    // The dialog's SubmitForm appends the row; the renumbering runs whatever the dialog returned.
    TADOCachedForm::ShowForm(form, this, caAdd);
    if (!m_xhField.isEmpty())
        SetXh(m_xhField);
}

void TADOCachedControl::EditData(const FormFactory& form)
{
    if (IsEmpty())
        return;
    const int current = m_current;
    TADOCachedForm::ShowForm(form, this, caEdit);
    // Makes the row that was current before the dialog current again; if that row no longer
    // exists, MoveTo leaves the index as it is.
    MoveTo(current);
}

void TADOCachedControl::DelData()
{
    if (IsEmpty())
        return;
    DeleteRow();
    // Deleting leaves a gap in the sequence, so the rows are renumbered.
    if (!m_xhField.isEmpty())
        SetXh(m_xhField);
}

void TADOCachedControl::SetXh(const QString& fieldName)
{
    const int column = RequireField(fieldName);
    for (int row = 0; row < m_rows.size(); ++row) {
        const QVariant xh = m_rows.at(row).values.value(column);
        // Only cells that differ are written, so rows already in order stay Unchanged; with 1, 3,
        // 4, only the second and third rows become 2 and 3 and are marked Modified.
        if (xh.isNull() || xh.toLongLong() != row + 1)
            WriteValue(row, column, row + 1);
    }
    Changed(); // one reset of the grid for all the renumbered rows
}

int TADOCachedControl::AppendRow(const QVariantHash& values)
{
    // Columns 0 and 1 are filled below, so fewer than two fields means no select has been read.
    if (m_fields.size() < 2)
        throw TDbError(QStringLiteral("明细数据没有打开。"));
    Row row;
    row.state = Inserted;
    for (int column = 0; column < m_fields.size(); ++column)
        row.values << QVariant();
    row.values[0] = CurDBAction->GetTbId(m_tbName, m_idName).toLongLong();
    row.values[1] = m_masterKey;
    // The caller's values are placed by field name with case ignored and can override both keys;
    // an unknown name throws before the row is added.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row.values[RequireField(it.key())] = it.value();
    m_rows << row;
    // The new row becomes current, so SetValue calls that follow fill it.
    m_current = int(m_rows.size()) - 1;
    Changed();
    return m_current;
}

void TADOCachedControl::SetValue(const QString& field, const QVariant& value)
{
    if (Eof())
        throw TDbError(QStringLiteral("没有当前明细行。"));
    SetRowValue(m_current, field, value);
}

void TADOCachedControl::SetRowValue(int row, const QString& field, const QVariant& value)
{
    const int column = RequireField(field);
    WriteValue(row, column, value);
    // Only a cell change is signalled, so a grid keeps its open editor.
    emit ValueChanged(row, column);
}

void TADOCachedControl::WriteValue(int row, int column, const QVariant& value)
{
    // The row and column must be valid indexes, because nothing here checks them.
    Row& target = m_rows[row];
    target.values[column] = value;
    // An Inserted row stays Inserted after edits, so it is still written as an insert.
    if (target.state == Unchanged)
        target.state = Modified;
}

void TADOCachedControl::DeleteRow()
{
    if (Eof())
        return;
    const Row row = m_rows.takeAt(m_current);
    // Only rows that came from the table leave a key to delete; a row inserted in memory simply
    // disappears.
    if (row.state != Inserted)
        m_deletedKeys << row.originalKey;
    // Deleting the last row moves the index back to the new last row, or to -1 when no rows
    // remain.
    if (m_current >= m_rows.size())
        m_current = int(m_rows.size()) - 1;
    Changed();
}

bool TADOCachedControl::MoveTo(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    m_current = row;
    return true;
}

void TADOCachedControl::Next()
{
    // Stops one past the last row, where Eof becomes true; with no current row it does nothing.
    if (m_current >= 0 && m_current < m_rows.size())
        ++m_current;
}

int TADOCachedControl::FieldIndex(const QString& field) const
{
    for (int column = 0; column < m_fields.size(); ++column) {
        if (m_fields.at(column).compare(field, Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}

int TADOCachedControl::RequireField(const QString& field) const
{
    const int column = FieldIndex(field);
    // An unknown field raises TDbError instead of returning -1.
    if (column < 0)
        throw TDbError(QStringLiteral("明细数据没有字段 %1。").arg(field));
    return column;
}

QVariant TADOCachedControl::Value(const QString& field) const
{
    // With no current row the result is null, but an unknown field still throws.
    if (Eof())
        return QVariant();
    return m_rows.at(m_current).values.value(RequireField(field));
}

QVariant TADOCachedControl::RowValue(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    return m_rows.at(row).values.value(column);
}

bool TADOCachedControl::HasChanges() const
{
    // Deleted keys count as changes even when no remaining row changed.
    if (!m_deletedKeys.isEmpty())
        return true;
    for (const Row& row : m_rows) {
        if (row.state != Unchanged)
            return true;
    }
    return false;
}

QStringList TADOCachedControl::WritableColumns()
{
    // Only columns of the detail table are written; a select may show joined columns too.
    QStringList columns;
    const QList<TColumnInfo> table = CurDBAction->TableColumns(m_tbName);
    // Keeps the select's order and spelling, so PendingRows can find each value with FieldIndex.
    for (const QString& field : std::as_const(m_fields)) {
        for (const TColumnInfo& info : table) {
            if (info.name.compare(field, Qt::CaseInsensitive) == 0) {
                columns << field;
                break;
            }
        }
    }
    return columns;
}

TCachedRows TADOCachedControl::PendingRows()
{
    TCachedRows rows;
    if (!HasChanges())
        return rows;
    rows.table = m_tbName;
    rows.keyField = m_idName;
    rows.columns = WritableColumns();
    rows.deletedKeys = m_deletedKeys;
    for (const Row& row : std::as_const(m_rows)) {
        if (row.state == Unchanged)
            continue;
        TCachedRows::Change change;
        for (const QString& column : std::as_const(rows.columns))
            change.values << row.values.value(FieldIndex(column));
        // Unchanged rows were skipped, so any row that is not Modified here is Inserted.
        change.inserted = row.state != Modified;
        change.originalKey = row.originalKey;
        rows.changes << change;
    }
    return rows;
}

void TADOCachedControl::ApplyUpdates()
{
    if (!HasChanges())
        return;
    // The rows count as saved only when the outermost transaction commits: a caller's
    // rollback keeps the changes, so a retried save writes them again.
    TCachedRowsStore::Apply(PendingRows(), this, [this, applied = m_rows, deleted = m_deletedKeys] {
        MarkSaved(applied, deleted);
    });
}

void TADOCachedControl::MarkSaved(QList<Row> applied, const QVariantList& deleted)
{
    // Falls back to column 0 when the key field is absent, as InitData does.
    const int keyColumn = qMax(0, FieldIndex(m_idName));
    for (Row& row : applied) {
        row.state = Unchanged;
        // Each saved row's current key becomes its original key for the next update.
        row.originalKey = row.values.value(keyColumn);
    }
    m_readRows = applied;
    for (const QVariant& key : deleted)
        m_deletedKeys.removeOne(key);
    // A row changed again after the apply keeps waiting for the next one.
    for (Row& row : m_rows) {
        for (const Row& saved : std::as_const(applied)) {
            // A live row is matched to a saved row by equal values, so a row edited since the
            // apply does not match and keeps its state.
            if (saved.values == row.values) {
                row.state = Unchanged;
                row.originalKey = saved.originalKey;
                break;
            }
        }
    }
}

void TADOCachedControl::CancelUpdates()
{
    m_rows = m_readRows;
    m_deletedKeys.clear();
    m_current = m_rows.isEmpty() ? -1 : 0;
    Changed();
}

QAbstractTableModel* TADOCachedControl::Model()
{
    // Created on first use with the control as its parent, so it is freed together with the
    // control.
    if (!m_model)
        m_model = new RowsModel(this);
    return m_model;
}

void TADOCachedControl::SetCaption(const QString& field, const QString& caption)
{
    // Stored under the upper-cased name; the reset refreshes the grid's headers.
    m_captions.insert(field.toUpper(), caption);
    Changed();
}

void TADOCachedControl::Changed()
{
    emit RowsChanged();
}
