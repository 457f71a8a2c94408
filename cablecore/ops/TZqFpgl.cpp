#include "TZqFpgl.h"

#include "CableDb.h"
#include "DateFormats.h"
#include "Money.h"
#include "TAmountCheck.h"
#include "TCableStates.h"
#include "TDbTransaction.h"
#include "TOpsCheck.h"
#include "TRefusal.h"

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
        static_cast<TInvoicedFlag>(flag.toInt()) == TInvoicedFlag::Issued ||
        CableDb()
                .Scalar(QStringLiteral("select count(*) from DEZU_YW_FPGL where OBJ_ID=? and YX_FLAG=?"),
                        {sfrecordId, int(TInvoiceValidFlag::Valid)})
                .toLongLong() > 0;
    return invoiced ? QStringLiteral("对不起，该收费记录已经开票！") : QString();
}

qint64 TZqFpgl::Issue(const Invoice& value)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    const std::optional<Money> amount = Money::Parse(value.amount.trimmed());
    if (!amount || *amount < Money() || *amount > TAmountCheck::kLargest)
        throw TRefusal(QStringLiteral("发票金额不是有效的金额！"));
    const QString holder = TOpsCheck::Text(value.holder, QStringLiteral("持票人"), 50);
    const QString remark = TOpsCheck::Text(value.remark, QStringLiteral("备注"), 250);
    const QString objType = TOpsCheck::Text(value.objType, QStringLiteral("业务类型"), 20);
    TOpsCheck::Refuse(NumberRefusal(value.fpNo));
    TOpsCheck::Refuse(IssueRefusal(value.sfrecordId));
    // The invoice is for money the record received, never for more.
    const Money received = TAmountCheck::Stored(db.Scalar(
        QStringLiteral("select SFJE from DEZU_YW_SFRECORD where SFRECORD_ID=?"), {value.sfrecordId}));
    if (*amount > received)
        throw TRefusal(QStringLiteral("发票金额%1元不能超过收费金额%2元！")
                           .arg(amount->ToString(), received.ToString()));
    qint64 id = value.id;
    if (id <= 0)
        id = db.GetTbId(QStringLiteral("DEZU_YW_FPGL"), QStringLiteral("FPGL_ID")).toLongLong();
    db.Run(QStringLiteral(
               "insert into DEZU_YW_FPGL (FPGL_ID,OBJ_TYPE,OBJ_ID,FP_NO,KPJE,KP_DATE,CPR,YX_FLAG,REMARK) "
               "values (?,?,?,?,?,?,?,?,?)"),
           {id, objType, value.sfrecordId, value.fpNo.trimmed(), amount->ToString(),
            value.date.isValid() ? QVariant(DateFormats::DateText(value.date)) : QVariant(), holder,
            int(TInvoiceValidFlag::Valid), remark});
    const int none = int(TInvoicedFlag::None);
    if (db.Run(QStringLiteral(
                   "update DEZU_YW_SFRECORD set KP_FLAG=? where SFRECORD_ID=? and coalesce(KP_FLAG,?)=?"),
               {int(TInvoicedFlag::Issued), value.sfrecordId, none, none}) != 1)
        throw TRefusal(QStringLiteral("对不起，该收费记录已经开票！"));
    transaction.Commit();
    return id;
}

void TZqFpgl::Delete(qint64 fpglId)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    const QVariant record =
        db.Scalar(QStringLiteral("select OBJ_ID from DEZU_YW_FPGL where FPGL_ID=?"), {fpglId});
    db.Run(QStringLiteral("delete from DEZU_YW_FPGL where FPGL_ID=?"), {fpglId});
    if (record.isValid() && !record.isNull())
        db.Run(QStringLiteral("update DEZU_YW_SFRECORD set KP_FLAG=? where SFRECORD_ID=? and not exists "
                              "(select 1 from DEZU_YW_FPGL where OBJ_ID=? and YX_FLAG=?)"),
               {int(TInvoicedFlag::None), record.toLongLong(), record.toLongLong(),
                int(TInvoiceValidFlag::Valid)});
    transaction.Commit();
}
