// The lines of an agency file on any bytes: no crash, and every row it takes within the bounds.
#include "TDsLines.h"

#include <QBuffer>

#include <cstdlib>

#include <iconv.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Keeps the GB18030 converter loaded: opened and closed for each run it would be loaded anew.
    static const iconv_t kept = iconv_open("UTF-8", "GB18030");
    Q_UNUSED(kept);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QBuffer in;
    in.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    in.open(QIODevice::ReadOnly);
    QList<TZqDsImport::Row> rows;
    QString error;
    const TZqDsImport::Limits limits{64 * 1024, 1000};
    const bool read = TDsLines::Read(in, limits, &rows, &error, {});
    if (read != error.isEmpty() || (!read && !rows.isEmpty()))
        std::abort();
    for (const TZqDsImport::Row& row : rows)
        if (row.yhNo.size() > TZqDsImport::kFieldChars[0] ||
            row.yhName.size() > TZqDsImport::kFieldChars[1] ||
            row.amountText.size() > TZqDsImport::kFieldChars[2] ||
            row.dateText.size() > TZqDsImport::kFieldChars[3])
            std::abort();
    return 0;
}
