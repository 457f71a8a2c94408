#pragma once

#include "cableops_export.h"

#include <QString>

// The subscriber categories (DEZU_JB_YHLBGL) a registration picks from. Refusals are TRefusal
// with the system's message.
namespace TCategoryOps {

struct Category
{
    bool adding = true;
    qint64 id = 0; // a new category's key, or 0 to draw one
    QString name;
    QString remark;
    bool inUse = true;
};
// Inserts or changes the category; a name used by another category is refused. Gives its key.
CABLEOPS_EXPORT qint64 Save(const Category& value);
// Why the category may not be deleted (subscribers of it, fee standards set for it); empty
// when it may.
CABLEOPS_EXPORT QString DeleteRefusal(qint64 id, const QString& name);
// Deletes the category after the same checks, made again inside the transaction.
CABLEOPS_EXPORT void Delete(qint64 id);

} // namespace TCategoryOps
