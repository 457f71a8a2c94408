/*
 * Derives every figure of one payment from the fee items, the subscriber's balance and the money
 * paid, each step building on the last. DefaultInvoiceAmount takes the actual receivable from that
 * result, never below zero.
 */
#include "TSfCalc.h"

#include <algorithm>

TSfResult TSfCalc::Compute(const TSfInput& input)
{
    TSfResult r;
    for (const TSfInput::Item& item : input.items)
        r.receivable += item.ysje - item.jmje;
    // A debt (negative balance) is paid with this payment; a credit pays at most what is due.
    r.balanceUsed = std::min(input.balance, std::max(r.receivable, Money()));
    r.actualReceivable = r.receivable - r.balanceUsed;
    const Money difference = input.paid - r.actualReceivable;
    r.change = std::max(difference, Money());
    r.shortfall = std::max(-difference, Money());
    r.newBalance = input.balance - r.balanceUsed;
    r.invoiceLimit = std::max(r.receivable, r.actualReceivable);
    if (input.keepChange) {
        r.newBalance += r.change;
        r.feeAmount = input.paid;
    } else {
        r.feeAmount = input.paid - r.change;
        r.handedOut = r.change;
    }
    return r;
}

Money TSfCalc::DefaultInvoiceAmount(const TSfResult& result)
{
    return std::max(result.actualReceivable, Money());
}
