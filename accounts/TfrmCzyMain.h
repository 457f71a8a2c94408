#pragma once

#include "TAdminListForm.h"
#include "accounts_export.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class TRightsPicker;

// The operator manager: the list window "系统管理" and the dialog that adds or edits one
// operator with his role, password, input method, skin and rights.
class ACCOUNTS_EXPORT TfrmCzyMain : public TAdminListForm
{
    Q_OBJECT
public:
    explicit TfrmCzyMain(QWidget* parent = nullptr);

protected:
    QString ListSQL() const override;
    QVariantList ListParams() const override;
    void AddRow() override;
    void EditRow() override;
    void DeleteRow() override;
};

class ACCOUNTS_EXPORT TfrmCzyAdd : public TZqForm
{
    Q_OBJECT
public:
    // snCzy is the edited operator; 0 adds one.
    explicit TfrmCzyAdd(int snCzy, QWidget* parent = nullptr);

    // Fills the lists and, in edit mode, the operator's values; database errors pass on.
    void Prepare();
    int SavedSn() const { return m_sn; }

private:
    void OnRoleChosen(int index);
    void OnSave();

    int m_sn;
    QLineEdit* m_name;
    QComboBox* m_role;
    QLineEdit* m_password;
    QLineEdit* m_confirm;
    QCheckBox* m_useIme;
    QComboBox* m_ime;
    QComboBox* m_skin;
    TRightsPicker* m_rights;
};

// Opens the operator manager when the operator holds the administration right.
ACCOUNTS_EXPORT void RunCzyManager();
