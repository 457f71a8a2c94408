#pragma once

#include "sqlgatedialogs_export.h"

#include "TDbPrompts.h"

// Shows what the database layer tells and asks: messages through the message seam, the
// database dialog and the window shown while the database is held elsewhere. Installed when
// this library is loaded, so every program with windows shows them as it always did.
class SQLGATEDIALOGS_EXPORT TDbDialogPrompts : public TDbPrompts
{
public:
    ~TDbDialogPrompts() override;

    void Tell(Level level, const QString& text, const QString& caption) override;
    void TellClearOfOtherCopy(Level level, const QString& text, const QString& caption) override;
    void StatementFailed(const QString& sql) override;
    bool ChooseConnection(const QString& reason) override;
    // Only in a program with windows; a program without them waits on its own.
    std::unique_ptr<IDbLockWait> LockWait(const QString& text) override;
    std::unique_ptr<IDbCheckWait> CheckWait(const QString& text) override;
    std::unique_ptr<IDbCheckWait> UpgradeWait(const QString& text) override;
    std::unique_ptr<IDbCheckWait> OtherCopyWait(const QString& text) override;

    // Puts these prompts in place (again, after a test replaced them).
    static void Install();
};
