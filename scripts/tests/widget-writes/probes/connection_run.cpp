/*
 * Dialog source running SQL through its own connection member.
 */
#include <QDialog>

void Write(const QString& sql)
{
    m_connection->Run(sql, {m_key});
}
