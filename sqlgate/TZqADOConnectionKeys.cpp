// Key counters: the next key of a table, allocated under the write lock.

#include "TZqADOConnection.h"

#include "TDbError.h"

namespace {

// Column names of one counter table; they go into SQL text unbound, so they are fixed here.
struct CounterTable
{
    const char* table;
    const char* tableColumn;
    const char* keyColumn;
    const char* valueColumn;
};

const CounterTable kTbId{"Zq_Db_TbIdData", "TbName", "IdName", "CurId"};
const CounterTable kSysId{"ZQS_SYS_ID", "IDTable", "IDName", "IDValue"};

} // namespace

qint64 TZqADOConnection::AllocateKey(KeyCounter counter, const QString& table, const QString& keyField)
{
    const CounterTable& c = counter == TbIdCounter ? kTbId : kSysId;
    // Upper-cased so every caller's spelling finds the same counter row. They are checked because
    // keyName and tableName are pasted into the max() statement below.
    const QString tableName = table.trimmed().toUpper();
    const QString keyName = keyField.trimmed().toUpper();
    CheckIdentifier(tableName);
    CheckIdentifier(keyName);
    const QString where =
        QStringLiteral(" where %1=? and %2=?").arg(QLatin1String(c.tableColumn), QLatin1String(c.keyColumn));
    // Nests inside the caller's transaction when one is open; otherwise this outermost level takes
    // the write lock.
    BeginTransaction();
    try {
        qint64 id;
        // The update comes first so that the counter row is locked before it is read.
        const int rows = Run(QStringLiteral("update %1 set %2=%2+1")
                                     .arg(QLatin1String(c.table), QLatin1String(c.valueColumn)) +
                                 where,
                             {tableName, keyName});
        // No counter row yet: the counter is seeded from the highest key already in the table. For
        // example, max 41 gives 42, which is inserted as the current value. In an empty table, max
        // is NULL, read as 0, so the key is 1.
        if (rows > 0) {
            id = Scalar(QStringLiteral("select %1 from %2")
                                .arg(QLatin1String(c.valueColumn), QLatin1String(c.table)) +
                            where,
                        {tableName, keyName})
                     .toLongLong();
        } else {
            id = Scalar(QStringLiteral("select max(%1) as MaxId from %2").arg(keyName, tableName))
                     .toLongLong() +
                 1;
            Run(QStringLiteral("insert into %1(%2,%3,%4) values(?,?,?)")
                    .arg(QLatin1String(c.table), QLatin1String(c.tableColumn), QLatin1String(c.keyColumn),
                         QLatin1String(c.valueColumn)),
                {tableName, keyName, id});
        }
        EndTransaction(true);
        return id;
    } catch (...) {
        // A failure of the rollback itself is swallowed so the original exception is the one
        // rethrown.
        try {
            EndTransaction(false);
        } catch (const TDbError&) {
        }
        throw;
    }
}
