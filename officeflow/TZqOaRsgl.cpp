#include "TZqOaRsgl.h"

#include "DataSet.h"
#include "TZqADOConnection.h"

#include <QMultiHash>
#include <QSet>
#include <QTreeWidget>

#include <functional>
#include <memory>

TZqOaRsgl::TZqOaRsgl(QObject* owner) : TZqOaApp(owner) {}

TZqOaRsgl::~TZqOaRsgl() = default;

void TZqOaRsgl::GetTreeData()
{
    if (!m_tree)
        return;
    m_tree->clear();
    std::unique_ptr<DataSet> rows(Connection()->SelectDataSet(QStringLiteral(
        "select Department_Id,dName,ParentId from OFFICEFLOW_Department order by Department_Id")));
    struct Node
    {
        QString id;
        QString name;
    };
    QHash<QString, QList<Node>> children;
    for (rows->First(); !rows->Eof(); rows->Next())
        children[rows->Value(QStringLiteral("ParentId")).toString()].append(
            {rows->Value(QStringLiteral("Department_Id")).toString(),
             rows->Value(QStringLiteral("dName")).toString()});
    // A department listed as its own ancestor is shown once.
    QSet<QString> shown;
    std::function<void(QTreeWidgetItem*, const QString&)> addChildren = [&](QTreeWidgetItem* parent,
                                                                            const QString& id) {
        for (const Node& node : children.value(id)) {
            if (shown.contains(node.id))
                continue;
            shown << node.id;
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
            item->setText(0, node.name);
            item->setData(0, Qt::UserRole, node.id);
            addChildren(item, node.id);
        }
    };
    addChildren(nullptr, QStringLiteral("0"));
}

QString TZqOaRsgl::GetTvId() const
{
    if (!m_tree || !m_tree->currentItem())
        return QStringLiteral("0");
    return m_tree->currentItem()->data(0, Qt::UserRole).toString();
}
