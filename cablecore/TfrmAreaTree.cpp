/*
 * The clerk's window over the area tree: a QTreeWidget filled by a TZqTvTree of type "AREA", with
 * add, edit and delete buttons whose handlers run through GuardedSlot. Every change that succeeds
 * ends in Reload. Reload rebuilds the tree, expands it and puts the selection back on the node
 * that was current before.
 */
#include "TfrmAreaTree.h"

#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TZqTvTree.h"

#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

TfrmAreaTree::TfrmAreaTree(QWidget* parent) : TZqForm(parent)
{
    setWindowTitle(QStringLiteral("服务区域管理"));
    m_view = new QTreeWidget(this);
    m_view->setObjectName(QStringLiteral("TvArea"));
    m_view->setHeaderHidden(true);
    m_view->setMinimumSize(360, 320);
    m_tree = new TZqTvTree(this);
    m_tree->SetZqTvTreeType(QStringLiteral("AREA"));
    // The view is attached after the type is set and before the first Reload, so GetTreeData has a
    // view to fill.
    m_tree->SetZqTvTmp(m_view);
    auto* add = NamedButton(this, QStringLiteral("btnAdd"), QStringLiteral("添加[&A]"));
    auto* edit = NamedButton(this, QStringLiteral("btnEdit"), QStringLiteral("修改[&E]"));
    auto* del = NamedButton(this, QStringLiteral("btnDel"), QStringLiteral("删除[&D]"));
    auto* exit = NamedButton(this, QStringLiteral("btnExit"), QStringLiteral("退出[&C]"));
    connect(add, &QPushButton::clicked, this, [this] { GuardedSlot([this] { AddArea(); }, this); });
    connect(edit, &QPushButton::clicked, this, [this] { GuardedSlot([this] { EditArea(); }, this); });
    connect(del, &QPushButton::clicked, this, [this] { GuardedSlot([this] { DeleteArea(); }, this); });
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("选中一个区域后“添加”，新区域在它下面；未选中时在最上层。"), this));
    layout->addWidget(m_view, 1);
    layout->addLayout(ButtonRow({add, edit, del, exit}));
    FinishSetup();
    // The first fill also runs through GuardedSlot, like the button handlers.
    GuardedSlot([this] { Reload(); }, this);
}

TfrmAreaTree::~TfrmAreaTree() = default;

void TfrmAreaTree::Reload()
{
    // The current id is read before GetTreeData rebuilds the items. Afterwards the node whose id
    // matches is made current again; when nothing matches, nothing is selected.
    const QString current = m_tree->GetTvId();
    m_tree->GetTreeData();
    m_view->expandAll();
    for (QTreeWidgetItemIterator it(m_view); *it; ++it) {
        if (QString::number(TZqTree::NodeId(*it)) == current)
            m_view->setCurrentItem(*it);
    }
}

bool TfrmAreaTree::Chosen()
{
    if (m_view->currentItem())
        return true;
    Msg::Warn(QStringLiteral("请先选择一个区域！"), QStringLiteral("提示"), this);
    return false;
}

void TfrmAreaTree::AddArea()
{
    // Adding needs no Chosen check, because without a chosen node the new area goes to the top
    // level, as the window's label tells the clerk.
    if (m_tree->ExcetTvItem(m_tree->GetTvId(), QString(), QStringLiteral("ADD")))
        Reload();
}

void TfrmAreaTree::EditArea()
{
    // Editing passes the node's parent and its own id, and the tree reloads only when the dialog
    // reports a change.
    if (Chosen() && m_tree->ExcetTvItem(m_tree->GetTvId_P(), m_tree->GetTvId(), QStringLiteral("EDIT")))
        Reload();
}

void TfrmAreaTree::DeleteArea()
{
    if (Chosen() && m_tree->DelTvItem(m_tree->GetTvId())) {
        // The selection is cleared first, so Reload reads no current id and does not try to select
        // the removed node again.
        m_view->setCurrentItem(nullptr);
        Reload();
    }
}
