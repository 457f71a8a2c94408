/*
 * Runs the version dialog with two pages. One page packs the local program folders into a version
 * file. The other imports an upgrade file and starts an external upgrader. The import runs beside
 * the window on its own connection, opened from a TBesidePlace taken from CurDBAction. Its outcome
 * is posted back to UpgradeImported, which re-enables the upgrade buttons and offers to start the
 * upgrade. AutoUpgrade starts the upgrader detached and records that in m_upgraderStarted, and
 * RunZqUpDate returns that flag so its caller can end the program.
 */
#include "TfrmTgUpdate.h"
#include "TZqSoft.h"

#include "DateFormats.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TAdminGate.h"
#include "TBesidePlace.h"
#include "TBesideWork.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TDeploySettings.h"
#include "TRefusal.h"
#include "TUtils.h"
#include "TVersionFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kFilter = QStringLiteral("版本文件 (*.gup)");
const QString kDefinitionHelp = QStringLiteral(
    "版本定义把本机的程序目录及其 sys、RePort、RePort\\ZQ、ZqTjbb 目录中的文件打包成一个版本文件（.gup）。"
    "请把版本文件发给开发商，开发商据此制作升级文件。");

QPlainTextEdit* Memo(QWidget* parent, const QString& text)
{
    auto* memo = new QPlainTextEdit(text, parent);
    memo->setReadOnly(true);
    return memo;
}

} // namespace

TfrmTgUpdate::TfrmTgUpdate(QWidget* parent) : TZqForm(parent), m_pages(new QTabWidget(this))
{
    setObjectName(QStringLiteral("frmTgUpdate"));
    setWindowTitle(QStringLiteral("版本更新"));
    m_pages->addTab(BuildUpgradePage(), QStringLiteral(" 软件升级 "));
    m_pages->addTab(BuildDefinitionPage(), QStringLiteral("本地版本环境定义"));
    // The dialog opens on the version definition page, not the upgrade page.
    m_pages->setCurrentIndex(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    resize(520, 340);
    FinishSetup();
}

QWidget* TfrmTgUpdate::BuildUpgradePage()
{
    auto* page = new QWidget(m_pages);
    auto* import = NamedButton(page, QStringLiteral("BitBtn5"), QStringLiteral("导入升级文件"));
    auto* upgrade = NamedButton(page, QStringLiteral("bbSj"), QStringLiteral("自动升级"));
    auto* quit = NamedButton(page, QStringLiteral("BitBtn2"), QStringLiteral("退出"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("【 操作说明】"), page));
    layout->addWidget(Memo(page, QString()));
    m_importing = new QLabel(QStringLiteral("正在检查并导入升级文件，请稍候..."), page);
    m_importing->setObjectName(QStringLiteral("lbImporting"));
    m_importing->setStyleSheet(QStringLiteral("color: red"));
    m_importing->hide();
    layout->addWidget(m_importing);
    layout->addLayout(ButtonRow({import, upgrade, quit}));
    // These two buttons are kept so that ImportUpgrade can disable both while an import runs and
    // UpgradeImported can enable them again.
    m_upgradeButtons = {import, upgrade};
    connect(import, &QPushButton::clicked, this, [this] { GuardedSlot([this] { ImportUpgrade(); }, this); });
    connect(upgrade, &QPushButton::clicked, this, [this] { AutoUpgrade(); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QWidget* TfrmTgUpdate::BuildDefinitionPage()
{
    auto* page = new QWidget(m_pages);
    m_tips = new QLabel(QStringLiteral("正在定义系统版本，请稍候..."), page);
    m_tips->setObjectName(QStringLiteral("lbTips"));
    m_tips->setStyleSheet(QStringLiteral("color: red"));
    m_tips->hide();
    auto* define = NamedButton(page, QStringLiteral("BitBtn3"), QStringLiteral("版本定义"));
    auto* quit = NamedButton(page, QStringLiteral("BitBtn4"), QStringLiteral("退出"));
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("【 操作说明】"), page));
    header->addWidget(m_tips);
    header->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(header);
    layout->addWidget(Memo(page, kDefinitionHelp));
    layout->addLayout(ButtonRow({define, quit}));
    connect(define, &QPushButton::clicked, this, [this] { DefineVersion(); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QString TfrmTgUpdate::GetUpId() const
{
    return TVersionFiles::GetUpId();
}

void TfrmTgUpdate::SaveBlodFile(const QString& fileName, const QString& fieldName, DataSet* dataSet)
{
    // An empty file name skips the write, so nothing is sent to the field.
    if (!fileName.isEmpty())
        CurDBAction->SendFileToDatabase(fileName, fieldName, dataSet);
}

void TfrmTgUpdate::DefineVersion()
{
    // The suggested name is the program folder, then today's date text, then a fixed suffix, for
    // example the program path followed by the date and "版本文件".
    const QString suggested =
        TUtils::AppPath() + DateFormats::DateText(QDate::currentDate()) + QStringLiteral("版本文件");
    const QString chosen = Msg::SaveFileName(windowTitle(), suggested, kFilter, this);
    if (chosen.isEmpty())
        return;
    m_tips->show();
    // DefineVersion runs on the window's thread and blocks it, so the label is painted at once
    // instead of waiting for the event loop.
    m_tips->repaint();
    const bool ok = TVersionFiles::DefineVersion(TVersionFiles::VersionFileName(chosen));
    m_tips->hide();
    if (ok)
        Msg::Warn(QStringLiteral("已成功定义本地版本文件！"), QStringLiteral("提示"), this);
}

void TfrmTgUpdate::ImportUpgrade()
{
    // The right first: nobody chooses a file only to hear he may not store it.
    if (!TAdminGate::Holds()) {
        Msg::Warn(TAdminGate::NoRightText(), QStringLiteral("提示"), this);
        return;
    }
    // The upgrade file exists already: it is opened, not saved over.
    const QString file = Msg::OpenFileName(windowTitle(), TUtils::AppPath(), kFilter, this);
    if (file.isEmpty())
        return;
    // Reading and checking the file takes up to a second: beside the window, on a connection of
    // its own. The dialog may close meanwhile; the import then ends unseen.
    CurDBAction->AwaitIntegrityCheck();
    // The place and the time are taken here, on the window's thread, and copied into the closure,
    // so the background work never touches CurDBAction itself.
    const TBesidePlace place = TBesidePlace::Of(*CurDBAction);
    const QDateTime now = QDateTime::currentDateTime();
    // Both upgrade buttons stay disabled until UpgradeImported runs, so a second import or an
    // upgrade cannot start in the middle of an import.
    for (QWidget* button : std::as_const(m_upgradeButtons))
        button->setEnabled(false);
    m_importing->show();
    const QPointer<TfrmTgUpdate> self(this);
    TBesideWork::Run([self, place, file, now] {
        // The outcome travels back as text plus a flag. A refusal becomes a warning. A database
        // error or any other std::exception becomes an error message. An empty text with no
        // refusal means success.
        QString problem;
        bool refused = false;
        try {
            TDBAction db;
            place.Open(db);
            TVersionFiles::ImportUpgradeFile(db, file, now);
        } catch (const TRefusal& e) {
            problem = e.Message();
            refused = true;
        } catch (const TDbError& e) {
            problem = e.Message();
        } catch (const std::exception& e) {
            problem = QString::fromUtf8(e.what());
        }
        TBesideWork::Post(self, [self, problem, refused] { self->UpgradeImported(problem, refused); });
    });
}

void TfrmTgUpdate::UpgradeImported(const QString& problem, bool refused)
{
    m_importing->hide();
    for (QWidget* button : std::as_const(m_upgradeButtons))
        button->setEnabled(true);
    if (refused) {
        Msg::Warn(problem, QStringLiteral("提示"), this);
        return;
    }
    if (!problem.isEmpty()) {
        Msg::Error(problem, windowTitle(), this);
        return;
    }
    const auto answer =
        Msg::Ask(QStringLiteral("已成功导入软件升级文件！，您是否马上进行升级？"), QStringLiteral("提示"),
                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, this);
    // Any answer except No starts the upgrade straight away.
    if (answer != QMessageBox::No)
        AutoUpgrade();
}

QString TfrmTgUpdate::UpgraderPath()
{
    // The upgrader lies in the program folder; a setting may give it another name there.
    const QString name =
        TDeploySettings::Value(QStringLiteral("Upgrader"), QStringLiteral("renewer")).trimmed();
    // Only a bare file name is accepted. A separator, "." or ".." would point outside the program
    // folder, so such a name gives an empty path. So does an empty setting, or a name that
    // resolves to a missing or non-executable file.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == QLatin1String("..") ||
        name == QLatin1String("."))
        return {};
    const QFileInfo file(TUtils::ResolvePath(name));
    return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}

void TfrmTgUpdate::AutoUpgrade()
{
    // The working folder is set to the program folder before the upgrader is looked up and
    // started, and the upgrader also runs in that folder.
    QDir::setCurrent(TUtils::AppPath());
    const QString upgrader = UpgraderPath();
    if (upgrader.isEmpty()) {
        Msg::Warn(QStringLiteral("系统找不到自动升级程序，请与开发商联系！"), QStringLiteral("提示"), this);
        return;
    }
    const auto answer = Msg::Ask(
        QStringLiteral("软件升级将会自动关闭您正在运行的系统，完成后您可以重新进入该系统！您是否继续？"),
        QStringLiteral("提示"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, this);
    if (answer == QMessageBox::No)
        return;
    // If the upgrader fails to start, the operator sees the same message as when it is missing,
    // and the dialog stays open.
    if (!QProcess::startDetached(upgrader, {}, TUtils::AppPath())) {
        Msg::Warn(QStringLiteral("系统找不到自动升级程序，请与开发商联系！"), QStringLiteral("提示"), this);
        return;
    }
    // The upgrader replaces the program's files: the caller ends the program, asking nothing more.
    m_upgraderStarted = true;
    accept();
}

bool RunZqUpDate()
{
    TfrmTgUpdate dialog;
    Msg::Exec(&dialog);
    // The result is true only when AutoUpgrade started the upgrader. It is false when the dialog
    // was quit, or when the operator declined or the start failed.
    return dialog.UpgraderStarted();
}

bool TZqSoft::ShowZqUpdate()
{
    return RunZqUpDate();
}
