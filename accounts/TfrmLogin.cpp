#include "TfrmLogin.h"

#include "MessageSeam.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TIniFile.h"
#include "TRememberedLogin.h"
#include "TUtils.h"
#include "TZqCzy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLogin::TfrmLogin(TZqCzy* czy, bool showSplash, QWidget* parent)
    : TZqForm(parent), m_czy(czy), m_showSplash(showSplash), m_name(new QComboBox(this)),
      m_password(new QLineEdit(this)), m_remember(new QCheckBox(QStringLiteral("记住密码"), this)),
      m_state(new QLabel(this)), m_ok(new QPushButton(QStringLiteral("确定"), this)),
      m_cancel(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("登录"));
    m_name->setObjectName(QStringLiteral("cbCzyName"));
    m_name->setEditable(true);
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_password->setObjectName(QStringLiteral("edPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(20);
    m_remember->setObjectName(QStringLiteral("cbRemember"));
    m_state->setObjectName(QStringLiteral("lbState"));
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter is handled by the inputs themselves: name -> password -> login.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);

    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("操作员："), m_name);
    form->addRow(QStringLiteral("口  令："), m_password);
    form->addRow(QString(), m_remember);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_state);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &TfrmLogin::OnLogin);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmLogin::OnCancel);
    connect(m_name->lineEdit(), &QLineEdit::returnPressed, m_password, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, this, &TfrmLogin::OnLogin);
    // A filled-in password belongs to its operator: choosing another one empties it.
    connect(m_name, &QComboBox::editTextChanged, this, [this](const QString& name) {
        if (!m_prefilledFor.isEmpty() && name != m_prefilledFor) {
            m_prefilledFor.clear();
            m_password->clear();
        }
    });
    connect(m_password, &QLineEdit::textEdited, this, [this] { m_prefilledFor.clear(); });
    FinishSetup();
}

void TfrmLogin::Prepare()
{
    const TIniFile mainIni(TUtils::MainIni());
    m_skinIndex =
        mainIni.ReadString(QStringLiteral("SKIN"), QStringLiteral("INDEX"), QStringLiteral("1")).toInt();
    m_czy->InitZqxt();
    m_name->clear();
    m_name->addItems(CurDBAction->GetDbFileValueToItems(QStringLiteral("ZQ_SYS_CZY"),
                                                        QStringLiteral("CZYNAME"), QString()));
    const TRememberedLogin remembered = TRememberedLogin::Read();
    m_name->setEditText(remembered.name);
    // Only a password that still opens this operator is filled in: never a stale one, and
    // never the installed one once the operator has his own.
    m_password->clear();
    m_prefilledFor.clear();
    for (const QString& candidate : remembered.candidates) {
        if (m_czy->PasswordOpens(remembered.name, candidate)) {
            m_password->setText(candidate);
            m_prefilledFor = remembered.name;
            break;
        }
    }
    m_remember->setChecked(remembered.remember);
    if (!m_password->text().trimmed().isEmpty())
        m_ok->setFocus();
    else
        m_password->setFocus();
}

void TfrmLogin::OnLogin()
{
    try {
        LoginNow();
    } catch (const TDbError& e) {
        m_state->setText(QStringLiteral("连接网络错误！"));
        Msg::Error(e.ShownText(), QStringLiteral("登录"), this);
    } catch (const std::exception& e) {
        m_state->setText(QStringLiteral("连接网络错误！"));
        Msg::Error(QString::fromLocal8Bit(e.what()), QStringLiteral("登录"), this);
    }
}

void TfrmLogin::LoginNow()
{
    const QString name = m_name->currentText();
    QString password = m_password->text();
    if (name.trimmed().isEmpty()) {
        Msg::Warn(QStringLiteral("请输入您的姓名或代码，再单击“确定”。"), QStringLiteral("登录"), this);
        m_name->setFocus();
        return;
    }
    if (password.trimmed().isEmpty()) {
        Msg::Warn(QStringLiteral("请输入您的口令，再单击“确定”。"), QStringLiteral("登录"), this);
        m_password->setFocus();
        return;
    }
    m_state->setText(QStringLiteral("正在连接网络......"));
    m_state->repaint();
    m_czy->InitZqxt();
    const TRdCZY before = m_czy->RdCzy();
    const bool wasLoggedIn = m_czy->LoggedIn();
    if (!m_czy->Login(name, password)) {
        m_password->setFocus();
        m_state->setText(QStringLiteral("连接网络错误！"));
        return;
    }
    if (TZqCzy::IsInstalledPassword(password)) {
        password = m_czy->RequireNewPassword(this);
        if (password.isEmpty()) {
            // Not completed: the operator before (if any) stays, as after any refused login.
            m_czy->RestoreOperator(before, wasLoggedIn);
            m_password->clear();
            m_password->setFocus();
            m_state->setText(QStringLiteral("请先把初始密码改为您自己的密码。"));
            return;
        }
    }
    m_succeeded = true;
    TRememberedLogin::Write(name, password, m_remember->isChecked());
    if (m_showSplash)
        m_czy->ShowFlashForm();
    m_czy->InsertLogData(QStringLiteral("登录系统"));
    done(QDialog::Accepted);
}

void TfrmLogin::OnCancel()
{
    m_succeeded = false;
    done(QDialog::Rejected);
}
