/*
 * Dialog source wrapping an operation's save in a TDbTransaction.
 */
#include <QDialog>

void Save()
{
    TDbTransaction transaction;
    ProbeStore::Save({});
    transaction.Commit();
}
