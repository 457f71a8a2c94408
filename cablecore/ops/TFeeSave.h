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
    // The subscriber category the items were seeded for; the maintenance save refuses another.
    QString category;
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
// The balance the page showed is read again under the write lock: when another workstation
// changed it meanwhile the save is refused, so the clerk never hands out or promises money by
// a stale figure. Raises TRefusal with the reason, or TDbError; nothing is written then.
class CABLEOPS_EXPORT TFeeSave
{
public:
    TFeeSave() = delete;

    // Refused when the stored balance is no longer the one the page showed and reckoned with.
    static TFeeSaveResult Run(const TFeeSaveInput& input);
    // The maintenance fee: only from an active subscriber, and refused when a year's fee was
    // paid since the page was filled (`paidYearSeen`: the last year paid the page showed,
    // empty for none; the clerk who saw it paid and went on has agreed to collect again), or
    // when the subscriber's category is no longer the one the items were seeded for.
    static TFeeSaveResult CollectMaintenance(const TFeeSaveInput& input, const QString& paidYearSeen);
    // Whether the fee record is stored (a save the caller's transaction rolled back is not).
    static bool Written(qint64 feeRecordId);
    // The checks that need no database, in the order the clerk meets them; raises TRefusal.
    static void CheckAmounts(const TFeeSaveInput& input, const TSfResult& amounts);
    // The refusal of an invoice amount above the fee.
    static QString InvoiceLimitRefusal(Money invoiceAmount, const TSfResult& amounts);
};
