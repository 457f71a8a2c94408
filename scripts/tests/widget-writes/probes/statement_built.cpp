/*
 * Dialog source writing a TStatementBuilder update through TEntityStore.
 */
#include <QDialog>

#include "TEntityStore.h"

void Write(const QList<TColumnParam>& values)
{
    TEntityStore::Write(CurDBAction, TStatementBuilder::Update(m_table, values, true, m_where, {}));
}
