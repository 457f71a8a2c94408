#pragma once

#include "TCableStates.h"
#include "cableops_export.h"

#include <QDate>
#include <QString>

// The construction orders of an installation or a service change, one operation per step:
// application, urging, dispatch, return and acceptance. Each checks the order's stored state
// and writes the order, its note and the subscriber or change record it moves in one
// transaction (a savepoint of the caller's). Refusals are TRefusal with the system's message.
namespace TOrderOps {

inline const QString kInstallation = QStringLiteral("报装施工");

struct Application
{
    qint64 order = 0;  // the key drawn by the dialog, or 0 for a new one
    QString sglx;      // "报装施工" or one of the change construction types
    qint64 object = 0; // the subscriber of an installation, else the change record
    QString numberFlag;
    QString applicant;
    QDate date;
    QString remark;
};
// Writes the order (DPG_SG) with its new number, which it gives back, and moves its object: an
// installation's subscriber to DSG, a change record to ConstructionApplied.
CABLEOPS_EXPORT QString Apply(const Application& value);
// Why an order of the type may not be raised on the object now; empty when it may.
CABLEOPS_EXPORT QString ApplyRefusal(const QString& sglx, qint64 object);

struct Note
{
    qint64 order = 0;
    qint64 key = 0; // the note's key drawn by the dialog, or 0
    QDate date;
    QString person;
    QString remark;
    QString kind; // the note kind shown (YWLX); empty: the usual one of the order's type
};
// Records the urging. The order keeps its step: an order already returned still waits for
// its acceptance.
CABLEOPS_EXPORT void Urge(const Note& value);
// Why the order may not be urged or accepted now; empty when it may.
CABLEOPS_EXPORT QString UrgeRefusal(qint64 order);
CABLEOPS_EXPORT QString AcceptRefusal(qint64 order);

// Accepts the order by any road: the order's acceptance columns, a note, the order completed
// (WC) and its effect (an installation's subscriber active with its outlets; a change completed
// as its type says). `correction`: an accepted order's acceptance data is written again,
// without its effect a second time; otherwise a completed order is refused.
CABLEOPS_EXPORT void Accept(const Note& value, bool correction = false);

struct Field
{
    qint64 order = 0;
    QDate date;
    QString team;   // dispatch only
    QString person; // the worker sent, or the one who reported back
    QString clerk;  // the dispatcher (dispatch only)
    QString remark;
};
// The order is dispatched or returned; an installation's subscriber follows (SGZ, DYS).
// A step may be taken again while the order stands at it; an order urged before (SGCB) is
// dispatched like one never urged.
CABLEOPS_EXPORT void Dispatch(const Field& value);
CABLEOPS_EXPORT void Return(const Field& value);
// True when the step may be taken at the order's state. A step is the state it leads to:
// DSG_SG dispatch, DYS_SG return, WC acceptance.
CABLEOPS_EXPORT bool StepAllowed(TYwActionType_Sggl orderState, TYwActionType_Sggl step);
// The refusal of a step the order's state does not allow.
CABLEOPS_EXPORT QString RefusedText();

// Deletes an installation order not yet past the step with its notes; its subscriber can be
// applied for again (DPG). A change's order has no way back to its application and is refused.
CABLEOPS_EXPORT void Cancel(qint64 order, TYwActionType_Sggl step);

} // namespace TOrderOps
