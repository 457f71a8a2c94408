#include "TSideRead.h"

#include "TZqADOConnection.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <mutex>

namespace {

constexpr int kBusyTimeoutMs = 15000;
constexpr int kBatchRows = 512;

QMutex& registryMutex()
{
    static QMutex mutex;
    return mutex;
}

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
    return QStringLiteral("opsdesk-side-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

const QString kCancelled = QStringLiteral("已取消");

} // namespace

std::shared_ptr<TSideRead> TSideRead::Make()
{
    // The program's exit does not wait for a read that nobody will see.
    static std::once_flag hooked;
    if (QCoreApplication* app = QCoreApplication::instance())
        std::call_once(
            hooked, [app] { QObject::connect(app, &QCoreApplication::aboutToQuit, &TSideRead::CancelAll); });
    std::shared_ptr<TSideRead> read(new TSideRead);
    QMutexLocker lock(&registryMutex());
    registry().removeIf([](const std::weak_ptr<TSideRead>& r) { return r.expired(); });
    registry().append(read);
    return read;
}

TSideRead::~TSideRead() = default;

void TSideRead::CancelAll()
{
    QList<std::shared_ptr<TSideRead>> running;
    {
        QMutexLocker lock(&registryMutex());
        for (const auto& weak : std::as_const(registry())) {
            if (auto read = weak.lock())
                running.append(read);
        }
    }
    for (const auto& read : running)
        read->Cancel();
}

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

void TSideRead::Cancel()
{
    QMutexLocker lock(&m_mutex);
    m_cancelled = true;
    m_stopped = true;
    if (m_handle)
        sqlite3_interrupt(m_handle);
    m_demand.wakeAll();
}

void TSideRead::Want(qint64 rows)
{
    QMutexLocker lock(&m_mutex);
    if (rows > m_wanted) {
        m_wanted = rows;
        m_demand.wakeAll();
    }
}

bool TSideRead::Pause(int ms)
{
    const QDeadlineTimer deadline(ms);
    QMutexLocker lock(&m_mutex);
    while (!m_cancelled && m_demand.wait(&m_mutex, deadline)) {
    }
    return !m_cancelled;
}

bool TSideRead::WaitForDemand(qint64 handed)
{
    QMutexLocker lock(&m_mutex);
    while (!m_cancelled && m_wanted >= 0 && handed >= m_wanted)
        m_demand.wait(&m_mutex);
    return !m_cancelled;
}

bool TSideRead::Cancelled() const
{
    QMutexLocker lock(&m_mutex);
    return m_cancelled;
}

bool TSideRead::Attach(sqlite3* handle)
{
    QMutexLocker lock(&m_mutex);
    if (m_cancelled)
        return false;
    m_handle = handle;
    // An interrupt made before a statement starts is forgotten by the engine; the handler
    // stops a statement that begins after the read was cancelled (a count over a long list).
    sqlite3_progress_handler(
        handle, 1000, [](void* read) { return static_cast<TSideRead*>(read)->m_stopped.load() ? 1 : 0; },
        this);
    return true;
}

void TSideRead::Detach()
{
    QMutexLocker lock(&m_mutex);
    if (m_handle)
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    m_handle = nullptr;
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
    Hold(file, true);
    {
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
                while ((maxRows < 0 || result.rows.size() + batch.size() < maxRows) && query.next()) {
                    QVariantList row;
                    row.reserve(record.count());
                    for (int c = 0; c < record.count(); ++c)
                        row << query.value(c);
                    batch.append(std::move(row));
                    if (batch.size() < (handed == 0 && sink ? kFirstBatchRows : kBatchRows))
                        continue;
                    if (!sink) {
                        result.rows += std::exchange(batch, {});
                        continue;
                    }
                    handed += batch.size();
                    if (!sink(result.fields, std::exchange(batch, {})) || !WaitForDemand(handed))
                        Cancel();
                }
                if (!sink)
                    result.rows += batch;
                else if (!batch.isEmpty())
                    sink(result.fields, std::move(batch));
                // An interrupted step ends the rows as if there were no more.
                if (query.lastError().isValid())
                    result.error = TZqADOConnection::ErrorText(query.lastError());
            } else {
                result.error = TZqADOConnection::ErrorText(query.lastError());
            }
            query.finish();
            Detach();
        }
        if (Cancelled()) {
            result.cancelled = true;
            result.error = kCancelled;
        }
    }
    QSqlDatabase::removeDatabase(name);
    Hold(file, false);
    return result;
}
