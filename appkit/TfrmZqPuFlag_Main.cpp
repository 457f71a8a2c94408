#include "TfrmZqPuFlag_Main.h"

#include "ControlHelpers.h"
#include "ControlProps.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TAdminGate.h"
#include "TDBAction.h"
#include "TMemoEdit.h"
#include "TPublicFlags.h"
#include "TRefusal.h"
#include "TZqPuFlag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kGroupList = QStringLiteral("参数设置类型");

QComboBox* groupCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("Fz_FlagW"));
    combo->setEditable(true);
    ControlProps::SetHint(combo, kGroupList);
    ControlProps::SetTag(combo, 8);
    return combo;
}

// Read from the database each time: a right taken away counts at once.
bool isAdministrator()
{
    return TAdminGate::Holds();
}

// A flag whose lock was never set is open like any other.
bool isLocked(DataSet* flags)
{
    const TField canEdit = flags->FieldByName(QStringLiteral("CanEdit"));
    return !canEdit.IsNull() && canEdit.AsInteger() == 0;
}

} // namespace

TfrmZqPuFlag_Main::TfrmZqPuFlag_Main(TZqPuFlag* puFlag, QWidget* parent)
    : TZqForm(parent), m_puFlag(puFlag), m_flags(new DataSet(this)), m_model(new DataSetModel(m_flags, this)),
      m_group(groupCombo(this)), m_grid(new QTableView(this)), m_rule(new TMemoEdit(this)),
      m_edit(new QPushButton(QStringLiteral("编辑(&E)"), this)),
      m_delete(new QPushButton(QStringLiteral("删除(&D)"), this))
{
    setWindowTitle(QStringLiteral("公共项目标识管理"));
    m_model->SetCaption(QStringLiteral("XG"), QStringLiteral("修改"));
    m_model->SetCaption(QStringLiteral("PuFlag"), QStringLiteral("项目名称"));
    m_model->SetCaption(QStringLiteral("PuValue"), QStringLiteral("项目值"));
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    ListGrid(m_grid);
    m_rule->setObjectName(QStringLiteral("Sm_PuFlagW"));
    m_rule->setReadOnly(true);
    m_rule->setMaximumHeight(70);
    m_edit->setObjectName(QStringLiteral("btEdit"));
    m_delete->setObjectName(QStringLiteral("btDelete"));

    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(new QLabel(QStringLiteral("参数设置类型："), this));
    groupRow->addWidget(m_group, 1);
    auto* add = new QPushButton(QStringLiteral("添加(&A)"), this);
    add->setObjectName(QStringLiteral("btAdd"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groupRow);
    layout->addWidget(m_grid, 1);
    layout->addWidget(new QLabel(QStringLiteral("取值规则定义："), this));
    layout->addWidget(m_rule);
    layout->addLayout(ButtonRow({add, m_edit, m_delete, cancel}));

    connect(add, &QPushButton::clicked, this, [this] { GuardedSlot([this] { AddFlag(); }, this); });
    connect(m_edit, &QPushButton::clicked, this, [this] { GuardedSlot([this] { EditFlag(); }, this); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { GuardedSlot([this] { EditFlag(); }, this); });
    connect(m_delete, &QPushButton::clicked, this, [this] { GuardedSlot([this] { DeleteFlag(); }, this); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_group, &QComboBox::currentTextChanged, this,
            [this](const QString& group) { GuardedSlot([this, group] { LoadGroup(group); }, this); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid())
                    m_flags->MoveTo(index.row());
                RowChanged();
            });
    resize(520, 420);
    FinishSetup();
}

TfrmZqPuFlag_Main::~TfrmZqPuFlag_Main() = default;

QString TfrmZqPuFlag_Main::Group() const
{
    return m_group->currentText();
}

void TfrmZqPuFlag_Main::showEvent(QShowEvent* event)
{
    TZqForm::showEvent(event);
    if (m_filled)
        return;
    m_filled = true;
    const QSignalBlocker block(m_group);
    SetComboboxItems(this);
    GuardedSlot([this] { LoadGroup(Group()); }, this);
}

void TfrmZqPuFlag_Main::LoadGroup(const QString& group)
{
    if (!m_puFlag)
        return;
    m_puFlag->Connection()->SelectTable(
        QStringLiteral(
            "select Sys_PuFlag_Id, case when CanEdit=0 then '×' else '√' end as XG, PuFlag, PuValue, "
            "Sm_PuFlag, CanEdit, Fz_Flag from Zq_Db_PuFlag where Fz_Flag=? order by Sys_PuFlag_Id"),
        {group}, m_flags);
    for (int column = 0; column < m_flags->FieldCount(); ++column) {
        const QString name = m_flags->FieldName(column).toUpper();
        m_grid->setColumnHidden(column, name != QStringLiteral("XG") && name != QStringLiteral("PUFLAG") &&
                                            name != QStringLiteral("PUVALUE"));
    }
    if (m_flags->Active() && !m_flags->IsEmpty())
        m_grid->selectRow(0);
    RowChanged();
}

void TfrmZqPuFlag_Main::RowChanged()
{
    const bool rows = m_flags->Active() && !m_flags->IsEmpty();
    m_edit->setEnabled(rows);
    m_delete->setEnabled(rows);
    m_rule->setPlainText(rows ? m_flags->FieldByName(QStringLiteral("Sm_PuFlag")).AsString() : QString());
}

void TfrmZqPuFlag_Main::AddFlag()
{
    if (!isAdministrator()) {
        Msg::Warn(TAdminGate::NoRightText(), QStringLiteral("提示"), this);
        return;
    }
    TfrmZqPuFlag_Add dialog(this, QStringLiteral("添加"));
    Msg::Exec(&dialog);
}

void TfrmZqPuFlag_Main::EditFlag()
{
    if (!m_flags->Active() || m_flags->IsEmpty())
        return;
    // A flag marked as not to be changed is left to the administrator.
    if (!isAdministrator() && isLocked(m_flags)) {
        Msg::Warn(QStringLiteral("对不起，该参数不允许修改！"), QStringLiteral("提示"), this);
        return;
    }
    TfrmZqPuFlag_Add dialog(this, QStringLiteral("编辑"));
    Msg::Exec(&dialog);
}

void TfrmZqPuFlag_Main::DeleteFlag()
{
    if (!m_flags->Active() || m_flags->IsEmpty() || !m_puFlag)
        return;
    if (!isAdministrator()) {
        Msg::Warn(TAdminGate::NoRightText(), QStringLiteral("提示"), this);
        return;
    }
    const QString name = m_flags->FieldByName(QStringLiteral("PuFlag")).AsString();
    if (!Msg::Confirm(QStringLiteral("您是否确认要删除〖") + name + QStringLiteral("〗吗?"),
                      QStringLiteral("删除"), this))
        return;
    try {
        TPublicFlags::Delete(m_puFlag->Connection(), m_flags->Value(QStringLiteral("Sys_PuFlag_Id")));
    } catch (const TRefusal& e) {
        Msg::Warn(e.Message(), QStringLiteral("提示"), this);
    } catch (const TDbError&) {
        // A failed delete leaves the list as it was.
    }
    LoadGroup(Group());
}

// Add and edit dialog -------------------------------------------------------------------------

TfrmZqPuFlag_Add::TfrmZqPuFlag_Add(TfrmZqPuFlag_Main* manager, const QString& caption)
    : TZqForm(manager), m_manager(manager), m_flag(new QLineEdit(this)), m_value(new QLineEdit(this)),
      m_describe(new TMemoEdit(this)), m_group(groupCombo(this)),
      m_canEdit(new QCheckBox(QStringLiteral("不允许用户修改"), this))
{
    setWindowTitle(caption);
    m_flag->setObjectName(QStringLiteral("flag"));
    m_flag->setMaxLength(50);
    m_value->setObjectName(QStringLiteral("value"));
    m_value->setMaxLength(50);
    m_describe->setObjectName(QStringLiteral("describe"));
    m_canEdit->setObjectName(QStringLiteral("cbCANEDIT"));
    m_group->setEditText(QStringLiteral("SYS"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("项目名称："), m_flag);
    form->addRow(QStringLiteral("项目值："), m_value);
    form->addRow(QStringLiteral("取值规则定义："), m_describe);
    form->addRow(QStringLiteral("分  组："), m_group);
    form->addRow(m_canEdit);
    auto* ok = new QPushButton(QStringLiteral("确认[&Y]"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({ok, cancel}));

    SetComboboxItems(this);
    const bool admin = isAdministrator();
    m_group->setEnabled(admin);
    m_flag->setEnabled(admin);
    m_canEdit->setEnabled(admin);
    m_canEdit->setChecked(true);
    if (Editing() && m_manager) {
        DataSet* flags = m_manager->Flags();
        m_flag->setText(flags->FieldByName(QStringLiteral("PuFlag")).AsString());
        m_group->setEditText(flags->FieldByName(QStringLiteral("Fz_Flag")).AsString());
        m_value->setText(flags->FieldByName(QStringLiteral("PuValue")).AsString());
        m_describe->setPlainText(flags->FieldByName(QStringLiteral("Sm_PuFlag")).AsString());
        m_canEdit->setChecked(isLocked(flags));
    } else if (m_manager) {
        m_group->setEditText(m_manager->Group());
    }
    connect(ok, &QPushButton::clicked, this, [this] { GuardedSlot([this] { Confirm(); }, this); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    FinishSetup();
}

TfrmZqPuFlag_Add::~TfrmZqPuFlag_Add() = default;

bool TfrmZqPuFlag_Add::Editing() const
{
    return windowTitle() == QStringLiteral("编辑");
}

bool TfrmZqPuFlag_Add::Confirm()
{
    if (!m_manager || !m_manager->PuFlag())
        return false;
    TPublicFlag flag;
    if (Editing())
        flag.Key = m_manager->Flags()->Value(QStringLiteral("Sys_PuFlag_Id"));
    flag.Group = m_group->currentText();
    flag.Flag = m_flag->text();
    flag.Value = m_value->text();
    flag.Describe = m_describe->toPlainText();
    flag.Locked = m_canEdit->isChecked();
    try {
        TPublicFlags::Check(flag);
    } catch (const TRefusal& e) {
        const bool noName = flag.Flag.trimmed().isEmpty();
        if (noName || flag.Value.trimmed().isEmpty())
            Msg::Info(e.Message(), QStringLiteral("提示"), this);
        else
            Msg::Warn(e.Message(), QStringLiteral("提示"), this);
        (noName ? m_flag : m_value)->setFocus();
        return false;
    }
    if (!Msg::Confirm(Editing() ? QStringLiteral("您是否确认要提交修改记录？")
                                : QStringLiteral("您是否确认要提交添加记录？"),
                      QStringLiteral("提交"), this))
        return false;
    try {
        TPublicFlags::Save(m_manager->PuFlag()->Connection(), flag);
    } catch (const TRefusal& e) {
        Msg::Warn(e.Message(), QStringLiteral("提示"), this);
        return false;
    } catch (const TDbError&) {
        // A failed save leaves the dialog open, as it was.
        return false;
    }
    m_manager->LoadGroup(m_manager->Group());
    accept();
    return true;
}

void TZqPuFlag::ManageTool(QWidget* parent)
{
    TfrmZqPuFlag_Main form(this, parent);
    Msg::Exec(&form);
}
