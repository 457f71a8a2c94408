#pragma once

#include "TZqForm.h"
#include "docbench_export.h"

#include <QObject>
#include <QPointer>

#include "DataSet.h"

// The office-document component: over the caller's list of documents (or templates) it opens
// the document and template dialogs and the editor of the current document.
class DOCBENCH_EXPORT TZqNtko : public QObject
{
    Q_OBJECT
public:
    explicit TZqNtko(QObject* owner = nullptr);
    ~TZqNtko() override;

    DataSet* ZqQuery() const { return m_query; }
    // The list runs on the program's connection; null lets go of it.
    void SetZqQuery(DataSet* query);

    // The document dialog ("文档资料管理") for adding, editing or deleting.
    void ExectOfficeFile(TFormEntityAction action);
    // The template dialog ("文档模版管理"); a template that documents are based on is not deleted.
    void ExectStencil(TFormEntityAction action);
    // The current document in the editor: its own content once saved from the editor, before
    // that its template's.
    void ShowOfficeFile();

private:
    void DeleteStencil();

    QPointer<DataSet> m_query;
};
