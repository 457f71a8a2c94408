// Nested transactions: the write lock taken first (its wait shown), savepoints inside, work run
// after the commit.

#include "TZqADOConnection.h"
#include "TZqADOConnection_p.h"

#include "TDbError.h"
#include "TDbPrompts.h"
#include "TDbWaits.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QThread>

#include <sqlite3.h>

using namespace ZqConnection;

void TZqADOConnection::SetEngineWait(int ms)
{
    if (sqlite3* handle = EngineHandle(*this))
        sqlite3_busy_timeout(handle, ms);
}

void TZqADOConnection::BeginWriting()
{
    // Short tries: the window is not frozen inside the engine's wait, it shows why it waits.
    SetEngineWait(kProbeTimeoutMs);
    const auto restore = qScopeGuard([this] { SetEngineWait(TDbWaits::Engine()); });
    std::unique_ptr<IDbLockWait> wait;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            ExecControl(QStringLiteral("BEGIN IMMEDIATE"));
            return;
        } catch (const TDbError& e) {
            if (e.Problem() != TDbProblem::Locked)
                throw;
        }
        // Work beside the window thread shows nothing: it waits on its own.
        if (!wait && !m_beside)
            wait = TDbPrompts::Current().LockWait(TDbProblem::Text(TDbProblem::Waiting));
        bool goOn = false;
        if (wait) {
            goOn = wait->Pause(kProbeRetryMs) && waited.elapsed() < TDbWaits::Write();
        } else {
            QThread::msleep(kProbeRetryMs);
            goOn = waited.elapsed() < TDbWaits::Engine();
        }
        if (!goOn) {
            qCWarning(lcSql) << "write lock held elsewhere; waiting given up after" << waited.elapsed()
                             << "ms";
            throw TDbError(TDbProblem::Text(TDbProblem::Busy), QStringLiteral("BEGIN IMMEDIATE"), QString(),
                           TDbProblem::Busy);
        }
    }
}

bool TZqADOConnection::EngineRolledBack()
{
    // An interrupted or failed statement may make the engine roll back the whole transaction
    // itself; a rollback asked for then has nothing left to do.
    sqlite3* handle = EngineHandle(*this);
    return handle && sqlite3_get_autocommit(handle) != 0;
}

bool TZqADOConnection::BeginTransaction()
{
    Open();
    if (m_depth == 0)
        AwaitIntegrityCheck();
    SuspendPendingReads();
    if (m_depth == 0) {
        if (m_engine == SQLite) {
            // The write lock first: two workstations then queue instead of failing later.
            BeginWriting();
        } else {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (!db.transaction())
                throw TDbError(ErrorText(db.lastError()), QStringLiteral("BEGIN TRANSACTION"));
        }
    } else if (m_engine == SQLite) {
        ExecControl(QStringLiteral("SAVEPOINT zq_sp%1").arg(m_depth));
    } else {
        ExecControl(QStringLiteral("SAVE TRANSACTION zq_sp%1").arg(m_depth));
    }
    ++m_depth;
    return true;
}

void TZqADOConnection::EndTransaction(bool commit)
{
    if (m_depth <= 0 || !Connected()) {
        m_depth = 0;
        return;
    }
    SuspendPendingReads();
    // Work waiting for the commit follows the level: an inner commit hands it outwards, a
    // rollback drops what this level (and any inner one) registered.
    const int level = m_depth;
    if (commit) {
        for (CommitWork& item : m_afterCommit) {
            if (item.level >= level)
                item.level = level - 1;
        }
    } else {
        m_afterCommit.removeIf([level](const CommitWork& item) { return item.level >= level; });
    }
    if (m_depth > 1) {
        --m_depth;
        const QString name = QStringLiteral("zq_sp%1").arg(m_depth);
        if (m_engine == SQLite) {
            if (!commit && EngineRolledBack())
                return;
            if (!commit)
                ExecControl(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
            ExecControl(QStringLiteral("RELEASE SAVEPOINT ") + name);
        } else if (!commit) {
            ExecControl(QStringLiteral("ROLLBACK TRANSACTION ") + name);
        }
        return;
    }
    m_depth = 0;
    QList<CommitWork> committed;
    committed.swap(m_afterCommit);
    if (m_engine == SQLite) {
        if (commit) {
            try {
                ExecControl(QStringLiteral("COMMIT"));
            } catch (const TDbError&) {
                try {
                    ExecControl(QStringLiteral("ROLLBACK"));
                } catch (const TDbError&) {
                }
                throw;
            }
        } else if (!EngineRolledBack()) {
            ExecControl(QStringLiteral("ROLLBACK"));
        }
    } else {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (commit && !db.commit()) {
            const QString text = ErrorText(db.lastError());
            db.rollback();
            throw TDbError(text, QStringLiteral("COMMIT"), text);
        }
        if (!commit)
            db.rollback();
    }
    if (!commit)
        return;
    for (const CommitWork& item : std::as_const(committed)) {
        if (item.context)
            item.work();
    }
}

void TZqADOConnection::AfterCommit(QObject* context, std::function<void()> work)
{
    if (m_depth == 0) {
        work();
        return;
    }
    m_afterCommit.append({m_depth, context, std::move(work)});
}

void TZqADOConnection::RollbackAll()
{
    while (m_depth > 1)
        EndTransaction(false);
    EndTransaction(false);
}
