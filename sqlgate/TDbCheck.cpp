/*
 * Runs the engine's quick_check on a database file in a low-priority pool thread, and reports its
 * progress, verdict and finding to other threads. Start sizes the file and its write-ahead log for
 * the percentage and hands Run to the pool. Run records its kernel thread id so Percent can read
 * that thread's read counter. Run publishes its results under m_mutex and wakes Wait through
 * m_answered. FileLock coordinates copies of the program through an flock on a ".check" file
 * beside the database, and writes a one-line answer there for later copies to read.
 */
#include "TDbCheck.h"

#include "TBesideWork.h"
#include "TSideRead.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QStringList>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

Q_DECLARE_LOGGING_CATEGORY(lcSql)

namespace {

// Shared by every check and read or changed atomically from any thread; starts at 64 MiB.
std::atomic<qint64> besideFrom{64LL * 1024 * 1024};

QMutex hookMutex;
// Guarded by hookMutex; Run copies it under the lock and calls the copy outside it, so a hook that
// blocks holds no mutex.
std::function<void()> readHook;

// Bytes a thread of this process has read so far; -1 when the system does not say.
qint64 bytesRead(int thread)
{
    // When thread is not positive the open is skipped, so no file is read; the per-thread io file
    // exists only on Linux.
    QFile io(QStringLiteral("/proc/self/task/%1/io").arg(thread));
    if (thread <= 0 || !io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        // A line "rchar: 123456" yields 123456, the bytes this thread has read through read calls,
        // cache hits included.
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// Every answer text ends in a newline and fits the 15 bytes that Take and LastAnswer read back.
const char kUpgrading[] = "upgrading\n";

// Running and Cancelled both give "checking\n", which LastAnswer reads back as Running.
const char* answerText(TDbCheck::State state)
{
    switch (state) {
    case TDbCheck::Sound:
        return "sound\n";
    case TDbCheck::Damaged:
        return "damaged\n";
    default:
        return "checking\n";
    }
}

} // namespace

TDbCheck::~TDbCheck()
{
    // Run resets m_read once it is done, so after that this cancels nothing.
    Cancel();
}

qint64 TDbCheck::BesideFrom()
{
    return besideFrom.load();
}

void TDbCheck::SetBesideFrom(qint64 bytes)
{
    besideFrom.store(bytes);
}

void TDbCheck::SetReadHook(std::function<void()> hook)
{
    QMutexLocker lock(&hookMutex);
    readHook = std::move(hook);
}

std::shared_ptr<TDbCheck> TDbCheck::Start(const QString& databaseFile)
{
    // The constructor is private, so the object is made with new rather than make_shared.
    std::shared_ptr<TDbCheck> check(new TDbCheck);
    check->m_read = TSideRead::Make();
    // The check reads both files, so their sizes are summed; the floor of 1 keeps Percent from
    // dividing by zero when both are missing or empty.
    check->m_fileBytes = qMax<qint64>(1, QFileInfo(databaseFile).size() +
                                             QFileInfo(databaseFile + QStringLiteral("-wal")).size());
    // A check of a large file takes minutes: it yields to the window's work, and holds up no
    // other work beside the window (the pool starts a thread when none is idle).
    TBesideWork::Run([check, databaseFile] { check->Run(databaseFile); }, TBesideWork::Low);
    return check;
}

void TDbCheck::Run(const QString& file)
{
    // /proc/self/task is keyed by the kernel thread id, not by Qt's thread handle.
    const int thread = int(::syscall(SYS_gettid));
    {
        QMutexLocker lock(&m_mutex);
        m_thread = thread;
        // The pool thread may have read before, so Percent counts from this baseline.
        m_startBytes = bytesRead(thread);
    }
    std::shared_ptr<TSideRead> read;
    {
        QMutexLocker lock(&m_mutex);
        // The local copy keeps the reader alive after Run later resets m_read.
        read = m_read;
    }
    std::function<void()> hook;
    {
        QMutexLocker lock(&hookMutex);
        hook = readHook;
    }
    if (hook)
        hook();
    TSideRead::Result result;
    for (;;) {
        result = read->Run(file, QStringLiteral("PRAGMA quick_check"), {}, 100);
        // Another program holding the file is no damage: the check waits for it.
        if (result.cancelled || !result.error.contains(QLatin1String("locked")))
            break;
        read->Pause(300); // a cancel (the program's end) does not wait for the pause
    }
    QMutexLocker lock(&m_mutex);
    // Wakes waiters on every return, the cancelled one included, after m_state has left Running.
    const auto answered = qScopeGuard([this] { m_answered.wakeAll(); });
    m_thread = 0;
    m_read.reset(); // done: no read of this check is left running
    if (result.cancelled) {
        m_state = Cancelled;
        return;
    }
    QStringList findings;
    for (const QVariantList& row : result.rows)
        findings << row.value(0).toString();
    // Sound needs no error and exactly one row reading "ok". No rows and no error also count as
    // Damaged, with an empty finding.
    if (result.error.isEmpty() && findings == QStringList{QStringLiteral("ok")}) {
        m_state = Sound;
        return;
    }
    m_state = Damaged;
    m_finding = result.error.isEmpty() ? findings.join(u'\n') : result.error;
    qCWarning(lcSql).noquote() << "integrity check found damage:" << file << m_finding;
}

TDbCheck::State TDbCheck::CurrentState() const
{
    QMutexLocker lock(&m_mutex);
    return m_state;
}

int TDbCheck::Percent() const
{
    QMutexLocker lock(&m_mutex);
    // A finished check reports 100 whatever its verdict.
    if (m_state != Running)
        return 100;
    const qint64 now = bytesRead(m_thread);
    if (now < 0 || m_startBytes < 0)
        return 0;
    // For 200 MB of file and log, 50 MB read gives 25. Reads can pass the file's size, so the
    // result is capped at 99 until the state changes.
    return int(std::clamp<qint64>((now - m_startBytes) * 100 / m_fileBytes, 0, 99));
}

QString TDbCheck::Finding() const
{
    QMutexLocker lock(&m_mutex);
    return m_finding;
}

bool TDbCheck::Wait(int ms) const
{
    // The deadline starts before the mutex is taken, so time spent waiting for it counts. The loop
    // absorbs spurious wakeups, and a timeout still reports a state set meanwhile.
    const QDeadlineTimer deadline(ms);
    QMutexLocker lock(&m_mutex);
    while (m_state == Running) {
        if (!m_answered.wait(&m_mutex, deadline))
            return m_state != Running;
    }
    return true;
}

void TDbCheck::Cancel()
{
    // The reader is copied under the mutex and cancelled outside it, because Run takes m_mutex
    // when it finishes.
    std::shared_ptr<TSideRead> read;
    {
        QMutexLocker lock(&m_mutex);
        read = m_read;
    }
    if (read)
        read->Cancel();
}

// The check lock --------------------------------------------------------------------------

TDbCheck::FileLock::FileLock(const QString& databaseFile) : m_file(FileName(databaseFile)) {}

TDbCheck::FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString TDbCheck::FileLock::FileName(const QString& databaseFile)
{
    return databaseFile + QStringLiteral(".check");
}

TDbCheck::Lock TDbCheck::FileLock::Take()
{
    // Opened once and kept open for Share and Answer; closing the descriptor in the destructor
    // drops the lock.
    if (m_fd < 0)
        m_fd = ::open(QFile::encodeName(m_file).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return Alone; // no lock can be kept there: every copy checks for itself
    // An exclusive non-blocking lock succeeds only when no other process holds the file in any
    // way.
    m_alone = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    if (m_alone)
        return Alone;
    // Other copies hold only shared locks: they run on the file but none is checking or upgrading.
    if (::flock(m_fd, LOCK_SH | LOCK_NB) == 0)
        return CheckedByOther;
    // Both attempts failed, so another copy holds the file alone. Its text tells an upgrade from a
    // check, and the zeroed 16-byte buffer read to 15 bytes keeps a terminator.
    char text[16] = {};
    return ::pread(m_fd, text, sizeof text - 1, 0) > 0 && qstrcmp(text, kUpgrading) == 0 ? OtherUpgrading
                                                                                         : OtherChecking;
}

bool TDbCheck::FileLock::Share()
{
    if (m_fd < 0)
        return true;
    // On this descriptor an exclusive lock is converted; this fails while another copy holds the
    // file alone.
    const bool shared = ::flock(m_fd, LOCK_SH | LOCK_NB) == 0;
    m_alone = m_alone && !shared;
    return shared;
}

void TDbCheck::FileLock::Answer(State state)
{
    Write(answerText(state));
}

void TDbCheck::FileLock::Upgrading()
{
    Write(kUpgrading);
}

void TDbCheck::FileLock::Write(const char* text)
{
    if (m_fd < 0)
        return;
    // The file is truncated first, so a short answer such as "sound\n" leaves no tail of a longer
    // "upgrading\n".
    if (::ftruncate(m_fd, 0) != 0 || ::pwrite(m_fd, text, qstrlen(text), 0) < 0)
        qCWarning(lcSql) << "answer of the check not written:" << m_file;
}

TDbCheck::State TDbCheck::FileLock::LastAnswer() const
{
    char text[16] = {};
    // Without a descriptor or any text the last check did not end. Anything but exactly the sound
    // or damaged text, upgrading included, also reads as Running.
    if (m_fd < 0 || ::pread(m_fd, text, sizeof text - 1, 0) <= 0)
        return Running;
    const QByteArray answer(text);
    if (answer == answerText(Sound))
        return Sound;
    if (answer == answerText(Damaged))
        return Damaged;
    return Running;
}
