#pragma once

#include <QFile>

// The test process's own memory, as the kernel counts it (kB).
namespace TestMemory {

// AddressSanitizer pads every block and keeps freed ones in quarantine, so what a sanitizer
// build holds says nothing of what the program holds: memory bounds are checked only without it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMeasurable = false;
#else
constexpr bool kMeasurable = true;
#endif
#else
constexpr bool kMeasurable = true;
#endif

inline qint64 StatusKb(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Resident now.
inline qint64 ResidentKb()
{
    return StatusKb("VmRSS");
}

// The most resident since the last ResetPeak().
inline qint64 PeakKb()
{
    return StatusKb("VmHWM");
}

inline void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace TestMemory

// Checks a memory bound, or says that this build cannot measure one.
#define QVERIFY_MEMORY(condition, why)                                                                       \
    do {                                                                                                     \
        if (TestMemory::kMeasurable)                                                                         \
            QVERIFY2(condition, why);                                                                        \
        else                                                                                                 \
            qInfo("memory bound not checked under AddressSanitizer: %s", #condition);                        \
    } while (false)
