#include "TDataAdminOps.h"

#include "TAdminGate.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TDbTransaction.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDataAdmin, "opsdesk.appkit.dataadmin")

QStringList TDataAdminOps::DeleteRows(const QList<QList<TBoundStatement>>& rows)
{
    QStringList failures;
    for (const QList<TBoundStatement>& row : rows) {
        TAdminGate::Require();
        for (const TBoundStatement& statement : row) {
            try {
                TDbTransaction transaction(CurDBAction);
                CurDBAction->Run(statement.Text, statement.Params);
                transaction.Commit();
            } catch (const TDbError& e) {
                qCWarning(lcDataAdmin) << "deletion failed:" << e.DriverText() << statement.Text;
                failures << e.ShownText();
            }
        }
    }
    return failures;
}

int TDataAdminOps::Initialise(const QStringList& statements)
{
    TDbTransaction transaction(CurDBAction);
    TAdminGate::Require();
    for (int k = 1; k <= statements.size(); ++k) {
        try {
            CurDBAction->Run(statements.at(k - 1));
        } catch (const TDbError& e) {
            qCWarning(lcDataAdmin) << "statement" << k << e.Statement() << e.DriverText();
            transaction.Rollback();
            return k;
        }
    }
    transaction.Commit();
    return 0;
}
