#pragma once

#include "IZqDbConnection.h"
#include "sqlgate_export.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>

struct sqlite3;

// One statement read on a connection of its own to the embedded database file, meant for a
// worker thread so the window never waits for it. Cancel, from any thread, interrupts the
// engine at once; reads still running when the program ends are cancelled with CancelAll, so
// the exit does not wait for a long count, and the program's own connection waits with
// AwaitCancelled until they have let go of the file before it closes last.
class SQLGATE_EXPORT TSideRead
{
public:
    struct Result
    {
        QStringList fields;
        QList<QVariantList> rows;
        QString error;
        bool cancelled = false;
    };
    // Rows read so far, handed over in batches while the read goes on; false stops it.
    using RowSink = std::function<bool(const QStringList& fields, QList<QVariantList>&& rows)>;

    // Made shared so a cancel and the worker can both hold it; listed for CancelAll.
    static std::shared_ptr<TSideRead> Make();
    ~TSideRead();

    // Runs the statement in the calling thread. At most maxRows rows (all when negative) are kept
    // in the result; with a sink they go to it in batches instead.
    Result Run(const QString& file, const QString& sql, const SqlParams& params, int maxRows = -1,
               const RowSink& sink = {});
    void Cancel();
    bool Cancelled() const;
    // With a sink: the read hands over rows until it has handed `rows` of them, then waits
    // (keeping its statement) until more are wanted or it is cancelled. Unlimited at first.
    void Want(qint64 rows);
    // Waits `ms` before the read is tried again; ends at once when the read is cancelled (then
    // false).
    bool Pause(int ms);
    // The first batch handed to a sink holds this many rows (later ones more), so the first
    // screen does not wait for a long batch.
    static constexpr int kFirstBatchRows = 64;

    // Cancels every read that is running or waiting to run.
    static void CancelAll();
    // Reads made and not yet let go by their readers (running, waiting or answering).
    static int Alive();
    // Waits, at most `ms`, until no cancelled read holds a connection to `file`; false when one
    // still does. A cancelled read lets go at once, so this is short; reads not cancelled are
    // not waited for.
    static bool AwaitCancelled(const QString& file, int ms);
    // Reads holding a connection to `file` now.
    static int OpenOn(const QString& file);

    // Lets Cancel stop the statements of a connection that the caller runs in its own thread,
    // until Detach; false when it was cancelled already.
    bool Attach(sqlite3* handle);
    void Detach();

private:
    TSideRead() = default;
    // Waits until more than `handed` rows are wanted; false once cancelled.
    bool WaitForDemand(qint64 handed);

    // Holds a connection to m_file, from before its opening to after its removal; both guarded
    // by the registry's mutex, so a cancel and the wait for it see one state.
    void Hold(const QString& file, bool holding);

    QString m_file;
    bool m_holding = false;

    mutable QMutex m_mutex;
    sqlite3* m_handle = nullptr;
    bool m_cancelled = false;
    // Read by the engine's progress handler, which cannot take the mutex.
    std::atomic<bool> m_stopped{false};
    qint64 m_wanted = -1;
    QWaitCondition m_demand;
};
