#pragma once

#include "TEntityManagerForm.h"
#include "appoptionlists_export.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

// The entity-manager dialog of one option list ("选项列表"): name, description, group and level.
class APPOPTIONLISTS_EXPORT TfrmOptionList : public TEntityManagerForm
{
    Q_OBJECT
public:
    // `group`: the group the list is shown under (the manager's current list's group).
    explicit TfrmOptionList(const QString& group = QString(), QWidget* parent = nullptr);
    ~TfrmOptionList() override;

protected:
    void FormShow() override;

private:
    void Save();

    QString m_group;
    QLineEdit* m_name;
    QComboBox* m_groupCombo;
};

// The entity-manager dialog of one item of a list ("选项"): text, value and position.
class APPOPTIONLISTS_EXPORT TfrmOptionItem : public TEntityManagerForm
{
    Q_OBJECT
public:
    explicit TfrmOptionItem(QWidget* parent = nullptr);
    ~TfrmOptionItem() override;

protected:
    void FormShow() override;

private:
    void Save();

    QLineEdit* m_name;
    QSpinBox* m_order;
    // The list the item belongs to.
    qint64 m_listId = 0;
};
