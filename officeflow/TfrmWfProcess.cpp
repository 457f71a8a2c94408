/*
 * Runs process management as three linked master–detail grids: processes, the steps of the current
 * process ordered by Xh, and the employees who handle the current step. A change of process row
 * reloads the steps, which selects the first step and reloads the handlers; a change of step row
 * reloads only the handlers. Processes and steps are added and edited through TEntityManager with
 * the matching dialog. Delete, move up and move down call the workflow and TOfficeFlowOps, then
 * renumber and reload. After each operation the detail sets are reread and the affected row is
 * selected again, so the grids and the data set cursors stay in step.
 */
#include "TfrmWfProcess.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "OaFormParts.h"
#include "TEntityManager.h"
#include "TOfficeFlowOps.h"
#include "TZqADOConnection.h"
#include "TZqOaWrokFlow.h"
#include "TfrmWfAction_Add.h"
#include "TfrmWfProcess_Add.h"

#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// A grid over the data set showing only the fields captioned.
QTableView* Grid(QWidget* owner, const QString& name, DataSet* rows,
                 const QList<QPair<QString, QString>>& captions)
{
    auto* model = new DataSetModel(rows, owner);
    for (const auto& [field, caption] : captions)
        model->SetCaption(field, caption);
    QTableView* grid = OaListGrid(owner, name);
    grid->setModel(model);
    // Columns are hidden by field name, ignoring case, not by position, because the data sets use
    // select * and their column order follows the table. The check runs on every Opened, after the
    // fields of the new result are known.
    const auto hideOthers = [grid, model, rows, captions] {
        for (int column = 0; column < model->columnCount(); ++column) {
            bool shown = false;
            for (const auto& caption : captions)
                shown = shown || rows->FieldName(column).compare(caption.first, Qt::CaseInsensitive) == 0;
            grid->setColumnHidden(column, !shown);
        }
    };
    QObject::connect(rows, &DataSet::Opened, grid, hideOthers);
    return grid;
}

QLabel* Caption(QWidget* owner, const QString& text)
{
    return new QLabel(text, owner);
}

} // namespace

TfrmWfProcess::TfrmWfProcess(TZqOaWrokFlow* workflow, QWidget* parent) : QDialog(parent), m_workflow(workflow)
{
    setWindowTitle(QStringLiteral("流程管理"));
    TZqADOConnection* connection = workflow->Connection()->GetConnection();
    m_processes = new DataSet(connection, this);
    m_processes->SetSQL(QStringLiteral("select * from OA_WF_Process order by Wf_Process_Id"));
    m_steps = new DataSet(connection, this);
    m_handlers = new DataSet(connection, this);
    m_processGrid = Grid(this, QStringLiteral("dbgProcess"), m_processes,
                         {{QStringLiteral("pName"), QStringLiteral("流程名称")},
                          {QStringLiteral("pRemark"), QStringLiteral("附加说明")}});
    m_stepGrid = Grid(this, QStringLiteral("dbgActions"), m_steps,
                      {{QStringLiteral("Xh"), QStringLiteral("序号")},
                       {QStringLiteral("aName"), QStringLiteral("步骤名称")},
                       {QStringLiteral("OrAnd_Flag"), QStringLiteral("条件")}});
    m_handlerGrid = Grid(this, QStringLiteral("dbgExr"), m_handlers,
                         {{QStringLiteral("eNAME"), QStringLiteral("经办人")}});

    QPushButton* add = NamedButton(this, QStringLiteral("btnProcessAdd"), QStringLiteral("流程添加"));
    QPushButton* edit = NamedButton(this, QStringLiteral("btnProcessEdit"), QStringLiteral("流程修改"));
    QPushButton* settings = NamedButton(this, QStringLiteral("btnProcessSet"), QStringLiteral("流程设置"));
    QPushButton* quit = NamedButton(this, QStringLiteral("btnQuit"), QStringLiteral("退出"));
    connect(add, &QPushButton::clicked, this, [this] { GuardedSlot([this] { AddProcess(); }, this); });
    connect(edit, &QPushButton::clicked, this, [this] { GuardedSlot([this] { EditProcess(); }, this); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    auto* grids = new QGridLayout;
    grids->addWidget(Caption(this, QStringLiteral("流程列表")), 0, 0, 1, 2);
    grids->addWidget(m_processGrid, 1, 0, 1, 2);
    grids->addWidget(Caption(this, QStringLiteral("对应步骤列表")), 2, 0);
    grids->addWidget(Caption(this, QStringLiteral("经办人列表")), 2, 1);
    // StepTools must be called after m_stepGrid exists, because it attaches its context menu to
    // that grid.
    grids->addWidget(StepTools(), 3, 0);
    grids->addWidget(m_stepGrid, 4, 0);
    grids->addWidget(m_handlerGrid, 4, 1);
    grids->setColumnStretch(0, 2);
    grids->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grids);
    layout->addLayout(ButtonRow({add, edit, settings, quit}));

    connect(m_processGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) {
                // MoveTo's result gates the reload, so a row the data set cannot move to leaves
                // the steps as they were.
                if (index.isValid() && m_processes->MoveTo(index.row()))
                    GuardedSlot([this] { LoadSteps(); }, this);
            });
    connect(m_stepGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid() && m_steps->MoveTo(index.row()))
                    GuardedSlot([this] { LoadHandlers(); }, this);
            });
    resize(720, 520);
    // LoadSteps reads the data set's current process, so the steps of that row are shown without
    // waiting for a selection change.
    GuardedSlot([this] {
        m_processes->Open();
        LoadSteps();
    });
}

TfrmWfProcess::~TfrmWfProcess() = default;

QWidget* TfrmWfProcess::StepTools()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto* menu = new QMenu(this);
    // Each operation is a single QAction shared by the context menu and a tool button. The button
    // is named "btn" plus the action name after its first three letters, so actAddAction gives
    // btnAddAction and actUp gives btnUp.
    const auto action = [&](const QString& name, const QString& text, auto work) {
        QAction* act = menu->addAction(text);
        act->setObjectName(name);
        connect(act, &QAction::triggered, this,
                [this, work] { GuardedSlot([this, work] { work(this); }, this); });
        auto* button = new QToolButton(bar);
        button->setObjectName(QStringLiteral("btn") + name.mid(3));
        button->setDefaultAction(act);
        row->addWidget(button);
    };
    action(QStringLiteral("actAddAction"), QStringLiteral("添加"), [](TfrmWfProcess* f) { f->AddStep(); });
    action(QStringLiteral("actEditAction"), QStringLiteral("修改"), [](TfrmWfProcess* f) { f->EditStep(); });
    action(QStringLiteral("actDelAction"), QStringLiteral("删除"), [](TfrmWfProcess* f) { f->DeleteStep(); });
    action(QStringLiteral("actUp"), QStringLiteral("上移↑"), [](TfrmWfProcess* f) { f->MoveStep(-1); });
    action(QStringLiteral("actDown"), QStringLiteral("下移↓"), [](TfrmWfProcess* f) { f->MoveStep(1); });
    row->addStretch();
    m_stepGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the request position is in viewport coordinates, so it is mapped from the
    // viewport to place the menu under the cursor.
    connect(m_stepGrid, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint& at) { menu->popup(m_stepGrid->viewport()->mapToGlobal(at)); });
    return bar;
}

QVariant TfrmWfProcess::CurrentProcess() const
{
    // Returns an invalid QVariant when there is no usable current process; the step operations
    // test isValid and do nothing in that case.
    if (!m_processes->Active() || m_processes->IsEmpty() || m_processes->RecNo() < 0)
        return {};
    return m_processes->Value(QStringLiteral("Wf_Process_Id"));
}

void TfrmWfProcess::LoadSteps()
{
    const QVariant process = CurrentProcess();
    // A missing process is replaced by 0, so the query always gets a bound value and the step set
    // still opens.
    m_steps->SetSQL(
        QStringLiteral(
            "select * from OA_WF_Process_Actions where ProcessId=? order by Xh,Process_Actions_Id"),
        {process.isValid() ? process : QVariant(0)});
    m_steps->Open();
    // LoadHandlers runs whether or not a row was selected, so with no steps the handler grid is
    // reloaded for step 0.
    if (!m_steps->IsEmpty())
        m_stepGrid->selectRow(0);
    LoadHandlers();
}

void TfrmWfProcess::LoadHandlers()
{
    // Falls back to step 0 when there is no current step, keeping the handler query bound.
    const QVariant step = m_steps->Active() && !m_steps->IsEmpty() && m_steps->RecNo() >= 0
                              ? m_steps->Value(QStringLiteral("Process_Actions_Id"))
                              : QVariant(0);
    // The left join keeps a handler row even when its UserId matches no employee; that row shows
    // an empty name.
    m_handlers->SetSQL(
        QStringLiteral("select e.eNAME from OA_WF_Process_Actions_Exr x left join OFFICEFLOW_Employee e "
                       "on e.Employee_ID=x.UserId where x.ActionsId=? order by x.Process_Actions_Exr_Id"),
        {step});
    m_handlers->Open();
}

void TfrmWfProcess::SelectStep(const QVariant& stepId)
{
    // If the id is not found the grid selection is left alone, but the handlers are still reloaded
    // for the row the cursor is on.
    if (m_steps->Locate(QStringLiteral("Process_Actions_Id"), stepId))
        m_stepGrid->selectRow(m_steps->RecNo());
    LoadHandlers();
}

void TfrmWfProcess::AddProcess()
{
    TEntityManager::CreateEntityManager(
        faAdd, TfrmWfProcess_Add::Caption(), m_processes,
        [this] { return new TfrmWfProcess_Add(m_workflow); }, nullptr, QStringLiteral("0"));
    // Selects whatever record the data set is on after the dialog, then reloads the steps of that
    // process.
    if (!m_processes->IsEmpty())
        m_processGrid->selectRow(m_processes->RecNo());
    LoadSteps();
}

void TfrmWfProcess::EditProcess()
{
    if (!CurrentProcess().isValid())
        return;
    TEntityManager::CreateEntityManager(
        faEdit, TfrmWfProcess_Add::Caption(), m_processes,
        [this] { return new TfrmWfProcess_Add(m_workflow); }, nullptr, QStringLiteral("0"));
    m_processGrid->selectRow(m_processes->RecNo());
    LoadSteps();
}

void TfrmWfProcess::AddStep()
{
    const QVariant process = CurrentProcess();
    if (!process.isValid())
        return;
    // The returned int is looked up as a step id by SelectStep, so the cursor and the selection
    // land on that step.
    const int key = TEntityManager::CreateEntityManager<TfrmWfAction_Add>(
        faAdd, TfrmWfAction_Add::Caption(), m_steps, nullptr, process.toString());
    SelectStep(key);
}

void TfrmWfProcess::EditStep()
{
    const QVariant process = CurrentProcess();
    if (!process.isValid() || m_steps->IsEmpty())
        return;
    // The id is taken before the dialog so that the same row can be found again by id after the
    // step set changes.
    const QVariant step = m_steps->Value(QStringLiteral("Process_Actions_Id"));
    TEntityManager::CreateEntityManager<TfrmWfAction_Add>(faEdit, TfrmWfAction_Add::Caption(), m_steps,
                                                          nullptr, process.toString());
    SelectStep(step);
}

void TfrmWfProcess::DeleteStep()
{
    const QVariant process = CurrentProcess();
    if (!process.isValid())
        return;
    TOaDependents dependents;
    // With this flag, DeleteRows also removes the step's handler rows from
    // OA_WF_Process_Actions_Exr.
    dependents.stepHandlers = true;
    const bool deleted = m_workflow->DeleteCurrent(TfrmWfAction_Add::Caption(), m_steps, dependents);
    // Renumbering closes the gap in Xh; for example steps 1,2,3 with step 2 deleted become 1,2.
    if (deleted)
        Renumber(process);
    LoadSteps();
}

void TfrmWfProcess::MoveStep(int direction)
{
    const QVariant process = CurrentProcess();
    if (!process.isValid() || m_steps->IsEmpty() || m_steps->RecNo() < 0)
        return;
    const int row = m_steps->RecNo();
    // Moving the first step up or the last step down does nothing. For example, with 3 steps a
    // move of +1 on row 2 returns here.
    if ((direction < 0 && row == 0) || (direction > 0 && row >= m_steps->RecordCount() - 1))
        return;
    const QVariant step = m_steps->Value(QStringLiteral("Process_Actions_Id"));
    TOfficeFlowOps::MoveStep(m_workflow->Connection()->GetConnection(), process, step, direction);
    // Close and Open reread the steps in their new order; SelectStep then finds the moved step
    // again by id.
    m_steps->Close();
    m_steps->Open();
    SelectStep(step);
}

void TfrmWfProcess::Renumber(const QVariant& processId)
{
    TOfficeFlowOps::RenumberSteps(m_workflow->Connection()->GetConnection(), processId);
}
