/*
 * Begins a transaction on the given connection, or else on CurDBAction. It ends the transaction
 * once, through Commit, Rollback or the destructor's rollback.
 */
#include "TDbTransaction.h"

#include "TDBAction.h"
#include "TDbError.h"

#include <QLoggingCategory>

#include <exception>

Q_DECLARE_LOGGING_CATEGORY(lcSql)

TDbTransaction::TDbTransaction(TZqADOConnection* connection)
    : m_connection(connection ? connection : CurDBAction)
{
    if (!m_connection)
        throw TDbError(QStringLiteral("没有数据库连接。"));
    m_connection->BeginTransaction();
}

TDbTransaction::~TDbTransaction()
{
    if (m_done)
        return;
    // Warns only on a normal exit; while an exception unwinds, the rollback is expected.
    if (std::uncaught_exceptions() == 0)
        qCWarning(lcSql) << "transaction left without commit; rolled back";
    // A destructor must not throw, so a failed rollback is only logged.
    try {
        m_connection->EndTransaction(false);
    } catch (const TDbError& e) {
        qCWarning(lcSql) << "rollback failed:" << e.Message();
    }
}

void TDbTransaction::Commit()
{
    if (m_done)
        return;
    // Marked done first, so a failing commit is not rolled back a second time by the destructor.
    m_done = true;
    m_connection->EndTransaction(true);
}

void TDbTransaction::Rollback()
{
    if (m_done)
        return;
    m_done = true;
    m_connection->EndTransaction(false);
}
