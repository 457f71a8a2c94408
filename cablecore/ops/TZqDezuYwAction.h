#pragma once

#include "cableops_export.h"

#include <QString>

#include <optional>

// The subscriber's life (DEZU_YW_YHGL.STATE). The stored value is not the member order:
// QZZX writes 6 and DXZX writes 5; StateValue() is the one map from member to value.
enum class TYwActionType_User : int { DPG, DSG, SGZ, DYS, YX, BT, QHZX, GHZX, QZZX, DXZX, XHZX };

// A construction order's progress (DEZU_YW_SGGL.STATE).
enum class TYwActionType_Sggl : int { SGCB, DPG_SG, DSG_SG, DYS_SG, WC };

// The state component: the one place where business dialogs move subscribers, construction
// orders and change records between states. The operations keep no data, so they are
// class operations. Database errors reach the caller as TDbError.
class CABLEOPS_EXPORT TZqDezuYwAction
{
public:
    TZqDezuYwAction() = delete;

    static int StateValue(TYwActionType_User state);
    static int StateValue(TYwActionType_Sggl state);
    // The stored state of a subscriber or an order; nothing when the record is missing.
    static std::optional<int> UserState(qint64 userId);
    static std::optional<int> SgglState(qint64 sgglId);

    static void UpdateUserState(TYwActionType_User state, const QString& userId);
    static void UpdateSgglState(TYwActionType_Sggl state, const QString& sgglId);
    // Marks the change record behind a construction type as construction applied (STATE 0).
    // An unknown construction type changes nothing and gives false.
    static bool UpdateBgywState(const QString& sglx, const QString& bgId);
    // The STATE of the change record behind a construction type; nothing when the type is
    // unknown or the record is missing.
    static std::optional<int> BgywState(const QString& sglx, const QString& bgId);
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
    // The discount application is used by the subscriber: only an approved, unused one (state
    // 1) becomes used (2); false when it was not in that state.
    static bool UpdateYhuisqWc(const QString& yhuiId, const QString& userId);
    // A registration that used the discount is cancelled: the subscriber's used discounts are
    // approved and unused again.
    static void ReturnYhuisq(const QString& userId);
    // The lookup statement of the active subscribers.
    static QString GetYxUserDataSql();

private:
    static qint64 Key(const QString& text);
};
