#pragma once

#include "cableops_export.h"

#include <QByteArray>
#include <QString>

class TDBAction;

// What a subscriber record may hold, item by item, for corrections made outside the entry
// dialogs (the data change of the subscriber module).
namespace TSubscriberRules {

// The most outlets one subscriber has installed.
inline constexpr int kMostOutlets = 10000;
// Why `outlets` cannot be the count of outlets named `label` (from `minimum` up to
// kMostOutlets); empty when it can. The one wording of that limit.
CABLEOPS_EXPORT QString OutletsRefusal(qint64 outlets, int minimum, const QString& label);

// Why the subscriber's column may not take the value, given its other stored values; empty
// when it may. Columns without a rule of their own pass.
CABLEOPS_EXPORT QString ChangeRefusal(const QString& column, const QString& value, const QString& userKey);

// Stores the subscriber's picture (JPEG bytes), replacing the one kept; empty bytes remove it.
// Refused for a subscriber that does not exist and for bytes that are no whole JPEG picture
// (the refusal says why).
CABLEOPS_EXPORT void SavePhoto(qint64 userId, const QByteArray& jpeg);
// The same on a connection of the caller's (a thread beside the window has its own).
CABLEOPS_EXPORT void SavePhoto(TDBAction& db, qint64 userId, const QByteArray& jpeg);

} // namespace TSubscriberRules
