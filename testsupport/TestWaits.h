#pragma once

#include "TDbWaits.h"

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
