#pragma once

#include "sqlgate_export.h"

#include <QObject>
#include <QPointer>

#include <functional>

// The one way this program runs work beside the window: a read, a count, a report's
// statements, the check of the database file, an upgrade, an import. Run hands the work to the
// program's worker pool, which starts a thread whenever none is idle, so a long piece never
// holds up another; Post hands the answer back to the window thread. Work that can take long
// takes a TCancelHandle and ends when it is cancelled: the program's end cancels every handle
// and waits for no work.
class SQLGATE_EXPORT TBesideWork
{
public:
    enum Priority { Normal, Low };

    TBesideWork() = delete;

    // Runs `work` on a thread of the worker pool; Low lowers that thread's priority while it runs.
    static void Run(std::function<void()> work, Priority priority = Normal);
    // Runs `work` on the window thread once its event loop comes to it, unless the object that
    // `context` guards is gone (or was null) by then. Safe from any thread: the guard is made on
    // the window thread and only copied here. Dropped when there is no application object.
    template <typename T> static void Post(QPointer<T> context, std::function<void()> work)
    {
        PostToWindow([context = std::move(context), work = std::move(work)] {
            if (context)
                work();
        });
    }
    // Runs `work` on the window thread once its event loop comes to it.
    static void PostToWindow(std::function<void()> work);
    // Pieces of work running now.
    static int Running();
    // Waits, at most `ms`, until no work runs; false when some still does.
    static bool WaitForDone(int ms);
};
