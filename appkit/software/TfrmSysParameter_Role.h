#pragma once

#include "TZqForm.h"
#include "appsoftware_export.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// Composes one role's navigation groups from the navigation items in use and stores them in
// Zq_Sys_Parameter_Role; the role's operators see that layout from their next login.
class APPSOFTWARE_EXPORT TfrmSysParameter_Role : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmSysParameter_Role(QWidget* parent = nullptr);

    // Fills the roles and loads the first; database errors pass to the caller.
    void Prepare();
    void LoadItemToTreeView();
    void SetNotePre();

private:
    void OnGroupSave();
    void OnAdd();
    void OnRemove();
    void OnSave();
    void TakeFromList(const QString& caption);

    QComboBox* m_type;
    QComboBox* m_role;
    QTreeWidget* m_tree;
    QLineEdit* m_text;
    QRadioButton* m_rbAdd;
    QRadioButton* m_rbEdit;
    QRadioButton* m_rbDel;
    QCheckBox* m_gen;
    QListWidget* m_items;
    int m_roleId = 0;
};

// Opens the role navigation layout when the operator holds the administration right.
APPSOFTWARE_EXPORT void RunSysParameter_Role();
