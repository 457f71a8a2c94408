#pragma once

#include "TDbWaits.h"
#include "TSideRead.h"

// While it lives, a lock held by another workstation makes work give up after `ms` instead of
// the real minute: for tests that expect such a lock to refuse a save.
class ShortLockWaits
{
public:
    explicit ShortLockWaits(int ms = 300) : m_write(TDbWaits::Write()), m_engine(TDbWaits::Engine())
    {
        TDbWaits::Set(ms, ms);
    }
    ~ShortLockWaits() { TDbWaits::Set(m_write, m_engine); }
    ShortLockWaits(const ShortLockWaits&) = delete;
    ShortLockWaits& operator=(const ShortLockWaits&) = delete;

private:
    int m_write;
    int m_engine;
};

// While it lives, a list whose reader waits for demand gives its snapshot back after `ms`
// instead of the real idle time: for tests that pause a list.
class ShortIdleEnd
{
public:
    explicit ShortIdleEnd(int ms = 50) : m_idle(TSideRead::IdleEndMs()) { TSideRead::SetIdleEndMs(ms); }
    ~ShortIdleEnd() { TSideRead::SetIdleEndMs(m_idle); }
    ShortIdleEnd(const ShortIdleEnd&) = delete;
    ShortIdleEnd& operator=(const ShortIdleEnd&) = delete;

private:
    int m_idle;
};
