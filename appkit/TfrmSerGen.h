#pragma once

#include "TZqForm.h"
#include "appkit_export.h"

class DataSet;
class DataSetModel;
class QAbstractItemModel;
class QAction;
class QLabel;
class QPushButton;
class QTreeWidget;
class TSerGenMui;
class TZqDBGrid;
class TZqSearchPanel;

// The single-select lookup dialog: search bar, result grid, confirm and cancel.
class APPKIT_EXPORT TfrmSerGen : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmSerGen(QWidget* parent = nullptr);
    ~TfrmSerGen() override;

    // Shows `dataSet` under the search key caption + "_查"; runs `sql` into it first when
    // given (errors pass to the caller).
    void Prepare(DataSet* dataSet, const QString& caption, const QString& sql);
    bool Result() const { return m_result; }

    TZqSearchPanel* SearchPanel() const { return m_search; }
    TZqDBGrid* Grid() const { return m_grid; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    // "确定[&S]" and a double-click: chosen when the result has rows.
    void Choose();

private:
    void ApplyFormat();

    TZqSearchPanel* m_search;
    TZqDBGrid* m_grid;
    DataSetModel* m_model;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    DataSet* m_dataSet = nullptr;
    QString m_key;
    bool m_result = false;
};

// The multi-select lookup dialog: search result on the left, chosen rows on the right.
class APPKIT_EXPORT TfrmSerGen_Mui : public TZqForm
{
    Q_OBJECT
public:
    TfrmSerGen_Mui(TSerGenMui& logic, QWidget* parent = nullptr);
    ~TfrmSerGen_Mui() override;

    bool Result() const { return m_result; }
    // The dialog's own result query, filled by the search bar.
    DataSet* Query() const { return m_query; }
    void SetChosenModel(QAbstractItemModel* model);

    TZqSearchPanel* SearchPanel() const { return m_search; }
    TZqDBGrid* Grid() const { return m_grid; }
    TZqDBGrid* ChosenGrid() const { return m_chosen; }
    QLabel* ProgressLabel() const { return m_lbNum; }
    QAction* DeleteAction() const { return m_actDel; }
    QAction* AddAllAction() const { return m_actAddAll; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    void AddCurrent();
    void AddAll();
    void RemoveChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TSerGenMui& m_logic;
    QTreeWidget* m_tvMain;
    TZqSearchPanel* m_search;
    TZqDBGrid* m_grid;
    TZqDBGrid* m_chosen;
    DataSet* m_query;
    DataSetModel* m_model;
    QLabel* m_lbNum;
    QAction* m_actDel;
    QAction* m_actAddAll;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_result = false;
};

// The browse-only lookup dialog.
class APPKIT_EXPORT TfrmSerOnly : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmSerOnly(QWidget* parent = nullptr);
    ~TfrmSerOnly() override;

    DataSet* Query() const { return m_query; }
    TZqSearchPanel* SearchPanel() const { return m_search; }
    TZqDBGrid* Grid() const { return m_grid; }
    QPushButton* OkButton() const { return m_ok; }

private:
    TZqSearchPanel* m_search;
    TZqDBGrid* m_grid;
    DataSet* m_query;
    DataSetModel* m_model;
    QPushButton* m_ok;
};
