/*
 * Checks approval opinions and writes them to DEZU_YW_SPGL in a transaction, optionally together
 * with further writes that share it. The two-argument Insert throws Check's reason, draws a key
 * when needed, inserts the row and then runs the callback. A reason from the callback rolls
 * everything back and is returned. InsertWithState builds a callback that sets the approved
 * object's State and turns its refusal into TRefusal.
 */
#include "TZqSpgl.h"

#include "CableDb.h"
#include "DateFormats.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TDbTransaction.h"
#include "TDialect.h"
#include "TRefusal.h"

QString TZqSpgl::Check(const TSpglRecord& record)
{
    if (record.SPR.trimmed().isEmpty())
        return QStringLiteral("对不起，【审批人】不能为空！");
    if (record.SPYJ.trimmed().isEmpty())
        return QStringLiteral("对不起，【审批意见】不能为空！");
    // As long as the columns hold: a longer text is refused, not cut.
    if (record.SPR.trimmed().size() > 50)
        return QStringLiteral("对不起，【审批人】不能超过50个字！");
    if (record.SPYJ.trimmed().size() > 250)
        return QStringLiteral("对不起，【审批意见】不能超过250个字！");
    return QString();
}

void TZqSpgl::Insert(TSpglRecord& record)
{
    Insert(record, {});
}

QString TZqSpgl::Insert(TSpglRecord& record, const AlsoWrite& alsoWrite)
{
    const QString why = Check(record);
    if (!why.isEmpty())
        throw TRefusal(why);
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    const QString id = record.SPGL_ID.trimmed();
    if (id.isEmpty() || id == QStringLiteral("0"))
        record.SPGL_ID = db.GetDialect()->GetID(QStringLiteral("SPGL_ID"), QStringLiteral("DEZU_YW_SPGL"));
    db.Run(QStringLiteral("insert into DEZU_YW_SPGL (SPGL_ID,SP_OBJ,OBJ_ID,SPCC,SPR,SP_DATE,SPYJ) "
                          "values (?,?,?,?,?,?,?)"),
           {record.SPGL_ID.toLongLong(), record.SP_OBJ.trimmed().left(10),
            record.OBJ_ID.trimmed().toLongLong(), record.SPCC.trimmed().left(20), record.SPR.trimmed(),
            DateFormats::DateText(record.SP_DATE), record.SPYJ.trimmed()});
    // With no callback nothing more is written and the row commits.
    const QString refusal = alsoWrite ? alsoWrite() : QString();
    if (!refusal.isEmpty()) {
        // The rollback undoes the approval row together with whatever the callback wrote; the
        // reason is returned, not thrown.
        transaction.Rollback();
        return refusal;
    }
    transaction.Commit();
    return QString();
}

void TZqSpgl::InsertWithState(TSpglRecord& record, const QString& table, const QString& keyColumn,
                              const QString& state)
{
    const QString tableName = table.trimmed();
    const QString refusal = Insert(record, [&] {
        if (tableName.isEmpty())
            return QString();
        const QString column = keyColumn.trimmed();
        // Table and column are placed into the SQL text, where they cannot be bound parameters, so
        // both are checked as names first.
        TZqADOConnection::CheckIdentifier(tableName);
        TZqADOConnection::CheckIdentifier(column);
        bool stateOk = false;
        bool keyOk = false;
        const qint64 value = state.trimmed().toLongLong(&stateOk);
        const qint64 key = record.OBJ_ID.trimmed().toLongLong(&keyOk);
        // A non-numeric state or OBJ_ID is treated like an object that no longer exists.
        if (!stateOk || !keyOk)
            return QStringLiteral("审批的资料已不存在！");
        const int rows = CableDb().Run(
            QStringLiteral("update %1 set State=? where %2=?").arg(tableName, column), {value, key});
        // Zero rows updated means no row has that key, and the whole approval is undone.
        return rows == 0 ? QStringLiteral("审批的资料已不存在！") : QString();
    });
    if (!refusal.isEmpty())
        throw TRefusal(refusal);
}
