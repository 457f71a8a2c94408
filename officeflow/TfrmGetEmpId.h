#pragma once

#include "TZqForm.h"
#include "officeflow_export.h"

#include <QSet>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QStackedWidget;
class TZqOaSendObj;

// "选择对象": recipients chosen as everybody, as departments (with their sub-departments) or as
// employees picked department by department.
class OFFICEFLOW_EXPORT TfrmGetEmpId : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmGetEmpId(TZqOaSendObj* sendObj, QWidget* parent = nullptr);
    ~TfrmGetEmpId() override;

    // The kind of entry the recipients are chosen for (NBSMS, NOTICE, NEWS).
    void SetKind(const QString& kind);
    QString Kind() const { return m_kind; }
    QString Tips() const { return m_tips; }
    QStringList Ids() const { return m_ids; }

    // The tip text of the names: each followed by ","; the name that takes the text over 200
    // characters is the last, and the final "," is dropped.
    static QString TipText(const QStringList& names);

private:
    QWidget* AllPage();
    QWidget* DepartmentPage();
    QWidget* EmployeePage();
    void ShowDepartmentEmployees();
    void ChooseEmployee(QListWidgetItem* item);
    void ReturnEmployee(QListWidgetItem* item);
    static void MoveItem(QListWidget* from, QListWidget* to, QListWidgetItem* item);
    void Confirm();

    TZqOaSendObj* m_sendObj;
    QString m_kind;
    QRadioButton* m_all;
    QRadioButton* m_departments;
    QRadioButton* m_employees;
    QStackedWidget* m_pages;
    QListWidget* m_depWaiting;
    QListWidget* m_depChosen;
    QComboBox* m_depCombo;
    QListWidget* m_empWaiting;
    QListWidget* m_empChosen;
    // The employees of the department shown and its sub-departments.
    QSet<QString> m_shownEmployees;
    QString m_tips;
    QStringList m_ids;
};
