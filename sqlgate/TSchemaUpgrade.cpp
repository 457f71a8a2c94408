/*
 * Runs the schema runner on a worker and publishes state, progress and error under a mutex. Start
 * gives the work a shared owner; Run opens the connection, attaches it to the cancel handle and
 * applies the files, each step reporting through BeforeStep, which also calls the test hook and
 * answers whether to go on.
 */
#include "TSchemaUpgrade.h"

#include "TBesideWork.h"
#include "TCancelHandle.h"
#include "TSchemaRunner.h"
#include "TZqADOConnection.h"
#include "WaitUntil.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMutexLocker>

Q_DECLARE_LOGGING_CATEGORY(lcSql)

namespace {

// One hook for every upgrade, read and written under its own mutex.
QMutex hookMutex;
std::function<void(int)> stepHook;

} // namespace

TSchemaUpgrade::~TSchemaUpgrade() = default;

void TSchemaUpgrade::SetStepHook(std::function<void(int version)> hook)
{
    QMutexLocker lock(&hookMutex);
    stepHook = std::move(hook);
}

std::shared_ptr<TSchemaUpgrade> TSchemaUpgrade::Start(const QString& databaseFile, const QString& folder)
{
    std::shared_ptr<TSchemaUpgrade> upgrade(new TSchemaUpgrade);
    upgrade->m_stop = TCancelHandle::Make();
    // The work holds a copy of the shared pointer, so the object lives until Run returns even if
    // the caller drops its own.
    TBesideWork::Run([upgrade, databaseFile, folder] { upgrade->Run(databaseFile, folder); });
    return upgrade;
}

void TSchemaUpgrade::Run(const QString& file, const QString& folder)
{
    bool stopped = false;
    std::optional<TSchemaError> error;
    QElapsedTimer took;
    took.start();
    {
        TZqADOConnection db;
        try {
            db.OpenBeside(file);
            // A false answer from Attach ends the run as cancelled before any file is read.
            if (!m_stop->Attach(TZqADOConnection::EngineHandle(db)))
                stopped = true;
            else
                TSchemaRunner::Apply(
                    db, folder, [this, &stopped](int step, int steps, const TSchemaRunner::SchemaFile& file) {
                        stopped = !BeforeStep(step, steps, file);
                        return !stopped;
                    });
        } catch (const TSchemaError& e) {
            error = e;
        } catch (const TDbError& e) {
            // Other database errors become a TSchemaError so that Error() has one type to give.
            error = TSchemaError(e.Message(), e.Statement(), e.DriverText(), e.Problem());
        }
        m_stop->Detach();
        // A step cut short by the cancel failed because of it: nothing of it was kept.
        if (error && m_stop->Cancelled())
            stopped = true;
    } // the connection goes here: a transaction still open is rolled back
    // Set only after the connection is gone, so Finished() turning true means an open transaction
    // was already rolled back.
    QMutexLocker lock(&m_mutex);
    if (stopped) {
        m_state = Cancelled;
        qCWarning(lcSql) << "schema upgrade cancelled at step" << m_progress.step << "of" << m_progress.steps;
    } else if (error) {
        m_state = Failed;
        m_error = error;
    } else {
        m_state = Done;
        qCInfo(lcSql) << "schema upgrade of" << m_progress.steps << "steps took" << took.elapsed() << "ms";
    }
}

bool TSchemaUpgrade::BeforeStep(int step, int steps, const TSchemaRunner::SchemaFile& file)
{
    {
        QMutexLocker lock(&m_mutex);
        m_progress = {step, steps, file.version};
    }
    qCInfo(lcSql) << "schema step" << step << "of" << steps << file.name;
    std::function<void(int)> hook;
    {
        QMutexLocker lock(&hookMutex);
        // Copied under the lock and called outside it, so a hook that holds a step does not block
        // SetStepHook.
        hook = stepHook;
    }
    if (hook)
        hook(file.version);
    // Checked after the hook, so a cancel made while the hook held the step stops before that
    // file.
    return !m_stop->Cancelled();
}

TSchemaUpgrade::State TSchemaUpgrade::CurrentState() const
{
    QMutexLocker lock(&m_mutex);
    return m_state;
}

TSchemaUpgrade::Progress TSchemaUpgrade::CurrentProgress() const
{
    QMutexLocker lock(&m_mutex);
    return m_progress;
}

TSchemaError TSchemaUpgrade::Error() const
{
    QMutexLocker lock(&m_mutex);
    return m_error.value_or(TSchemaError(QString()));
}

bool TSchemaUpgrade::Wait(int ms) const
{
    return WaitUntil(ms, [this] { return Finished(); });
}

void TSchemaUpgrade::Cancel()
{
    m_stop->Cancel();
}
