#pragma once

#include "TCableStates.h"
#include "cableops_export.h"

#include <QString>

#include <optional>

// The state component: the one place where business dialogs move subscribers, construction
// orders and change records between states. The operations keep no data, so they are
// class operations. Database errors reach the caller as TDbError.
class CABLEOPS_EXPORT TZqDezuYwAction
{
public:
    TZqDezuYwAction() = delete;

    // The stored state of a subscriber or an order; nothing when the record is missing.
    static std::optional<TYwActionType_User> UserState(qint64 userId);
    static std::optional<TYwActionType_Sggl> SgglState(qint64 sgglId);

    static void UpdateUserState(TYwActionType_User state, const QString& userId);
    static void UpdateSgglState(TYwActionType_Sggl state, const QString& sgglId);
    // Marks the change record behind a construction type as construction applied.
    // An unknown construction type changes nothing and gives false.
    static bool UpdateBgywState(const QString& sglx, const QString& bgId);
    // The STATE of the change record behind a construction type; nothing when the type is
    // unknown or the record is missing.
    static std::optional<TChangeState> BgywState(const QString& sglx, const QString& bgId);
    // Completes the construction order and applies its effect on the change record and its
    // subscribers, all in one transaction (joining the caller's). An order that is missing
    // or already completed changes nothing; false then. A completed outlet change also gives
    // the subscriber its new outlet count (BZCS and YXCS).
    static bool UpdateSgysOfObjState(const QString& sgglId);
    // With `add` non-zero the amount is added to the balance, with 0 it replaces it.
    static void UpdateUserYe(const QString& userId, const QString& amount, int add);
    static void UpdateUserYxcs(const QString& outlets, const QString& userId);
    // The outlets installed (BZCS) take effect (YXCS): the installation was accepted.
    static void UpdateUserYxcsInstalled(const QString& userId);
    // The discount application is used by the subscriber: only an approved, unused one becomes
    // used; false when it was not approved and unused.
    static bool UpdateYhuisqWc(const QString& yhuiId, const QString& userId);
    // A registration that used the discount is cancelled: the subscriber's used discounts are
    // approved and unused again.
    static void ReturnYhuisq(const QString& userId);
    // The lookup statement of the active subscribers.
    static QString GetYxUserDataSql();

private:
    static qint64 Key(const QString& text);
};
