#include "TEntityManager.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TDbError.h"
#include "TEntityManagerForm.h"
#include "TEntityParams.h"
#include "TEntityStore.h"
#include "TUtils.h"
#include "TZqADOConnection.h"

#include <stdexcept>

TEntityManager::TEntityManager(QObject* owner) : QObject(owner), m_connection(GConnection()) {}

TEntityManager::~TEntityManager() = default;

int TEntityManager::CreateEntityManager(TFormEntityAction action, const QString& caption, ::DataSet* dataSet,
                                        const TEntityManagerFormClass& formClass, ::DataSet* masterDataSet,
                                        const QString& parameter)
{
    TEntityManager manager;
    manager.m_dataSet = dataSet;
    manager.FormClass = formClass;
    manager.SetCaption(caption);
    manager.Parameter = parameter;
    manager.m_masterDataSet = masterDataSet;
    return TEntityParams::RunCall(manager, action, [&] { manager.Add(); });
}

void TEntityManager::SetNumberEdit(QLineEdit* edit)
{
    m_numberEdit = edit;
}

void TEntityManager::SetCaption(const QString& caption)
{
    m_caption = caption;
}

bool TEntityManager::GetIniParams()
{
    return TEntityParams::ReadInto(*this, TEntityKind::Manager, m_caption);
}

void TEntityManager::ShowForm(TFormEntityAction action)
{
    TEntityManagerForm::ShowForm(FormClass, this, m_caption, action);
}

void TEntityManager::Add()
{
    ShowForm(faAdd);
    if (m_dataSet)
        m_dataSet->Reopen();
}

void TEntityManager::Edit()
{
    if (!m_dataSet || !m_dataSet->Active() || m_dataSet->IsEmpty())
        return;
    const QVariant key = m_dataSet->Value(KeyField);
    ShowForm(faEdit);
    if (!m_dataSet)
        return;
    m_dataSet->Close();
    m_dataSet->Open();
    m_dataSet->Locate(KeyField, key);
}

void TEntityManager::Delete()
{
    if (!DeleteListedRow(m_connection->GetConnection(), m_dataSet, DeleteMessage, TableName, KeyField))
        return;
    m_dataSet->Close();
    m_dataSet->Open();
}

bool TEntityManager::CheckSameValue(const QString& table, const QString& field, const QString& value)
{
    TZqADOConnection::CheckIdentifier(table);
    TZqADOConnection::CheckIdentifier(field);
    return m_connection
               ->ExecuteString(QStringLiteral("select count(*) from %1 where %2=?").arg(table, field),
                               {value})
               .toInt() > 0;
}

QString TEntityManager::GetFieldValue(const QString&, const QString&, const QString&)
{
    throw std::runtime_error("方法未实现!");
}
