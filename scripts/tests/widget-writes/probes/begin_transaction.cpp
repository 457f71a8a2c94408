/*
 * Dialog source whose Save begins a transaction on GConnection directly.
 */
#include <QDialog>

void Save()
{
    GConnection()->BeginTransaction();
}
