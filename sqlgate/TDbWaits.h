#pragma once

#include "sqlgate_export.h"

// How long work waits for a lock that another workstation holds, in ms. Tests shorten them.
class SQLGATE_EXPORT TDbWaits
{
public:
    // A save, with its window, for another workstation's write (then "请稍后再试").
    static int Write();
    // The engine's own wait for a lock, and a wait for one without a window.
    static int Engine();
    static void Set(int writeMs, int engineMs);

    static constexpr int kWriteMs = 60000;
    static constexpr int kEngineMs = 15000;
};
