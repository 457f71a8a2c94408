#pragma once

#include "datakitarchive_export.h"

#include <QString>

#include <functional>

class TBackupFile;

// What an archive tells or asks the operator when its caller set no handler, and the dialog
// that TBackupFile::ManageTool opens. The archive holds no windows: the backup dialog's library
// puts in the ones that show them. Without them an error goes to the log only, no further disk
// is inserted and no dialog opens.
struct DATAKITARCHIVE_EXPORT TArchivePrompts
{
    std::function<void(const QString& text)> ShowError;
    // True once the operator has inserted disk `number`.
    std::function<bool(int number)> InsertDisk;
    std::function<void(const QString& mode, TBackupFile*& backupFile)> OpenTool;

    static TArchivePrompts& Current();
};
