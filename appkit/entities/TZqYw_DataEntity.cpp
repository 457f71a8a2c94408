/*
 * Runs one business-record add, edit or delete through a short-lived entity. CreateYWDataEntity_Cs
 * fills a stack entity with the caller's list, dialog factory and caption. RunCall then reads the
 * entity's parameters with GetIniParams before it dispatches. Adds pass the master data set only
 * when a master table is configured. The entity also offers a reusable query for its dialog, the
 * business-log windows and small table helpers.
 */
#include "TZqYw_DataEntity.h"

#include "MessageSeam.h"
#include "TDBAction.h"
#include "TEntityParams.h"
#include "TEntityStore.h"
#include "TIniFile.h"
#include "TUtils.h"
#include "TYwLog.h"
#include "TZqADOConnection.h"
#include "TZqYwForm.h"

TZqYw_DataEntity::TZqYw_DataEntity(QObject* owner) : QObject(owner) {}

TZqYw_DataEntity::~TZqYw_DataEntity() = default;

int TZqYw_DataEntity::CreateYWDataEntity(DataSet* query, const TZqYwFormClass& formClass,
                                         TFormRunAction action, const QString& caption, DataSet* dataSet)
{
    return CreateYWDataEntity_Cs(query, formClass, action, caption, QString(), dataSet);
}

int TZqYw_DataEntity::CreateYWDataEntity_Cs(DataSet* query, const TZqYwFormClass& formClass,
                                            TFormRunAction action, const QString& caption, const QString& cs,
                                            DataSet* dataSet)
{
    // The entity lives only for this call. Its dialog is freed inside ShowForm before that
    // returns.
    TZqYw_DataEntity entity;
    entity.m_query = query;
    entity.FormClass = formClass;
    entity.SetCaption(caption);
    entity.CsValue = cs;
    // The caller's data set is passed only when a master table is named. Otherwise it is ignored.
    return TEntityParams::RunCall(entity, action, [&] {
        if (entity.MasterTableName.isEmpty())
            entity.Add();
        else
            entity.Add(dataSet);
    });
}

void TZqYw_DataEntity::SetQuery(DataSet* query)
{
    if (query == m_query)
        return;
    m_query = query;
    if (m_query && CurDBAction)
        m_query->SetConnection(CurDBAction);
}

bool TZqYw_DataEntity::GetIniParams()
{
    const QString file = TUtils::ResolvePath(QStringLiteral("sys\\EntityParams.ini"));
    TEntityParams params;
    // The read result is kept aside while the other keys are read, so captions and master names
    // are set even when the section was refused.
    bool ok = params.Read(TEntityKind::BusinessRecord, m_caption);
    TableName = params.TableName;
    KeyField = params.KeyField;
    DeleteMessage = params.DeleteMessage;
    const TIniFile ini(file);
    // Missing captions default to 添加 and 编辑. Master names are trimmed, and an empty master table
    // means the record has no master.
    AddCaption = ini.ReadString(m_caption, QStringLiteral("添加标题"), QStringLiteral("添加"));
    EditCaption = ini.ReadString(m_caption, QStringLiteral("编辑标题"), QStringLiteral("编辑"));
    MasterTableName = ini.ReadString(m_caption, QStringLiteral("主表名")).trimmed();
    MasterField = ini.ReadString(m_caption, QStringLiteral("主表主键")).trimmed();
    // Names from the file become part of statements.
    if (ok && !MasterTableName.isEmpty() &&
        (!TZqADOConnection::IsPlainIdentifier(MasterTableName) ||
         !TZqADOConnection::IsPlainIdentifier(MasterField))) {
        Msg::Error(QStringLiteral("〖") + m_caption + QStringLiteral("〗的主表设置错误!"));
        ok = false;
    }
    return ok;
}

void TZqYw_DataEntity::ShowForm(const QString& caption, TFormRunAction action, DataSet* masterDataSet)
{
    TZqYwForm::ShowForm(FormClass, this, caption, action, masterDataSet);
}

void TZqYw_DataEntity::Add()
{
    ShowForm(AddCaption, raAdd, nullptr);
}

void TZqYw_DataEntity::Add(DataSet* masterDataSet)
{
    ShowForm(AddCaption, raAdd, masterDataSet);
}

void TZqYw_DataEntity::Edit()
{
    ShowForm(EditCaption, raEdit, nullptr);
}

void TZqYw_DataEntity::Delete()
{
    DeleteListedRow(CurDBAction, m_query, DeleteMessage, TableName, KeyField);
}

DataSet* TZqYw_DataEntity::GetQuery(const QString& sql, const SqlParams& params)
{
    // The query is made once, owned by the entity, and reopened for each statement. Each call
    // closes the previous result.
    if (!m_formQuery)
        m_formQuery = new DataSet(CurDBAction, this);
    m_formQuery->Close();
    m_formQuery->SetSQL(sql, params);
    m_formQuery->Open();
    return m_formQuery;
}

void TZqYw_DataEntity::AddYwLog(const QString& ywType, const QString& caption, const QString& typeId)
{
    RunAddYwLog(ywType, caption, typeId);
}

void TZqYw_DataEntity::ShowYwLog(const QString& ywType, const QString& caption, const QString& typeId)
{
    RunShowYwLog(ywType, caption, typeId);
}

void TZqYw_DataEntity::SetDataXl(DataSet* query, const QString& table, const QString& xhField,
                                 const QString& keyField)
{
    if (!query || !query->Active())
        return;
    // The keys first: the writes let go of the list's reading.
    QVariantList keys;
    // Keys are gathered in the list's current order and passed to Renumber in that order.
    for (query->First(); !query->Eof(); query->Next())
        keys << query->Value(keyField);
    TEntityStore::Renumber(CurDBAction, table, xhField, keyField, keys);
    // The list is reopened so it shows the renumbered values.
    query->Close();
    query->Open();
}

QString TZqYw_DataEntity::GetFileValue(const QString& table, const QString& field, const QString& where)
{
    return CurDBAction->GetFileValue(table, field, where);
}

bool TZqYw_DataEntity::GetSameValue(const QString& table, const QString& field, const QString& value)
{
    return CurDBAction->CheckTbHaveData(table, field, value);
}
