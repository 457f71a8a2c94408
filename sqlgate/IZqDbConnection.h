#pragma once

#include "sqlgate_export.h"

#include <QString>
#include <QVariantList>

#include <concepts>

class DataSet;
class TDialect;
class TZqADOConnection;
enum class TDataSetType : int;

// Values of a statement's `?` placeholders, in order.
using SqlParams = QVariantList;

// The connection interface handed out by GConnection(). It does not own the object
// behind it: the connection lives as long as its owner keeps it.
// Statement methods take the statement with the values of its `?` placeholders.
class SQLGATE_EXPORT IZqDbConnection
{
public:
    virtual ~IZqDbConnection();

    // A new query owned by the connection.
    virtual DataSet* CreateDataSet() = 0;
    virtual DataSet* CreateDataSet(TDataSetType kind) = 0;
    // Opens the statement in a new query owned by the connection; the caller may delete it.
    virtual DataSet* SelectDataSet(const QString& sql, const SqlParams& params = {}) = 0;
    // Reopens `dataset` on the statement; only a query kind is accepted.
    virtual void SelectDataSet(const QString& sql, DataSet* dataset) = 0;
    virtual void SelectDataSet(const QString& sql, const SqlParams& params, DataSet* dataset) = 0;
    // First column of the first row as text; empty without a row.
    virtual QString ExecuteString(const QString& sql, const SqlParams& params = {}) = 0;
    virtual DataSet* GetTempDataSet() = 0;
    // Rows affected. Failure raises TDbError whose message is the statement followed by the
    // driver's text; with a transaction of its own it is rolled back first.
    virtual int ExecuteNonQuery(const QString& sql, const SqlParams& params = {}) = 0;
    virtual int ExecuteNonQuery(const QString& sql, const SqlParams& params, bool inTransaction) = 0;
    // Only a real bool selects this form, so ExecuteNonQuery(sql, {1}) binds a parameter.
    int ExecuteNonQuery(const QString& sql, std::same_as<bool> auto inTransaction)
    {
        return ExecuteNonQuery(sql, SqlParams(), inTransaction);
    }
    virtual bool BeginTransaction() = 0;
    virtual void EndTransaction(bool commit) = 0;
    virtual TZqADOConnection* GetConnection() = 0;
    virtual TDialect* GetDialect() = 0;
    virtual QString GetDBMSName() = 0;
    virtual QString GetConnectionString() const = 0;
    virtual void SetConnectionString(const QString& text) = 0;
    virtual bool TestConnect() = 0;
};
