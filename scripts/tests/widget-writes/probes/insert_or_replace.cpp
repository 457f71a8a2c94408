/*
 * Dialog source querying an insert-or-replace statement through CurDBAction.
 */
#include <QDialog>

void Write()
{
    CurDBAction->Query(QStringLiteral("insert or replace into T (A) values (?)"), {1});
}
