#include "TZqNtko.h"

#include "DataSet.h"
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
    DataSet row(CurDBAction, nullptr);
    bool loaded = false;
    if (edited) {
        if (!CurDBAction->SelectTable(
                QStringLiteral("select ofData from Zq_Jb_OfficeFile where OfficeFileId=?"), {id}, &row))
            return;
        loaded = CurDBAction->LoadFileFromDatabase(&row, QStringLiteral("ofData"), TNtkoFolder::WorkFile());
    } else {
        if (!CurDBAction->SelectTable(
                QStringLiteral("select opData from Zq_Jb_OfficePara where OfficeParaId=?"),
                {m_query->Value(QStringLiteral("ofTypeId"))}, &row))
            return;
        loaded = CurDBAction->LoadFileFromDatabase(&row, QStringLiteral("opData"), TNtkoFolder::WorkFile());
    }
    if (loaded)
        TNtkoFolder::MakeOwnerOnly(TNtkoFolder::WorkFile());
    else
        TNtkoFolder::EmptyWorkFile();
    RunOfficeTool(id);
}
