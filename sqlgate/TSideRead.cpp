/*
 * Runs a read-only statement on an embedded database file over a connection of its own, returning
 * the rows at once or handing them in batches to a sink. Each read is listed in a process-wide
 * registry of weak pointers under one mutex, which also guards each read's held file, so callers
 * can count reads open on a file or wait for cancelled ones to let go. With a sink the read pauses
 * after each batch until Want asks for more; a resumable read stops after an idle spell and
 * reports itself paused.
 */
#include "TSideRead.h"

#include "TZqADOConnection.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <atomic>

namespace {

// The connection waits this long on a locked database before a statement fails.
constexpr int kBusyTimeoutMs = 15000;
constexpr int kBatchRows = 512;

QMutex& registryMutex()
{
    static QMutex mutex;
    return mutex;
}

// Weak pointers, so listing a read does not keep it alive.
QList<std::weak_ptr<TSideRead>>& registry()
{
    static QList<std::weak_ptr<TSideRead>> reads;
    return reads;
}

// Woken whenever a read lets go of its connection.
QWaitCondition& letGo()
{
    static QWaitCondition condition;
    return condition;
}

QString nextName()
{
    static QAtomicInt counter;
    // Each connection needs a name of its own; the first is opsdesk-side-1.
    return QStringLiteral("opsdesk-side-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

const QString kCancelled = QStringLiteral("已取消");

// A list's paused read gives its snapshot back after this long without demand.
std::atomic<int> idleEndMs{2000};

} // namespace

std::shared_ptr<TSideRead> TSideRead::Make()
{
    std::shared_ptr<TSideRead> read(new TSideRead);
    List(read);
    QMutexLocker lock(&registryMutex());
    // Expired entries are pruned here, so the list tracks the reads still alive.
    registry().removeIf([](const std::weak_ptr<TSideRead>& r) { return r.expired(); });
    registry().append(read);
    return read;
}

TSideRead::~TSideRead() = default;

int TSideRead::Alive()
{
    QMutexLocker lock(&registryMutex());
    int alive = 0;
    for (const auto& weak : std::as_const(registry()))
        alive += weak.expired() ? 0 : 1;
    return alive;
}

void TSideRead::Hold(const QString& file, bool holding)
{
    QMutexLocker lock(&registryMutex());
    // Written under the registry mutex because OpenOn and AwaitCancelled read these fields of
    // every read.
    m_file = file;
    m_holding = holding;
    if (!holding)
        letGo().wakeAll();
}

int TSideRead::OpenOn(const QString& file)
{
    QMutexLocker lock(&registryMutex());
    int open = 0;
    for (const auto& weak : std::as_const(registry())) {
        const auto read = weak.lock();
        open += read && read->m_holding && read->m_file == file ? 1 : 0;
    }
    return open;
}

// Waits only for reads that are both cancelled and still holding the file; a live uncancelled read
// does not delay it. False when the deadline passes first.
bool TSideRead::AwaitCancelled(const QString& file, int ms)
{
    QDeadlineTimer deadline(ms);
    QMutexLocker lock(&registryMutex());
    for (;;) {
        bool holding = false;
        for (const auto& weak : std::as_const(registry())) {
            const auto read = weak.lock();
            holding = holding || (read && read->m_holding && read->m_file == file && read->Cancelled());
        }
        if (!holding)
            return true;
        if (!letGo().wait(&registryMutex(), deadline))
            return false;
    }
}

void TSideRead::Want(qint64 rows)
{
    QMutexLocker lock(&m_mutex);
    // Demand only grows; asking for fewer rows than already wanted changes nothing.
    if (rows > m_wanted) {
        m_wanted = rows;
        m_wake.wakeAll();
    }
}

void TSideRead::SetResumable(bool on)
{
    QMutexLocker lock(&m_mutex);
    m_resumable = on;
}

int TSideRead::IdleEndMs()
{
    return idleEndMs.load();
}

void TSideRead::SetIdleEndMs(int ms)
{
    idleEndMs.store(qMax(0, ms));
}

TSideRead::Demand TSideRead::WaitForDemand(qint64 handed)
{
    QMutexLocker lock(&m_mutex);
    const QDeadlineTimer idle = m_resumable ? QDeadlineTimer(idleEndMs.load()) : QDeadlineTimer::Forever;
    // A negative wanted count means no limit. Example: with 512 wanted and 512 handed the loop
    // waits; Want(1024) wakes it and More is returned. Only resumable reads have the idle
    // deadline.
    while (!m_cancelled && m_wanted >= 0 && handed >= m_wanted) {
        if (!m_wake.wait(&m_mutex, idle))
            return Demand::Idle;
    }
    return m_cancelled ? Demand::Cancelled : Demand::More;
}

TSideRead::Result TSideRead::Run(const QString& file, const QString& sql, const SqlParams& params,
                                 int maxRows, const RowSink& sink)
{
    Result result;
    if (Cancelled()) {
        result.cancelled = true;
        result.error = kCancelled;
        return result;
    }
    if (!QFileInfo::exists(file)) {
        result.error = QStringLiteral("数据库文件不存在：") + file; // opening would make an empty one
        return result;
    }
    const QString name = nextName();
    // Held before opening, so OpenOn counts the read while it connects.
    Hold(file, true);
    {
        // The connection lives in this scope so that it and its query are gone before
        // removeDatabase drops the name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        if (!db.open()) {
            result.error = TZqADOConnection::ErrorText(db.lastError());
        } else if (!Attach(TZqADOConnection::EngineHandle(db))) {
            result.cancelled = true;
        } else {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            bool ok = query.prepare(sql);
            for (const QVariant& value : params)
                query.addBindValue(TZqADOConnection::Bindable(value));
            ok = ok && query.exec();
            if (ok) {
                const QSqlRecord record = query.record();
                for (int c = 0; c < record.count(); ++c)
                    result.fields << record.fieldName(c);
                QList<QVariantList> batch;
                qint64 handed = 0;
                // A negative maxRows reads every row.
                while ((maxRows < 0 || result.rows.size() + batch.size() < maxRows) && query.next()) {
                    QVariantList row;
                    row.reserve(record.count());
                    for (int c = 0; c < record.count(); ++c)
                        row << query.value(c);
                    batch.append(std::move(row));
                    // The first batch handed to a sink may differ in size from later ones; without
                    // a sink rows gather in batches of kBatchRows.
                    if (batch.size() < (handed == 0 && sink ? kFirstBatchRows : kBatchRows))
                        continue;
                    if (!sink) {
                        result.rows += std::exchange(batch, {});
                        continue;
                    }
                    handed += batch.size();
                    // A sink answering false cancels the read and stops it.
                    if (!sink(result.fields, std::exchange(batch, {}))) {
                        Cancel();
                        break;
                    }
                    const Demand demand = WaitForDemand(handed);
                    if (demand == Demand::Cancelled)
                        break;
                    if (demand == Demand::Idle) {
                        result.paused = true; // the statement ends below; its snapshot with it
                        break;
                    }
                }
                // Rows left in an unfinished batch still go out, unless the read was cancelled.
                if (!sink)
                    result.rows += batch;
                else if (!batch.isEmpty() && !Cancelled())
                    sink(result.fields, std::move(batch));
                // An interrupted step ends the rows as if there were no more.
                if (!result.paused && query.lastError().isValid())
                    result.error = TZqADOConnection::ErrorText(query.lastError());
            } else {
                result.error = TZqADOConnection::ErrorText(query.lastError());
            }
            query.finish();
            Detach();
        }
        // A cancel at any point marks the result cancelled and replaces any error text with the
        // cancel message.
        if (Cancelled()) {
            result.cancelled = true;
            result.error = kCancelled;
        }
    }
    QSqlDatabase::removeDatabase(name);
    // Letting go wakes AwaitCancelled waiters.
    Hold(file, false);
    return result;
}
