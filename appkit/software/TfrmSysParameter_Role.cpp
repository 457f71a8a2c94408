/*
 * Builds the role navigation layout dialog: a tree of one role's groups and their items on the
 * left, and on the right the in-use navigation items not yet placed in that tree. Prepare fills
 * the role box and calls LoadItemToTreeView, which rebuilds both the list and the tree from the
 * database for the chosen role and sets m_roleId. The group buttons, OnAdd, OnRemove and
 * SetNotePre then change only the widgets. OnSave reads the tree back in display order and hands
 * it to TRoleNavigation::Save for m_roleId.
 */
#include "TfrmSysParameter_Role.h"
#include "TZqSoft.h"

#include "DataSet.h"
#include "FormWidgets.h"
#include "MessageSeam.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TOperatorAdmin.h"
#include "TRefusal.h"
#include "TRoleNavigation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("提示");

// Runs one query and returns the named field of each row, in the query's row order; a query with
// no rows gives an empty list.
QStringList column(const QString& sql, const QVariantList& params, const QString& field)
{
    QStringList values;
    DataSet rows(CurDBAction, nullptr);
    rows.SetSQL(sql, params);
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next())
        values << rows.FieldByName(field).AsString();
    return values;
}

// The tree has two levels, groups at the top and items under them, so this returns the group of
// whatever is selected. For example, an item "X" under "G" gives "G", "G" itself gives "G", and
// null gives null.
QTreeWidgetItem* rootOf(QTreeWidgetItem* node)
{
    return node && node->parent() ? node->parent() : node;
}

} // namespace

TfrmSysParameter_Role::TfrmSysParameter_Role(QWidget* parent)
    : TZqForm(parent), m_type(new QComboBox(this)), m_role(new QComboBox(this)),
      m_tree(new QTreeWidget(this)), m_text(new QLineEdit(this)),
      m_rbAdd(new QRadioButton(QStringLiteral("添加"), this)),
      m_rbEdit(new QRadioButton(QStringLiteral("修改"), this)),
      m_rbDel(new QRadioButton(QStringLiteral("删除"), this)),
      m_gen(new QCheckBox(QStringLiteral("添加根目录"), this)), m_items(new QListWidget(this))
{
    setObjectName(QStringLiteral("frmSysParameter_Role"));
    setWindowTitle(QStringLiteral("导航项目权限设置"));
    m_type->setObjectName(QStringLiteral("cbType"));
    m_type->addItems({QStringLiteral("业务导航栏"), QStringLiteral("统计分类")});
    m_role->setObjectName(QStringLiteral("cbRole"));
    m_tree->setObjectName(QStringLiteral("tvOutLook"));
    m_tree->setHeaderHidden(true);
    // The context menu shows the tree's own actions, so the "up" action added next is reachable by
    // right click.
    m_tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* up = new QAction(QStringLiteral("上移"), m_tree);
    m_tree->addAction(up);
    m_text->setObjectName(QStringLiteral("edTvText"));
    m_rbAdd->setObjectName(QStringLiteral("rbAdd"));
    m_rbEdit->setObjectName(QStringLiteral("rbEdit"));
    m_rbDel->setObjectName(QStringLiteral("rbDel"));
    // Add is preselected, so OnGroupSave creates a group until another mode is chosen.
    m_rbAdd->setChecked(true);
    m_gen->setObjectName(QStringLiteral("cbGen"));
    m_items->setObjectName(QStringLiteral("cbItemList"));
    auto* groupSave = NamedButton(this, QStringLiteral("Button1"), QStringLiteral("保存"));
    auto* add = NamedButton(this, QStringLiteral("btnAdd"), QStringLiteral("<<   添加"));
    auto* remove = NamedButton(this, QStringLiteral("btnRemove"), QStringLiteral("移除   >>"));
    auto* save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    auto* cancel = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消[&C]"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("业务分类："), this));
    top->addWidget(m_type);
    top->addWidget(new QLabel(QStringLiteral("角色："), this));
    top->addWidget(m_role, 1);
    auto* left = new QGroupBox(QStringLiteral("导航项目"), this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(m_tree, 1);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("名称："), left));
    nameRow->addWidget(m_text, 1);
    leftLayout->addLayout(nameRow);
    auto* radios = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_rbAdd, m_rbEdit, m_rbDel, groupSave})
        radios->addWidget(w);
    leftLayout->addLayout(radios);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addWidget(m_gen);
    middle->addStretch(1);
    auto* right = new QGroupBox(QStringLiteral("可选项目列表"), this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(m_items);
    auto* body = new QHBoxLayout;
    body->addWidget(left, 1);
    body->addLayout(middle);
    body->addWidget(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    layout->addLayout(ButtonRow({save, cancel}));
    resize(640, 480);

    // activated fires only on a user's choice; Prepare loads the first role itself after refilling
    // the box.
    connect(m_role, &QComboBox::activated, this, [this] { LoadItemToTreeView(); });
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { m_text->setText(item->text(0)); });
    connect(up, &QAction::triggered, this, &TfrmSysParameter_Role::SetNotePre);
    connect(groupSave, &QPushButton::clicked, this, &TfrmSysParameter_Role::OnGroupSave);
    connect(add, &QPushButton::clicked, this, &TfrmSysParameter_Role::OnAdd);
    connect(remove, &QPushButton::clicked, this, &TfrmSysParameter_Role::OnRemove);
    connect(save, &QPushButton::clicked, this, &TfrmSysParameter_Role::OnSave);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    FinishSetup();
}

void TfrmSysParameter_Role::Prepare()
{
    m_type->setCurrentIndex(0);
    m_role->clear();
    // clear() followed by addItems leaves the first role current, and that role is the one
    // LoadItemToTreeView loads.
    m_role->addItems(column(QStringLiteral("select ROLE_NAME from ZQS_APP_ROLE order by ROLE_ID"), {},
                            QStringLiteral("ROLE_NAME")));
    LoadItemToTreeView();
}

void TfrmSysParameter_Role::LoadItemToTreeView()
{
    const QVariant id = CurDBAction->Scalar(
        QStringLiteral("select ROLE_ID from ZQS_APP_ROLE where ROLE_NAME=?"), {m_role->currentText()});
    // A role name with no match, as with an empty role list, gives id 0, and the tree is then
    // built for RoleId 0.
    m_roleId = id.isNull() ? 0 : id.toInt();
    m_items->clear();
    // The right-hand list starts with every in-use navigation item, each unchecked and checkable.
    // Names already placed in the tree are taken out below, so only unplaced items remain.
    for (const QString& caption :
         column(QStringLiteral("select ItemName from Zq_Sys_Parameter where ItemType=0 and UseFlag=1 "
                               "order by ItemValue, ItemSection"),
                {}, QStringLiteral("ItemName"))) {
        auto* item = new QListWidgetItem(caption, m_items);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_tree->clear();
    const QStringList groups =
        column(QStringLiteral("select prXh, ItemGroup from Zq_Sys_Parameter_Role where RoleId=? and prType=0 "
                              "group by prXh, ItemGroup order by prXh"),
               {m_roleId}, QStringLiteral("ItemGroup"));
    for (const QString& group : groups) {
        auto* root = new QTreeWidgetItem(m_tree, {group});
        // A group's own caption is taken from the list too, so an item that was placed at the top
        // level does not also appear as still available.
        TakeFromList(group);
        // Only items that are still in use in Zq_Sys_Parameter are shown, in prId order. A stored
        // item that has since been switched off stays out of both the tree and the list.
        for (const QString& caption : column(
                 QStringLiteral("select b.sItem from Zq_Sys_Parameter_Role b where b.RoleId=? and b.prType=0 "
                                "and b.ItemGroup=? and exists (select 1 from Zq_Sys_Parameter a where "
                                "a.ItemType=0 and a.UseFlag=1 and a.ItemName=b.sItem) order by b.prId"),
                 {m_roleId, group}, QStringLiteral("sItem"))) {
            new QTreeWidgetItem(root, {caption});
            TakeFromList(caption);
        }
    }
    m_tree->expandAll();
}

// Removes only the first exact match; when no item has that caption, nothing changes.
void TfrmSysParameter_Role::TakeFromList(const QString& caption)
{
    const QList<QListWidgetItem*> found = m_items->findItems(caption, Qt::MatchExactly);
    if (!found.isEmpty())
        delete found.first();
}

// The radio buttons choose the action. Add needs non-empty trimmed text. Edit and delete act only
// on a top-level group, never on an item. Deleting is refused with a warning while the group still
// has items.
void TfrmSysParameter_Role::OnGroupSave()
{
    QTreeWidgetItem* node = m_tree->currentItem();
    const QString text = m_text->text().trimmed();
    if (m_rbAdd->isChecked() && !text.isEmpty()) {
        m_tree->setCurrentItem(new QTreeWidgetItem(m_tree, {text}));
    } else if (m_rbEdit->isChecked() && node && !node->parent() && !text.isEmpty()) {
        node->setText(0, text);
    } else if (m_rbDel->isChecked() && node && !node->parent()) {
        if (node->childCount() > 0)
            Msg::Warn(QStringLiteral("请先移除其子项目！"), kCaption, this);
        else
            delete node;
    }
}

void TfrmSysParameter_Role::OnAdd()
{
    // The checked items are gathered first and deleted only after the loop, because deleting rows
    // while walking them by index would shift the rows that are still to be visited.
    QList<QListWidgetItem*> checked;
    for (int row = 0; row < m_items->count(); ++row) {
        if (m_items->item(row)->checkState() == Qt::Checked)
            checked << m_items->item(row);
    }
    QTreeWidgetItem* root = rootOf(m_tree->currentItem());
    for (QListWidgetItem* item : checked) {
        // With nothing selected, or with "add root" ticked, each checked item becomes a top-level
        // node. Otherwise it is appended to the group of the selection. For example, selecting
        // item "A" under "G" and checking "X" and "Y" puts both at the end of "G".
        if (!root || m_gen->isChecked())
            new QTreeWidgetItem(m_tree, {item->text()});
        else
            new QTreeWidgetItem(root, {item->text()});
    }
    qDeleteAll(checked);
    m_tree->expandAll();
}

void TfrmSysParameter_Role::OnRemove()
{
    QTreeWidgetItem* node = m_tree->currentItem();
    // A group that still holds items is left alone. An empty group, or any item, goes back to the
    // list as an unchecked entry with its caption.
    if (!node || (!node->parent() && node->childCount() > 0))
        return;
    auto* item = new QListWidgetItem(node->text(0), m_items);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    delete node;
}

void TfrmSysParameter_Role::SetNotePre()
{
    QTreeWidgetItem* node = m_tree->currentItem();
    if (!node)
        return;
    if (!node->parent()) {
        const int index = m_tree->indexOfTopLevelItem(node);
        if (index > 0) {
            // The group is taken out and reinserted one place higher. It is then expanded and
            // selected again, so the moved node stays visible and current. The first group (index
            // 0) does not move.
            m_tree->insertTopLevelItem(index - 1, m_tree->takeTopLevelItem(index));
            node->setExpanded(true);
            m_tree->setCurrentItem(node);
        }
        return;
    }
    QTreeWidgetItem* root = node->parent();
    const int index = root->indexOfChild(node);
    if (index > 0) {
        // An item moves up by swapping captions with its previous sibling rather than moving the
        // node. The selection then moves to the earlier position, so it follows the caption.
        const QString caption = node->text(0);
        node->setText(0, root->child(index - 1)->text(0));
        root->child(index - 1)->setText(0, caption);
        m_tree->setCurrentItem(root->child(index - 1));
    }
}

void TfrmSysParameter_Role::OnSave()
{
    // Groups and items are collected in their displayed order, which is the order passed to
    // TRoleNavigation::Save.
    QList<TNavGroup> groups;
    for (int r = 0; r < m_tree->topLevelItemCount(); ++r) {
        QTreeWidgetItem* root = m_tree->topLevelItem(r);
        TNavGroup group{root->text(0), {}};
        for (int c = 0; c < root->childCount(); ++c)
            group.Items << root->child(c)->text(0);
        groups << group;
    }
    try {
        TRoleNavigation::Save(m_roleId, groups);
    } catch (const TRefusal& e) {
        Msg::Warn(e.Message(), kCaption, this);
        return;
    } catch (const TDbError& e) {
        Msg::Warn(QStringLiteral("对不起,数据保存失败!\n") + e.Message(), kCaption, this);
        return;
    }
    Msg::Warn(QStringLiteral("已成功保存相关设置！"), kCaption, this);
    accept();
}

void RunSysParameter_Role()
{
    // The right is checked before any query runs, so an operator without it never opens the
    // dialog.
    if (!TOperatorAdmin::HoldsAdministration()) {
        Msg::Warn(TOperatorAdmin::NoRightText(), QStringLiteral("导航项目权限设置"));
        return;
    }
    TfrmSysParameter_Role dialog;
    try {
        // Prepare's database errors are shown here, and the dialog is then never shown.
        dialog.Prepare();
    } catch (const TDbError& e) {
        Msg::Warn(e.Message(), QStringLiteral("导航项目权限设置"));
        return;
    }
    Msg::Exec(&dialog);
}

void TZqSoft::ExecSysParameter_Role()
{
    RunSysParameter_Role();
}
