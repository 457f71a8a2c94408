#include "TOfficeDocStore.h"

#include "TDBAction.h"
#include "TDbError.h"
#include "TDbTransaction.h"
#include "TRefusal.h"

namespace {

TDBAction& db()
{
    if (!CurDBAction)
        throw TDbError(QStringLiteral("没有数据库连接。"));
    return *CurDBAction;
}

} // namespace

void TOfficeDocStore::SaveEdited(const QVariant& officeFileId, const QByteArray& document)
{
    TDbTransaction transaction(&db());
    if (db().Run(QStringLiteral("update Zq_Jb_OfficeFile set ofData=?, Edit_Flag=1 where OfficeFileId=?"),
                 {document, officeFileId}) != 1)
        throw TRefusal(QStringLiteral("文档已不存在，不能保存。"));
    transaction.Commit();
}
