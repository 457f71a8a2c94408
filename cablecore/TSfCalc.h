#pragma once

#include "Money.h"
#include "cablecore_export.h"

#include <QList>
#include <QString>

#include <optional>

// What the clerk has put into the fee frame.
struct CABLECORE_EXPORT TSfInput
{
    struct Item
    {
        Money ysje; // receivable
        Money jmje; // reduction
    };
    QList<Item> items;
    Money balance;           // the subscriber's balance before this payment
    QString paid;            // the amount paid as typed; blank counts as 0
    bool keepChange = false; // keep the change on the balance as maintenance-fee prepayment
    bool invoice = false;
    QString invoiceNo;
    QString invoiceAmount; // as typed; blank takes the default invoice amount
};

// What the fee frame shows and, when nothing refuses the save, what it writes.
struct CABLECORE_EXPORT TSfResult
{
    Money receivable;            // this time's receivable: sum of receivable - reduction
    Money actualReceivable;      // receivable - balance
    std::optional<Money> paid;   // nothing when the paid text is no number
    std::optional<Money> change; // paid - actual receivable
    Money newBalance;
    Money feeAmount; // SFJE of the fee record: the money kept from this payment
    bool invoiceRow = false;
    Money invoiceAmount;
    QString refusal; // why the save is refused; empty when it may go ahead

    bool CanSave() const { return refusal.isEmpty(); }
};

// The fee arithmetic of one payment, in whole fen.
//
// The change is kept on the balance (fee amount = paid, balance = change) or handed back
// (fee amount = actual receivable, balance = 0). An exact payment records the amount paid and
// uses up the balance. Where the balance exceeds the receivable, only the cash paid can be
// handed back; the rest of the balance stays with the subscriber.
// Refused: a paid amount that is no number or negative, a payment short of the actual
// receivable, an invoice without its number or with an amount that is no number or negative.
class CABLECORE_EXPORT TSfCalc
{
public:
    TSfCalc() = delete;

    static TSfResult Compute(const TSfInput& input);
    // What the invoice amount box shows until the clerk types another amount.
    static Money DefaultInvoiceAmount(Money actualReceivable);
};
