#pragma once

#include "accountsops_export.h"

#include <QString>

// One right of the catalogue as the catalogue window hands it over.
struct TRightRecord
{
    qint64 SnQx = 0; // 0 when adding
    QString Group;
    QString Name;
    QString Remark;
    QString Code;
    int Operation = 1;
    int Level = 1;
};

// The writes of the rights catalogue (ZQ_SYS_QX) under the installation's system flag. Both
// require the administration right; a refusal is raised as TRefusal and writes nothing.
class ACCOUNTSOPS_EXPORT TRightsCatalogue
{
public:
    TRightsCatalogue() = delete;

    static constexpr int kCodeLength = 20;
    static constexpr int kTopLevel = 4;

    // Adds or updates the right; its key. Group, name and code are required, the code is
    // unique within the system flag whatever its letter case, the level is 0 to 4.
    static qint64 Save(const TRightRecord& record);
    // Deletes the right; the grants of it stay, as the catalogue has always done.
    static void Delete(qint64 snQx);
};
