/*
 * The rights catalogue: a window whose work area stays hidden until the access code is typed,
 * listing in a grid the ZQ_SYS_QX rights of the current system and the chosen group. Each grid row
 * keeps its whole record in the first cell's user data; add, copy and edit build a preset from it
 * for TfrmCzyQxAdd, which saves through TRightsCatalogue::Save, and delete goes through
 * TRightsCatalogue::Delete. Prepare has to run before the window is shown to load the groups, and
 * runs again after any accepted dialog. RunQxManager checks the administration right, then runs
 * Prepare.
 */
#include "TfrmCzyQxMain.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TAdminListForm.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TDbUtils.h"
#include "TMemoEdit.h"
#include "TOperatorAdmin.h"
#include "TRefusal.h"
#include "TRightsCatalogue.h"
#include "TZqCzy.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("提示");
// Order of the grid's columns, matching the header labels set below; the same names are the keys
// stored for each row.
const QStringList kFields = {QStringLiteral("QXTYPE"), QStringLiteral("QXMC"), QStringLiteral("QX_FLAG"),
                             QStringLiteral("QxJb"), QStringLiteral("QXCZ")};

} // namespace

TfrmCzyQxMain::TfrmCzyQxMain(QWidget* parent)
    : TZqForm(parent), m_code(new QLineEdit(this)), m_work(new QWidget(this)), m_group(new QComboBox(m_work)),
      m_grid(new QTableWidget(0, int(kFields.size()), m_work))
{
    setObjectName(QStringLiteral("frmCzyQxMain"));
    setWindowTitle(QStringLiteral("操作员权限级别"));
    m_code->setObjectName(QStringLiteral("edCode"));
    m_code->setEchoMode(QLineEdit::Password);
    m_code->setStyleSheet(QStringLiteral("lineedit-password-character: 35;")); // '#'
    auto* ok = TAdminListForm::Button(this, QStringLiteral("btnOk"), QStringLiteral("确定"));
    m_work->setObjectName(QStringLiteral("pnWork"));
    // Shown only by OnAccess on the right code, and never hidden again.
    m_work->setVisible(false);
    m_group->setObjectName(QStringLiteral("cbGroup"));
    m_group->setProperty("Hint", QStringLiteral("权限分组"));
    m_grid->setObjectName(QStringLiteral("dgRights"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("分 组"), QStringLiteral("权限名称"),
                                       QStringLiteral("权限标识"), QStringLiteral("级别"),
                                       QStringLiteral("操作")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rights are changed only through the dialog, never in the grid.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    auto* add = TAdminListForm::Button(m_work, QStringLiteral("btnAdd"), QStringLiteral("添加[&A]"));
    m_edit = TAdminListForm::Button(m_work, QStringLiteral("btnEdit"), QStringLiteral("编辑[&E]"));
    m_delete = TAdminListForm::Button(m_work, QStringLiteral("btnDelete"), QStringLiteral("删除[&D]"));
    auto* copy = TAdminListForm::Button(m_work, QStringLiteral("btnCopy"), QStringLiteral("复制[&F]"));
    auto* exit = TAdminListForm::Button(this, QStringLiteral("btnExit"), QStringLiteral("退出[&C]"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("请输入密码："), this));
    top->addWidget(m_code, 1);
    top->addWidget(ok);
    auto* groupRow = new QFormLayout;
    groupRow->addRow(QStringLiteral("权限分组："), m_group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {add, m_edit, m_delete, copy})
        buttons->addWidget(b);
    auto* work = new QVBoxLayout(m_work);
    work->setContentsMargins(0, 0, 0, 0);
    work->addLayout(groupRow);
    work->addWidget(m_grid, 1);
    work->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_work, 1);
    layout->addWidget(exit, 0, Qt::AlignRight);
    resize(620, 440);

    connect(ok, &QPushButton::clicked, this, &TfrmCzyQxMain::OnAccess);
    connect(m_code, &QLineEdit::returnPressed, this, &TfrmCzyQxMain::OnAccess);
    // Each group change rereads the grid; Prepare blocks this signal while it refills the list.
    connect(m_group, &QComboBox::currentTextChanged, this, [this] { Reopen(); });
    connect(add, &QPushButton::clicked, this, [this] { OpenDialog(true, false); });
    connect(copy, &QPushButton::clicked, this, [this] { OpenDialog(true, true); });
    connect(m_edit, &QPushButton::clicked, this, [this] { OpenDialog(false, false); });
    // A double click edits the current row, like the edit button.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { OpenDialog(false, false); });
    connect(m_delete, &QPushButton::clicked, this, &TfrmCzyQxMain::OnDelete);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    FinishSetup();
}

void TfrmCzyQxMain::Prepare()
{
    QStringList groups;
    // The group list is not limited to the current system's flag, unlike the rows Reopen reads.
    TDbUtils::GetDbStrings(QStringLiteral("select QXTYPE from ZQ_SYS_QX group by QXTYPE"), groups);
    // Without the blocker, clearing and refilling would fire a Reopen at each step; Reopen runs
    // once at the end instead.
    const QSignalBlocker blocker(m_group);
    m_group->clear();
    m_group->addItems(groups);
    // With no groups nothing is chosen and the grid is read for an empty group name.
    m_group->setCurrentIndex(groups.isEmpty() ? -1 : 0);
    Reopen();
}

void TfrmCzyQxMain::Reopen()
{
    // Cleared first, so a failed read leaves an empty grid.
    m_grid->setRowCount(0);
    try {
        DataSet rows(CurDBAction, nullptr);
        rows.SetSQL(QStringLiteral("select * from ZQ_SYS_QX where ZQXTFLAG=? and QXTYPE=? order by SN_QX"),
                    {CurrentSoftFlag(), m_group->currentText()});
        rows.Open();
        int row = 0;
        for (rows.First(); !rows.Eof(); rows.Next(), ++row) {
            m_grid->insertRow(row);
            for (int column = 0; column < kFields.size(); ++column)
                m_grid->setItem(row, column,
                                new QTableWidgetItem(rows.FieldByName(kFields[column]).AsString()));
            // SN_QX and GNMS are kept beside the shown fields, so the dialog gets the key and
            // description without another read.
            QVariantMap values;
            for (const QString& field : {QStringLiteral("SN_QX"), QStringLiteral("GNMS")})
                values.insert(field, rows.FieldByName(field).Value());
            for (const QString& field : kFields)
                values.insert(field, rows.FieldByName(field).Value());
            m_grid->item(row, 0)->setData(Qt::UserRole, values);
        }
        // Selecting the first row gives edit and delete a target.
        if (row > 0)
            m_grid->setCurrentCell(0, 0);
    } catch (const TDbError& e) {
        Msg::Warn(e.Message(), kCaption, this);
    }
    // Runs after a failure too, so the buttons follow what the grid holds.
    UpdateButtons();
}

void TfrmCzyQxMain::OnAccess()
{
    // Spaces around the typed code are ignored.
    if (m_code->text().trimmed() == TZqCzy::AccessCode()) {
        m_work->setVisible(true);
        return;
    }
    Msg::Warn(QStringLiteral("密码错误，请重新输入！"), kCaption, this);
    m_code->selectAll();
    m_code->setFocus();
}

void TfrmCzyQxMain::OpenDialog(bool add, bool copy)
{
    const int row = m_grid->currentRow();
    QVariantMap values;
    // Edit and copy need a current row; a plain add does not.
    if ((!add || copy) && (row < 0 || !m_grid->item(row, 0)))
        return;
    if (row >= 0 && m_grid->item(row, 0))
        values = m_grid->item(row, 0)->data(Qt::UserRole).toMap();
    // A plain add starts with only the current group; the dialog fills operation and level with 1.
    if (add && !copy)
        values = {{QStringLiteral("QXTYPE"), m_group->currentText()}};
    // A copy keeps every shown field but the description, and since add is true it opens with
    // serial number 0: copying right 12 opens its group, name, code, level and operation as a new
    // right.
    if (copy)
        values.remove(QStringLiteral("GNMS"));
    QStringList groups;
    for (int i = 0; i < m_group->count(); ++i)
        groups << m_group->itemText(i);
    TfrmCzyQxAdd dialog(add ? 0 : values.value(QStringLiteral("SN_QX")).toInt(), values, groups, this);
    if (Msg::Exec(&dialog) == QDialog::Accepted)
        Prepare();
}

void TfrmCzyQxMain::OnDelete()
{
    const int row = m_grid->currentRow();
    if (row < 0 || !m_grid->item(row, 0))
        return;
    const QVariantMap values = m_grid->item(row, 0)->data(Qt::UserRole).toMap();
    if (!Msg::Confirm(QStringLiteral("您是否确定删除名称为：〖") +
                          values.value(QStringLiteral("QXMC")).toString() + QStringLiteral("〗的权限记录？"),
                      kCaption, this))
        return;
    try {
        TRightsCatalogue::Delete(values.value(QStringLiteral("SN_QX")).toLongLong());
    } catch (const TRefusal& e) {
        Msg::Warn(e.Message(), kCaption, this);
        return;
    } catch (const TDbError& e) {
        Msg::Warn(QStringLiteral("对不起,数据保存失败!\n") + e.Message(), kCaption, this);
        return;
    }
    // The grid is reread only after a delete that went through.
    Reopen();
}

void TfrmCzyQxMain::UpdateButtons()
{
    // Add and copy stay enabled; a copy with no current row returns in OpenDialog.
    m_edit->setEnabled(m_grid->rowCount() > 0);
    m_delete->setEnabled(m_grid->rowCount() > 0);
}

TfrmCzyQxAdd::TfrmCzyQxAdd(int snQx, const QVariantMap& preset, const QStringList& groups, QWidget* parent)
    : TZqForm(parent), m_sn(snQx), m_group(new QComboBox(this)), m_name(new QLineEdit(this)),
      m_code(new QLineEdit(this)), m_remark(new TMemoEdit(this)), m_operation(new QSpinBox(this)),
      m_level(new QSpinBox(this))
{
    setObjectName(QStringLiteral("frmCzyQxAdd"));
    setWindowTitle(snQx == 0 ? QStringLiteral("添加权限资料") : QStringLiteral("编辑权限资料"));
    m_group->setObjectName(QStringLiteral("cbGroup"));
    m_group->setProperty("Hint", QStringLiteral("权限分组"));
    // Editable, so a new group can be typed.
    m_group->setEditable(true);
    m_group->addItems(groups);
    m_name->setObjectName(QStringLiteral("edName"));
    m_code->setObjectName(QStringLiteral("edCode"));
    m_code->setMaxLength(20);
    m_remark->setObjectName(QStringLiteral("mmRemark"));
    m_remark->setMaximumHeight(60);
    m_operation->setObjectName(QStringLiteral("seOperation"));
    m_operation->setRange(-9999, 9999);
    m_level->setObjectName(QStringLiteral("seLevel"));
    // Level 0 to 4, the top being the level reported for the administrator.
    m_level->setRange(0, 4);
    m_group->setEditText(preset.value(QStringLiteral("QXTYPE")).toString());
    m_name->setText(preset.value(QStringLiteral("QXMC")).toString());
    m_code->setText(preset.value(QStringLiteral("QX_FLAG")).toString());
    m_remark->setPlainText(preset.value(QStringLiteral("GNMS")).toString());
    // 1 when the preset has no value, as for a plain add.
    m_operation->setValue(preset.value(QStringLiteral("QXCZ"), 1).toInt());
    m_level->setValue(preset.value(QStringLiteral("QxJb"), 1).toInt());
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("权限分组："), m_group);
    form->addRow(QStringLiteral("权限名称："), m_name);
    form->addRow(QStringLiteral("权限标识："), m_code);
    form->addRow(QStringLiteral("功能描述："), m_remark);
    form->addRow(QStringLiteral("操作权限："), m_operation);
    form->addRow(QStringLiteral("权限级别："), m_level);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(TAdminListForm::SaveCancelRow(this, QStringLiteral("保存[&S]"),
                                                    QStringLiteral("取消[&C]"), [this] { OnSave(); }));
    FinishSetup();
}

void TfrmCzyQxAdd::OnSave()
{
    const QString name = m_name->text().trimmed();
    // The question shows the trimmed name, while the record below takes the name as typed.
    if (!Msg::Confirm(QStringLiteral("您是否确定保存名称为：〖") + name + QStringLiteral("〗的权限记录？"),
                      kCaption, this))
        return;
    TRightRecord record;
    // 0 for both add and copy.
    record.SnQx = m_sn;
    record.Group = m_group->currentText();
    record.Name = m_name->text();
    record.Remark = m_remark->toPlainText();
    record.Code = m_code->text();
    record.Operation = m_operation->value();
    record.Level = m_level->value();
    try {
        TRightsCatalogue::Save(record);
    } catch (const TRefusal& e) {
        // A refusal or failed write keeps the dialog open with its values.
        Msg::Warn(e.Message(), kCaption, this);
        return;
    } catch (const TDbError& e) {
        Msg::Warn(QStringLiteral("对不起,数据保存失败!\n") + e.Message(), kCaption, this);
        return;
    }
    accept();
}

void RunQxManager()
{
    if (!TOperatorAdmin::HoldsAdministration()) {
        // Nothing is built for an operator without the administration right.
        Msg::Warn(TOperatorAdmin::NoRightText(), QStringLiteral("操作员权限级别"));
        return;
    }
    TfrmCzyQxMain form;
    try {
        // A database error in Prepare is shown and the catalogue is not opened.
        form.Prepare();
    } catch (const TDbError& e) {
        Msg::Warn(e.Message(), QStringLiteral("操作员权限级别"));
        return;
    }
    Msg::Exec(&form);
}
