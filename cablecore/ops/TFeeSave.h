#pragma once

#include "Money.h"
#include "TSfCalc.h"
#include "cableops_export.h"

#include <QDate>
#include <QList>
#include <QString>

// One fee item as the fee page holds it; its key is drawn when it is written.
struct CABLEOPS_EXPORT TFeeItem
{
    QString name; // SFXM_SFJJ
    QString unit;
    QString standard;
    Money ysje;
    Money jmje;
    QString jmyj;
    QString sfbm;
    QString clerk;
};

// Everything the fee page hands to the save.
struct CABLEOPS_EXPORT TFeeSaveInput
{
    qint64 userId = 0;
    QString ywlb; // business word of the fee record, its items and its invoice
    QString payer;
    QString clerk;
    QString sffs = QStringLiteral("现金");
    QDate date; // invalid: today
    QList<TFeeItem> items;
    Money balance; // the balance the page showed and reckoned with
    Money paid;
    bool keepChange = false;
    bool invoice = false;
    QString invoiceNo;
    Money invoiceAmount;

    TSfInput CalcInput() const;
};

struct CABLEOPS_EXPORT TFeeSaveResult
{
    qint64 feeRecordId = 0;
    qint64 invoiceId = 0; // 0: no invoice row
    TSfResult amounts;
    Money storedBalance; // the subscriber's balance after the save
};

// The save of one payment: fee items, fee record, invoice and the subscriber's balance, in one
// transaction (a savepoint inside the caller's, so a service change and its fee go together).
// The balance is changed by what this payment used and kept, relative to its stored value, so
// a prepayment or another payment booked meanwhile is kept. Raises TRefusal with the reason, or
// TDbError; nothing is written then.
class CABLEOPS_EXPORT TFeeSave
{
public:
    TFeeSave() = delete;

    static TFeeSaveResult Run(const TFeeSaveInput& input);
    // The whole stored balance of `from` passes to `to` (a move or transfer, before the new
    // subscriber's fee is saved), relative to the stored values, in one transaction.
    static void CarryBalance(qint64 from, qint64 to);
    // Whether the fee record is stored (a save the caller's transaction rolled back is not).
    static bool Written(qint64 feeRecordId);
    // The checks that need no database, in the order the clerk meets them; raises TRefusal.
    static void CheckAmounts(const TFeeSaveInput& input, const TSfResult& amounts);
};
