#pragma once

#include "Money.h"
#include "cableops_export.h"

#include <QDate>
#include <QString>

// The invoice rules that every issue and deletion of an invoice follows: a fee record carries
// KP_FLAG 1 exactly while it has an invoice, is never invoiced twice nor above the fee it pays,
// and an invoice number is used once, ever.
class CABLEOPS_EXPORT TZqFpgl
{
public:
    TZqFpgl() = delete;

    // Why the number cannot be given to a new invoice (empty, already used or voided), else empty.
    // `exceptId`: an invoice row that does not count (the one being written).
    static QString NumberRefusal(const QString& fpNo, qint64 exceptId = 0);
    // Why the fee record cannot get an invoice (gone, or invoiced already), else empty.
    static QString IssueRefusal(qint64 sfrecordId);
    struct Invoice
    {
        qint64 id = 0; // the new invoice's key; 0 draws one
        qint64 sfrecordId = 0;
        QString objType; // the fee record's business word
        QString fpNo;
        QString amount; // as typed
        QDate date;     // may be empty
        QString holder;
        QString remark;
    };
    // The fee the record pays: the sum of its items (receivable less reduction). The change
    // kept as prepayment is no part of it; it is invoiced when it pays a fee.
    static Money FeeOf(qint64 sfrecordId);
    // The amount an invoice issued afterwards starts from: what the record received towards its
    // fee, never above the fee.
    static Money OfferedAmount(qint64 sfrecordId);
    // Issues the invoice for the fee record and marks the record invoiced, in one transaction:
    // an amount of 0 or more and no more than the fee the record pays, a number used once, a
    // record with no invoice.
    // Gives the invoice's key.
    static qint64 Issue(const Invoice& value);
    // 删除 of an invoice: voids it, naming the clerk and the time, and, when its fee record has
    // no other valid invoice, clears the record's KP_FLAG, in one transaction. The paper invoice
    // was handed out: its number stays used, and the record may be invoiced again under another.
    // A voided invoice: refused.
    static void Delete(qint64 fpglId, const QString& clerk);
    // Why the invoice cannot be deleted (voided), else empty.
    static QString DeleteRefusal(qint64 fpglId);
    // Voids the valid invoices of the fee record, naming the clerk and the time, inside the
    // caller's transaction: the paper invoice stays accounted for and its number is never
    // issued again.
    static void VoidOf(qint64 sfrecordId, const QString& objType, const QString& clerk);
};
