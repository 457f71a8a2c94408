/*
 * Edits one process step together with its handlers. On show, the step's ProcessId is fixed from
 * the manager's Parameter and a new step gets the next Xh. The step's handler rows are loaded into
 * a cached control that feeds the grid. Adding and deleting only change those cached rows. Save
 * insists on at least one handler, fixes the and/or flag and submits. PrepareSave then attaches
 * the pending handler rows as details. Rejecting the dialog discards the cached changes.
 */
#include "TfrmWfAction_Add.h"

#include "DataSet.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "OaFormParts.h"
#include "TADOCachedControl.h"
#include "TEntityStore.h"
#include "TSQLGenerator.h"
#include "TZqOaWrokFlow.h"
#include "TZqSerGen.h"

#include <QComboBox>
#include <QFormLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>

TfrmWfAction_Add::TfrmWfAction_Add(QWidget* parent)
    : TEntityManagerForm(parent), m_handlers(new TADOCachedControl(this))
{
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("cbAction"));
    // Only the and/or flags are offered, and the chosen text is stored verbatim in OrAnd_Flag.
    m_type->addItems({TZqOaWrokFlow::AndFlag(), TZqOaWrokFlow::OrFlag()});
    m_grid = OaListGrid(this, QStringLiteral("dbgExr"));
    QPushButton* add = NamedButton(this, QStringLiteral("btnAddExr"), QStringLiteral("添加"));
    QPushButton* remove = NamedButton(this, QStringLiteral("btnDelExr"), QStringLiteral("删除"));
    connect(add, &QPushButton::clicked, this, [this] { GuardedSlot([this] { AddHandler(); }, this); });
    connect(remove, &QPushButton::clicked, this, [this] { GuardedSlot([this] { DeleteHandler(); }, this); });

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("步骤名称："), NamedEdit(this, QStringLiteral("aNameW")));
    fields->addRow(QStringLiteral("步骤类型："), m_type);
    fields->addRow(new QLabel(QStringLiteral("经办人："), this), ButtonRow({add, remove}));
    fields->addRow(m_grid);
    OaDialogButtons(this, fields, [this] { Save(); });
    // Cancelling throws away handler rows added or deleted since loading, since nothing was
    // written yet.
    connect(this, &QDialog::rejected, m_handlers, &TADOCachedControl::CancelUpdates);
    resize(420, 400);
    FinishSetup();
}

TfrmWfAction_Add::~TfrmWfAction_Add() = default;

void TfrmWfAction_Add::FormShow()
{
    TEntityManager* manager = EntityManager();
    TSQLColumns& columns = SQLGenerator()->Columns();
    // The manager's Parameter is the owning process's id.
    columns.SetFixedValue(QStringLiteral("ProcessId"), manager->Parameter);
    OaRequireColumns(this, {{QStringLiteral("aName"), QStringLiteral("步骤名称")}});
    if (FormAction() == faAdd) {
        m_type->setCurrentText(TZqOaWrokFlow::AndFlag());
        const QString last = manager->Connection()->ExecuteString(
            QStringLiteral("select max(Xh) from OA_WF_Process_Actions where ProcessId=?"),
            {manager->Parameter});
        columns.SetFixedValue(QStringLiteral("Xh"), last.isEmpty() ? 1 : int(last.toDouble()) + 1);
    } else {
        // The stored flag is trimmed before matching. A value that matches no item leaves the
        // combo's selection as it was.
        m_type->setCurrentText(columns.ValueOf(QStringLiteral("OrAnd_Flag")).trimmed());
    }
    m_handlers->InitData(
        manager->KeyValue, QStringLiteral("OA_WF_Process_Actions_Exr"),
        QStringLiteral("Process_Actions_Exr_Id"),
        QStringLiteral("select x.Process_Actions_Exr_Id,x.ActionsId,x.UserId,e.eNAME as uName "
                       "from OA_WF_Process_Actions_Exr x left join OFFICEFLOW_Employee e "
                       "on e.Employee_ID=x.UserId where x.ActionsId=? order by x.Process_Actions_Exr_Id"),
        {manager->KeyValue});
    m_handlers->SetCaption(QStringLiteral("uName"), QStringLiteral("经办人"));
    m_grid->setModel(m_handlers->Model());
    // The first three columns, the ids and UserId, are hidden, leaving only the handler's name.
    for (int column = 0; column < 3; ++column)
        m_grid->setColumnHidden(column, true);
    // The cached control's current row follows the grid's current row, so DeleteHandler removes
    // the row the user selected.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid())
                    m_handlers->MoveTo(index.row());
            });
}

void TfrmWfAction_Add::AddHandler()
{
    // If the employee lookup returns false, nothing is added; otherwise the picked Employee_ID and
    // eNAME become a new pending row.
    DataSet employees;
    TZqSerGen lookup;
    if (!lookup.ExectSerGen(&employees, QStringLiteral("人员资料"), QStringLiteral("Employee_ID"),
                            QStringLiteral("select * from OFFICEFLOW_Employee")))
        return;
    m_handlers->AppendRow({{QStringLiteral("UserId"), employees.Value(QStringLiteral("Employee_ID"))},
                           {QStringLiteral("uName"), employees.Value(QStringLiteral("eNAME"))}});
}

void TfrmWfAction_Add::DeleteHandler()
{
    // With no rows, or with the cursor past the end, nothing is deleted.
    if (!m_handlers->IsEmpty() && !m_handlers->Eof())
        m_handlers->DeleteRow();
}

void TfrmWfAction_Add::Save()
{
    // The step cannot be saved without a handler, and this is checked before anything is written.
    if (m_handlers->IsEmpty()) {
        Msg::Info(QStringLiteral("请选择经办人!"), QStringLiteral("提示"), this);
        return;
    }
    // The flag is fixed just before submitting, so it takes whatever the combo shows at that
    // moment.
    SQLGenerator()->Columns().SetFixedValue(QStringLiteral("OrAnd_Flag"), m_type->currentText());
    // The dialog closes only when Submit succeeds; on failure it stays open with its edits intact.
    if (Submit())
        accept();
}

void TfrmWfAction_Add::PrepareSave(TEntityRecord& record)
{
    // The handlers go with the step, or neither does.
    const TCachedRows handlers = m_handlers->PendingRows();
    // Only the pending changes are sent; with none, the step is saved on its own.
    if (!handlers.IsEmpty())
        record.details << handlers;
}
