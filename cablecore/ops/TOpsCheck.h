#pragma once

#include "cableops_export.h"

#include <QDate>
#include <QString>

// The checks every operation makes on what a clerk typed, with the system's messages.
namespace TOpsCheck {

// The text trimmed; refused when required and empty, or longer than the column holds.
// `field` names it in the message.
CABLEOPS_EXPORT QString Text(const QString& value, const QString& field, int maxLength,
                             bool required = false);
// A key that must name a record: refused with `message` when it is 0 or less.
CABLEOPS_EXPORT void Key(qint64 key, const QString& message);

// Raises the refusal when there is one.
CABLEOPS_EXPORT void Refuse(const QString& refusal);
// The date as stored; a missing date is refused.
CABLEOPS_EXPORT QString Date(const QDate& date);

// Why a subscriber cannot be registered at the address: another subscriber holds it (one
// closed by a move or transfer does not, nor `except`, the one whose place is taken). Empty
// when it can.
CABLEOPS_EXPORT QString AddressRefusal(const QString& address, qint64 except = 0);

// The one place the core takes a new number, inside the caller's transaction under the rule's
// lock. Number: a code of the code-numbering rule (subscribers, orders, other business); refused
// ("没有指定编号表") when the rule does not exist, empty without a rule's flag. DocumentNumber:
// a number of the document numbering rule (materials, network-line jobs); refused when no rule
// of the flag exists.
CABLEOPS_EXPORT QString Number(const QString& flag);
CABLEOPS_EXPORT QString DocumentNumber(const QString& flag);

} // namespace TOpsCheck
