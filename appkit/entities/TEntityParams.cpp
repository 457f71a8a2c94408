/*
 * Reads an entity dialog's parameter section and deletes a list's current row after the operator
 * confirms. A refusal text from TEntityConfig::ReadChecked becomes a warning.
 */
#include "TEntityParams.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TEntityStore.h"
#include "TZqADOConnection.h"

bool TEntityParams::Read(TEntityKind kind, const QString& caption)
{
    // An empty text from ReadChecked is the only success. Any other text is the reason shown to
    // the operator.
    const QString refusal = TEntityConfig::ReadChecked(kind, caption, *this);
    if (refusal.isEmpty())
        return true;
    Msg::Warn(refusal, QStringLiteral("提示"));
    return false;
}

bool DeleteListedRow(TZqADOConnection* connection, DataSet* list, const QString& question,
                     const QString& table, const QString& keyField)
{
    // An empty list would delete nothing; no statement is built for it.
    if (!list || !list->Active() || list->IsEmpty())
        return false;
    if (Msg::Ask(question, QStringLiteral("提示")) != QMessageBox::Yes)
        return false;
    TEntityStore::Delete(connection, table, keyField, list->Value(keyField));
    return true;
}
