/*
 * Maps each archive error code to its fixed English text, which also becomes the exception's
 * what() message.
 */
#include "TArchiveError.h"

// The runtime_error message is the code's text alone; the detail is kept apart for Detail().
TArchiveError::TArchiveError(Code code, const QString& detail)
    : std::runtime_error(TextOf(code).toStdString()), m_code(code), m_detail(detail)
{}

QString TArchiveError::Text() const
{
    return TextOf(m_code);
}

QString TArchiveError::TextOf(int code)
{
    switch (code) {
    case CannotReadFile:
        return QStringLiteral("Cannot read file");
    case OverwritingFailed:
        return QStringLiteral("Overwriting file failed");
    case CannotReadArchive:
        return QStringLiteral("Cannot read archive");
    case CannotWriteArchive:
        return QStringLiteral("Cannot write to archive");
    case InvalidArchiveType:
        return QStringLiteral("Invalid archive type");
    case CompressionError:
        return QStringLiteral("Compression error");
    case CannotCreateFileList:
        return QStringLiteral("Cannot create temporary file to save the file IDs");
    }
    // A code outside the enumeration, such as 0, yields an empty text.
    return QString();
}
