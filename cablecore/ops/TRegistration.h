#pragma once

#include "TFeeSave.h"
#include "cableops_export.h"

#include <QString>

#include <optional>

// What a registration hands to its save, besides the subscriber row that the entity framework
// numbers and writes.
struct CABLEOPS_EXPORT TRegistrationInput
{
    qint64 userId = 0;
    QString name;
    QString address;
    qint64 areaId = 0;
    qint64 discountId = 0;            // the approved discount application used; 0: none
    std::optional<TFeeSaveInput> fee; // the installation fee; none for a legacy subscriber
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
    // Checks the stored subscriber row, marks the discount used and saves the fee, in one
    // transaction (a savepoint of the caller's). Raises TRefusal or TDbError.
    static std::optional<TFeeSaveResult> Complete(const TRegistrationInput& input);
    // Why a discount application in the state cannot serve a registration (-1: gone); empty
    // when it can.
    static QString DiscountRefusal(int state);
};
