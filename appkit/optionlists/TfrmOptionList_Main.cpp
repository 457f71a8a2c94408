#include "TfrmOptionList_Main.h"
#include "TAdminListForm.h"
#include "TOptionLists.h"
#include "TRefusal.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TEntityManager.h"
#include "TOptionList.h"
#include "TZqADOConnection.h"
#include "TfrmOptionList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kHint = QStringLiteral("提示");
// Shown columns first; the rest stay hidden but are there for the dialogs.
const QString kListColumns =
    QStringLiteral("OptionList_Name, OptionList_Desc, OptionList_ID, OptionList_Group, OptionList_Level");
const QString kItemColumns =
    QStringLiteral("OptionItem_Name, OptionItem_Value, OptionItem_ID, OptionList_ID, OptionItem_Order");

void hideAfter(QTableView* grid, int shown)
{
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        grid->setColumnHidden(column, column >= shown);
}

} // namespace

TfrmOptionList_Main::TfrmOptionList_Main(QWidget* parent)
    : TZqForm(parent), m_lists(new DataSet(this)), m_items(new DataSet(this)),
      m_listModel(new DataSetModel(m_lists, this)), m_itemModel(new DataSetModel(m_items, this)),
      m_group(new QComboBox(this)), m_listName(new QLabel(this)), m_itemName(new QLabel(this))
{
    setWindowTitle(QStringLiteral("选项设置"));
    m_lists->SetTableName(QStringLiteral("ZQS_APP_OptionList"));
    m_lists->SetKeyField(QStringLiteral("OptionList_ID"));
    m_items->SetTableName(QStringLiteral("ZQS_APP_OptionItem"));
    m_items->SetKeyField(QStringLiteral("OptionItem_ID"));
    m_listModel->SetCaption(QStringLiteral("OptionList_Name"), QStringLiteral("名称"));
    m_listModel->SetCaption(QStringLiteral("OptionList_Desc"), QStringLiteral("描述"));
    m_itemModel->SetCaption(QStringLiteral("OptionItem_Name"), QStringLiteral("名称"));
    m_itemModel->SetCaption(QStringLiteral("OptionItem_Value"), QStringLiteral("选项值"));
    m_group->setObjectName(QStringLiteral("cbbOptionList_Group"));
    m_listName->setObjectName(QStringLiteral("lbOptionList"));
    m_itemName->setObjectName(QStringLiteral("lbOptionItem"));

    auto* listMenu = new QMenu(this);
    auto* itemMenu = new QMenu(this);
    m_listGrid = MakeGrid("dbgOptionList", m_listModel, listMenu, m_listActions);
    m_itemGrid = MakeGrid("dbgOptionItem", m_itemModel, itemMenu, m_itemActions);
    auto guarded = [this](void (TfrmOptionList_Main::*work)()) {
        return [this, work] { GuardedSlot([this, work] { (this->*work)(); }, this); };
    };
    const QList<QAction*> listMenuActions = listMenu->actions();
    connect(listMenuActions[0], &QAction::triggered, this, guarded(&TfrmOptionList_Main::AddList));
    connect(listMenuActions[1], &QAction::triggered, this, guarded(&TfrmOptionList_Main::EditList));
    connect(listMenuActions[2], &QAction::triggered, this, guarded(&TfrmOptionList_Main::DeleteList));
    connect(m_listGrid, &QTableView::doubleClicked, this, guarded(&TfrmOptionList_Main::EditList));
    const QList<QAction*> itemMenuActions = itemMenu->actions();
    connect(itemMenuActions[0], &QAction::triggered, this, guarded(&TfrmOptionList_Main::AddItem));
    connect(itemMenuActions[1], &QAction::triggered, this, guarded(&TfrmOptionList_Main::EditItem));
    connect(itemMenuActions[2], &QAction::triggered, this, guarded(&TfrmOptionList_Main::DeleteItem));
    connect(m_itemGrid, &QTableView::doubleClicked, this, guarded(&TfrmOptionList_Main::EditItem));

    QPushButton* down = NamedButton(this, QStringLiteral("btnDown"), QStringLiteral("∨"));
    QPushButton* up = NamedButton(this, QStringLiteral("btnUp"), QStringLiteral("∧"));
    QPushButton* save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    QPushButton* cancel = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消[&C]"));
    connect(down, &QPushButton::clicked, this, [this] { GuardedSlot([this] { MoveItem(1); }, this); });
    connect(up, &QPushButton::clicked, this, [this] { GuardedSlot([this] { MoveItem(-1); }, this); });
    connect(save, &QPushButton::clicked, this, [this] {
        GuardedSlot(
            [this] {
                if (m_optionList && !m_optionList->DownloadOptionList()) {
                    Msg::Warn(QStringLiteral("选项文件〖") + m_optionList->FileName() +
                                  QStringLiteral("〗不能写入，选项未更新!"),
                              kHint, this);
                    return;
                }
                accept();
            },
            this);
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_group, &QComboBox::currentTextChanged, this, [this] {
        if (m_shown)
            GuardedSlot([this] { OpenLists(); }, this);
    });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("项目分类："), this), 0, 0);
    grid->addWidget(m_group, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("项目列表："), this), 1, 0);
    grid->addWidget(m_listName, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("选项列表："), this), 1, 2);
    grid->addWidget(m_itemName, 1, 3);
    grid->addWidget(m_listGrid, 2, 0, 1, 2);
    grid->addWidget(m_itemGrid, 2, 2, 1, 2);
    auto* side = new QVBoxLayout;
    side->addWidget(down);
    side->addWidget(up);
    side->addStretch();
    grid->addLayout(side, 2, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ButtonRow({save, cancel}));
    resize(720, 420);
    FinishSetup();
}

TfrmOptionList_Main::~TfrmOptionList_Main() = default;

QTableView* TfrmOptionList_Main::MakeGrid(const char* name, DataSetModel* model, QMenu* menu,
                                          QList<QAction*>& needRow)
{
    auto* grid = new QTableView(this);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    ListGrid(grid);
    menu->addAction(QStringLiteral("添加"));
    needRow << menu->addAction(QStringLiteral("编辑")) << menu->addAction(QStringLiteral("删除"));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, menu,
            [grid, menu](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
    // The dialogs reopen the lists: the grid shows only its two columns again each time.
    connect(model, &QAbstractItemModel::modelReset, grid, [grid] { hideAfter(grid, 2); });
    connect(model, &QAbstractItemModel::columnsInserted, grid, [grid] { hideAfter(grid, 2); });
    DataSet* rows = model->Source();
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, rows, grid](const QModelIndex& index) {
                if (!index.isValid() || !rows->MoveTo(index.row()))
                    return;
                GuardedSlot([this, grid] { grid == m_listGrid ? ListScrolled() : ItemScrolled(); }, this);
            });
    return grid;
}

QStringList TfrmOptionList_Main::Groups(IZqDbConnection* connection)
{
    std::unique_ptr<DataSet> rows(connection->SelectDataSet(
        QStringLiteral("Select OptionList_Group from ZQS_APP_OptionList group by OptionList_Group")));
    QStringList groups;
    for (rows->First(); !rows->Eof(); rows->Next())
        groups << rows->Value(QStringLiteral("OptionList_Group")).toString();
    return groups;
}

void TfrmOptionList_Main::showEvent(QShowEvent* event)
{
    TZqForm::showEvent(event);
    if (m_shown)
        return;
    GuardedSlot(
        [this] {
            m_group->addItems(Groups(GConnection()));
            m_shown = true;
            OpenLists();
        },
        this);
}

void TfrmOptionList_Main::closeEvent(QCloseEvent* event)
{
    m_items->Close();
    m_lists->Close();
    TZqForm::closeEvent(event);
}

void TfrmOptionList_Main::SelectRow(QTableView* grid, DataSet* rows)
{
    const int row = rows->RecNo();
    if (row >= 0)
        grid->setCurrentIndex(grid->model()->index(row, 0));
}

void TfrmOptionList_Main::OpenLists()
{
    GConnection()->SelectDataSet(QStringLiteral("Select ") + kListColumns +
                                     QStringLiteral(" from ZQS_APP_OptionList where OptionList_Group=? "
                                                    "order by OptionList_ID"),
                                 {m_group->currentText()}, m_lists);
    hideAfter(m_listGrid, 2);
    m_lists->First();
    SelectRow(m_listGrid, m_lists);
    ListScrolled();
}

void TfrmOptionList_Main::ListScrolled()
{
    const bool any = m_lists->Active() && !m_lists->IsEmpty();
    for (QAction* action : m_listActions)
        action->setEnabled(any);
    m_listName->setText(any ? m_lists->Value(QStringLiteral("OptionList_Name")).toString() : QString());
    OpenItems();
}

void TfrmOptionList_Main::OpenItems()
{
    const bool any = m_lists->Active() && !m_lists->IsEmpty();
    GConnection()->SelectDataSet(QStringLiteral("Select ") + kItemColumns +
                                     QStringLiteral(" from ZQS_APP_OptionItem where OptionList_ID=? "
                                                    "Order by OptionItem_Order, OptionItem_ID"),
                                 {any ? m_lists->Value(QStringLiteral("OptionList_ID")) : QVariant(-1)},
                                 m_items);
    hideAfter(m_itemGrid, 2);
    m_items->First();
    SelectRow(m_itemGrid, m_items);
    ItemScrolled();
}

void TfrmOptionList_Main::ItemScrolled()
{
    const bool any = m_items->Active() && !m_items->IsEmpty();
    for (QAction* action : m_itemActions)
        action->setEnabled(any);
    m_itemName->setText(any ? m_items->Value(QStringLiteral("OptionItem_Name")).toString() : QString());
}

void TfrmOptionList_Main::AddList()
{
    const QString group = m_lists->IsEmpty() ? m_group->currentText()
                                             : m_lists->Value(QStringLiteral("OptionList_Group")).toString();
    TEntityManager::CreateEntityManager(
        faAdd, QStringLiteral("选项列表"), m_lists, [group] { return new TfrmOptionList(group); }, nullptr,
        QStringLiteral("0"));
    SelectRow(m_listGrid, m_lists);
    ListScrolled();
}

void TfrmOptionList_Main::EditList()
{
    if (!m_lists->Active() || m_lists->IsEmpty())
        return;
    const QString group = m_lists->Value(QStringLiteral("OptionList_Group")).toString();
    TEntityManager::CreateEntityManager(
        faEdit, QStringLiteral("选项列表"), m_lists, [group] { return new TfrmOptionList(group); }, nullptr,
        QStringLiteral("0"));
    SelectRow(m_listGrid, m_lists);
    ListScrolled();
}

void TfrmOptionList_Main::DeleteList()
{
    if (!m_lists->Active() || m_lists->IsEmpty())
        return;
    const QString name = m_lists->Value(QStringLiteral("OptionList_Name")).toString();
    if (!Msg::Confirm(QStringLiteral("您是否确定删除名称为：〖") + name + QStringLiteral("〗的选项列表？"),
                      kHint, this))
        return;
    const qint64 key = m_lists->Value(QStringLiteral("OptionList_ID")).toLongLong();
    Write([&] { TOptionLists::DeleteList(GConnection(), key); });
    OpenLists();
}

void TfrmOptionList_Main::AddItem()
{
    if (!m_lists->Active() || m_lists->IsEmpty())
        return;
    QString order = QStringLiteral("0");
    if (!m_items->IsEmpty()) {
        const int at = m_items->RecNo();
        m_items->Last();
        order = QString::number(m_items->FieldByName(QStringLiteral("OptionItem_Order")).AsInteger() + 1);
        m_items->MoveTo(at);
    }
    TEntityManager::CreateEntityManager<TfrmOptionItem>(faAdd, QStringLiteral("选项"), m_items, m_lists,
                                                        order);
    SelectRow(m_itemGrid, m_items);
    ItemScrolled();
}

void TfrmOptionList_Main::EditItem()
{
    if (!m_items->Active() || m_items->IsEmpty())
        return;
    TEntityManager::CreateEntityManager<TfrmOptionItem>(faEdit, QStringLiteral("选项"), m_items, m_lists,
                                                        QStringLiteral("0"));
    SelectRow(m_itemGrid, m_items);
    ItemScrolled();
}

void TfrmOptionList_Main::DeleteItem()
{
    if (!m_items->Active() || m_items->IsEmpty())
        return;
    const QString name = m_items->Value(QStringLiteral("OptionItem_Name")).toString();
    if (!Msg::Confirm(QStringLiteral("您是否确定删除名称为：〖") + name + QStringLiteral("〗的选项？"), kHint,
                      this))
        return;
    const qint64 key = m_items->Value(QStringLiteral("OptionItem_ID")).toLongLong();
    Write([&] { TOptionLists::DeleteItem(GConnection(), key); });
    OpenItems();
}

bool TfrmOptionList_Main::Write(const std::function<void()>& write)
{
    try {
        write();
        return true;
    } catch (const TRefusal& e) {
        Msg::Warn(e.Message(), kHint, this);
    } catch (const TDbError& e) {
        Msg::Warn(QStringLiteral("对不起,数据保存失败!\n") + e.Message(), kHint, this);
    }
    return false;
}

void TfrmOptionList_Main::MoveItem(int step)
{
    if (!m_items->Active() || m_items->IsEmpty())
        return;
    const int from = m_items->RecNo();
    const int to = from + step;
    if (to < 0 || to >= m_items->RecordCount())
        return;
    const qint64 fromId = m_items->Value(QStringLiteral("OptionItem_ID")).toLongLong();
    m_items->MoveTo(to);
    const qint64 toId = m_items->Value(QStringLiteral("OptionItem_ID")).toLongLong();
    Write([&] { TOptionLists::SwapItems(GConnection(), fromId, toId); });
    OpenItems();
    m_items->MoveTo(to);
    SelectRow(m_itemGrid, m_items);
    ItemScrolled();
}

void RunOptionListManager(TOptionList* optionList, QWidget* parent)
{
    if (!TAdminListForm::AdministratorOnly(QStringLiteral("选项设置"), parent))
        return;
    TfrmOptionList_Main form(parent);
    form.SetOptionList(optionList);
    Msg::Exec(&form);
}

void TOptionList::EditOptionList(QWidget* parent)
{
    RunOptionListManager(this, parent);
}
