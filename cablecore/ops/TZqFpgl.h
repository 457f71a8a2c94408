#pragma once

#include "cableops_export.h"

#include <QString>

// The invoice rules that every issue and deletion of an invoice follows: a fee record carries
// KP_FLAG 1 exactly while it has an invoice, is never invoiced twice, and an invoice number
// is used once.
class CABLEOPS_EXPORT TZqFpgl
{
public:
    TZqFpgl() = delete;

    // Why the number cannot be given to a new invoice (empty or already used), else empty.
    // `exceptId`: an invoice row that does not count (the one being written).
    static QString NumberRefusal(const QString& fpNo, qint64 exceptId = 0);
    // Why the fee record cannot get an invoice (gone, or invoiced already), else empty.
    static QString IssueRefusal(qint64 sfrecordId);
    // Inside the transaction that wrote the invoice row `fpglId` for the fee record: checks
    // the number and that the record had no invoice, then marks the record invoiced. Gives the
    // refusal (the caller rolls back), empty when marked.
    static QString CompleteIssue(qint64 fpglId, qint64 sfrecordId, const QString& fpNo);
    // Deletes the invoice and, when its fee record has no other valid invoice, clears the
    // record's KP_FLAG, in one transaction.
    static void Delete(qint64 fpglId);
};
