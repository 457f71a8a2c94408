#pragma once

#include "datakitcore_export.h"

#include <QByteArray>
#include <QString>

// What a JPEG file declares, read from its markers, and whether the file is whole and costs no
// more to decode than a photo may. A file is whole when it starts with SOI, its segments lie
// within it, a frame header (baseline, extended or progressive Huffman, 8-bit) comes before the
// first scan, every component of the frame has a DC scan, the entropy-coded data end in a marker
// and EOI follows the last scan; read Whole, every scan's entropy-coded data are also walked
// (Huffman codes, not pixels) and must hold every block of the scan: a file cut short and closed
// with an end marker is not whole.
//
// Its cost is bounded before anything is walked or decoded: pixels, scans per component, the
// blocks the decoder visits over all scans (its time) and the coefficients a decoder that reads
// several scans keeps (its memory).
struct DATAKITCORE_EXPORT TJpegHeader
{
    // The largest picture (width × height) a stored photo may declare; it bounds what showing it costs.
    static constexpr qint64 kMaxPixels = 100LL * 1000 * 1000;
    // Scans naming one component: an encoder's progressive scripts use at most 10.
    static constexpr int kMaxScansPerComponent = 32;
    // 8 × 8 blocks the decoder goes through, summed over all scans (its time).
    static constexpr qint64 kMaxScanBlocks = 8LL * 1000 * 1000;
    // A picture of several scans (progressive) is decoded from all its coefficients held at
    // once, 128 bytes per block of every component (its memory). At both bounds a decode took
    // 1.1 s of processor time and 58 MB on a machine loaded with builds (load 40 on 8 cores).
    static constexpr qint64 kMaxCoefficientBytes = 64LL * 1000 * 1000;

    enum Depth {
        Markers, // markers, sizes and bounds only: cheap, for every showing
        Whole,   // also every scan's entropy-coded data: before a file is stored or decoded
    };

    int width = 0;
    int height = 0;
    bool progressive = false;
    int scans = 0;
    int mostScansOfComponent = 0;
    qint64 entropyBytes = 0;     // the entropy-coded data of all scans
    qint64 scanBlocks = 0;       // blocks visited over all scans
    qint64 coefficientBytes = 0; // held while decoding; 0 when decoded as it is read (one scan)
    // Why the bytes are no whole JPEG picture, worded to follow its subject ("文件", "照片"); empty
    // when they are one.
    QString fault;

    bool IsWhole() const { return fault.isEmpty(); }

    static TJpegHeader Read(const QByteArray& bytes, Depth depth = Whole);
};
