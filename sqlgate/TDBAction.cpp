/*
 * Runs the window-level database work on top of TZqADOConnection. m_serData is one shared query
 * that GetSerData, CheckTbHaveData, GetFileValue, GetDbFileValueToItems and CheckAllIdData each
 * reopen, so rows read from SerData last only until the next of these calls. SelectTable and the
 * transactional ExecuteSQL turn TDbError into an operator message and a failure result; the other
 * methods let errors pass to the caller. Table and column names spliced into SQL text go through
 * CheckIdentifier first, while values always travel as parameters.
 */
#include "TDBAction.h"

#include "TDbError.h"
#include "TDbPrompts.h"
#include "TDbTransaction.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>

Q_DECLARE_LOGGING_CATEGORY(lcSql)

TDBAction* CurDBAction = nullptr;

// Returns CurDBAction once it exists, and before that the factory's connection.
IZqDbConnection* GConnection()
{
    if (CurDBAction)
        return CurDBAction;
    return TZqDbConnectionFactory::Connection();
}

TDBAction::TDBAction(QObject* owner) : TZqADOConnection(owner), m_serData(new DataSet(this, this)) {}

// The global pointer is cleared only when it points at this instance, so destroying some other
// TDBAction leaves it as it is.
TDBAction::~TDBAction()
{
    m_serData->Close();
    if (CurDBAction == this)
        CurDBAction = nullptr;
}

bool TDBAction::SelectTable(const QString& sql, DataSet* query)
{
    return SelectTable(sql, SqlParams(), query);
}

// The query is closed and bound to this connection before each use. On a TDbError it is closed
// again, so the caller never gets a half-opened query. Other exception types are not caught here.
bool TDBAction::SelectTable(const QString& sql, const SqlParams& params, DataSet* query)
{
    if (!query)
        return false;
    try {
        query->Close();
        query->SetConnection(this);
        query->SetSQL(sql, params);
        query->Open();
        return true;
    } catch (const TDbError&) {
        // the driver's text is in the log
        query->Close();
        TDbPrompts::Current().StatementFailed(sql);
        return false;
    }
}

void TDBAction::GetSerData(const QString& sql, const SqlParams& params)
{
    m_serData->Close();
    m_serData->SetSQL(sql, params);
    m_serData->Open();
}

int TDBAction::ExecuteSQL(const QString& sql, const SqlParams& params)
{
    return Run(sql, params);
}

int TDBAction::ExecuteSQL(const QString& sql, const SqlParams& params, bool inTransaction)
{
    if (!inTransaction)
        return ExecuteSQL(sql, params);
    // The depth is noted so that only the level this call opened is rolled back. Inside an open
    // transaction at depth 1, BeginTransaction goes to 2; on failure 2 > 1, so only that inner
    // level is undone. If BeginTransaction itself threw, the depth has not grown and nothing is
    // rolled back.
    const int depthBefore = TransactionDepth();
    try {
        BeginTransaction();
        const int rows = Run(sql, params);
        EndTransaction(true);
        return rows;
    } catch (const TDbError& e) {
        // A failed commit is rolled back too, and counts as a failure: nothing was saved.
        // The operator is told why; the statement is in the log.
        qCWarning(lcSql).noquote() << "save failed:" << e.DriverText() << "|" << sql;
        TDbPrompts::Current().Tell(TDbPrompts::Warning,
                                   QStringLiteral("对不起,数据保存失败!\n") + e.ShownText(),
                                   QStringLiteral("提示"));
        try {
            if (TransactionDepth() > depthBefore)
                EndTransaction(false);
        } catch (const TDbError& rollbackError) {
            // A failed rollback is only logged; the caller still gets -1.
            qCWarning(lcSql) << "rollback failed:" << rollbackError.Message();
        }
        return -1;
    }
}

QString TDBAction::GetTbId(const QString& table, const QString& keyField)
{
    return QString::number(AllocateKey(TbIdCounter, table, keyField));
}

void TDBAction::CheckAllIdData()
{
    // All counter rows are copied out and the query is closed before the transaction begins, so
    // the updates to Zq_Db_TbIdData run with no read of that table open.
    DataSet counters(this, nullptr);
    if (!SelectTable(QStringLiteral("select * from Zq_Db_TbIdData"), &counters))
        return;
    QList<QPair<QString, QString>> rows;
    for (counters.First(); !counters.Eof(); counters.Next())
        rows.append({counters.FieldByName(QStringLiteral("TbName")).AsString().trimmed(),
                     counters.FieldByName(QStringLiteral("IdName")).AsString().trimmed()});
    counters.Close();

    TDbTransaction transaction(this);
    for (const auto& [table, key] : std::as_const(rows)) {
        CheckIdentifier(table);
        CheckIdentifier(key);
        // Names are trimmed and checked before they are spliced in, because they come from table
        // data, not from code.
        GetSerData(QStringLiteral("select max(%1) as MaxId from %2").arg(key, table));
        const qint64 next = m_serData->FieldByName(QStringLiteral("MaxId")).AsInteger() + 1;
        ExecuteSQL(QStringLiteral("update Zq_Db_TbIdData set CurId=? where TbName=? and IdName=?"),
                   {next, table, key});
    }
    // Commit is reached only after every counter has been written.
    transaction.Commit();
}

bool TDBAction::CheckTbHaveData(const QString& table, const QString& column, const QVariant& value)
{
    CheckIdentifier(table);
    CheckIdentifier(column);
    // The rows found stay in SerData for the caller.
    GetSerData(QStringLiteral("select * from %1 where %2=?").arg(table, column), {value});
    return !m_serData->IsEmpty();
}

bool TDBAction::CheckSameValue(const QString& sql, const QString& column, const QVariant& value)
{
    return CheckSameValue(sql, SqlParams(), column, value);
}

bool TDBAction::CheckSameValue(const QString& sql, const SqlParams& params, const QString& column,
                               const QVariant& value)
{
    CheckIdentifier(column);
    // The value is added after the caller's parameters, so theirs keep their positions. Example:
    // "select Code from T where Kind=?" with {3}, column Code and value "A" runs "select Code from
    // (select Code from T where Kind=?) ZqSameValue where Code=?" with {3, "A"}.
    SqlParams all = params;
    all << value;
    DataSet query(this, nullptr);
    if (!SelectTable(QStringLiteral("select %1 from (%2) ZqSameValue where %1=?").arg(column, sql), all,
                     &query))
        return true;
    const bool found = !query.IsEmpty();
    query.Close();
    return found;
}

QString TDBAction::GetFileValue(const QString& table, const QString& column, const QString& where,
                                const SqlParams& params)
{
    CheckIdentifier(table);
    CheckIdentifier(column);
    QString sql = QStringLiteral("select %1 from %2").arg(column, table);
    if (!where.isEmpty())
        sql += u' ' + where;
    GetSerData(sql, params);
    // No row and an empty value both give an empty string, so callers cannot tell them apart.
    if (m_serData->IsEmpty())
        return QString();
    m_serData->First();
    return m_serData->FieldByName(column).AsString();
}

QStringList TDBAction::GetDbFileValueToItems(const QString& table, const QString& column,
                                             const QString& where, const SqlParams& params)
{
    CheckIdentifier(table);
    CheckIdentifier(column);
    // The where text is joined with no blank, so it must start with its own. Each row's first
    // column is read, whatever name it has.
    GetSerData(QStringLiteral("select %1 from %2").arg(column, table) + where, params);
    QStringList items;
    for (m_serData->First(); !m_serData->Eof(); m_serData->Next())
        items << m_serData->Field(0).AsString();
    return items;
}

bool TDBAction::SendFileToDatabase(const QString& fileName, const QString& column, DataSet* dataset)
{
    if (fileName.isEmpty() || !dataset)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TDbError(QStringLiteral("无法读取文件：") + fileName);
    const QByteArray bytes = file.readAll();
    if (!dataset->Active())
        dataset->Open();
    // Only a row being browsed is put into edit. A data set that is already inserting or editing
    // keeps its current row.
    if (dataset->CurrentState() == DataSet::Browse)
        dataset->EditRow();
    dataset->SetFieldValue(column, bytes);
    dataset->Post();
    return true;
}

bool TDBAction::LoadFileFromDatabase(DataSet* dataset, const QString& column, const QString& fileName)
{
    if (!dataset || !dataset->Active() || dataset->Eof())
        return false;
    const QByteArray bytes = dataset->FieldByName(column).AsBytes();
    if (bytes.isEmpty())
        return false;
    // QSaveFile writes a temporary file and replaces the target only on commit, so a failed write
    // leaves any earlier file untouched.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw TDbError(QStringLiteral("无法写入文件：") + fileName);
    return true;
}

void TDBAction::ExceptionHandle()
{
    // A failed rollback is logged rather than thrown, so the operator's message always appears.
    try {
        RollbackAll();
    } catch (const TDbError& e) {
        qCWarning(lcSql) << "rollback failed:" << e.Message();
    }
    TDbPrompts::Current().Tell(TDbPrompts::Error, QStringLiteral("网络通讯故障，数据无法提交。"),
                               QStringLiteral("错误"));
}
