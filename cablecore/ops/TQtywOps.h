#pragma once

#include "TQtywRecords.h"
#include "cableops_export.h"

#include <QDate>
#include <QHash>
#include <QString>

// The saves of the other-business records (discount, prepayment, special fee, network
// inspection, refund). Refusals are TRefusal with the system's message.
namespace TQtywOps {

struct Record
{
    TQtywRecords::Kind kind = TQtywRecords::Yhui;
    bool adding = true;
    qint64 key = 0;                // the record's key; a new record draws one when 0
    QString numberFlag;            // the numbering rule of a new record's number
    qint64 userId = 0;             // the subscriber; not asked for a discount
    QString amount;                // as typed, for the kinds with an amount
    bool maintenanceFee = false;   // a prepayment that may pay the maintenance fee
    QHash<QString, QString> texts; // by column: lists, names, counts, remarks
    QHash<QString, QDate> dates;   // by column
};

struct Saved
{
    qint64 key = 0;
    QString number; // the number a new record took
    QString amount; // the amount as stored
};

// Inserts or changes the record after every check: required fields, the columns' lengths, the
// amount's range, counts, an active subscriber, a refund within the stored balance, and an
// approved record is not changed.
CABLEOPS_EXPORT Saved Save(const Record& value);
// Deletes a record that is not approved.
CABLEOPS_EXPORT void Delete(TQtywRecords::Kind kind, qint64 key);

} // namespace TQtywOps
