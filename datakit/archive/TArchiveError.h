#pragma once

#include "datakitarchive_export.h"

#include <QString>

#include <stdexcept>

// A failure of the file archive, with the archive's error code and its text.
class DATAKITARCHIVE_EXPORT TArchiveError : public std::runtime_error
{
public:
    enum Code {
        CannotReadFile = 1,
        OverwritingFailed = 2,
        CannotReadArchive = 3,
        CannotWriteArchive = 4,
        InvalidArchiveType = 5,
        CompressionError = 6,
        CannotCreateFileList = 7,
    };

    explicit TArchiveError(Code code, const QString& detail = QString());

    Code ErrorCode() const { return m_code; }
    // The text of the code, as the archive reports it.
    QString Text() const;
    // What went wrong in detail (a file name), or empty.
    QString Detail() const { return m_detail; }

    static QString TextOf(int code);

private:
    Code m_code;
    QString m_detail;
};
