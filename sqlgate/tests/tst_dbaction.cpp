#include "DataSet.h"
#include "TDBAction.h"
#include "TDbTransaction.h"
#include "TestDatabase.h"

#include <QTest>

class TestDbAction : public QObject
{
    Q_OBJECT
private slots:
    void keysFromEmptyTable();
};

void TestDbAction::keysFromEmptyTable()
{
    TestDatabase db;
    db.Db().ExecuteSQL(QStringLiteral("create table Zq_Sys_Log (Log_Id INTEGER, Msg TEXT)"));
    QCOMPARE(db.Db().GetTbId(QStringLiteral("Zq_Sys_Log"), QStringLiteral("Log_Id")), QStringLiteral("1"));
    QCOMPARE(db.Db().GetTbId(QStringLiteral("zq_sys_log"), QStringLiteral("log_id")), QStringLiteral("2"));
}

QTEST_MAIN(TestDbAction)
#include "tst_dbaction.moc"
