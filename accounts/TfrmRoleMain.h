#pragma once

#include "TAdminListForm.h"
#include "accounts_export.h"

class QLineEdit;
class QPlainTextEdit;
class TRightsPicker;

// The role manager: the list window "角色管理" and the dialog that adds or edits a role, a
// template of rights that the operator dialog ticks when the role is chosen.
class ACCOUNTS_EXPORT TfrmRoleMain : public TAdminListForm
{
    Q_OBJECT
public:
    explicit TfrmRoleMain(QWidget* parent = nullptr);

protected:
    QString ListSQL() const override;
    QVariantList ListParams() const override;
    void AddRow() override;
    void EditRow() override;
    void DeleteRow() override;
};

class ACCOUNTS_EXPORT TfrmRoleAdd : public TZqForm
{
    Q_OBJECT
public:
    // roleId is the edited role; -1 adds one.
    explicit TfrmRoleAdd(int roleId, QWidget* parent = nullptr);

    void Prepare();

private:
    void OnSave();

    int m_roleId;
    QString m_oldName;
    QLineEdit* m_name;
    QPlainTextEdit* m_remark;
    TRightsPicker* m_rights;
};

// Opens the role manager when the operator holds the administration right.
ACCOUNTS_EXPORT void RunRoleManager();
