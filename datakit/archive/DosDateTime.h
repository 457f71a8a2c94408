#pragma once

#include "datakitarchive_export.h"

#include <QDateTime>
#include <QtGlobal>

// File times as the archive stores them: DOS date in the high 16 bits, time in the low 16,
// local time, two-second steps.
namespace DosDateTime {

DATAKITARCHIVE_EXPORT qint32 FromDateTime(const QDateTime& time);
DATAKITARCHIVE_EXPORT QDateTime ToDateTime(qint32 dos);

} // namespace DosDateTime
