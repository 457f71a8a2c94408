/*
 * Builds the fee-standard module frame: a tree of business types with the categories in use under
 * each, a grid of the chosen node's standards, and the standard actions. Clicking a node stores
 * its ids as text in two hidden labels and fills the shared list dataset; RunStandard reads those
 * labels to refuse adding without a category and to tell TfrmFz_Add which category and type to
 * use. MSGModuleFrameCommand must run before the frame is used: it connects the list, lays out the
 * grid, puts the actions on the tool bar and fills the tree. The grid's current row is mirrored
 * into the dataset cursor, so edit and delete act on the row the user selected.
 */
#include "TZqSfbzFrame.h"

#include "DataSet.h"
#include "DataSetModel.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TCableStates.h"
#include "TDBAction.h"
#include "TEh_DbgFmt.h"
#include "TFeeStandards.h"
#include "TZqDBGrid.h"
#include "TZqPrintService.h"
#include "TZqPro_Fun.h"
#include "TZqSplitter.h"
#include "TZq_DataEntity_Jb.h"
#include "TfrmFz_Add.h"
#include "TfrmSFBZMAIN.h"
#include "TfrmYWLBMAIN.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcSfbz, "opsdesk.feerates")

const QString kEntity = QStringLiteral("收费标准分组管理");
// Shown when 添加 is pressed while no category node is chosen, that is, while the type label still
// holds "0".
const QString kNoCategory = QStringLiteral("请先选择要设置的业务类型的用户类别！");

QToolBar* makeToolBar(QWidget* parent, const QString& name)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setMovable(false);
    return bar;
}

// The label stores an id as text; "0" means no node is chosen, and RunStandard tests for that
// text.
QLabel* hiddenLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(name);
    label->hide();
    return label;
}

} // namespace

TZqSfbzFrame::TZqSfbzFrame(QWidget* parent) : TModuleFrameBase(parent)
{
    setObjectName(QStringLiteral("ZqModuleFrame"));
    m_toolBar = makeToolBar(this, QStringLiteral("zqTb"));
    // The main tool bar shows text under icons, overriding the text-only style that makeToolBar
    // sets, which the second tool bar keeps.
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("pnTree"));
    m_title = new QLabel(QStringLiteral(" "), pane);
    m_title->setObjectName(QStringLiteral("lbTitle"));
    m_title->setFrameShape(QFrame::Panel);
    m_tree = new QTreeWidget(pane);
    m_tree->setObjectName(QStringLiteral("TvFz"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_yhlbId = hiddenLabel(pane, QStringLiteral("lbYhlbId"));
    m_ywlbId = hiddenLabel(pane, QStringLiteral("lbYwlbId"));
    auto* paneLayout = new QVBoxLayout(pane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->setSpacing(0);
    paneLayout->addWidget(m_title);
    paneLayout->addWidget(m_tree, 1);

    auto* body = new QWidget(this);
    m_toolBar2 = makeToolBar(body, QStringLiteral("ToolBar2"));
    m_toolBar2->addAction(QStringLiteral("业务类型管理"), this,
                          [this] { GuardedSlot([this] { RunYWLBGL(this); }, this); });
    m_toolBar2->addSeparator();
    m_toolBar2->addAction(QStringLiteral("收费项目管理"), this,
                          [this] { GuardedSlot([this] { RunSFBZGL(this); }, this); });

    m_list = new DataSet(this);
    m_list->setObjectName(QStringLiteral("adoQmain"));
    m_model = new DataSetModel(m_list, this);
    m_grid = new TZqDBGrid(body);
    m_grid->setObjectName(QStringLiteral("DbgMain"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Moving the dataset cursor along with the grid selection is what lets the edit and delete
    // actions read the selected row from m_list. Changes that arrive while the dataset is closed
    // are ignored.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && m_list->Active())
                    m_list->MoveTo(current.row());
            });
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(m_toolBar2);
    bodyLayout->addWidget(m_grid, 1);

    m_fmt = new TEh_DbgFmt(this);
    m_fmt->setObjectName(QStringLiteral("Eh_DbgFmt"));
    m_fmt->SetResultDbgrid(m_grid);
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    connect(m_popup->addAction(QStringLiteral("设置...")), &QAction::triggered, this,
            [this] { GuardedSlot([this] { m_fmt->RunFmtTool(Hint()); }, this); });
    connect(m_popup->addAction(QStringLiteral("显示选项设置")), &QAction::triggered, this,
            [this] { GuardedSlot([this] { TZqPro_Fun::SetViewItem(Hint(), m_grid); }, this); });
    connect(m_popup->addAction(QStringLiteral("共享给所有工作站")), &QAction::triggered, this,
            [this] { GuardedSlot([this] { TZqPro_Fun::ShareLayout(Hint()); }, this); });
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_popup->popup(m_grid->viewport()->mapToGlobal(at)); });

    auto* splitter = new TZqSplitter(TZqSplitter::alLeft, this);
    splitter->setObjectName(QStringLiteral("ZqSplitter1"));
    splitter->addWidget(pane);
    splitter->addWidget(body);
    splitter->setSizes({180, 600});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(splitter, 1);

    // The actions are only collected here; they appear on the tool bar when MSGModuleFrameCommand
    // hands m_actions to InitActionToToolButton.
    AddAction(QStringLiteral("AcAdd"), QStringLiteral(" 添加 "), [this] { RunStandard(raAdd); });
    AddAction(QStringLiteral("AcEdit"), QStringLiteral(" 修改 "), [this] { RunStandard(raEdit); });
    AddAction(QStringLiteral("AcDel"), QStringLiteral(" 删除 "), [this] { RunStandard(raDelete); });
    AddAction(QStringLiteral("AcPRN"), QStringLiteral("打印"),
              [this] { TZqPrintService::Preview(*m_grid, Hint(), this); });

    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { NodeClicked(item); });
}

TZqSfbzFrame::~TZqSfbzFrame()
{
    // The model and the list are children of this frame and outlive its own destructor body, so
    // their connections to the frame are cut first. Signals they send while they are torn down
    // then cannot reach the frame's slots.
    m_model->disconnect(this);
    m_list->disconnect(this);
}

QAction* TZqSfbzFrame::AddAction(const QString& name, const QString& caption,
                                 const std::function<void()>& work)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setProperty("Category", QString());
    connect(action, &QAction::triggered, this, [this, work] { GuardedSlot(work, this); });
    m_actions << action;
    return action;
}

void TZqSfbzFrame::MSGModuleFrameCommand()
{
    // Without a CurDBAction the list keeps whatever connection it already had.
    if (CurDBAction)
        m_list->SetConnection(CurDBAction);
    GuardedSlot([this] { TZqPro_Fun::InitFmt(Hint(), true, m_list, m_grid); }, this);
    TZqPro_Fun::InitActionToToolButton(m_toolBar, m_actions, Hint());
    // The list shows the command's statement again: no node is chosen.
    m_title->setText(QStringLiteral(" "));
    // Both ids return to "0", so 添加 is refused until a category node is clicked again.
    m_yhlbId->setText(QStringLiteral("0"));
    m_ywlbId->setText(QStringLiteral("0"));
    GuardedSlot([this] { GetTreeData(); }, this);
}

void TZqSfbzFrame::GetTreeData()
{
    m_tree->clear();
    // Local datasets are used so that filling the tree does not move or replace the grid's list.
    DataSet types(CurDBAction, nullptr);
    const SqlParams inUse{int(TInUseFlag::InUse)};
    // If either query fails the tree is left empty: it was cleared above and nothing is added.
    if (!CurDBAction->SelectTable(
            QStringLiteral("select * from DEZU_JB_YWLBGL where USE_FLAG=? order by YWLBGL_ID"), inUse,
            &types))
        return;
    DataSet categories(CurDBAction, nullptr);
    if (!CurDBAction->SelectTable(
            QStringLiteral("select * from DEZU_JB_YHLBGL where IS_USE=? order by YHLBGL_ID"), inUse,
            &categories))
        return;
    for (types.First(); !types.Eof(); types.Next()) {
        auto* type = new QTreeWidgetItem(m_tree, {types.Value(QStringLiteral("YWLB")).toString()});
        type->setData(0, Qt::UserRole, types.Value(QStringLiteral("YWLBGL_ID")).toString());
        // The category set is walked again for each type, so every type gets the same categories
        // in the same order: two types and three categories give six child nodes.
        for (categories.First(); !categories.Eof(); categories.Next()) {
            auto* category = new QTreeWidgetItem(type, {categories.Value(QStringLiteral("YHLB")).toString()});
            category->setData(0, Qt::UserRole, categories.Value(QStringLiteral("YHLBGL_ID")).toString());
        }
    }
}

void TZqSfbzFrame::NodeClicked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // A node with a parent is a category under its business type. Example: category id 7 under
    // type id 2 gives a title of " type-category", yhlb "7" and ywlb "2", and the query lists
    // standards for type 2 and category 7.
    QTreeWidgetItem* parent = item->parent();
    const QString id = item->data(0, Qt::UserRole).toString();
    m_title->setText(parent ? u' ' + parent->text(0) + u'-' + item->text(0) : u' ' + item->text(0));
    // On a top-level type node this label takes the type's id while the type label is set to "0",
    // so the query below lists all categories of that type and adding stays refused.
    m_yhlbId->setText(id);
    m_ywlbId->setText(parent ? parent->data(0, Qt::UserRole).toString() : QStringLiteral("0"));
    // A business type lists its standards of every category.
    bool ok = false;
    if (parent)
        ok = CurDBAction->SelectTable(
            QStringLiteral("select *  from V_DEZU_JB_SFBB_FZ where YWLBID_FZ=? and YHLBID_FZ=? "
                           "order by YHLBID_FZ, SFBZID_FZ"),
            {m_ywlbId->text().toLongLong(), id.toLongLong()}, m_list);
    else
        ok = CurDBAction->SelectTable(
            QStringLiteral(
                "select *  from V_DEZU_JB_SFBB_FZ where YWLBID_FZ=? order by YHLBID_FZ, SFBZID_FZ"),
            {id.toLongLong()}, m_list);
    // A failed query is only logged; the grid keeps what it showed before.
    if (!ok)
        qCWarning(lcSfbz) << "standards of node not listed:" << item->text(0);
}

void TZqSfbzFrame::RunStandard(int action)
{
    // Adding needs a category node, because the new standard has to belong to one category and one
    // type.
    if (action == raAdd && m_ywlbId->text() == QLatin1String("0")) {
        Msg::Warn(kNoCategory, QStringLiteral("提示"), this);
        return;
    }
    // The delete callback receives the row's key as a QVariant and passes it on as an integer id.
    if (action == raDelete) {
        TZq_DataEntity_Jb::DeleteYWDataEntity(
            m_list, kEntity, [](const QVariant& key) { TFeeStandards::DeleteStandard(key.toLongLong()); });
        return;
    }
    // The extra text reaches TfrmFz_Add as "category_type", for example "7_2". FormShow splits it
    // at the underscore.
    TZq_DataEntity_Jb::CreateYWDataEntity<TfrmFz_Add>(m_list, TFormRunAction(action), kEntity, m_list,
                                                      m_yhlbId->text() + u'_' + m_ywlbId->text());
}
