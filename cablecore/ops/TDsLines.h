#pragma once

#include "TZqDsImport.h"
#include "cableops_export.h"

#include <QList>
#include <QString>

#include <functional>

class QIODevice;

// The lines of an agency file read into rows, not yet checked (TZqDsImport): the size and line
// limits, the encoding, the four fields and their lengths. Apart from the import so that it can
// be tried alone.
class CABLEOPS_EXPORT TDsLines
{
public:
    TDsLines() = delete;

    // Gets each row as it is read (with the bytes read so far); false stops the reading.
    using Take = std::function<bool(TZqDsImport::Row& row, qint64 bytesRead)>;

    // Reads the rows. False with the reason when the text is beyond the limits, empty, not text,
    // or a line is longer than TZqDsImport::kMaxLineBytes, does not hold the four fields or holds
    // one longer than its column takes (TZqDsImport::kFieldChars); false with an empty reason
    // when `take` stopped it. No row is left in `rows` when it is false.
    static bool Read(QIODevice& in, const TZqDsImport::Limits& limits, QList<TZqDsImport::Row>* rows,
                     QString* error, const Take& take);
};
