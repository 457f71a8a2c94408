#pragma once

#include "TZqForm.h"
#include "appkit_export.h"

#include <QPointer>

class DataSet;
class DataSetModel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TZqPuFlag;

// The flag manager ("公共项目标识管理"): the flags of one group, with add, edit and delete.
class APPKIT_EXPORT TfrmZqPuFlag_Main : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmZqPuFlag_Main(TZqPuFlag* puFlag, QWidget* parent = nullptr);
    ~TfrmZqPuFlag_Main() override;

    TZqPuFlag* PuFlag() const { return m_puFlag; }
    DataSet* Flags() const { return m_flags; }
    QString Group() const;
    // Loads the flags of the group.
    void LoadGroup(const QString& group);
    void AddFlag();
    void EditFlag();
    void DeleteFlag();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RowChanged();

    QPointer<TZqPuFlag> m_puFlag;
    DataSet* m_flags;
    DataSetModel* m_model;
    QComboBox* m_group;
    QTableView* m_grid;
    QPlainTextEdit* m_rule;
    QPushButton* m_edit;
    QPushButton* m_delete;
    bool m_filled = false;
};

// Adds a flag (caption "添加") or edits the manager's current flag (caption "编辑"). An operator
// who is not the administrator changes only the value and the description.
class APPKIT_EXPORT TfrmZqPuFlag_Add : public TZqForm
{
    Q_OBJECT
public:
    TfrmZqPuFlag_Add(TfrmZqPuFlag_Main* manager, const QString& caption);
    ~TfrmZqPuFlag_Add() override;

    // "确认[&Y]": checks, asks, writes and closes; false when refused or failed.
    bool Confirm();

private:
    bool Editing() const;

    QPointer<TfrmZqPuFlag_Main> m_manager;
    QLineEdit* m_flag;
    QLineEdit* m_value;
    QPlainTextEdit* m_describe;
    QComboBox* m_group;
    QCheckBox* m_canEdit;
};
