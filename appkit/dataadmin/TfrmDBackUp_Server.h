#pragma once

#include "appdataadmin_export.h"

#include "TZqForm.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;

// Has the database write a full backup of the system's database to a file, or replaces the
// database by such a backup: page "备份" for mode "B", page "恢复" for mode "R".
class APPDATAADMIN_EXPORT TfrmDBackUp_Server : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmDBackUp_Server(const QString& mode, QWidget* parent = nullptr);

    // The database name of the logged-in operator's account set ("ZqData" by default).
    static QString DatabaseName();

private:
    QWidget* BuildBackupPage();
    QWidget* BuildRestorePage();
    void DoBackup();
    void ChooseFile();
    void DoRestore();
    void Tell(const QString& text);

    QStackedWidget* m_pages;
    QRadioButton* m_defaultFolder = nullptr; // rbMr
    QRadioButton* m_customFolder = nullptr;  // rbZdy
    QLineEdit* m_title = nullptr;            // edTitle
    QLabel* m_tips = nullptr;                // lbTips
    QLineEdit* m_file = nullptr;             // edFile
    QLabel* m_tipsRestore = nullptr;         // lbTipsR
};

// Opens the database backup ("B") or restore ("R") dialog modally.
APPDATAADMIN_EXPORT void RunDbBackUpTools(const QString& mode);
