#pragma once

#include "TDbError.h"
#include "TSchemaRunner.h"
#include "sqlgate_export.h"

#include <QMutex>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TCancelHandle;

// The schema files still to be applied to an existing embedded database, applied on a
// connection of its own beside the window (TBesideWork), so that the window keeps painting while
// a long step runs (an index over millions of rows takes minutes). Each file stays one
// transaction: a step cancelled or cut short leaves the database at the step before, and runs
// again next time.
class SQLGATE_EXPORT TSchemaUpgrade
{
public:
    enum State { Running, Done, Failed, Cancelled };

    ~TSchemaUpgrade();

    // Starts applying what the folder holds beyond the database's schema. Raises nothing: a
    // failure is an answer.
    static std::shared_ptr<TSchemaUpgrade> Start(const QString& databaseFile, const QString& folder);

    State CurrentState() const;
    bool Finished() const { return CurrentState() != Running; }
    // The step running: its place (from 1; 0 before the first), the number of steps and the
    // number of its file.
    struct Progress
    {
        int step = 0;
        int steps = 0;
        int version = 0;
    };
    Progress CurrentProgress() const;
    // Why a step failed (Failed): the file, the statement and the engine's text.
    TSchemaError Error() const;
    // Waits in the calling thread until the upgrade ended, at most `ms`; true when it has.
    bool Wait(int ms) const;
    // Stops the statement running; what the step wrote is rolled back and no step follows.
    void Cancel();

    // Tests hold a step here: called in the upgrade's thread before each file is applied.
    static void SetStepHook(std::function<void(int version)> hook);

private:
    TSchemaUpgrade() = default;
    void Run(const QString& file, const QString& folder);
    // Tells where the upgrade is; false once it was cancelled.
    bool BeforeStep(int step, int steps, const TSchemaRunner::SchemaFile& file);

    mutable QMutex m_mutex;
    State m_state = Running;
    Progress m_progress;
    std::optional<TSchemaError> m_error;
    std::shared_ptr<TCancelHandle> m_stop;
};
