#pragma once

#include "appkitops_export.h"

#include <QByteArray>
#include <QString>

// An upgrade file of this system is a version archive (the format of the file archive):
// title, totals, then one entry per file with its marker and compressed blocks, and the end
// mark. Anything else is refused before it is stored as an upgrade.
class APPKITOPS_EXPORT TUpgradeFile
{
public:
    TUpgradeFile() = delete;

    // Raises TRefusal unless the bytes are one whole archive holding at least one file.
    static void Check(const QByteArray& bytes);
};
