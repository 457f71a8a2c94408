#include "TFeeSave.h"

#include "CableDb.h"
#include "DateFormats.h"
#include "TAmountCheck.h"
#include "TCableStates.h"
#include "TDbTransaction.h"
#include "TDialect.h"
#include "TRefusal.h"
#include "TWhfRules.h"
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

QString TFeeSave::InvoiceLimitRefusal(Money invoiceAmount, const TSfResult& amounts)
{
    return QStringLiteral("开票金额%1元不能超过本次收费金额%2元！")
        .arg(invoiceAmount.ToString(), amounts.invoiceLimit.ToString());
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
        // The invoice is for the fee, never for the change kept as prepayment.
        if (input.invoiceAmount > amounts.invoiceLimit)
            throw TRefusal(InvoiceLimitRefusal(input.invoiceAmount, amounts));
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
    if (storedBalance != input.balance)
        throw TRefusal(QStringLiteral("用户余额已变为 %1 元（收费页面显示 %2 元），请重新收费！")
                           .arg(storedBalance.ToString(), input.balance.ToString()));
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
                   "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {key, result.feeRecordId, input.userId, ++xh, item.name.trimmed().left(30), item.unit,
                item.standard, item.ysje.ToString(), item.jmje.ToString(), item.jmyj, item.sfbm, input.ywlb,
                item.clerk.isEmpty() ? input.clerk : item.clerk, int(TFeeItemFlag::Open)});
    }
    db.Run(QStringLiteral("insert into DEZU_YW_SFRECORD (SFRECORD_ID,YHID_SFRECORD,SFJE,SFFS,SF_JBR,SF_DATE,"
                          "KP_FLAG,Yw_Type) values (?,?,?,?,?,?,?,?)"),
           {result.feeRecordId, input.userId, amounts.feeAmount.ToString(), input.sffs, input.clerk, day,
            int(input.invoice ? TInvoicedFlag::Issued : TInvoicedFlag::None), input.ywlb});
    if (input.invoice) {
        // Checked under the write lock: an invoice number is used once.
        const QString refusal = TZqFpgl::NumberRefusal(input.invoiceNo);
        if (!refusal.isEmpty())
            throw TRefusal(refusal);
        result.invoiceId =
            db.GetDialect()->GetID(QStringLiteral("FPGL_ID"), QStringLiteral("DEZU_YW_FPGL")).toLongLong();
        db.Run(QStringLiteral(
                   "insert into DEZU_YW_FPGL (FPGL_ID,OBJ_TYPE,OBJ_ID,FP_NO,KPJE,KP_DATE,CPR,YX_FLAG) "
                   "values (?,?,?,?,?,?,?,?)"),
               {result.invoiceId, input.ywlb, result.feeRecordId, input.invoiceNo.trimmed(),
                input.invoiceAmount.ToString(), day, input.payer, int(TInvoiceValidFlag::Valid)});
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

TFeeSaveResult TFeeSave::CollectMaintenance(const TFeeSaveInput& input, const QString& paidYearSeen)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    QVariant state;
    QString stateText;
    QString paidYear;
    bool paid = false;
    QString category;
    {
        const auto row =
            db.Query(QStringLiteral(
                         "select STATE, ZT, LAST_SFYEAR, SF_State, YHLB from V_DEZU_YW_YHGL where YHGL_ID=?"),
                     {input.userId});
        if (!row->next())
            throw TRefusal(QStringLiteral("该用户资料已不存在！"));
        state = row->value(0);
        stateText = row->value(1).toString();
        paidYear = row->value(2).isNull() ? QString() : row->value(2).toString();
        paid = static_cast<TMaintenanceFee>(row->value(3).toInt()) == TMaintenanceFee::Paid;
        category = row->value(4).toString().trimmed();
    }
    const QString stateFault = TWhfRules::StateFault(state, stateText);
    if (!stateFault.isEmpty())
        throw TRefusal(stateFault + QStringLiteral("！"));
    // Asked when the page was filled; a year paid since then is told, and a second save agrees.
    if (paid && paidYear != paidYearSeen.trimmed())
        throw TRefusal(QStringLiteral("该用户%1年的维护费已经缴纳（其他工作站刚刚收取），本次没有保存。"
                                      "如确要继续收取，请核对后再次保存！")
                           .arg(paidYear));
    // The fee items come from the category's standard: another category is another fee.
    const QString seen = input.category.trimmed();
    if (!seen.isEmpty() && seen.compare(category, Qt::CaseInsensitive) != 0)
        throw TRefusal(
            QStringLiteral("该用户的用户类别已由〖%1〗变为〖%2〗（其他工作站刚刚修改），本次没有保存。"
                           "请按新类别核对收费后再保存！")
                .arg(seen, category));
    TFeeSaveInput fee = input;
    fee.ywlb = QStringLiteral("收取维护费");
    TFeeSaveResult result = Run(fee);
    transaction.Commit();
    return result;
}
