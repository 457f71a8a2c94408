#pragma once

#include "cableops_export.h"

#include <QDate>
#include <QString>

#include <functional>

// One approval opinion (a row of DEZU_YW_SPGL).
struct CABLEOPS_EXPORT TSpglRecord
{
    QString SPGL_ID;
    QString SP_OBJ; // what was approved: "退款", "特种费", "优惠申请", "预收款"
    QString OBJ_ID;
    QString SPCC = QStringLiteral("1");
    QString SPR;
    QDate SP_DATE;
    QString SPYJ;
};

// Checks and writes approval records.
class CABLEOPS_EXPORT TZqSpgl
{
public:
    TZqSpgl() = delete;

    // Why the record cannot be saved (a missing approver or opinion, a text longer than its
    // column); empty when it can.
    static QString Check(const TSpglRecord& record);
    // Inserts the record in its own transaction (a savepoint of an open one); a new key is
    // drawn when SPGL_ID is empty or "0". A record Check refuses raises TRefusal; database
    // errors pass to the caller as TDbError.
    static void Insert(TSpglRecord& record);
    // Writes that belong to the approval (the approved record's state and its effects): they
    // run in the approval row's transaction and give why they refuse (empty when done). A
    // refusal undoes the approval row and is returned.
    using AlsoWrite = std::function<QString()>;
    static QString Insert(TSpglRecord& record, const AlsoWrite& alsoWrite);
    // The approval of any object, and with a table given the object's State column set in the
    // same transaction. Table and column come from the calling program and are checked as
    // plain names; an object that is gone refuses the whole approval.
    static void InsertWithState(TSpglRecord& record, const QString& table, const QString& keyColumn,
                                const QString& state);
};
