#pragma once

#include "TCableStates.h"
#include "cableops_export.h"

#include <QDate>
#include <QList>
#include <QString>

// The materials store's master data: goods, suppliers and purchase applications. Each save
// checks what the clerk typed against its column and the stored rows inside its transaction;
// refusals are TRefusal with the system's message. Figures come as typed and are read here.
namespace TMaterialsOps {

struct Goods
{
    bool adding = true;
    qint64 id = 0; // the key drawn when the dialog opened, or 0 to draw one
    QString code;
    QString name;
    QString kind;
    QString model;
    QString use;
    QString place;
    QDate inDate; // invalid: none
    QDate warrantyDate;
    qint64 supplierId = 0; // 0: none
    QString stock;         // a whole number of 0 or more; empty for 0
    QString price;         // 0 or more; empty for none
    QString remark;
};
// Inserts or changes the goods item; a code used by another item is refused. Gives its key.
CABLEOPS_EXPORT qint64 SaveGoods(const Goods& value);
// Why the goods item may not be deleted (stock documents name it); empty when it may.
CABLEOPS_EXPORT QString GoodsDeleteRefusal(qint64 id);
// Deletes the goods item after the same check, made again inside the transaction.
CABLEOPS_EXPORT void DeleteGoods(qint64 id);

struct Supplier
{
    bool adding = true;
    qint64 id = 0;
    QString name;
    QString phone;
    QString fax;
    QString address;
    QString contact;
};
// Inserts or changes the supplier; a name used by another supplier is refused (two of one name
// cannot be told apart in any drop-down). Gives its key.
CABLEOPS_EXPORT qint64 SaveSupplier(const Supplier& value);
// Why the supplier may not be deleted (goods or stock-in documents name it); empty when it may.
CABLEOPS_EXPORT QString SupplierDeleteRefusal(qint64 id);
CABLEOPS_EXPORT void DeleteSupplier(qint64 id);

struct PlanApplication
{
    bool adding = true;
    qint64 id = 0;
    QString numberFlag; // the numbering rule of a new application's number; empty: none
    QString goodsNo;
    QString goodsName;
    QString model;
    QString quantity; // a whole number above 0
    QString applicant;
    QString department;
    QDate date;
    QString remark;
};
struct PlanSaved
{
    qint64 id = 0;
    QString number; // the number drawn for a new application
};
// Saves an application (open, not yet approved); an approved one is not changed.
CABLEOPS_EXPORT PlanSaved SavePlan(const PlanApplication& value);

struct PlanApproval
{
    qint64 id = 0;
    QString approver;
    QDate date;
    QString opinion;
};
// Approves an open application: audited, with the approver, the date and the opinion.
CABLEOPS_EXPORT void ApprovePlan(const PlanApproval& value);
// Whether the application is approved as stored now.
CABLEOPS_EXPORT bool PlanApproved(qint64 id);
// Deletes an application that is not approved.
CABLEOPS_EXPORT void DeletePlan(qint64 id);

// What the drop-downs of the materials dialogs offer.
struct Choice
{
    qint64 id = 0;
    QString code;
    QString name;
    QString model;
    QString price; // as stored; empty for none
};
// Every supplier by name (name only).
CABLEOPS_EXPORT QList<Choice> SupplierChoices();
// Every goods item by code and name.
CABLEOPS_EXPORT QList<Choice> GoodsChoices();

} // namespace TMaterialsOps
