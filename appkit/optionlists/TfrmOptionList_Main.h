#pragma once

#include "TOptionList.h"
#include "TZqForm.h"
#include "appoptionlists_export.h"

#include <functional>

#include <QPointer>
#include <QStringList>

class DataSet;
class DataSetModel;
class IZqDbConnection;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTableView;

// The option-list manager ("选项设置"): the lists of a group and the items of the current list,
// edited in the database; "保存[&S]" writes them to Config/OptionList.ini.
class APPOPTIONLISTS_EXPORT TfrmOptionList_Main : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmOptionList_Main(QWidget* parent = nullptr);
    ~TfrmOptionList_Main() override;

    TOptionList* OptionList() const { return m_optionList; }
    void SetOptionList(TOptionList* list) { m_optionList = list; }
    DataSet* Lists() const { return m_lists; }
    DataSet* Items() const { return m_items; }

    // The groups of the lists, in name order.
    static QStringList Groups(IZqDbConnection* connection);

    void OpenLists();
    void AddList();
    void EditList();
    void DeleteList();
    void AddItem();
    void EditItem();
    void DeleteItem();
    // Swaps the current item's position with the next (+1) or previous (-1) item.
    void MoveItem(int step);
    // Runs a write and shows its refusal or failure; true when it went through.
    bool Write(const std::function<void()>& write);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QTableView* MakeGrid(const char* name, DataSetModel* model, QMenu* menu, QList<QAction*>& needRow);
    void ListScrolled();
    void ItemScrolled();
    void OpenItems();
    void SelectRow(QTableView* grid, DataSet* rows);

    QPointer<TOptionList> m_optionList;
    DataSet* m_lists;
    DataSet* m_items;
    DataSetModel* m_listModel;
    DataSetModel* m_itemModel;
    QComboBox* m_group;
    QTableView* m_listGrid;
    QTableView* m_itemGrid;
    QLabel* m_listName;
    QLabel* m_itemName;
    QList<QAction*> m_listActions;
    QList<QAction*> m_itemActions;
    bool m_shown = false;
};

// Shows the manager modally for the lists of `optionList`.
APPOPTIONLISTS_EXPORT void RunOptionListManager(TOptionList* optionList, QWidget* parent = nullptr);
