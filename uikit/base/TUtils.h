#pragma once

#include "uikitbase_export.h"

#include <QString>

// Where the program's files lie. Every path is built afresh from the program folder,
// never from the current directory. Spec-style paths ("sys\X", "SYS\X") resolve
// case-insensitively to one file.
class UIKITBASE_EXPORT TUtils
{
public:
    TUtils() = delete;

    // Folder of the running program, ending in '/'.
    static QString AppPath();
    // AppPath + "Config/".
    static QString ConfigPath();
    // ConfigPath + "SYS_ZQ.ini", the main configuration file.
    static QString MainIni();

    // A path relative to the program folder (backslashes allowed, any letter case)
    // resolved to the file that exists; parts not found keep the spelling given.
    static QString ResolvePath(const QString& specPath);

    // Makes the folder (and its missing parents) when it does not exist; the folder itself
    // is made readable by its owner only. True when it exists afterwards.
    static bool MakeOwnerOnlyFolder(const QString& path);

    // Points the program folder elsewhere (tests); an empty folder restores the default.
    static void SetProgramRoot(const QString& folder);
};
