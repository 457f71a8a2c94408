#include "ProbeStore.h"

#include "TDBAction.h"
#include "TDbTransaction.h"

// Writes belong here, beneath the windows.
void ProbeStore::Save(const Value& value)
{
    TDbTransaction transaction;
    CurDBAction->Run(QStringLiteral("insert into T (A, B) values (?, ?)"), {value.name, value.count});
    transaction.Commit();
}
