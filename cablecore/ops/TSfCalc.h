#pragma once

#include "Money.h"
#include "cableops_export.h"

#include <QList>

// What the clerk has put into the fee page, as amounts.
struct CABLEOPS_EXPORT TSfInput
{
    struct Item
    {
        Money ysje; // receivable
        Money jmje; // reduction
    };
    QList<Item> items;
    Money balance;           // the subscriber's balance before this payment
    Money paid;              // blank counts as 0
    bool keepChange = false; // keep the change on the balance as maintenance-fee prepayment
};

// What the fee page shows and what the save writes: one calculation for both, so the clerk
// reads what is stored.
struct CABLEOPS_EXPORT TSfResult
{
    Money receivable;       // this time's receivable: sum of receivable - reduction
    Money balanceUsed;      // the part of the balance that pays towards it
    Money actualReceivable; // receivable - balance used: what is still to be paid in money
    Money change;           // paid - actual receivable when positive, else 0
    Money handedOut;        // the change the cashier hands out: 0 when it is kept
    Money shortfall;        // actual receivable - paid when positive, else 0
    Money newBalance;       // balance - balance used, plus the change when it is kept
    Money feeAmount;        // SFJE: the money received and kept (the change kept included)
    Money invoiceLimit;     // the fee this payment settles, a debt paid with it included: the
                            // most its invoice may say (never the change kept as prepayment)
};

// The fee arithmetic of one payment, in whole fen.
//
// The balance pays first, as far as it goes; the rest is paid in money. The change is handed
// back, or kept on the balance as a prepayment. A balance larger than the receivable leaves
// the remainder on the balance: it is never handed out as change.
class CABLEOPS_EXPORT TSfCalc
{
public:
    TSfCalc() = delete;

    static TSfResult Compute(const TSfInput& input);
    // What the invoice amount box shows until the clerk types another amount.
    static Money DefaultInvoiceAmount(const TSfResult& result);
};
