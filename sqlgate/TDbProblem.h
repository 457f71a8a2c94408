#pragma once

#include "sqlgate_export.h"

#include <QString>

class QSqlError;

// Why a database cannot be used, in words a clerk understands: the driver's own text and
// the statement belong in the log only.
class SQLGATE_EXPORT TDbProblem
{
public:
    enum Kind {
        None,
        MissingFolder,  // the folder of the database file does not exist
        Damaged,        // not a database file, or its contents are damaged
        EmptyFile,      // a file of no bytes where the database should be (a copy that failed)
        NewerSchema,    // made by a newer version of the program, whose schema this one does not know
        ReadOnlyFile,   // the file may not be written
        ReadOnlyFolder, // its folder may not be written (no journal can be made there)
        Locked,         // another program holds the database
        Full,           // the disk is full
        Waiting,        // another workstation is writing: told while waiting for it
        Busy,           // another workstation kept writing: the wait was given up
        Cancelled,      // the operator gave up the opening (the check or the upgrade of the file)
        NetworkFolder,  // the file lies on a network file system, shared by several machines
    };

    TDbProblem() = delete;

    // The kind of an embedded-engine error; None when it is none of the above.
    static Kind FromError(const QSqlError& error);
    // What can be told of an embedded database file before it is opened.
    static Kind CheckFile(const QString& path);
    // The sentence shown for the kind, naming the file where there is one.
    static QString Text(Kind kind, const QString& path = QString());

    // The type of the file system holding the folder (statfs f_type); 0 when not known.
    static quint64 FileSystemType(const QString& folder);
    // Whether that type is a network file system (NFS, SMB/CIFS, ...): the journal's shared
    // memory there is not shared between the machines that open the file.
    static bool IsNetworkFileSystem(quint64 type);
    // Tests give the type every folder is found on; 0 asks the system again.
    static void SetFileSystemType(quint64 type);
};
