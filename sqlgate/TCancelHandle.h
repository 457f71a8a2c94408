#pragma once

#include "sqlgate_export.h"

#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <memory>

struct sqlite3;

// Stops work that runs beside the window, from any thread: the statements of an attached
// engine connection are interrupted at once and a pause ends. Every handle made is listed, so
// the program's end cancels them all (CancelAll) and waits for none.
class SQLGATE_EXPORT TCancelHandle
{
public:
    static std::shared_ptr<TCancelHandle> Make();
    virtual ~TCancelHandle();

    void Cancel();
    bool Cancelled() const;
    // Waits `ms` (before work is tried again); ends at once when cancelled (then false).
    bool Pause(int ms);

    // Lets Cancel stop the statements of a connection that the caller runs in its own thread,
    // until Detach; false when it was cancelled already.
    bool Attach(sqlite3* handle);
    void Detach();

    // Cancels every handle whose work is running or waiting to run.
    static void CancelAll();

protected:
    TCancelHandle() = default;
    // Lists a handle made by a subclass for CancelAll.
    static void List(const std::shared_ptr<TCancelHandle>& handle);

    mutable QMutex m_mutex;
    // Woken by Cancel; subclasses wait on it for their own reasons too.
    QWaitCondition m_wake;
    bool m_cancelled = false;

private:
    sqlite3* m_handle = nullptr;
    // Read by the engine's progress handler, which cannot take the mutex.
    std::atomic<bool> m_stopped{false};
};
