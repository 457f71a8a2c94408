/*
 * Shows reminder lists whose statements come from Sys/DbTips.ini and picks them from an outlook
 * bar. OpenReminder binds an optional flag value in place of "@" and opens the list on another
 * thread, storing the requested name in m_opening. When the list opens, ListOpened loads the
 * matching column layout and title, then asks for the row count separately. The check box stores
 * in a TZqPuFlag option whether the window shows at start-up.
 */
#include "TfrmData_Warn.h"
#include "TZqDataAdmin.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TDBAction.h"
#include "TDataAminIni.h"
#include "TDbError.h"
#include "TDbPrompts.h"
#include "TEh_DbgFmt.h"
#include "TGridSqlSums.h"
#include "TIniFile.h"
#include "TListCountLabel.h"
#include "TUtils.h"
#include "TZqDBGrid.h"
#include "TZqPrintService.h"
#include "TZqPro_Fun.h"
#include "TZqPuFlag.h"
#include "TmxOutlookBarPro.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The name of the option flag that the check box reads and writes.
const QString kShowFlag = QStringLiteral("登录时是否提示提醒资料");

// On SQL Server the entry "<name>_S" in OUTLOOKSQL is preferred; when it is empty or absent, the
// entry "<name>" is used instead.
QString ReminderStatement(const TIniFile& ini, const QString& name)
{
    if (TZqPro_Fun::IsSqlServer()) {
        const QString server = ini.ReadString(QStringLiteral("OUTLOOKSQL"), name + QStringLiteral("_S"));
        if (!server.isEmpty())
            return server;
    }
    return ini.ReadString(QStringLiteral("OUTLOOKSQL"), name);
}

} // namespace

TfrmData_Warn::TfrmData_Warn(QWidget* parent)
    : TZqForm(parent), m_bar(new TmxOutlookBarPro(this)),
      m_title(new QLabel(QStringLiteral("显示数据"), this)), m_count(new QLabel(this)),
      m_list(new DataSet(this)), m_model(new DataSetModel(m_list, this)), m_grid(new TZqDBGrid(this)),
      m_fmt(new TEh_DbgFmt(this)),
      m_showAtStart(new QCheckBox(QStringLiteral("系统运行时显示提醒窗口"), this)),
      m_flags(new TZqPuFlag(this))
{
    setObjectName(QStringLiteral("frmData_Warn"));
    setWindowTitle(QStringLiteral("提醒资料管理"));
    m_bar->setObjectName(QStringLiteral("OutMain"));
    m_bar->ColourWhenShown([] { return TZqForm::WindowColor(); });
    m_title->setObjectName(QStringLiteral("pnTop"));
    m_count->setObjectName(QStringLiteral("pnNum"));
    m_list->setObjectName(QStringLiteral("qrDb"));
    m_grid->setObjectName(QStringLiteral("dbgDb"));
    m_grid->setModel(m_model);
    m_grid->SetSumListActive(true);
    m_fmt->SetResultDbgrid(m_grid);
    m_showAtStart->setObjectName(QStringLiteral("cbTx"));
    // The format tool is keyed "提醒_" plus the current title, the same stem as the ".fmt" file that
    // ListOpened loads.
    AddSettingsMenu(m_grid, [this] { m_fmt->RunFmtTool(QStringLiteral("提醒_") + m_title->text()); });
    auto* quit = NamedButton(this, QStringLiteral("btnExit"), QStringLiteral("退出[&C]"));
    auto* print = NamedButton(this, QStringLiteral("btnPrint"), QStringLiteral("打印[&P]"));

    auto* top = new QHBoxLayout;
    top->addWidget(m_title, 1);
    top->addWidget(m_count);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_showAtStart);
    bottom->addStretch();
    bottom->addWidget(print);
    bottom->addWidget(quit);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(top);
    rightLayout->addWidget(m_grid, 1);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_bar);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);

    m_bar->InitOutLook(DbTipsFile());
    m_bar->OnItemClick = [this](QAbstractButton*, int, const QString& item) {
        GuardedSlot([&] { OpenReminder(item); }, this);
    };
    // The rows are read beside the window: the first ones show, the count follows.
    connect(m_list, &DataSet::Opened, this, [this] { GuardedSlot([&] { ListOpened(); }, this); });
    // Clearing m_opening keeps a later Opened from applying this failed reminder's title and
    // layout.
    connect(m_list, &DataSet::OpenFailed, this, [this] {
        m_opening.clear();
        TDbPrompts::Current().StatementFailed(m_list->SQL());
    });
    connect(m_list, &DataSet::Closed, this, [this] { m_count->clear(); });
    // Rows added or removed elsewhere while the reminder was paused: the count says so.
    TListCountLabel::Follow(*m_count, *m_list);
    // Footer sums a layout asks for come from one aggregate statement, not from every row.
    TGridSqlSums::Follow(*m_grid, *m_list);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(print, &QPushButton::clicked, this, [this] { PrintList(); });
    // QCheckBox::clicked fires only on user action, so the setChecked call in OpenStartReminder
    // does not write the flag back.
    connect(m_showAtStart, &QCheckBox::clicked, this, [this](bool checked) {
        m_flags->UpdateFlagValue(TZqPuFlag::OptionGroup, kShowFlag,
                                 checked ? QStringLiteral("1") : QStringLiteral("0"));
    });
    resize(860, 520);
    // Runs before FinishSetup, so the window may open with the start-up list already being read.
    OpenStartReminder();
    FinishSetup();
}

QString TfrmData_Warn::DbTipsFile()
{
    return TUtils::ResolvePath(QStringLiteral("Sys/DbTips.ini"));
}

// The title changes only once a list has opened, so this is the last reminder shown, not the one
// being opened.
QString TfrmData_Warn::CurrentReminder() const
{
    return m_title->text();
}

void TfrmData_Warn::OpenStartReminder()
{
    // Reads key "Item" in section "开始启动". With no entry the method returns before the flag
    // connection is set and before the check box is read.
    const QString item =
        TIniFile(DbTipsFile()).ReadString(QStringLiteral("开始启动"), QStringLiteral("Item"));
    if (item.isEmpty())
        return;
    try {
        OpenReminder(item);
    } catch (const std::exception&) {
        // A start-up reminder that fails leaves the window empty.
    }
    m_flags->SetConnection(CurDBAction);
    m_showAtStart->setChecked(m_flags->GetFlagValue(TZqPuFlag::OptionGroup, kShowFlag) == QLatin1String("1"));
}

// The flag value replaces "@" as a bound value, never as statement text.
void TfrmData_Warn::OpenReminder(const QString& name)
{
    const TIniFile ini(DbTipsFile());
    const QString statement = ReminderStatement(ini, name);
    if (statement.isEmpty())
        return;
    // Without a "分组" entry the flag value stays empty, and no flag is read for that reminder.
    const QString group = ini.ReadString(name, QStringLiteral("分组"));
    const QString flagValue =
        group.isEmpty() ? QString()
                        : m_flags->GetFlagValue(group, ini.ReadString(name, QStringLiteral("标识")));
    const SqlStatement bound = TDataAminIni::WithMarkerBound(statement, u'@', flagValue);
    // Set before opening, so ListOpened and OpenFailed can tell which reminder the result belongs
    // to.
    m_opening = name;
    try {
        m_list->Close();
        m_list->SetConnection(CurDBAction);
        m_list->SetSQL(bound.Text, bound.Params);
        m_list->OpenBeside();
    } catch (const TDbError&) {
        // Where nothing is read beside the window the statement ran at once, and failed.
        m_opening.clear();
        m_list->Close();
        TDbPrompts::Current().StatementFailed(bound.Text);
    }
}

void TfrmData_Warn::ListOpened()
{
    // Taking and clearing the name means only the first Opened after a request changes the title
    // and layout.
    const QString name = m_opening;
    m_opening.clear();
    if (!name.isEmpty()) {
        m_grid->LoadColumnsFromFile(
            TUtils::ResolvePath(QStringLiteral("Sys/提醒_") + name + QStringLiteral(".fmt")));
        m_title->setText(name);
    }
    // An exact count of a long list takes a while: it follows the rows.
    m_count->setText(QStringLiteral("共〖…〗"));
    m_list->RequestCount();
}

void TfrmData_Warn::PrintList()
{
    // An inactive or empty list is not printed.
    if (!m_list->Active() || m_list->IsEmpty())
        return;
    TZqPrintService::Preview(*m_grid, m_title->text(), this);
}

void RunKcWarnData()
{
    TfrmData_Warn window;
    Msg::Exec(&window);
}

void TZqDataAdmin::ShowWarnData()
{
    // Unlike the other windows, this one opens without an administrator check.
    RunKcWarnData();
}
