/*
 * Dialog source querying a generator-built statement through CurDBAction.
 */
#include <QDialog>

void Write()
{
    const auto statement = m_generator->GetSQL();
    CurDBAction->Query(statement.Text, statement.Params);
}
