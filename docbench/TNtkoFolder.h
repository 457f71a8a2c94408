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
    static void RemoveWorkFiles();
};
