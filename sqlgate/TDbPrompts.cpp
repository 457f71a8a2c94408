/*
 * Provides the prompts that show nothing. Tell and StatementFailed only log, ChooseConnection
 * declines, and each wait factory returns null so callers wait without a window. Current returns
 * the installed prompts, or else a function-local silent instance.
 */
#include "TDbPrompts.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSql)

namespace {

// Not owned: whoever installs it keeps it alive until Install(nullptr).
TDbPrompts* installed = nullptr;

} // namespace

IDbLockWait::~IDbLockWait() = default;

IDbCheckWait::~IDbCheckWait() = default;

TDbPrompts::~TDbPrompts() = default;

void TDbPrompts::Tell(Level, const QString& text, const QString& caption)
{
    qCWarning(lcSql).noquote() << "not shown:" << caption << text;
}

void TDbPrompts::TellClearOfOtherCopy(Level level, const QString& text, const QString& caption)
{
    // Without a window there is nothing to place, so this is plain Tell.
    Tell(level, text, caption);
}

void TDbPrompts::StatementFailed(const QString& sql)
{
    qCWarning(lcSql).noquote() << "not shown: statement failed:" << sql;
}

bool TDbPrompts::ChooseConnection(const QString&)
{
    return false;
}

std::unique_ptr<IDbLockWait> TDbPrompts::LockWait(const QString&)
{
    return nullptr;
}

std::unique_ptr<IDbCheckWait> TDbPrompts::CheckWait(const QString&)
{
    return nullptr;
}

std::unique_ptr<IDbCheckWait> TDbPrompts::UpgradeWait(const QString&)
{
    return nullptr;
}

std::unique_ptr<IDbCheckWait> TDbPrompts::OtherCopyWait(const QString&)
{
    return nullptr;
}

TDbPrompts& TDbPrompts::Current()
{
    static TDbPrompts silent;
    return installed ? *installed : silent;
}

void TDbPrompts::Install(TDbPrompts* prompts)
{
    installed = prompts;
}
