#pragma once

#include "TZqForm.h"
#include "appnumbering_export.h"

#include <functional>

class DataSet;
class DataSetModel;
class QTableView;
class TRefusal;

// Runs a rule editor's save (its checks, its question, its write; false when the operator
// declined): a refusal is shown as it stands and then handed to `refused`, a database error is
// shown as a failed save. True when saved.
APPNUMBERING_EXPORT bool RunRuleSave(QWidget* editor, const std::function<bool()>& save,
                                     const std::function<void(const TRefusal&)>& refused = {});

// The list of a numbering engine's rules: the name and description of every rule, "添加",
// "修改" (and a double-click) and "退出[&E]". The rules are read when the list is shown and
// closed with it.
class APPNUMBERING_EXPORT TRuleListForm : public TZqForm
{
    Q_OBJECT
public:
    ~TRuleListForm() override;

    DataSet* Rules() const { return m_rules; }
    QTableView* Grid() const { return m_grid; }
    // Reads the rules again; only the name and the description are shown.
    void Reload();
    // "添加": the editor in add mode.
    virtual void AddRule() = 0;
    // "修改": the editor on the current row; nothing on an empty list.
    virtual void EditRule() = 0;

protected:
    TRuleListForm(const QString& caption, const QString& nameColumn, const QString& descColumn,
                  QWidget* parent);
    // Reads the rules into Rules().
    virtual void ReadRules() = 0;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString m_nameColumn;
    QString m_descColumn;
    DataSet* m_rules;
    DataSetModel* m_model;
    QTableView* m_grid;
};
