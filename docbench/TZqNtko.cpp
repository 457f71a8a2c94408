/*
 * Links the caller's list of documents or templates to the office dialogs and the editor. The list
 * is held in a QPointer, so it reads as null once it is deleted. The row-based actions first check
 * for a current row. Template deletion is handled here rather than in the dialog. ShowOfficeFile
 * writes the selected row's stored content to the work file before it runs the office tool.
 */
#include "TZqNtko.h"

#include "DataSet.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TBlobField.h"
#include "TDBAction.h"
#include "TEntityManager.h"
#include "TNtkoFolder.h"
#include "TOfficeDocStore.h"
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
    // Deletion goes through DeleteStencil instead of the template dialog.
    if (action == faDelete) {
        DeleteStencil();
        return;
    }
    TEntityManager::CreateEntityManager<TfrmStencil>(action, QStringLiteral("文档模版管理"), m_query,
                                                     m_query);
}

void TZqNtko::DeleteStencil()
{
    if (!m_query || !m_query->Active() || m_query->IsEmpty())
        return;
    const QVariant key = m_query->Value(QStringLiteral("OfficeParaId"));
    const QString hint = QStringLiteral("提示");
    // Said before the question; the delete checks again as it deletes.
    QString why;
    // The refusal is asked for before the confirmation, so the operator is not asked to confirm
    // deleting a template that would be refused.
    GuardedSlot([&] { why = TOfficeDocStore::TemplateDeleteRefusal(key); });
    if (!why.isEmpty()) {
        Msg::Warn(why, hint);
        return;
    }
    TEntityManager manager;
    manager.SetCaption(QStringLiteral("文档模版管理"));
    // Nothing is deleted unless the entity settings load and the operator answers Yes.
    if (!manager.GetIniParams() || Msg::Ask(manager.DeleteMessage, hint) != QMessageBox::Yes)
        return;
    RunSave([&] { TOfficeDocStore::DeleteTemplate(key); });
    GuardedSlot([this] { m_query->Reopen(); });
}

void TZqNtko::ShowOfficeFile()
{
    if (!m_query || !m_query->Active() || m_query->IsEmpty())
        return;
    const QString id = m_query->Value(QStringLiteral("OfficeFileId")).toString();
    // Any Edit_Flag other than "0", including an empty one, counts as edited.
    const bool edited = m_query->Value(QStringLiteral("Edit_Flag")).toString() != QStringLiteral("0");
    const QString column = edited ? QStringLiteral("ofData") : QStringLiteral("opData");
    const QString sql = edited ? QStringLiteral("select ofData from Zq_Jb_OfficeFile where OfficeFileId=?")
                               : QStringLiteral("select opData from Zq_Jb_OfficePara where OfficeParaId=?");
    // An unedited document is shown with its template's content, found by the row's ofTypeId.
    const QVariant key = edited ? QVariant(id) : m_query->Value(QStringLiteral("ofTypeId"));
    DataSet row(CurDBAction, nullptr);
    // A failed query leaves both the work file and the tool untouched.
    if (!CurDBAction->SelectTable(sql, {key}, &row))
        return;
    // Written whole and owner-only; left empty when there is nothing stored, so that an earlier
    // document is not shown.
    TBlobField::WriteFile(row.Eof() ? QByteArray() : row.FieldByName(column).AsBytes(),
                          TNtkoFolder::WorkFile());
    RunOfficeTool(id);
}
