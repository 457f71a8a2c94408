#pragma once

#include "docbenchops_export.h"

#include <QByteArray>
#include <QVariant>

// Stores the files of office documents in their records, each in one transaction. Refusals
// raise TRefusal with the system's text, database errors TDbError; nothing is shown.
class DOCBENCHOPS_EXPORT TOfficeDocStore
{
public:
    TOfficeDocStore() = delete;

    // The edited document into its record of Zq_Jb_OfficeFile, marked edited; refused
    // ("文档已不存在，不能保存。") when the record is gone.
    static void SaveEdited(const QVariant& officeFileId, const QByteArray& document);
};
