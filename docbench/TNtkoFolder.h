#pragma once

#include "docbench_export.h"

#include <QString>

// The working folder "ntko" under the program folder: the document taken out of the database to
// be edited ("temp.doc"), the edited one on its way back ("temp1.doc") and the seal files. The
// folder and the working files are readable by their owner only.
class DOCBENCH_EXPORT TNtkoFolder
{
public:
    TNtkoFolder() = delete;

    // Ends in '/'; made (owner-only) when missing.
    static QString Path();
    static QString WorkFile();
    static QString EditedFile();
    static QString SealFile(const QString& name);
    // Leaves the working file empty, so that an earlier document is not shown.
    static bool EmptyWorkFile();
    static void MakeOwnerOnly(const QString& fileName);
    static void RemoveWorkFiles();
};
