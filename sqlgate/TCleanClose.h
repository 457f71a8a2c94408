#pragma once

#include "sqlgate_export.h"

#include <QString>

// What an embedded database file looked like when the program last closed it cleanly: size
// and modification time of the file and of its journals, and the file's header. A file found
// exactly so at the next opening has not been written since, so it need not be read whole
// again; anything else (a crash in a write, a restored backup, a change by another program)
// leaves it different. The record lies beside the file.
class SQLGATE_EXPORT TCleanClose
{
public:
    TCleanClose() = delete;

    // Records the file as it is now; false when the record could not be written.
    static bool Record(const QString& databaseFile);
    // Whether the file is exactly as recorded at the last clean close.
    static bool Unchanged(const QString& databaseFile);
    // Forgets the record, so the next opening checks the file.
    static void Forget(const QString& databaseFile);
    // The record's file.
    static QString RecordFile(const QString& databaseFile);
};
