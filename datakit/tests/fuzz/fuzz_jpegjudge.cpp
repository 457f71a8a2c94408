// The JPEG judge on any bytes: it never crashes, never reads outside them, and what it takes
// whole it also takes by its markers.
#include "TJpegHeader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const TJpegHeader whole = TJpegHeader::Read(bytes, TJpegHeader::Whole);
    const TJpegHeader markers = TJpegHeader::Read(bytes, TJpegHeader::Markers);
    if (whole.IsWhole() && !markers.IsWhole())
        std::abort();
    if (markers.IsWhole() && (markers.scanBlocks > TJpegHeader::kMaxScanBlocks ||
                              markers.coefficientBytes > TJpegHeader::kMaxCoefficientBytes ||
                              markers.mostScansOfComponent > TJpegHeader::kMaxScansPerComponent))
        std::abort();
    return 0;
}
