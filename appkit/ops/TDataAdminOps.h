#pragma once

#include "appkitops_export.h"

#include "IZqDbConnection.h"

#include <QList>
#include <QString>
#include <QStringList>

// One configured statement with its values bound.
struct TBoundStatement
{
    QString Text;
    SqlParams Params;
};

// The configured deletion and initialisation statements of the data administration, run only
// for an administrator whose right is read from the database as they run.
class APPKITOPS_EXPORT TDataAdminOps
{
public:
    TDataAdminOps() = delete;

    // Deletes rows: for each row its statements, each in its own transaction, so that a failing
    // statement leaves the others of the row to run. Raises TRefusal without the right. The
    // messages of the statements that failed.
    static QStringList DeleteRows(const QList<QList<TBoundStatement>>& rows);
    // Runs one data type's statements all or none. Raises TRefusal without the right. 0 when
    // all ran, else the number (from 1) of the statement that failed; nothing is then written.
    static int Initialise(const QStringList& statements);
};
