#pragma once

#include <QString>

class QDataStream;

// The reading of an Excel 97 (.xls) workbook with the spreadsheet library, as the reader
// program does it (and its fuzz target): the file's container and record lengths are checked,
// then the library opens it and every sheet's rows are written to `out` as XlsReaderProtocol
// says.
// The library can crash on crafted files: this runs only in a process of its own.
namespace XlsRead {

// Writes the whole answer for the file to `out`; true when the workbook was read, false when
// it was refused (the reason is written).
bool Write(const QString& fileName, QDataStream& out);

} // namespace XlsRead
