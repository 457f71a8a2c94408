/*
 * Keeps a process-wide list of weak handles under a mutex, so CancelAll reaches each live one.
 * Cancel sets both flags, interrupts an attached sqlite3 connection and wakes a Pause. Attach
 * installs a progress handler that aborts statements once m_stopped is set, and Detach removes it.
 * Handles come only from Make or a subclass calling List.
 */
#include "TCancelHandle.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QMutexLocker>

#include <sqlite3.h>

#include <mutex>

namespace {

QMutex& listMutex()
{
    static QMutex mutex;
    return mutex;
}

QList<std::weak_ptr<TCancelHandle>>& handles()
{
    static QList<std::weak_ptr<TCancelHandle>> list;
    return list;
}

} // namespace

std::shared_ptr<TCancelHandle> TCancelHandle::Make()
{
    // The constructor is protected, so the handle is built with new rather than make_shared.
    std::shared_ptr<TCancelHandle> handle(new TCancelHandle);
    List(handle);
    return handle;
}

TCancelHandle::~TCancelHandle() = default;

void TCancelHandle::List(const std::shared_ptr<TCancelHandle>& handle)
{
    // The program's exit does not wait for work that nobody will see.
    static std::once_flag hooked;
    // The quit hook is installed once, on the first listing made while an application object
    // exists.
    if (QCoreApplication* app = QCoreApplication::instance())
        std::call_once(hooked, [app] {
            QObject::connect(app, &QCoreApplication::aboutToQuit, &TCancelHandle::CancelAll);
        });
    QMutexLocker lock(&listMutex());
    // Expired entries are pruned on each addition, so the list does not grow with finished work.
    handles().removeIf([](const std::weak_ptr<TCancelHandle>& h) { return h.expired(); });
    handles().append(handle);
}

void TCancelHandle::CancelAll()
{
    // Strong references are taken under the list lock and cancelled after it is released, so no
    // handle's mutex is taken while the list mutex is held.
    QList<std::shared_ptr<TCancelHandle>> running;
    {
        QMutexLocker lock(&listMutex());
        for (const auto& weak : std::as_const(handles())) {
            if (auto handle = weak.lock())
                running.append(handle);
        }
    }
    for (const auto& handle : running)
        handle->Cancel();
}

void TCancelHandle::Cancel()
{
    QMutexLocker lock(&m_mutex);
    m_cancelled = true;
    m_stopped = true;
    if (m_handle)
        sqlite3_interrupt(m_handle);
    m_wake.wakeAll();
}

bool TCancelHandle::Cancelled() const
{
    QMutexLocker lock(&m_mutex);
    return m_cancelled;
}

bool TCancelHandle::Pause(int ms)
{
    const QDeadlineTimer deadline(ms);
    QMutexLocker lock(&m_mutex);
    // wait returns false at the deadline; other wake-ups loop until a cancel or the deadline.
    while (!m_cancelled && m_wake.wait(&m_mutex, deadline)) {
    }
    return !m_cancelled;
}

bool TCancelHandle::Attach(sqlite3* handle)
{
    QMutexLocker lock(&m_mutex);
    if (m_cancelled)
        return false;
    m_handle = handle;
    // An interrupt made before a statement starts is forgotten by the engine; the handler
    // stops a statement that begins after the work was cancelled (a count over a long list).
    sqlite3_progress_handler(
        handle, 1000, [](void* self) { return static_cast<TCancelHandle*>(self)->m_stopped.load() ? 1 : 0; },
        this);
    return true;
}

void TCancelHandle::Detach()
{
    QMutexLocker lock(&m_mutex);
    // The handler is removed before the handle is forgotten, so it no longer calls back into this
    // object.
    if (m_handle)
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    m_handle = nullptr;
}
