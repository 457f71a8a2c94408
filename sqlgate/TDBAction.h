#pragma once

#include "TZqADOConnection.h"
#include "sqlgate_export.h"

#include <QStringList>

#include <concepts>

// The application's database action: the connection with the operations every window
// uses (queries with their message on failure, saves in a transaction, key counters,
// duplicate checks, value reads, whole files in blob columns). Its one instance is
// CurDBAction, made by the program at start-up.
class SQLGATE_EXPORT TDBAction : public TZqADOConnection
{
    Q_OBJECT
public:
    explicit TDBAction(QObject* owner = nullptr);
    ~TDBAction() override;

    // The shared query: its rows stay valid until the next operation that reuses it
    // (GetSerData, CheckTbHaveData, GetFileValue, GetDbFileValueToItems, CheckAllIdData).
    DataSet* SerData() const { return m_serData; }

    // Opens the statement in the caller's query. On failure shows the statement
    // ("SQL语句错误") and returns false with the query closed. A null query gives false.
    bool SelectTable(const QString& sql, DataSet* query);
    bool SelectTable(const QString& sql, const SqlParams& params, DataSet* query);
    // Reopens SerData on the statement; errors pass to the caller.
    void GetSerData(const QString& sql, const SqlParams& params = {});

    // Runs the statement (no transaction of its own); errors pass to the caller.
    int ExecuteSQL(const QString& sql, const SqlParams& params = {});
    // With inTransaction: runs in a transaction (a savepoint inside an open one); on any
    // failure shows "对不起,数据保存失败!" with the statement, rolls back and returns -1.
    int ExecuteSQL(const QString& sql, const SqlParams& params, bool inTransaction);
    int ExecuteSQL(const QString& sql, std::same_as<bool> auto inTransaction)
    {
        return ExecuteSQL(sql, SqlParams(), inTransaction);
    }

    // The next key of table.keyField from Zq_Db_TbIdData (first key: largest existing + 1).
    QString GetTbId(const QString& table, const QString& keyField);
    // Sets every counter of Zq_Db_TbIdData to its table's largest key + 1.
    void CheckAllIdData();

    // True when a row of `table` has `column` equal to `value`.
    bool CheckTbHaveData(const QString& table, const QString& column, const QVariant& value);
    // True when the statement's rows hold `value` in `column`; a failing statement counts
    // as present (after its message), which blocks the caller's save.
    bool CheckSameValue(const QString& sql, const QString& column, const QVariant& value);
    bool CheckSameValue(const QString& sql, const SqlParams& params, const QString& column,
                        const QVariant& value);

    // "select column from table" + " " + where text; first row's value as text.
    QString GetFileValue(const QString& table, const QString& column, const QString& where,
                         const SqlParams& params = {});
    // "select column from table" + where text (which begins with its own blank); every row.
    QStringList GetDbFileValueToItems(const QString& table, const QString& column, const QString& where,
                                      const SqlParams& params = {});

    // Stores the whole file in the blob column of the data set's current row (a new row
    // when the data set is appending) and posts it. False for an empty file name.
    bool SendFileToDatabase(const QString& fileName, const QString& column, DataSet* dataset);
    // Writes the blob column of the current row to the file; false (and nothing written)
    // when the column is null or empty.
    bool LoadFileFromDatabase(DataSet* dataset, const QString& column, const QString& fileName);

    // Rolls back the open transaction and tells the operator the data was not saved.
    void ExceptionHandle();

private:
    DataSet* m_serData;
};

// The program's database action; null until the program makes it.
SQLGATE_EXPORT extern TDBAction* CurDBAction;
