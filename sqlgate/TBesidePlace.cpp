/*
 * Captures where the program's database is and reopens it on another connection, preferring the
 * file over the connection string.
 */
#include "TBesidePlace.h"

#include "TZqADOConnection.h"

TBesidePlace TBesidePlace::Of(const TZqADOConnection& program)
{
    return {program.DatabaseFile(), program.GetConnectionString()};
}

void TBesidePlace::Open(TZqADOConnection& db) const
{
    if (!file.isEmpty()) {
        db.OpenBeside(file);
        return;
    }
    db.SetConnectionString(connection);
    db.SetApplySchemaOnOpen(false);
    db.Open();
}
