#include "TOperatorLogOps.h"

#include "TAdminGate.h"
#include "TDBAction.h"
#include "TDbTransaction.h"

int TOperatorLogOps::DeleteEntries(const QList<qint64>& logIds)
{
    TDbTransaction transaction(CurDBAction);
    TAdminGate::Require();
    int deleted = 0;
    for (qint64 id : logIds)
        deleted += qMax(0, CurDBAction->Run(QStringLiteral("delete from Zq_Sys_Log where Log_Id=?"), {id}));
    transaction.Commit();
    return deleted;
}
