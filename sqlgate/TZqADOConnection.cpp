#include "TZqADOConnection.h"

#include "TBesideWork.h"
#include "TCleanClose.h"
#include "TConnectionString.h"
#include "TDbError.h"
#include "TDbPrompts.h"
#include "TDialect.h"
#include "TSchemaRunner.h"
#include "TSchemaUpgrade.h"
#include "TSideRead.h"
#include "TStoredConnection.h"

#include "TUtils.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcSql, "opsdesk.sql")

namespace {

constexpr int kBusyTimeoutMs = 15000;
constexpr int kBackgroundDelayMs = 20;
// Results of background reads kept for reuse while the data stays unchanged.
constexpr int kReadCacheSize = 64;
// While the database is opened: how long one try waits for a lock, and the pause between tries.
constexpr int kProbeTimeoutMs = 100;
constexpr int kProbeRetryMs = 300;
// How long a save waits, visibly, for another workstation's write to end.
constexpr int kWriteWaitMs = 60000;
// How long the close waits for a cancelled read or check to let go of the file (they stop at once).
constexpr int kLetGoMs = 2000;

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("opsdesk-db-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

// Dates and times go to the database as the text the schema stores.
QVariant bindable(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

QString errorText(const QSqlError& error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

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

struct CounterTable
{
    const char* table;
    const char* tableColumn;
    const char* keyColumn;
    const char* valueColumn;
};

const CounterTable kTbId{"Zq_Db_TbIdData", "TbName", "IdName", "CurId"};
const CounterTable kSysId{"ZQS_SYS_ID", "IDTable", "IDName", "IDValue"};

const QString kJetMessage = QStringLiteral("本系统在此平台上不能使用 Access（Jet）数据库，"
                                           "请改用内置数据库或 SQL Server。");

} // namespace

IZqDbConnection::~IZqDbConnection() = default;

TZqADOConnection::TZqADOConnection(QObject* owner) : QObject(owner), m_name(nextConnectionName()) {}

TZqADOConnection::~TZqADOConnection()
{
    Close();
    m_dialect.reset();
    // Queries made for this connection go before the driver connection is removed.
    qDeleteAll(findChildren<DataSet*>(Qt::FindDirectChildrenOnly));
    QSqlDatabase::removeDatabase(m_name);
}

// Connection control ------------------------------------------------------------------------

bool TZqADOConnection::Connected() const
{
    return m_engine != NoEngine && QSqlDatabase::contains(m_name) &&
           QSqlDatabase::database(m_name, false).isOpen();
}

void TZqADOConnection::SetConnectionString(const QString& text)
{
    if (text == m_connectionString)
        return;
    Close();
    m_connectionString = text;
}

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
            const QString text = errorText(db.lastError());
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
    try {
        ProbeEmbedded();
        ExecControl(QStringLiteral("PRAGMA busy_timeout=%1").arg(kBusyTimeoutMs));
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
        throw;
    }
}

void TZqADOConnection::OpenBeside(const QString& file)
{
    {
        QSqlDatabase db = databaseFor(m_name, QStringLiteral("QSQLITE"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        if (!db.open())
            throw TDbError(QStringLiteral("无法打开数据库文件：") + file, QString(),
                           errorText(db.lastError()), TDbProblem::FromError(db.lastError()));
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
    if (!QFileInfo::exists(path)) {
        // Made owner-only before the engine writes a byte; its journals take the same mode.
        QFile created(path);
        if (!created.open(QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
            qCWarning(lcSql) << "database file not made:" << path << created.errorString();
    }
}

void TZqADOConnection::ReportDamaged()
{
    // Once per connection, and not while opening: the start-up says it in its own way.
    if (m_opening || m_beside || m_damagedReported || m_engine != SQLite)
        return;
    m_damagedReported = true;
    TCleanClose::Forget(m_databaseFile);
    TDbPrompts::Current().Tell(TDbPrompts::Error, TDbProblem::Text(TDbProblem::Damaged, m_databaseFile),
                               QStringLiteral("数据库错误"));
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
            if (kind != TDbProblem::Locked)
                throw TDbError(kind == TDbProblem::None ? e.Message()
                                                        : TDbProblem::Text(kind, m_databaseFile),
                               e.Statement(), e.DriverText(), kind);
        }
        const QString text = TDbProblem::Text(TDbProblem::Locked, m_databaseFile);
        if (!wait)
            wait = TDbPrompts::Current().LockWait(text);
        const bool goOn = wait ? wait->Pause(kProbeRetryMs) : waited.elapsed() < kBusyTimeoutMs;
        if (!wait)
            QThread::msleep(kProbeRetryMs);
        if (!goOn) {
            qCWarning(lcSql) << "database held by another program; waiting given up:" << m_databaseFile;
            throw TDbError(text, QString(), QString(), TDbProblem::Locked);
        }
    }
}

void TZqADOConnection::SetEngineWait(int ms)
{
    if (sqlite3* handle = EngineHandle(*this))
        sqlite3_busy_timeout(handle, ms);
}

void TZqADOConnection::BeginWriting()
{
    // Short tries: the window is not frozen inside the engine's wait, it shows why it waits.
    SetEngineWait(kProbeTimeoutMs);
    const auto restore = qScopeGuard([this] { SetEngineWait(kBusyTimeoutMs); });
    std::unique_ptr<IDbLockWait> wait;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            ExecControl(QStringLiteral("BEGIN IMMEDIATE"));
            return;
        } catch (const TDbError& e) {
            if (e.Problem() != TDbProblem::Locked)
                throw;
        }
        // Work beside the window thread shows nothing: it waits on its own.
        if (!wait && !m_beside)
            wait = TDbPrompts::Current().LockWait(TDbProblem::Text(TDbProblem::Waiting));
        bool goOn = false;
        if (wait) {
            goOn = wait->Pause(kProbeRetryMs) && waited.elapsed() < kWriteWaitMs;
        } else {
            QThread::msleep(kProbeRetryMs);
            goOn = waited.elapsed() < kBusyTimeoutMs;
        }
        if (!goOn) {
            qCWarning(lcSql) << "write lock held elsewhere; waiting given up after" << waited.elapsed()
                             << "ms";
            throw TDbError(TDbProblem::Text(TDbProblem::Busy), QStringLiteral("BEGIN IMMEDIATE"), QString(),
                           TDbProblem::Busy);
        }
    }
}

namespace {

const QString kCheckCancelled = QStringLiteral("数据库检查没有完成：已取消。");
const QString kUpgradeCancelled = QStringLiteral("数据库升级没有完成：已取消。");
const QString kUpgradeNotWaited = QStringLiteral("没有等待另一个程序升级数据库：已取消。");
// How long work at the opening may take before its window shows: a small file is done first.
constexpr int kWindowAfterMs = 300;

TDbError damagedError(const QString& file, const QString& finding)
{
    return TDbError(TDbProblem::Text(TDbProblem::Damaged, file), QStringLiteral("PRAGMA quick_check"),
                    finding, TDbProblem::Damaged);
}

} // namespace

TDbCheck::Lock TZqADOConnection::TakeCheckLock()
{
    m_checkLock = std::make_unique<TDbCheck::FileLock>(m_databaseFile);
    TDbCheck::Lock lock = m_checkLock->Take();
    // Another copy checks or upgrades the file now: that is waited for, not done again here.
    std::unique_ptr<IDbCheckWait> window;
    bool upgrading = false;
    while (lock == TDbCheck::OtherChecking || lock == TDbCheck::OtherUpgrading) {
        // A check is followed by the upgrade, never the other way round.
        if (!window || (lock == TDbCheck::OtherUpgrading && !upgrading)) {
            upgrading = lock == TDbCheck::OtherUpgrading;
            window.reset();
            window = upgrading
                         ? TDbPrompts::Current().UpgradeWait(
                               QStringLiteral("另一个程序正在升级数据库，请等待它完成：\n") + m_databaseFile)
                         : TDbPrompts::Current().CheckWait(
                               QStringLiteral("另一个程序正在检查数据库文件，请稍候：\n") + m_databaseFile);
        }
        if (!window)
            QThread::msleep(kProbeRetryMs);
        else if (!window->Pause(kProbeRetryMs, upgrading ? -1 : 0))
            throw upgrading ? TDbError(kUpgradeNotWaited, QString(), QString(), TDbProblem::Cancelled)
                            : TDbError(kCheckCancelled);
        lock = m_checkLock->Take();
    }
    return lock;
}

void TZqADOConnection::BeginIntegrityCheck(bool vouched, TDbCheck::Lock lock)
{
    m_checkAnswered = false;
    if (lock == TDbCheck::CheckedByOther) {
        if (m_checkLock->LastAnswer() == TDbCheck::Damaged)
            throw damagedError(m_databaseFile, QStringLiteral("found by another copy of the program"));
        vouched = true;
    }
    if (lock == TDbCheck::Alone)
        m_checkLock->Answer(TDbCheck::Running);
    m_check = TDbCheck::Start(m_databaseFile);
    // Read beside the work; writes wait for its answer.
    if (vouched && QFileInfo(m_databaseFile).size() >= TDbCheck::BesideFrom())
        return;
    if (!WaitForCheck(QStringLiteral("正在检查数据库文件，请稍候：\n") + m_databaseFile)) {
        m_check->Cancel();
        throw TDbError(kCheckCancelled);
    }
    const TDbCheck::State state = m_check->CurrentState();
    if (lock == TDbCheck::Alone)
        m_checkLock->Answer(state);
    m_checkAnswered = true;
    if (state == TDbCheck::Damaged) {
        TCleanClose::Forget(m_databaseFile);
        throw damagedError(m_databaseFile, m_check->Finding());
    }
}

bool TZqADOConnection::WaitForCheck(const QString& text)
{
    // A small file is read before a window could be seen.
    if (m_check->Wait(kWindowAfterMs))
        return true;
    std::unique_ptr<IDbCheckWait> window = TDbPrompts::Current().CheckWait(text);
    while (!m_check->Finished()) {
        if (!window)
            m_check->Wait(kProbeRetryMs);
        else if (!window->Pause(kProbeRetryMs, m_check->Percent()))
            return false;
    }
    return true;
}

void TZqADOConnection::ApplySchema()
{
    // A new database holds nothing yet: its schema is made at once, on this connection.
    if (m_engine != SQLite || TSchemaRunner::AppliedVersions(*this).isEmpty()) {
        TSchemaRunner::Apply(*this);
        return;
    }
    const QString folder = TSchemaRunner::SchemaFolder(m_engine);
    if (TSchemaRunner::Pending(*this, folder).isEmpty())
        return;
    // The copies started meanwhile wait for the upgrade; nothing else of this one writes.
    const bool alone = m_checkLock && m_checkLock->HeldAlone();
    if (alone)
        m_checkLock->Upgrading();
    const auto answer = qScopeGuard([this, alone] {
        if (alone)
            m_checkLock->Answer(m_checkAnswered && m_check ? m_check->CurrentState() : TDbCheck::Running);
    });
    const std::shared_ptr<TSchemaUpgrade> upgrade = TSchemaUpgrade::Start(m_databaseFile, folder);
    QElapsedTimer took;
    took.start();
    if (!upgrade->Wait(kWindowAfterMs)) {
        const QString head = QStringLiteral("正在升级数据库，请稍候：\n") + m_databaseFile +
                             QStringLiteral("\n数据库较大时可能需要几分钟。");
        auto text = [&] {
            const qint64 s = took.elapsed() / 1000;
            const TSchemaUpgrade::Progress at = upgrade->CurrentProgress();
            return head + QStringLiteral("\n\n第 %1 步，共 %2 步（%3），已用时 %4 分 %5 秒")
                              .arg(at.step)
                              .arg(at.steps)
                              .arg(at.version, 4, 10, QLatin1Char('0'))
                              .arg(s / 60)
                              .arg(s % 60, 2, 10, QLatin1Char('0'));
        };
        std::unique_ptr<IDbCheckWait> window = TDbPrompts::Current().UpgradeWait(text());
        while (!upgrade->Finished()) {
            if (!window) {
                upgrade->Wait(kProbeRetryMs);
                continue;
            }
            window->SetText(text());
            if (!window->Pause(kProbeRetryMs, -1)) {
                // What the running step wrote is rolled back; the steps done stay.
                upgrade->Cancel();
                while (!upgrade->Wait(kProbeRetryMs)) {
                }
            }
        }
    }
    switch (upgrade->CurrentState()) {
    case TSchemaUpgrade::Cancelled:
        throw TDbError(kUpgradeCancelled, QString(), QString(), TDbProblem::Cancelled);
    case TSchemaUpgrade::Failed:
        throw upgrade->Error();
    case TSchemaUpgrade::Running:
    case TSchemaUpgrade::Done:
        break;
    }
}

void TZqADOConnection::WatchIntegrityCheck()
{
    auto* timer = new QTimer(this);
    timer->setInterval(500);
    const std::weak_ptr<TDbCheck> watched = m_check;
    connect(timer, &QTimer::timeout, this, [this, timer, watched] {
        const std::shared_ptr<TDbCheck> check = watched.lock();
        if (!check || check != m_check || check->CurrentState() == TDbCheck::Cancelled) {
            timer->deleteLater();
            return;
        }
        // Damage is named at once, but never while a transaction is open.
        if (!check->Finished() || m_depth > 0)
            return;
        timer->deleteLater();
        if (!m_checkAnswered && m_checkLock)
            m_checkLock->Answer(check->CurrentState());
        m_checkAnswered = true;
        if (check->CurrentState() == TDbCheck::Damaged)
            ReportDamaged();
    });
    timer->start();
}

void TZqADOConnection::AwaitIntegrityCheck()
{
    // A file not vouched for was checked before the opening ended; one checked beside the work
    // takes writes until the check finds it damaged.
    if (!m_check || m_engine != SQLite || m_check->CurrentState() != TDbCheck::Damaged)
        return;
    ReportDamaged();
    throw damagedError(m_databaseFile, m_check->Finding());
}

void TZqADOConnection::OpenSqlServer()
{
    {
        QSqlDatabase db = databaseFor(m_name, QStringLiteral("QODBC"));
        db.setDatabaseName(TConnectionString::OdbcText(m_connectionString));
        if (!db.open()) {
            const QString text = errorText(db.lastError());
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

QString TZqADOConnection::GetDBMSName()
{
    Open();
    switch (m_engine) {
    case SQLite:
        return QStringLiteral("SQLite");
    case SqlServer:
        return QStringLiteral("Microsoft SQL Server");
    case NoEngine:
        break;
    }
    return QString();
}

TDialect* TZqADOConnection::GetDialect()
{
    if (m_dialect)
        return m_dialect.get();
    m_dialect.reset(TDialect::Create(GetDBMSName(), this));
    return m_dialect.get();
}

void TZqADOConnection::SetDialect(TDialect* dialect)
{
    m_dialect.reset(dialect);
}

bool TZqADOConnection::TestConnect()
{
    if (m_connectionString.isEmpty())
        SetConnectionString(TStoredConnection::Load());
    m_lastProblem.clear();
    try {
        Open();
        TStoredConnection::RewriteUnderCurrentKey();
        return true;
    } catch (const TSchemaError& e) {
        // The dialog cannot mend this; the operator is told why before choosing anew.
        qCWarning(lcSql) << "schema not applied:" << e.Message() << e.DriverText() << e.Statement();
        TDbPrompts::Current().Tell(TDbPrompts::Error, e.ShownText(), QStringLiteral("错误"));
    } catch (const TDbError& e) {
        qCWarning(lcSql) << "stored connection does not open:" << e.Message() << e.DriverText();
        // The operator gave up the opening: the program ends, no other database is offered.
        if (e.Problem() == TDbProblem::Cancelled)
            return false;
        if (TConnectionString::KindOf(m_connectionString) == TConnectionString::JetKind)
            TDbPrompts::Current().Tell(TDbPrompts::Warning, kJetMessage, QStringLiteral("信息提示"));
        else if (e.Problem() != TDbProblem::None)
            m_lastProblem = e.ShownText();
        // A damaged file of the stored string is the likelier cause; it is named first.
        const QString fileProblem = TStoredConnection::FileProblem();
        if (!fileProblem.isEmpty())
            m_lastProblem = m_lastProblem.isEmpty() ? fileProblem : fileProblem + u'\n' + m_lastProblem;
    }
    if (!ShowConnectionDialog())
        return false;
    Close();
    m_connectionString = TStoredConnection::Load();
    try {
        Open();
        return true;
    } catch (const TDbError& e) {
        qCWarning(lcSql) << "new connection does not open:" << e.Message() << e.DriverText();
        TDbPrompts::Current().Tell(TDbPrompts::Error, e.ShownText(), QStringLiteral("错误"));
        return false;
    }
}

bool TZqADOConnection::ShowConnectionDialog()
{
    return TDbPrompts::Current().ChooseConnection(m_lastProblem);
}

// Statements --------------------------------------------------------------------------------

std::unique_ptr<QSqlQuery> TZqADOConnection::Query(const QString& sql, const SqlParams& params)
{
    Open();
    auto query = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_name, false));
    query->setForwardOnly(true);
    bool ok;
    if (params.isEmpty()) {
        ok = query->exec(sql);
    } else {
        ok = query->prepare(sql);
        if (ok) {
            for (const QVariant& value : params)
                query->addBindValue(bindable(value));
            ok = query->exec();
        }
    }
    if (!ok) {
        const QString text = errorText(query->lastError());
        qCWarning(lcSql).noquote() << "statement failed:" << text << "|" << sql;
        const TDbProblem::Kind kind = TDbProblem::FromError(query->lastError());
        if (kind == TDbProblem::Damaged)
            ReportDamaged();
        throw TDbError(text, sql, text, kind);
    }
    return query;
}

int TZqADOConnection::Run(const QString& sql, const SqlParams& params)
{
    Open();
    if (m_depth == 0)
        AwaitIntegrityCheck();
    SuspendPendingReads();
    const auto query = Query(sql, params);
    return query->numRowsAffected();
}

QVariant TZqADOConnection::Scalar(const QString& sql, const SqlParams& params)
{
    const auto query = Query(sql, params);
    if (query->next())
        return query->value(0);
    return QVariant();
}

void TZqADOConnection::ExecControl(const QString& sql)
{
    Query(sql);
}

DataSet* TZqADOConnection::CreateDataSet()
{
    return new DataSet(this, this);
}

DataSet* TZqADOConnection::CreateDataSet(TDataSetType kind)
{
    DataSet* dataset = CreateDataSet();
    dataset->SetKind(kind);
    return dataset;
}

DataSet* TZqADOConnection::SelectDataSet(const QString& sql, const SqlParams& params)
{
    Open();
    auto dataset = std::make_unique<DataSet>(this, nullptr);
    dataset->SetSQL(sql, params);
    dataset->Open();
    dataset->setParent(this);
    return dataset.release();
}

void TZqADOConnection::SelectDataSet(const QString& sql, DataSet* dataset)
{
    SelectDataSet(sql, SqlParams(), dataset);
}

void TZqADOConnection::SelectDataSet(const QString& sql, const SqlParams& params, DataSet* dataset)
{
    if (!dataset ||
        (dataset->Kind() != TDataSetType::dstQuery && dataset->Kind() != TDataSetType::dstCommand))
        throw TDbError(QStringLiteral("ExecuteDataSet这个方法只支持TADOQuery"));
    Open();
    dataset->Close();
    dataset->SetConnection(this);
    dataset->SetSQL(sql, params);
    dataset->Open();
}

QString TZqADOConnection::ExecuteString(const QString& sql, const SqlParams& params)
{
    const QVariant value = Scalar(sql, params);
    return TField(QString(), value).AsString();
}

DataSet* TZqADOConnection::GetTempDataSet()
{
    if (!m_temp)
        m_temp = CreateDataSet();
    return m_temp;
}

int TZqADOConnection::ExecuteNonQuery(const QString& sql, const SqlParams& params)
{
    return ExecuteNonQuery(sql, params, true);
}

int TZqADOConnection::ExecuteNonQuery(const QString& sql, const SqlParams& params, bool inTransaction)
{
    if (!inTransaction)
        return Run(sql, params);
    try {
        BeginTransaction();
    } catch (const TDbError& e) {
        throw TDbError(sql + e.Message(), sql, e.DriverText(), e.Problem());
    }
    try {
        const int rows = Run(sql, params);
        EndTransaction(true);
        return rows;
    } catch (const TDbError& e) {
        try {
            EndTransaction(false);
        } catch (const TDbError&) {
        }
        throw TDbError(sql + e.Message(), sql, e.DriverText(), e.Problem());
    }
}

// Transactions ------------------------------------------------------------------------------

bool TZqADOConnection::BeginTransaction()
{
    Open();
    if (m_depth == 0)
        AwaitIntegrityCheck();
    SuspendPendingReads();
    if (m_depth == 0) {
        if (m_engine == SQLite) {
            // The write lock first: two workstations then queue instead of failing later.
            BeginWriting();
        } else {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (!db.transaction())
                throw TDbError(errorText(db.lastError()), QStringLiteral("BEGIN TRANSACTION"));
        }
    } else if (m_engine == SQLite) {
        ExecControl(QStringLiteral("SAVEPOINT zq_sp%1").arg(m_depth));
    } else {
        ExecControl(QStringLiteral("SAVE TRANSACTION zq_sp%1").arg(m_depth));
    }
    ++m_depth;
    return true;
}

void TZqADOConnection::EndTransaction(bool commit)
{
    if (m_depth <= 0 || !Connected()) {
        m_depth = 0;
        return;
    }
    SuspendPendingReads();
    // Work waiting for the commit follows the level: an inner commit hands it outwards, a
    // rollback drops what this level (and any inner one) registered.
    const int level = m_depth;
    if (commit) {
        for (CommitWork& item : m_afterCommit) {
            if (item.level >= level)
                item.level = level - 1;
        }
    } else {
        m_afterCommit.removeIf([level](const CommitWork& item) { return item.level >= level; });
    }
    if (m_depth > 1) {
        --m_depth;
        const QString name = QStringLiteral("zq_sp%1").arg(m_depth);
        if (m_engine == SQLite) {
            if (!commit)
                ExecControl(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
            ExecControl(QStringLiteral("RELEASE SAVEPOINT ") + name);
        } else if (!commit) {
            ExecControl(QStringLiteral("ROLLBACK TRANSACTION ") + name);
        }
        return;
    }
    m_depth = 0;
    QList<CommitWork> committed;
    committed.swap(m_afterCommit);
    if (m_engine == SQLite) {
        if (commit) {
            try {
                ExecControl(QStringLiteral("COMMIT"));
            } catch (const TDbError&) {
                try {
                    ExecControl(QStringLiteral("ROLLBACK"));
                } catch (const TDbError&) {
                }
                throw;
            }
        } else {
            ExecControl(QStringLiteral("ROLLBACK"));
        }
    } else {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (commit && !db.commit()) {
            const QString text = errorText(db.lastError());
            db.rollback();
            throw TDbError(text, QStringLiteral("COMMIT"), text);
        }
        if (!commit)
            db.rollback();
    }
    if (!commit)
        return;
    for (const CommitWork& item : std::as_const(committed)) {
        if (item.context)
            item.work();
    }
}

void TZqADOConnection::AfterCommit(QObject* context, std::function<void()> work)
{
    if (m_depth == 0) {
        work();
        return;
    }
    m_afterCommit.append({m_depth, context, std::move(work)});
}

void TZqADOConnection::RollbackAll()
{
    while (m_depth > 1)
        EndTransaction(false);
    EndTransaction(false);
}

// Keys --------------------------------------------------------------------------------------

bool TZqADOConnection::IsPlainIdentifier(const QString& name)
{
    static const QRegularExpression plain(
        QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*\\.)?[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

void TZqADOConnection::CheckIdentifier(const QString& name)
{
    if (!IsPlainIdentifier(name))
        throw TDbError(QStringLiteral("名称不是有效的表名或字段名：") + name);
}

qint64 TZqADOConnection::AllocateKey(KeyCounter counter, const QString& table, const QString& keyField)
{
    const CounterTable& c = counter == TbIdCounter ? kTbId : kSysId;
    const QString tableName = table.trimmed().toUpper();
    const QString keyName = keyField.trimmed().toUpper();
    CheckIdentifier(tableName);
    CheckIdentifier(keyName);
    const QString where =
        QStringLiteral(" where %1=? and %2=?").arg(QLatin1String(c.tableColumn), QLatin1String(c.keyColumn));
    BeginTransaction();
    try {
        qint64 id;
        // The update comes first so that the counter row is locked before it is read.
        const int rows = Run(QStringLiteral("update %1 set %2=%2+1")
                                     .arg(QLatin1String(c.table), QLatin1String(c.valueColumn)) +
                                 where,
                             {tableName, keyName});
        if (rows > 0) {
            id = Scalar(QStringLiteral("select %1 from %2")
                                .arg(QLatin1String(c.valueColumn), QLatin1String(c.table)) +
                            where,
                        {tableName, keyName})
                     .toLongLong();
        } else {
            id = Scalar(QStringLiteral("select max(%1) as MaxId from %2").arg(keyName, tableName))
                     .toLongLong() +
                 1;
            Run(QStringLiteral("insert into %1(%2,%3,%4) values(?,?,?)")
                    .arg(QLatin1String(c.table), QLatin1String(c.tableColumn), QLatin1String(c.keyColumn),
                         QLatin1String(c.valueColumn)),
                {tableName, keyName, id});
        }
        EndTransaction(true);
        return id;
    } catch (...) {
        try {
            EndTransaction(false);
        } catch (const TDbError&) {
        }
        throw;
    }
}

// Catalogue ---------------------------------------------------------------------------------

QList<TColumnInfo> TZqADOConnection::TableColumns(const QString& table)
{
    CheckIdentifier(table);
    QList<TColumnInfo> columns;
    if (m_engine == NoEngine)
        Open();
    if (m_engine == SQLite) {
        const auto query = Query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (query->next()) {
            TColumnInfo column;
            column.name = query->value(1).toString();
            column.declaredType = query->value(2).toString();
            column.notNull = query->value(3).toInt() != 0;
            column.defaultValue = query->value(4);
            column.primaryKey = query->value(5).toInt() != 0;
            columns << column;
        }
    } else {
        const auto query =
            Query(QStringLiteral("select c.COLUMN_NAME, c.DATA_TYPE, c.CHARACTER_MAXIMUM_LENGTH, "
                                 "c.NUMERIC_PRECISION, c.NUMERIC_SCALE, c.IS_NULLABLE, "
                                 "c.COLUMN_DEFAULT from INFORMATION_SCHEMA.COLUMNS c "
                                 "where c.TABLE_NAME=? order by c.ORDINAL_POSITION"),
                  {table.section(u'.', -1)});
        while (query->next()) {
            TColumnInfo column;
            column.name = query->value(0).toString();
            QString type = query->value(1).toString().toUpper();
            if (type.contains(QStringLiteral("CHAR")) && !query->value(2).isNull())
                type += QStringLiteral("(%1)").arg(query->value(2).toInt());
            else if (type == QStringLiteral("NUMERIC") || type == QStringLiteral("DECIMAL"))
                type = QStringLiteral("NUMERIC(%1,%2)")
                           .arg(query->value(3).toInt())
                           .arg(query->value(4).toInt());
            column.declaredType = type;
            column.notNull = query->value(5).toString() == QStringLiteral("NO");
            column.defaultValue = query->value(6);
            columns << column;
        }
    }
    return columns;
}

bool TZqADOConnection::TableExists(const QString& table)
{
    CheckIdentifier(table);
    Open();
    if (m_engine == SQLite)
        return Scalar(QStringLiteral("select count(*) from sqlite_master where type in ('table','view') and "
                                     "name=? collate nocase"),
                      {table})
                   .toInt() > 0;
    return Scalar(QStringLiteral("select case when OBJECT_ID(?) is null then 0 else 1 end"), {table})
               .toInt() > 0;
}

// Pending reads -----------------------------------------------------------------------------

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

QVariant TZqADOConnection::Bindable(const QVariant& value)
{
    return bindable(value);
}

QString TZqADOConnection::ErrorText(const QSqlError& error)
{
    return errorText(error);
}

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
            key += QLatin1Char('\x1f') + bindable(value).toString();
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

// The process-wide connection ---------------------------------------------------------------

namespace {

QPointer<TZqADOConnection>& factoryConnection()
{
    static QPointer<TZqADOConnection> connection;
    return connection;
}

} // namespace

IZqDbConnection* TZqDbConnectionFactory::CreateConnection()
{
    auto* connection = new TZqADOConnection(QCoreApplication::instance());
    factoryConnection() = connection;
    return connection;
}

IZqDbConnection* TZqDbConnectionFactory::Connection()
{
    if (!factoryConnection())
        return CreateConnection();
    return factoryConnection().data();
}
