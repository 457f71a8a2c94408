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
    // Why the template may not be deleted ("对不起，该文档模版下有N个文档，不能删除！"), or empty.
    static QString TemplateDeleteRefusal(const QVariant& officeParaId);
    // Deletes the template, refused while documents are based on it.
    static void DeleteTemplate(const QVariant& officeParaId);
    // Inside a document's save: refused when its template is gone (deleted meanwhile).
    static void RefuseMissingTemplate(const QVariant& officeParaId);
};
