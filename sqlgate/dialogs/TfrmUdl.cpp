#include "TfrmUdl.h"

#include "TConnectionString.h"
#include "TDbError.h"
#include "TServerList.h"
#include "TStoredConnection.h"
#include "TZqADOConnection.h"

#include "MessageSeam.h"
#include "TUtils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>
#include <QVBoxLayout>

// The database layer's own category is not exported; its dialogs log under the same name.
Q_LOGGING_CATEGORY(lcSql, "opsdesk.sql")

namespace {

const QString kCaption = QStringLiteral("信息提示");
const QString kEmbeddedKey = QStringLiteral("SQLite");
const QString kServerKey = QStringLiteral("SqlServer");
const QString kDefaultFile = QStringLiteral("Data/opsdesk.db");
const QString kFileFilter = QStringLiteral("数据库文件 (*.db *.sqlite);;所有文件 (*)");

void info(QWidget* parent, const QString& text)
{
    Msg::Info(text, kCaption, parent);
}

struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TfrmUdl::TfrmUdl(QWidget* parent, const QString& reason)
    : QDialog(parent), ADOConn(new TZqADOConnection(this))
{
    setObjectName(QStringLiteral("frmUdl"));
    setWindowTitle(QStringLiteral("数据库设置"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    ADOConn->setObjectName(QStringLiteral("ADOConn"));
    ADOConn->SetApplySchemaOnOpen(false);

    auto* layout = new QVBoxLayout(this);
    if (!reason.isEmpty()) {
        auto* why = new QLabel(QStringLiteral("当前的数据库无法使用：") + reason, this);
        why->setObjectName(QStringLiteral("lbReason"));
        why->setWordWrap(true);
        why->setStyleSheet(QStringLiteral("color: #b00000;"));
        layout->addWidget(why);
    }

    m_embedded = new QRadioButton(QStringLiteral("内置数据库"), this);
    m_embedded->setObjectName(QStringLiteral("rbEmbedded"));
    layout->addWidget(m_embedded);
    auto* fileRow = new QHBoxLayout;
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("edFile"));
    m_chooseFile = new QPushButton(QStringLiteral("选择..."), this);
    m_chooseFile->setObjectName(QStringLiteral("btnChooseFile"));
    m_createFile = new QPushButton(QStringLiteral("新建..."), this);
    m_createFile->setObjectName(QStringLiteral("btnCreateFile"));
    fileRow->addWidget(new QLabel(QStringLiteral("数据库文件："), this));
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_chooseFile);
    fileRow->addWidget(m_createFile);
    layout->addLayout(fileRow);

    m_server = new QRadioButton(QStringLiteral("SQL Server"), this);
    m_server->setObjectName(QStringLiteral("rbServer"));
    layout->addWidget(m_server);
    auto* form = new QFormLayout;
    cbServerName = new QComboBox(this);
    cbServerName->setObjectName(QStringLiteral("cbServerName"));
    cbServerName->setEditable(true);
    cbServerName->setContextMenuPolicy(Qt::CustomContextMenu);
    m_login = new QLineEdit(this);
    m_login->setObjectName(QStringLiteral("edLogin"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_database = new QLineEdit(QStringLiteral("master"), this);
    m_database->setObjectName(QStringLiteral("edDatabase"));
    form->addRow(QStringLiteral("请选择数据库服务器："), cbServerName);
    form->addRow(QStringLiteral("登录名："), m_login);
    form->addRow(QStringLiteral("密码："), m_password);
    form->addRow(QStringLiteral("数据库："), m_database);
    layout->addLayout(form);

    auto* note =
        new QLabel(QStringLiteral("    该设置用于网络版。使用前请确保局域网络连通，如果没有检测到服务器，"
                                  "请手工输入数据库服务器的IP地址或计算机名称！"),
                   this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定[&M]"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Start from what is stored, without its password.
    const QString stored = TStoredConnection::Load();
    if (TConnectionString::KindOf(stored) == TConnectionString::SqlServerKind) {
        m_server->setChecked(true);
        cbServerName->setEditText(TConnectionString::Value(stored, QStringLiteral("Data Source")));
        m_login->setText(TConnectionString::Value(stored, QStringLiteral("User ID")));
        const QString catalog = TConnectionString::Value(stored, QStringLiteral("Initial Catalog"));
        if (!catalog.isEmpty())
            m_database->setText(catalog);
    } else {
        m_embedded->setChecked(true);
        const QString file = TConnectionString::KindOf(stored) == TConnectionString::EmbeddedKind
                                 ? TConnectionString::Value(stored, QStringLiteral("Data Source"))
                                 : QString();
        m_file->setText(file.isEmpty() ? kDefaultFile : file);
    }

    connect(m_embedded, &QRadioButton::toggled, this, &TfrmUdl::UpdateMode);
    connect(ok, &QPushButton::clicked, this, &TfrmUdl::OkClicked);
    connect(cancel, &QPushButton::clicked, this, &TfrmUdl::CancelClicked);
    connect(m_chooseFile, &QPushButton::clicked, this, &TfrmUdl::ChooseFile);
    connect(m_createFile, &QPushButton::clicked, this, &TfrmUdl::CreateFile);
    connect(cbServerName, &QWidget::customContextMenuRequested, this, &TfrmUdl::ServerMenu);
    UpdateMode();
}

TfrmUdl::~TfrmUdl() = default;

void TfrmUdl::UpdateMode()
{
    const bool embedded = m_embedded->isChecked();
    m_file->setEnabled(embedded);
    m_chooseFile->setEnabled(embedded);
    m_createFile->setEnabled(embedded);
    cbServerName->setEnabled(!embedded);
    m_login->setEnabled(!embedded);
    m_password->setEnabled(!embedded);
    m_database->setEnabled(!embedded);
}

QString TfrmUdl::StoredServerName(const QString& typed)
{
    if (typed == QStringLiteral("(local)"))
        return QSysInfo::machineHostName().left(255);
    return typed;
}

bool TfrmUdl::LoadServerList()
{
    // The servers configured on this machine; the network itself is not searched.
    const QStringList servers = TServerList::Servers();
    if (servers.isEmpty()) {
        info(this, QStringLiteral("您当前的机器没有安装SQL Server，无法导入SQL Server服务器列表，\n"
                                  "请直接输入SQL Server服务器名称！"));
        return false;
    }
    const QString typed = cbServerName->currentText();
    cbServerName->addItems(servers);
    cbServerName->setEditText(typed);
    return true;
}

void TfrmUdl::ServerMenu()
{
    if (cbServerName->count() == 0)
        LoadServerList();
}

void TfrmUdl::ChooseFile()
{
    const QString file =
        Msg::OpenFileName(QStringLiteral("选择数据库文件"), TUtils::AppPath(), kFileFilter, this);
    if (!file.isEmpty())
        m_file->setText(file);
}

void TfrmUdl::CreateFile()
{
    QString file = Msg::SaveFileName(QStringLiteral("新建数据库文件"), TUtils::AppPath(), kFileFilter, this);
    if (file.isEmpty())
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".db");
    // The file is made and filled when OK tests the connection.
    m_file->setText(file);
}

QString TfrmUdl::EmbeddedPathForStorage() const
{
    // A file under the program folder is stored relative to it, so the folder can move.
    QString path = m_file->text().trimmed();
    path.replace(u'\\', u'/');
    if (QFileInfo(path).isRelative())
        return path;
    const QString root = QDir(TUtils::AppPath()).absolutePath();
    const QString relative = QDir(root).relativeFilePath(QFileInfo(path).absoluteFilePath());
    return relative.startsWith(QStringLiteral("..")) ? path : relative;
}

bool TfrmUdl::TestConnection(const QString& text)
{
    WaitCursor wait;
    m_testProblem.clear();
    try {
        ADOConn->Close();
        ADOConn->SetConnectionString(text);
        ADOConn->Open();
        ADOConn->Close();
        return true;
    } catch (const TDbError& e) {
        qCWarning(lcSql) << "test connection failed:" << e.Message() << e.DriverText();
        if (e.Problem() != TDbProblem::None)
            m_testProblem = e.ShownText();
        ADOConn->Close();
        return false;
    }
}

void TfrmUdl::OkClicked()
{
    QString stored;
    QString key;
    if (m_embedded->isChecked()) {
        if (m_file->text().trimmed().isEmpty()) {
            info(this, QStringLiteral("您没有选择或输入数据库文件！"));
            m_file->setFocus();
            return;
        }
        stored = TConnectionString::Embedded(EmbeddedPathForStorage());
        key = kEmbeddedKey;
        // The embedded database is made and brought to the schema by this test.
        ADOConn->SetApplySchemaOnOpen(true);
        if (!TestConnection(stored)) {
            info(this, QStringLiteral("测试连接失败,请重新测试或选用其他的服务器") +
                           (m_testProblem.isEmpty() ? QString() : u'\n' + m_testProblem));
            return;
        }
    } else {
        const QString server = cbServerName->currentText();
        if (server.trimmed().isEmpty()) {
            info(this, QStringLiteral("您没有选择或输入要安装的SQL Server服务器！"));
            cbServerName->setFocus();
            return;
        }
        ADOConn->SetApplySchemaOnOpen(false);
        const QString catalog =
            m_database->text().trimmed().isEmpty() ? QStringLiteral("master") : m_database->text().trimmed();
        if (!TestConnection(
                TConnectionString::SqlServer(server, m_login->text(), m_password->text(), catalog))) {
            info(this, QStringLiteral("测试连接失败,请重新测试或选用其他的服务器"));
            return;
        }
        stored = TConnectionString::SqlServer(StoredServerName(server), m_login->text(), m_password->text(),
                                              catalog);
        key = kServerKey;
    }
    info(this, QStringLiteral("测试连接成功"));
    if (!TStoredConnection::Store(key, stored)) {
        Msg::Warn(QStringLiteral("无法保存数据库连接：") + TStoredConnection::IniFile(), kCaption, this);
        return;
    }
    m_result = true;
    accept();
}

void TfrmUdl::CancelClicked()
{
    m_result = false;
    reject();
}

void TfrmUdl::closeEvent(QCloseEvent* event)
{
    ADOConn->Close();
    QDialog::closeEvent(event);
}

bool ShowUdl(const QString& reason)
{
    TfrmUdl dialog(nullptr, reason);
    Msg::Exec(&dialog);
    return dialog.Result();
}
