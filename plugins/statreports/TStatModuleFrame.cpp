/*
 * Lets the operator pick a report from a tree read from the ZqTjbb folder, fill its statements for
 * a period and optional extra condition, and show, print, export, search or redesign the result.
 * The statements, dataset aliases and their count come from TJBB.ini, and the page layout comes
 * from `<report>.fr3`. Statements run one after another in ExtractTjbb, or on the embedded SQLite
 * file in worker reads. A worker run keeps its state in a shared Run: results are posted back to
 * the GUI thread and dropped unless `m_run` still points to that Run, and pages are laid out in
 * timer slices. MSGModuleFrameCommand must run first, since it gives `m_qTj` the connection that
 * both paths and StatementKey read.
 */
#include "TStatModuleFrame.h"

#include "DataSet.h"
#include "DateFormats.h"
#include "MessageSeam.h"
#include "TBesideWork.h"
#include "TDBAction.h"
#include "TDataSetView.h"
#include "TDateKeys.h"
#include "TDbError.h"
#include "TDialect.h"
#include "TIniFile.h"
#include "TReportDesigner.h"
#include "TReportPreview.h"
#include "TTgTreeViewCombo.h"
#include "TUtils.h"
#include "TXlsxExport.h"
#include "TZqADOConnection.h"
#include "TextCodec.h"
#include "TfrmMultiSearch.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

// Category for the warnings logged when a report statement fails.
Q_LOGGING_CATEGORY(lcStat, "opsdesk.statreports")

namespace statreports {

// One dataset of a report. ExtractTjbb fills `query` and `view`, while RunInBackground fills
// `table`; the engine holds a raw pointer to whichever one was registered.
struct TZqModuleFrame::ReportQuery
{
    // Runs the statement on the frame's connection; `view` is what the engine reads its rows
    // through.
    std::unique_ptr<DataSet> query;
    std::unique_ptr<TDataSetView> view;
    // The rows of a statement read in the background.
    std::unique_ptr<TReportTable> table;
    // Read from `DS_ALIAS<i>`; it is the name under which the engine registers the data and the
    // designer lists the fields.
    QString alias;
    // The statement with period and condition filled in; its `sql` is written to ERRORSQL when the
    // statement fails.
    TStatement statement;
};

// State of one background run, shared by the frame, the worker lambdas and the posted callbacks. A
// callback holds its own copy and acts only while `m_run` is still that same Run, so results of a
// cancelled or replaced run are ignored.
struct TZqModuleFrame::Run
{
    QString report;
    // One read for each non-empty statement; CancelRun cancels them all together.
    std::vector<std::shared_ptr<TSideRead>> reads;
    // Count of statements not yet finished; StatementRead counts it down, and ShowRun or the final
    // warning runs when it reaches zero.
    int pending = 0;
    // Set by ShowRun; before that, each finished table is registered with the engine so the first
    // layout sees all of them.
    bool shown = false;
    // One line per failed statement, shown together by WarnFailures.
    QStringList failures;
    // Rows of a streamed statement the window has taken in.
    qint64 taken = 0;
};

namespace {

// Title of the frame's message boxes.
const QString kPrompt = QStringLiteral("提示");
// Rows a streamed statement reads ahead of what the window has taken in.
constexpr qint64 kQueuedRows = 8 * 512;

} // namespace

// `m_qTj` and the timer exist before BuildScreen, so every widget and connect can rely on them.
TZqModuleFrame::TZqModuleFrame(QWidget* parent)
    : TModuleFrameBase(parent), m_qTj(new DataSet(this)), m_layoutTimer(new QTimer(this))
{
    // Zero interval: LayoutMore runs again whenever the event loop has no other events left to
    // process.
    m_layoutTimer->setInterval(0);
    connect(m_layoutTimer, &QTimer::timeout, this, &TZqModuleFrame::LayoutMore);
    setObjectName(QStringLiteral("ZqModuleFrame"));
    m_qTj->setObjectName(QStringLiteral("qTj"));
    BuildScreen();
}

TZqModuleFrame::~TZqModuleFrame()
{
    // The cancelled reads end at once; what they answer is dropped with the frame.
    FreeAllDs();
}

// Stacks the top panel, tool bar, progress row and preview, with the preview taking the remaining
// height.
void TZqModuleFrame::BuildScreen()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Created before BuildToolBar, whose buttons connect straight to `m_preview`; connecting to a
    // null receiver would fail.
    m_preview = new TReportPreview(this);
    layout->addWidget(BuildTopPanel());
    layout->addWidget(BuildToolBar());
    layout->addWidget(BuildProgress());
    layout->addWidget(m_preview, 1);
}

// The progress row stays hidden except during a background run; its button stops the run through
// CancelRun.
QWidget* TZqModuleFrame::BuildProgress()
{
    m_progress = new QWidget(this);
    m_progress->setObjectName(QStringLiteral("pnProgress"));
    auto* row = new QHBoxLayout(m_progress);
    row->setContentsMargins(6, 2, 6, 2);
    m_progressText = new QLabel(m_progress);
    m_progressText->setObjectName(QStringLiteral("lbProgress"));
    row->addWidget(m_progressText);
    auto* cancel = new QPushButton(QStringLiteral("取消"), m_progress);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(cancel, &QPushButton::clicked, this, &TZqModuleFrame::CancelRun);
    row->addWidget(cancel);
    row->addStretch(1);
    m_progress->hide();
    return m_progress;
}

QWidget* TZqModuleFrame::BuildTopPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnTop"));
    auto* row = new QHBoxLayout(panel);
    row->addWidget(new QLabel(QStringLiteral("报表选择：")));
    m_tvTjbb = new TTgTreeViewCombo(panel);
    m_tvTjbb->setObjectName(QStringLiteral("tvTjbb"));
    // The text is set only through the tree: ChooseReport on a double click, or its queued reset.
    m_tvTjbb->setReadOnly(true);
    m_tvTjbb->SetTreeHeight(192);
    m_tvTjbb->setMinimumWidth(216);
    connect(m_tvTjbb, &TTgTreeViewCombo::DblClick, this, &TZqModuleFrame::ChooseReport);
    row->addWidget(m_tvTjbb);
    // Hidden holder of the chosen report name; empty means no report is chosen, which
    // RequireReport and ReportTitle test.
    m_edItem = new QLineEdit(panel);
    m_edItem->setObjectName(QStringLiteral("edItem"));
    m_edItem->hide();
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("统计期限：")));
    // Pointers to the members so both pickers get the same setup; the "至" label goes only after
    // the start date.
    for (QDateEdit** picker : {&m_dtpB, &m_dtpE}) {
        *picker = new QDateEdit(QDate::currentDate(), panel);
        (*picker)->setDisplayFormat(QString::fromLatin1(kDateFormat));
        (*picker)->setCalendarPopup(true);
        TDateKeys::Attach(*picker);
        row->addWidget(*picker);
        if (picker == &m_dtpB)
            row->addWidget(new QLabel(QStringLiteral("至")));
    }
    m_dtpB->setObjectName(QStringLiteral("dtpB"));
    m_dtpE->setObjectName(QStringLiteral("dtpE"));

    auto* period = new QToolButton(panel);
    period->setObjectName(QStringLiteral("btnPeriod"));
    period->setText(QStringLiteral("期限选择"));
    period->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    period->setArrowType(Qt::DownArrow);
    m_periodMenu = new QMenu(period);
    m_periodMenu->setObjectName(QStringLiteral("pmPeriod"));
    // Each menu entry sets both pickers through SetPeriod for its period.
    const QList<QPair<QString, TReportFun::Period>> items{
        {QStringLiteral("今     天"), TReportFun::Period::CurDay},
        {QStringLiteral("本     周"), TReportFun::Period::CurWeek},
        {QStringLiteral("上     周"), TReportFun::Period::OldWeek},
        {QStringLiteral("本     期"), TReportFun::Period::CurMon},
        {QStringLiteral("上     期"), TReportFun::Period::OldMon},
        {QStringLiteral("本 季 度"), TReportFun::Period::CurQuarter},
        {QStringLiteral("本     年"), TReportFun::Period::CurYear}};
    for (const auto& item : items) {
        const TReportFun::Period p = item.second;
        // `p` is captured by value, so each action keeps its own period.
        m_periodMenu->addAction(item.first, this, [this, p] { TReportFun::SetPeriod(p, m_dtpB, m_dtpE); });
    }
    // The menu pops up without a nested event loop.
    connect(period, &QToolButton::clicked, this,
            [this, period] { m_periodMenu->popup(period->mapToGlobal(QPoint(0, period->height()))); });
    row->addWidget(period);

    auto* start = new QPushButton(QStringLiteral("开始统计"), panel);
    start->setObjectName(QStringLiteral("btnTj"));
    connect(start, &QPushButton::clicked, this, &TZqModuleFrame::StartStatistics);
    row->addWidget(start);
    auto* extra = new QPushButton(QStringLiteral("附加条件"), panel);
    extra->setObjectName(QStringLiteral("btnFjtj"));
    connect(extra, &QPushButton::clicked, this, &TZqModuleFrame::ExtraCondition);
    row->addWidget(extra);
    row->addStretch(1);
    return panel;
}

// Adds the button to `bar`'s existing layout, so the bar needs a layout before the first call;
// `icon` is cast to a QStyle standard pixmap.
QToolButton* TZqModuleFrame::AddTool(QWidget* bar, const QString& name, const QString& hint, int icon)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(hint);
    button->setToolTip(hint);
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    button->setAutoRaise(true);
    bar->layout()->addWidget(button);
    return button;
}

// Page moves go straight to the preview, and the label tracks PageChanged.
QWidget* TZqModuleFrame::BuildToolBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    connect(AddTool(bar, QStringLiteral("btnDesign"), QStringLiteral("报表设计"),
                    QStyle::SP_FileDialogDetailedView),
            &QToolButton::clicked, this, &TZqModuleFrame::Design);
    connect(AddTool(bar, QStringLiteral("btnExport"), QStringLiteral("将当前页面内容导出到EXCEL"),
                    QStyle::SP_DialogSaveButton),
            &QToolButton::clicked, this, &TZqModuleFrame::ExportExcel);
    connect(AddTool(bar, QStringLiteral("btnPdf"), QStringLiteral("导出PDF文件"), QStyle::SP_DriveFDIcon),
            &QToolButton::clicked, this, &TZqModuleFrame::ExportPdf);
    connect(
        AddTool(bar, QStringLiteral("btnFind"), QStringLiteral("查找"), QStyle::SP_FileDialogContentsView),
        &QToolButton::clicked, this, &TZqModuleFrame::Find);
    connect(AddTool(bar, QStringLiteral("btnPageSetup"), QStringLiteral("页面设置"),
                    QStyle::SP_FileDialogInfoView),
            &QToolButton::clicked, this, &TZqModuleFrame::PageSetup);
    connect(AddTool(bar, QStringLiteral("btnWholePage"), QStringLiteral("整页"), QStyle::SP_DesktopIcon),
            &QToolButton::clicked, this,
            [this] { m_preview->SetZoomMode(TReportPreview::ZoomMode::WholePage); });
    connect(AddTool(bar, QStringLiteral("btnZoom100"), QStringLiteral("100%大小"), QStyle::SP_ComputerIcon),
            &QToolButton::clicked, this, [this] { m_preview->SetZoom(1.0); });
    connect(AddTool(bar, QStringLiteral("btnPageWidth"), QStringLiteral("自动大小"),
                    QStyle::SP_ToolBarHorizontalExtensionButton),
            &QToolButton::clicked, this,
            [this] { m_preview->SetZoomMode(TReportPreview::ZoomMode::PageWidth); });
    connect(AddTool(bar, QStringLiteral("btnFirst"), QStringLiteral("第一页"), QStyle::SP_MediaSkipBackward),
            &QToolButton::clicked, m_preview, &TReportPreview::First);
    connect(AddTool(bar, QStringLiteral("btnPrior"), QStringLiteral("上一页"), QStyle::SP_MediaSeekBackward),
            &QToolButton::clicked, m_preview, &TReportPreview::Prior);
    connect(AddTool(bar, QStringLiteral("btnNext"), QStringLiteral("下一页"), QStyle::SP_MediaSeekForward),
            &QToolButton::clicked, m_preview, &TReportPreview::Next);
    connect(AddTool(bar, QStringLiteral("btnLast"), QStringLiteral("最后一页"), QStyle::SP_MediaSkipForward),
            &QToolButton::clicked, m_preview, &TReportPreview::Last);
    auto* pageLabel = new QLabel(bar);
    pageLabel->setObjectName(QStringLiteral("lbPage"));
    row->addWidget(pageLabel);
    connect(m_preview, &TReportPreview::PageChanged, pageLabel, [this, pageLabel](int page, int count) {
        // While the pages are still laid out the count grows.
        const QString more = m_engine.Prepared() ? QString() : QStringLiteral("…");
        // The page is zero-based. For example, page 0 of 3 while layout goes on reads "第 1 / 3…
        // 页"; with no pages the label is blank.
        pageLabel->setText(count > 0 ? QStringLiteral("第 %1 / %2%3 页").arg(page + 1).arg(count).arg(more)
                                     : QString());
    });
    auto* print = new QPushButton(QStringLiteral("开始打印"), bar);
    print->setObjectName(QStringLiteral("btnPrint"));
    connect(print, &QPushButton::clicked, this, &TZqModuleFrame::PrintReport);
    row->addWidget(print);
    m_cbFjtj = new QCheckBox(QStringLiteral("存在附加条件"), bar);
    m_cbFjtj->setObjectName(QStringLiteral("cbFjtj"));
    // Unchecking drops the condition. ExtraCondition blocks this signal so that setting the box
    // there keeps the condition it just stored.
    connect(m_cbFjtj, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            m_condition = {};
    });
    row->addWidget(m_cbFjtj);
    row->addStretch(1);
    return bar;
}

QString TZqModuleFrame::TjbbFile() const
{
    return TUtils::ResolvePath(QStringLiteral("ZqTjbb\\TJBB.ini"));
}

QString TZqModuleFrame::TemplateFile(const QString& report) const
{
    return TUtils::ResolvePath(QStringLiteral("ZqTjbb\\") + report + QStringLiteral(".fr3"));
}

// Runs when the module is opened: it binds the connection, reloads TJBB.ini and the tree, resets
// the period to today, and shows the "Empty" template if it exists and loads.
void TZqModuleFrame::MSGModuleFrameCommand()
{
    m_qTj->SetConnection(CurDBAction);
    m_appPath = TUtils::AppPath();
    m_tjbb = std::make_unique<TIniFile>(TjbbFile());
    LoadTree();
    m_dtpB->setDate(QDate::currentDate());
    m_dtpE->setDate(QDate::currentDate());
    const QString empty = TemplateFile(QStringLiteral("Empty"));
    TReportTemplate start;
    if (QFile::exists(empty) && start.Load(empty)) {
        FreeAllDs();
        ShowTemplate(start, empty);
    }
}

// Builds the tree from one item per non-blank line. The depth is the count of leading tabs or
// spaces, clamped to one below the deepest level so far. For example, "A", "\tB", "\t\t\tC" makes
// C a child of B (3 is clamped to 2). `levels[k]` is always the last item placed at depth k.
void TZqModuleFrame::LoadTree()
{
    QTreeWidget* tree = m_tvTjbb->Tree();
    tree->clear();
    const QString file = TUtils::ResolvePath(QStringLiteral("ZqTjbb\\TjTv_ZQ.tv"));
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        Msg::Warn(QStringLiteral("统计报表目录文件不存在或无法读取：%1").arg(file), kPrompt, this);
        return;
    }
    const QByteArray bytes = in.readAll();
    // Taken as UTF-8 when the bytes are valid UTF-8, otherwise decoded as GB18030.
    const QString text =
        TextCodec::IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : TextCodec::FromGb18030(bytes);
    QList<QTreeWidgetItem*> levels;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        int level = 0;
        while (level < line.size() && (line[level] == QLatin1Char('\t') || line[level] == QLatin1Char(' ')))
            ++level;
        level = std::min<int>(level, int(levels.size()));
        auto* item = new QTreeWidgetItem(QStringList{line.mid(level).trimmed()});
        if (level == 0)
            tree->addTopLevelItem(item);
        else
            levels[level - 1]->addChild(item);
        // Later, shallower lines must not attach to items deeper than their parent, so deeper
        // entries are dropped.
        levels.resize(level);
        levels.append(item);
    }
    tree->expandAll();
}

// Accepts only items whose NodeLevel is 1; any other item is refused, and the previous choice
// stays.
void TZqModuleFrame::ChooseReport(QTreeWidgetItem* item)
{
    if (TTgTreeViewCombo::NodeLevel(item) != 1) {
        Msg::Warn(QStringLiteral("请选择正确的统计报表！"), kPrompt, this);
        // The combo keeps showing the report that stays chosen.
        const QString chosen = m_edItem->text();
        // Queued so that it runs after the combo has finished handling the double click.
        QMetaObject::invokeMethod(
            this, [this, chosen] { m_tvTjbb->setText(chosen); }, Qt::QueuedConnection);
        return;
    }
    m_edItem->setText(item->text(0));
    // A condition built for the previous report does not carry over to the new one.
    m_condition = {};
    m_cbFjtj->setChecked(false);
}

bool TZqModuleFrame::RequireReport()
{
    if (!m_edItem->text().isEmpty())
        return true;
    Msg::Warn(QStringLiteral("请选择要统计的报表！"), kPrompt, this);
    return false;
}

void TZqModuleFrame::StartStatistics()
{
    if (!RequireReport())
        return;
    FreeAllDs();
    // Worker reads open the database file themselves, so only a SQLite connection with a file and
    // no open transaction qualifies. Anything else runs synchronously through ExtractTjbb.
    TZqADOConnection* connection = m_qTj->Connection();
    // Rows written in an open transaction are seen only by the program's own connection.
    if (connection && connection->CurrentEngine() == TZqADOConnection::SQLite &&
        !connection->InTransaction() && !connection->DatabaseFile().isEmpty())
        RunInBackground(m_edItem->text());
    else
        ExtractTjbb(m_edItem->text(), false);
    // An extra condition serves one run; the cleared box shows that the next run has none.
    m_cbFjtj->setChecked(false);
    // Cleared here as well because `setChecked(false)` emits nothing when the box is already
    // unchecked. The statements were built before this line, so this run still used the condition.
    m_condition = {};
}

bool TZqModuleFrame::Running() const
{
    return m_run != nullptr;
}

// Builds every statement on the GUI thread, then starts one worker read per non-empty statement
// and shows the progress row. Results come back through RowsArrived and StatementRead.
void TZqModuleFrame::RunInBackground(const QString& report)
{
    if (!m_tjbb)
        m_tjbb = std::make_unique<TIniFile>(TjbbFile());
    auto run = std::make_shared<Run>();
    run->report = report;
    m_run = run;
    const QString file = m_qTj->Connection()->DatabaseFile();
    // A missing or zero DATASET_COUNT starts no reads, so `pending` stays 0 and the template is
    // shown at once.
    const int n = m_tjbb->ReadInteger(report, QStringLiteral("DATASET_COUNT"), 0);
    // A report of one statement is laid out while its rows arrive, so its first page does not
    // wait for the last row; the datasets of other reports are read whole first.
    const bool stream = n == 1;
    // Keys are 1-based (`SQL1`…). `index` is the 0-based position in `m_queries`, which also holds
    // the entries with empty statements, so the two stay aligned.
    for (int i = 1; i <= n; ++i) {
        auto entry = std::make_unique<ReportQuery>();
        QString sql = m_tjbb->ReadString(report, StatementKey(i));
        // Falls back to the plain `SQL<i>` when the key for this dialect is missing.
        if (sql.isEmpty())
            sql = m_tjbb->ReadString(report, QStringLiteral("SQL%1").arg(i));
        entry->statement = GetSQLStatement(sql);
        if (!entry->statement.sql.trimmed().isEmpty()) {
            entry->alias = m_tjbb->ReadString(report, QStringLiteral("DS_ALIAS%1").arg(i));
            entry->table = std::make_unique<TReportTable>();
            // An incomplete table marks a streamed statement; StatementRead tells the two kinds
            // apart by this flag.
            entry->table->SetComplete(!stream);
            const std::shared_ptr<TSideRead> read = TSideRead::Make();
            run->reads.push_back(read);
            ++run->pending;
            const int index = int(m_queries.size());
            const TStatement statement = entry->statement;
            // The statements of one report run side by side, each on a connection of its own.
            const QPointer<TZqModuleFrame> self(this);
            // The first allowance is 4096 rows (8 × 512), before the window has taken any.
            if (stream)
                read->Want(kQueuedRows);
            TBesideWork::Run([self, file, statement, read, run, index, stream] {
                TSideRead::RowSink sink;
                if (stream) {
                    // The read hands over rows as the window takes them in (Want), so they are
                    // not held twice and the window takes them in small steps.
                    sink = [self, run, index, read](const QStringList& fields, QList<QVariantList>&& rows) {
                        auto batch = std::make_shared<QList<QVariantList>>(std::move(rows));
                        TBesideWork::Post(self, [self, run, index, read, fields, batch] {
                            // `taken` adds up over the run. After batches of 1000 and 500 it is
                            // 1500, and the read may go on to 1500 + 4096 = 5596.
                            const qint64 taken = run->taken += batch->size();
                            // Rows of a run that is no longer current are not used, but the read
                            // is still allowed to go on.
                            if (self->m_run == run)
                                self->RowsArrived(index, fields, std::move(*batch));
                            read->Want(taken + kQueuedRows);
                        });
                        return true;
                    };
                }
                auto result = std::make_shared<TSideRead::Result>(
                    read->Run(file, statement.sql, statement.params, -1, sink));
                // The result comes back to the GUI thread; `result` is shared so the posted lambda
                // can hand it on by reference.
                TBesideWork::Post(self, [self, run, index, result] {
                    if (self->m_run != run)
                        return;
                    // A read cancelled from elsewhere (the program's end) ends the run as "取消"
                    // does: nothing waits for its rows any more.
                    if (result->cancelled)
                        self->CancelRun();
                    else
                        self->StatementRead(index, *result);
                });
            });
        }
        // Pushed even when the statement is empty, to keep `index` aligned.
        m_queries.push_back(std::move(entry));
    }
    m_progressText->setText(QStringLiteral("正在统计“%1”，请稍候……").arg(report));
    m_progress->show();
    // With no reads, nothing would ever call ShowRun, so it is called here.
    if (run->pending == 0)
        ShowRun();
}

// The first batch sets the field names and, before the run is shown, registers the table and
// starts layout. Later batches restart the timer if LayoutMore stopped it while waiting for rows.
void TZqModuleFrame::RowsArrived(int index, const QStringList& fields, QList<QVariantList>&& rows)
{
    ReportQuery& entry = *m_queries[size_t(index)];
    if (entry.table->FieldNames().isEmpty())
        entry.table->SetFields(fields);
    entry.table->AppendRows(std::move(rows));
    if (!m_run->shown) {
        m_engine.SetDataSet(entry.alias, entry.table.get());
        ShowRun();
    } else if (!m_layoutTimer->isActive()) {
        m_layoutTimer->start();
    }
}

void TZqModuleFrame::StatementRead(int index, TSideRead::Result& result)
{
    ReportQuery& entry = *m_queries[size_t(index)];
    // A streamed table already got its rows through RowsArrived; here it gets only the field
    // names, and only when no row arrived.
    const bool streamed = !entry.table->Complete();
    if (result.error.isEmpty()) {
        // Moved, not copied: a big result is held once.
        if (!streamed)
            *entry.table = TReportTable(result.fields, std::move(result.rows));
        else if (entry.table->FieldNames().isEmpty())
            entry.table->SetFields(result.fields);
    } else {
        // The failing statement is recorded under ERRORSQL in TJBB.ini; the table is still marked
        // complete so that layout can end.
        m_tjbb->WriteString(QStringLiteral("ERRORSQL"), QStringLiteral("SQL"), entry.statement.sql);
        qCWarning(lcStat) << "report statement failed:" << m_run->report << entry.alias << result.error;
        m_run->failures.append(
            QStringLiteral("数据集%1（%2）：%3").arg(index + 1).arg(entry.alias, result.error));
    }
    entry.table->SetComplete(true);
    if (!m_run->shown)
        m_engine.SetDataSet(entry.alias, entry.table.get());
    // Nothing more happens until the last statement of the run has finished.
    if (--m_run->pending > 0)
        return;
    if (!m_run->shown) {
        ShowRun();
        return;
    }
    // A copy, because the message box runs events during which the run may be cancelled or
    // replaced; the check below sees that.
    const std::shared_ptr<Run> run = m_run;
    WarnFailures(run->report, run->failures);
    if (m_run == run && !m_layoutTimer->isActive())
        m_layoutTimer->start();
}

// On failure, clears the engine's template and detaches the preview before showing the error, and
// returns false.
bool TZqModuleFrame::LoadTemplate(const QString& report, TReportTemplate* tmpl, QString* file)
{
    *file = TemplateFile(report);
    QString error;
    if (tmpl->Load(*file, &error))
        return true;
    // No earlier report stays on screen as if it were this one.
    m_engine.SetTemplate(TReportTemplate());
    m_preview->SetEngine(nullptr);
    Msg::Warn(error, kPrompt, this);
    return false;
}

void TZqModuleFrame::WarnFailures(const QString& report, const QStringList& failures)
{
    if (failures.isEmpty())
        return;
    Msg::Warn(QStringLiteral("报表“%1”的数据未能全部读出，报表不完整：\n%2")
                  .arg(report, failures.join(QLatin1Char('\n'))),
              kPrompt, this);
}

// Builds the ZqCs table (TITLE, TIPS) and loads the template. It then shows any failures, lays out
// a first step so a page appears, and leaves the rest to the timer.
void TZqModuleFrame::ShowRun()
{
    const std::shared_ptr<Run> run = m_run;
    run->shown = true;
    m_zqcs = std::make_unique<TReportTable>(TReportTable::FromValues(
        {{QStringLiteral("TITLE"), run->report},
         {QStringLiteral("TIPS"), QStringLiteral("统计期限：") + DateFormats::DateText(m_dtpB->date()) +
                                      QStringLiteral(" 至 ") + DateFormats::DateText(m_dtpE->date())}}));
    m_engine.SetDataSet(QStringLiteral("ZqCs"), m_zqcs.get());
    TReportTemplate tmpl;
    QString file;
    if (!LoadTemplate(run->report, &tmpl, &file)) {
        // CancelRun ends the run, which also drops a preview of half-read data.
        CancelRun();
        return;
    }
    WarnFailures(run->report, run->failures);
    if (m_run != run)
        return; // another run started while the message was shown
    m_templateFile = file;
    m_engine.SetTemplate(tmpl);
    m_engine.BeginPrepare();
    m_engine.PrepareMore(1);
    m_preview->SetEngine(&m_engine);
    // The whole report fit in the first step; CancelRun here only ends the run, clearing `m_run`,
    // stopping the timer and hiding the progress row.
    if (m_engine.Prepared()) {
        CancelRun();
        return;
    }
    m_progressText->setText(QStringLiteral("正在排版，已排 %1 页……").arg(m_engine.PageCount()));
    m_layoutTimer->start();
}

// Each tick lays out 4 steps at a time until the report is done, the engine waits for rows, or 40
// ms have passed.
void TZqModuleFrame::LayoutMore()
{
    // Pages in slices short enough that clicks and keys are answered in between.
    QElapsedTimer slice;
    slice.start();
    while (!m_engine.PrepareMore(4) && !m_engine.WaitingForRows() && slice.elapsed() < 40) {
    }
    m_preview->PagesAdded();
    if (m_engine.Prepared()) {
        CancelRun();
        return;
    }
    // Started again when the next rows arrive.
    if (m_engine.WaitingForRows())
        m_layoutTimer->stop();
    m_progressText->setText(QStringLiteral("正在排版，已排 %1 页……").arg(m_engine.PageCount()));
}

// Cancels every read of the current run and forgets it; callbacks still on their way then find
// `m_run` changed and do nothing. Safe to call with no run.
void TZqModuleFrame::CancelRun()
{
    if (m_run) {
        for (const auto& read : m_run->reads)
            read->Cancel();
        // A report stopped before its last row is not shown as if it were whole.
        if (m_run->pending > 0 && m_preview->Engine() == &m_engine)
            m_preview->SetEngine(nullptr);
    }
    m_run.reset();
    m_layoutTimer->stop();
    m_progress->hide();
}

// Needs the whole report before print, export or find. It waits in a nested event loop while rows
// are still being read, then lays out every remaining page in one call.
void TZqModuleFrame::CompleteLayout()
{
    if (m_preview->Engine() != &m_engine || m_engine.Prepared())
        return;
    // The whole report is wanted: the rows still being read are waited for, until the run ends
    // (its last statement read, cancelled, or replaced by another run).
    const std::shared_ptr<Run> run = m_run;
    while (run && m_run == run && run->pending > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // A cancel during the wait detached the preview, so nothing is laid out.
    if (m_preview->Engine() != &m_engine)
        return;
    // Ends the run first so that the timer does not lay out alongside the full pass below.
    CancelRun();
    m_engine.PrepareMore(std::numeric_limits<int>::max());
    m_preview->PagesAdded();
}

// Stores the condition returned by MSearch and checks the box only when that condition is not
// empty.
void TZqModuleFrame::ExtraCondition()
{
    if (!RequireReport())
        return;
    const TSearchCondition result = MSearch(m_edItem->text());
    m_condition = result;
    m_cbFjtj->blockSignals(true);
    m_cbFjtj->setChecked(!result.IsEmpty());
    m_cbFjtj->blockSignals(false);
}

// With a report chosen, runs it synchronously and opens the designer on it. Otherwise it opens the
// designer on the current template with no field list.
void TZqModuleFrame::Design()
{
    if (!m_edItem->text().isEmpty()) {
        FreeAllDs();
        ExtractTjbb(m_edItem->text(), true);
        return;
    }
    TReportDesigner designer(m_engine.Template(), m_templateFile, {}, this);
    Msg::Exec(&designer);
}

// Detaches the preview and clears the engine's datasets before destroying the entries, because
// both hold raw pointers to the entries' views and tables.
void TZqModuleFrame::FreeAllDs()
{
    CancelRun();
    m_preview->SetEngine(nullptr);
    m_engine.ClearDataSets();
    while (!m_queries.empty())
        m_queries.pop_back();
}

// For example, with i = 2 the key is "SQL2_S" on SQL Server and "SQL2" on any other database or
// when there is no connection.
QString TZqModuleFrame::StatementKey(int i) const
{
    // A report may carry its statement for SQL Server under SQL<i>_S.
    const QString plain = QStringLiteral("SQL%1").arg(i);
    TDialect* dialect = m_qTj->Connection() ? m_qTj->Connection()->GetDialect() : nullptr;
    if (dialect && dialect->TargetDatabase() == tdbSqlServer)
        return plain + QStringLiteral("_S");
    return plain;
}

TStatement TZqModuleFrame::GetSQLStatement(const QString& sql) const
{
    return TReportFun::GetSQLStatement(sql, m_dtpB->date(), m_dtpE->date(), m_condition);
}

// Runs each statement in turn on the GUI thread. A failed statement is logged, written to ERRORSQL
// and listed, but its empty dataset is still registered so the template finds the alias. Returns
// true on every path.
bool TZqModuleFrame::ExtractTjbb(const QString& report, bool design)
{
    if (!m_tjbb)
        m_tjbb = std::make_unique<TIniFile>(TjbbFile());
    QStringList failures;
    const int n = m_tjbb->ReadInteger(report, QStringLiteral("DATASET_COUNT"), 0);
    for (int i = 1; i <= n; ++i) {
        auto entry = std::make_unique<ReportQuery>();
        // Each dataset gets its own DataSet on the frame's connection.
        entry->query = std::make_unique<DataSet>(m_qTj->Connection(), nullptr);
        entry->view = std::make_unique<TDataSetView>(entry->query.get());
        QString sql = m_tjbb->ReadString(report, StatementKey(i));
        if (sql.isEmpty())
            sql = m_tjbb->ReadString(report, QStringLiteral("SQL%1").arg(i));
        const TStatement statement = GetSQLStatement(sql);
        if (!statement.sql.trimmed().isEmpty()) {
            entry->alias = m_tjbb->ReadString(report, QStringLiteral("DS_ALIAS%1").arg(i));
            try {
                TReportFun::SelectData(entry->query.get(), statement);
            } catch (const TDbError& e) {
                m_tjbb->WriteString(QStringLiteral("ERRORSQL"), QStringLiteral("SQL"), statement.sql);
                qCWarning(lcStat) << "report statement failed:" << report << entry->alias << e.DriverText();
                failures.append(
                    QStringLiteral("数据集%1（%2）：%3")
                        .arg(i)
                        .arg(entry->alias, e.DriverText().isEmpty() ? e.Message() : e.DriverText()));
            }
            m_engine.SetDataSet(entry->alias, entry->view.get());
        }
        m_queries.push_back(std::move(entry));
    }
    m_zqcs = std::make_unique<TReportTable>(TReportTable::FromValues(
        {{QStringLiteral("TITLE"), report},
         {QStringLiteral("TIPS"), QStringLiteral("统计期限：") + DateFormats::DateText(m_dtpB->date()) +
                                      QStringLiteral(" 至 ") + DateFormats::DateText(m_dtpE->date())}}));
    m_engine.SetDataSet(QStringLiteral("ZqCs"), m_zqcs.get());

    TReportTemplate tmpl;
    QString file;
    // A missing template was already reported by LoadTemplate; nothing is shown.
    if (!LoadTemplate(report, &tmpl, &file))
        return true;
    WarnFailures(report, failures);
    // The designer gets the field names of each aliased dataset plus ZqCs. Its template is then
    // laid out in full and previewed.
    if (design) {
        QList<QPair<QString, QStringList>> fields;
        for (const auto& entry : m_queries) {
            if (!entry->alias.isEmpty())
                fields.append({entry->alias, entry->view->FieldNames()});
        }
        fields.append({QStringLiteral("ZqCs"), {QStringLiteral("TITLE"), QStringLiteral("TIPS")}});
        TReportDesigner designer(tmpl, file, fields, this);
        Msg::Exec(&designer);
        m_templateFile = file;
        m_engine.SetTemplate(designer.Template());
        m_engine.Prepare();
        m_preview->SetEngine(&m_engine);
        return true;
    }
    ShowTemplate(tmpl, file);
    return true;
}

// Lays out the whole template at once, with no timer slices.
void TZqModuleFrame::ShowTemplate(const TReportTemplate& tmpl, const QString& fileName)
{
    m_templateFile = fileName;
    m_engine.SetTemplate(tmpl);
    m_engine.Prepare();
    m_preview->SetEngine(&m_engine);
}

// Completes the layout first so the page count is final. Refuses when there are no pages;
// otherwise the suggested name is the application path, then ReportTitle, then `suffix`.
QString TZqModuleFrame::AskExportFile(const QString& caption, const QString& suffix, const QString& filter)
{
    CompleteLayout();
    if (m_engine.PageCount() == 0) {
        Msg::Warn(QStringLiteral("没有可导出的报表，请先统计。"), kPrompt, this);
        return {};
    }
    return Msg::SaveFileName(caption, m_appPath + ReportTitle() + suffix, filter, this);
}

QString TZqModuleFrame::ReportTitle() const
{
    return m_edItem->text().isEmpty() ? QStringLiteral("报表") : m_edItem->text();
}

void TZqModuleFrame::ExportExcel()
{
    const QString file = AskExportFile(QStringLiteral("导出到EXCEL"), QStringLiteral(".xlsx"),
                                       QStringLiteral("Excel 工作簿 (*.xlsx)"));
    if (file.isEmpty())
        return;
    // The rows exported and counted in the message come from the engine's table rows, not from the
    // pages.
    const QList<QVariantList> rows = m_engine.TableRows();
    QString error;
    if (!TXlsxExport::Write(file, ReportTitle(), rows, &error)) {
        Msg::Error(error, QStringLiteral("错误"), this);
        return;
    }
    Msg::Info(QStringLiteral("已将报表的 %1 行导出到：%2").arg(rows.size()).arg(file), kPrompt, this);
}

void TZqModuleFrame::ExportPdf()
{
    const QString file = AskExportFile(QStringLiteral("导出PDF文件"), QStringLiteral(".pdf"),
                                       QStringLiteral("PDF 文件 (*.pdf)"));
    if (file.isEmpty())
        return;
    QString error;
    if (!m_engine.ExportPdf(file, &error)) {
        Msg::Error(error, QStringLiteral("错误"), this);
        return;
    }
    Msg::Info(QStringLiteral("已将报表的 %1 页写入PDF文件：%2").arg(m_engine.PageCount()).arg(file), kPrompt,
              this);
}

// Completes the layout, refuses with no pages, and prints to the shared printer once the dialog is
// accepted.
void TZqModuleFrame::PrintReport()
{
    CompleteLayout();
    if (m_engine.PageCount() == 0) {
        Msg::Warn(QStringLiteral("没有可打印的报表，请先统计。"), kPrompt, this);
        return;
    }
    QPrintDialog dialog(Printer(), this);
    dialog.setWindowTitle(QStringLiteral("打印"));
    if (Msg::Exec(&dialog) != QDialog::Accepted)
        return;
    m_engine.Print(Printer());
}

QPrinter* TZqModuleFrame::Printer()
{
    // Made when first wanted: finding the printers takes a while, and the module should open at once.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    return m_printer.get();
}

// Ends any run, then copies the chosen full page size in millimetres into the template and lays
// the whole report out again.
void TZqModuleFrame::PageSetup()
{
    CancelRun();
    QPageSetupDialog dialog(Printer(), this);
    if (Msg::Exec(&dialog) != QDialog::Accepted)
        return;
    // `m_printer` is set here because Printer() created it above.
    const QRectF page = m_printer->pageLayout().fullRect(QPageLayout::Millimeter);
    TReportTemplate tmpl = m_engine.Template();
    tmpl.pageWidth = page.width();
    tmpl.pageHeight = page.height();
    m_engine.SetTemplate(tmpl);
    m_engine.Prepare();
    m_preview->SetEngine(&m_engine);
}

// Case-insensitive search that starts at the page after the current one and wraps around. For
// example, with 5 pages and page 3 shown, it checks 4, 0, 1, 2 and 3, so the current page comes
// last.
void TZqModuleFrame::Find()
{
    CompleteLayout();
    if (m_engine.PageCount() == 0)
        return;
    QInputDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("查找"));
    dialog.setLabelText(QStringLiteral("查找内容："));
    if (Msg::Exec(&dialog) != QDialog::Accepted || dialog.textValue().isEmpty())
        return;
    const QString wanted = dialog.textValue();
    const int count = m_engine.PageCount();
    for (int step = 1; step <= count; ++step) {
        const int page = (m_preview->PageIndex() + step) % count;
        for (const QString& text : m_engine.PageText(page)) {
            if (text.contains(wanted, Qt::CaseInsensitive)) {
                m_preview->SetPage(page);
                return;
            }
        }
    }
    Msg::Info(QStringLiteral("没有找到“%1”。").arg(wanted), kPrompt, this);
}

} // namespace statreports
