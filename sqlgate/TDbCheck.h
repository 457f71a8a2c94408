#pragma once

#include "sqlgate_export.h"

#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <functional>
#include <memory>

class TSideRead;

// The integrity check of an embedded database file, read on a connection of its own beside the
// window (TBesideWork), so the window keeps answering while a large file is read. Copies of the
// program on one file share it: the copy that checks holds the file's check lock alone until
// the answer is written beside the database, and every running copy keeps a shared hold on
// it, so a copy started meanwhile waits for that answer instead of reading the file again. The
// copy that brings the file to a newer schema holds it alone as well, until the upgrade ends.
class SQLGATE_EXPORT TDbCheck
{
public:
    enum State { Running, Sound, Damaged, Cancelled };
    // How a copy finds the file at its opening.
    enum Lock {
        Alone,          // no other copy runs on it: this one decides whether to check
        CheckedByOther, // another copy runs on it and has not found it damaged
        OtherChecking,  // another copy is checking it now
        OtherUpgrading, // another copy is bringing it to a newer schema now
    };

    ~TDbCheck();

    // Starts reading the file. Raises nothing: a failure to read is an answer.
    static std::shared_ptr<TDbCheck> Start(const QString& databaseFile);

    State CurrentState() const;
    bool Finished() const { return CurrentState() != Running; }
    // How far the reading has come, 0 to 99 while running, by the bytes read of the file.
    int Percent() const;
    // The engine's answer for a damaged file.
    QString Finding() const;
    // Waits in the calling thread until the answer is there, at most `ms`; true when it is.
    bool Wait(int ms) const;
    void Cancel();

    // Files at least this large are checked beside the work when the clean-close record vouches
    // for them; smaller ones are checked before the opening ends. Tests lower it.
    static qint64 BesideFrom();
    static void SetBesideFrom(qint64 bytes);
    // Tests hold a check here: called in the check's thread before the file is read.
    static void SetReadHook(std::function<void()> hook);

    // The file's check lock, held from the opening to the closing of the database by this
    // process. Take tries once; Share keeps a shared hold (after this copy's own check, or to
    // rely on another copy's); Answer records this copy's answer for the copies that wait.
    class SQLGATE_EXPORT FileLock
    {
    public:
        explicit FileLock(const QString& databaseFile);
        ~FileLock();
        Lock Take();
        // A shared hold; false while another copy checks.
        bool Share();
        void Answer(State state);
        // Tells the copies that wait that this copy is upgrading the file; Answer follows.
        void Upgrading();
        // Whether this copy holds the lock alone (since Take, until Share).
        bool HeldAlone() const { return m_alone; }
        // What the copy that checked last wrote: Sound, Damaged, or Running when it did not end.
        State LastAnswer() const;
        static QString FileName(const QString& databaseFile);

    private:
        void Write(const char* text);

        QString m_file;
        int m_fd = -1;
        bool m_alone = false;
    };

private:
    TDbCheck() = default;
    void Run(const QString& file);

    mutable QMutex m_mutex;
    mutable QWaitCondition m_answered; // woken when the state leaves Running
    State m_state = Running;
    QString m_finding;
    qint64 m_fileBytes = 1;
    qint64 m_startBytes = -1;
    int m_thread = 0;
    std::shared_ptr<TSideRead> m_read;
};
