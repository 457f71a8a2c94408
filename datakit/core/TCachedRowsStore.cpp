#include "TCachedRowsStore.h"

#include "TDBAction.h"
#include "TDbError.h"
#include "TDbTransaction.h"

void TCachedRowsStore::Apply(const TCachedRows& rows, QObject* context, std::function<void()> afterCommit)
{
    const QString& table = rows.table;
    const QString& keyField = rows.keyField;
    const QStringList& columns = rows.columns;
    if (!CurDBAction)
        throw TDbError(QStringLiteral("没有数据库连接。"));
    TZqADOConnection::CheckIdentifier(table);
    TZqADOConnection::CheckIdentifier(keyField);
    for (const QString& column : columns)
        TZqADOConnection::CheckIdentifier(column);

    TDbTransaction transaction(CurDBAction);
    for (const QVariant& key : rows.deletedKeys)
        CurDBAction->Run(QStringLiteral("delete from %1 where %2=?").arg(table, keyField), {key});

    QStringList assignments;
    QStringList marks;
    for (const QString& column : columns) {
        assignments << column + QStringLiteral("=?");
        marks << QStringLiteral("?");
    }
    const QString update =
        QStringLiteral("update %1 set %2 where %3=?").arg(table, assignments.join(u','), keyField);
    const QString insert =
        QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(u','), marks.join(u','));
    for (const TCachedRows::Change& change : rows.changes) {
        if (change.inserted)
            CurDBAction->Run(insert, change.values);
        else
            CurDBAction->Run(update, SqlParams(change.values) << change.originalKey);
    }
    if (afterCommit)
        CurDBAction->AfterCommit(context, std::move(afterCommit));
    transaction.Commit();
}
