#pragma once

#include "Money.h"
#include "cableops_export.h"

#include <QDate>
#include <QList>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <functional>
#include <memory>
#include <utility>

class QIODevice;
class TCancelHandle;
class TDBAction;

// The import of maintenance fees collected by an agency. The file is text, UTF-8 or GB18030,
// one collection per line with four fields separated by tabs or commas:
//     用户编号, 用户名称, 收费金额, 收费日期 (yyyy-MM-dd)
// Blank lines are skipped, and so is a first line that starts with "用户编号" (a heading).
// Each row is checked as the fee desk checks a maintenance fee (an active subscriber of that
// name, a year not paid yet, the amount of the fee standard of his category); the good rows
// are saved as maintenance-fee collections ("收取维护费", payment "代收预转", the items of the
// standard) dated on their collection date, all in one transaction.
//
// The functions work on the connection given (the program's when none), in the caller's
// thread; TZqDsImportJob runs them beside the window.
class CABLEOPS_EXPORT TZqDsImport
{
public:
    struct Row
    {
        int line = 0; // in the file, from 1
        QString yhNo;
        QString yhName;
        QString amountText;
        QString dateText;
        // Filled by the check.
        QString yhlb;
        qint64 userId = 0;
        Money amount;
        QDate date;
        QString fault; // why the row is not imported; empty for a good row

        bool Good() const { return fault.isEmpty(); }
    };

    struct Outcome
    {
        int imported = 0;
        QList<Row> refused;
    };

    // Told how far the work is, now and then; false cancels: a read or check stops, a save is
    // refused (TRefusal kCancelled) and nothing is written.
    using Progress = std::function<bool(qint64 done, qint64 total)>;
    static const QString kCancelled;

    // What one file may hold. An agency's line takes 40 to 60 bytes, and a month of
    // collections of an office of a million subscribers is about 85,000 lines, which take
    // under a minute to check and save. A larger file is refused before anything of it is
    // checked, and is imported in parts.
    // What one line and its fields may hold: the columns the fields go to (用户编号 20, 用户名称
    // 50 characters), and as much for an amount or a date, so that a mistyped one is named beside
    // its row. A longer line or field refuses the file before a row of it is checked or shown.
    static constexpr int kMaxLineBytes = 512;
    static constexpr int kFieldChars[4] = {20, 50, 50, 50};

    struct Limits
    {
        qint64 bytes = 8LL * 1024 * 1024;
        qint64 lines = 100000;
    };
    static Limits CurrentLimits();
    // Tests make the limits small.
    static void SetLimits(const Limits& limits);

    // Reads the file as a stream and checks each row as it is read. False with the reason
    // when it is beyond the limits, empty, not text, or a line does not hold the four fields;
    // false with kCancelled when cancelled.
    static bool Load(const QString& fileName, QList<Row>* rows, QString* error, const Progress& progress = {},
                     TDBAction* db = nullptr);
    // Reads rows held in memory without checking them; false as Load.
    static bool ReadText(const QByteArray& bytes, QList<Row>* rows, QString* error);
    // Checks every row against the register and today's date, each row after the rows before
    // it (two rows of one subscriber and year: the second is refused). False when cancelled.
    static bool Check(QList<Row>& rows, const QDate& today = QDate::currentDate(),
                      const Progress& progress = {}, TDBAction* db = nullptr);
    // Checks the rows again inside one transaction and saves the good ones by the clerk. A row
    // whose check came out otherwise than the rows hold (the register changed since) refuses
    // the save: the rows then hold the new results, and the refusal names the rows.
    static Outcome Save(QList<Row>& rows, const QString& clerk, const Progress& progress = {},
                        TDBAction* db = nullptr);
    // "导入 N 条代收记录。" and, for rows left out, their lines and reasons.
    static QString Report(const Outcome& outcome);

    // Tests hold a save here: called in the save's thread with its transaction open, before
    // the first row is written.
    static void SetSaveHook(std::function<void(TDBAction& db)> hook);
};

// The import's reading and saving beside the window (TBesideWork), as the schema upgrade runs:
// on a connection of its own, so the window keeps painting, shows how far the work is and can
// cancel it, and no event is handled where the save's transaction is open. The program's end
// cancels it as it cancels every piece of work beside the window.
class CABLEOPS_EXPORT TZqDsImportJob
{
public:
    enum State { Running, Done, Refused, Cancelled, Failed };

    ~TZqDsImportJob();

    // Reads and checks the file (TZqDsImport::Load).
    static std::shared_ptr<TZqDsImportJob> Load(const QString& fileName);
    // Saves the rows by the clerk (TZqDsImport::Save).
    static std::shared_ptr<TZqDsImportJob> Save(const QList<TZqDsImport::Row>& rows, const QString& clerk);

    State CurrentState() const;
    bool Finished() const { return CurrentState() != Running; }
    struct Progress
    {
        qint64 done = 0;
        qint64 total = 0;
    };
    Progress CurrentProgress() const;
    // The work stops at its next row; a save stopped writes nothing.
    void Cancel();
    // Waits in the calling thread until the work ended, at most `ms`; true when it has.
    bool Wait(int ms) const;

    // Once finished: the rows as read or checked last, the save's outcome, and why the work
    // was refused or failed.
    QList<TZqDsImport::Row> TakeRows();
    TZqDsImport::Outcome Outcome() const;
    QString Message() const;

private:
    struct Source
    {
        QString file;       // the embedded database file
        QString connection; // otherwise the connection string
    };
    // How the work ended, and the words for it.
    using Ending = std::pair<State, QString>;
    using Work = std::function<Ending(TZqDsImportJob& job, TDBAction& db)>;
    TZqDsImportJob() = default;
    static std::shared_ptr<TZqDsImportJob> Start(Work work);
    void Run(const Source& source, const Work& work);
    bool Tell(qint64 done, qint64 total);

    mutable QMutex m_mutex;
    mutable QWaitCondition m_ended;
    State m_state = Running;
    Progress m_progress;
    std::shared_ptr<TCancelHandle> m_stop;
    QList<TZqDsImport::Row> m_rows;
    TZqDsImport::Outcome m_outcome;
    QString m_message;
};
