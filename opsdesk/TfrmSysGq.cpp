#include "TfrmSysGq.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TBanner.h"
#include "TDBAction.h"
#include "TPasswordHash.h"
#include "TZqCzy.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <QDebug>

#include <exception>
#include <memory>

TfrmSysGq::Check TfrmSysGq::CheckPassword(const QString& operatorName, const QString& password)
{
    if (password.trimmed().isEmpty())
        return EmptyPassword;
    std::unique_ptr<DataSet> rows(new DataSet(CurDBAction, nullptr));
    if (!CurDBAction->SelectTable(QStringLiteral("select CZYPASSWORD from ZQ_SYS_CZY where CZYNAME=?"),
                                  {operatorName}, rows.get()))
        return WrongPassword;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        if (TPasswordHash::Verify(password, rows->FieldByName(QStringLiteral("CZYPASSWORD")).AsString()).ok)
            return Unlocked;
    }
    return WrongPassword;
}

TfrmSysGq::TfrmSysGq(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_banner(new TBanner(this)), m_password(new QLineEdit(this)),
      m_reenter(new QPushButton(QStringLiteral("重新进入软件"), this)),
      m_exit(new QPushButton(QStringLiteral("退出系统"), this))
{
    setObjectName(QStringLiteral("frmSysGq"));
    setWindowTitle(QStringLiteral("软件挂起"));
    setModal(true);

    // Bold red text running right to left on black.
    m_banner->setObjectName(QStringLiteral("Banner1"));
    m_banner->setMinimumSize(360, 36);
    m_banner->setAlignment(Qt::AlignCenter);
    m_banner->setAutoFillBackground(true);
    QPalette colours = m_banner->palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::red);
    m_banner->setPalette(colours);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(18);
    font.setBold(true);
    m_banner->setFont(font);
    // Tall enough for the CJK font's line, whatever font the desktop gives.
    m_banner->setMinimumHeight(QFontMetrics(font).height() + 16);
    m_banner->SetSpeed(250);
    m_banner->SetJump(2);
    m_banner->SetRun(true);

    m_password->setObjectName(QStringLiteral("edPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 35;")); // '#'
    m_reenter->setObjectName(QStringLiteral("btnReenter"));
    m_reenter->setDefault(true);
    m_exit->setObjectName(QStringLiteral("btnExit"));
    m_exit->setAutoDefault(false);
    for (QPushButton* button : {m_reenter, m_exit})
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 32);

    auto* form = new QHBoxLayout;
    form->addWidget(new QLabel(QStringLiteral("密码："), this));
    form->addWidget(m_password, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_exit);
    buttons->addWidget(m_reenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_banner);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(m_reenter, &QPushButton::clicked, this, &TfrmSysGq::OnReenter);
    connect(m_exit, &QPushButton::clicked, this, &TfrmSysGq::OnExit);
}

TfrmSysGq::~TfrmSysGq() = default;

void TfrmSysGq::OnReenter()
{
    Check check = WrongPassword;
    try {
        check = CheckPassword(CurrentOperatorName(), m_password->text());
    } catch (const std::exception& e) {
        qWarning() << "screen lock: password not checked:" << e.what();
    }
    switch (check) {
    case EmptyPassword:
        Msg::Warn(QStringLiteral("请输入密码！"), QStringLiteral("提示"), this);
        m_password->setFocus();
        break;
    case WrongPassword:
        Msg::Warn(QStringLiteral("密码错误，请重新输入！"), QStringLiteral("提示"), this);
        m_password->setFocus();
        break;
    case Unlocked:
        accept();
        break;
    }
}

void TfrmSysGq::OnExit()
{
    done(ExitRequested);
}

void TfrmSysGq::reject()
{
    // Only the password opens the lock.
}
