#pragma once

#include "TRuleListForm.h"
#include "TZqForm.h"
#include "appnumbering_export.h"

#include <QPointer>

class DataSet;
class DataSetModel;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTableView;
class TNumbering;

// The list of document-numbering rules ("编号方式管理"): name and description of every rule,
// with add and edit through the rule editor.
class APPNUMBERING_EXPORT TfrmNumbering_Main : public TRuleListForm
{
    Q_OBJECT
public:
    explicit TfrmNumbering_Main(TNumbering* numbering, QWidget* parent = nullptr);
    ~TfrmNumbering_Main() override;

    // Shows the list modally for the rules of `numbering`'s table.
    static void ShowManagerForm(TNumbering* numbering, QWidget* parent = nullptr);

    void AddRule() override;
    void EditRule() override;

protected:
    void ReadRules() override;

private:
    QPointer<TNumbering> m_numbering;
};

// The rule editor ("编号方式设置"): adds a rule, or edits the current row of the list.
class APPNUMBERING_EXPORT TfrmNumbering_Set : public TZqForm
{
    Q_OBJECT
public:
    TfrmNumbering_Set(TNumbering* numbering, DataSet* rules, bool editMode, QWidget* parent = nullptr);
    ~TfrmNumbering_Set() override;

    bool EditMode() const { return m_editMode; }
    // Prefix + date + serial + postfix as the controls stand.
    QString SampleNumber() const;
    // The sample number's prefix, date, serial and postfix.
    QStringList SampleParts() const;
    // "保存[&S]": checks, asks, writes the rule and closes; false when refused.
    bool Save();

private:
    void LoadRow();
    void UseDateClicked();
    void TogglePreview();

    QPointer<TNumbering> m_numbering;
    QPointer<DataSet> m_rules;
    bool m_editMode;
    QLineEdit* m_name;
    QLineEdit* m_flag;
    QLineEdit* m_desc;
    QSpinBox* m_last;
    QSpinBox* m_length;
    QCheckBox* m_patchery;
    QCheckBox* m_cycle;
    QCheckBox* m_useDate;
    QGroupBox* m_dateGroup;
    QLineEdit* m_dateFormat;
    QGroupBox* m_rgCycle;
    QRadioButton* m_cycles[3];
    QLineEdit* m_prefix;
    QLineEdit* m_postfix;
    QLabel* m_result;
    QTableWidget* m_preview;
    QPushButton* m_previewButton;
};
