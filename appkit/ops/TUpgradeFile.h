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

    // Raises TRefusal unless the bytes are one whole version archive holding at least one file.
    static void Check(const QByteArray& bytes);
};
