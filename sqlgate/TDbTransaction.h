#pragma once

#include "sqlgate_export.h"

class TZqADOConnection;

// A transaction as a scope guard: begins in the constructor (a savepoint when one is
// already open) and rolls back in the destructor unless committed.
//     TDbTransaction t;            // on CurDBAction
//     ... statements ...
//     t.Commit();
class SQLGATE_EXPORT TDbTransaction
{
public:
    // Raises TDbError when the transaction cannot begin.
    explicit TDbTransaction(TZqADOConnection* connection = nullptr);
    ~TDbTransaction();
    TDbTransaction(const TDbTransaction&) = delete;
    TDbTransaction& operator=(const TDbTransaction&) = delete;

    // Raises TDbError when the commit fails (the level is then rolled back).
    void Commit();
    void Rollback();
    bool Active() const { return !m_done; }

private:
    TZqADOConnection* m_connection;
    bool m_done = false;
};
