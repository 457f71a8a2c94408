// The start-up of an embedded file: its integrity check and schema upgrade, and the waits for
// another copy's, each with its window.

#include "TZqADOConnection.h"
#include "TZqADOConnection_p.h"

#include "TCleanClose.h"
#include "TDbError.h"
#include "TDbPrompts.h"
#include "TSchemaRunner.h"
#include "TSchemaUpgrade.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

using namespace ZqConnection;

namespace {

const QString kCheckCancelled =
    QStringLiteral("数据库检查没有完成：已取消。检查只读取数据库，数据库没有改动。");
const QString kCheckNotWaited =
    QStringLiteral("没有等待另一个程序检查数据库：已取消。本程序没有改动数据库。");
const QString kUpgradeNotWaited =
    QStringLiteral("没有等待另一个程序升级数据库：已取消。本程序没有改动数据库，升级由另一个程序完成。");
// How long work at the opening may take before its window shows: a small file is done first.
constexpr int kWindowAfterMs = 300;

TDbError cancelled(const QString& text)
{
    return TDbError(text, QString(), QString(), TDbProblem::Cancelled);
}

// What an upgrade given up at `at` leaves: the steps before it stay, it and those after it run
// at the next start.
QString upgradeCancelled(const TSchemaUpgrade::Progress& at)
{
    const QString head = QStringLiteral("数据库升级没有完成：已取消。");
    if (at.step == 0)
        return head + QStringLiteral("数据库没有改动；下次启动时再升级。");
    if (at.step == 1)
        return head + QStringLiteral("数据库没有改动；下次启动时从第 1 步（%1）开始升级，共 %2 步。")
                          .arg(at.version, 4, 10, QLatin1Char('0'))
                          .arg(at.steps);
    return head + QStringLiteral("已完成的前 %1 步保留；第 %2 步（%3）没有完成，下次启动时从这一步继续，"
                                 "还剩 %4 步。")
                      .arg(at.step - 1)
                      .arg(at.step)
                      .arg(at.version, 4, 10, QLatin1Char('0'))
                      .arg(at.steps - at.step + 1);
}

TDbError damagedError(const QString& file, const QString& finding)
{
    return TDbError(TDbProblem::Text(TDbProblem::Damaged, file), QStringLiteral("PRAGMA quick_check"),
                    finding, TDbProblem::Damaged);
}

} // namespace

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

TDbCheck::Lock TZqADOConnection::TakeCheckLock()
{
    m_checkLock = std::make_unique<TDbCheck::FileLock>(m_databaseFile);
    TDbCheck::Lock lock = m_checkLock->Take();
    // Another copy checks or upgrades the file now: that is waited for, not done again here. Its
    // progress is shown in its own window; this one says whose work it waits for.
    std::unique_ptr<IDbCheckWait> window;
    bool upgrading = false;
    m_gaveUpOtherCopy = false;
    while (lock == TDbCheck::OtherChecking || lock == TDbCheck::OtherUpgrading) {
        // A check is followed by the upgrade, never the other way round.
        if (!window || (lock == TDbCheck::OtherUpgrading && !upgrading)) {
            upgrading = lock == TDbCheck::OtherUpgrading;
            const QString text =
                (upgrading
                     ? QStringLiteral("另一个程序正在升级数据库，请等待它完成（进度见它的窗口）：\n")
                     : QStringLiteral("另一个程序正在检查数据库文件，请等待它完成（进度见它的窗口）：\n")) +
                m_databaseFile;
            if (window)
                window->SetText(text);
            else
                window = TDbPrompts::Current().OtherCopyWait(text);
        }
        if (!window)
            QThread::msleep(kProbeRetryMs);
        else if (!window->Pause(kProbeRetryMs, -1)) {
            m_gaveUpOtherCopy = true;
            throw cancelled(upgrading ? kUpgradeNotWaited : kCheckNotWaited);
        }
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
        throw cancelled(kCheckCancelled);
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

void TZqADOConnection::RefuseNewerSchema()
{
    const QList<TSchemaRunner::SchemaFile> known =
        TSchemaRunner::Files(TSchemaRunner::SchemaFolder(m_engine));
    const QList<int> applied = TSchemaRunner::AppliedVersions(*this);
    if (known.isEmpty() || applied.isEmpty() || applied.last() <= known.last().version)
        return;
    qCWarning(lcSql) << "database of a newer schema:" << m_databaseFile << "step" << applied.last()
                     << "beyond" << known.last().version;
    throw TDbError(TDbProblem::Text(TDbProblem::NewerSchema, m_databaseFile),
                   QStringLiteral("ZQS_SCHEMA_VERSION"),
                   QStringLiteral("schema step %1 beyond %2").arg(applied.last()).arg(known.last().version),
                   TDbProblem::NewerSchema);
}

void TZqADOConnection::ApplySchema()
{
    // A new database holds nothing yet: its schema is made at once, on this connection.
    if (m_engine != SQLite || TSchemaRunner::AppliedVersions(*this).isEmpty()) {
        // A file without one step of this system's schema that holds anything else is another
        // program's database: nothing is written to it.
        if (m_engine == SQLite &&
            Scalar(QStringLiteral("select count(*) from sqlite_master where tbl_name <> 'ZQS_SCHEMA_VERSION' "
                                  "collate nocase and name not like 'sqlite!_%' escape '!'"))
                    .toInt() > 0)
            throw TDbError(TDbProblem::Text(TDbProblem::Damaged, m_databaseFile),
                           QStringLiteral("ZQS_SCHEMA_VERSION"),
                           QStringLiteral("not a database of this system"), TDbProblem::Damaged);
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
        throw cancelled(upgradeCancelled(upgrade->CurrentProgress()));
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
