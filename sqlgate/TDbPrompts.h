#pragma once

#include "sqlgate_export.h"

#include <QString>

#include <memory>

// Shown while the database is held by another program.
class SQLGATE_EXPORT IDbLockWait
{
public:
    virtual ~IDbLockWait();
    // Waits `ms` while telling why; false once the operator gave up.
    virtual bool Pause(int ms) = 0;
};

// Shown while the database file is checked or brought to the program's schema.
class SQLGATE_EXPORT IDbCheckWait
{
public:
    virtual ~IDbCheckWait();
    // Waits `ms` while showing how far the work has come (a moving bar while `percent` is
    // negative: the work tells no share); false once the operator gave up.
    virtual bool Pause(int ms, int percent) = 0;
    // Replaces the text shown.
    virtual void SetText(const QString& text) = 0;
};

// What the database layer tells or asks the operator. The layer holds no windows: the database
// dialogs install prompts that show them. Without those nothing is shown (the log keeps the
// reason), no other connection is chosen and a lock is waited for without a window.
class SQLGATE_EXPORT TDbPrompts
{
public:
    enum Level { Warning, Error };

    virtual ~TDbPrompts();

    virtual void Tell(Level level, const QString& text, const QString& caption);
    // Told while another copy of the program shows its check or upgrade in the middle of the
    // screen: placed clear of that window.
    virtual void TellClearOfOtherCopy(Level level, const QString& text, const QString& caption);
    // A list's statement did not run; `sql` is shown.
    virtual void StatementFailed(const QString& sql);
    // The database dialog, with the reason the stored connection did not open; true once a
    // tested connection was stored.
    virtual bool ChooseConnection(const QString& reason);
    // Null when nothing can be shown: the caller then waits on its own.
    virtual std::unique_ptr<IDbLockWait> LockWait(const QString& text);
    // Null when nothing can be shown: the caller then waits on its own.
    virtual std::unique_ptr<IDbCheckWait> CheckWait(const QString& text);
    // Shown while the schema files are applied to an existing database; null as above.
    virtual std::unique_ptr<IDbCheckWait> UpgradeWait(const QString& text);
    // Shown while another copy of the program checks or upgrades the database, whose own window
    // shows how far it is; null as above.
    virtual std::unique_ptr<IDbCheckWait> OtherCopyWait(const QString& text);

    static TDbPrompts& Current();
    // nullptr restores the prompts that show nothing.
    static void Install(TDbPrompts* prompts);
};
