/*
 * Imports agency-collected fee rows from a text file in two runs of TZqDsImportJob, one to read
 * and check the file and one to save. After each run starts, Follow keeps the window answering
 * while the job works on its own thread. The rows live in m_rows, which RowsModel reads through a
 * pointer, so after every replacement ShowRows only resets the model and refits the columns. m_job
 * is set only while Follow waits, and reject uses it to cancel the work instead of closing. Open
 * and Save each end by choosing their message from the job's final state.
 */
#include "TfrmDsgl.h"

#include "FormWidgets.h"
#include "MessageSeam.h"
#include "TRefusal.h"
#include "TZqCzy.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kHint = QStringLiteral("提示");
// This is a floor on the column cap: while the viewport is still narrow, for example before
// layout, a column may still be up to 600 pixels wide.
constexpr int kWidestColumn = 600; // pixels, when the list is not yet laid out
// How often the window looks at the work beside it.
constexpr int kPollMs = 50;

// The rows of the file with their check results, read where they are kept.
class RowsModel : public QAbstractTableModel
{
public:
    // The model holds a pointer to the dialog's row list, not a copy, so replacing m_rows needs
    // only a Reset for the view to read the new rows.
    RowsModel(const QList<TZqDsImport::Row>* rows, QObject* parent)
        : QAbstractTableModel(parent), m_rows(rows)
    {}

    // The empty begin/end pair stores nothing. It only tells views to read the counts and the data
    // from the list again.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows->size());
    }
    // There are seven columns, matching the seven headings; child indexes have none, as in
    // rowCount.
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 7; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const QStringList headings{QStringLiteral("序"),       QStringLiteral("用户编号"),
                                          QStringLiteral("用户名称"), QStringLiteral("收费金额"),
                                          QStringLiteral("收费日期"), QStringLiteral("用户类别"),
                                          QStringLiteral("检查结果")};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return headings.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // A row index past the list's end gives no data, so a view that asks before Reset, after
        // the list shrank, gets nothing.
        if (!index.isValid() || index.row() >= m_rows->size())
            return {};
        const TZqDsImport::Row& row = m_rows->at(index.row());
        // A row that failed its check is drawn in red in every column.
        if (role == Qt::ForegroundRole)
            return row.Good() ? QVariant() : QVariant(QColor(Qt::red));
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case 0:
            // The first column counts from 1 by the row's position in the list.
            return QString::number(index.row() + 1);
        case 1:
            return row.yhNo;
        case 2:
            return row.yhName;
        case 3:
            // A checked amount reads with its two decimals.
            return row.Good() ? row.amount.ToString() : row.amountText;
        case 4:
            return row.dateText;
        case 5:
            return row.yhlb;
        default:
            // Every column past 5 lands here and shows the check result: a fixed text for a good
            // row, otherwise the row's fault.
            return row.Good() ? QStringLiteral("可以导入") : row.fault;
        }
    }

private:
    const QList<TZqDsImport::Row>* m_rows;
};

} // namespace

TfrmDsgl::TfrmDsgl(QWidget* parent) : TZqForm(parent)
{
    setWindowTitle(QStringLiteral("代收管理"));
    m_file = NamedEdit(this, QStringLiteral("edFile"), QString(), true);
    m_open = NamedButton(this, QStringLiteral("btnOpen"), QStringLiteral("打开..."));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("  导入文件："), this));
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_open);
    auto* group = new QGroupBox(QStringLiteral(" 用户列表 "), this);
    m_grid = new QTableView(group);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    // The model gets m_grid as its parent. ShowRows reaches it again by casting m_grid->model().
    m_grid->setModel(new RowsModel(&m_rows, m_grid));
    m_grid->verticalHeader()->hide();
    ListGrid(m_grid);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_grid);
    m_save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    m_cancel = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消[&C]"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbImport"));
    // The bar stays hidden until Follow shows it for the length of a job.
    m_progress->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(group, 1);
    layout->addWidget(m_progress);
    layout->addLayout(ButtonRow({m_save, m_cancel}));
    resize(720, 480);

    connect(m_open, &QPushButton::clicked, this, &TfrmDsgl::Open);
    connect(m_save, &QPushButton::clicked, this, &TfrmDsgl::Save);
    // Cancel goes through reject, which is overridden below, so while a job runs the button stops
    // the job instead of closing the window.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    FinishSetup();
}

TfrmDsgl::~TfrmDsgl() = default;

void TfrmDsgl::Open()
{
    const QString fileName =
        Msg::OpenFileName(QStringLiteral("打开"), QString(), QStringLiteral("代收费用 (*.txt)"), this);
    // A dismissed file dialog returns an empty name, and the rows already shown stay as they are.
    if (fileName.isEmpty())
        return;
    m_file->setText(fileName);
    std::shared_ptr<TZqDsImportJob> job;
    try {
        // When Load throws, no job has started: the error text is shown and the rows stay
        // unchanged, though the file field already shows the new name.
        job = TZqDsImportJob::Load(fileName);
    } catch (const std::exception& e) {
        Msg::Error(QString::fromUtf8(e.what()), QStringLiteral("错误"), this);
        return;
    }
    Follow(job);
    // The rows are taken and shown before the state is looked at, so a refused or failed read
    // still shows whatever rows the job hands back.
    m_rows = job->TakeRows();
    ShowRows();
    switch (job->CurrentState()) {
    case TZqDsImportJob::Refused:
        Msg::Warn(job->Message(), kHint, this);
        break;
    case TZqDsImportJob::Failed:
        Msg::Error(job->Message(), QStringLiteral("错误"), this);
        break;
    default:
        break;
    }
}

void TfrmDsgl::Follow(const std::shared_ptr<TZqDsImportJob>& job)
{
    m_job = job;
    // Both buttons stay disabled for the whole wait, so no second job can start while m_job is
    // set.
    m_open->setEnabled(false);
    m_save->setEnabled(false);
    // A range of 0..0 shows a busy bar until the job reports a total.
    m_progress->setRange(0, 0);
    m_progress->show();
    // The work runs in its own thread on its own connection; this thread only paints and
    // answers the clerk, and holds no transaction meanwhile.
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kPollMs);
    // The lambda captures job, loop and this by reference; job and loop live on this stack frame
    // until the loop returns.
    connect(&poll, &QTimer::timeout, &loop, [&] {
        const TZqDsImportJob::Progress at = job->CurrentProgress();
        if (at.total > 0) {
            // The bar counts in thousandths: a byte count does not fit its int.
            m_progress->setRange(0, 1000);
            // For example, with 3,000,000 of 12,000,000 bytes done: 3000000*1000/12000000 = 250, a
            // quarter of the bar.
            m_progress->setValue(int(at.done * 1000 / at.total));
        }
        if (job->Finished())
            loop.quit();
    });
    poll.start();
    // Wait gives the job one poll interval first. When the job finishes within that time, the
    // event loop is never entered.
    if (!job->Wait(kPollMs))
        loop.exec();
    // m_job is cleared before the buttons come back, so from here on reject closes the window
    // again.
    m_job.reset();
    m_open->setEnabled(true);
    m_save->setEnabled(true);
    m_progress->hide();
}

void TfrmDsgl::reject()
{
    // While work goes on, 取消 stops it; the window closes when nothing runs.
    if (m_job) {
        // Cancel only asks the job to stop. Follow's loop still quits when the job reports
        // Finished, and the dialog stays open.
        m_job->Cancel();
        return;
    }
    TZqForm::reject();
}

void TfrmDsgl::ShowRows()
{
    // The rows are shown as they are; a long file's rows become no objects of their own.
    static_cast<RowsModel*>(m_grid->model())->Reset();
    // Every column as wide as its texts, so that a check result reads whole, but no wider than
    // the list.
    m_grid->resizeColumnsToContents();
    // For example, with a viewport of 450 pixels the cap is 600, so a 900-pixel result column is
    // cut to 600 while a 120-pixel column keeps its width. With a viewport of 800 pixels the cap
    // is 800.
    const int widest = qMax(m_grid->viewport()->width(), kWidestColumn);
    for (int column = 0; column < m_grid->model()->columnCount(); ++column)
        m_grid->setColumnWidth(column, qMin(m_grid->columnWidth(column), widest));
    // The last column, the check result, then takes whatever width is left.
    m_grid->horizontalHeader()->setStretchLastSection(true);
}

void TfrmDsgl::Save()
{
    // Saving needs at least one row that passed its check. The message tells apart the case where
    // no file was opened from a file with no good rows.
    const bool anyGood = std::any_of(m_rows.cbegin(), m_rows.cend(), [](const auto& r) { return r.Good(); });
    if (!anyGood) {
        Msg::Warn(m_rows.isEmpty() ? QStringLiteral("请先打开代收费用文件！")
                                   : QStringLiteral("没有可以导入的代收记录！"),
                  kHint, this);
        return;
    }
    std::shared_ptr<TZqDsImportJob> job;
    try {
        // The whole row list goes to the job, faulty rows included, together with the current
        // operator's name.
        job = TZqDsImportJob::Save(m_rows, CurrentOperatorName());
    } catch (const std::exception& e) {
        Msg::Warn(QStringLiteral("对不起,数据保存失败!\n") + QString::fromUtf8(e.what()), kHint, this);
        return;
    }
    Follow(job);
    // A save refused after its check shows the rows as they were checked then.
    const QList<TZqDsImport::Row> rows = job->TakeRows();
    // An empty result keeps the rows already shown.
    if (!rows.isEmpty())
        m_rows = rows;
    ShowRows();
    switch (job->CurrentState()) {
    case TZqDsImportJob::Done:
        // Only a finished save shows the outcome report and closes the dialog; any other state
        // leaves the rows in place for another try.
        Msg::Info(TZqDsImport::Report(job->Outcome()), kHint, this);
        accept();
        break;
    case TZqDsImportJob::Failed:
        Msg::Warn(QStringLiteral("对不起,数据保存失败!\n") + job->Message(), kHint, this);
        break;
    default:
        Msg::Warn(job->Message(), kHint, this);
        break;
    }
}

void RunWhfDsManager()
{
    // The dialog is a local object, so it is destroyed when this function returns.
    TfrmDsgl form;
    Msg::Exec(&form);
}
