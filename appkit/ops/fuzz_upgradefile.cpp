// libFuzzer target: the check of upgrade files (TUpgradeFile::Check), seeded with small version
// archives. A refusal is an answer; anything else (a crash, a sanitizer's finding, a runaway) is a
// fault (see README, "Fuzzing").
#include "TRefusal.h"
#include "TUpgradeFile.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        TUpgradeFile::Check(bytes);
    } catch (const TRefusal&) {
    }
    return 0;
}
