/*
 * Backs up the file groups listed in backup.ini into one archive and restores such an archive,
 * driving a TBackupFile supplied by the caller. The constructor builds both panels, shows the one
 * the mode picks, and redirects the component's progress and error handlers into the dialog; the
 * destructor puts the caller's handlers back. On backup, checked items turn into file masks in
 * m_fileList, which DoBackup hands to Backup. On restore, picking an archive fills the read-only
 * fields through ShowArchive, and DoRestore runs Restore, adding a temporary OnRestoreFile hook
 * when files go under another folder. A static initializer also wires the archive's shared prompts
 * to message boxes and to RunZqBackTools.
 */
#include "TfrmBackUP.h"

#include "DateFormats.h"
#include "DosDateTime.h"
#include "MessageSeam.h"
#include "TArchiveError.h"
#include "TArchivePrompts.h"
#include "TBackupFile.h"
#include "TDatabaseBackup.h"
#include "TIniFile.h"
#include "TUtils.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString BackupCaption = QStringLiteral("备份...");
const QString RestoreCaption = QStringLiteral("恢复...");

QPushButton* Button(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

QLineEdit* ReadOnlyEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

// A restored file's place under another folder: files of the program folder keep their place
// relative to it (two groups may hold files of the same name), other files their full path.
QString UnderOtherFolder(const QString& target, const QString& folder)
{
    // Reduces the program folder to a path with no drive and no leading slash, so it can be
    // appended to the chosen folder: "C:/App" loses "C:" and then "/", leaving "App".
    QString program = QDir(TUtils::AppPath()).absolutePath();
    if (program.size() > 1 && program.at(1) == u':')
        program = program.mid(2);
    while (program.startsWith(u'/'))
        program.remove(0, 1);
    // With the folder "D:/R" the prefix checked is "D:/R/App/". Any target not under it is
    // returned unchanged.
    const QString root = QFileInfo(folder).absoluteFilePath() + u'/';
    const QString programPart = root + program + u'/';
    if (!target.startsWith(programPart, Qt::CaseInsensitive))
        return target;
    // Names are stored in lower case: spell them as the program folder does.
    const QDir programFolder(TUtils::AppPath());
    const QString relative = target.mid(programPart.size());
    // relative is what follows that prefix. ResolvePath on the same file in the real program
    // folder gives its spelling on disk, and relativeFilePath turns that back into a path relative
    // to the program folder.
    const QString spelled =
        programFolder.relativeFilePath(TUtils::ResolvePath(programFolder.filePath(relative)));
    // That spelling is used only when it names the same file ignoring case; otherwise the stored
    // part is kept. For example, "D:/R/App/data/a.dbf" becomes "D:/R/Data/A.dbf" when the program
    // folder spells it Data/A.dbf; the program folder's own name is dropped from the result.
    const bool sameName = spelled.compare(relative, Qt::CaseInsensitive) == 0;
    return root + (sameName ? spelled : relative);
}

// The day's archive in the backup folder. The database backup of the same day is named alike;
// it keeps its file and the archive takes the next free name.
QString DefaultArchive(const QString& folder)
{
    const QString base = folder + u'/' + DateFormats::DateText(QDate::currentDate()) + QStringLiteral("备份");
    // The first candidate is base + ".bck". While IsEmbeddedCopy holds for a name, the loop tries
    // base + "(1).bck", then "(2).bck" and so on. A name holding an ordinary archive, or no file
    // at all, is returned as it is.
    QString archive = base + QStringLiteral(".bck");
    for (int n = 1; TDatabaseBackup::IsEmbeddedCopy(archive); ++n)
        archive = base + QStringLiteral("(%1).bck").arg(n);
    return archive;
}

// The operator reads the archive's errors in the system's language.
QString ArchiveErrorText(int code)
{
    // Known codes get a fixed text. Any other code is shown with its number, so an unlisted code
    // still produces a message.
    switch (code) {
    case TArchiveError::CannotReadFile:
        return QStringLiteral("无法读取文件");
    case TArchiveError::OverwritingFailed:
        return QStringLiteral("无法覆盖文件");
    case TArchiveError::CannotReadArchive:
        return QStringLiteral("无法读取备份文件，文件已损坏或不完整");
    case TArchiveError::CannotWriteArchive:
        return QStringLiteral("无法写入备份文件");
    case TArchiveError::InvalidArchiveType:
        return QStringLiteral("不是有效的文件备份");
    case TArchiveError::CompressionError:
        return QStringLiteral("压缩出错");
    case TArchiveError::CannotCreateFileList:
        return QStringLiteral("无法创建保存文件清单的临时文件");
    default:
        return QStringLiteral("备份文件出错（%1）").arg(code);
    }
}

const QString DatabaseCopyText = QStringLiteral("这是数据库备份文件，请用“数据库恢复”恢复。");

} // namespace

// Both panels are always built, so every widget pointer is set whatever the mode. The mode,
// compared without case, only decides which panel shows, the title and which list is filled. A
// mode other than B or R leaves both panels hidden and the title empty.
TfrmBackUP::TfrmBackUP(const QString& mode, TBackupFile* backupFile, QWidget* parent)
    : TZqForm(parent), m_backup(backupFile)
{
    setObjectName(QStringLiteral("frmBackUP"));
    auto* layout = new QVBoxLayout(this);
    m_backupPanel = BuildBackupPanel();
    m_restorePanel = BuildRestorePanel();
    layout->addWidget(m_backupPanel);
    layout->addWidget(m_restorePanel);
    m_backupPanel->hide();
    m_restorePanel->hide();
    if (mode.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0) {
        setWindowTitle(BackupCaption);
        m_backupPanel->show();
        FillItems();
    } else if (mode.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0) {
        setWindowTitle(RestoreCaption);
        m_restorePanel->show();
        FillArchiveList();
    }
    // Each handler of the caller is kept before it is replaced, so the destructor can restore it.
    // The new handlers capture this, which is why they must not outlive the dialog.
    m_callersOnProgress = m_backup->OnProgress;
    // Only the percent is used; the name and the flag argument are ignored.
    m_backup->OnProgress = [this](const QString&, int percent, bool&) { Progress(percent); };
    m_callersOnError = m_backup->OnError;
    m_backup->OnError = [this](int code, const QString&) {
        QString text = ArchiveErrorText(code);
        const QString detail = m_backup->ErrorDetail();
        // A place refused (outside the folder, or through a link) is no damage of the archive:
        // the refusal says why on its own.
        if (detail.endsWith(QStringLiteral("不予恢复")))
            text = detail;
        else if (!detail.isEmpty())
            text += QStringLiteral("\n") + detail;
        // The box is shown from inside whatever call raised the error, before that call returns.
        Msg::Current().Message(this, QMessageBox::Critical, QStringLiteral("提示"), text, QMessageBox::Ok,
                               QMessageBox::Ok);
    };
    FinishSetup();
}

TfrmBackUP::~TfrmBackUP()
{
    // The archive outlives the dialog: its handlers no longer lead here.
    m_backup->OnError = m_callersOnError;
    m_backup->OnProgress = m_callersOnProgress;
}

QString TfrmBackUP::BackupIni() const
{
    // backup.ini is resolved through ResolvePath each time FillItems reads it.
    return TUtils::ResolvePath(QStringLiteral("backup.ini"));
}

QWidget* TfrmBackUP::BuildBackupPanel()
{
    auto* panel = new QWidget(this);
    m_items = new QListWidget(panel);
    m_items->setObjectName(QStringLiteral("chbBackUP"));
    m_fileList = new QListWidget(panel);
    m_fileList->setObjectName(QStringLiteral("flb"));
    m_title = new QLineEdit(panel);
    m_title->setObjectName(QStringLiteral("edTitle"));
    m_defaultFolder = new QRadioButton(QStringLiteral("默认目录"), panel);
    m_defaultFolder->setObjectName(QStringLiteral("rbMr"));
    m_defaultFolder->setChecked(true);
    m_customFolder = new QRadioButton(QStringLiteral("自定义目录"), panel);
    m_customFolder->setObjectName(QStringLiteral("rbZdy"));
    m_backupProgress = new QProgressBar(panel);
    m_backupProgress->setObjectName(QStringLiteral("ProgressBar1"));
    auto* backup = Button(QStringLiteral("备份[&B]"), QStringLiteral("btnBackup"), panel);
    auto* cancel = Button(QStringLiteral("取消[&C]"), QStringLiteral("btnCancelBackup"), panel);
    auto* all = Button(QStringLiteral("全选"), QStringLiteral("btnAll"), panel);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("备份选择："), panel));
    left->addWidget(m_items);
    left->addWidget(all);
    lists->addLayout(left);
    lists->addWidget(m_fileList, 2);
    auto* titleRow = new QFormLayout;
    titleRow->addRow(QStringLiteral("备份标题："), m_title);
    auto* folders = new QHBoxLayout;
    folders->addWidget(m_defaultFolder);
    folders->addWidget(m_customFolder);
    folders->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(backup);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(panel);
    layout->addLayout(lists);
    layout->addLayout(titleRow);
    layout->addLayout(folders);
    layout->addWidget(m_backupProgress);
    layout->addLayout(buttons);

    // itemClicked and itemChanged both rebuild the list. A click that toggles a check can raise
    // both, which only builds the same list twice, since each rebuild clears first.
    connect(m_items, &QListWidget::itemClicked, this, [this] { RebuildFileList(); });
    connect(m_items, &QListWidget::itemChanged, this, [this] { RebuildFileList(); });
    connect(all, &QPushButton::clicked, this, [this] { CheckAll(); });
    connect(backup, &QPushButton::clicked, this, [this] { DoBackup(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return panel;
}

QWidget* TfrmBackUP::BuildRestorePanel()
{
    auto* panel = new QWidget(this);
    m_folder = new QLineEdit(panel);
    m_folder->setObjectName(QStringLiteral("edFolder"));
    // Starts on the same AppPath + "backup" string that DoBackup writes archives into.
    m_folder->setText(TUtils::AppPath() + QStringLiteral("backup"));
    auto* browse = Button(QStringLiteral("..."), QStringLiteral("btnFolder"), panel);
    m_archives = new QListWidget(panel);
    m_archives->setObjectName(QStringLiteral("FileListBox1"));
    m_fileName = ReadOnlyEdit(QStringLiteral("edFName"), panel);
    m_archiveTitle = ReadOnlyEdit(QStringLiteral("EdBkTitle"), panel);
    m_size = ReadOnlyEdit(QStringLiteral("edSize"), panel);
    m_date = ReadOnlyEdit(QStringLiteral("edDate"), panel);
    m_restoreProgress = new QProgressBar(panel);
    m_restoreProgress->setObjectName(QStringLiteral("ProgressBar2"));
    auto* original = new QRadioButton(QStringLiteral("恢复到原目录"), panel);
    original->setObjectName(QStringLiteral("rbRestoreOriginal"));
    original->setChecked(true);
    m_otherFolder = new QRadioButton(QStringLiteral("恢复到其他目录："), panel);
    m_otherFolder->setObjectName(QStringLiteral("rbRestoreOther"));
    m_restoreFolder = new QLineEdit(panel);
    m_restoreFolder->setObjectName(QStringLiteral("edRestoreDir"));
    auto* chooseTarget = Button(QStringLiteral("选择..."), QStringLiteral("btnRestoreDir"), panel);
    auto* restore = Button(QStringLiteral("恢复[&R]"), QStringLiteral("btnRestore"), panel);
    auto* cancel = Button(QStringLiteral("取消[&C]"), QStringLiteral("btnCancelRestore"), panel);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder);
    folderRow->addWidget(browse);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("文件："), m_fileName);
    fields->addRow(QStringLiteral("标题："), m_archiveTitle);
    fields->addRow(QStringLiteral("大小："), m_size);
    fields->addRow(QString(), m_date);
    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(original);
    targetRow->addWidget(m_otherFolder);
    targetRow->addWidget(m_restoreFolder, 1);
    targetRow->addWidget(chooseTarget);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(restore);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(panel);
    layout->addLayout(folderRow);
    layout->addWidget(m_archives);
    layout->addLayout(fields);
    layout->addLayout(targetRow);
    layout->addWidget(m_restoreProgress);
    layout->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, [this] { ChooseFolder(); });
    // The list is reloaded when editing of a typed folder is confirmed or the field loses focus.
    connect(m_folder, &QLineEdit::editingFinished, this, [this] { FillArchiveList(); });
    // The name is joined to the folder text as it stands at that moment. An empty name, as when
    // the list is cleared, passes an empty path, which clears the fields through ShowArchive.
    connect(m_archives, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        ShowArchive(name.isEmpty() ? QString() : QDir(m_folder->text()).filePath(name));
    });
    connect(chooseTarget, &QPushButton::clicked, this, [this] { ChooseRestoreFolder(); });
    connect(restore, &QPushButton::clicked, this, [this] { DoRestore(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return panel;
}

// Reads the groups from the [备份内容] section. Each group has its own section of mask keys, which are
// prefixed with the program path and lower-cased before being kept in m_itemMasks.
void TfrmBackUP::FillItems()
{
    const TIniFile ini(BackupIni());
    m_items->clear();
    m_itemMasks.clear();
    for (const QString& item : ini.ReadSection(QStringLiteral("备份内容"))) {
        // operator[] creates an entry even for a group whose section is empty, so FileMasks finds
        // that group with no masks.
        QStringList& masks = m_itemMasks[item];
        for (const QString& key : ini.ReadSection(item))
            masks << (TUtils::AppPath() + key).toLower();
        auto* entry = new QListWidgetItem(item, m_items);
        // Every group starts unchecked, so nothing is backed up until one is checked.
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(Qt::Unchecked);
    }
    const QString defaultTitle = DateFormats::DateText(QDate::currentDate()) + QStringLiteral("备份");
    // The title comes from key 标题 of [备份标题], falling back to the date followed by 备份.
    m_title->setText(ini.ReadString(QStringLiteral("备份标题"), QStringLiteral("标题"), defaultTitle));
}

QStringList TfrmBackUP::FileMasks() const
{
    QStringList masks;
    // Joins the masks of the checked items in list order. A mask shared by two checked items
    // appears twice.
    for (int i = 0; i < m_items->count(); ++i) {
        const QListWidgetItem* item = m_items->item(i);
        if (item->checkState() == Qt::Checked)
            masks << m_itemMasks.value(item->text());
    }
    return masks;
}

void TfrmBackUP::RebuildFileList()
{
    // m_fileList mirrors FileMasks. DoBackup takes its masks from this list, not from FileMasks,
    // so the list must be current.
    m_fileList->clear();
    m_fileList->addItems(FileMasks());
}

// The file list follows at once, so that a backup right after "全选" takes every item.
void TfrmBackUP::CheckAll()
{
    {
        // Blocks itemChanged while checking, so the list is rebuilt once after the loop instead of
        // once per item. The blocker's scope ends before that rebuild.
        const QSignalBlocker blocker(m_items);
        for (int i = 0; i < m_items->count(); ++i)
            m_items->item(i)->setCheckState(Qt::Checked);
    }
    RebuildFileList();
}

void TfrmBackUP::DoBackup()
{
    // An empty mask list stops here, before any setting of the component is touched.
    if (m_fileList->count() == 0) {
        Msg::Current().Message(this, QMessageBox::Warning, QString(),
                               QStringLiteral("对不起，请选择备份资料或参数设置错误！"), QMessageBox::Ok,
                               QMessageBox::Ok);
        return;
    }
    // These archive settings are written on every run, replacing whatever the caller left on the
    // component.
    m_backup->BackupTitle = m_title->text();
    m_backup->SaveFileID = true;
    m_backup->SetBackupMode(TBackupFile::bmAll);
    m_backup->CompressionLevel = TBackupFile::clFastest;
    m_backup->MaxSize = 0;
    const QString folder = TUtils::AppPath() + QStringLiteral("backup");
    // The backup folder is created even when a custom place is chosen, because its default name is
    // the save dialog's starting point.
    QDir().mkpath(folder);
    QString archive = DefaultArchive(folder);
    if (m_customFolder->isChecked()) {
        // Cancelling the save dialog gives an empty name. The backup then ends with nothing
        // written and the dialog still open.
        archive = Msg::SaveFileName(BackupCaption, archive, QStringLiteral("Backup archives (*.bck)"), this);
        if (archive.isEmpty())
            return;
    }
    QStringList masks;
    for (int i = 0; i < m_fileList->count(); ++i)
        masks << m_fileList->item(i)->text();
    // The wait cursor covers only the blocking Backup call and is restored before any message box.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_backup->Backup(masks, archive, false);
    QApplication::restoreOverrideCursor();
    // Only success sets the bar to 100 and shows a message. The dialog closes with accept in
    // either case.
    if (ok) {
        m_backupProgress->setValue(100);
        Msg::Current().Message(this, QMessageBox::Warning, QStringLiteral("提示"),
                               QStringLiteral("备份成功！"), QMessageBox::Ok, QMessageBox::Ok);
    }
    accept();
}

void TfrmBackUP::ChooseFolder()
{
    // A cancelled choice leaves the folder text and the list untouched.
    const QString folder = Msg::ExistingDirectory(RestoreCaption, m_folder->text(), this);
    if (folder.isEmpty())
        return;
    m_folder->setText(folder);
    FillArchiveList();
}

void TfrmBackUP::FillArchiveList()
{
    m_archives->clear();
    // Lists only *.bck files, sorted by name. A folder that does not exist gives an empty list.
    m_archives->addItems(
        QDir(m_folder->text()).entryList({QStringLiteral("*.bck")}, QDir::Files, QDir::Name));
}

void TfrmBackUP::ShowArchive(const QString& path)
{
    m_fileName->setText(path);
    // All fields are cleared first, so a shorter display never keeps values of the previous
    // archive.
    m_archiveTitle->clear();
    m_size->clear();
    m_date->clear();
    if (path.isEmpty())
        return;
    // A database copy shows only its note and is not opened as an archive.
    if (TDatabaseBackup::IsEmbeddedCopy(path)) {
        m_date->setText(DatabaseCopyText);
        return;
    }
    QStringList list;
    QString title;
    // GetArchiveTitle fills the detail lines and the title. An empty title means nothing more is
    // shown, leaving only the file name.
    m_backup->GetArchiveTitle(path, &list, title);
    m_archiveTitle->setText(title);
    if (title.isEmpty())
        return;
    // FileCount and TotalBytes are read after GetArchiveTitle. The size is rounded to whole KB, so
    // 1536 bytes shows as 2 KB and 511 bytes as 0 KB.
    m_size->setText(QStringLiteral("%1 个文件，共 %2 KB")
                        .arg(m_backup->FileCount())
                        .arg(qRound64(double(m_backup->TotalBytes()) / 1024.0)));
    if (list.isEmpty()) {
        m_date->setText(QStringLiteral("此备份文件中没有文件明细"));
        return;
    }
    // The last line stays shown, with its path as it is on disk (lists of older archives hold
    // their paths in lower case).
    const QString& line = list.constLast();
    // Each detail line has the form "path<TAB>number=size". The path is the text before the tab;
    // the number before the first "=" goes through DosDateTime; the rest is the size text. A
    // number that does not parse becomes 0, and a relative path is shown as written.
    QString file = line.section(u'\t', 0, 0);
    if (QDir::isAbsolutePath(file))
        file = TUtils::ResolvePath(file);
    const QString rest = line.section(u'\t', 1);
    const qint32 dos = rest.section(u'=', 0, 0).toInt();
    const QString size = rest.section(u'=', 1);
    m_date->setText(QStringLiteral("%1（%2，%3 字节）")
                        .arg(file, DateFormats::DateText(DosDateTime::ToDateTime(dos).date()), size));
}

void TfrmBackUP::DoRestore()
{
    // The restore settings are written before the checks, so they stay set even when the restore
    // is abandoned.
    m_backup->RestoreMode = TBackupFile::rmAll;
    m_backup->RestoreFullPath = false;
    if (m_fileName->text().isEmpty()) {
        Msg::Current().Message(this, QMessageBox::Warning, QStringLiteral("提示"),
                               QStringLiteral("请选择要恢复的备份文件！"), QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    if (TDatabaseBackup::IsEmbeddedCopy(m_fileName->text())) {
        Msg::Current().Message(this, QMessageBox::Warning, QStringLiteral("提示"), DatabaseCopyText,
                               QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    const QString folder = RestoreFolder();
    // RestoreFolder has already warned when the other-folder choice is unusable, so an empty
    // result here simply stops.
    if (m_otherFolder->isChecked() && folder.isEmpty())
        return;
    // The default button is No, so Enter alone does not start a restore.
    const auto answer =
        Msg::Current().Message(this, QMessageBox::Question, QStringLiteral("提示"),
                               QStringLiteral("您是否确定要恢复数据？除非数据丢失或错误，否则建议不要随便恢复"
                                              "数据。因为这将丢失备份之后的数据！"),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // The caller's OnRestoreFile is saved and put back right after Restore, so the rewriting hook
    // exists only for this call.
    const auto callersHook = m_backup->OnRestoreFile;
    if (!folder.isEmpty()) {
        m_backup->RestoreFullPath = true;
        // The hook copies the folder by value and rewrites each target through UnderOtherFolder.
        // With an empty folder no hook is set, and files go back to their own places.
        m_backup->OnRestoreFile = [folder](QString& target, qint32, bool&) {
            target = UnderOtherFolder(target, folder);
        };
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_backup->Restore(m_fileName->text(), folder);
    QApplication::restoreOverrideCursor();
    m_backup->OnRestoreFile = callersHook;
    // As with backup, only success sets the bar and shows a message. The dialog closes with accept
    // after any finished run.
    if (ok) {
        m_restoreProgress->setValue(100);
        Msg::Current().Message(this, QMessageBox::Warning, QStringLiteral("成功"),
                               QStringLiteral("恢复成功！"), QMessageBox::Ok, QMessageBox::Ok);
    }
    accept();
}

void TfrmBackUP::ChooseRestoreFolder()
{
    const QString folder = Msg::ExistingDirectory(RestoreCaption, m_restoreFolder->text(), this);
    if (folder.isEmpty())
        return;
    m_restoreFolder->setText(folder);
    // Choosing a folder also selects the other-folder option, so the chosen folder is the one
    // used.
    m_otherFolder->setChecked(true);
}

// Empty for the files' own places; with "其他目录" the folder typed or chosen, made when missing.
QString TfrmBackUP::RestoreFolder()
{
    if (!m_otherFolder->isChecked())
        return QString();
    const QString folder = m_restoreFolder->text().trimmed();
    // mkpath creates a missing folder together with its parents. An empty field, or a folder that
    // cannot be made, gives a warning, focuses the field and returns empty.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        Msg::Current().Message(this, QMessageBox::Warning, QStringLiteral("提示"),
                               QStringLiteral("请选择恢复到的目录！"), QMessageBox::Ok, QMessageBox::Ok);
        m_restoreFolder->setFocus();
        return QString();
    }
    // A relative entry is made absolute against the current working directory.
    return QFileInfo(folder).absoluteFilePath();
}

void TfrmBackUP::Progress(int percent)
{
    // The bar is picked by the window title. With a mode other than B or R the title matches
    // neither caption, so the hidden backup bar is chosen and nothing is updated.
    QProgressBar* bar = windowTitle() == RestoreCaption ? m_restoreProgress : m_backupProgress;
    if (bar->isVisible())
        bar->setValue(percent);
}

namespace {

// Wherever these windows are loaded, the archive shows its errors and asks for disks through
// them, and its ManageTool opens this dialog.
const bool archivePromptsSet = [] {
    // Runs once, during static initialization of this file, and replaces the shared prompts for
    // every later archive.
    TArchivePrompts& prompts = TArchivePrompts::Current();
    prompts.ShowError = [](const QString& text) { Msg::Error(text); };
    // Returns true only when the operator clicks OK; Cancel or closing the box gives false.
    prompts.InsertDisk = [](int number) {
        return Msg::Ask(QStringLiteral("Please insert disk %1 and click OK to continue.").arg(number),
                        QString(), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
    };
    prompts.OpenTool = [](const QString& mode, TBackupFile*& backupFile) {
        RunZqBackTools(mode, backupFile);
    };
    return true;
}();

} // namespace

void RunZqBackTools(const QString& mode, TBackupFile*& backupFile)
{
    // A null component opens nothing.
    if (!backupFile)
        return;
    // The dialog lives on the stack, so its destructor restores the component's handlers before
    // this returns. The pointer is left as it was passed.
    TfrmBackUP dialog(mode, backupFile);
    Msg::Exec(&dialog);
}
