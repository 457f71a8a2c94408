/*
 * Dialog source starting a transaction on Qt's default database.
 */
#include <QDialog>

void Save()
{
    QSqlDatabase::database().transaction();
}
