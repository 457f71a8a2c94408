#pragma once

#include "Money.h"
#include "cableops_export.h"

#include <QList>
#include <QString>
#include <QVariant>

class TDBAction;

// The maintenance-fee rules that every way of taking the fee applies alike: the fee desk and
// the import of fees collected by an agency.
namespace TWhfRules {

// The business word of the fee record and of the fee standards.
CABLEOPS_EXPORT QString Word();

// Why a subscriber in this state (STATE, and ZT its words) pays no maintenance fee; empty for
// an active subscriber.
CABLEOPS_EXPORT QString StateFault(const QVariant& state, const QString& stateText);
// The words for a year whose maintenance fee is paid.
CABLEOPS_EXPORT QString PaidFault(int year);

struct StandardItem
{
    QString name; // XMMC
    Money amount; // NEWBZ
};
// The items of the maintenance-fee standard of the subscriber category, in the order the fee
// page seeds them; empty when the category has none.
CABLEOPS_EXPORT QList<StandardItem> Standard(TDBAction& db, const QString& category);
CABLEOPS_EXPORT Money Total(const QList<StandardItem>& items);

} // namespace TWhfRules
