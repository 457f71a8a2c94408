#pragma once

#include "sqlgate_export.h"

#include <QString>

class TZqADOConnection;

// Where work in a thread of its own reaches the program's database: the embedded file, or else
// the connection string. Taken from the program's connection in the window's thread; opened
// in the work's thread on a connection of the work's own.
struct SQLGATE_EXPORT TBesidePlace
{
    QString file;
    QString connection;

    static TBesidePlace Of(const TZqADOConnection& program);
    // The file with OpenBeside, else the connection string without applying the schema (the
    // program's connection did). Raises TDbError on failure.
    void Open(TZqADOConnection& db) const;
};
