/*
 * The operator manager: a list window of the current system's operators with their role names, and
 * a dialog that adds or edits one operator and hands his fields to TOperatorAdmin::SaveOperator.
 * Add and edit build the dialog, run its Prepare to fill the role list, rights and the operator's
 * stored values, then reopen the list once the dialog is accepted. Delete asks first and reopens
 * the list only when Report accepts TOperatorAdmin's result. RunCzyManager checks the
 * administration right before any window is made.
 */
#include "TfrmCzyMain.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TAdminListForm.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TOperatorAdmin.h"
#include "TRightsPicker.h"
#include "TZqCzy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

// The columns are field and header pairs, name then role name, and SN_CZY is passed as the key
// column of the list.
TfrmCzyMain::TfrmCzyMain(QWidget* parent)
    : TAdminListForm(QStringLiteral("系统管理"), QStringLiteral("操作员资料："),
                     {{QStringLiteral("czyname"), QStringLiteral("姓名")},
                      {QStringLiteral("ROLE_NAME"), QStringLiteral("权限级别")}},
                     QStringLiteral("SN_CZY"), parent)
{
    setObjectName(QStringLiteral("frmCzyMain"));
    // Filled at construction, so the window opens with the list already read.
    Reopen();
}

// Administrators are listed too, so that a second one can be kept; the last one is
// protected by the writes. The level shows as the role's name; a role number without its role
// shows as the number.
QString TfrmCzyMain::ListSQL() const
{
    // The role is matched on both number and system flag, so a role of the same number in another
    // system never names an operator here.
    return QStringLiteral("select c.*, coalesce(r.ROLE_NAME, cast(c.CzyClass as varchar(10))) as ROLE_NAME "
                          "from ZQ_SYS_CZY c left join ZQS_APP_ROLE r "
                          "on r.ROLE_ID=c.CzyClass and r.SYS_FLAG=c.ZQXTFLAG "
                          "where c.ZQXTFLAG=? order by c.SN_CZY");
}

QVariantList TfrmCzyMain::ListParams() const
{
    // The single value fills the one placeholder of ListSQL.
    return {CurrentSoftFlag()};
}

void TfrmCzyMain::AddRow()
{
    // Serial number 0 puts the dialog in add mode; Prepare runs before Exec and its database
    // errors pass out of AddRow.
    TfrmCzyAdd dialog(0, this);
    dialog.Prepare();
    // SavedSn is the new operator's serial number, taken from the save result in OnSave.
    if (Msg::Exec(&dialog) == QDialog::Accepted)
        Reopen(dialog.SavedSn());
}

void TfrmCzyMain::EditRow()
{
    // A key that does not convert gives 0, which the dialog treats as adding.
    TfrmCzyAdd dialog(CurrentKey().toInt(), this);
    dialog.Prepare();
    if (Msg::Exec(&dialog) == QDialog::Accepted)
        Reopen(CurrentKey());
}

void TfrmCzyMain::DeleteRow()
{
    // Column 0 is the operator's name, shown in the question.
    if (!Msg::Confirm(QStringLiteral("您是否确定删除姓名为：〖") + CurrentText(0) +
                          QStringLiteral("〗的操作员？"),
                      QStringLiteral("提示"), this))
        return;
    // The list is reread only when Report accepts the delete result.
    if (Report(TOperatorAdmin::DeleteOperator(CurrentKey().toInt()), this))
        Reopen();
}

TfrmCzyAdd::TfrmCzyAdd(int snCzy, QWidget* parent)
    : TZqForm(parent), m_sn(snCzy), m_name(new QLineEdit(this)), m_role(new QComboBox(this)),
      m_password(new QLineEdit(this)), m_confirm(new QLineEdit(this)),
      m_useIme(new QCheckBox(QStringLiteral("设置自己喜爱输入法："), this)), m_ime(new QComboBox(this)),
      m_skin(new QComboBox(this)), m_rights(new TRightsPicker(this))
{
    setObjectName(QStringLiteral("frmCzyAdd"));
    setWindowTitle(snCzy == 0 ? QStringLiteral("添加用户") : QStringLiteral("编辑用户"));
    m_name->setObjectName(QStringLiteral("edCzyName"));
    // Matches the 50-character limit of the operator's name.
    m_name->setMaxLength(50);
    m_role->setObjectName(QStringLiteral("cbRole"));
    for (QLineEdit* edit : {m_password, m_confirm}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(20);
    }
    m_password->setObjectName(QStringLiteral("edPassword"));
    m_confirm->setObjectName(QStringLiteral("edConfirm"));
    m_useIme->setObjectName(QStringLiteral("cbUseIme"));
    m_ime->setObjectName(QStringLiteral("cbIme"));
    m_ime->setEditable(true);
    // Stays disabled until the check box is ticked; the toggled connection below enables it, also
    // when Prepare ticks it for a stored operator.
    m_ime->setEnabled(false);
    m_skin->setObjectName(QStringLiteral("cbSkin"));
    // Six skins, whose list index 0 to 5 is the stored MySkinId: OnSave saves the index and
    // Prepare bounds the stored value to it, so a stored 9 shows as 风格6.
    for (int skin = 1; skin <= 6; ++skin)
        m_skin->addItem(QStringLiteral("风格%1").arg(skin));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操作员姓名："), m_name);
    form->addRow(QStringLiteral("所属角色："), m_role);
    form->addRow(QStringLiteral("请输入密码："), m_password);
    form->addRow(QStringLiteral("请确认密码："), m_confirm);
    form->addRow(m_useIme, m_ime);
    form->addRow(QStringLiteral("我喜欢的皮肤风格："), m_skin);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_rights, 1);
    layout->addLayout(TAdminListForm::SaveCancelRow(this, QStringLiteral("保存(&S)"),
                                                    QStringLiteral("取消(&E)"), [this] { OnSave(); }));
    resize(560, 560);

    connect(m_useIme, &QCheckBox::toggled, m_ime, &QWidget::setEnabled);
    // activated fires only on the user's choice, not on Prepare's setCurrentIndex, so loading an
    // operator keeps his own rights ticked instead of his role's.
    connect(m_role, &QComboBox::activated, this, &TfrmCzyAdd::OnRoleChosen);
    FinishSetup();
}

void TfrmCzyAdd::Prepare()
{
    const QString flag = CurrentSoftFlag();
    DataSet roles(CurDBAction, nullptr);
    roles.SetSQL(
        QStringLiteral("select ROLE_ID, ROLE_NAME from ZQS_APP_ROLE where SYS_FLAG=? order by ROLE_ID"),
        {flag});
    roles.Open();
    for (roles.First(); !roles.Eof(); roles.Next())
        m_role->addItem(roles.FieldByName(QStringLiteral("ROLE_NAME")).AsString(),
                        int(roles.FieldByName(QStringLiteral("ROLE_ID")).AsInteger()));
    // No role is chosen at first; saving with none gives CzyClass -1.
    m_role->setCurrentIndex(-1);
    m_rights->Load(flag);
    if (m_sn == 0) {
        // A new operator starts on 风格4 with no rights ticked.
        m_skin->setCurrentIndex(3);
        m_rights->SetTicked({});
        return;
    }
    DataSet row(CurDBAction, nullptr);
    row.SetSQL(QStringLiteral("select * from ZQ_SYS_CZY where SN_CZY=?"), {m_sn});
    row.Open();
    if (row.IsEmpty())
        throw TDbError(QStringLiteral("该操作员已不存在。"));
    m_name->setText(row.FieldByName(QStringLiteral("CZYNAME")).AsString());
    m_ime->setEditText(row.FieldByName(QStringLiteral("ImeName")).AsString());
    m_useIme->setChecked(row.FieldByName(QStringLiteral("ImeFlag")).AsString() == QStringLiteral("1"));
    // findData gives -1 when the operator's role no longer exists, leaving no role chosen.
    m_role->setCurrentIndex(m_role->findData(int(row.FieldByName(QStringLiteral("CZYCLASS")).AsInteger())));
    m_skin->setCurrentIndex(qBound(0, int(row.FieldByName(QStringLiteral("MySkinId")).AsInteger()), 5));
    // An edited operator shows his own stored rights, not those of his role.
    m_rights->SetTicked(TOperatorAdmin::OperatorRights(m_sn));
}

void TfrmCzyAdd::OnRoleChosen(int index)
{
    if (index < 0)
        return;
    try {
        // Choosing a role replaces every tick, hand-made ones included, by that role's rights; on
        // a database error the ticks stay as they were.
        m_rights->SetTicked(TOperatorAdmin::RoleRights(m_role->itemData(index).toInt()));
    } catch (const TDbError& e) {
        Msg::Warn(e.Message(), windowTitle(), this);
    }
}

void TfrmCzyAdd::OnSave()
{
    // The dialog checks nothing itself; the raw fields, both password entries included, go to
    // SaveOperator with the add flag m_sn == 0.
    TOperatorRecord record;
    record.Sn_Czy = m_sn;
    record.CzyName = m_name->text();
    record.Password = m_password->text();
    record.Confirm = m_confirm->text();
    record.CzyClass = m_role->currentIndex() < 0 ? -1 : m_role->currentData().toInt();
    record.ImeName = m_ime->currentText();
    record.ImeFlag = m_useIme->isChecked();
    record.MySkinId = m_skin->currentIndex();
    record.Rights = m_rights->Ticked();
    TAdminResult result;
    try {
        result = TOperatorAdmin::SaveOperator(record, m_sn == 0);
    } catch (const TDbError& e) {
        // A database error becomes a refusal, so Report shows it the same way as any other
        // refusal.
        result = TAdminResult::Refused(e.Message(), QStringLiteral("添加操作员"));
    }
    // On refusal the dialog stays open with everything typed.
    if (!TAdminListForm::Report(result, this))
        return;
    // Kept so that SavedSn gives AddRow the new operator's serial number.
    m_sn = int(result.key);
    accept();
}

void RunCzyManager()
{
    // Nothing is built for an operator without the administration right.
    if (!TOperatorAdmin::HoldsAdministration()) {
        Msg::Warn(TOperatorAdmin::NoRightText(), QStringLiteral("系统管理"));
        return;
    }
    TfrmCzyMain form;
    Msg::Exec(&form);
}
