/*
 * Packs a date and time into the DOS layout and unpacks it again, converting to local time on the
 * way in.
 */
#include "DosDateTime.h"

namespace DosDateTime {

qint32 FromDateTime(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    if (!d.isValid() || d.year() < 1980)
        return (1 << 5 | 1) << 16; // 1980-01-01, the earliest DOS date
    // Year offset goes in bits 9–15, month in 5–8 and day in 0–4; e.g. 2004-03-15 gives 24<<9 |
    // 3<<5 | 15 = 12399.
    const quint32 date = quint32((d.year() - 1980) << 9 | d.month() << 5 | d.day());
    // Seconds are halved into five bits, so 13:07:45 stores 22 and reads back as 44.
    const quint32 clock = quint32(t.hour() << 11 | t.minute() << 5 | t.second() / 2);
    return qint32(date << 16 | clock);
}

QDateTime ToDateTime(qint32 dos)
{
    const quint32 value = quint32(dos);
    const quint32 date = value >> 16;
    const quint32 clock = value & 0xFFFF;
    const QDate d(int(date >> 9) + 1980, int(date >> 5 & 0x0F), int(date & 0x1F));
    const QTime t(int(clock >> 11), int(clock >> 5 & 0x3F), int(clock & 0x1F) * 2);
    // An impossible stored time falls back to midnight; an impossible date leaves the result
    // invalid.
    return QDateTime(d, t.isValid() ? t : QTime(0, 0));
}

} // namespace DosDateTime
