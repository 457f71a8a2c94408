#pragma once

#include "MessageSeam.h"
#include "SqlStatement.h"
#include "TDbError.h"
#include "TDbTransaction.h"
#include "TEntityStore.h"
#include "TRefusal.h"
#include "TSQLControl.h"
#include "TZqADOConnection.h"

#include <QDebug>

#include <exception>

// Pieces the entity dialogs of the three frameworks share (basic-data dialogs, business-record
// dialogs, entity manager).

// Binds the dialog's controls to the columns of `table` as the data set `rows` lists them (an
// empty read gives the columns), typed by the table's declared columns.
inline void BindColumns(TSQLControl* control, DataSet* rows, const QString& table)
{
    control->SetTgDataSet(rows);
    control->SetTableName(table);
    control->GetDatasetFields();
    control->SetAllWinControl();
}

// "对不起,数据保存失败!" with the cause; the failing statement goes to the log only. A refusal
// of the save is shown as it stands.
inline void SaveFailedMessage(const std::exception& error, const QString& statementText)
{
    if (const auto* refusal = dynamic_cast<const TRefusal*>(&error)) {
        Msg::Warn(refusal->Message(), QStringLiteral("提示"));
        return;
    }
    QString detail = QString::fromUtf8(error.what());
    if (const auto* db = dynamic_cast<const TDbError*>(&error)) {
        const QString statement = db->Statement().isEmpty() ? statementText : db->Statement();
        qWarning().noquote() << "save failed:" << db->DriverText() << "|" << statement;
        detail = db->ShownText();
    }
    Msg::Warn(QStringLiteral("对不起,数据保存失败!\n") + detail, QStringLiteral("提示"));
}

// Saves a record in one transaction (a savepoint inside the caller's): `prepare` runs first
// under the transaction's write lock (duplicate check, number), then the statement `build`
// gives is written and the follow-up writes run; a follow-up that answers false undoes the
// whole save. A failure is shown after the rollback. True when committed.
template <typename Prepare, typename Build, typename FollowUps>
bool SaveRecord(TZqADOConnection* connection, Prepare&& prepare, Build&& build, FollowUps&& followUps)
{
    QString statementText;
    try {
        TDbTransaction transaction(connection);
        prepare();
        const SqlStatement statement = build();
        statementText = statement.Text;
        TEntityStore::Write(connection, statement);
        if (!followUps()) {
            transaction.Rollback();
            return false;
        }
        transaction.Commit();
        return true;
    } catch (const std::exception& e) {
        SaveFailedMessage(e, statementText);
    }
    return false;
}
