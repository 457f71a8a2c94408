// Reads beside the work: data sets that let go of their statement before a write, and one-row
// reads on a connection of their own with a cache of their answers.

#include "TZqADOConnection.h"
#include "TZqADOConnection_p.h"

#include "TBesideWork.h"
#include "TDbError.h"
#include "TSideRead.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include <sqlite3.h>

namespace {

constexpr int kBackgroundDelayMs = 20;
// Results of background reads kept for reuse while the data stays unchanged.
constexpr int kReadCacheSize = 64;

} // namespace

void TZqADOConnection::RegisterPending(DataSet* dataset)
{
    m_pendingReads.removeAll(QPointer<DataSet>());
    if (!m_pendingReads.contains(dataset))
        m_pendingReads.append(dataset);
}

void TZqADOConnection::SuspendPendingReads()
{
    const auto pending = m_pendingReads;
    m_pendingReads.clear();
    for (const QPointer<DataSet>& dataset : pending) {
        if (dataset)
            dataset->SuspendReading();
    }
}

namespace {

QVariantList readRow(QSqlQuery& query)
{
    QVariantList row;
    if (query.next()) {
        for (int c = 0; c < query.record().count(); ++c)
            row << query.value(c);
    }
    return row;
}

} // namespace

QString TZqADOConnection::DataStamp()
{
    if (m_engine != SQLite || !Connected())
        return {};
    sqlite3* handle = nullptr;
    const QVariant driverHandle = QSqlDatabase::database(m_name, false).driver()->handle();
    if (driverHandle.isValid() && qstrcmp(driverHandle.typeName(), "sqlite3*") == 0)
        handle = *static_cast<sqlite3* const*>(driverHandle.constData());
    if (!handle)
        return {};
    try {
        // data_version moves with what other connections commit, total_changes with this one's writes.
        return QStringLiteral("%1/%2")
            .arg(Scalar(QStringLiteral("PRAGMA data_version")).toLongLong())
            .arg(sqlite3_total_changes64(handle));
    } catch (const TDbError&) {
        return {};
    }
}

void TZqADOConnection::CancelBackgroundReads(QObject* receiver)
{
    for (auto it = m_sideReads.begin(); it != m_sideReads.end();) {
        if (!receiver || !it->receiver || it->receiver == receiver) {
            it->read->Cancel();
            QObject::disconnect(it->watch);
            it = m_sideReads.erase(it);
        } else {
            ++it;
        }
    }
}

void TZqADOConnection::ReadInBackground(const QString& sql, const SqlParams& params, QObject* receiver,
                                        RowCallback done)
{
    const QPointer<QObject> target(receiver);
    // Rows written in an open transaction are seen only by this connection.
    if (m_engine == SQLite && m_depth == 0 && !m_databaseFile.isEmpty()) {
        // The same statement over unchanged data gives the same row: a list opened again does not
        // count its millions of rows again.
        QString key = sql;
        for (const QVariant& value : params)
            key += QLatin1Char('\x1f') + Bindable(value).toString();
        const QString stamp = DataStamp();
        const auto cached = m_readCache.constFind(key);
        if (!stamp.isEmpty() && cached != m_readCache.constEnd() && cached->stamp == stamp) {
            const QVariantList row = cached->row;
            QMetaObject::invokeMethod(
                receiver,
                [target, done, row] {
                    if (target)
                        done(row, QString());
                },
                Qt::QueuedConnection);
            return;
        }
        const QString file = m_databaseFile;
        const std::shared_ptr<TSideRead> read = TSideRead::Make();
        SideReadEntry entry{target, read, {}};
        entry.watch = connect(receiver, &QObject::destroyed, this, [read] { read->Cancel(); });
        m_sideReads.append(entry);
        const QPointer<TZqADOConnection> self(this);
        auto deliver = [self, target, done, read, key, stamp](const QVariantList& row, const QString& error) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, target, done, read, key, stamp, row, error] {
                    if (self) {
                        for (auto it = self->m_sideReads.begin(); it != self->m_sideReads.end(); ++it) {
                            if (it->read == read) {
                                QObject::disconnect(it->watch);
                                self->m_sideReads.erase(it);
                                break;
                            }
                        }
                        if (error.isEmpty() && !read->Cancelled() && !stamp.isEmpty()) {
                            if (self->m_readCache.size() >= kReadCacheSize)
                                self->m_readCache.clear();
                            self->m_readCache.insert(key, {stamp, row});
                        }
                    }
                    if (target && !read->Cancelled())
                        done(row, error);
                },
                Qt::QueuedConnection);
        };
        // The worker starts once the screen has been painted: a long count running beside the
        // first rows would only slow them down.
        QTimer::singleShot(kBackgroundDelayMs, receiver, [file, sql, params, deliver, read] {
            if (read->Cancelled())
                return;
            TBesideWork::Run([file, sql, params, deliver, read] {
                const TSideRead::Result result = read->Run(file, sql, params, 1);
                deliver(result.rows.value(0), result.error);
            });
        });
        return;
    }
    const QPointer<TZqADOConnection> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, sql, params, target, done] {
            if (!self || !target)
                return;
            QVariantList row;
            QString error;
            try {
                const auto query = self->Query(sql, params);
                row = readRow(*query);
            } catch (const TDbError& e) {
                error = e.Message();
            }
            done(row, error);
        },
        Qt::QueuedConnection);
}
