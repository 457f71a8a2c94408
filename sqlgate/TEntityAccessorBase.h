#pragma once

#include "IZqDbConnection.h"
#include "sqlgate_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

class DataSet;

// Base of the table-bound services of the application framework (numbering, option
// lists, data change): the names that describe one table, a data set and the connection,
// and new keys through the dialect's counters.
class SQLGATE_EXPORT TEntityAccessorBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString KeyField READ KeyField WRITE SetKeyField)
    Q_PROPERTY(QString KeyValue READ KeyValue WRITE SetKeyValue)
    Q_PROPERTY(QString TableName READ TableName WRITE SetTableName)
    Q_PROPERTY(QString MasterField READ MasterField WRITE SetMasterField)
    Q_PROPERTY(QString MasterTableName READ MasterTableName WRITE SetMasterTableName)
    Q_PROPERTY(QString DeleteMessage READ DeleteMessage WRITE SetDeleteMessage)
    Q_PROPERTY(QString Flag READ Flag WRITE SetFlag)
public:
    explicit TEntityAccessorBase(QObject* owner = nullptr);
    ~TEntityAccessorBase() override;

    QString KeyField() const { return m_keyField; }
    void SetKeyField(const QString& v) { m_keyField = v; }
    QString KeyValue() const { return m_keyValue; }
    void SetKeyValue(const QString& v) { m_keyValue = v; }
    QString TableName() const { return m_tableName; }
    void SetTableName(const QString& v) { m_tableName = v; }
    QString MasterField() const { return m_masterField; }
    void SetMasterField(const QString& v) { m_masterField = v; }
    QString MasterTableName() const { return m_masterTableName; }
    void SetMasterTableName(const QString& v) { m_masterTableName = v; }
    QString DeleteMessage() const { return m_deleteMessage; }
    void SetDeleteMessage(const QString& v) { m_deleteMessage = v; }
    QString Flag() const { return m_flag; }
    void SetFlag(const QString& v) { m_flag = v; }
    // Not owned.
    ::DataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(::DataSet* dataset) { m_dataSet = dataset; }
    IZqDbConnection* Connection() const { return m_connection; }
    void SetConnection(IZqDbConnection* connection) { m_connection = connection; }

    virtual void Add() {}
    virtual void Add(::DataSet*) {}
    virtual void Edit() {}
    // Deletes the current row of DataSet.
    virtual void Delete();

    // DataSet := the rows of TableName under the condition (a new query owned by the
    // connection; an earlier one is left to its owner).
    void InitSchema(const QString& condition, const SqlParams& params = {});
    // "" for a blank condition, " WHERE " + condition without the word WHERE, else " " + condition.
    static QString CheckCondition(const QString& condition);
    bool CheckSameValue(const QString& value) const;
    // A new key of TableName.KeyField from the ZQS_SYS_ID counters.
    QString GetID();

private:
    QPointer<::DataSet> m_dataSet;
    IZqDbConnection* m_connection = nullptr;
    QString m_deleteMessage;
    QString m_tableName;
    QString m_masterTableName;
    QString m_keyField;
    QString m_keyValue;
    QString m_masterField;
    QString m_flag;
};
