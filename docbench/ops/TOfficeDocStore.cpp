/*
 * Database operations for documents and templates. Each goes through db(), which throws TDbError
 * when there is no current connection. SaveEdited and DeleteTemplate work inside a TDbTransaction
 * and call Commit only after the write and its checks pass; a refusal thrown earlier leaves Commit
 * uncalled. TemplateDeleteRefusal and RefuseMissingTemplate only count rows and report.
 */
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
    // The stored file and Edit_Flag are set in one statement. A result other than 1 means no row
    // matched OfficeFileId, and that is a refusal.
    if (db().Run(QStringLiteral("update Zq_Jb_OfficeFile set ofData=?, Edit_Flag=1 where OfficeFileId=?"),
                 {document, officeFileId}) != 1)
        throw TRefusal(QStringLiteral("文档已不存在，不能保存。"));
    transaction.Commit();
}

QString TOfficeDocStore::TemplateDeleteRefusal(const QVariant& officeParaId)
{
    // Every document drafted from it names it; one not yet edited shows the template's content.
    const int documents =
        db().Scalar(QStringLiteral("select count(*) from Zq_Jb_OfficeFile where ofTypeId=?"), {officeParaId})
            .toInt();
    // With 2 documents the text reads "该文档模版下有2个文档"; with none the result is empty, meaning the
    // delete may go ahead.
    return documents > 0 ? QStringLiteral("对不起，该文档模版下有%1个文档，不能删除！").arg(documents)
                         : QString();
}

void TOfficeDocStore::DeleteTemplate(const QVariant& officeParaId)
{
    TDbTransaction transaction(&db());
    // The count is taken again inside the transaction, not trusted from an earlier call. A
    // document drafted after the operator was asked still blocks the delete.
    if (const QString refusal = TemplateDeleteRefusal(officeParaId); !refusal.isEmpty())
        throw TRefusal(refusal);
    db().Run(QStringLiteral("delete from Zq_Jb_OfficePara where OfficeParaId=?"), {officeParaId});
    transaction.Commit();
}

void TOfficeDocStore::RefuseMissingTemplate(const QVariant& officeParaId)
{
    // A count of zero means the template row is gone, and the refusal tells the operator to choose
    // again.
    if (db().Scalar(QStringLiteral("select count(*) from Zq_Jb_OfficePara where OfficeParaId=?"),
                    {officeParaId})
            .toInt() == 0)
        throw TRefusal(QStringLiteral("所选文档模版已被删除，请重新选择。"));
}
