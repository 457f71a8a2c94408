#include "TSfCalc.h"

#include <QStringLiteral>

Money TSfCalc::DefaultInvoiceAmount(Money actualReceivable)
{
    return std::max(actualReceivable, Money());
}

TSfResult TSfCalc::Compute(const TSfInput& input)
{
    TSfResult r;
    for (const TSfInput::Item& item : input.items)
        r.receivable += item.ysje - item.jmje;
    r.actualReceivable = r.receivable - input.balance;

    const QString paidText = input.paid.trimmed();
    r.paid = paidText.isEmpty() ? std::optional<Money>(Money()) : Money::Parse(paidText);
    if (!r.paid) {
        r.refusal = QStringLiteral("实收金额不是有效的数字！");
        return r;
    }
    r.change = *r.paid - r.actualReceivable;
    if (*r.paid < Money()) {
        r.refusal = QStringLiteral("实收金额不能为负数！");
        return r;
    }
    if (*r.change < Money()) {
        r.refusal = QStringLiteral("实收金额不足，还差 %1 元！").arg((-*r.change).ToString());
        return r;
    }

    if (input.keepChange) {
        r.newBalance = *r.change;
        r.feeAmount = *r.paid;
    } else {
        // Change handed back comes out of this payment, never out of the balance.
        r.newBalance = std::max(-r.actualReceivable, Money());
        r.feeAmount = *r.paid - (*r.change - r.newBalance);
    }

    r.invoiceRow = input.invoice;
    if (input.invoice) {
        if (input.invoiceNo.trimmed().isEmpty()) {
            r.refusal = QStringLiteral("请输入发票编号！");
            return r;
        }
        const QString amountText = input.invoiceAmount.trimmed();
        const std::optional<Money> amount =
            amountText.isEmpty() ? DefaultInvoiceAmount(r.actualReceivable) : Money::Parse(amountText);
        if (!amount) {
            r.refusal = QStringLiteral("开票金额不是有效的数字！");
            return r;
        }
        if (*amount < Money()) {
            r.refusal = QStringLiteral("开票金额不能为负数！");
            return r;
        }
        r.invoiceAmount = *amount;
    }
    return r;
}
