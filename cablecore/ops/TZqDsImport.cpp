/*
 * Reads a file of maintenance fees collected by an agency, checks each row as the fee desk would,
 * and saves the good rows as fee records with their standard items. RowChecker carries the
 * standards and the years already paid earlier in the file from row to row, so rows are checked in
 * file order. Save checks the rows again inside its transaction and saves nothing if any result
 * changed. TZqDsImportJob runs Load or Save on another thread with a connection of its own,
 * sharing progress, rows and the ending under m_mutex.
 */
#include "TZqDsImport.h"

#include "TDsLines.h"

#include "CableDb.h"
#include "DateFormats.h"
#include "TAmountCheck.h"
#include "TBesideWork.h"
#include "TCableStates.h"
#include "TCancelHandle.h"
#include "TDbTransaction.h"
#include "TDialect.h"
#include "TRefusal.h"
#include "TWhfRules.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// Written to SFFS and matched by ImportedBefore to recognise an earlier import.
const QString kWay = QStringLiteral("代收预转");
constexpr qsizetype kProgressStep = 500;
// The most changed rows that Save's refusal lists; any further ones show as one ellipsis line.
constexpr int kChangedShown = 20;

// Guards limits and saveHook, which any thread may set or read.
QMutex settingsMutex;
TZqDsImport::Limits limits;
std::function<void(TDBAction&)> saveHook;

// A null connection means the program's own CableDb().
TDBAction& DbOf(TDBAction* db)
{
    return db ? *db : CableDb();
}

// Reports every kProgressStep rows and at the end; false when the caller cancels.
bool Tick(const TZqDsImport::Progress& progress, qsizetype done, qsizetype total)
{
    // With 1200 rows, progress is called at 0, 500, 1000 and 1200; without a callback the work
    // always continues.
    return !progress || (done % kProgressStep != 0 && done != total) || progress(done, total);
}

// The rows of the file (TDsLines) under the limits in force; cancelled when `take` stops it.
bool ReadRows(QIODevice& in, QList<TZqDsImport::Row>* rows, QString* error, const TDsLines::Take& take)
{
    const bool read = TDsLines::Read(in, TZqDsImport::CurrentLimits(), rows, error, take);
    // A false result with no error text is reported with the cancel wording.
    if (!read && error->isEmpty())
        *error = TZqDsImport::kCancelled;
    return read;
}

// The check of one row after the rows before it, as the fee desk checks a maintenance fee.
class RowChecker
{
public:
    RowChecker(TDBAction& db, const QDate& today) : m_db(db), m_today(today) {}

    void Check(TZqDsImport::Row& row)
    {
        QStringList faults;
        // Every derived field is reset first, so a row checked again keeps nothing from an earlier
        // check.
        row.userId = 0;
        row.yhlb.clear();
        int paidYear = 0;
        {
            const auto user =
                m_db.Query(QStringLiteral("select YHGL_ID, YH_NAME, YHLB, STATE, ZT, LAST_SFYEAR from "
                                          "V_DEZU_YW_YHGL where YH_NO=?"),
                           {row.yhNo});
            // With no user, userId stays 0, and that skips the paid-year and standard checks
            // below.
            if (!user->next()) {
                faults << QStringLiteral("不存在该用户编号");
            } else {
                row.userId = user->value(0).toLongLong();
                row.yhlb = user->value(2).toString().trimmed();
                // Only the stored name is trimmed; row.yhName is compared as it stands.
                if (user->value(1).toString().trimmed() != row.yhName)
                    faults << QStringLiteral("用户名称与档案不符");
                const QString stateFault = TWhfRules::StateFault(user->value(3), user->value(4).toString());
                if (!stateFault.isEmpty())
                    faults << stateFault;
                paidYear = user->value(5).toInt();
            }
        }
        row.amount = Money();
        const QString amountFault = TAmountCheck::Fault(row.amountText, QStringLiteral("收费金额"),
                                                        TAmountCheck::Sign::Positive, &row.amount);
        if (!amountFault.isEmpty())
            faults << amountFault;
        row.date = DateFormats::ParseDate(row.dateText);
        // A date that does not parse and a date after today both count as undated.
        const bool dated = row.date.isValid() && row.date <= m_today;
        if (!dated)
            faults << QStringLiteral("收费日期不对");
        if (row.userId != 0 && dated) {
            // A collection pays the year of its date.
            const auto earlier = m_paidInFile.constFind(row.userId);
            // When LAST_SFYEAR is the row's year or later, the row is refused as already imported
            // if the same collection is stored, else as paid. Failing that, an earlier passing row
            // in this file for the user in that year or later refuses it, naming that line.
            if (paidYear >= row.date.year())
                faults << (ImportedBefore(row) ? QStringLiteral("已导入过该代收记录")
                                               : TWhfRules::PaidFault(paidYear));
            else if (earlier != m_paidInFile.cend() && earlier->year >= row.date.year())
                faults
                    << QStringLiteral("第%1行已收取该用户%2年的维护费").arg(earlier->line).arg(earlier->year);
        }
        // The amount must equal the total of the user category's standard exactly.
        if (row.userId != 0 && amountFault.isEmpty()) {
            const QList<TWhfRules::StandardItem>& items = Standard(row.yhlb);
            if (items.isEmpty())
                faults << QStringLiteral("用户类别“%1”没有维护费收费标准").arg(row.yhlb);
            else if (TWhfRules::Total(items) != row.amount)
                faults << QStringLiteral("收费金额%1元与维护费标准%2元不符")
                              .arg(row.amount.ToString(), TWhfRules::Total(items).ToString());
        }
        row.fault = faults.join(QStringLiteral("；"));
        // Only a passing row is recorded here, so a refused row never blocks a later one for the
        // same user.
        if (row.Good())
            m_paidInFile.insert(row.userId, {row.date.year(), row.line});
    }

    const QList<TWhfRules::StandardItem>& Standard(const QString& category)
    {
        // Caches each category's standard, empty lists included, so the view is read once per
        // category per checker. Save writes the very items its check compared.
        auto found = m_standards.find(category);
        if (found == m_standards.end())
            found = m_standards.insert(category, TWhfRules::Standard(m_db, category));
        return *found;
    }

private:
    // The same collection stored before by an import: the file, or this row of it, was
    // imported already.
    bool ImportedBefore(const TZqDsImport::Row& row)
    {
        // SFJE is rounded to fen in SQL so that it compares with Money::Fen.
        return m_db.Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD where YHID_SFRECORD=? and "
                                          "SF_DATE=? and SFFS=? and Yw_Type=? and round(SFJE*100,0)=?"),
                           {row.userId, DateFormats::DateText(row.date), kWay, TWhfRules::Word(),
                            row.amount.Fen()})
                   .toLongLong() > 0;
    }

    struct Paid
    {
        int year = 0;
        int line = 0;
    };
    TDBAction& m_db;
    QDate m_today;
    // The standard items per trimmed user category, filled by Standard.
    QHash<QString, QList<TWhfRules::StandardItem>> m_standards;
    // The last passing row per user: the year paid and its file line.
    QHash<qint64, Paid> m_paidInFile;
};

} // namespace

const QString TZqDsImport::kCancelled = QStringLiteral("已取消导入，没有保存任何代收记录。");

TZqDsImport::Limits TZqDsImport::CurrentLimits()
{
    QMutexLocker lock(&settingsMutex);
    return limits;
}

void TZqDsImport::SetLimits(const Limits& value)
{
    QMutexLocker lock(&settingsMutex);
    limits = value;
}

void TZqDsImport::SetSaveHook(std::function<void(TDBAction&)> hook)
{
    QMutexLocker lock(&settingsMutex);
    saveHook = std::move(hook);
}

bool TZqDsImport::Load(const QString& fileName, QList<Row>* rows, QString* error, const Progress& progress,
                       TDBAction* db)
{
    QFile file(fileName);
    // A device or a pipe has no end to read to (and opening a pipe waits for its writer).
    if (file.exists() && !QFileInfo(fileName).isFile()) {
        // Both early failures clear the rows before giving the reason.
        rows->clear();
        *error = QStringLiteral("导入文件不是普通文件：") + QFileInfo(fileName).fileName();
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        rows->clear();
        *error = QStringLiteral("不能打开导入文件：") + file.errorString();
        return false;
    }
    RowChecker checker(DbOf(db), QDate::currentDate());
    const qint64 size = file.size();
    qsizetype count = 0;
    // Each row is checked as soon as it is read. Every kProgressStep rows, progress is reported in
    // bytes read, and a false from the callback stops the read.
    const bool read = ReadRows(file, rows, error, [&](Row& row, qint64 bytesRead) {
        checker.Check(row);
        return ++count % kProgressStep != 0 || !progress || progress(bytesRead, size);
    });
    if (!read)
        return false;
    // A final report at full size; a cancel there clears the rows read so far.
    if (progress && !progress(size, size)) {
        rows->clear();
        *error = kCancelled;
        return false;
    }
    return true;
}

bool TZqDsImport::ReadText(const QByteArray& bytes, QList<Row>* rows, QString* error)
{
    // Parses bytes already in memory, with no checking and no progress.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadRows(buffer, rows, error, {});
}

bool TZqDsImport::Check(QList<Row>& rows, const QDate& today, const Progress& progress, TDBAction* db)
{
    RowChecker checker(DbOf(db), today);
    // A cancel returns false and leaves the later rows with their earlier results.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!Tick(progress, i, rows.size()))
            return false;
        checker.Check(rows[i]);
    }
    return Tick(progress, rows.size(), rows.size());
}

TZqDsImport::Outcome TZqDsImport::Save(QList<Row>& rows, const QString& clerk, const Progress& progress,
                                       TDBAction* given)
{
    // The recheck, the hook and the writes share one transaction; any throw before Commit leaves
    // nothing stored.
    TDBAction& db = DbOf(given);
    TDbTransaction transaction(&db);
    // The register may have changed since the rows were shown: they are checked again under
    // the write lock. The check is half the work and the writing the other half.
    const qsizetype total = 2 * rows.size();
    // The check runs on a copy so that the given rows' faults can be compared with the new ones.
    QList<Row> checked = rows;
    RowChecker checker(db, QDate::currentDate());
    for (qsizetype i = 0; i < checked.size(); ++i) {
        if (!Tick(progress, i, total))
            throw TRefusal(kCancelled);
        checker.Check(checked[i]);
    }
    QStringList changed;
    for (qsizetype i = 0; i < checked.size(); ++i) {
        const Row& now = checked.at(i);
        // A row counts as changed when its fault text differs, including a fault appearing or
        // clearing.
        if (now.fault != rows.at(i).fault)
            changed << QStringLiteral("第%1行 %2：%3")
                           .arg(now.line)
                           .arg(now.yhNo, now.Good() ? QStringLiteral("可以导入") : now.fault);
    }
    // The rechecked rows are handed back even when refusing, so the caller shows the current
    // results.
    rows = checked;
    if (!changed.isEmpty()) {
        const qsizetype count = changed.size();
        // With 25 changed rows, 20 are listed and then one ellipsis line follows, while the count
        // still says 25.
        if (count > kChangedShown)
            changed = changed.mid(0, kChangedShown) << QStringLiteral("……");
        throw TRefusal(QStringLiteral("保存前重新检查，%1 条代收记录的检查结果已改变，没有保存任何代收记录。"
                                      "请核对后再次保存：\n")
                           .arg(count) +
                       changed.join(u'\n'));
    }
    // The hook is copied under the lock and run outside it on the transaction's connection, after
    // the checks have passed.
    std::function<void(TDBAction&)> hook;
    {
        QMutexLocker lock(&settingsMutex);
        hook = saveHook;
    }
    if (hook)
        hook(db);

    Outcome outcome;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!Tick(progress, rows.size() + i, total))
            throw TRefusal(kCancelled);
        const Row& row = rows.at(i);
        if (!row.Good()) {
            outcome.refused << row;
            continue;
        }
        // The record key comes from the dialect's GetID, and the item keys come from AllocateKey
        // on the counter table.
        const qint64 record = db.GetDialect()
                                  ->GetID(QStringLiteral("SFRECORD_ID"), QStringLiteral("DEZU_YW_SFRECORD"))
                                  .toLongLong();
        db.Run(
            QStringLiteral("insert into DEZU_YW_SFRECORD (SFRECORD_ID,YHID_SFRECORD,SFJE,SFFS,SF_JBR,SF_DATE,"
                           "KP_FLAG,Yw_Type) values (?,?,?,?,?,?,?,?)"),
            {record, row.userId, row.amount.ToString(), kWay, clerk, DateFormats::DateText(row.date),
             int(TInvoicedFlag::None), TWhfRules::Word()});
        // The items of the standard, as the fee page seeds them.
        int xh = 0;
        // Items are numbered from 1 in the standard's order, with names cut to 30 characters and
        // reductions of 0.
        for (const TWhfRules::StandardItem& item : checker.Standard(row.yhlb)) {
            const qint64 key = db.AllocateKey(TZqADOConnection::TbIdCounter, QStringLiteral("DEZU_YW_SFJJ"),
                                              QStringLiteral("SFJJ_ID"));
            db.Run(
                QStringLiteral("insert into DEZU_YW_SFJJ (SFJJ_ID,SFID_SFJJ,YHID_SFJJ,XH_SFJJ,SFXM_SFJJ,YSJE,"
                               "JMJE,YWLB,JJ_JBR,SF_FLAG) values (?,?,?,?,?,?,0,?,?,?)"),
                {key, record, row.userId, ++xh, item.name.left(30), item.amount.ToString(), TWhfRules::Word(),
                 clerk, int(TFeeItemFlag::Open)});
        }
        ++outcome.imported;
    }
    // A cancel even at the final report throws and rolls back every row written.
    if (!Tick(progress, total, total))
        throw TRefusal(kCancelled);
    transaction.Commit();
    return outcome;
}

QString TZqDsImport::Report(const Outcome& outcome)
{
    // Each refused row is listed by file line, user number and fault.
    QString text = QStringLiteral("导入 %1 条代收记录。").arg(outcome.imported);
    if (outcome.refused.isEmpty())
        return text;
    text += QStringLiteral("\n%1 条没有导入：").arg(outcome.refused.size());
    for (const Row& row : outcome.refused)
        text += QStringLiteral("\n第%1行 %2：%3").arg(row.line).arg(row.yhNo, row.fault);
    return text;
}

// The work beside the window -----------------------------------------------------------------

TZqDsImportJob::~TZqDsImportJob() = default;

// Takes the source from the program's connection, the SQLite file or the connection string, so the
// work thread opens its own connection. The closure holds the job too, so it lives until the work
// ends.
std::shared_ptr<TZqDsImportJob> TZqDsImportJob::Start(Work work)
{
    TDBAction& program = CableDb();
    // A file found damaged takes no more writes; that is told here, in the window's thread.
    program.AwaitIntegrityCheck();
    Source source;
    if (program.CurrentEngine() == TZqADOConnection::SQLite)
        source.file = program.DatabaseFile();
    else
        source.connection = program.GetConnectionString();
    std::shared_ptr<TZqDsImportJob> job(new TZqDsImportJob);
    // Made before the work starts, so Cancel and Tell can use it at once.
    job->m_stop = TCancelHandle::Make();
    TBesideWork::Run([job, source, work = std::move(work)] { job->Run(source, work); });
    return job;
}

void TZqDsImportJob::Run(const Source& source, const Work& work)
{
    // Done unless the work, or an exception it throws, says otherwise.
    Ending ending{Done, {}};
    try {
        TDBAction db;
        if (!source.file.isEmpty()) {
            db.OpenBeside(source.file);
        } else {
            db.SetConnectionString(source.connection);
            db.SetApplySchemaOnOpen(false);
            db.Open();
        }
        ending = work(*this, db);
    } catch (const TRefusal& e) {
        // The cancel wording counts as Cancelled only when Cancel was called; otherwise it is a
        // refusal.
        ending = {e.Message() == TZqDsImport::kCancelled && m_stop->Cancelled() ? Cancelled : Refused,
                  e.Message()};
    } catch (const TDbError& e) {
        ending = {Failed, e.Message()};
    } catch (const std::exception& e) {
        ending = {Failed, QString::fromUtf8(e.what())};
    }
    // Told once the connection is closed: nothing of the work holds the file any more.
    QMutexLocker lock(&m_mutex);
    // The state and message are set together under m_mutex before the waiters are woken.
    std::tie(m_state, m_message) = ending;
    m_ended.wakeAll();
}

std::shared_ptr<TZqDsImportJob> TZqDsImportJob::Load(const QString& fileName)
{
    return Start([fileName](TZqDsImportJob& job, TDBAction& db) -> Ending {
        QList<TZqDsImport::Row> rows;
        QString error;
        const bool read = TZqDsImport::Load(
            fileName, &rows, &error, [&job](qint64 done, qint64 total) { return job.Tell(done, total); },
            &db);
        {
            QMutexLocker lock(&job.m_mutex);
            // The rows are handed to the job whatever the read gave.
            job.m_rows = std::move(rows);
        }
        if (read)
            return {Done, {}};
        // Only the cancel wording means Cancelled; every other error is a refusal.
        return {error == TZqDsImport::kCancelled ? Cancelled : Refused, error};
    });
}

std::shared_ptr<TZqDsImportJob> TZqDsImportJob::Save(const QList<TZqDsImport::Row>& given,
                                                     const QString& clerk)
{
    return Start([given, clerk](TZqDsImportJob& job, TDBAction& db) -> Ending {
        QList<TZqDsImport::Row> rows = given;
        // A refusal may have checked the rows again: the window shows them as they are now.
        const auto keep = qScopeGuard([&] {
            QMutexLocker lock(&job.m_mutex);
            job.m_rows = rows;
        });
        const TZqDsImport::Outcome outcome = TZqDsImport::Save(
            rows, clerk, [&job](qint64 done, qint64 total) { return job.Tell(done, total); }, &db);
        {
            QMutexLocker lock(&job.m_mutex);
            job.m_outcome = outcome;
        }
        return {Done, {}};
    });
}

bool TZqDsImportJob::Tell(qint64 done, qint64 total)
{
    // Called from the work thread; the answer tells the work whether to go on.
    QMutexLocker lock(&m_mutex);
    m_progress = {done, total};
    return !m_stop->Cancelled();
}

TZqDsImportJob::State TZqDsImportJob::CurrentState() const
{
    QMutexLocker lock(&m_mutex);
    return m_state;
}

TZqDsImportJob::Progress TZqDsImportJob::CurrentProgress() const
{
    QMutexLocker lock(&m_mutex);
    return m_progress;
}

void TZqDsImportJob::Cancel()
{
    m_stop->Cancel();
}

bool TZqDsImportJob::Wait(int ms) const
{
    QMutexLocker lock(&m_mutex);
    // Loops over wake-ups until the job leaves Running. It gives false only when the deadline
    // passes first.
    const QDeadlineTimer deadline(ms);
    while (m_state == Running) {
        if (!m_ended.wait(&m_mutex, deadline))
            return m_state != Running;
    }
    return true;
}

QList<TZqDsImport::Row> TZqDsImportJob::TakeRows()
{
    QMutexLocker lock(&m_mutex);
    // Hands the rows over and leaves the job's list empty, so a second call gets none.
    return std::exchange(m_rows, {});
}

TZqDsImport::Outcome TZqDsImportJob::Outcome() const
{
    QMutexLocker lock(&m_mutex);
    return m_outcome;
}

QString TZqDsImportJob::Message() const
{
    QMutexLocker lock(&m_mutex);
    return m_message;
}
