// opsdesk-bench: the program's own paths on a generated database, each beside the time the sqlite3
// command-line engine takes for the same statements on the same file.
//   opsdesk-bench --db file.db [--runs 5] [--results bench/results] [--sqlite3 sqlite3]
#include "DataSet.h"
#include "DataSetModel.h"
#include "MessageSeam.h"
#include "TBenchReport.h"
#include "TConnectionString.h"
#include "TDBAction.h"
#include "TDataGenerator.h"
#include "TDbError.h"
#include "TDbTransaction.h"
#include "TDialect.h"
#include "TEngineTimer.h"
#include "TFrameSf.h"
#include "TGridSqlSums.h"
#include "TIniFile.h"
#include "TModuleFrameBase.h"
#include "TPluginManager.h"
#include "TProgramStart.h"
#include "TReportBench.h"
#include "TStoredConnection.h"
#include "TUtils.h"
#include "TWhfRules.h"
#include "TZqDBGrid.h"
#include "TZqDezuSfApp.h"
#include "TZqDsImport.h"
#include "TZqModuleFrame.h"
#include "TZqRjgl.h"
#include "TZqSearchPanel.h"
#include "TZqTvTree.h"
#include "TZq_DataEntity_Jb.h"
#include "TfrmData_Warn.h"
#include "TfrmMain.h"
#include "TfrmXxzl.h"
#include "Tfrm_Rjgl.h"
#include "Tfrm_UserDj.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTime>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// The operator name chosen in the login window's combo box.
const QString kAdmin = QStringLiteral("admin");
const QString kAdminPassword = QStringLiteral("907140"); // the AdminPassword default
// The first login replaces the installed password by this one; the later runs log in with it.
const QString kBenchPassword = QStringLiteral("bench-own-1");
// AddList cuts the engine's statement to this many rows, so the engine's figure covers the same
// rows the program reads on opening.
constexpr int kFirstRows = 256; // rows a data set reads when it opens

double msSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Runs pending events and then deletes the objects scheduled with deleteLater. Closed windows are
// then gone before the next timing begins, and their cleanup does not fall into it.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Makes the next read as cold as the operator's first one: the program's reused answers are
// forgotten and, where this process may, the system's page cache is dropped. Tells which.
QString coldCache()
{
    // A change on the program's connection moves its data stamp, so no earlier answer is reused.
    if (CurDBAction) {
        // A temp table lives only on this connection, so the file gets no new table. Each call
        // adds one row to it.
        CurDBAction->ExecuteSQL(QStringLiteral("create temp table if not exists bench_cold (n integer)"));
        CurDBAction->ExecuteSQL(QStringLiteral("insert into bench_cold values (1)"));
    }
    ::sync();
    QFile drop(QStringLiteral("/proc/sys/vm/drop_caches"));
    // Writing "1" drops the page cache, which needs root rights. Otherwise the open or the write
    // fails and the cache stays. A full write returns 2, the two bytes.
    if (drop.open(QIODevice::WriteOnly) && drop.write("1\n") == 2) {
        drop.close();
        return QStringLiteral("page cache dropped");
    }
    return QStringLiteral("page cache kept (no right to drop it)");
}

// Peak resident memory of this process so far, in MB (VmHWM).
double peakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The line reads like "VmHWM:   123456 kB". The first field after the label is in kB, so
    // 123456 / 1024 gives about 120.6 MB.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    // -1 when /proc cannot be read or has no VmHWM line.
    return -1;
}

TBenchReport::Row peakMemoryRow(const QString& name)
{
    TBenchReport::Row row;
    row.name = name;
    row.unit = QStringLiteral("MB");
    // The MB figure goes into the milliseconds field and unit is set to MB, so the limit of 500
    // reads as 500 MB.
    row.oursMs = peakMemoryMb();
    row.limitMs = 500;
    row.engineWhat = QStringLiteral("(absolute limit)");
    return row;
}

// Waits until the count label and the footer sums of a module frame are known; the time waited,
// negative when they did not come within five minutes (a cold count of millions of rows).
double waitForFollowers(QWidget* frame)
{
    auto* count = frame->findChild<QLabel*>(QStringLiteral("lbNum"));
    auto* grid = frame->findChild<TZqDBGrid*>(QStringLiteral("DbgMain"));
    QElapsedTimer t;
    t.start();
    // The count label shows … while its count runs, and the grid reports footer sums still
    // pending. A frame lacking one of the two widgets waits only for the other.
    while ((count && count->text().contains(u'…')) || (grid && grid->FooterSumsPending())) {
        if (t.elapsed() > 300000)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    // The wait is counted from this call, so callers add the time already spent to get the time
    // from the click.
    return msSince(t);
}

// Waits until the search started in the bar has its first rows; false when it failed or took
// longer than two minutes.
bool waitForSearch(TZqSearchPanel* panel, DataSet* list)
{
    QElapsedTimer t;
    t.start();
    // The loop waits only while the panel is searching. If no search is running, it returns at
    // once with the list's Active state.
    while (panel->Searching()) {
        if (t.elapsed() > 120000) {
            // The search is cancelled so it does not keep running into the next measurement.
            panel->CancelSearch();
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return list->Active();
}

void copyTree(const QString& from, const QString& to)
{
    // Copies files only; each file's directory is made as it comes. A target that already exists
    // is left as it is, since QFile::copy refuses to overwrite.
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // from ends in a slash, so relativeFilePath gives the path below it and appending it to to
        // keeps the same layout.
        const QString target = to + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(source, target);
    }
}

// The lists measured where no list statement is configured yet, named after the module command.
const QList<QPair<QString, QString>>& standInLists()
{
    // These statements are used only when the main ini has no OUTLOOKSQL entry for the item, and
    // they are matched by the item's exact name.
    static const QList<QPair<QString, QString>> lists = {
        {QStringLiteral("新报装用户"), QStringLiteral("select * from V_DEZU_YW_YHGL where STATE=-3")},
        {QStringLiteral("派工管理"), QStringLiteral("select * from DEZU_YW_SGGL where STATE in (0,1)")},
        {QStringLiteral("用户档案管理"), QStringLiteral("select * from V_DEZU_YW_YHGL")},
        {QStringLiteral("报停管理"), QStringLiteral("select * from V_DEZU_YW_YHBG_HIS where BGLX='报停'")},
        {QStringLiteral("今日收费资料"),
         QStringLiteral("select * from V_DEZU_YW_SFRECORD where SF_DATE=date('now','localtime')")},
        {QStringLiteral("日结资料"), QStringLiteral("select * from DEZU_YW_RJGL")},
        {QStringLiteral("发票管理"), QStringLiteral("select * from DEZU_YW_FPGL")},
    };
    return lists;
}

// The navigation groups whose ini sections list the module items. MeasureLists and GroupOf search
// them in this order.
const QStringList kMainGroups = {QStringLiteral("用户业务"), QStringLiteral("变更业务"),
                                 QStringLiteral("收费业务"), QStringLiteral("其他业务")};

class Bench
{
public:
    // Run makes this path absolute. The measures never write to this file: the saves go to the
    // working copy beside it.
    QString database;
    // Timed runs per figure. Median and EngineMedian add one untimed warm-up, so each figure costs
    // runs+1 calls; main keeps this at 1 or more.
    int runs = 5;
    QString resultsDir;
    QString sqlite3 = QStringLiteral("sqlite3");
    // The parts to measure (all when empty): lists, searches, save, scroll, reminder, detail,
    // registration, collection, settlement, import, reports, fresh.
    QStringList only;

    int Run();

private:
    bool PrepareFolder();
    void MeasureStart();
    void MeasureFreshStart();
    void MeasureLists();
    void MeasureSearches();
    void MeasureFirstSaveWithListsOpen();
    void MeasureScrollToEnd();
    void MeasureReminder();
    // The module frame of the item, opened in the main window; null when it did not open.
    TZqModuleFrame* OpenFrame(const QString& item);
    QString GroupOf(const QString& item) const;
    void AddFollowers(const QString& name, double ms, const QStringList& statements, const QString& note);
    void MeasureDetail();
    void MeasureRegistration();
    void MeasureFeeCollection();
    void MeasureSettlement();
    void MeasureImport();
    void Write();

    // Median of `runs` timed calls after one untimed warm-up.
    double Median(const std::function<double()>& once);
    // Median over the runs of the engine's summed time for the statements; negative on failure.
    double EngineMedian(const QStringList& statements, QString* error = nullptr, int times = -1);
    // A list's or search's first screen beside the engine's first rows of the same statement.
    void AddList(const QString& name, double ours, const QString& sql, const QString& note,
                 double limitMs = 500);
    void AddSave(const QString& name, double ours, const QString& failure, const QString& note);
    // The clerk takes exactly what is due, with an invoice when a number is given, and saves;
    // false with the message shown.
    bool PayInFull(TFrameSf* frame, const QString& invoiceNo, QString* failure);
    // A maintenance fee collected in full from the next active subscriber after *subscriber (which
    // becomes that subscriber); the time of the save, negative on failure.
    double CollectFee(QWidget* host, qint64* subscriber, QString* failure);

    // The program folder for the whole run, removed together with the Bench object.
    QTemporaryDir m_folder;
    // The working copy, the database path plus ".bench". PrepareFolder makes it and Run removes it
    // with its side files at the end.
    QString m_work;
    // Once PrepareFolder installs it, this receives the program's messages and dialogs. The
    // measures set its dialogHandler to answer the dialogs and read LastText as the failure text.
    RecordingMessageSeam m_seam;
    // The password for the next login. It becomes kBenchPassword once the first login's
    // new-password dialog is accepted.
    QString m_password = kAdminPassword;
    std::unique_ptr<TEngineTimer> m_engine;
    std::unique_ptr<TProgramStart> m_program;
    TBenchReport m_report;
    QStringList m_context;
    qint64 m_subscribers = 0;
    // QPointer, so a list deleted with its window reads as null instead of dangling.
    // MeasureFirstSaveWithListsOpen fills it and MeasureScrollToEnd reads it, so the scroll
    // measures nothing unless save ran first.
    QList<QPointer<DataSet>> m_bigLists; // module lists kept open for the save and the scroll
};

// Call 0 is the warm-up and is dropped. Any negative result ends the series at once and gives -1.
// With runs 3 and results 9, 5, 4, 6, the median is taken over 5, 4 and 6, which is 5.
double Bench::Median(const std::function<double()>& once)
{
    QList<double> times;
    for (int i = 0; i <= runs; ++i) {
        const double ms = once();
        if (ms < 0)
            return -1;
        if (i > 0)
            times << ms;
    }
    return TBenchReport::Median(times);
}

double Bench::EngineMedian(const QStringList& statements, QString* error, int times)
{
    QList<double> sums;
    // A negative times means runs. 0 means a single call whose result is kept, for cold figures
    // that a warm-up would spoil.
    const int n = times < 0 ? runs : times;
    for (int i = 0; i <= n; ++i) {
        const QList<double> t = m_engine->Time(statements, error);
        // Any engine failure makes the whole figure -1, and the message stays in *error when one
        // was given.
        if (t.isEmpty())
            return -1;
        double sum = 0;
        for (double v : t)
            sum += v;
        // With n 0 the only call is kept, because there is no warm-up to drop.
        if (i > 0 || n == 0)
            sums << sum;
    }
    return TBenchReport::Median(sums);
}

bool Bench::PrepareFolder()
{
    // A program folder of its own: the built program's configuration and plug-ins, a settings file
    // without secrets (the administrator keeps its default password), and a working copy of the
    // database so that the saves measured leave the generated file as it was.
    const QString bin = QCoreApplication::applicationDirPath() + u'/';
    const QString root = m_folder.path() + u'/';
    for (const QString& sub : {QStringLiteral("Config"), QStringLiteral("Sys"), QStringLiteral("schema"),
                               QStringLiteral("Plugin")})
        copyTree(bin + sub + u'/', root + sub + u'/');
    // The plug-ins find the libraries they need in the folder above theirs, as installed.
    for (const QFileInfo& library : QDir(bin).entryInfoList({QStringLiteral("lib*.so*")}, QDir::Files)) {
        // Symbolic links rather than copies, so the plug-ins load the libraries of this very
        // build.
        if (!QFile::link(library.absoluteFilePath(), root + library.fileName())) {
            std::fprintf(stderr, "cannot link %s\n", qPrintable(library.fileName()));
            return false;
        }
    }
    // The settings file named here lies inside the temporary folder, so it goes away with the
    // folder.
    qputenv("OPSDESK_SETTINGS_FILE", QFile::encodeName(root + QStringLiteral("settings.ini")));
    TUtils::SetProgramRoot(m_folder.path());
    // From here on the program's messages and dialogs go to m_seam; Run uninstalls it at the end.
    Msg::Install(&m_seam);

    m_work = QFileInfo(database).absoluteFilePath() + QStringLiteral(".bench");
    // A leftover work copy and its side files from an earlier run are removed first, because
    // QFile::copy does not overwrite.
    TDataGenerator::RemoveDatabase(m_work);
    if (!QFile::copy(database, m_work)) {
        std::fprintf(stderr, "cannot copy %s to %s\n", qPrintable(database), qPrintable(m_work));
        return false;
    }
    // The stored connection points the program at the work copy, and the engine timer opens that
    // same file, so both measure the same data.
    if (!TStoredConnection::Store(QStringLiteral("SQLite"), TConnectionString::Embedded(m_work))) {
        std::fprintf(stderr, "cannot store the connection\n");
        return false;
    }
    // Search keys of the bench's own, so that the search bar is measured whatever the modules define.
    TIniFile search(root + QStringLiteral("Config/Search.ini"));
    // Autosave is off, so the six entries are written together by UpdateFile.
    search.SetAutoSave(false);
    // The 数据库定义 section names the view each bench key searches. Each key's own section maps a
    // caption to field$type, and these are the captions MeasureSearches falls back to.
    search.WriteString(QStringLiteral("数据库定义"), QStringLiteral("基准_用户"),
                       QStringLiteral("V_DEZU_YW_YHGL"));
    search.WriteString(QStringLiteral("数据库定义"), QStringLiteral("基准_收费"),
                       QStringLiteral("V_DEZU_YW_SFRECORD"));
    search.WriteString(QStringLiteral("基准_用户"), QStringLiteral("用户编号"),
                       QStringLiteral("YH_NO$STRING"));
    search.WriteString(QStringLiteral("基准_用户"), QStringLiteral("用户名称"),
                       QStringLiteral("YH_NAME$STRING"));
    search.WriteString(QStringLiteral("基准_用户"), QStringLiteral("报装日期"),
                       QStringLiteral("BZ_DATE$DATE"));
    search.WriteString(QStringLiteral("基准_收费"), QStringLiteral("收费日期"),
                       QStringLiteral("SF_DATE$DATE"));
    search.UpdateFile();
    return true;
}

void Bench::MeasureStart()
{
    QString failure;
    QList<double> all;
    // Every call, the warm-up included, starts the whole program again. all collects every elapsed
    // time, so all.constFirst() is the very first start on the fresh copy.
    const double ms = Median([this, &failure, &all]() -> double {
        // The check of the file read beside the work finishes before the program closes, as in a
        // working session; a start after a session cut short reads the file first.
        if (m_program && CurDBAction && CurDBAction->IntegrityCheck()) {
            QElapsedTimer waited;
            waited.start();
            // The wait lasts up to 30 minutes, polling every 50 ms, and happens before t starts,
            // so it is never timed.
            while (!CurDBAction->IntegrityCheck()->Finished() && waited.elapsed() < 1800000)
                QThread::msleep(50);
        }
        // The previous program is destroyed and its deferred deletes run before the clock starts.
        m_program.reset();
        settle();
        m_seam.Clear();
        // The first login uses the installed password, after which the program asks for a new one.
        // The handler fills that in and keeps it for the later logins. Any dialog other than these
        // two is rejected.
        m_seam.dialogHandler = [this](QDialog* dialog) {
            if (dialog->objectName() == QStringLiteral("frmNewPassword")) {
                for (const char* name : {"edNewPassword", "edConfirmPassword"})
                    dialog->findChild<QLineEdit*>(QLatin1String(name))->setText(kBenchPassword);
                dialog->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
                if (dialog->result() == QDialog::Accepted)
                    m_password = kBenchPassword;
                // The dialog's own result is returned, so a refused password leaves m_password as
                // it was.
                return dialog->result();
            }
            if (dialog->objectName() != QStringLiteral("frmLogin"))
                return int(QDialog::Rejected);
            dialog->findChild<QComboBox*>(QStringLiteral("cbCzyName"))->setCurrentText(kAdmin);
            dialog->findChild<QLineEdit*>(QStringLiteral("edPassword"))->setText(m_password);
            dialog->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
            return dialog->result();
        };
        QElapsedTimer t;
        t.start();
        auto program = std::make_unique<TProgramStart>();
        // On failure the last message and the names of the dialogs shown go into the note, and -1
        // ends the Median series.
        if (!program->Start()) {
            failure = m_seam.LastText() + u' ' + m_seam.dialogsShown.join(u',');
            return -1;
        }
        settle();
        // repaint paints at once, so the time includes the main window's first paint.
        program->MainWindow()->repaint();
        const double elapsed = msSince(t);
        // The program is kept running for the measures that follow; the next call replaces it.
        m_program = std::move(program);
        all << elapsed;
        return elapsed;
    });
    if (!all.isEmpty()) {
        // The first start on the copied register has no record of a clean close: the operator
        // waits for the check of the whole file, as after a crash.
        TBenchReport::Row first;
        first.name = QStringLiteral("first start-up on the register as copied (the whole file checked)");
        first.oursMs = all.constFirst();
        first.engineWhat = QStringLiteral("PRAGMA quick_check");
        // quick_check runs once and is kept (times 0), set beside the first start, which checks
        // the whole file.
        first.engineMs = EngineMedian({QStringLiteral("PRAGMA quick_check")}, nullptr, 0);
        first.note = QStringLiteral("connection, check window, login and main window; one run");
        m_report.Add(first);
    }
    TBenchReport::Row row;
    row.name = QStringLiteral("start-up: connection, login, main window with navigation and plug-ins");
    row.oursMs = ms;
    // A target rather than a limit, while Run's exit status comes only from OverLimit and Failed.
    row.targetMs = 1000;
    row.engineWhat = QStringLiteral("(no single statement)");
    row.failed = ms < 0;
    if (ms < 0)
        row.note = QStringLiteral("start failed: ") + failure;
    else if (m_program)
        row.note = QStringLiteral("%1 plug-in(s) loaded; start module opened")
                       .arg(m_program->MainWindow()->PluginManager()->LoadedLibraries().size());
    m_report.Add(row);
}

void Bench::MeasureFreshStart()
{
    // A new process each run, as the operator starts the program: loading the libraries, the
    // connection and the schema check, up to the login window.
    QList<double> times;
    QString failure;
    // There is no warm-up here: each run is a new process, timed from the start call until its
    // output says login-window.
    for (int i = 0; i < runs; ++i) {
        QProcess probe;
        probe.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer t;
        t.start();
        // The child is this same executable. main sends --probe-start with the folder to
        // probeStart.
        probe.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--probe-start"), m_folder.path()});
        bool shown = false;
        // Output is read as it arrives. Thirty seconds of silence, or the child's exit, ends the
        // loop without the marker.
        while (probe.waitForReadyRead(30000)) {
            if (probe.readAllStandardOutput().contains("login-window")) {
                shown = true;
                break;
            }
        }
        const double ms = msSince(t);
        // probeStart ends the child with _Exit right after the marker, so this wait is normally
        // short.
        probe.waitForFinished(10000);
        if (!shown) {
            // The first 200 characters of the child's standard error are kept. One failure stops
            // the series and marks the row failed.
            failure = QString::fromUtf8(probe.readAllStandardError()).left(200);
            break;
        }
        times << ms;
    }
    TBenchReport::Row row;
    row.name = QStringLiteral("start-up in a fresh process, to the login window");
    row.oursMs = failure.isEmpty() ? TBenchReport::Median(times) : -1;
    row.limitMs = 500;
    row.engineWhat = QStringLiteral("(absolute limit)");
    row.failed = !failure.isEmpty();
    row.note = failure.isEmpty() ? QStringLiteral("%1 runs, no warm-up").arg(times.size())
                                 : QStringLiteral("failed: ") + failure;
    m_report.Add(row);
}

void Bench::AddFollowers(const QString& name, double ms, const QStringList& statements, const QString& note)
{
    TBenchReport::Row row;
    row.name = name;
    row.oursMs = ms;
    QString error;
    // The operator's figure is the first, cold one; the engine's is taken as cold, once.
    coldCache();
    // times 0: one run, kept, with no warm-up.
    row.engineMs = EngineMedian(statements, &error, 0);
    row.engineWhat = QStringLiteral("the count%1, cold")
                         .arg(statements.size() > 1 ? QStringLiteral(" + footer sums") : QString());
    if (row.engineMs >= 0)
        row.targetMs = 2 * row.engineMs + 100;
    row.note = note + (error.isEmpty() ? QString() : QStringLiteral("; engine: ") + error);
    m_report.Add(row);
}

void Bench::AddList(const QString& name, double ours, const QString& sql, const QString& note, double limitMs)
{
    QString error;
    TBenchReport::Row row;
    row.name = name;
    row.oursMs = ours;
    // The engine's figure is the median for the first kFirstRows rows. The full statement is timed
    // once and appears only in engineWhat.
    row.engineMs = EngineMedian({TEngineTimer::FirstRows(sql, kFirstRows)}, &error);
    const double full = EngineMedian({sql}, nullptr, 0);
    row.engineWhat =
        QStringLiteral("first %1 rows (full statement: %2)").arg(kFirstRows).arg(TBenchReport::Ms(full));
    if (row.engineMs >= 0)
        row.targetMs = 1.5 * row.engineMs + 50;
    row.limitMs = limitMs;
    row.note = note + (error.isEmpty() ? QString() : QStringLiteral("; engine: ") + error);
    m_report.Add(row);
}

void Bench::AddSave(const QString& name, double ours, const QString& failure, const QString& note)
{
    TBenchReport::Row row;
    row.name = name;
    row.oursMs = ours;
    // Saves have a fixed 50 ms target and no engine figure.
    row.targetMs = 50;
    row.engineWhat = QStringLiteral("(absolute target)");
    row.failed = ours < 0;
    row.note = ours < 0 ? QStringLiteral("failed: ") + failure : note;
    m_report.Add(row);
}

double Bench::CollectFee(QWidget* host, qint64* subscriber, QString* failure)
{
    DataSet user(CurDBAction, nullptr);
    // Takes the next active subscriber (STATE 1) whose key is above *subscriber. Successive calls
    // thus walk the register by key, and no subscriber is charged twice in one series.
    CurDBAction->SelectDataSet(QStringLiteral("select YHGL_ID, YH_NAME, YHLB, YE from DEZU_YW_YHGL "
                                              "where STATE=1 and YHGL_ID>? order by YHGL_ID limit 1"),
                               {*subscriber}, &user);
    // -1 when no active subscriber is left past *subscriber, which then stays unchanged.
    if (user.IsEmpty())
        return -1;
    *subscriber = user.Value(QStringLiteral("YHGL_ID")).toLongLong();
    // The frame is owned here and destroyed when the call returns.
    std::unique_ptr<TFrameSf> frame(TFrameSf::FrameShow(host, faAdd));
    frame->InitShow(QStringLiteral("收取维护费"), QString::number(*subscriber),
                    user.Value(QStringLiteral("YHLB")).toString(),
                    user.Value(QStringLiteral("YH_NAME")).toString(),
                    user.Value(QStringLiteral("YE")).toString());
    // The data set is closed before the clock starts, so only the payment and save are timed.
    user.Close();
    QElapsedTimer t;
    t.start();
    if (!PayInFull(frame.get(), QString(), failure))
        return -1;
    return msSince(t);
}

bool Bench::PayInFull(TFrameSf* frame, const QString& invoiceNo, QString* failure)
{
    // An empty invoiceNo unticks the invoice box.
    frame->InvoiceBox()->setChecked(!invoiceNo.isEmpty());
    frame->InvoiceNoEdit()->setText(invoiceNo);
    // The paid field gets exactly the text of the actual field, and CalcSfJe runs before SaveData.
    frame->PaidEdit()->setText(frame->ActualEdit()->text());
    frame->CalcSfJe();
    if (frame->SaveData())
        return true;
    *failure = m_seam.LastText();
    return false;
}

void Bench::MeasureLists()
{
    TfrmMain* main = m_program ? m_program->MainWindow() : nullptr;
    const TIniFile ini(TUtils::MainIni());
    // Items are gathered group by group in kMainGroups order, so an item listed under two groups
    // is measured twice.
    QList<QPair<QString, QString>> items; // group, item
    for (const QString& group : kMainGroups) {
        for (const QString& item : ini.ReadSection(group))
            items.append({group, item});
    }
    for (const auto& [group, item] : items) {
        QString sql = ini.ReadString(QStringLiteral("OUTLOOKSQL"), item).trimmed();
        QString note;
        // An item without an OUTLOOKSQL statement takes the fixed statement of the same name. One
        // with neither gets a gap row and no time.
        if (sql.isEmpty()) {
            for (const auto& [name, standIn] : standInLists()) {
                if (name == item)
                    sql = standIn;
            }
            if (sql.isEmpty()) {
                m_report.AddGap(QStringLiteral("list ") + item,
                                QStringLiteral("no OUTLOOKSQL statement yet"));
                continue;
            }
            note = QStringLiteral("stand-in statement (no OUTLOOKSQL entry yet)");
        }

        // Through the module frame when its plug-in is built.
        double ms = -1;
        bool viaFrame = false;
        TZqDBGrid* grid = nullptr;
        // The count statement is always a follower. Footer sums join it only when the grid has sum
        // fields and the item's DGFOOTER entry is Y.
        QStringList followers{DataSet::CountStatement(sql)};
        double followMs = -1;
        QString coldNote;
        // The frame is used only when the program is running and the item names a plug-in in the
        // 插件名称 section. Otherwise the list is timed without a frame.
        if (main && !ini.ReadString(QStringLiteral("插件名称"), item).isEmpty()) {
            QList<double> waited;
            ms = Median([&]() -> double {
                main->OpenModule(QString(), QString()); // the item opened last would not open again
                settle();
                // Only the first call, the warm-up, runs cold, and its follower time is the one
                // reported.
                if (waited.isEmpty())
                    coldNote = coldCache();
                QElapsedTimer t;
                t.start();
                TZqModuleFrame* frame = OpenFrame(item);
                auto* list = frame ? frame->adoQmain() : nullptr;
                grid = frame ? frame->DbgMain() : nullptr;
                // A frame that did not open, a missing grid or an inactive list fails the whole
                // series.
                if (!list || !grid || !list->Active())
                    return -1;
                // The first screen: the rows painted, the count and the sums still on their way.
                QCoreApplication::sendPostedEvents();
                grid->viewport()->repaint();
                const double shown = msSince(t);
                const double wait = waitForFollowers(frame);
                // A follower timeout is kept as -1 in waited.
                waited << (wait < 0 ? -1 : shown + wait);
                return shown;
            });
            if (ms >= 0 && grid) {
                followMs = waited.first(); // the first opening, on a cold cache
                const QStringList fields = TGridSqlSums::SumFields(*grid);
                if (!fields.isEmpty() &&
                    ini.ReadString(QStringLiteral("DGFOOTER"), item) == QStringLiteral("Y"))
                    followers << TGridSqlSums::Statement({sql, {}}, fields, true).Text;
            }
            viaFrame = ms >= 0;
            if (!viaFrame) {
                m_report.AddFailure(QStringLiteral("list ") + item,
                                    QStringLiteral("its module window or its list did not open"));
                continue;
            }
        }
        // This branch runs only when no frame was tried. A frame that was tried and failed has
        // already moved on to the next item.
        if (!viaFrame) {
            // The frame's own parts: the list query into its grid model.
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            DataSet list(CurDBAction, nullptr);
            DataSetModel model(&list);
            auto* grid = new TZqDBGrid(&window);
            grid->setModel(&model);
            layout->addWidget(grid);
            window.resize(1200, 800);
            window.show();
            settle();
            // Each call closes the list and selects it again. The grid stays on the same model, so
            // the time covers reading, the model update and the first paint.
            ms = Median([&]() -> double {
                list.Close();
                settle();
                QElapsedTimer t;
                t.start();
                CurDBAction->SelectDataSet(sql, &list);
                QCoreApplication::sendPostedEvents();
                grid->viewport()->repaint();
                return msSince(t);
            });
            // note may already name the fixed statement, and the parts are joined with a
            // semicolon.
            note += QString(note.isEmpty() ? "" : "; ") +
                    QStringLiteral("module frame not available: data set and grid model alone");
        } else {
            note += QString(note.isEmpty() ? "" : "; ") + QStringLiteral("through the module frame");
        }
        AddList(QStringLiteral("list ") + item, ms, sql, note);
        if (viaFrame)
            AddFollowers(QStringLiteral("list ") + item +
                             QStringLiteral(": count label and footer sums known"),
                         followMs, followers, QStringLiteral("from the first opening; ") + coldNote);
    }
}

TZqModuleFrame* Bench::OpenFrame(const QString& item)
{
    TfrmMain* main = m_program ? m_program->MainWindow() : nullptr;
    if (!main)
        return nullptr;
    // Opens the item under its group, as the navigation would. The frame is then found among the
    // client panel's children by being visible and having a Hint equal to the item, so a hidden
    // frame is not taken.
    main->OpenModule(GroupOf(item), item);
    for (TZqModuleFrame* frame : main->ClientPanel()->findChildren<TZqModuleFrame*>()) {
        if (frame->isVisible() && frame->Hint() == item)
            return frame;
    }
    // null when no visible frame matched.
    return nullptr;
}

QString Bench::GroupOf(const QString& item) const
{
    // Reads the main ini on each call. An item in no group gives an empty group name.
    const TIniFile ini(TUtils::MainIni());
    for (const QString& group : kMainGroups) {
        if (ini.ReadSection(group).contains(item))
            return group;
    }
    return QString();
}

void Bench::MeasureSearches()
{
    const QDate today = QDate::currentDate();
    // The number of the middle subscriber by count, so 200000 subscribers give the 100000th. It is
    // never below the first, so an empty register still gives a number.
    const QString number = TDataGenerator::SubscriberNo(std::max<qint64>(1, m_subscribers / 2));
    struct Case
    {
        QString name;
        QString key; // the module whose window searches; the bench's own fields where it has none
        QString field;
        QString value;
        // Dates are invalid unless the case is a range search, the limit is 500 unless given, and
        // fuzzy is off unless set.
        QDate from = {};
        QDate to = {};
        double limitMs = 500;
        bool fuzzy = false;
    };
    const QString users = QStringLiteral("用户档案管理");
    const QString fees = QStringLiteral("今日收费资料");
    // A case with a from date uses the 包含于 expression and the two date edits; the others type
    // their value.
    const QList<Case> cases = {
        {QStringLiteral("search subscriber number"), users, QStringLiteral("用户编号"), number},
        {QStringLiteral("search name prefix 张"), users, QStringLiteral("用户名称"), QStringLiteral("张")},
        {QStringLiteral("search telephone prefix 1381"), users, QStringLiteral("联系电话"),
         QStringLiteral("1381")},
        {QStringLiteral("search installation date range (one month)"), users, QStringLiteral("报装日期"),
         QString(), today.addYears(-4), today.addYears(-4).addMonths(1)},
        {QStringLiteral("search fee date range (last month)"), fees, QStringLiteral("收费日期"), QString(),
         today.addMonths(-1), today, 100},
        {QStringLiteral("search fee records by clerk"), fees, QStringLiteral("收费人"),
         QStringLiteral("王丽"), QDate(), QDate(), 100},
        {QStringLiteral("search fee records by subscriber number"), fees, QStringLiteral("用户编号"), number,
         QDate(), QDate(), 100},
        {QStringLiteral("search fee records by subscriber name"), fees, QStringLiteral("用户名称"),
         QStringLiteral("张"), QDate(), QDate(), 100},
        {QStringLiteral("search fee records by business type 收取维护费"), fees, QStringLiteral("业务类型"),
         QStringLiteral("收取维护费")},
        {QStringLiteral("search fee records by subscriber name containing 张 (模糊)"), fees,
         QStringLiteral("用户名称"), QStringLiteral("张"), QDate(), QDate(), 500, true},
        {QStringLiteral("search address containing 12栋 (模糊)"), users, QStringLiteral("报装地址"),
         QStringLiteral("12栋"), QDate(), QDate(), 500, true},
    };
    const TSearchDefinitions definitions;
    for (const Case& c : cases) {
        TZqModuleFrame* frame = OpenFrame(c.key);
        if (!frame) {
            m_report.AddFailure(c.name, QStringLiteral("the module window %1 did not open").arg(c.key));
            continue;
        }
        TZqSearchPanel* panel = frame->ZqSearchPanel1();
        // A field missing from the module's own definitions is searched through the bench's key
        // written in PrepareFolder. The panel is switched back to the module's table after the
        // case.
        const bool own = !definitions.Captions(c.key).contains(c.field);
        if (own) {
            panel->SetTableName(c.key == users ? QStringLiteral("基准_用户") : QStringLiteral("基准_收费"));
            panel->Init();
        }
        panel->CBFieldName()->setCurrentText(c.field);
        panel->Mistiness()->setChecked(c.fuzzy);
        if (c.from.isValid()) {
            panel->CBExpresstion()->setCurrentText(QStringLiteral("包含于"));
            panel->DateStart()->setDate(c.from);
            panel->DateEnd()->setDate(c.to);
        } else {
            panel->SearchParam()->setText(c.value);
        }
        // PreSearch gives the statement and parameters the search button will run. An empty text
        // means the panel refused the input and left a message.
        const SqlStatement statement = panel->PreSearch();
        if (statement.Text.isEmpty()) {
            m_report.AddFailure(c.name,
                                QStringLiteral("the search bar gave no statement: ") + m_seam.LastText());
            continue;
        }
        DataSet* list = frame->adoQmain();
        TZqDBGrid* grid = frame->DbgMain();
        QList<double> waited;
        QString coldNote;
        // Each call closes the list and searches again. Only the first call, the warm-up, runs on
        // a cold cache, and it gives the follower time.
        const double ms = Median([&]() -> double {
            list->Close();
            settle();
            if (waited.isEmpty())
                coldNote = coldCache();
            QElapsedTimer t;
            t.start();
            panel->SearchButton()->click(); // the search, then the frame's layout and footer again
            if (!waitForSearch(panel, list))
                return -1;
            QCoreApplication::sendPostedEvents();
            grid->viewport()->repaint();
            const double shown = msSince(t);
            const double wait = waitForFollowers(frame);
            waited << (wait < 0 ? -1 : shown + wait);
            return shown;
        });
        // The engine runs the panel's own statement, with its parameters inlined.
        const QString sql = TEngineTimer::Inline(statement.Text, statement.Params);
        AddList(
            c.name, ms, sql,
            QStringLiteral("search bar of the %1 window (%2); %3 rows")
                .arg(c.key, own ? QStringLiteral("the bench's search key") : QStringLiteral("its own field"))
                .arg(list->RecordCount()),
            c.limitMs);
        if (ms >= 0) {
            QStringList followers{DataSet::CountStatement(sql)};
            const QStringList fields = TGridSqlSums::SumFields(*grid);
            // Footer sums count as followers only when the grid has sum fields and shows a footer
            // row.
            if (!fields.isEmpty() && grid->FooterRowCount() > 0)
                followers << TGridSqlSums::Statement({sql, {}}, fields, true).Text;
            AddFollowers(c.name + QStringLiteral(": count label and footer sums known"), waited.first(),
                         followers, QStringLiteral("from the first search of its kind; ") + coldNote);
        }
        if (own) {
            panel->SetTableName(c.key);
            panel->Init();
        }
    }
}

void Bench::MeasureFirstSaveWithListsOpen()
{
    // The biggest lists open in their windows and read half-way, as an operator leaves them; then
    // the first fee collection of the process. No save runs before it. (The invoice list shares its
    // window with the fee records: the clerk's fee records are the bigger list.)
    const QList<QPair<QString, QString>> lists = {
        {QStringLiteral("用户档案管理"), QString()},
        {QStringLiteral("派工管理"), QString()},
        {QStringLiteral("今日收费资料"), QStringLiteral("收费人")},
    };
    for (const auto& [item, clerkField] : lists) {
        TZqModuleFrame* frame = OpenFrame(item);
        // A window that did not open, or whose list is not active, is left out without a row of
        // its own.
        if (!frame || !frame->adoQmain()->Active())
            continue;
        if (!clerkField.isEmpty()) {
            // All the fee records of one clerk: the biggest fee list an operator opens.
            TZqSearchPanel* panel = frame->ZqSearchPanel1();
            panel->CBFieldName()->setCurrentText(clerkField);
            panel->SearchParam()->setText(QStringLiteral("王丽"));
            panel->SearchButton()->click();
            // Waits up to two minutes for the clerk search. Its result is not checked, so a failed
            // search leaves whatever list is active.
            waitForSearch(panel, frame->adoQmain());
        }
        DataSet* list = frame->adoQmain();
        auto* model = frame->DbgMain()->model();
        // Half the rows, capped at 200000, read in blocks of 4096. About 150000 of 300000 records
        // get read, and a list of 600000 stops near 200000.
        const int half = std::min(list->RecordCount() / 2, 200000);
        while (list->FetchedCount() < half && !list->AllFetched())
            list->FetchMore(4096);
        // Scrolls the grid to the last row read, where an operator would leave it.
        frame->DbgMain()->scrollTo(model->index(model->rowCount() - 1, 0));
        settle();
        // contains keeps a list from being added twice, in case two items share one list.
        if (!m_bigLists.contains(list))
            m_bigLists << list;
    }
    QStringList opened;
    QList<qint64> readBefore;
    for (const QPointer<DataSet>& list : std::as_const(m_bigLists)) {
        // Rows read so far, so the rows read during the save are the difference measured
        // afterwards.
        readBefore << list->RowsRead();
        opened << QStringLiteral("%1 (%2 of %3 rows read)")
                      .arg(qobject_cast<TZqModuleFrame*>(list->parent())
                               ? qobject_cast<TZqModuleFrame*>(list->parent())->Hint()
                               : QString())
                      .arg(list->FetchedCount())
                      .arg(list->RecordCount());
    }
    QWidget host;
    QString failure;
    // Starts a fifth of the way in by count, apart from the third at which MeasureFeeCollection
    // starts.
    qint64 subscriber = std::max<qint64>(1, m_subscribers / 5);
    const double ms = CollectFee(&host, &subscriber, &failure);
    qint64 readDuring = 0;
    for (int i = 0; i < m_bigLists.size(); ++i)
        readDuring += m_bigLists.at(i) ? m_bigLists.at(i)->RowsRead() - readBefore.at(i) : 0;
    TBenchReport::Row row;
    row.name = QStringLiteral("first save of the process with the biggest lists open (fee collection)");
    row.oursMs = ms;
    // A single run, so this is the cold first save, held to an absolute 50 ms.
    row.limitMs = 50;
    row.engineWhat = QStringLiteral("(absolute limit)");
    row.note = ms < 0
                   ? QStringLiteral("failed: ") + failure
                   : QStringLiteral("one run, no warm-up; open: %1; rows the lists read during the save: %2")
                         .arg(opened.join(QStringLiteral(", ")))
                         .arg(readDuring);
    m_report.Add(row);
}

void Bench::MeasureScrollToEnd()
{
    // Every big list read to its end as a grid scrolls: the rows held stay a few pages.
    QStringList notes;
    QElapsedTimer t;
    t.start();
    for (const QPointer<DataSet>& list : std::as_const(m_bigLists)) {
        if (!list || !list->Active())
            continue;
        // A model is put over each list while it is read, as a grid would. Blocks are 4096 rows
        // once the model has rows and 256 before that.
        DataSetModel model(list);
        while (!list->AllFetched())
            list->FetchMore(model.rowCount() > 0 ? 4096 : 256);
        // The rows read and the rows held for each list go into the note.
        notes << QStringLiteral("%1 rows, %2 held").arg(list->FetchedCount()).arg(list->RowsKept());
    }
    TBenchReport::Row row =
        peakMemoryRow(QStringLiteral("peak memory with the big lists scrolled to their end"));
    row.note = QStringLiteral("scrolling took %1 ms: %2")
                   .arg(TBenchReport::Ms(msSince(t)), notes.join(QStringLiteral("; ")));
    m_report.Add(row);
}

void Bench::MeasureReminder()
{
    // 数据管理 → 提醒资料: the window opens on its start-up reminder. Timed from the click to the
    // window painted and answering, to its first rows painted, and to its count.
    const TIniFile tips(TfrmData_Warn::DbTipsFile());
    // The start-up reminder's item comes from the 开始启动 section and its statement from OUTLOOKSQL
    // in the tips file. A missing item or statement gives a gap row.
    const QString item = tips.ReadString(QStringLiteral("开始启动"), QStringLiteral("Item"));
    const QString sql = tips.ReadString(QStringLiteral("OUTLOOKSQL"), item);
    if (item.isEmpty() || sql.isEmpty()) {
        m_report.AddGap(QStringLiteral("reminder window"), QStringLiteral("no start-up reminder"));
        return;
    }
    QList<double> answered;
    QList<double> counted;
    QString coldNote;
    QString failure;
    int rows = -1;
    // Each call builds a new window. answered and counted record every call, the warm-up included,
    // and only the warm-up runs cold.
    const double ms = Median([&]() -> double {
        if (answered.isEmpty())
            coldNote = coldCache();
        QElapsedTimer t;
        t.start();
        TfrmData_Warn window;
        window.show();
        window.repaint();
        // Time to the window's first immediate paint, while its list may still be opening.
        answered << msSince(t);
        auto* list = window.findChild<DataSet*>(QStringLiteral("qrDb"));
        auto* grid = window.findChild<TZqDBGrid*>(QStringLiteral("dbgDb"));
        auto* count = window.findChild<QLabel*>(QStringLiteral("pnNum"));
        // Waits up to two minutes for the list to open. An inactive list after that fails the
        // series with the last message.
        while (list->Opening() && t.elapsed() < 120000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(200);
        }
        if (!list->Active()) {
            failure = m_seam.LastText();
            return -1;
        }
        QCoreApplication::sendPostedEvents();
        grid->viewport()->repaint();
        const double shown = msSince(t);
        // The count counts as known once the label holds 〗 and no longer shows …. After five
        // minutes the time is taken anyway.
        while (!count->text().contains(QStringLiteral("〗")) || count->text().contains(u'…')) {
            if (t.elapsed() > 300000)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(200);
        }
        counted << msSince(t);
        rows = list->RecordCount();
        window.close();
        return shown;
    });
    TBenchReport::Row window;
    window.name = QStringLiteral("reminder window 提醒资料: painted and answering");
    // The painted figure drops the cold first call and takes the median of the rest. With only one
    // call recorded it is -1.
    window.oursMs = answered.size() > 1 ? TBenchReport::Median(answered.mid(1)) : -1;
    window.limitMs = 100;
    window.engineWhat = QStringLiteral("(absolute limit)");
    window.failed = ms < 0;
    window.note = ms < 0 ? QStringLiteral("failed: ") + failure
                         : QStringLiteral("from the click to the window painted, its list still being read");
    m_report.Add(window);
    if (ms < 0)
        return;
    AddList(QStringLiteral("reminder window 提醒资料: first rows of ") + item, ms, sql,
            QStringLiteral("the start-up reminder; %1 rows").arg(rows));
    // counted.first() is the cold first opening.
    AddFollowers(QStringLiteral("reminder window 提醒资料: count label known"), counted.first(),
                 {DataSet::CountStatement(sql)},
                 QStringLiteral("from the click, first opening; input is not held up meanwhile; ") +
                     coldNote);
}

void Bench::MeasureDetail()
{
    // Takes the subscriber of the fee record at half the largest key. If no record has that key,
    // the empty result gives id 0.
    const qint64 id =
        CurDBAction
            ->Scalar(QStringLiteral("select YHID_SFRECORD from DEZU_YW_SFRECORD where SFRECORD_ID="
                                    "(select max(SFRECORD_ID)/2 from DEZU_YW_SFRECORD)"))
            .toLongLong();
    // One window serves every run and is loaded again each time; its paint is included in the
    // time.
    TfrmXxzl window;
    window.show();
    settle();
    const double ms = Median([&]() -> double {
        QElapsedTimer t;
        t.start();
        window.Load(QString::number(id));
        settle();
        window.repaint();
        return msSince(t);
    });
    // The engine's comparison is the three statements with the id written in, summed per run by
    // EngineMedian.
    const QStringList statements = {
        QStringLiteral("select * from V_DEZU_YW_YHGL where YHGL_ID=%1").arg(id),
        QStringLiteral("select * from V_DEZU_YW_SFRECORD where YHGL_ID=%1").arg(id),
        QStringLiteral("select * from V_DEZU_YW_YHBG_HIS where YHGL_ID=%1").arg(id)};
    TBenchReport::Row row;
    row.name = QStringLiteral("subscriber detail window");
    row.oursMs = ms;
    row.engineMs = EngineMedian(statements);
    row.engineWhat = QStringLiteral("its three statements");
    if (row.engineMs >= 0)
        row.targetMs = 2 * row.engineMs + 100;
    row.note = QStringLiteral("subscriber %1 with %2 payments").arg(id).arg(window.Payments()->RecordCount());
    m_report.Add(row);
}

void Bench::MeasureRegistration()
{
    // The registration dialog as the installs module opens it: the clerk fills in the
    // subscriber, picks the area, pays in full with an invoice; the save is timed.
    DataSet list(CurDBAction, nullptr);
    // The newest pending installs (STATE -3) back the app's query. UserBzGl then opens the
    // registration dialog, which the handler fills and saves.
    CurDBAction->SelectDataSet(
        QStringLiteral("select * from V_DEZU_YW_YHGL where STATE=-3 order by YHGL_ID desc"), &list);
    TZqDezuSfApp app;
    app.SetZqQuery(&list);
    int n = 0;
    QString failure;
    const double ms = Median([&]() -> double {
        double elapsed = -1;
        m_seam.Clear();
        m_seam.dialogHandler = [&](QDialog* dialog) {
            auto* form = qobject_cast<Tfrm_UserDj*>(dialog);
            if (!form)
                return int(QDialog::Rejected);
            TUserDjFields* f = form->Fields();
            // A new name on each call; n counts every call, the warm-up included.
            f->YH_NAME->setText(QStringLiteral("基准用户%1").arg(++n));
            // An area of the tree, not its root; the tree is filled when the drop-down opens.
            if (f->AreaTree->topLevelItemCount() == 0)
                f->Tree->GetTreeData();
            // Goes down through each first child to a node with no children, so the chosen area is
            // a leaf of the first branch.
            QTreeWidgetItem* area = f->AreaTree->topLevelItem(0);
            while (area && area->childCount() > 0)
                area = area->child(0);
            f->AreaTree->setCurrentItem(area);
            emit f->AreaTree->itemClicked(area, 0); // what a click on the drop-down's node sends
            f->BZDZ->setText(
                QStringLiteral("本市基准路%1号").arg(n)); // the address is checked for duplicates
            form->NextButton()->click();
            TFrameSf* frame = form->FeeFrame();
            frame->InvoiceBox()->setChecked(true);
            frame->InvoiceNoEdit()->setText(QStringLiteral("BENCH%1").arg(n));
            frame->PaidEdit()->setText(frame->ActualEdit()->text());
            // Emitted by hand because setText does not send editingFinished, so the frame takes in
            // the paid amount.
            emit frame->PaidEdit()->editingFinished();
            QElapsedTimer t;
            // Only the last click, the save, is timed; filling in the form is not.
            t.start();
            form->NextButton()->click(); // "保存[&S]"
            if (form->result() == QDialog::Accepted)
                elapsed = msSince(t);
            return form->result();
        };
        // UserBzGl returns after the handler has answered the dialog. elapsed stays -1 unless the
        // dialog was accepted.
        app.UserBzGl(raAdd);
        if (elapsed < 0)
            failure = m_seam.LastText();
        return elapsed;
    });
    AddSave(
        QStringLiteral("registration with fees saved"), ms, failure,
        QStringLiteral("registration dialog (TZqDezuSfApp::UserBzGl): its save of subscriber, number, fee "
                       "items, fee record and invoice in one transaction"));
}

void Bench::MeasureFeeCollection()
{
    QWidget host;
    // Starts a third of the way in by count. Each call moves next to the subscriber just charged,
    // so each run charges a new one.
    qint64 next = std::max<qint64>(1, m_subscribers / 3);
    QString failure;
    // A failed collection, or no active subscriber left, ends the series at -1.
    const double ms = Median([&]() -> double { return CollectFee(&host, &next, &failure); });
    AddSave(QStringLiteral("fee collection saved (maintenance fee)"), ms, failure,
            QStringLiteral("fee frame save: items, fee record, balance"));
}

void Bench::MeasureSettlement()
{
    // Today gets 3,000 fee records more than the bench has taken; each run settles them through
    // the settlement dialog and the next run deletes that settlement first.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    {
        // The preparation is one transaction. An earlier settlement of today is deleted, then one
        // fee record of 180 dated today is added for each of the first 3000 active subscribers by
        // key.
        TDbTransaction transaction(CurDBAction);
        const QVariant old =
            CurDBAction->Scalar(QStringLiteral("select RJGL_ID from DEZU_YW_RJGL where RJ_DATE=?"), {today});
        // When no settlement of today exists the value is invalid and nothing is deleted.
        if (old.isValid())
            TZqRjgl::Delete(old.toLongLong());
        const auto users = CurDBAction->Query(
            QStringLiteral("select YHGL_ID from DEZU_YW_YHGL where STATE=1 order by YHGL_ID limit 3000"));
        QList<qint64> keys;
        while (users->next())
            keys << users->value(0).toLongLong();
        for (const qint64 user : keys)
            CurDBAction->Run(
                QStringLiteral("insert into DEZU_YW_SFRECORD (SFRECORD_ID,YHID_SFRECORD,SFJE,SFFS,"
                               "SF_JBR,SF_DATE,KP_FLAG,Yw_Type) values (?,?,180,'现金','bench',?,0,"
                               "'收取维护费')"),
                {CurDBAction->GetDialect()
                     ->GetID(QStringLiteral("SFRECORD_ID"), QStringLiteral("DEZU_YW_SFRECORD"))
                     .toLongLong(),
                 user, today});
        transaction.Commit();
    }
    // The unsettled records of today, counted once before any run, for the note.
    const qint64 records = TZqRjgl::Unsettled(QDate::currentDate()).count;
    DataSet list(CurDBAction, nullptr);
    CurDBAction->SelectDataSet(QStringLiteral("select * from DEZU_YW_RJGL order by RJ_DATE desc"), &list);
    TZqDezuSfApp app;
    app.SetZqQuery(&list);
    QString failure;
    const double ms = Median([&]() -> double {
        // The deletion lies outside the timed part, because the clock starts only inside the
        // dialog handler.
        const QVariant old =
            CurDBAction->Scalar(QStringLiteral("select RJGL_ID from DEZU_YW_RJGL where RJ_DATE=?"), {today});
        if (old.isValid())
            TZqRjgl::Delete(old.toLongLong());
        double elapsed = -1;
        m_seam.Clear();
        m_seam.dialogHandler = [&](QDialog* dialog) {
            auto* form = qobject_cast<Tfrm_Rjgl*>(dialog);
            if (!form)
                return int(QDialog::Rejected);
            QElapsedTimer t;
            t.start();
            // Only the dialog's save is timed.
            form->SaveButton()->click();
            if (form->result() == QDialog::Accepted)
                elapsed = msSince(t);
            return form->result();
        };
        app.WhfRjgl(raAdd);
        if (elapsed < 0)
            failure = m_seam.LastText();
        return elapsed;
    });
    AddSave(
        QStringLiteral("daily settlement saved"), ms, failure,
        QStringLiteral("settlement dialog (TZqDezuSfApp::WhfRjgl): count and total taken again, settlement "
                       "row and stamp of %1 fee records in one transaction")
            .arg(records));
}

namespace {

// Lines of `wanted` subscribers whose maintenance fee an agency may take today, from `*offset`
// on in the register (moved past what was read): the rows the import's own check passes, so
// that the measure is of rows imported, not refused.
QByteArray DueAgencyRows(int wanted, int* offset, const QString& today)
{
    QByteArray text;
    int found = 0;
    QHash<QString, Money> fees; // by category: one read of its fee standard
    while (found < wanted) {
        // Reads 2000 active subscribers at a time, newest key first, from *offset, and loops until
        // wanted good rows are collected.
        const auto users = CurDBAction->Query(
            QStringLiteral(
                "select YH_NO, YH_NAME, YHLB from DEZU_YW_YHGL where STATE=1 order by YHGL_ID desc "
                "limit 2000 offset ?"),
            {*offset});
        QList<TZqDsImport::Row> candidates;
        while (users->next()) {
            TZqDsImport::Row row;
            // line is the row's position in this batch, counted from 1.
            row.line = int(candidates.size()) + 1;
            row.yhNo = users->value(0).toString();
            row.yhName = users->value(1).toString().trimmed();
            const QString category = users->value(2).toString();
            if (!fees.contains(category))
                fees.insert(category, TWhfRules::Total(TWhfRules::Standard(*CurDBAction, category)));
            row.amountText = fees.value(category).ToString();
            row.dateText = today;
            candidates << row;
        }
        // An empty batch means the register ran out before wanted rows were found; the exception
        // fails the import series.
        if (candidates.isEmpty())
            throw std::runtime_error("too few subscribers whose maintenance fee is due");
        // Check marks each candidate, and only rows that pass (Good) are written.
        TZqDsImport::Check(candidates);
        // The next run starts after the last row taken, so no due subscriber is passed over.
        for (const TZqDsImport::Row& row : std::as_const(candidates)) {
            if (found == wanted)
                break;
            // The offset moves past every row looked at, good or not, but not past the first row
            // left unused once the count is reached.
            ++*offset;
            if (!row.Good())
                continue;
            // Tab-separated, in the header's column order: number, name, amount, date.
            text += (row.yhNo + u'\t' + row.yhName + u'\t' + row.amountText + u'\t' + row.dateText + u'\n')
                        .toUtf8();
            ++found;
        }
    }
    return text;
}

} // namespace

void Bench::MeasureImport()
{
    // 1,000 rows an agency may send: active subscribers whose fee of this year is due, each with
    // the fee standard of his category. They are read, checked and saved as the import dialog
    // does; each run takes other subscribers, as an agency's file is imported once.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QString failure;
    int imported = 0;
    // offset carries over between runs, so each run, the warm-up included, takes the next due
    // subscribers.
    int offset = 0;
    const double ms = Median([&]() -> double {
        QByteArray text("用户编号\t用户名称\t收费金额\t收费日期\n");
        try {
            // Building the rows lies outside the timed part.
            text += DueAgencyRows(1000, &offset, today);
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
            return -1;
        }
        QElapsedTimer t;
        t.start();
        try {
            QList<TZqDsImport::Row> rows;
            // The timed part is reading the tab text as a file would arrive, checking it and
            // saving it.
            if (!TZqDsImport::ReadText(text, &rows, &failure))
                return -1;
            TZqDsImport::Check(rows);
            // imported keeps the last run's count for the note.
            imported = TZqDsImport::Save(rows, QStringLiteral("bench")).imported;
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
            return -1;
        }
        return msSince(t);
    });
    TBenchReport::Row row;
    row.name = QStringLiteral("agency import of 1,000 rows");
    row.oursMs = ms;
    row.targetMs = 1000;
    row.engineWhat = QStringLiteral("(absolute target)");
    row.failed = ms < 0;
    row.note = ms < 0 ? QStringLiteral("failed: ") + failure
                      : QStringLiteral("read, checked against the register and saved in one transaction; "
                                       "%1 rows imported per run")
                            .arg(imported);
    m_report.Add(row);
}

void Bench::Write()
{
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString host =
        QSysInfo::machineHostName().isEmpty() ? QStringLiteral("host") : QSysInfo::machineHostName();
    m_report.SetContext(m_context);
    // The report is printed to standard output whether or not a results folder was given.
    const QString text = m_report.Markdown(QStringLiteral("Benchmark %1 on %2").arg(date, host));
    std::printf("%s\n", text.toUtf8().constData());
    const QStringList over = m_report.OverLimit();
    if (!over.isEmpty())
        std::printf("%s\n", qPrintable(QStringLiteral("OVER THE LIMIT:\n  ") + over.join(u"\n  ")));
    const QStringList failed = m_report.Failed();
    if (!failed.isEmpty())
        std::printf("%s\n", qPrintable(QStringLiteral("FAILED:\n  ") + failed.join(u"\n  ")));
    const QStringList above = m_report.AboveTarget();
    if (!above.isEmpty())
        std::printf("%s\n", qPrintable(QStringLiteral("above target:\n  ") + above.join(u"\n  ")));
    else if (failed.isEmpty() && over.isEmpty())
        std::printf("every measured figure is within its target\n");
    if (resultsDir.isEmpty())
        return;
    QDir().mkpath(resultsDir);
    // Named by the time of the run as well, and never over another run's file.
    const QString stem =
        QDir(resultsDir)
            .filePath(QStringLiteral("%1-%2-%3")
                          .arg(date, QTime::currentTime().toString(QStringLiteral("HHmm")), host));
    QString name = stem + QStringLiteral(".md");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + QStringLiteral("-%1.md").arg(n);
    QFile out(name);
    // NewOnly fails if the file appeared after the check, so nothing is overwritten; in that case
    // nothing is written or printed.
    if (out.open(QIODevice::NewOnly)) {
        out.write(text.toUtf8());
        std::printf("written to %s\n", qPrintable(QFileInfo(out).absoluteFilePath()));
    }
}

int Bench::Run()
{
    // The start-up makes the program folder the current folder.
    database = QFileInfo(database).absoluteFilePath();
    if (!resultsDir.isEmpty())
        resultsDir = QFileInfo(resultsDir).absoluteFilePath();
    if (!QFileInfo::exists(database)) {
        std::fprintf(stderr, "%s does not exist; make it with opsdesk-datagen\n", qPrintable(database));
        return 2;
    }
    // The engine times the work copy that PrepareFolder is about to make, the same file the
    // program opens. Available only runs the engine's --version, so the copy need not exist yet.
    m_engine = std::make_unique<TEngineTimer>(
        QFileInfo(database).absoluteFilePath() + QStringLiteral(".bench"), sqlite3);
    // Missing inputs exit with 2; failures during the run exit with 1.
    if (!m_engine->Available()) {
        std::fprintf(stderr, "the sqlite3 command-line engine (%s) is not available\n", qPrintable(sqlite3));
        return 2;
    }
    if (!PrepareFolder())
        return 1;
    std::printf("measuring %s, %d runs each\n", qPrintable(database), runs);
    std::fflush(stdout);

    m_context << QStringLiteral("Date: %1")
                     .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    m_context << TBenchReport::MachineLines();
    try {
        MeasureStart();
        // Without a running program nothing else can be measured. The start rows are written and
        // the exit status is 1.
        if (!m_program || !CurDBAction) {
            Write();
            return 1;
        }
        // The subscriber count sets where searches and fee collections start: the middle, a third
        // and a fifth of the register.
        m_subscribers = CurDBAction->Scalar(QStringLiteral("select count(*) from DEZU_YW_YHGL")).toLongLong();
        m_context
            << QStringLiteral(
                   "Database: %1 (%2 MB), %3 subscribers, %4 fee records, %5 fee items, %6 invoices, "
                   "%7 construction orders")
                   .arg(QFileInfo(database).fileName())
                   .arg(QFileInfo(database).size() / 1048576)
                   .arg(m_subscribers)
                   .arg(CurDBAction->Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD"))
                            .toLongLong())
                   .arg(CurDBAction->Scalar(QStringLiteral("select count(*) from DEZU_YW_SFJJ")).toLongLong())
                   .arg(CurDBAction->Scalar(QStringLiteral("select count(*) from DEZU_YW_FPGL")).toLongLong())
                   .arg(
                       CurDBAction->Scalar(QStringLiteral("select count(*) from DEZU_YW_SGGL")).toLongLong());
        m_context << QStringLiteral(
                         "SQLite in the program %1, command-line engine %2; %3 runs per figure after one "
                         "warm-up")
                         .arg(CurDBAction->Scalar(QStringLiteral("select sqlite_version()")).toString(),
                              m_engine->Version())
                         .arg(runs);
        std::printf("start-up done\n");
        std::fflush(stdout);
        // Parts are matched by exact name, and an empty --only runs every part.
        const auto wanted = [this](const char* part) {
            return only.isEmpty() || only.contains(QLatin1String(part));
        };
        if (wanted("lists")) {
            MeasureLists();
            std::printf("lists done\n");
            std::fflush(stdout);
        }
        if (wanted("searches")) {
            MeasureSearches();
            std::printf("searches done\n");
            std::fflush(stdout);
        }
        // save must run before scroll, because scroll reads only the lists that save left open.
        if (wanted("save"))
            MeasureFirstSaveWithListsOpen();
        if (wanted("scroll"))
            MeasureScrollToEnd();
        if (wanted("reminder"))
            MeasureReminder();
        if (wanted("detail"))
            MeasureDetail();
        if (wanted("registration"))
            MeasureRegistration();
        if (wanted("collection"))
            MeasureFeeCollection();
        if (wanted("settlement"))
            MeasureSettlement();
        if (wanted("import"))
            MeasureImport();
        // Runs after the saves. The fee records that settlement adds are dated today, so in a full
        // run the reports' latest month is the current one.
        if (wanted("reports")) {
            for (const TBenchReport::Row& row : MeasureReports(*m_engine, runs))
                m_report.Add(row);
            std::printf("reports done\n");
            std::fflush(stdout);
        }
        if (wanted("fresh"))
            MeasureFreshStart();
    } catch (const TDbError& e) {
        std::fprintf(stderr, "benchmark stopped: %s %s\n%s\n", qPrintable(e.Message()),
                     qPrintable(e.DriverText()), qPrintable(e.Statement()));
        m_report.AddFailure(QStringLiteral("benchmark stopped"), e.Message());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark stopped: %s\n", e.what());
        m_report.AddFailure(QStringLiteral("benchmark stopped"), QString::fromUtf8(e.what()));
    }
    // Added even after a failure, so every report ends with the peak memory of the run.
    m_report.Add(peakMemoryRow(QStringLiteral("peak memory of the whole run")));
    Write();
    // The program is closed and the message seam detached before the work copy and its side files
    // are removed.
    m_program.reset();
    settle();
    Msg::Install(nullptr);
    TDataGenerator::RemoveDatabase(m_work);
    // 0 only when nothing is over its limit and nothing failed; missed targets do not change it.
    return m_report.OverLimit().isEmpty() && m_report.Failed().isEmpty() ? 0 : 1;
}

// The child of the fresh-process start-up: starts the program in the given program folder and
// says so when the login window shows, then ends at once.
int probeStart(const QString& folder)
{
    TUtils::SetProgramRoot(folder);
    RecordingMessageSeam seam;
    seam.dialogHandler = [](QDialog* dialog) {
        if (dialog->objectName() == QStringLiteral("frmLogin")) {
            // Shown and given one round of events, so the window is up before the marker is
            // printed.
            dialog->show();
            QCoreApplication::processEvents();
            std::fputs("login-window\n", stdout);
            std::fflush(stdout);
            // _Exit ends the process at once, without destructors or application shutdown, so
            // closing the program is no part of the child's time.
            std::_Exit(0);
        }
        return int(QDialog::Rejected);
    };
    Msg::Install(&seam);
    TProgramStart program;
    // Start returns only when no login window came. The marker is then missing, and the parent
    // reports this standard error text.
    program.Start();
    std::fputs("no login window\n", stderr);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    // Offscreen unless a platform was given, so the bench runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The probe child is recognised before option parsing, and only with exactly two arguments.
    if (argc == 3 && QByteArray(argv[1]) == "--probe-start")
        return probeStart(QString::fromLocal8Bit(argv[2]));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures the program on a generated database."));
    parser.addHelpOption();
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("The generated database."),
                                QStringLiteral("file"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Runs per figure (5)."),
                                  QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption results(QStringLiteral("results"), QStringLiteral("Folder of the results file."),
                                     QStringLiteral("dir"));
    const QCommandLineOption engine(QStringLiteral("sqlite3"),
                                    QStringLiteral("The command-line engine (sqlite3)."),
                                    QStringLiteral("program"), QStringLiteral("sqlite3"));
    const QCommandLineOption only(
        QStringLiteral("only"),
        QStringLiteral("Measure only these parts, comma-separated (lists, searches, "
                       "save, scroll, reminder, detail, registration, collection, settlement, "
                       "import, reports, fresh)."),
        QStringLiteral("parts"));
    parser.addOptions({db, runs, results, engine, only});
    parser.process(app);

    Bench bench;
    bench.database = parser.value(db);
    // A value below 1, or one that is not a number, becomes 1.
    bench.runs = std::max(1, parser.value(runs).toInt());
    bench.resultsDir = parser.value(results);
    bench.sqlite3 = parser.value(engine);
    // Empty parts are dropped, so "lists,,save" gives lists and save.
    bench.only = parser.value(only).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (bench.database.isEmpty()) {
        std::fprintf(stderr, "--db is required\n");
        return 2;
    }
    return bench.Run();
}
