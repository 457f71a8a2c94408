#pragma once

#include "IZqDbConnection.h"
#include "TField.h"
#include "sqlgate_export.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSqlQuery;
class TZqADOConnection;

// Kinds of data set the connection can make; all of them are queries here.
enum class TDataSetType : int { dstQuery, dstTable, dstStoredProc, dstCommand };

// The result of one statement, navigated like the original query object: First, Next,
// Eof, fields by name, Locate, and Reopen returning to the row with the same key.
// Rows are read from the driver on demand, so a large result shows its first rows at
// once; RecordCount is known without reading them all. Before the connection writes,
// it reads the rest of every open data set, so no half-read statement holds an old
// snapshot of the file.
// With TableName and KeyField set, the current row can be edited and posted back.
class SQLGATE_EXPORT DataSet : public QObject
{
    Q_OBJECT
public:
    enum State { Inactive, Browse, Edit, Insert };

    explicit DataSet(QObject* parent = nullptr);
    DataSet(TZqADOConnection* connection, QObject* parent);
    ~DataSet() override;

    TDataSetType Kind() const { return m_kind; }
    void SetKind(TDataSetType kind) { m_kind = kind; }
    TZqADOConnection* Connection() const;
    void SetConnection(TZqADOConnection* connection);

    // The statement and the values of its `?` placeholders. Changing it closes the data set.
    void SetSQL(const QString& sql, const SqlParams& params = {});
    QString SQL() const { return m_sql; }
    SqlParams Params() const { return m_params; }

    // Runs the statement; raises TDbError on failure (the data set stays closed).
    void Open();
    void Close();
    bool Active() const { return m_state != Inactive; }
    State CurrentState() const { return m_state; }

    // Navigation. Eof is true on an empty result and after Next on the last row.
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const;
    int RecordCount() const;
    // The statement RecordCount runs in the database for a statement not yet read to its end:
    // a count over it, without a trailing ORDER BY (kept when a LIMIT or OFFSET follows).
    static QString CountStatement(const QString& sql);
    // The statement without its closing semicolons and its last top-level ORDER BY, which
    // stays when a LIMIT or OFFSET follows it (it then chooses the rows). Quotes, comments and
    // sub-queries are skipped.
    static QString WithoutTrailingOrderBy(const QString& sql);
    // Current row, counted from 0; -1 when there is none.
    int RecNo() const;
    bool MoveTo(int row);

    int FieldCount() const { return int(m_fields.size()); }
    QStringList FieldNames() const { return m_fields; }
    QString FieldName(int column) const { return m_fields.value(column); }
    // Ignores case; -1 when the field is missing.
    int FieldIndex(const QString& name) const;
    bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }
    // Raises TDbError for a field that is not there.
    TField FieldByName(const QString& name) const;
    TField Field(int column) const;
    QVariant Value(const QString& name) const { return FieldByName(name).Value(); }

    // Moves to the first row whose fields equal the values. Several fields are separated
    // by ';' and then `value` is a QVariantList. False leaves the current row unchanged.
    bool Locate(const QString& fields, const QVariant& value, bool caseInsensitive = false);
    // Runs the statement again and returns to the row with the current row's key value
    // (KeyField), or else to the same row number. True when the keyed row was found.
    bool Reopen();
    bool ReopenAt(const QVariant& keyValue);

    // Where edits are written back.
    QString TableName() const { return m_tableName; }
    void SetTableName(const QString& table) { m_tableName = table; }
    QString KeyField() const { return m_keyField; }
    void SetKeyField(const QString& field) { m_keyField = field; }

    void EditRow();
    void Append();
    void SetFieldValue(const QString& name, const QVariant& value);
    // Writes the edited or new row through the connection; raises TDbError on failure.
    void Post();
    void Cancel();
    // Deletes the current row from the table and from the data set.
    void Delete();

    // Access for grid models: rows read so far and reading more.
    int FetchedCount() const { return int(m_rows.size()); }
    bool AllFetched() const { return !m_pending; }
    int FetchMore(int count) const;
    void FetchAll() const;
    QVariant RowValue(int row, int column) const;

signals:
    void Opened();
    void Closed();
    void RowsFetched(int first, int last);
    void RowAboutToBeRemoved(int row);
    void RowRemoved(int row);
    void RowChanged(int row);
    void RowAppended(int row);

private:
    bool EnsureRow(int row) const;
    QVariant CurrentValue(int column) const;
    void RequireWritable() const;
    static bool SameValue(const QVariant& cell, const QVariant& wanted, bool caseInsensitive);

    QPointer<TZqADOConnection> m_connection;
    TDataSetType m_kind = TDataSetType::dstQuery;
    QString m_sql;
    SqlParams m_params;
    State m_state = Inactive;
    QStringList m_fields;
    mutable QList<QVariantList> m_rows;
    mutable std::unique_ptr<QSqlQuery> m_pending;
    mutable int m_knownCount = -1;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    QString m_tableName;
    QString m_keyField;
    QVariantList m_editValues;
    QList<bool> m_editChanged;

    friend class TZqADOConnection;
};
