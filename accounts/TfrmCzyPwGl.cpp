/*
 * Changes one operator's password: the name box shows the current operator read-only, and OnSave
 * passes the old, new and confirming entries with a confirmation question to
 * TOperatorAdmin::ChangePassword, closing only when Report accepts the result.
 */
#include "TfrmCzyPwGl.h"

#include "MessageSeam.h"
#include "TAdminListForm.h"
#include "TDbError.h"
#include "TOperatorAdmin.h"
#include "TZqCzy.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmCzyPwGl::TfrmCzyPwGl(int snCzy, QWidget* parent)
    : TZqForm(parent), m_sn(snCzy), m_name(new QLineEdit(CurrentOperatorName(), this)),
      m_old(new QLineEdit(this)), m_new(new QLineEdit(this)), m_confirm(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmCzyPwGl"));
    setWindowTitle(QStringLiteral("操作员密码管理"));
    m_name->setObjectName(QStringLiteral("edCzyName"));
    m_name->setReadOnly(true);
    m_old->setObjectName(QStringLiteral("edOld"));
    m_new->setObjectName(QStringLiteral("edNew"));
    m_confirm->setObjectName(QStringLiteral("edConfirm"));
    for (QLineEdit* edit : {m_old, m_new, m_confirm}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(20);
    }
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操作员名称："), m_name);
    form->addRow(QStringLiteral("请输入旧密码："), m_old);
    form->addRow(QStringLiteral("请输入新密码："), m_new);
    form->addRow(QStringLiteral("请确认新密码："), m_confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(TAdminListForm::SaveCancelRow(this, QStringLiteral("保存[&S]"),
                                                    QStringLiteral("取消[&C]"), [this] { OnSave(); }));
    FinishSetup();
}

void TfrmCzyPwGl::OnSave()
{
    TAdminResult result;
    try {
        result =
            TOperatorAdmin::ChangePassword(m_sn, m_old->text(), m_new->text(), m_confirm->text(), [this] {
                return Msg::Confirm(QStringLiteral("您是否确定保存所修改的密码？"), QStringLiteral("提示"),
                                    this);
            });
    } catch (const TDbError& e) {
        // A database error is reported like any other refusal.
        result = TAdminResult::Refused(e.Message(), QStringLiteral("修改密码"));
    }
    // A refusal keeps the dialog open with the entries typed.
    if (!TAdminListForm::Report(result, this))
        return;
    Msg::Info(QStringLiteral("您已成功修改了新密码！"), QStringLiteral("修改密码"), this);
    accept();
}

void RunChangePassWord(const QString& snCzy)
{
    // A serial number that does not convert gives 0.
    TfrmCzyPwGl dialog(snCzy.toInt());
    Msg::Exec(&dialog);
}
