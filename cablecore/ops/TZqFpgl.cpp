#include "TZqFpgl.h"

#include "CableDb.h"
#include "TDbTransaction.h"

QString TZqFpgl::NumberRefusal(const QString& fpNo, qint64 exceptId)
{
    const QString number = fpNo.trimmed();
    if (number.isEmpty())
        return QStringLiteral("请输入发票编号！");
    if (CableDb()
            .Scalar(QStringLiteral("select count(*) from DEZU_YW_FPGL where FP_NO=? and FPGL_ID<>?"),
                    {number, exceptId})
            .toLongLong() > 0)
        return QStringLiteral("对不起，发票编号〖%1〗已经使用！").arg(number);
    return QString();
}

QString TZqFpgl::IssueRefusal(qint64 sfrecordId)
{
    const QVariant flag = CableDb().Scalar(
        QStringLiteral("select KP_FLAG from DEZU_YW_SFRECORD where SFRECORD_ID=?"), {sfrecordId});
    if (!flag.isValid())
        return QStringLiteral("该收费记录已经不存在！");
    const bool invoiced =
        flag.toInt() == 1 ||
        CableDb()
                .Scalar(QStringLiteral("select count(*) from DEZU_YW_FPGL where OBJ_ID=? and YX_FLAG=1"),
                        {sfrecordId})
                .toLongLong() > 0;
    return invoiced ? QStringLiteral("对不起，该收费记录已经开票！") : QString();
}

QString TZqFpgl::CompleteIssue(qint64 fpglId, qint64 sfrecordId, const QString& fpNo)
{
    const QString number = NumberRefusal(fpNo, fpglId);
    if (!number.isEmpty())
        return number;
    TDBAction& db = CableDb();
    const bool other =
        db.Scalar(
              QStringLiteral("select count(*) from DEZU_YW_FPGL where OBJ_ID=? and YX_FLAG=1 and FPGL_ID<>?"),
              {sfrecordId, fpglId})
            .toLongLong() > 0;
    if (other ||
        db.Run(QStringLiteral("update DEZU_YW_SFRECORD set KP_FLAG=1 where SFRECORD_ID=? and KP_FLAG=0"),
               {sfrecordId}) != 1)
        return QStringLiteral("对不起，该收费记录已经开票！");
    return QString();
}

void TZqFpgl::Delete(qint64 fpglId)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    const QVariant record =
        db.Scalar(QStringLiteral("select OBJ_ID from DEZU_YW_FPGL where FPGL_ID=?"), {fpglId});
    db.Run(QStringLiteral("delete from DEZU_YW_FPGL where FPGL_ID=?"), {fpglId});
    if (record.isValid() && !record.isNull())
        db.Run(QStringLiteral("update DEZU_YW_SFRECORD set KP_FLAG=0 where SFRECORD_ID=? and not exists "
                              "(select 1 from DEZU_YW_FPGL where OBJ_ID=? and YX_FLAG=1)"),
               {record.toLongLong(), record.toLongLong()});
    transaction.Commit();
}
