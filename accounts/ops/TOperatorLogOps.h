#pragma once

#include "accountsops_export.h"

#include <QList>

// The operator log is the audit record: its entries are deleted only by an administrator.
class ACCOUNTSOPS_EXPORT TOperatorLogOps
{
public:
    TOperatorLogOps() = delete;

    // Deletes the entries, all or none; raises TRefusal unless the logged-in operator holds
    // the administration right now. The number of entries deleted.
    static int DeleteEntries(const QList<qint64>& logIds);
};
