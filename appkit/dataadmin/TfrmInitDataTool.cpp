#include "TfrmInitDataTool.h"
#include "TZqDataAdmin.h"

#include "FormWidgets.h"
#include "MessageSeam.h"
#include "TAdminListForm.h"
#include "TDBAction.h"
#include "TDataAdminOps.h"
#include "TDataAminIni.h"
#include "TDbError.h"
#include "TDeploySettings.h"
#include "TIniFile.h"
#include "TRefusal.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {} // namespace

TfrmInitDataTool::TfrmInitDataTool(QWidget* parent)
    : TZqForm(parent), m_types(new QListWidget(this)), m_progress(new QProgressBar(this)),
      m_password(NamedEdit(this, QStringLiteral("pw"))),
      m_execute(NamedButton(this, QStringLiteral("btnExecute"), QStringLiteral("执行(&M)")))
{
    setObjectName(QStringLiteral("frmInitDataTool"));
    setWindowTitle(QStringLiteral("数据初始化"));
    m_types->setObjectName(QStringLiteral("cbInitData"));
    for (const QString& type : TIniFile(TDataAminIni::FileName()).ReadSection(QStringLiteral("选项"))) {
        auto* item = new QListWidgetItem(type, m_types);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_progress->setObjectName(QStringLiteral("pBar"));
    m_progress->setRange(0, 100);
    m_password->setEchoMode(QLineEdit::Password);
    m_execute->setEnabled(false);
    auto* ok = NamedButton(this, QStringLiteral("btnOk"), QStringLiteral("确定"));
    auto* quit = NamedButton(this, QStringLiteral("btnExit"), QStringLiteral("退出(&C)"));

    auto* page = new QGroupBox(QStringLiteral("删除数据类型列表"), this);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(m_types);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(new QLabel(QStringLiteral("密码："), this));
    passwordRow->addWidget(m_password);
    passwordRow->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);
    layout->addWidget(m_progress);
    layout->addLayout(passwordRow);
    layout->addLayout(ButtonRow({m_execute, quit}));
    connect(ok, &QPushButton::clicked, this, [this] { CheckPassword(); });
    connect(m_execute, &QPushButton::clicked, this, [this] { Execute(); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    FinishSetup();
}

QString TfrmInitDataTool::Password()
{
    const TIniFile ini(TDataAminIni::FileName());
    if (ini.ValueExists(QStringLiteral("PW"), QStringLiteral("WORD")))
        return ini.ReadString(QStringLiteral("PW"), QStringLiteral("WORD"));
    return TDeploySettings::Value(QStringLiteral("InitDataPassword"), QStringLiteral("379"));
}

void TfrmInitDataTool::CheckPassword()
{
    const bool ok = m_password->text().trimmed() == Password();
    m_execute->setEnabled(ok);
    if (!ok) {
        Msg::Warn(QStringLiteral("密码错误，请重新输入！"), QStringLiteral("提示"), this);
        m_password->setFocus();
    }
}

QStringList TfrmInitDataTool::CheckedTypes() const
{
    QStringList types;
    for (int i = 0; i < m_types->count(); ++i) {
        if (m_types->item(i)->checkState() == Qt::Checked)
            types << m_types->item(i)->text();
    }
    return types;
}

// Each checked type runs as one transaction: a failing statement leaves that type's data as
// it was, and the next type still runs.
void TfrmInitDataTool::Execute()
{
    const QStringList types = CheckedTypes();
    if (types.isEmpty()) {
        Msg::Warn(QStringLiteral("请选择要删除数据的类型！"), QStringLiteral("提示"), this);
        m_types->setFocus();
        return;
    }
    const QString question = QStringLiteral("该操作将要删除您所选择的数据资料（%1），您是否继续？")
                                 .arg(types.join(QStringLiteral("、")));
    if (!Msg::Confirm(question, QStringLiteral("提示"), this))
        return;
    if (!TAdminListForm::AdministratorOnly(windowTitle(), this))
        return;
    const QString file = TDataAminIni::FileName();
    for (const QString& type : types) {
        int failed = 0;
        try {
            failed = TDataAdminOps::Initialise(TDataAminIni::NumberedStatements(file, type));
        } catch (const TRefusal& e) {
            Msg::Warn(e.Message(), windowTitle(), this);
            return;
        }
        if (failed > 0)
            Msg::Current().Message(this, QMessageBox::Warning, QStringLiteral("错误"),
                                   QStringLiteral("顺序号为：〖%1〗的数据表有误！").arg(failed),
                                   QMessageBox::Ok, QMessageBox::Ok);
        m_progress->setValue(qMin(100, m_progress->value() + qRound(100.0 / types.size())));
    }
    Msg::Info(QStringLiteral("成功删除您所选择的类型数据！"), QStringLiteral("提示"), this);
    accept();
}

void TZqDataAdmin::InitData()
{
    if (!TAdminListForm::AdministratorOnly(QStringLiteral("数据初始化")))
        return;
    TfrmInitDataTool dialog;
    Msg::Exec(&dialog);
}
