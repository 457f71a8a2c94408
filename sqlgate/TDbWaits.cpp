/*
 * Holds the write and engine waits in milliseconds, from kWriteMs and kEngineMs; Set replaces both
 * for readers in any thread.
 */
#include "TDbWaits.h"

#include <atomic>

namespace {

std::atomic<int> writeMs{TDbWaits::kWriteMs};
std::atomic<int> engineMs{TDbWaits::kEngineMs};

} // namespace

int TDbWaits::Write()
{
    return writeMs.load();
}

int TDbWaits::Engine()
{
    return engineMs.load();
}

void TDbWaits::Set(int write, int engine)
{
    writeMs.store(write);
    engineMs.store(engine);
}
