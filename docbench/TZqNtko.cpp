#include "TZqNtko.h"

#include "DataSet.h"
#include "TBlobField.h"
#include "TDBAction.h"
#include "TEntityManager.h"
#include "TNtkoFolder.h"
#include "TfrmOfficeFile.h"
#include "TfrmStencil.h"
#include "TfrmZqOffictTool.h"

TZqNtko::TZqNtko(QObject* owner) : QObject(owner) {}

TZqNtko::~TZqNtko() = default;

void TZqNtko::SetZqQuery(DataSet* query)
{
    m_query = query;
    if (query)
        query->SetConnection(CurDBAction);
}

void TZqNtko::ExectOfficeFile(TFormEntityAction action)
{
    TEntityManager::CreateEntityManager<TfrmOfficeFile>(action, QStringLiteral("文档资料管理"), m_query,
                                                        m_query);
}

void TZqNtko::ExectStencil(TFormEntityAction action)
{
    TEntityManager::CreateEntityManager<TfrmStencil>(action, QStringLiteral("文档模版管理"), m_query,
                                                     m_query);
}

void TZqNtko::ShowOfficeFile()
{
    if (!m_query || !m_query->Active() || m_query->IsEmpty())
        return;
    const QString id = m_query->Value(QStringLiteral("OfficeFileId")).toString();
    const bool edited = m_query->Value(QStringLiteral("Edit_Flag")).toString() != QStringLiteral("0");
    const QString column = edited ? QStringLiteral("ofData") : QStringLiteral("opData");
    const QString sql = edited ? QStringLiteral("select ofData from Zq_Jb_OfficeFile where OfficeFileId=?")
                               : QStringLiteral("select opData from Zq_Jb_OfficePara where OfficeParaId=?");
    const QVariant key = edited ? QVariant(id) : m_query->Value(QStringLiteral("ofTypeId"));
    DataSet row(CurDBAction, nullptr);
    if (!CurDBAction->SelectTable(sql, {key}, &row))
        return;
    // Written whole and owner-only; left empty when there is nothing stored, so that an earlier
    // document is not shown.
    TBlobField::WriteFile(row.Eof() ? QByteArray() : row.FieldByName(column).AsBytes(),
                          TNtkoFolder::WorkFile());
    RunOfficeTool(id);
}
