/*
 * Keeps the invoice table DEZU_YW_FPGL and each fee record's KP_FLAG in step. The refusal
 * functions read the program's connection and give a reason or an empty string. Issue and Delete
 * run those checks again inside a transaction of their own, then write the invoice row and the
 * flag together, so both land or neither does. VoidOf opens no transaction and writes inside the
 * caller's. Fees are summed as Money from the stored item amounts, never as floating point.
 */
#include "TZqFpgl.h"

#include "CableDb.h"
#include "DateFormats.h"
#include "Money.h"
#include "TAmountCheck.h"
#include "TCableStates.h"
#include "TDbTransaction.h"
#include "TDialect.h"
#include "TOpsCheck.h"
#include "TRefusal.h"

#include <QDateTime>
#include <QSqlQuery>

#include <algorithm>

QString TZqFpgl::NumberRefusal(const QString& fpNo, qint64 exceptId)
{
    const QString number = fpNo.trimmed();
    if (number.isEmpty())
        return QStringLiteral("请输入发票编号！");
    // One aggregate over every row with the number except `exceptId` answers whether the number
    // was ever used. A voided row blocks it as much as a valid one; which message is shown depends
    // on the largest flag among those rows.
    const QVariant valid =
        CableDb().Scalar(QStringLiteral("select max(YX_FLAG) from DEZU_YW_FPGL where FP_NO=? and FPGL_ID<>?"),
                         {number, exceptId});
    // No row carries the number: max over nothing is null, so the number is free.
    if (!valid.isValid() || valid.isNull())
        return QString();
    if (static_cast<TInvoiceValidFlag>(valid.toInt()) == TInvoiceValidFlag::Void)
        return QStringLiteral("对不起，发票编号〖%1〗已经作废，不能再使用！").arg(number);
    return QStringLiteral("对不起，发票编号〖%1〗已经使用！").arg(number);
}

Money TZqFpgl::FeeOf(qint64 sfrecordId)
{
    // Summed in fen, item by item, as the fee page reckoned them.
    const auto items = CableDb().Query(
        QStringLiteral("select YSJE, JMJE from DEZU_YW_SFJJ where SFID_SFJJ=?"), {sfrecordId});
    Money fee;
    // Each item adds its receivable less its reduction. A total below zero comes out as 0, so the
    // fee is never negative: items 30−0 and 20−60 sum to −10 and give 0.
    while (items->next())
        fee += TAmountCheck::Stored(items->value(0)) - TAmountCheck::Stored(items->value(1));
    return std::max(fee, Money());
}

Money TZqFpgl::OfferedAmount(qint64 sfrecordId)
{
    const Money received = TAmountCheck::Stored(CableDb().Scalar(
        QStringLiteral("select SFJE from DEZU_YW_SFRECORD where SFRECORD_ID=?"), {sfrecordId}));
    // Received 120 on a fee of 100 offers 100; received 80 offers 80; a negative receipt offers 0.
    // Because FeeOf is never below 0, the clamp's lower bound never exceeds its upper one.
    return std::clamp(received, Money(), FeeOf(sfrecordId));
}

QString TZqFpgl::IssueRefusal(qint64 sfrecordId)
{
    const QVariant flag = CableDb().Scalar(
        QStringLiteral("select KP_FLAG from DEZU_YW_SFRECORD where SFRECORD_ID=?"), {sfrecordId});
    // An invalid value is taken to mean the fee record is gone.
    if (!flag.isValid())
        return QStringLiteral("该收费记录已经不存在！");
    // Either sign refuses: the Issued flag or any valid invoice row that points at the record. A
    // flag that has drifted from the invoice table still blocks a second invoice.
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
    // The transaction opens before the checks, so every throw below leaves before Commit.
    TDbTransaction transaction(&db);
    // Read as every amount a clerk types: never rounded, never an exponent, within the column.
    const Money amount = TAmountCheck::Typed(value.amount, QStringLiteral("发票金额"));
    const QString holder = TOpsCheck::Text(value.holder, QStringLiteral("持票人"), 50);
    const QString remark = TOpsCheck::Text(value.remark, QStringLiteral("备注"), 250);
    const QString objType = TOpsCheck::Text(value.objType, QStringLiteral("业务类型"), 20);
    // With the default `exceptId` of 0 every existing row counts. What the dialog checked is
    // checked again here against the rows as they are at write time.
    TOpsCheck::Refuse(NumberRefusal(value.fpNo));
    TOpsCheck::Refuse(IssueRefusal(value.sfrecordId));
    // The invoice is for the fee the record pays, never for the change kept as prepayment.
    const Money fee = FeeOf(value.sfrecordId);
    // An amount equal to the fee is accepted. On a fee of 100.00, 100.01 is refused.
    if (amount > fee)
        throw TRefusal(QStringLiteral("发票金额%1元不能超过该收费记录的费用%2元"
                                      "（余款作维护费预缴款，抵缴费用时再开票）！")
                           .arg(amount.ToString(), fee.ToString()));
    qint64 id = value.id;
    // The counter every invoice key comes from (the fee save's and the invoice dialog's).
    if (id <= 0)
        id = db.GetDialect()->GetID(QStringLiteral("FPGL_ID"), QStringLiteral("DEZU_YW_FPGL")).toLongLong();
    db.Run(QStringLiteral(
               "insert into DEZU_YW_FPGL (FPGL_ID,OBJ_TYPE,OBJ_ID,FP_NO,KPJE,KP_DATE,CPR,YX_FLAG,REMARK) "
               "values (?,?,?,?,?,?,?,?,?)"),
           {id, objType, value.sfrecordId, value.fpNo.trimmed(), amount.ToString(),
            value.date.isValid() ? QVariant(DateFormats::DateText(value.date)) : QVariant(), holder,
            int(TInvoiceValidFlag::Valid), remark});
    const int none = int(TInvoicedFlag::None);
    // The update changes only a record whose KP_FLAG is None or null. If another save marked it
    // after the check above, or the record is gone, the count is not 1. The throw then leaves
    // before Commit, so the inserted invoice row is not kept either.
    if (db.Run(QStringLiteral(
                   "update DEZU_YW_SFRECORD set KP_FLAG=? where SFRECORD_ID=? and coalesce(KP_FLAG,?)=?"),
               {int(TInvoicedFlag::Issued), value.sfrecordId, none, none}) != 1)
        throw TRefusal(QStringLiteral("对不起，该收费记录已经开票！"));
    transaction.Commit();
    return id;
}

QString TZqFpgl::DeleteRefusal(qint64 fpglId)
{
    const QVariant valid =
        CableDb().Scalar(QStringLiteral("select YX_FLAG from DEZU_YW_FPGL where FPGL_ID=?"), {fpglId});
    // A voided invoice is the trace of a paper invoice handed out: its number stays used.
    if (valid.isValid() && !valid.isNull() &&
        static_cast<TInvoiceValidFlag>(valid.toInt()) == TInvoiceValidFlag::Void)
        return QStringLiteral("该发票已经作废，作废的发票不能删除！");
    return QString();
}

void TZqFpgl::Delete(qint64 fpglId, const QString& clerk)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    const QString by = TOpsCheck::Text(clerk, QStringLiteral("经办人"), 30, true);
    // OBJ_ID is read before the void so the fee record can be found afterwards. An unknown invoice
    // or a null OBJ_ID skips the KP_FLAG step.
    const QVariant record =
        db.Scalar(QStringLiteral("select OBJ_ID from DEZU_YW_FPGL where FPGL_ID=?"), {fpglId});
    TOpsCheck::Refuse(DeleteRefusal(fpglId));
    // Voided, not removed: a number checked against the rows that exist would be issued again,
    // and the paper invoice in the payer's hands would name another payment.
    db.Run(
        QStringLiteral("update DEZU_YW_FPGL set YX_FLAG=?,ZF_JBR=?,ZF_DATE=? where FPGL_ID=?"),
        {int(TInvoiceValidFlag::Void), by, DateFormats::DateTimeText(QDateTime::currentDateTime()), fpglId});
    // The invoice was voided just above, so it no longer counts as valid. The flag is cleared only
    // when no other valid invoice still points at the record.
    if (record.isValid() && !record.isNull())
        db.Run(QStringLiteral("update DEZU_YW_SFRECORD set KP_FLAG=? where SFRECORD_ID=? and not exists "
                              "(select 1 from DEZU_YW_FPGL where OBJ_ID=? and YX_FLAG=?)"),
               {int(TInvoicedFlag::None), record.toLongLong(), record.toLongLong(),
                int(TInvoiceValidFlag::Valid)});
    transaction.Commit();
}

void TZqFpgl::VoidOf(qint64 sfrecordId, const QString& objType, const QString& clerk)
{
    const QString by = TOpsCheck::Text(clerk, QStringLiteral("经办人"), 30, true);
    // Only invoices of the given business type are voided. coalesce counts a null YX_FLAG as
    // valid, so such rows are voided too.
    CableDb().Run(QStringLiteral("update DEZU_YW_FPGL set YX_FLAG=?,ZF_JBR=?,ZF_DATE=? where OBJ_ID=? and "
                                 "OBJ_TYPE=? and coalesce(YX_FLAG,?)=?"),
                  {int(TInvoiceValidFlag::Void), by, DateFormats::DateTimeText(QDateTime::currentDateTime()),
                   sfrecordId, objType, int(TInvoiceValidFlag::Valid), int(TInvoiceValidFlag::Valid)});
}
