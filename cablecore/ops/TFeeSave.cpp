#include "TFeeSave.h"

#include "CableDb.h"
#include "DateFormats.h"
#include "TAmountCheck.h"
#include "TDbTransaction.h"
#include "TDialect.h"
#include "TRefusal.h"
#include "TZqFpgl.h"

TSfInput TFeeSaveInput::CalcInput() const
{
    TSfInput calc;
    for (const TFeeItem& item : items)
        calc.items.append({item.ysje, item.jmje});
    calc.balance = balance;
    calc.paid = paid;
    calc.keepChange = keepChange;
    return calc;
}

void TFeeSave::CheckAmounts(const TFeeSaveInput& input, const TSfResult& amounts)
{
    if (input.userId <= 0)
        throw TRefusal(QStringLiteral("请选择正确的用户资料！"));
    for (const TFeeItem& item : input.items) {
        if (item.name.trimmed().isEmpty())
            throw TRefusal(QStringLiteral("对不起，【收费项目】不能为空！"));
        TAmountCheck::Check(item.ysje, QStringLiteral("应收金额"));
        TAmountCheck::Check(item.jmje, QStringLiteral("减免金额"));
        if (item.jmje > item.ysje)
            throw TRefusal(QStringLiteral("减免金额不能大于应收金额！"));
    }
    TAmountCheck::Check(amounts.receivable, QStringLiteral("本次应收"));
    TAmountCheck::Check(input.balance, QStringLiteral("上次余额"), TAmountCheck::Sign::Any);
    TAmountCheck::Check(input.paid, QStringLiteral("实收金额"));
    if (amounts.shortfall > Money())
        throw TRefusal(QStringLiteral("实收金额不足，还差 %1 元！").arg(amounts.shortfall.ToString()));
    if (input.invoice) {
        if (input.invoiceNo.trimmed().isEmpty())
            throw TRefusal(QStringLiteral("请输入发票编号！"));
        TAmountCheck::Check(input.invoiceAmount, QStringLiteral("开票金额"));
    }
}

TFeeSaveResult TFeeSave::Run(const TFeeSaveInput& input)
{
    TFeeSaveResult result;
    result.amounts = TSfCalc::Compute(input.CalcInput());
    const TSfResult& amounts = result.amounts;
    CheckAmounts(input, amounts);

    TDBAction& db = CableDb();
    const QString day = DateFormats::DateText(input.date.isValid() ? input.date : QDate::currentDate());
    TDbTransaction transaction(&db);

    // Read under the transaction's write lock: what the balance is now, not when the page opened.
    const QVariant stored =
        db.Scalar(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=?"), {input.userId});
    if (!stored.isValid())
        throw TRefusal(QStringLiteral("该用户资料已不存在！"));
    const Money storedBalance = TAmountCheck::Stored(stored);
    if (amounts.balanceUsed > Money() && storedBalance < amounts.balanceUsed)
        throw TRefusal(QStringLiteral("用户余额已变为 %1 元，不够抵扣本次应收 %2 元，请重新收费！")
                           .arg(storedBalance.ToString(), amounts.balanceUsed.ToString()));
    const Money change = amounts.newBalance - input.balance;
    result.storedBalance = storedBalance + change;
    TAmountCheck::Check(result.storedBalance, QStringLiteral("余额"), TAmountCheck::Sign::Any);

    result.feeRecordId = db.GetDialect()
                             ->GetID(QStringLiteral("SFRECORD_ID"), QStringLiteral("DEZU_YW_SFRECORD"))
                             .toLongLong();
    int xh = 0;
    for (const TFeeItem& item : input.items) {
        const qint64 key = db.AllocateKey(TZqADOConnection::TbIdCounter, QStringLiteral("DEZU_YW_SFJJ"),
                                          QStringLiteral("SFJJ_ID"));
        db.Run(QStringLiteral(
                   "insert into DEZU_YW_SFJJ (SFJJ_ID,SFID_SFJJ,YHID_SFJJ,XH_SFJJ,SFXM_SFJJ,JJDW_SFJJ,"
                   "JJBZ_SFJJ,YSJE,JMJE,JMYJ,SFBM,YWLB,JJ_JBR,SF_FLAG) "
                   "values (?,?,?,?,?,?,?,?,?,?,?,?,?,0)"),
               {key, result.feeRecordId, input.userId, ++xh, item.name.trimmed().left(30), item.unit,
                item.standard, item.ysje.ToString(), item.jmje.ToString(), item.jmyj, item.sfbm, input.ywlb,
                item.clerk.isEmpty() ? input.clerk : item.clerk});
    }
    db.Run(QStringLiteral("insert into DEZU_YW_SFRECORD (SFRECORD_ID,YHID_SFRECORD,SFJE,SFFS,SF_JBR,SF_DATE,"
                          "KP_FLAG,Yw_Type) values (?,?,?,?,?,?,?,?)"),
           {result.feeRecordId, input.userId, amounts.feeAmount.ToString(), input.sffs, input.clerk, day,
            input.invoice ? 1 : 0, input.ywlb});
    if (input.invoice) {
        // Checked under the write lock: an invoice number is used once.
        const QString refusal = TZqFpgl::NumberRefusal(input.invoiceNo);
        if (!refusal.isEmpty())
            throw TRefusal(refusal);
        result.invoiceId =
            db.GetDialect()->GetID(QStringLiteral("FPGL_ID"), QStringLiteral("DEZU_YW_FPGL")).toLongLong();
        db.Run(QStringLiteral(
                   "insert into DEZU_YW_FPGL (FPGL_ID,OBJ_TYPE,OBJ_ID,FP_NO,KPJE,KP_DATE,CPR,YX_FLAG) "
                   "values (?,?,?,?,?,?,?,1)"),
               {result.invoiceId, input.ywlb, result.feeRecordId, input.invoiceNo.trimmed(),
                input.invoiceAmount.ToString(), day, input.payer});
    }
    if (change != Money())
        db.Run(QStringLiteral("update DEZU_YW_YHGL set YE=round(coalesce(YE,0)+?,2) where YHGL_ID=?"),
               {change.ToString(), input.userId});
    transaction.Commit();
    return result;
}

bool TFeeSave::Written(qint64 feeRecordId)
{
    return CableDb()
               .Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD where SFRECORD_ID=?"),
                       {feeRecordId})
               .toLongLong() > 0;
}

void TFeeSave::CarryBalance(qint64 from, qint64 to)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    const Money carried = TAmountCheck::Stored(
        db.Scalar(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=?"), {from}));
    if (carried != Money() && from != to) {
        db.Run(QStringLiteral("update DEZU_YW_YHGL set YE=round(coalesce(YE,0)+?,2) where YHGL_ID=?"),
               {carried.ToString(), to});
        db.Run(QStringLiteral("update DEZU_YW_YHGL set YE=round(coalesce(YE,0)-?,2) where YHGL_ID=?"),
               {carried.ToString(), from});
    }
    transaction.Commit();
}
