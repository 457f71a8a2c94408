#pragma once

#include "appdataadmin_export.h"

#include "TZqForm.h"

class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

// Runs the installation's groups of statements that empty data (for example the business
// tables before the system goes live), behind a password.
class APPDATAADMIN_EXPORT TfrmInitDataTool : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmInitDataTool(QWidget* parent = nullptr);

    // The tool's password: "PW"/"WORD" of the file, else the installation's setting.
    static QString Password();

private:
    void CheckPassword();
    void Execute();
    QStringList CheckedTypes() const;

    QListWidget* m_types;
    QProgressBar* m_progress;
    QLineEdit* m_password;
    QPushButton* m_execute;
};
