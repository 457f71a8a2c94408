#pragma once

#include "TCableStates.h"
#include "TFeeSave.h"
#include "cableops_export.h"

#include <QDate>
#include <QString>

#include <optional>

// What a registration hands to its save: the subscriber, the discount it uses and its fee.
struct CABLEOPS_EXPORT TRegistrationInput
{
    qint64 userId = 0; // the new subscriber's key; Register draws one when 0
    QString name;
    QString address;
    qint64 areaId = 0;
    qint64 discountId = 0;            // the approved discount application used; 0: none
    std::optional<TFeeSaveInput> fee; // the installation fee; none for a legacy subscriber
    // The rest of the subscriber row.
    QString numberFlag; // the numbering rule of the subscriber number
    QDate date;         // of the registration
    QString idCard;
    QString category;
    QString phone;
    int outlets = 1;
    QString remark;
    QString clerk;
    // Connected before the system: active from the start with every outlet in effect, and no
    // fee. Otherwise registered (DPG) with no outlet in effect before the acceptance.
    bool legacy = false;
};

struct CABLEOPS_EXPORT TRegistered
{
    qint64 userId = 0;
    QString number;
    std::optional<TFeeSaveResult> fee;
};

// The registration of a subscriber: its required fields, the discount it uses and its
// installation fee. Complete runs after the subscriber row was written, in the same
// transaction, so that a refusal leaves nothing behind.
class CABLEOPS_EXPORT TRegistration
{
public:
    TRegistration() = delete;

    // The required fields (name, area, address); raises TRefusal naming the first one missing.
    static void Check(const TRegistrationInput& input);
    // Numbers and writes the new subscriber after every check (required fields, the columns'
    // lengths, an existing area and category, the outlets, an address not registered yet), then
    // marks the discount used and saves the fee, all in one transaction.
    static TRegistered Register(const TRegistrationInput& input);
    // Checks the stored subscriber row, marks the discount used and saves the fee, in one
    // transaction (a savepoint of the caller's). Raises TRefusal or TDbError.
    static std::optional<TFeeSaveResult> Complete(const TRegistrationInput& input);
    // Why the registration cannot be cancelled: the construction was applied for, or money of
    // the subscriber is in a daily settlement (named, to be deleted first). Empty when it can.
    static QString CancelRefusal(qint64 userId);
    // Cancels a registration still awaiting its construction application: the subscriber and
    // its registration fee record with its items go, its invoice is voided by the clerk (kept,
    // its number never issued again) and the discount it used is unused again, in one
    // transaction. Refused (CancelRefusal, read again in the transaction) when the subscriber
    // is no longer awaiting it or its fee is settled.
    static void Cancel(qint64 userId, const QString& clerk);
    // Why a discount application in the state cannot serve a registration (nothing: gone);
    // empty when it can.
    static QString DiscountRefusal(std::optional<TRecordState> state);
};
