#include "TBesideWork.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

namespace {

QThreadPool& pool()
{
    // Never freed: the program's end waits for no work (it cancels it instead).
    static QThreadPool* const workers = [] {
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("besideWork"));
        // Work may wait (a read for its grid, a check for a lock): each gets a thread.
        p->setMaxThreadCount(512);
        p->setExpiryTimeout(30000);
        return p;
    }();
    return *workers;
}

} // namespace

void TBesideWork::Run(std::function<void()> work, Priority priority)
{
    pool().start([work = std::move(work), priority] {
        QThread* thread = QThread::currentThread();
        const QThread::Priority was = thread->priority();
        if (priority == Low)
            thread->setPriority(QThread::LowPriority);
        work();
        if (priority == Low)
            thread->setPriority(was == QThread::InheritPriority ? QThread::NormalPriority : was);
    });
}

void TBesideWork::PostToWindow(std::function<void()> work)
{
    // Posted to the application object, which outlives every window.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

int TBesideWork::Running()
{
    return pool().activeThreadCount();
}

bool TBesideWork::WaitForDone(int ms)
{
    return pool().waitForDone(ms);
}
