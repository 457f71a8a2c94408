// Opening and closing: the embedded file (made, probed, its lock waited for) or the server.

#include "TZqADOConnection.h"
#include "TZqADOConnection_p.h"

#include "TCleanClose.h"
#include "TConnectionString.h"
#include "TDbError.h"
#include "TDbPrompts.h"
#include "TDbWaits.h"
#include "TSideRead.h"

#include "TUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace ZqConnection;

namespace {

// The named Qt connection, set up anew when it was made for another driver.
QSqlDatabase databaseFor(const QString& name, const QString& driver)
{
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.driverName() == driver)
            return db;
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    return QSqlDatabase::addDatabase(driver, name);
}

} // namespace

void TZqADOConnection::Open()
{
    if (Connected())
        return;
    switch (TConnectionString::KindOf(m_connectionString)) {
    case TConnectionString::Empty:
        throw TDbError(QStringLiteral("没有设置数据库连接。"));
    case TConnectionString::JetKind:
        throw TDbError(kJetMessage);
    case TConnectionString::UnknownKind:
        throw TDbError(QStringLiteral("无法识别的数据库连接。"));
    case TConnectionString::EmbeddedKind:
        OpenEmbedded(TConnectionString::Value(m_connectionString, QStringLiteral("Data Source")));
        break;
    case TConnectionString::SqlServerKind:
        OpenSqlServer();
        break;
    }
}

void TZqADOConnection::OpenEmbedded(const QString& file)
{
    if (file.trimmed().isEmpty())
        throw TDbError(QStringLiteral("没有指定数据库文件。"));
    QString path = file.trimmed();
    path.replace(u'\\', u'/');
    if (QFileInfo(path).isRelative())
        path = TUtils::ResolvePath(path);
    path = QFileInfo(path).absoluteFilePath();
    PrepareEmbeddedFile(path);

    {
        QSqlDatabase db = databaseFor(m_name, QStringLiteral("QSQLITE"));
        db.setDatabaseName(path);
        // Short at first: a database held by another program is told at once, not after the
        // long wait that writes of other workstations get.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kProbeTimeoutMs));
        if (!db.open()) {
            const QString text = ErrorText(db.lastError());
            qCWarning(lcSql) << "opening the database file failed:" << path << text;
            const TDbProblem::Kind kind = TDbProblem::FromError(db.lastError());
            throw TDbError(kind == TDbProblem::None ? QStringLiteral("无法打开数据库文件：") + path
                                                    : TDbProblem::Text(kind, path),
                           QString(), text, kind);
        }
    }
    m_engine = SQLite;
    m_databaseFile = path;
    m_opening = true;
    const auto opened = qScopeGuard([this] { m_opening = false; });
    // The check lock is made beside the file at its first opening; a file refused then keeps
    // nothing beside it that was not there.
    const QString checkLockFile = TDbCheck::FileLock::FileName(path);
    const bool checkLockMade = !QFileInfo::exists(checkLockFile);
    try {
        ProbeEmbedded();
        // Nothing is written to a database whose schema this program does not know.
        if (m_applySchema)
            RefuseNewerSchema();
        ExecControl(QStringLiteral("PRAGMA busy_timeout=%1").arg(TDbWaits::Engine()));
        // Several workstations read while one writes. Where the file system cannot hold a
        // WAL file the database stays in its rollback journal.
        try {
            Query(QStringLiteral("PRAGMA journal_mode=WAL"));
        } catch (const TDbError& e) {
            qCWarning(lcSql) << "WAL journal not available:" << e.Message();
        }
        if (m_applySchema)
            ApplySchema();
        // The copies that waited for this one's check or upgrade may open now.
        if (m_checkLock)
            m_checkLock->Share();
        if (m_check && !m_checkAnswered)
            WatchIntegrityCheck();
    } catch (...) {
        Close();
        if (checkLockMade)
            QFile::remove(checkLockFile);
        throw;
    }
}

void TZqADOConnection::OpenBeside(const QString& file)
{
    {
        QSqlDatabase db = databaseFor(m_name, QStringLiteral("QSQLITE"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(TDbWaits::Engine()));
        if (!db.open())
            throw TDbError(QStringLiteral("无法打开数据库文件：") + file, QString(),
                           ErrorText(db.lastError()), TDbProblem::FromError(db.lastError()));
    }
    m_engine = SQLite;
    m_databaseFile = file;
    m_beside = true;
}

sqlite3* TZqADOConnection::EngineHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

sqlite3* TZqADOConnection::EngineHandle(const TZqADOConnection& connection)
{
    return EngineHandle(QSqlDatabase::database(connection.m_name, false));
}

void TZqADOConnection::PrepareEmbeddedFile(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // The program's own data folder is made on first start; a folder elsewhere that is
    // missing (a network drive not connected) is reported, not made anew.
    const QString root = QDir(TUtils::AppPath()).absolutePath() + u'/';
    if (!QFileInfo(folder).isDir() && (folder + u'/').startsWith(root))
        TUtils::MakeOwnerOnlyFolder(folder);
    const TDbProblem::Kind kind = TDbProblem::CheckFile(path);
    if (kind != TDbProblem::None) {
        qCWarning(lcSql) << "database file not usable:" << path << kind;
        throw TDbError(TDbProblem::Text(kind, path), QString(), QString(), kind);
    }
    if (!QFileInfo::exists(path))
        MakeNewEmbeddedFile(path);
}

void TZqADOConnection::MakeNewEmbeddedFile(const QString& path)
{
    // Made beside it under a name of its own and put in place only where there is still no file:
    // the name never shows an empty file, which another copy would refuse, and a file that came
    // meanwhile is kept.
    const QString made = path + QStringLiteral(".%1.new").arg(QCoreApplication::applicationPid());
    const QByteArray madeName = QFile::encodeName(made);
    const auto removeMade = qScopeGuard([&madeName] { ::unlink(madeName.constData()); });
    ::unlink(madeName.constData()); // left by an earlier process of this number
    {
        // Owner-only before the engine writes a byte; its journals take the same mode.
        QFile created(made);
        if (!created.open(QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)) {
            qCWarning(lcSql) << "database file not made:" << made << created.errorString();
            return;
        }
    }
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(madeName.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The engine's header: a database with nothing in it.
    const bool written = opened == SQLITE_OK &&
                         sqlite3_exec(db, "PRAGMA user_version=0", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!written) {
        qCWarning(lcSql) << "database file not made:" << made;
        return;
    }
    const QByteArray target = QFile::encodeName(path);
    if (::link(madeName.constData(), target.constData()) == 0 || errno == EEXIST)
        return;
    // A file system without hard links.
    if (::renameat2(AT_FDCWD, madeName.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0 &&
        errno != EEXIST)
        qCWarning(lcSql) << "database file not put in place:" << path << qt_error_string(errno);
}

void TZqADOConnection::ProbeEmbedded()
{
    std::unique_ptr<IDbLockWait> wait;
    QElapsedTimer waited;
    waited.start();
    // A file exactly as the program left it at a clean close, after a check that read it whole,
    // has not been written since by this program: a large one is checked beside the work.
    const bool vouched = TCleanClose::Unchanged(m_databaseFile);
    TDbCheck::Lock lock = TDbCheck::Alone;
    for (;;) {
        try {
            // A read finds a damaged file; the write lock, taken and let go, one held elsewhere.
            Scalar(QStringLiteral("select count(*) from sqlite_master"));
            // Another copy's upgrade holds the write lock for minutes: its end is waited for
            // as such, before the write lock is tried.
            if (!m_checkLock)
                lock = TakeCheckLock();
            ExecControl(QStringLiteral("BEGIN IMMEDIATE"));
            ExecControl(QStringLiteral("ROLLBACK"));
            // Damage in the middle of the file is found before anything is written to it.
            BeginIntegrityCheck(vouched, lock);
            return;
        } catch (const TDbError& e) {
            const TDbProblem::Kind kind = e.Problem();
            // The operator gave up a wait: the error says what was left.
            if (kind == TDbProblem::Cancelled)
                throw;
            if (kind != TDbProblem::Locked)
                throw TDbError(kind == TDbProblem::None ? e.Message()
                                                        : TDbProblem::Text(kind, m_databaseFile),
                               e.Statement(), e.DriverText(), kind);
        }
        const QString text = TDbProblem::Text(TDbProblem::Locked, m_databaseFile);
        if (!wait)
            wait = TDbPrompts::Current().LockWait(text);
        const bool goOn = wait ? wait->Pause(kProbeRetryMs) : waited.elapsed() < TDbWaits::Engine();
        if (!wait)
            QThread::msleep(kProbeRetryMs);
        if (!goOn) {
            qCWarning(lcSql) << "database held by another program; waiting given up:" << m_databaseFile;
            throw TDbError(text, QString(), QString(), TDbProblem::Locked);
        }
    }
}

void TZqADOConnection::OpenSqlServer()
{
    {
        QSqlDatabase db = databaseFor(m_name, QStringLiteral("QODBC"));
        db.setDatabaseName(TConnectionString::OdbcText(m_connectionString));
        if (!db.open()) {
            const QString text = ErrorText(db.lastError());
            // The connection text holds the password: only the driver's answer is logged.
            qCWarning(lcSql) << "connecting to SQL Server failed:" << text;
            throw TDbError(QStringLiteral("无法连接数据库服务器。"), QString(), text);
        }
    }
    m_engine = SqlServer;
    m_databaseFile.clear();
}

void TZqADOConnection::Close()
{
    CancelBackgroundReads(nullptr);
    m_readCache.clear();
    for (DataSet* dataset : findChildren<DataSet*>(Qt::FindDirectChildrenOnly))
        dataset->Close();
    for (const QPointer<DataSet>& dataset : std::as_const(m_pendingReads)) {
        if (dataset) {
            dataset->m_pending.reset();
            dataset->m_again.reset();
        }
    }
    m_pendingReads.clear();
    if (m_engine != NoEngine && m_depth > 0) {
        try {
            RollbackAll();
        } catch (const TDbError&) {
        }
    }
    m_depth = 0;
    m_afterCommit.clear();
    // Only a check of this opening that read the file whole and found it sound lets the close
    // be recorded.
    const bool sound = m_check && m_check->CurrentState() == TDbCheck::Sound;
    if (m_check && !m_check->Finished()) {
        // The engine stops at once; its thread is out of the driver before the program goes on.
        m_check->Cancel();
        m_check->Wait(kLetGoMs);
    }
    // Reads beside the work that were cancelled (the program's end cancels them all) let go of
    // the file first, so none of this process closes it after this connection: the close moves
    // the journal into the file when it is the last, and the record below stays true once the
    // process has ended.
    if (m_engine == SQLite && !m_databaseFile.isEmpty() &&
        !TSideRead::AwaitCancelled(m_databaseFile, kLetGoMs))
        qCWarning(lcSql) << "a cancelled read still holds" << m_databaseFile;
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::database(m_name, false).close();
    // Recorded once the engine has let go of the file, so its last writes are in it.
    if (m_engine == SQLite && !m_opening && !m_beside) {
        if (sound && !m_damagedReported)
            TCleanClose::Record(m_databaseFile);
        else
            TCleanClose::Forget(m_databaseFile);
    }
    if (m_checkLock && m_check && m_check->Finished() && !m_checkAnswered)
        m_checkLock->Answer(m_check->CurrentState());
    m_check.reset();
    m_checkLock.reset();
    m_engine = NoEngine;
    m_beside = false;
}
