#pragma once

#include "IZqDbConnection.h"
#include "TField.h"
#include "sqlgate_export.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSqlQuery;
class QTimer;
class TSideRead;
class TZqADOConnection;

// Kinds of data set the connection can make; all of them are queries here.
enum class TDataSetType : int { dstQuery, dstTable, dstStoredProc, dstCommand };

// The result of one statement, navigated like the original query object: First, Next,
// Eof, fields by name, Locate, and Reopen returning to the row with the same key.
// Rows are read from the driver on demand, so a large result shows its first rows at
// once; RecordCount is known without reading them all, and RequestCount counts on a reading
// connection of its own. Rows are kept in pages and only the pages used last stay in memory:
// a page read before is read again when it is needed. Before the connection writes, every open
// data set lets go of its statement (no half-read statement holds an old snapshot of the file)
// and takes up the reading again after the rows it has read, when more rows are wanted.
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
    // Opens without holding up the caller: on the embedded engine outside a transaction the
    // statement runs on a reading connection of its own, Opened follows once its first rows are
    // there (OpenFailed with the error instead), and further rows come as RequestMore asks for
    // them. Elsewhere it is Open. Closing or opening again cancels it; raises TDbError only
    // without a connection.
    void OpenBeside();
    // An OpenBeside whose first rows have not come yet.
    bool Opening() const { return m_opening; }
    // Whether rows are being read beside the caller (for an opening or for RequestMore).
    bool ReadingBeside() const { return bool(m_beside); }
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
    // The record count when it is known without asking the database; -1 otherwise.
    int KnownCount() const;
    // Counts the rows without holding up the caller (on a reading connection of its own where the
    // engine allows it); CountKnown follows, also when the count was known already.
    void RequestCount();
    // Changes with every opening and closing: a result computed for an earlier opening is stale.
    quint64 OpenSerial() const { return m_serial; }
    // The statement RecordCount runs in the database for a statement not yet read to its end:
    // a count over it, without a trailing ORDER BY (kept when a LIMIT or OFFSET follows). The
    // inner select names no column, so the engine leaves out the joins that add no rows.
    static QString CountStatement(const QString& sql);
    // The statement that reads the rows of `sql` from the row `offset` (one more `?` at the end).
    static QString FromRowStatement(const QString& sql);
    // The statement that reads `n` rows of `sql` from the row `offset` (two more `?` at the
    // end: n, offset).
    static QString PageStatement(const QString& sql);
    // The statement that reads the rows of `sql` from its end: its last top-level ORDER BY
    // turned round (two more `?` at the end: how many rows, and how many of the last rows to
    // pass over). Empty when it has no such ORDER BY (or a LIMIT or OFFSET follows it).
    static QString FromEndStatement(const QString& sql);
    // The statement without its closing semicolons and its last top-level ORDER BY, which
    // stays when a LIMIT or OFFSET follows it (it then chooses the rows). Quotes, comments and
    // sub-queries are skipped.
    static QString WithoutTrailingOrderBy(const QString& sql);
    // Whether the reading is taken up after the last row read by the list's key order: the terms
    // of its last top-level ORDER BY, each a column of the result, with a column unique in its
    // table (its primary key or a one-column unique index) as the last term or added after them.
    // Without one the reading goes on from the row number, and when the row read before that
    // number is not the row read last, the rows moved: the list is read again from its start.
    bool ResumesByKey() const;
    // The statement reading this list's rows by its key order: those after the row `from` (all
    // when null) up to the row `upTo` (to the end when null); `backwards`: the rows before
    // `from`, in reverse order. False without a key order.
    bool KeyedStatement(const QVariantList* from, const QVariantList* upTo, bool backwards, QString* sql,
                        SqlParams* params) const;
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

    // Rows far beyond those read from the start (a grid taken to the end of a long list): once
    // the count is known they are read a page at a time, each page by a short statement of its
    // own from whichever end of the list is nearer, and only the pages used last are kept.
    bool CanReadFarRows() const;
    // A row at or beyond FetchedCount: its value when its page is in memory (*held true);
    // otherwise nothing, and the page is read beside the caller (FarRowsRead follows).
    QVariant FarValue(int row, int column, bool* held) const;

    // Access for grid models: rows read so far and reading more.
    int FetchedCount() const { return m_fetched; }
    bool AllFetched() const { return !m_more; }
    int FetchMore(int count) const;
    // More rows for a grid without waiting: read beside the caller where the data set was opened
    // so (RowsFetched follows), read at once otherwise.
    void RequestMore(int count);
    void FetchAll() const;
    QVariant RowValue(int row, int column) const;
    // Rows that came from the database since the data set was made (also rows read again).
    qint64 RowsRead() const { return m_rowsRead; }
    // Rows held in memory now.
    int RowsKept() const;
    // Lets go of the statement being read (before the connection writes); the reading goes on
    // after the rows read so far when more rows are wanted.
    void SuspendReading() const;

signals:
    void Opened();
    void OpenFailed(const QString& error);
    void CountKnown(int count);
    void Closed();
    void RowsFetched(int first, int last);
    // Rows beyond FetchedCount whose page was read (FarValue).
    void FarRowsRead(int first, int last);
    void RowAboutToBeRemoved(int row);
    void RowRemoved(int row);
    void RowChanged(int row);
    void RowAppended(int row);
    // The list's count in the database is not the count it had (another station added or removed
    // rows while it was paused); `count` is the new one.
    void ListChanged(int count);

private:
    bool CanReadBeside() const;
    void StartBeside(int from, int wanted);
    void StopBeside() const;
    void BesideRows(quint64 ticket, const QStringList& fields, QList<QVariantList>&& rows);
    // The read beside ended: with its rows all handed, failed, cancelled, or paused (its
    // statement ended while nobody wanted more rows; the next RequestMore goes on after them).
    void BesideDone(quint64 ticket, const QStringList& fields, const QString& error, bool cancelled,
                    bool paused);
    bool EnsureRow(int row) const;
    // The row, read again when its page was let go; an empty row when it is gone.
    const QVariantList& RowAt(int row) const;
    void StoreRow(int row, const QVariantList& values) const;
    void LoadPage(int page) const;
    // Far rows: a row beyond the rows read from the start, read by its page.
    bool IsFarRow(int row) const;
    // The statement and values reading the page; `reversed` when it reads from the end.
    void FarStatement(int page, QString* sql, SqlParams* params, int* rows, bool* reversed) const;
    const QList<QVariantList>* FarPage(int page) const;
    void LoadFarPage(int page) const;
    void StoreFarPage(int page, QList<QVariantList> rows, bool reversed) const;
    void AskFarPage(int page) const;
    void StartFarRead() const;
    void FarPageRead(quint64 serial, int page, bool reversed, const QList<QVariantList>& rows, bool ok);
    void Touch(int page) const;
    void KeepAll() const;
    void RemoveRow(int row);
    bool CanReadFromRow() const;
    // Registers the statement being read with the connection and lets it go after the idle time.
    void HoldStatement() const;
    std::unique_ptr<QSqlQuery> QueryFrom(int row) const;
    // The statement reading the list from `row` (0 or the end of the rows read or a page start);
    // *check when its first row is the row before, to be compared with the one read there.
    void FromStatement(int row, QString* sql, SqlParams* params, bool* check) const;
    // A column of the key order: its place in the row, its text in the statement, its direction.
    struct KeyTerm
    {
        int column = -1;
        QString text;
        bool desc = false;
        bool nullable = true;
    };
    const QList<KeyTerm>& KeyOrder() const;
    void FindKeyOrder() const;
    // The statement the list is read with from its start.
    QString StartStatement() const;
    // After a resume: counts again what the list holds and, in the database, what it has now.
    void Recount();
    // The row read before a row-number resume is not the last row read: read again from the start.
    void RowsMoved();
    void NoteRow(int row, const QVariantList& values) const;
    // Whether the row is the last row read (every field the same).
    bool SameAsTail(const QVariantList& row) const;
    QVariantList ReadRow(QSqlQuery& query) const;
    QVariant CurrentValue(int column) const;
    void RequireWritable() const;
    static bool SameValue(const QVariant& cell, const QVariant& wanted, bool caseInsensitive);

    QPointer<TZqADOConnection> m_connection;
    TDataSetType m_kind = TDataSetType::dstQuery;
    QString m_sql;
    SqlParams m_params;
    State m_state = Inactive;
    QStringList m_fields;
    // Rows in pages of kPageRows; a page let go is empty. m_used: kept pages, used last at the end.
    mutable QList<QList<QVariantList>> m_pages;
    mutable QList<int> m_used;
    mutable bool m_keepAll = false;
    mutable int m_fetched = 0;
    mutable bool m_more = false;
    mutable std::unique_ptr<QSqlQuery> m_pending; // positioned at row m_fetched
    mutable std::unique_ptr<QSqlQuery> m_again;   // reading a page again, at row m_againAt
    mutable int m_againAt = -1;
    mutable QTimer* m_idle = nullptr;
    // Far pages by page number, used last at the end of m_farUsed; pages asked for, latest last;
    // the one being read beside the caller.
    mutable QHash<int, QList<QVariantList>> m_far;
    mutable QList<int> m_farUsed;
    mutable QList<int> m_farWanted;
    mutable std::shared_ptr<TSideRead> m_farRead;
    mutable int m_farReading = -1;
    mutable qint64 m_rowsRead = 0;
    mutable int m_knownCount = -1;
    quint64 m_serial = 0;
    bool m_counting = false;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    QString m_tableName;
    QString m_keyField;
    QVariantList m_editValues;
    QList<bool> m_editChanged;
    // The read beside the caller, the row it started from and the ticket its answers carry.
    mutable std::shared_ptr<TSideRead> m_beside;
    int m_besideFrom = 0;
    // Rows asked for by RequestMore (up to this row).
    int m_wantedTo = 0;
    mutable quint64 m_besideTicket = 0;
    bool m_besideFailed = false;
    bool m_opening = false;
    // The key order, found once per statement (empty: none).
    mutable bool m_keyFound = false;
    mutable QList<KeyTerm> m_key;
    // The key order adds a unique column that the statement's own order lacks.
    mutable bool m_keyAdded = false;
    // The last row read from the start, and the last row of each full page: where reading and
    // reading a page again take up.
    mutable QVariantList m_tail;
    mutable QHash<int, QVariantList> m_pageEnds;
    // The read beside starts with the row before its rows, to be checked (row-number resume).
    bool m_besideCheck = false;
    // The list's count in the database as last told.
    int m_listTotal = -1;

    friend class TZqADOConnection;
};
