// Statements: bound values, queries, data sets and single writes.

#include "TZqADOConnection.h"
#include "TZqADOConnection_p.h"

#include "TDbError.h"
#include "TField.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// Dates and times go to the database as the text the schema stores.
QVariant TZqADOConnection::Bindable(const QVariant& value)
{
    // Dates and times become fixed-format text (a date-time keeps whole seconds only), a bool
    // becomes 1 or 0, and every other value is bound unchanged.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

QString TZqADOConnection::ErrorText(const QSqlError& error)
{
    // The driver's own message is preferred; the combined Qt text is used only when the driver
    // gave none.
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

std::unique_ptr<QSqlQuery> TZqADOConnection::Query(const QString& sql, const SqlParams& params)
{
    // Opening first means any statement may connect. The query is forward-only, so rows can be
    // read once, in order, as Scalar and readRow do.
    Open();
    auto query = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_name, false));
    query->setForwardOnly(true);
    bool ok;
    // Without values the text runs as is; with values it is prepared and each value is bound by
    // position after passing through Bindable.
    if (params.isEmpty()) {
        ok = query->exec(sql);
    } else {
        ok = query->prepare(sql);
        if (ok) {
            for (const QVariant& value : params)
                query->addBindValue(Bindable(value));
            ok = query->exec();
        }
    }
    if (!ok) {
        const QString text = ErrorText(query->lastError());
        qCWarning(lcSql).noquote() << "statement failed:" << text << "|" << sql;
        // A failure is logged and classified; a damaged file is reported before the TDbError is
        // thrown, with the message as both its text and its driver text.
        const TDbProblem::Kind kind = TDbProblem::FromError(query->lastError());
        if (kind == TDbProblem::Damaged)
            ReportDamaged();
        throw TDbError(text, sql, text, kind);
    }
    return query;
}

int TZqADOConnection::Run(const QString& sql, const SqlParams& params)
{
    Open();
    // Inside a transaction the check was already awaited when the outer write began; outside one,
    // a damage finding throws here before anything is written.
    if (m_depth == 0)
        AwaitIntegrityCheck();
    // Open data sets let go of their statements before the write runs.
    SuspendPendingReads();
    const auto query = Query(sql, params);
    return query->numRowsAffected();
}

QVariant TZqADOConnection::Scalar(const QString& sql, const SqlParams& params)
{
    const auto query = Query(sql, params);
    if (query->next())
        return query->value(0);
    // No row gives an invalid QVariant rather than an error.
    return QVariant();
}

void TZqADOConnection::ExecControl(const QString& sql)
{
    // This goes straight to Query, so no integrity wait and no suspended reads, unlike Run.
    Query(sql);
}

DataSet* TZqADOConnection::CreateDataSet()
{
    return new DataSet(this, this);
}

DataSet* TZqADOConnection::CreateDataSet(TDataSetType kind)
{
    DataSet* dataset = CreateDataSet();
    dataset->SetKind(kind);
    return dataset;
}

DataSet* TZqADOConnection::SelectDataSet(const QString& sql, const SqlParams& params)
{
    Open();
    // Until Open succeeds the data set is owned only here; a throwing Open deletes it, and only an
    // opened one is parented to the connection and handed out.
    auto dataset = std::make_unique<DataSet>(this, nullptr);
    dataset->SetSQL(sql, params);
    dataset->Open();
    dataset->setParent(this);
    return dataset.release();
}

void TZqADOConnection::SelectDataSet(const QString& sql, DataSet* dataset)
{
    SelectDataSet(sql, SqlParams(), dataset);
}

void TZqADOConnection::SelectDataSet(const QString& sql, const SqlParams& params, DataSet* dataset)
{
    if (!dataset ||
        (dataset->Kind() != TDataSetType::dstQuery && dataset->Kind() != TDataSetType::dstCommand))
        throw TDbError(QStringLiteral("ExecuteDataSet这个方法只支持TADOQuery"));
    Open();
    // The data set is closed before its connection and statement are replaced.
    dataset->Close();
    dataset->SetConnection(this);
    dataset->SetSQL(sql, params);
    dataset->Open();
}

QString TZqADOConnection::ExecuteString(const QString& sql, const SqlParams& params)
{
    const QVariant value = Scalar(sql, params);
    return TField(QString(), value).AsString();
}

DataSet* TZqADOConnection::GetTempDataSet()
{
    // Made once and reused by every caller; it is owned by the connection.
    if (!m_temp)
        m_temp = CreateDataSet();
    return m_temp;
}

int TZqADOConnection::ExecuteNonQuery(const QString& sql, const SqlParams& params)
{
    return ExecuteNonQuery(sql, params, true);
}

int TZqADOConnection::ExecuteNonQuery(const QString& sql, const SqlParams& params, bool inTransaction)
{
    if (!inTransaction)
        return Run(sql, params);
    // A failed begin is rethrown with the statement put in front of its message.
    try {
        BeginTransaction();
    } catch (const TDbError& e) {
        throw TDbError(sql + e.Message(), sql, e.DriverText(), e.Problem());
    }
    try {
        const int rows = Run(sql, params);
        EndTransaction(true);
        return rows;
    } catch (const TDbError& e) {
        // An error while rolling back is swallowed, so the caller sees the statement's own error.
        try {
            EndTransaction(false);
        } catch (const TDbError&) {
        }
        throw TDbError(sql + e.Message(), sql, e.DriverText(), e.Problem());
    }
}
