#pragma once

#include "TZqForm.h"
#include "appkit_export.h"

class DataSet;
class DataSetModel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class TCommonWordMemo;
class TSQLGenerator;

// The phrase manager ("常用语资料"): the phrases of a category, with add, edit and delete.
class APPKIT_EXPORT TfrmCommonWord_Main : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmCommonWord_Main(QWidget* parent = nullptr);
    ~TfrmCommonWord_Main() override;

    QComboBox* Types() const { return m_types; }
    DataSet* List() const { return m_list; }
    QString CurrentType() const;
    // Fills the categories (option list first, then those only the table holds) and loads
    // the chosen one's phrases.
    void InitTypes();
    void LoadPhrases();
    // "添加[&M]", "修改[&E]" (nothing on an empty list) and "删除[&D]" (after a question).
    void AddPhrase();
    void EditPhrase();
    void DeletePhrase();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateButtons();

    QComboBox* m_types;
    DataSet* m_list;
    DataSetModel* m_model;
    QTableView* m_grid;
    QPushButton* m_edit;
    QPushButton* m_delete;
    bool m_initialised = false;
};

// One phrase: caption "修改" edits the manager's current row, any other caption adds.
class APPKIT_EXPORT TfrmCommonWord_Add : public TZqForm
{
    Q_OBJECT
public:
    TfrmCommonWord_Add(const QString& caption, const QString& type, DataSet* list, QWidget* parent = nullptr);
    ~TfrmCommonWord_Add() override;

    TCommonWordMemo* Phrase() const { return m_phrase; }
    QSpinBox* Order() const { return m_order; }
    // "确认[&Y]": checks and writes the phrase, then closes. Database errors pass to the caller.
    bool Confirm();

private:
    bool EditMode() const;

    DataSet* m_listSource;
    TCommonWordMemo* m_phrase;
    QSpinBox* m_order;
    // The phrase's type and key (0 until it is stored).
    QString m_type;
    qint64 m_id = 0;
    TSQLGenerator* m_generator;
};
