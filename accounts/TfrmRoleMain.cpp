#include "TfrmRoleMain.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TAdminListForm.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TMemoEdit.h"
#include "TOperatorAdmin.h"
#include "TRightsPicker.h"
#include "TZqCzy.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfrmRoleMain::TfrmRoleMain(QWidget* parent)
    : TAdminListForm(QStringLiteral("角色管理"), QStringLiteral("角色资料"),
                     {{QStringLiteral("ROLE_NAME"), QStringLiteral("角色名称")},
                      {QStringLiteral("REMARK"), QStringLiteral("说明")}},
                     QStringLiteral("ROLE_ID"), parent)
{
    setObjectName(QStringLiteral("frmRoleMain"));
    Reopen();
}

QString TfrmRoleMain::ListSQL() const
{
    return QStringLiteral("select * from ZQS_APP_ROLE where SYS_FLAG=? order by ROLE_ID");
}

QVariantList TfrmRoleMain::ListParams() const
{
    return {CurrentSoftFlag()};
}

void TfrmRoleMain::AddRow()
{
    TfrmRoleAdd dialog(-1, this);
    dialog.Prepare();
    if (Msg::Exec(&dialog) == QDialog::Accepted)
        Reopen();
}

void TfrmRoleMain::EditRow()
{
    const QVariant key = CurrentKey();
    TfrmRoleAdd dialog(key.toInt(), this);
    dialog.Prepare();
    if (Msg::Exec(&dialog) == QDialog::Accepted)
        Reopen(key);
}

void TfrmRoleMain::DeleteRow()
{
    if (!Msg::Confirm(QStringLiteral("您是否确定删除名称为：〖") + CurrentText(0) +
                          QStringLiteral("〗的角色资料？"),
                      QStringLiteral("提示"), this))
        return;
    if (Report(TOperatorAdmin::DeleteRole(CurrentKey().toInt()), this))
        Reopen();
}

TfrmRoleAdd::TfrmRoleAdd(int roleId, QWidget* parent)
    : TZqForm(parent), m_roleId(roleId), m_name(new QLineEdit(this)), m_remark(new TMemoEdit(this)),
      m_rights(new TRightsPicker(this))
{
    setObjectName(QStringLiteral("frmRoleAdd"));
    setWindowTitle(roleId < 0 ? QStringLiteral("添加角色") : QStringLiteral("编辑角色"));
    m_name->setObjectName(QStringLiteral("edRoleName"));
    m_name->setMaxLength(50);
    m_remark->setObjectName(QStringLiteral("mmRemark"));
    m_remark->setMaximumHeight(60);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("角色名称："), m_name);
    form->addRow(QStringLiteral("附加说明："), m_remark);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_rights, 1);
    layout->addLayout(TAdminListForm::SaveCancelRow(this, QStringLiteral("保存(&S)"),
                                                    QStringLiteral("取消(&E)"), [this] { OnSave(); }));
    resize(560, 480);
    FinishSetup();
}

void TfrmRoleAdd::Prepare()
{
    m_rights->Load(CurrentSoftFlag());
    if (m_roleId < 0) {
        m_rights->SetTicked({});
        return;
    }
    DataSet row(CurDBAction, nullptr);
    row.SetSQL(QStringLiteral("select * from ZQS_APP_ROLE where ROLE_ID=?"), {m_roleId});
    row.Open();
    if (row.IsEmpty())
        throw TDbError(QStringLiteral("该角色已不存在。"));
    m_oldName = row.FieldByName(QStringLiteral("ROLE_NAME")).AsString();
    m_name->setText(m_oldName);
    m_remark->setPlainText(row.FieldByName(QStringLiteral("REMARK")).AsString());
    m_rights->SetTicked(TOperatorAdmin::RoleRights(m_roleId));
}

void TfrmRoleAdd::OnSave()
{
    TRoleRecord record;
    record.Role_Id = m_roleId;
    record.OldName = m_oldName;
    record.RoleName = m_name->text();
    record.Remark = m_remark->toPlainText();
    record.Rights = m_rights->Ticked();
    TAdminResult result;
    try {
        result = TOperatorAdmin::SaveRole(record, m_roleId < 0);
    } catch (const TDbError& e) {
        result = TAdminResult::Refused(e.Message(), QStringLiteral("提示"));
    }
    if (!TAdminListForm::Report(result, this))
        return;
    accept();
}

void RunRoleManager()
{
    if (!TOperatorAdmin::HoldsAdministration()) {
        Msg::Warn(TOperatorAdmin::NoRightText(), QStringLiteral("角色管理"));
        return;
    }
    TfrmRoleMain form;
    Msg::Exec(&form);
}
