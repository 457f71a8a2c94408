#pragma once

#include "Money.h"
#include "cableops_export.h"

#include <QDate>
#include <QString>

// The daily settlement's arithmetic and stamps. A settlement of a date covers every fee record
// not yet settled whose date is that date or earlier: fees taken after a day was settled, or
// imported with an earlier collection date, go into the next settlement.
class CABLEOPS_EXPORT TZqRjgl
{
public:
    TZqRjgl() = delete;

    struct Totals
    {
        qint64 count = 0;
        Money total;           // of the amounts within the column's range
        qint64 outOfRange = 0; // records whose amount is beyond the column's range
        // The collection dates the records span (invalid without records).
        QDate first;
        QDate last;
        bool operator==(const Totals&) const = default;
    };

    // The unsettled fee records up to the date, summed in fen.
    static Totals Unsettled(const QDate& upTo);
    // Why these totals cannot be settled (nothing to settle, an amount beyond the range); empty
    // when they can.
    static QString TotalsRefusal(const Totals& totals);
    // "对不起，已存在当前日期的日结资料。" when the date has a settlement, else empty.
    static QString DateRefusal(const QDate& day);
    // The refusal of a save whose totals are no longer those the clerk saw: what changed (records
    // added or removed, the sum), figure by figure.
    static QString ChangeRefusal(const Totals& seen, const Totals& now);
    // Stamps the unsettled records up to the date with the settlement, inside the caller's
    // transaction. False (nothing stamped by the caller's rollback) when the stamp does not
    // cover exactly `expected`.
    static bool Stamp(qint64 rjglId, const QDate& upTo, const Totals& expected);
    struct Settlement
    {
        qint64 id = 0; // the new settlement's key; 0 draws one
        QDate day;
        QString clerk;
        QString remark;
        Totals expected; // what the clerk was shown
    };
    // Saves the settlement of the day and stamps its records, in one transaction. Refused when
    // the day has a settlement, when there is nothing to settle or an amount is out of range,
    // and when the records changed since `expected` was read. Gives the settlement's key.
    static qint64 Settle(const Settlement& value);
    // Removes the settlement and releases its fee records, in one transaction.
    static void Delete(qint64 rjglId);
};
