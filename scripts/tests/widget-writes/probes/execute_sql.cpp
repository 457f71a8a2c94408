/*
 * Dialog source passing caller-given text to CurDBAction's ExecuteSQL.
 */
#include <QDialog>

void Write(const QString& text)
{
    CurDBAction->ExecuteSQL(text, {}, true);
}
