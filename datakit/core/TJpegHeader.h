#pragma once

#include "datakitcore_export.h"

#include <QByteArray>
#include <QString>

// What a JPEG file declares, read from its markers without decoding the picture: the frame's size
// and kind, and whether the file is whole. A file is whole when it starts with SOI, its segments
// lie within it, a frame header (baseline, extended or progressive Huffman, 8-bit) comes before
// the first scan, every component of the frame has a DC scan, the entropy-coded data end in a
// marker and EOI follows the last scan. Its entropy-coded data must be able to hold the size it
// declares: every 8 × 8 block costs at least one bit.
struct DATAKITCORE_EXPORT TJpegHeader
{
    // The largest picture (width × height) a stored photo may declare; it bounds what showing it costs.
    static constexpr qint64 kMaxPixels = 100LL * 1000 * 1000;

    int width = 0;
    int height = 0;
    bool progressive = false;
    qint64 entropyBytes = 0; // the entropy-coded data of all scans
    // Why the bytes are no whole JPEG picture, worded to follow its subject ("文件", "照片"); empty
    // when they are one.
    QString fault;

    bool IsWhole() const { return fault.isEmpty(); }

    static TJpegHeader Read(const QByteArray& bytes);
};
