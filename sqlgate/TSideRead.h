#pragma once

#include "IZqDbConnection.h"
#include "TCancelHandle.h"
#include "sqlgate_export.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

// One statement read on a connection of its own to the embedded database file, meant for work
// beside the window (TBesideWork) so the window never waits for it. Its cancel handle
// interrupts the engine at once; reads still running when the program ends are cancelled with
// the other handles, so the exit does not wait for a long count, and the program's own
// connection waits with AwaitCancelled until they have let go of the file before it closes last.
class SQLGATE_EXPORT TSideRead : public TCancelHandle
{
public:
    struct Result
    {
        QStringList fields;
        QList<QVariantList> rows;
        QString error;
        bool cancelled = false;
        // Ended while it waited for demand longer than the idle time (resumable reads only):
        // the rows handed so far are all there is of this read; a new one goes on after them.
        bool paused = false;
    };
    // Rows read so far, handed over in batches while the read goes on; false stops it.
    using RowSink = std::function<bool(const QStringList& fields, QList<QVariantList>&& rows)>;

    // Made shared so a cancel and the worker can both hold it; listed for CancelAll.
    static std::shared_ptr<TSideRead> Make();
    ~TSideRead() override;

    // Runs the statement in the calling thread. At most maxRows rows (all when negative) are kept
    // in the result; with a sink they go to it in batches instead.
    Result Run(const QString& file, const QString& sql, const SqlParams& params, int maxRows = -1,
               const RowSink& sink = {});
    // With a sink: the read hands over rows until it has handed `rows` of them, then waits
    // (keeping its statement) until more are wanted or it is cancelled. Unlimited at first.
    void Want(qint64 rows);
    // A resumable read (a list, which can go on from its last row with a new statement) waits
    // for demand at most the idle time, then ends its statement and gives its snapshot back
    // (Result::paused), so an open list never holds the journal while the operator reads it.
    // Reads that must see one state of the data throughout (a report) are not resumable: they
    // wait only for the window to take their rows, never for the operator.
    void SetResumable(bool on);
    // How long a resumable read keeps its statement while nobody wants more rows.
    static int IdleEndMs();
    static void SetIdleEndMs(int ms);
    // The first batch handed to a sink holds this many rows (later ones more), so the first
    // screen does not wait for a long batch.
    static constexpr int kFirstBatchRows = 64;

    // Reads made and not yet let go by their readers (running, waiting or answering).
    static int Alive();
    // Waits, at most `ms`, until no cancelled read holds a connection to `file`; false when one
    // still does. A cancelled read lets go at once, so this is short; reads not cancelled are
    // not waited for.
    static bool AwaitCancelled(const QString& file, int ms);
    // Reads holding a connection to `file` now.
    static int OpenOn(const QString& file);

private:
    TSideRead() = default;
    enum class Demand { More, Cancelled, Idle };
    // Waits until more than `handed` rows are wanted.
    Demand WaitForDemand(qint64 handed);

    // Holds a connection to m_file, from before its opening to after its removal; both guarded
    // by the registry's mutex, so a cancel and the wait for it see one state.
    void Hold(const QString& file, bool holding);

    QString m_file;
    bool m_holding = false;

    // Guarded by the handle's mutex.
    qint64 m_wanted = -1;
    bool m_resumable = false;
};
