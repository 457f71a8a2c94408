#include "TZqDezuArea.h"

#include "CableDb.h"

#include <QSet>
#include <QSqlQuery>
#include <QTreeWidget>

namespace {

struct AreaRow
{
    qint64 id;
    QString name;
};

QList<AreaRow> Children(qint64 parentId)
{
    QList<AreaRow> rows;
    const auto query = CableDb().Query(
        QStringLiteral("select meid, NoteName from Jb_AreaTree where ParentId=?"), {parentId});
    while (query->next())
        rows.append({query->value(0).toLongLong(), query->value(1).toString()});
    return rows;
}

QTreeWidgetItem* Node(const AreaRow& row)
{
    auto* item = new QTreeWidgetItem(QStringList{row.name});
    item->setData(0, Qt::UserRole, row.id);
    return item;
}

} // namespace

TZqDezuArea::TZqDezuArea(QObject* owner) : QObject(owner) {}

TZqDezuArea::~TZqDezuArea() = default;

void TZqDezuArea::GetAreaData()
{
    if (!m_tree)
        return;
    m_tree->clear();
    QSet<qint64> placed;
    AddChildren(m_tree->invisibleRootItem(), 0, placed);
}

void TZqDezuArea::AddChildren(QTreeWidgetItem* parent, qint64 parentId, QSet<qint64>& placed)
{
    for (const AreaRow& row : Children(parentId)) {
        if (placed.contains(row.id))
            continue;
        placed << row.id;
        QTreeWidgetItem* node = Node(row);
        parent->addChild(node);
        AddChildren(node, row.id, placed);
    }
}

QString TZqDezuArea::GetTvId() const
{
    const QTreeWidgetItem* node = m_tree ? m_tree->currentItem() : nullptr;
    if (!node)
        return QStringLiteral("0");
    return QString::number(node->data(0, Qt::UserRole).toLongLong());
}
