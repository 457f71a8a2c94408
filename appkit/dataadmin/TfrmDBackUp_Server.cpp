/*
 * Builds the database backup and restore dialog as two pages in one stack and chooses the page
 * from the mode string. Backup writes a full database backup to a ".bck" file, either in the
 * application's "backup" folder under a typed title or at a path the operator chooses. Restore
 * replaces the database from a chosen file after refusing file-backup archives and asking for
 * confirmation. Both actions check the administrator right again, run through TDatabaseBackup
 * against the database named in OptionList.ini, and close the dialog afterwards whether or not
 * they succeeded.
 */
#include "TfrmDBackUp_Server.h"
#include "TAdminListForm.h"
#include "TZqDataAdmin.h"

#include "DateFormats.h"
#include "FormWidgets.h"
#include "MessageSeam.h"
#include "TBackupFile.h"
#include "TDBAction.h"
#include "TDatabaseBackup.h"
#include "TDbError.h"
#include "TIniFile.h"
#include "TUtils.h"
#include "TZqCzy.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Failures are logged with the driver text here, while the operator only sees a short message.
Q_LOGGING_CATEGORY(lcBackup, "opsdesk.backup")

const QString kQuestion = QStringLiteral(
    "您是否确定要恢复数据？除非数据丢失或错误，否则建议不要随便恢复数据。因为这将丢失备份之后的数据！");

} // namespace

TfrmDBackUp_Server::TfrmDBackUp_Server(const QString& mode, QWidget* parent)
    : TZqForm(parent), m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("frmDBackUp_Server"));
    // The backup page must be built first: it is stack index 0, the restore page is index 1, and
    // it creates m_title, which is filled in below.
    m_pages->addWidget(BuildBackupPage());
    m_pages->addWidget(BuildRestorePage());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    setWindowTitle(QStringLiteral("备份"));
    // Any mode other than "B" or "R" keeps the plain title and the backup page.
    if (mode == QLatin1String("B")) {
        setWindowTitle(QStringLiteral("备份..."));
    } else if (mode == QLatin1String("R")) {
        setWindowTitle(QStringLiteral("恢复..."));
        m_pages->setCurrentIndex(1);
    }
    // Named apart from the file backups of the same day, which share the folder and the extension.
    m_title->setText(DateFormats::DateText(QDate::currentDate()) + QStringLiteral("数据库备份"));
    FinishSetup();
}

QString TfrmDBackUp_Server::DatabaseName()
{
    // Reads section "ZTNAME", keyed by the current operator's account-set name, and returns
    // "ZqData" when no entry is found.
    const TIniFile options(TUtils::ConfigPath() + QStringLiteral("OptionList.ini"));
    const QString account = CurCzy ? CurCzy->ZtName() : QString();
    return options.ReadString(QStringLiteral("ZTNAME"), account, QStringLiteral("ZqData"));
}

QWidget* TfrmDBackUp_Server::BuildBackupPage()
{
    auto* page = new QWidget(m_pages);
    m_defaultFolder = new QRadioButton(QStringLiteral("默认目录"), page);
    m_defaultFolder->setObjectName(QStringLiteral("rbMr"));
    m_defaultFolder->setChecked(true);
    m_customFolder = new QRadioButton(QStringLiteral("自定义目录"), page);
    m_customFolder->setObjectName(QStringLiteral("rbZdy"));
    m_title = NamedEdit(page, QStringLiteral("edTitle"));
    m_tips = new QLabel(QStringLiteral("正在备份数据库，请稍侯..."), page);
    m_tips->setObjectName(QStringLiteral("lbTips"));
    m_tips->hide();
    auto* backup = NamedButton(page, QStringLiteral("btnBackup"), QStringLiteral("备份[&B]"));
    auto* cancel = NamedButton(page, QStringLiteral("btnCancelBackup"), QStringLiteral("取消[&C]"));

    auto* choice = new QHBoxLayout;
    choice->addWidget(m_defaultFolder);
    choice->addWidget(m_customFolder);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("备份选择："), choice);
    fields->addRow(QStringLiteral("备份文件名："), m_title);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(fields);
    layout->addWidget(m_tips);
    layout->addLayout(ButtonRow({backup, cancel}));
    // The cancel buttons on both pages reject the dialog, so Msg::Exec returns without any backup
    // or restore having run.
    connect(backup, &QPushButton::clicked, this, [this] { DoBackup(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QWidget* TfrmDBackUp_Server::BuildRestorePage()
{
    auto* page = new QWidget(m_pages);
    m_file = NamedEdit(page, QStringLiteral("edFile"), QString(), true);
    auto* browse = NamedButton(page, QStringLiteral("btnFile"), QStringLiteral("..."));
    m_tipsRestore = new QLabel(QStringLiteral("正在还原数据库，请稍侯..."), page);
    m_tipsRestore->setObjectName(QStringLiteral("lbTipsR"));
    m_tipsRestore->hide();
    auto* restore = NamedButton(page, QStringLiteral("btnRestore"), QStringLiteral("恢复[&R]"));
    auto* cancel = NamedButton(page, QStringLiteral("btnCancelRestore"), QStringLiteral("取消[&C]"));

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file);
    fileRow->addWidget(browse);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("源文件名:"), fileRow);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(fields);
    layout->addWidget(m_tipsRestore);
    layout->addLayout(ButtonRow({restore, cancel}));
    connect(browse, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(restore, &QPushButton::clicked, this, [this] { DoRestore(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

void TfrmDBackUp_Server::Tell(const QString& text)
{
    Msg::Warn(text, QStringLiteral("提示"), this);
}

// Builds the target path, shows the busy label, runs the backup, and then closes the dialog
// whatever the outcome.
void TfrmDBackUp_Server::DoBackup()
{
    // The right is read again: it may have been taken away since the window opened.
    if (!TAdminListForm::AdministratorOnly(windowTitle(), this))
        return;
    QString file;
    // Only the default-folder choice needs the title; the custom-folder choice ignores it and asks
    // for a path instead.
    if (m_defaultFolder->isChecked()) {
        const QString title = m_title->text().trimmed();
        if (title.isEmpty()) {
            Tell(QStringLiteral("对不起，文件名不能为空！"));
            m_title->setFocus();
            return;
        }
        // The backup folder is created on demand, so the first backup also works on a fresh
        // installation.
        QDir().mkpath(TUtils::AppPath() + QStringLiteral("backup"));
        // The file backup of the same day may carry this name: it keeps its file.
        file = TDatabaseBackup::NameBeside(TUtils::AppPath() + QStringLiteral("backup/") + title +
                                           QStringLiteral(".bck"));
    } else {
        file = Msg::SaveFileName(windowTitle(), TUtils::AppPath() + QStringLiteral("backup"),
                                 QStringLiteral("Backup archives (*.bck)"), this);
        if (file.isEmpty())
            return;
        // The suffix is added only when none was typed: "monthly" becomes "monthly.bck", while
        // "monthly.bak" is kept as it is.
        if (QFileInfo(file).suffix().isEmpty())
            file += QStringLiteral(".bck");
    }
    m_tips->show();
    // Forces the busy label to paint before the blocking backup call holds up the event loop.
    repaint();
    try {
        TDatabaseBackup::Backup(*CurDBAction, DatabaseName(), file);
        Tell(QStringLiteral("数据库备份完毕！\n备份文件：") + QDir::toNativeSeparators(file));
    } catch (const TDbError& e) {
        qCWarning(lcBackup) << "database backup failed:" << e.Message() << e.DriverText();
        Tell(QStringLiteral("数据库备份失败，请重新备份！"));
    }
    accept();
}

void TfrmDBackUp_Server::ChooseFile()
{
    const QString file = Msg::OpenFileName(windowTitle(), TUtils::AppPath() + QStringLiteral("backup"),
                                           QStringLiteral("备份文件 (*.bck)"), this);
    if (!file.isEmpty())
        m_file->setText(file);
}

// The checks run in order: the right, then an empty path, then a file-backup archive, and only
// then the confirmation question.
void TfrmDBackUp_Server::DoRestore()
{
    if (!TAdminListForm::AdministratorOnly(windowTitle(), this))
        return;
    // What is wrong with the choice is said before the operator is asked to confirm it.
    if (m_file->text().trimmed().isEmpty()) {
        Tell(QStringLiteral("请选择源文件名！"));
        return;
    }
    if (TBackupFile::IsArchive(m_file->text().trimmed())) {
        Tell(QStringLiteral("这是文件备份，请用“文件恢复”恢复。"));
        return;
    }
    if (!Msg::Confirm(kQuestion, QStringLiteral("提示"), this))
        return;
    m_tipsRestore->show();
    repaint();
    try {
        // The path is trimmed the same way at each use, so the checked path is the restored one.
        TDatabaseBackup::Restore(*CurDBAction, DatabaseName(), m_file->text().trimmed());
        Tell(QStringLiteral("数据库恢复完毕！"));
    } catch (const TDbError& e) {
        qCWarning(lcBackup) << "database restore failed:" << e.Message() << e.DriverText();
        Tell(QStringLiteral("数据库恢复失败，请检查所选恢复文件是否正确。\n关闭其它应用程序，必要时重新启动计"
                            "算机，然后重新恢复！\n") +
             e.Message());
    }
    // The dialog closes after a failed restore too; the error text has already been shown to the
    // operator.
    accept();
}

void RunDbBackUpTools(const QString& mode)
{
    TfrmDBackUp_Server dialog(mode);
    Msg::Exec(&dialog);
}

// This first check uses a fixed title. DoBackup and DoRestore check again using the window title.
void TZqDataAdmin::BackOrReaData_Server(const QString& mode)
{
    if (!TAdminListForm::AdministratorOnly(QStringLiteral("数据库备份与恢复")))
        return;
    RunDbBackUpTools(mode);
}
