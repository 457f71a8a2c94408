#pragma once

#include <QtGlobal>

// What the workbook reader program and the program that starts it agree on. The reader writes
// to its standard output, in QDataStream form (Qt 6.4): the magic number, then either
// kRefused and the reason (UTF-8), or kRead, the count of sheets and their names (UTF-8) and,
// sheet by sheet, the count of rows and each row: its count of cells and each cell, a kind and
// its value (qint64, double, or the text as UTF-8; dates and times as the library writes them:
// yyyy-MM-dd, yyyy-MM-dd HH:mm:ss, HH:mm:ss). Counts are quint32, texts QByteArray.
namespace XlsReaderProtocol {

inline constexpr quint32 kMagic = 0x584c5352; // "XLSR"
inline constexpr qint32 kRead = 0;
inline constexpr qint32 kRefused = 1;

// The kinds of cells.
inline constexpr quint8 kNull = 0;
inline constexpr quint8 kInteger = 1;
inline constexpr quint8 kDouble = 2;
inline constexpr quint8 kText = 3;
inline constexpr quint8 kDate = 4;
inline constexpr quint8 kDateTime = 5;
inline constexpr quint8 kTime = 6;

// The library sets aside room for every cell a sheet declares, at once: a workbook declaring
// more cells than this (rows × columns, all sheets together) is refused before the library
// sees it.
inline constexpr quint64 kMaxCells = 2000000;
// The file is read whole to check its container first.
inline constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;
// What the reader may use: memory and processor time (it sets these on itself; built with
// AddressSanitizer, it bounds its resident memory instead of its address space).
inline constexpr qint64 kMemoryBytes = 1024LL * 1024 * 1024;
inline constexpr int kCpuSeconds = 10;
// The most the program takes back from one workbook's rows.
inline constexpr qint64 kMaxAnswerBytes = 64LL * 1024 * 1024;

} // namespace XlsReaderProtocol
