#include "TZq_DataEntity_Jb.h"

#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TDBAction.h"
#include "TEntityParams.h"
#include "TEntityStore.h"
#include "TUtils.h"
#include "TZqBhgl.h"
#include "TZqForm_Jb.h"

#include <memory>

TZq_DataEntity_Jb::TZq_DataEntity_Jb(QObject* owner) : QObject(owner) {}

TZq_DataEntity_Jb::~TZq_DataEntity_Jb() = default;

int TZq_DataEntity_Jb::CreateYWDataEntity(DataSet* query, const TZqForm_JbClass& formClass,
                                          TFormRunAction action, const QString& caption, DataSet* /*dataSet*/,
                                          const QString& csTmp)
{
    TZq_DataEntity_Jb entity;
    entity.m_query = query;
    entity.FormClass = formClass;
    entity.SetCaption(caption);
    entity.CsTmp = csTmp;
    return TEntityParams::RunCall(entity, action, [&] { entity.Add(); });
}

void TZq_DataEntity_Jb::DeleteYWDataEntity(DataSet* query, const QString& caption,
                                           const std::function<void(const QVariant& key)>& deleteRow)
{
    TZq_DataEntity_Jb entity;
    entity.m_query = query;
    entity.SetCaption(caption);
    if (!entity.GetIniParams() || !query || !query->Active() || query->IsEmpty())
        return;
    if (Msg::Ask(entity.DeleteMessage, QStringLiteral("提示")) != QMessageBox::Yes)
        return;
    const QVariant key = query->Value(entity.KeyField);
    if (RunSave([&] { deleteRow(key); }))
        entity.ReopenList();
}

void TZq_DataEntity_Jb::SetQuery(DataSet* query)
{
    if (query == m_query)
        return;
    m_query = query;
    if (m_query)
        m_query->SetConnection(CurDBAction);
}

void TZq_DataEntity_Jb::SetEdit(QLineEdit* value)
{
    m_bhEdit = value;
    if (m_form && m_form->FormAction() == raAdd && m_bhEdit && !NumberFlag.isEmpty()) {
        // The number the save is expected to take; the save shows the one it took.
        m_bhEdit->setText(m_form->Bhgl()->PreviewBH(NumberFlag));
    }
}

void TZq_DataEntity_Jb::SetCaption(const QString& value)
{
    if (value != m_caption)
        m_caption = value;
}

DataSet* TZq_DataEntity_Jb::GetQuery(const QString& sql)
{
    if (!m_formQuery)
        m_formQuery = new DataSet(CurDBAction, this);
    CurDBAction->SelectTable(sql, m_formQuery);
    return m_formQuery;
}

bool TZq_DataEntity_Jb::GetIniParams()
{
    return TEntityParams::ReadInto(*this, TEntityKind::BasicData, m_caption);
}

void TZq_DataEntity_Jb::Add()
{
    ShowForm(raAdd);
    ReopenList();
}

void TZq_DataEntity_Jb::Edit()
{
    if (!m_query || !m_query->Active() || m_query->IsEmpty())
        return;
    const QVariant key = m_query->Value(KeyField);
    ShowForm(raEdit);
    ReopenList();
    if (m_query && m_query->Active())
        m_query->Locate(KeyField, key);
}

void TZq_DataEntity_Jb::Delete()
{
    if (!DeleteListedRow(CurDBAction, m_query, DeleteMessage, TableName, KeyField))
        return;
    ReopenList();
}

void TZq_DataEntity_Jb::ShowForm(TFormRunAction action)
{
    TZqForm_Jb::ShowForm(FormClass, this, m_caption, action);
}

void TZq_DataEntity_Jb::ReopenList()
{
    if (!m_query)
        return;
    m_query->Close();
    m_query->Open();
}

QString TZq_DataEntity_Jb::GetFileValue(const QString& table, const QString& field, const QString& where)
{
    return CurDBAction->GetFileValue(table, field, where);
}

bool TZq_DataEntity_Jb::GetSameValue(const QString& table, const QString& field, const QString& value)
{
    return CurDBAction->CheckTbHaveData(table, field, value);
}
