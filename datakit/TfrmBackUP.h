#pragma once

#include "datakit_export.h"

#include "TZqForm.h"

#include <QHash>

#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;
class TBackupFile;

// Backs up the file groups of `backup.ini` into one archive and restores such an archive.
// Mode "B" shows the backup panel, "R" the restore panel.
class DATAKIT_EXPORT TfrmBackUP : public TZqForm
{
    Q_OBJECT
public:
    TfrmBackUP(const QString& mode, TBackupFile* backupFile, QWidget* parent = nullptr);
    ~TfrmBackUP() override;

    // The file masks of the checked items, as the backup would gather them.
    QStringList FileMasks() const;
    // What the restore panel shows of an archive (for the operator before the restore).
    void ShowArchive(const QString& path);

private:
    QWidget* BuildBackupPanel();
    QWidget* BuildRestorePanel();
    void FillItems();
    void RebuildFileList();
    void CheckAll();
    void DoBackup();
    void ChooseFolder();
    void FillArchiveList();
    void DoRestore();
    void ChooseRestoreFolder();
    QString RestoreFolder();
    void Progress(int percent);
    QString BackupIni() const;

    TBackupFile* m_backup;
    QWidget* m_backupPanel = nullptr;
    QWidget* m_restorePanel = nullptr;
    QListWidget* m_items = nullptr;          // chbBackUP
    QHash<QString, QStringList> m_itemMasks; // each item's file masks, as read on show
    QListWidget* m_fileList = nullptr;       // flb
    QLineEdit* m_title = nullptr;            // edTitle
    QRadioButton* m_defaultFolder = nullptr;
    QRadioButton* m_customFolder = nullptr;
    QProgressBar* m_backupProgress = nullptr;
    QLineEdit* m_folder = nullptr;
    QListWidget* m_archives = nullptr; // FileListBox1
    QLineEdit* m_fileName = nullptr;   // edFName
    QLineEdit* m_archiveTitle = nullptr;
    QLineEdit* m_size = nullptr;
    QLineEdit* m_date = nullptr;
    QProgressBar* m_restoreProgress = nullptr;
    QRadioButton* m_otherFolder = nullptr; // restore under another folder
    QLineEdit* m_restoreFolder = nullptr;
    std::function<void(int, const QString&)> m_callersOnError;
    std::function<void(const QString&, int, bool&)> m_callersOnProgress;
};

// Opens the backup ("B") or restore ("R") dialog on `backupFile` and hands the same component back.
DATAKIT_EXPORT void RunZqBackTools(const QString& mode, TBackupFile*& backupFile);
