#pragma once

#include "DataSet.h"
#include "IZqDbConnection.h"
#include "sqlgate_export.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QSqlDatabase;
class TDbError;
class TSideRead;
struct sqlite3;
#include "TDbCheck.h"

#include <QSqlError>
#include <QSqlQuery>

// A column as the catalogue declares it (PRAGMA table_info on the embedded engine).
struct TColumnInfo
{
    QString name;
    QString declaredType; // as written in the schema: INTEGER, NUMERIC(12,2), VARCHAR(20), ...
    bool notNull = false;
    QVariant defaultValue;
    bool primaryKey = false;
};

// The connection component: one named Qt SQL connection opened from an ADO-style
// connection string (the embedded SQLite file or SQL Server through FreeTDS), with the
// dialect, nested transactions and atomic key counters. Every statement of the system
// runs through it with its values bound as parameters.
class SQLGATE_EXPORT TZqADOConnection : public QObject, public IZqDbConnection
{
    Q_OBJECT
public:
    enum Engine { NoEngine, SQLite, SqlServer };
    enum KeyCounter { TbIdCounter, SysIdCounter };

    explicit TZqADOConnection(QObject* owner = nullptr);
    ~TZqADOConnection() override;

    // The connection string, the dialect and the stored connection (TZqADOConnection.cpp) -------

    TZqADOConnection* GetConnection() override { return this; }
    TDialect* GetDialect() override;
    QString GetDBMSName() override;
    QString GetConnectionString() const override { return m_connectionString; }
    void SetConnectionString(const QString& text) override;
    bool TestConnect() override;
    // Why the stored connection did not open at the last TestConnect, in plain words; empty
    // when it opened or the reason is not known.
    QString LastProblem() const { return m_lastProblem; }
    // Replaces the kept dialect; the connection owns the new one.
    void SetDialect(TDialect* dialect);
    bool Connected() const;

    // Opening and closing (TZqADOConnectionOpen.cpp) --------------------------------------------

    // Opens the connection from the connection string; raises TDbError on failure. An
    // embedded database file is created when missing and brought to the shipped schema.
    void Open();
    void Close();
    Engine CurrentEngine() const { return m_engine; }
    // The Qt SQL connection name (for Qt classes that need one; do not keep the object).
    QString ConnectionName() const { return m_name; }
    // The embedded database file, absolute; empty for other engines.
    QString DatabaseFile() const { return m_databaseFile; }
    // Whether Open() applies pending schema files (on by default). Those of an existing
    // embedded database are applied beside the window thread while a window says so.
    void SetApplySchemaOnOpen(bool on) { m_applySchema = on; }
    // Opens the embedded file for work in a thread of its own: no check, no schema, nothing
    // shown (a lock is waited for without a window). Raises TDbError on failure.
    void OpenBeside(const QString& file);
    // The engine's handle of an embedded connection (to stop its statement from another
    // thread); null for other engines.
    static sqlite3* EngineHandle(const QSqlDatabase& db);
    static sqlite3* EngineHandle(const TZqADOConnection& connection);

    // The start-up check of the embedded file (TZqADOConnectionStartup.cpp) ---------------------

    // The integrity check of the embedded file in this opening; null before the opening and on
    // other engines.
    std::shared_ptr<TDbCheck> IntegrityCheck() const { return m_check; }
    // Before a write: raises TDbError once the check found the file damaged.
    void AwaitIntegrityCheck();

    // Statements and data sets (TZqADOConnectionStatements.cpp) ---------------------------------

    using IZqDbConnection::ExecuteNonQuery;
    DataSet* CreateDataSet() override;
    DataSet* CreateDataSet(TDataSetType kind) override;
    DataSet* SelectDataSet(const QString& sql, const SqlParams& params = {}) override;
    void SelectDataSet(const QString& sql, DataSet* dataset) override;
    void SelectDataSet(const QString& sql, const SqlParams& params, DataSet* dataset) override;
    QString ExecuteString(const QString& sql, const SqlParams& params = {}) override;
    DataSet* GetTempDataSet() override;
    int ExecuteNonQuery(const QString& sql, const SqlParams& params = {}) override;
    int ExecuteNonQuery(const QString& sql, const SqlParams& params, bool inTransaction) override;
    // Runs a statement and returns the rows affected. On failure raises TDbError whose
    // Message() is the driver's text and Statement() the statement.
    int Run(const QString& sql, const SqlParams& params = {});
    // First column of the first row; invalid without a row.
    QVariant Scalar(const QString& sql, const SqlParams& params = {});
    // An executed forward-only query (raises TDbError on failure).
    std::unique_ptr<QSqlQuery> Query(const QString& sql, const SqlParams& params = {});
    // A value as it is bound: dates and times as the text the schema stores, booleans as 0 or 1.
    static QVariant Bindable(const QVariant& value);
    // The driver's own text of an error.
    static QString ErrorText(const QSqlError& error);

    // Transactions (TZqADOConnectionTransactions.cpp) -------------------------------------------

    // Nested transactions: the outermost takes the write lock, inner ones are savepoints.
    bool BeginTransaction() override;
    void EndTransaction(bool commit) override;
    int TransactionDepth() const { return m_depth; }
    bool InTransaction() const { return m_depth > 0; }
    // Rolls back every open level.
    void RollbackAll();
    // Runs `work` once what the current level wrote is committed by the outermost transaction
    // (at once when none is open). Dropped when that level or an outer one rolls back, or when
    // `context` is gone.
    void AfterCommit(QObject* context, std::function<void()> work);

    // Keys (TZqADOConnectionKeys.cpp) -----------------------------------------------------------

    // Next key of table.keyField from the counter table, in one step that holds the write
    // lock, inside the caller's transaction when one is open. Names are upper-cased.
    qint64 AllocateKey(KeyCounter counter, const QString& table, const QString& keyField);

    // Names and the catalogue (TZqADOConnectionCatalogue.cpp) -----------------------------------

    // A name that may stand in SQL text as it is: letters, digits and '_', not starting
    // with a digit (an optional owner prefix "dbo." allowed).
    static bool IsPlainIdentifier(const QString& name);
    // Raises TDbError when the name is not a plain identifier.
    static void CheckIdentifier(const QString& name);
    // Declared columns of a table in order; empty when the table does not exist.
    QList<TColumnInfo> TableColumns(const QString& table);
    bool TableExists(const QString& table);

    // Reads beside the work and their cache (TZqADOConnectionReads.cpp) -------------------------

    // Every open data set of this connection lets go of the statement it reads (before a
    // write); none is read further for it.
    void SuspendPendingReads();
    // Runs a statement that gives one row without holding up the caller: on the embedded engine
    // outside a transaction on a reading connection of its own in a worker thread, otherwise on
    // this connection once the event loop runs. `done` gets the row (empty when there is none)
    // or the error text, on the receiver's thread; it is not called when the receiver is gone.
    using RowCallback = std::function<void(const QVariantList& row, const QString& error)>;
    // A read whose statement and parameters were read before over unchanged data gives the same
    // row again without running. Reads for a receiver are cancelled when it is destroyed.
    void ReadInBackground(const QString& sql, const SqlParams& params, QObject* receiver, RowCallback done);
    // Cancels the background reads made for the receiver (all of them for nullptr): their engine
    // work stops and their callbacks are not called.
    void CancelBackgroundReads(QObject* receiver);
    // Changes whenever the data may have changed: this connection wrote or another one committed.
    // Empty where it is not known (then nothing is reused).
    QString DataStamp();

protected:
    // Opens the driver connection; the dialog of the stored string may replace it.
    virtual bool ShowConnectionDialog();

private:
    // The connection (TZqADOConnection.cpp)
    void TellCancelled(const TDbError& e);

    // Opening (TZqADOConnectionOpen.cpp)
    void OpenEmbedded(const QString& file);
    // Makes the program's data folder and a new database file owner-only; raises TDbError
    // when the file cannot be used.
    void PrepareEmbeddedFile(const QString& path);
    static void MakeNewEmbeddedFile(const QString& path);
    // Reads and locks the opened file once: a damaged file is named; while another program
    // holds it a window says so and waits until it is free or the operator gives up.
    void ProbeEmbedded();
    void OpenSqlServer();

    // Start-up (TZqADOConnectionStartup.cpp)
    // Takes the file's check lock; while another copy checks or upgrades the file a window says
    // so and waits for it, until the operator gives up.
    TDbCheck::Lock TakeCheckLock();
    // Starts the check: waited for here unless the file is large and vouched for (by the
    // clean-close record or another running copy).
    void BeginIntegrityCheck(bool vouched, TDbCheck::Lock lock);
    // Waits for the check with its window; false when the operator gave up.
    bool WaitForCheck(const QString& text);
    void WatchIntegrityCheck();
    void ReportDamaged();
    // Raises TDbError (NewerSchema) when the database holds a schema step beyond the files of
    // this program: a newer version made it.
    void RefuseNewerSchema();
    // Applies the schema files the database lacks: those of an existing embedded database
    // beside the window thread, with a window while it takes long.
    void ApplySchema();

    // Statements (TZqADOConnectionStatements.cpp)
    void ExecControl(const QString& sql);

    // Transactions (TZqADOConnectionTransactions.cpp)
    // BEGIN IMMEDIATE of the outermost transaction: while another workstation holds the write
    // lock the wait is shown (the windows keep painting, "取消" gives up); given up, or after a
    // minute, a TDbError of kind Busy: nothing was begun and the caller's page stays as it was.
    void BeginWriting();
    // The engine's own wait for a lock, in ms; 0 when it cannot be set.
    void SetEngineWait(int ms);
    // Whether the embedded engine has already ended the open transaction by itself.
    bool EngineRolledBack();

    // Reads (TZqADOConnectionReads.cpp)
    void RegisterPending(DataSet* dataset);

    // The connection
    QString m_name;
    QString m_connectionString;
    QString m_lastProblem;
    std::unique_ptr<TDialect> m_dialect;
    Engine m_engine = NoEngine;
    QString m_databaseFile;
    bool m_applySchema = true;
    bool m_opening = false;
    bool m_beside = false;

    // The start-up check
    bool m_damagedReported = false;
    std::shared_ptr<TDbCheck> m_check;
    std::unique_ptr<TDbCheck::FileLock> m_checkLock;
    bool m_checkAnswered = false;
    // The operator gave up waiting for another copy's check or upgrade.
    bool m_gaveUpOtherCopy = false;

    // Statements and transactions
    QPointer<DataSet> m_temp;
    int m_depth = 0;
    struct CommitWork
    {
        int level;
        QPointer<QObject> context;
        std::function<void()> work;
    };
    QList<CommitWork> m_afterCommit;

    // Reads beside the work
    QList<QPointer<DataSet>> m_pendingReads;
    struct SideReadEntry
    {
        QPointer<QObject> receiver;
        std::shared_ptr<TSideRead> read;
        QMetaObject::Connection watch;
    };
    QList<SideReadEntry> m_sideReads;
    struct CachedRead
    {
        QString stamp;
        QVariantList row;
    };
    QHash<QString, CachedRead> m_readCache;

    friend class DataSet;
};

// The connection every caller uses: CurDBAction once the program has made it, before
// that one factory connection without a connection string.
SQLGATE_EXPORT IZqDbConnection* GConnection();

class SQLGATE_EXPORT TZqDbConnectionFactory
{
public:
    TZqDbConnectionFactory() = delete;
    static IZqDbConnection* Connection();
    static IZqDbConnection* CreateConnection();
};
