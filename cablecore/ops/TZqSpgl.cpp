#include "TZqSpgl.h"

#include "CableDb.h"
#include "DateFormats.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TDbTransaction.h"
#include "TDialect.h"

QString TZqSpgl::Check(const TSpglRecord& record)
{
    if (record.SPR.trimmed().isEmpty())
        return QStringLiteral("对不起，【审批人】不能为空！");
    if (record.SPYJ.trimmed().isEmpty())
        return QStringLiteral("对不起，【审批意见】不能为空！");
    return QString();
}

void TZqSpgl::Insert(TSpglRecord& record)
{
    Insert(record, {});
}

QString TZqSpgl::Insert(TSpglRecord& record, const AlsoWrite& alsoWrite)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    const QString id = record.SPGL_ID.trimmed();
    if (id.isEmpty() || id == QStringLiteral("0"))
        record.SPGL_ID = db.GetDialect()->GetID(QStringLiteral("SPGL_ID"), QStringLiteral("DEZU_YW_SPGL"));
    db.Run(QStringLiteral("insert into DEZU_YW_SPGL (SPGL_ID,SP_OBJ,OBJ_ID,SPCC,SPR,SP_DATE,SPYJ) "
                          "values (?,?,?,?,?,?,?)"),
           {record.SPGL_ID.toLongLong(), record.SP_OBJ.trimmed().left(10),
            record.OBJ_ID.trimmed().toLongLong(), record.SPCC.trimmed().left(20),
            record.SPR.trimmed().left(10), DateFormats::DateText(record.SP_DATE),
            record.SPYJ.trimmed().left(250)});
    const QString refusal = alsoWrite ? alsoWrite() : QString();
    if (!refusal.isEmpty()) {
        transaction.Rollback();
        return refusal;
    }
    transaction.Commit();
    return QString();
}
