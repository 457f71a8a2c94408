#pragma once

#include <QElapsedTimer>
#include <QThread>

// Waits in the calling thread until `done()` holds, at most `ms`; true when it does.
template <typename Done> bool WaitUntil(int ms, Done done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() >= ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}
