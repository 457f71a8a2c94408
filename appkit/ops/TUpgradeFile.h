#pragma once

#include "appkitops_export.h"

#include <QByteArray>
#include <QString>

// An upgrade file of this system is a version archive (the format of the file archive):
// title, totals, then one entry per file with its marker and compressed blocks, and the end
// mark; its files are named relative to the program folder and it carries no file list. A file
// backup (full paths, a file list) and anything else are refused before being stored as an upgrade.
class APPKITOPS_EXPORT TUpgradeFile
{
public:
    TUpgradeFile() = delete;

    // The largest upgrade file taken (the largest file a blob column takes), and the most its
    // files may unpack to together: checking it inflates every block.
    static const qint64 kMaxFileBytes;
    static constexpr qint64 kMaxUnpackedBytes = 256LL * 1024 * 1024;

    // Raises TRefusal unless the bytes are one whole version archive holding at least one file:
    // every block within the format's block size, every compressed block a whole zlib stream
    // of exactly its length, every block but a file's last a full block, and all of them
    // unpacking to the total the header declares.
    static void Check(const QByteArray& bytes);
    // The file's bytes when it is a regular file of at most kMaxFileBytes, read once; raises
    // TRefusal naming the bound for a larger one and TDbError for one that cannot be read.
    static QByteArray Read(const QString& fileName);
};
