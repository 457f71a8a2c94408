/*
 * Three lookup dialogs built the same way: a search panel, a TZqDBGrid whose settings menu stores
 * its view, an F5 hint, and buttons. TfrmSerGen shows a caller's data set, set up by Prepare, and
 * Choose moves that data set to the grid's current row so the caller reads the pick from it.
 * TfrmSerGen_Mui owns its query and passes each add and remove to a TSerGenMui; the caller
 * attaches the chosen list through SetChosenModel. TfrmSerOnly also owns its query and only
 * browses and sorts.
 */
#include "TfrmSerGen.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TDBAction.h"
#include "TSerGenMui.h"
#include "TZqDBGrid.h"
#include "TZqPro_Fun.h"
#include "TZqSearchPanel.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Hint placed in each dialog's button row.
const QString kF5Text = QStringLiteral("F5 键返回查询");

// Rows are selected whole, and the callback becomes the grid's settings menu.
TZqDBGrid* MakeGrid(QWidget* parent, const QString& name, const std::function<void()>& settings)
{
    auto* grid = new TZqDBGrid(parent);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    AddSettingsMenu(grid, settings);
    return grid;
}

} // namespace

TfrmSerGen::TfrmSerGen(QWidget* parent) : TZqForm(parent)
{
    setWindowTitle(QStringLiteral("查找资料"));
    m_search = new TZqSearchPanel(this);
    m_search->setObjectName(QStringLiteral("ZqSearchPanel1"));
    // Saves the view under m_key, which stays empty until Prepare sets it.
    m_grid = MakeGrid(this, QStringLiteral("dbgMain"),
                      [this] { GuardedSlot([this] { TZqPro_Fun::SetViewItem(m_key, m_grid); }, this); });
    m_grid->SetSumListActive(true);
    // The model starts without a data set; Prepare attaches one.
    m_model = new DataSetModel(nullptr, this);
    m_ok = NamedButton(this, QStringLiteral("Button1"), QStringLiteral("确定[&S]"));
    m_cancel = NamedButton(this, QStringLiteral("Button2"), QStringLiteral("取消[&C]"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(kF5Text, this));
    bottom->addStretch();
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_search);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    resize(640, 420);

    // F5 brings back the whole list through the search panel. The action is added to the form so
    // its shortcut fires anywhere in it.
    auto* back = new QAction(this);
    back->setObjectName(QStringLiteral("actBack"));
    back->setShortcut(Qt::Key_F5);
    addAction(back);
    connect(back, &QAction::triggered, this, [this] { m_search->ShowWholeList(); });

    connect(m_ok, &QPushButton::clicked, this, &TfrmSerGen::Choose);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TfrmSerGen::Choose);
    // m_result is cleared before rejecting, so Result reads false.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_result = false;
        reject();
    });
    // The saved column format is applied again after every search.
    connect(m_search, &TZqSearchPanel::OnSearch, this,
            [this] { GuardedSlot([this] { ApplyFormat(); }, this); });
    FinishSetup();
}

TfrmSerGen::~TfrmSerGen() = default;

void TfrmSerGen::Prepare(DataSet* dataSet, const QString& caption, const QString& sql)
{
    m_dataSet = dataSet;
    // For example, caption "客户" gives the key "客户_查". m_result is reset so that a reused dialog
    // reads false until Choose runs.
    m_key = caption + QStringLiteral("_查");
    m_result = false;
    // With a null data set the grid gets no model, and Choose reports false.
    if (!dataSet)
        return;
    // An empty sql shows the data set as the caller left it.
    if (!sql.isEmpty())
        GConnection()->SelectDataSet(sql, dataSet);
    m_model->SetDataSet(dataSet);
    m_grid->setModel(m_model);
    m_search->SetTableName(m_key);
    m_search->Init();
    m_search->SetSearchResult(dataSet);
    // F5, or a search without a value, returns to the rows the lookup offered.
    m_search->SetWholeList({sql, {}});
    ApplyFormat();
}

void TfrmSerGen::ApplyFormat()
{
    // Does nothing before Prepare has given a data set.
    if (m_dataSet)
        TZqPro_Fun::InitFmt(m_key, false, m_dataSet, m_grid);
}

void TfrmSerGen::Choose()
{
    // Needs an active, non-empty data set. The cursor then moves to the grid's current row; with
    // rows but no current row it keeps its position.
    m_result = m_dataSet && m_dataSet->Active() && !m_dataSet->IsEmpty();
    if (m_result && m_grid->CurrentRow() >= 0)
        m_dataSet->MoveTo(m_grid->CurrentRow());
    // Closes even when nothing was picked; callers check Result.
    accept();
}

TfrmSerGen_Mui::TfrmSerGen_Mui(TSerGenMui& logic, QWidget* parent) : TZqForm(parent), m_logic(logic)
{
    setWindowTitle(QStringLiteral("查找资料"));
    // Uses the current connection's data set when there is one, else a bare DataSet; setParent
    // ties either one's lifetime to the dialog.
    m_query = CurDBAction ? CurDBAction->CreateDataSet() : new DataSet(this);
    m_query->setParent(this);
    m_query->setObjectName(QStringLiteral("adoQmain"));
    m_model = new DataSetModel(m_query, this);

    m_tvMain = new QTreeWidget(this);
    m_tvMain->setObjectName(QStringLiteral("TvMain"));
    m_tvMain->setHeaderHidden(true);

    m_search = new TZqSearchPanel(this);
    m_search->setObjectName(QStringLiteral("ZqSearchPanel1"));
    // Search results are written into m_query, which m_model shows in the grid.
    m_search->SetSearchResult(m_query);
    m_grid = MakeGrid(this, QStringLiteral("dbgMain"),
                      [this] { GuardedSlot([this] { TZqPro_Fun::SetViewItem(QString(), m_grid); }, this); });
    m_grid->setToolTip(QStringLiteral("双击记录可以将资料添加到选择列表"));
    m_grid->setModel(m_model);
    // Lets eventFilter turn Enter in the result grid into AddCurrent.
    m_grid->installEventFilter(this);

    m_chosen = MakeGrid(this, QStringLiteral("dbgSer"), [this] {
        GuardedSlot([this] { TZqPro_Fun::SetViewItem(QString(), m_chosen); }, this);
    });
    m_chosen->setToolTip(QStringLiteral("双击记录可以将已选择资料删除"));
    m_actDel = new QAction(QStringLiteral("删除[&D]"), this);
    m_actDel->setObjectName(QStringLiteral("actDel"));
    m_actDel->setShortcut(QKeySequence::Delete);
    // The action is added to the right pane, so Delete fires only while focus is inside that pane.
    m_actDel->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_actAddAll = new QAction(QStringLiteral("添加所有查询结果>>"), this);
    m_actAddAll->setObjectName(QStringLiteral("ActAddAll"));
    // The buttons trigger the actions, so a button and its shortcut run one handler.
    auto* delButton = NamedButton(this, QStringLiteral("btnDel"), m_actDel->text());
    delButton->setFlat(true);
    auto* addAllButton = NamedButton(this, QStringLiteral("btnAddAll"), m_actAddAll->text());

    // Hidden until AddAll starts showing progress.
    m_lbNum = new QLabel(QStringLiteral("正在处理"), this);
    m_lbNum->setObjectName(QStringLiteral("lbNum"));
    m_lbNum->hide();
    m_ok = NamedButton(this, QStringLiteral("Button1"), QStringLiteral("确定[&S]"));
    m_cancel = NamedButton(this, QStringLiteral("Button2"), QStringLiteral("取消[&C]"));

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    auto* rightTop = new QHBoxLayout;
    rightTop->addWidget(new QLabel(QStringLiteral(" 已选择列表："), right));
    rightTop->addStretch();
    rightTop->addWidget(delButton);
    rightLayout->addLayout(rightTop);
    rightLayout->addWidget(m_chosen);
    right->addAction(m_actDel);

    auto* centre = new QWidget(this);
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->addWidget(m_search);
    centreLayout->addWidget(m_grid, 1);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_tvMain);
    splitter->addWidget(centre);
    splitter->addWidget(right);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(kF5Text, this));
    bottom->addWidget(m_lbNum);
    bottom->addStretch();
    bottom->addWidget(addAllButton);
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);
    resize(900, 480);

    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TfrmSerGen_Mui::AddCurrent);
    connect(m_chosen, &QAbstractItemView::doubleClicked, this, &TfrmSerGen_Mui::RemoveChosen);
    connect(m_actDel, &QAction::triggered, this, &TfrmSerGen_Mui::RemoveChosen);
    connect(delButton, &QPushButton::clicked, m_actDel, &QAction::trigger);
    connect(m_actAddAll, &QAction::triggered, this, &TfrmSerGen_Mui::AddAll);
    connect(addAllButton, &QPushButton::clicked, m_actAddAll, &QAction::trigger);
    connect(m_search, &TZqSearchPanel::OnSearch, this, [this] {
        GuardedSlot([this] { TZqPro_Fun::InitFmt(m_search->TableName(), false, m_query, m_grid); }, this);
    });
    // OK succeeds when the result query has rows, whatever has been chosen.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_result = m_query->Active() && !m_query->IsEmpty();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_result = false;
        reject();
    });
    FinishSetup();
}

TfrmSerGen_Mui::~TfrmSerGen_Mui() = default;

void TfrmSerGen_Mui::SetChosenModel(QAbstractItemModel* model)
{
    m_chosen->setModel(model);
}

void TfrmSerGen_Mui::AddCurrent()
{
    GuardedSlot(
        [this] {
            // Moves the query's cursor to the grid row before handing that row to the logic.
            if (m_grid->CurrentRow() >= 0)
                m_query->MoveTo(m_grid->CurrentRow());
            m_logic.AddCurrent(*m_query);
        },
        this);
}

void TfrmSerGen_Mui::AddAll()
{
    // An inactive or empty query adds nothing and asks nothing.
    if (!m_query->Active() || m_query->IsEmpty())
        return;
    // Yes is the default answer.
    if (Msg::Ask(QStringLiteral("您是否确定添加所有查询资料"), QStringLiteral("提示"),
                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, this) == QMessageBox::No)
        return;
    m_lbNum->show();
    GuardedSlot(
        [this] {
            // The label reads, for example, "正在处理：30/200"; repaint draws it at once instead of on
            // a later pass of the event loop.
            m_logic.AddAll(*m_query, [this](int visited, int total) {
                m_lbNum->setText(QStringLiteral("正在处理：%1/%2").arg(visited).arg(total));
                m_lbNum->repaint();
            });
        },
        this);
}

void TfrmSerGen_Mui::RemoveChosen()
{
    GuardedSlot(
        [this] {
            auto* view = m_chosen;
            // First points the logic at the clicked row; with no valid index, RemoveCurrent acts
            // on whatever row the logic already holds.
            if (view->currentIndex().isValid())
                m_logic.MoveChosen(view->currentIndex().row());
            m_logic.RemoveCurrent();
        },
        this);
}

bool TfrmSerGen_Mui::eventFilter(QObject* watched, QEvent* event)
{
    // Only Return and Enter in the result grid are taken; every other event goes to TZqForm.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AddCurrent();
            return true;
        }
    }
    return TZqForm::eventFilter(watched, event);
}

TfrmSerOnly::TfrmSerOnly(QWidget* parent) : TZqForm(parent)
{
    setWindowTitle(QStringLiteral("查找资料"));
    // Same query setup as in TfrmSerGen_Mui.
    m_query = CurDBAction ? CurDBAction->CreateDataSet() : new DataSet(this);
    m_query->setParent(this);
    m_query->setObjectName(QStringLiteral("adoQmain"));
    m_model = new DataSetModel(m_query, this);
    m_search = new TZqSearchPanel(this);
    m_search->setObjectName(QStringLiteral("ZqSearchPanel1"));
    m_search->SetSearchResult(m_query);
    m_grid = MakeGrid(this, QStringLiteral("dbgMain"), [this] {
        // The settings key here is the window title.
        GuardedSlot([this] { TZqPro_Fun::SetViewItem(windowTitle(), m_grid); }, this);
    });
    m_grid->setModel(m_model);
    m_ok = NamedButton(this, QStringLiteral("Button1"), QStringLiteral("确定[&S]"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(kF5Text, this));
    bottom->addStretch();
    bottom->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_search);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    resize(640, 420);

    // OK only closes; this dialog keeps no result flag.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_search, &TZqSearchPanel::OnSearch, this, [this] {
        GuardedSlot([this] { TZqPro_Fun::InitFmt(m_search->TableName(), false, m_query, m_grid); }, this);
    });
    // Clicking a column title orders the query by that column.
    connect(m_grid, &TZqDBGrid::TitleClicked, this, [this](int column) {
        GuardedSlot([&] { TZqPro_Fun::GetDataOrderBy(m_query, m_grid, column); }, this);
    });
    FinishSetup();
}

TfrmSerOnly::~TfrmSerOnly() = default;
