#include "TfrmNewPassword.h"

#include "MessageSeam.h"
#include "TZqCzy.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("修改初始密码");

QLineEdit* passwordInput(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(20);
    return edit;
}

} // namespace

TfrmNewPassword::TfrmNewPassword(TZqCzy* czy, QWidget* parent)
    : TZqForm(parent), m_czy(czy), m_new(passwordInput(QStringLiteral("edNewPassword"), this)),
      m_again(passwordInput(QStringLiteral("edConfirmPassword"), this))
{
    setObjectName(QStringLiteral("frmNewPassword"));
    setWindowTitle(kCaption);
    auto* note = new QLabel(
        QStringLiteral("您正在使用系统安装时的初始密码。请设置您自己的新密码，然后进入系统。"), this);
    note->setWordWrap(true);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("新密码："), m_new);
    form->addRow(QStringLiteral("确认新密码："), m_again);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &TfrmNewPassword::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_new, &QLineEdit::returnPressed, m_again, [this] { m_again->setFocus(); });
    connect(m_again, &QLineEdit::returnPressed, this, &TfrmNewPassword::OnOk);
    FinishSetup();
}

QString TfrmNewPassword::Refusal(const QString& password, const QString& again) const
{
    if (password.trimmed().isEmpty())
        return QStringLiteral("请输入新密码。");
    if (password != again)
        return QStringLiteral("两次输入的新密码不一致，请重新输入。");
    if (TZqCzy::IsInstalledPassword(password))
        return QStringLiteral("新密码不能与初始密码相同。");
    return QString();
}

void TfrmNewPassword::OnOk()
{
    const QString password = m_new->text();
    const QString refusal = Refusal(password, m_again->text());
    if (!refusal.isEmpty()) {
        Msg::Warn(refusal, kCaption, this);
        m_new->setFocus();
        return;
    }
    if (!m_czy->SetOwnPassword(password)) {
        Msg::Warn(QStringLiteral("新密码没有保存，请重新登录后再试。"), kCaption, this);
        return;
    }
    m_stored = password;
    accept();
}
