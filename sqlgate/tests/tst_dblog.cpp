#include "DataSet.h"
#include "TADOLogInserter.h"
#include "TDBAction.h"
#include "TDbTransaction.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"

#include <QLoggingCategory>
#include <QTest>

#include <memory>

Q_LOGGING_CATEGORY(lcTestLog, "opsdesk.testlog")

namespace {

// The handler installed before the database log: counts what reaches it.
QStringList g_seen;
void Previous(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_seen << message;
}

struct Row
{
    QString level;
    int code;
    QString msg;
    QString time;
    QVariant exception;
    QVariant exceptionClass;
};

QList<Row> Rows()
{
    QList<Row> rows;
    auto query = CurDBAction->Query(QStringLiteral("select log_level, log_levelCode, log_msg, log_starttime, "
                                                   "log_exception, log_exceptionclass from ZQS_APP_Log "
                                                   "order by log_id"));
    while (query->next())
        rows << Row{query->value(0).toString(), query->value(1).toInt(), query->value(2).toString(),
                    query->value(3).toString(), query->value(4),         query->value(5)};
    return rows;
}

TLoggingEvent Event(const QString& message)
{
    TLoggingEvent event;
    event.level = TLevel::Error();
    event.message = message;
    event.startTime = QDateTime(QDate(2026, 5, 4), QTime(8, 9, 10));
    return event;
}

} // namespace

class tst_dblog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qInstallMessageHandler(Previous); }
    void init()
    {
        m_db = std::make_unique<TestDatabase>();
        g_seen.clear();
    }
    void cleanup()
    {
        TLogger::GetInstance(QStringLiteral("ZQS"))->RemoveAllAppenders();
        m_db.reset();
        QVERIFY_NO_WINDOW_LEFT();
    }

    void eventsBecomeBoundRows();
    void statementWithoutSomeParameters();
    void qtCategoriesReachTheTable();
    void failingDatabaseDoesNotRecurse();
    void rowsOfATransactionWaitForItsEnd();

private:
    std::unique_ptr<TestDatabase> m_db;
};

// Quotes and a statement-like message are stored as they are; an event without exception stores
// empty text in both exception columns. DbLog attaches one appender however often it is called.
void tst_dblog::eventsBecomeBoundRows()
{
    TLogger* logger = DbLog();
    QCOMPARE(DbLog(), logger);
    QCOMPARE(logger->AppenderCount(), 1);

    const QString message = QStringLiteral("用户 'O''Brien' \"x\"; drop table ZQS_APP_Log; --");
    logger->Log(Event(message));
    TLoggingEvent failed = Event(QStringLiteral("保存失败"));
    failed.level = TLevel::Fatal();
    failed.hasException = true;
    failed.exceptionMessage = QStringLiteral("disk I/O error");
    failed.exceptionClass = QStringLiteral("TDbError");
    logger->Log(failed);
    TLoggingEvent below = Event(QStringLiteral("debug detail"));
    below.level = TLevel::Debug();
    logger->Log(below); // under the logger's threshold

    const QList<Row> rows = Rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].level, QStringLiteral("ERROR"));
    QCOMPARE(rows[0].code, 40000);
    QCOMPARE(rows[0].msg, message);
    QCOMPARE(rows[0].time, QStringLiteral("2026-05-04 08:09:10"));
    QCOMPARE(rows[0].exception, QVariant(QString()));
    QVERIFY(!rows[0].exception.isNull());
    QVERIFY(!rows[0].exceptionClass.isNull());
    QCOMPARE(rows[1].level, QStringLiteral("FATAL"));
    QCOMPARE(rows[1].exception.toString(), QStringLiteral("disk I/O error"));
    QCOMPARE(rows[1].exceptionClass.toString(), QStringLiteral("TDbError"));
}

void tst_dblog::statementWithoutSomeParameters()
{
    QStringList names;
    QCOMPARE(TADOLogInserter::ParseParams(
                 QStringLiteral("insert into T (a, b) values (:p_msg, ':not' || :p_level)"), names),
             QStringLiteral("insert into T (a, b) values (?, ':not' || ?)"));
    QCOMPARE(names, QStringList({"p_msg", "p_level"}));

    TADOLogInserter inserter(
        CurDBAction, QStringLiteral("insert into ZQS_APP_Log (log_level, log_msg) values (:p_level, :p_msg)"),
        QStringLiteral("p"));
    inserter.Insert(Event(QStringLiteral("ohne Code")));
    const QList<Row> rows = Rows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].level, QStringLiteral("ERROR"));
    QCOMPARE(rows[0].msg, QStringLiteral("ohne Code"));
    QCOMPARE(rows[0].code, 0);

    // Without a connection nothing is written and nothing is raised.
    TADOLogInserter none(nullptr, QStringLiteral("insert into ZQS_APP_Log (log_msg) values (:_msg)"),
                         QString());
    none.Insert(Event(QStringLiteral("lost")));
    QCOMPARE(Rows().size(), 1);
}

// Messages of Qt's categories from info up become rows, and still reach the handler before.
void tst_dblog::qtCategoriesReachTheTable()
{
    DbLog();
    qCWarning(lcTestLog) << "lost connection to" << QStringLiteral("O'Neil");
    qCDebug(lcTestLog) << "not stored";
    qCInfo(lcTestLog, "started");
    const QList<Row> rows = Rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].level, QStringLiteral("WARN"));
    QCOMPARE(rows[0].msg, QStringLiteral("[opsdesk.testlog] lost connection to \"O'Neil\""));
    QCOMPARE(rows[1].msg, QStringLiteral("[opsdesk.testlog] started"));
    QCOMPARE(g_seen.filter(QStringLiteral("lost connection")).size(), 1);
}

// With the table gone every insert fails: the failure is written to standard error, the message
// still reaches the handler before, and nothing loops.
void tst_dblog::failingDatabaseDoesNotRecurse()
{
    DbLog();
    QVERIFY_SQL(CurDBAction->ExecuteSQL(QStringLiteral("drop table ZQS_APP_Log")));
    g_seen.clear();
    qCWarning(lcTestLog) << "first";
    qCCritical(lcTestLog) << "second";
    // Each message once; the connection's own warning about the failed insert goes to standard
    // error, not through the handlers again.
    QCOMPARE(g_seen, QStringList({"first", "second"}));

    // Closed and not openable: reported to standard error, nothing raised.
    CurDBAction->Close();
    CurDBAction->SetConnectionString(QString());
    g_seen.clear();
    qCWarning(lcTestLog) << "third";
    QCOMPARE(g_seen.filter(QStringLiteral("third")).size(), 1);
}

// A row logged inside a transaction that rolls back is written after it, not lost with it.
void tst_dblog::rowsOfATransactionWaitForItsEnd()
{
    DbLog();
    {
        TDbTransaction transaction(CurDBAction);
        qCWarning(lcTestLog) << "inside";
        transaction.Rollback();
    }
    QCOMPARE(Rows().size(), 0);
    QTRY_COMPARE(Rows().size(), 1);
    QCOMPARE(Rows().at(0).msg, QStringLiteral("[opsdesk.testlog] inside"));
}

QTEST_MAIN(tst_dblog)
#include "tst_dblog.moc"
