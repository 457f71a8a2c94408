#pragma once

#include "DataSet.h"
#include "TCachedRowsStore.h"
#include "datakit_export.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TADOCachedForm;

// The detail rows of one master record, edited in memory: rows are added, changed and
// deleted (by row dialogs or by code) without touching the table, a sequence-number column
// is kept at 1, 2, 3 ..., and the owner applies every change in one transaction or discards
// them all. The first column is the row's own key and the second the master key.
class DATAKIT_EXPORT TADOCachedControl : public QObject
{
    Q_OBJECT
public:
    using FormFactory = std::function<TADOCachedForm*()>;

    explicit TADOCachedControl(QObject* owner = nullptr);
    ~TADOCachedControl() override;

    QString MasterKey() const { return m_masterKey; }
    void SetMasterKey(const QString& key) { m_masterKey = key; }
    QString MyTbName() const { return m_tbName; }
    void SetMyTbName(const QString& table) { m_tbName = table; }
    QString MyIdName() const { return m_idName; }
    void SetMyIdName(const QString& field) { m_idName = field; }
    // The sequence-number column; empty means no numbering.
    QString XhFileName() const { return m_xhField; }
    void SetXhFileName(const QString& field) { m_xhField = field; }

    // Reads the master's rows (the caller's select) into the cache; earlier changes are
    // dropped. Raises TDbError when the statement fails.
    void InitData(const QString& masterKey, const QString& myTbName, const QString& myIdName,
                  const QString& sql, const SqlParams& params = {});
    bool Active() const { return m_source.Active(); }
    // The open select the rows came from (its fields give the column list and types).
    ::DataSet* Source() { return &m_source; }

    // Row dialogs: a new row, the current row, deleting the current row.
    void AddData(const FormFactory& form);
    void EditData(const FormFactory& form);
    void DelData();
    template <typename Form> void AddData()
    {
        AddData([] { return new Form; });
    }
    template <typename Form> void EditData()
    {
        EditData([] { return new Form; });
    }
    // Numbers the rows 1, 2, 3 ... in `fieldName` in their current order.
    void SetXh(const QString& fieldName);

    // The same from code. AppendRow gives the new row a key from the key counters and the
    // master key, makes it current and returns its index.
    int AppendRow(const QVariantHash& values = {});
    void SetValue(const QString& field, const QVariant& value);
    void SetRowValue(int row, const QString& field, const QVariant& value);
    void DeleteRow();

    // Navigation over the rows in memory.
    int RecordCount() const { return int(m_rows.size()); }
    bool IsEmpty() const { return m_rows.isEmpty(); }
    int RecNo() const { return m_current; }
    bool MoveTo(int row);
    void First() { MoveTo(0); }
    void Next();
    bool Eof() const { return m_current < 0 || m_current >= m_rows.size(); }
    QStringList FieldNames() const { return m_fields; }
    int FieldIndex(const QString& field) const;
    QVariant Value(const QString& field) const;
    QVariant RowValue(int row, int column) const;

    // True while changes wait to be applied.
    bool HasChanges() const;
    // Writes every change in one transaction (a savepoint inside the caller's): deleted rows,
    // changed rows, then new rows. The rows count as saved once the outermost transaction
    // commits; until then, and after a rollback, the cache keeps its changes. On failure
    // nothing is written and the error (TDbError) passes to the caller.
    void ApplyUpdates();
    // The changes waiting, as values for a save beneath the windows (empty when none). Names
    // are checked when they are written.
    TCachedRows PendingRows();
    // Back to the rows as read.
    void CancelUpdates();

    // A grid's view of the rows; captions default to the field names.
    QAbstractTableModel* Model();
    void SetCaption(const QString& field, const QString& caption);

signals:
    // Rows read, added, deleted or renumbered: views read them again.
    void RowsChanged();
    // One value changed (SetValue, SetRowValue).
    void ValueChanged(int row, int column);

private:
    enum RowState { Unchanged, Inserted, Modified };
    struct Row
    {
        QVariantList values;
        RowState state = Unchanged;
        QVariant originalKey;
    };
    class RowsModel;

    int RequireField(const QString& field) const;
    // Changes a cell and marks its row changed, without telling the views.
    void WriteValue(int row, int column, const QVariant& value);
    // The applied rows are now what the table holds.
    void MarkSaved(QList<Row> applied, const QVariantList& deleted);
    QStringList WritableColumns();
    void Changed();

    QString m_masterKey;
    QString m_tbName;
    QString m_idName;
    QString m_xhField;
    ::DataSet m_source;
    QStringList m_fields;
    QList<Row> m_rows;
    QList<Row> m_readRows;
    QVariantList m_deletedKeys;
    int m_current = -1;
    QHash<QString, QString> m_captions;
    RowsModel* m_model = nullptr;
};
