#pragma once

#include "datakitcore_export.h"

#include <QByteArray>
#include <QString>

class DataSet;

// Files kept whole in blob columns: the largest file a blob takes, reading a file for one and
// telling whether a data set's field is a blob.
class DATAKITCORE_EXPORT TBlobField
{
public:
    TBlobField() = delete;

    // The whole file is read into memory and written in one statement.
    static constexpr qint64 kMaxBytes = 64LL * 1024 * 1024;

    // The file's bytes. Raises TDbError with the operator's message when the file cannot be
    // read or is larger than kMaxBytes; nothing is read then.
    static QByteArray ReadFile(const QString& fileName);
    // Writes the bytes to the file (readable by its owner only when ownerOnly); raises TDbError
    // on failure.
    static void WriteFile(const QByteArray& bytes, const QString& fileName, bool ownerOnly = true);
    // A blob by the declared type of its table's column when the data set names its table,
    // else by the value the current row holds.
    static bool IsBlob(const DataSet& dataset, const QString& field);
    // Whether the bytes are a whole JPEG picture, judged by its markers and sizes without decoding
    // it (TJpegHeader); JpegFault says why not, worded to follow its subject ("照片", "文件").
    static bool IsJpeg(const QByteArray& bytes);
    static QString JpegFault(const QByteArray& bytes);
};
