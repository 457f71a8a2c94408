/*
 * Base of the services that work on one table. The constructor takes the global connection from
 * GConnection(). InitSchema builds a SELECT over the table, opens it through that connection and
 * records the table and key on the resulting data set. GetID asks the connection's dialect for the
 * next key of the table's key field.
 */
#include "TEntityAccessorBase.h"

#include "DataSet.h"
#include "TDialect.h"
#include "TZqADOConnection.h"

TEntityAccessorBase::TEntityAccessorBase(QObject* owner) : QObject(owner), m_connection(GConnection()) {}

TEntityAccessorBase::~TEntityAccessorBase()
{
    m_dataSet = nullptr;
    m_connection = nullptr;
}

void TEntityAccessorBase::Delete()
{
    // Does nothing when no data set was set or it has been destroyed, since the QPointer then
    // reads null.
    if (m_dataSet)
        m_dataSet->Delete();
}

void TEntityAccessorBase::InitSchema(const QString& condition, const SqlParams& params)
{
    // The table name is checked before it is joined into the statement text; values in the
    // condition are bound from params by the connection.
    TZqADOConnection::CheckIdentifier(m_tableName);
    m_dataSet = m_connection->SelectDataSet(
        QStringLiteral("SELECT * FROM ") + m_tableName + CheckCondition(condition), params);
    // The data set is told its table and key field.
    m_dataSet->SetTableName(m_tableName);
    m_dataSet->SetKeyField(m_keyField);
}

QString TEntityAccessorBase::CheckCondition(const QString& condition)
{
    if (condition.trimmed().isEmpty())
        return QString();
    // The test looks for WHERE anywhere in the condition, in any case: "ID=1" becomes " WHERE
    // ID=1", while "where ID=1" becomes " where ID=1".
    if (!condition.toUpper().contains(QStringLiteral("WHERE")))
        return QStringLiteral(" WHERE ") + condition;
    return u' ' + condition;
}

bool TEntityAccessorBase::CheckSameValue(const QString&) const
{
    // Always false here.
    return false;
}

QString TEntityAccessorBase::GetID()
{
    return m_connection->GetDialect()->GetID(m_keyField, m_tableName);
}
