#pragma once

#include "TZqForm.h"
#include "accounts_export.h"

#include <QVariant>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// The rights catalogue "操作员权限级别": its work area shows once the installation's access
// code is typed; rights of one group are listed, added, copied, edited and deleted.
class ACCOUNTS_EXPORT TfrmCzyQxMain : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmCzyQxMain(QWidget* parent = nullptr);

    // Reads the groups and the first group's rights; database errors pass to the caller.
    void Prepare();
    void Reopen();

private:
    void OnAccess();
    void OpenDialog(bool add, bool copy);
    void OnDelete();
    void UpdateButtons();

    QLineEdit* m_code;
    QWidget* m_work;
    QComboBox* m_group;
    QTableWidget* m_grid;
    QPushButton* m_edit;
    QPushButton* m_delete;
};

// The add/edit dialog of one right.
class ACCOUNTS_EXPORT TfrmCzyQxAdd : public TZqForm
{
    Q_OBJECT
public:
    // snQx is the edited right, or 0 when adding (preset from `preset` when copying).
    TfrmCzyQxAdd(int snQx, const QVariantMap& preset, const QStringList& groups, QWidget* parent = nullptr);

private:
    void OnSave();

    int m_sn;
    QComboBox* m_group;
    QLineEdit* m_name;
    QLineEdit* m_code;
    QPlainTextEdit* m_remark;
    QSpinBox* m_operation;
    QSpinBox* m_level;
};

// Opens the rights catalogue when the operator holds the administration right.
ACCOUNTS_EXPORT void RunQxManager();
