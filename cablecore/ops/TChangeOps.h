#pragma once

#include "Money.h"
#include "TFeeSave.h"
#include "cableops_export.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The service changes of a subscriber, one operation each over the whole page: every check,
// the change record, the subscriber states and, for a paid change, its fee (items, fee record,
// invoice, balance) written in one transaction (a savepoint of the caller's). What the data
// page checked before the fee page opened is checked again there. A refusal is a TRefusal
// with the system's message; nothing is written then.
namespace TChangeOps {

// Why a change of the subscriber may not start: it must exist and be active. Empty when it may.
CABLEOPS_EXPORT QString UserRefusal(qint64 user);
// Why the subscriber may not leave by `change` ("迁户", "过户", "断线", "消户") now: an outlet
// change or a suspension of his still waits for its construction. Empty when he may.
CABLEOPS_EXPORT QString OpenChangeRefusal(qint64 user, const QString& change);
// Why `act` ("审核", "验收", ...) may not be done for the subscriber: he moved or was transferred
// away, and the refusal names the subscriber who holds the account now and when the business can
// be done again for him. Empty otherwise.
CABLEOPS_EXPORT QString MovedRefusal(qint64 user, const QString& act);
// The subscriber's state as the lists name it ("正常", "断线注销", ...).
CABLEOPS_EXPORT QString UserStateText(qint64 user);
// Why the suspension record may not be reopened now; empty when it may.
CABLEOPS_EXPORT QString ReopenRefusal(qint64 suspension);
// Why the subscriber may not suspend that many outlets: as UserRefusal, or more outlets than
// he has in effect. Empty when he may.
CABLEOPS_EXPORT QString SuspendRefusal(qint64 user, int outlets);

struct Suspension
{
    qint64 key = 0;
    qint64 user = 0;
    QDate date;
    int outlets = 1;
    QString remark;
    QString clerk;
    std::optional<TFeeSaveInput> fee; // the fee page's; its subscriber and business are set here
};
// The record waits (SuspensionApplied) for its construction; the subscriber stays active (YX)
// until that construction is accepted, which suspends him (BT).
CABLEOPS_EXPORT std::optional<TFeeSaveResult> Suspend(const Suspension& value);

struct Reopening
{
    qint64 suspension = 0;
    QDate date;
    int outlets = 1;
    QString remark;
    QString applicant; // who asks for the reopening, the subscriber as a rule
    std::optional<TFeeSaveInput> fee;
};
struct Reopened
{
    qint64 user = 0;
    std::optional<TFeeSaveResult> fee;
};
// The suspended subscriber is active again; no more outlets than were suspended.
CABLEOPS_EXPORT Reopened Reopen(const Reopening& value);

struct OutletChange
{
    qint64 key = 0;
    qint64 user = 0;
    QDate date;
    int outletsAfter = 1;
    QString applicant;
    QString clerk;
    QString remark;
    std::optional<TFeeSaveInput> fee;
};
// Records the change (Applied); the new count takes effect with its accepted construction.
CABLEOPS_EXPORT std::optional<TFeeSaveResult> ChangeOutlets(const OutletChange& value);

enum class EndKind { Disconnection, Cancellation };
struct EndOfService
{
    EndKind kind = EndKind::Disconnection;
    qint64 key = 0;
    qint64 user = 0;
    QDate date;
    QString type; // the disconnection or cancellation kind
    QString applicant;
    QString clerk;
    QString remark;
};
// Records the change (Applied) and moves the subscriber at once: disconnected (DXZX) or
// cancellation applied (XHZX). Refused while an outlet change or suspension of his is open.
// Gives his special fees and prepayments still waiting for approval: they stay as recorded,
// and their approval is refused from now on (a subscriber out of service takes no charge).
CABLEOPS_EXPORT QStringList EndService(const EndOfService& value);

enum class OwnerKind { Move, Transfer };
struct OwnerChange
{
    OwnerKind kind = OwnerKind::Move;
    qint64 changeKey = 0;
    qint64 oldUser = 0;
    qint64 newUser = 0;
    QString numberFlag; // the numbering rule of subscriber numbers
    QString name;       // a move keeps the old subscriber's name, category and identity card
    QString category;
    QString identityCard;
    QString address;
    QString phone;
    int outlets = 1;
    qint64 area = 0;
    QDate date;
    QString remark;
    QString applicant;
    QString clerk;
    std::optional<TFeeSaveInput> fee; // the new subscriber's, reckoned with the balance carried
};
struct OwnerChangeResult
{
    qint64 newUser = 0;
    QString newNumber;
    Money carried; // the old subscriber's balance as stored, now the new one's
    std::optional<TFeeSaveResult> fee;
};
// Why the change may not be made with what its data page holds (the old subscriber, none of
// his changes open, the new address); empty when it may.
CABLEOPS_EXPORT QString OwnerChangeRefusal(OwnerKind kind, qint64 oldUser, const QString& address);
// Writes the new subscriber (SGZ, a new number), the change record (Applied), marks the old one
// moved (QHZX) or transferred (GHZX), and carries over to the new one the old one's stored balance and the
// prepayments, special fees and refunds still waiting for approval, so that an approval after
// the change lands on the subscriber who holds the account.
CABLEOPS_EXPORT OwnerChangeResult ChangeOwner(const OwnerChange& value);

} // namespace TChangeOps
