#include "TZqTree.h"

#include "TRefusal.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TDBAction.h"
#include "TTreeItemEditor.h"
#include "TTreeNodes.h"

#include <QTreeWidget>

#include <memory>

namespace {

// Keys stay integers from the table to the text handed out, so a list of them is safe in
// an SQL membership condition.
void CollectPreOrder(const QTreeWidgetItem* node, QStringList& keys)
{
    keys.append(QString::number(TZqTree::NodeId(node)));
    for (int i = 0; i < node->childCount(); ++i)
        CollectPreOrder(node->child(i), keys);
}

QTreeWidgetItem* MakeNode(qint64 id, const QString& name)
{
    auto* node = new QTreeWidgetItem(QStringList(name));
    node->setData(0, Qt::UserRole, id);
    return node;
}

} // namespace

TZqTree::TZqTree(QObject* owner) : TZqTree(QStringLiteral("Jb_Tree"), owner) {}

TZqTree::TZqTree(const QString& table, QObject* owner) : QObject(owner), m_table(table) {}

TZqTree::~TZqTree() = default;

qint64 TZqTree::NodeId(const QTreeWidgetItem* node)
{
    return node ? node->data(0, Qt::UserRole).toLongLong() : 0;
}

void TZqTree::GetTreeData()
{
    if (!m_tree)
        return;
    m_tree->clear();
    std::unique_ptr<DataSet> roots(CurDBAction->CreateDataSet());
    QString sql = QStringLiteral("select * from %1 where ParentId=0").arg(m_table);
    SqlParams params;
    if (!m_treeType.isEmpty()) {
        sql += QStringLiteral(" and TreeFlag=?");
        params.append(m_treeType);
    }
    if (!CurDBAction->SelectTable(sql, params, roots.get()))
        return;
    // Every row read once and grouped by parent, instead of a query for each node's children;
    // the order is that of the parent index.
    std::unique_ptr<DataSet> rows(CurDBAction->CreateDataSet());
    if (!CurDBAction->SelectTable(
            QStringLiteral("select MeId, ParentId, NoteName from %1 order by ParentId, TreeFlag, MeId")
                .arg(m_table),
            {}, rows.get()))
        return;
    ChildRows children;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        children[rows->Value(QStringLiteral("ParentId")).toLongLong()].append(
            {rows->Value(QStringLiteral("MeId")).toLongLong(),
             rows->Value(QStringLiteral("NoteName")).toString()});
    }
    QSet<qint64> placed;
    for (roots->First(); !roots->Eof(); roots->Next()) {
        const qint64 id = roots->Value(QStringLiteral("MeId")).toLongLong();
        if (placed.contains(id))
            continue;
        placed.insert(id);
        QTreeWidgetItem* node = MakeNode(id, roots->Value(QStringLiteral("NoteName")).toString());
        m_tree->addTopLevelItem(node);
        AddChildren(node, id, children, placed);
    }
}

void TZqTree::AddChildren(QTreeWidgetItem* parent, qint64 parentId, const ChildRows& children,
                          QSet<qint64>& placed)
{
    for (const TreeRow& row : children.value(parentId)) {
        if (placed.contains(row.id))
            continue;
        placed.insert(row.id);
        QTreeWidgetItem* node = MakeNode(row.id, row.name);
        parent->addChild(node);
        AddChildren(node, row.id, children, placed);
    }
}

QString TZqTree::GetTvId() const
{
    const QTreeWidgetItem* node = m_tree ? m_tree->currentItem() : nullptr;
    return QString::number(NodeId(node));
}

QString TZqTree::GetTvId_P() const
{
    const QTreeWidgetItem* node = m_tree ? m_tree->currentItem() : nullptr;
    return QString::number(node ? NodeId(node->parent()) : 0);
}

QString TZqTree::GetTvId_S() const
{
    const QTreeWidgetItem* node = m_tree ? m_tree->currentItem() : nullptr;
    if (!node)
        return QStringLiteral("0");
    QStringList keys;
    CollectPreOrder(node, keys);
    return keys.join(QLatin1Char(','));
}

QString TZqTree::GetItemName(const QString& meId) const
{
    bool ok = false;
    const qint64 key = meId.trimmed().toLongLong(&ok);
    if (!ok)
        return QString();
    CurDBAction->GetSerData(QStringLiteral("select NoteName from %1 where MeId=?").arg(m_table), {key});
    DataSet* row = CurDBAction->SerData();
    return row->IsEmpty() ? QString() : row->Value(QStringLiteral("NoteName")).toString();
}

QDialog* TZqTree::CreateItemDialog(QWidget* parent)
{
    return NewTreeItemDialog(parent);
}

bool TZqTree::ExcetTvItem(const QString& parentId, const QString& meId, const QString& actType)
{
    std::unique_ptr<QDialog> dialog(CreateItemDialog(m_tree ? m_tree->window() : nullptr));
    auto* editor = dialog->findChild<TTreeItemEditor*>();
    if (!editor)
        return false;
    editor->Prepare(this, parentId, meId, actType);
    Msg::Exec(dialog.get());
    return editor->Saved();
}

void TZqTree::SaveItem(const QString& actType, const QString& meId, const QString& parentId,
                       const QString& name, const QString& remark)
{
    if (actType == QStringLiteral("ADD"))
        TTreeNodes::Add(m_table, m_treeType, meId.trimmed().toLongLong(), parentId.trimmed().toLongLong(),
                        name, remark);
    else
        TTreeNodes::Edit(m_table, meId.trimmed().toLongLong(), name, remark);
}

bool TZqTree::HasChildRows(qint64 meId) const
{
    return TTreeNodes::HasChildren(m_table, meId);
}

QString TZqTree::DeleteRefusal(qint64 meId) const
{
    return HasChildRows(meId) ? TTreeNodes::ChildrenFirstText() : QString();
}

void TZqTree::DeleteItem(qint64 meId)
{
    TTreeNodes::Delete(m_table, meId);
}

bool TZqTree::DelTvItem(const QString& meId)
{
    const QTreeWidgetItem* selected = m_tree ? m_tree->currentItem() : nullptr;
    const qint64 key = meId.trimmed().toLongLong();
    const QString refusal =
        selected && selected->childCount() > 0 ? TTreeNodes::ChildrenFirstText() : DeleteRefusal(key);
    if (!refusal.isEmpty()) {
        Msg::Warn(refusal, QStringLiteral("提示"));
        return false;
    }
    if (!Msg::Confirm(QStringLiteral("该操作可能导致原已关联内容对应不上。您是否确定删除该选项资料？"),
                      QStringLiteral("提示")))
        return false;
    try {
        DeleteItem(key);
    } catch (const TRefusal& refused) {
        Msg::Warn(refused.Message(), QStringLiteral("提示"));
        return false;
    }
    return true;
}
