#pragma once

#include "cablecore_export.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// Fills a tree view with the area hierarchy of Jb_AreaTree (nodes carry their meid). Offered to
// callers; no window of the program places it.
class CABLECORE_EXPORT TZqDezuArea : public QObject
{
    Q_OBJECT
public:
    explicit TZqDezuArea(QObject* owner = nullptr);
    ~TZqDezuArea() override;

    // The tree view to fill (not owned); null clears it.
    QTreeWidget* ZqTvArea() const { return m_tree; }
    void SetZqTvArea(QTreeWidget* tree) { m_tree = tree; }

    // Clears the tree and loads the top-level areas with their children, depth first. A node
    // whose parent is missing does not appear; a node met a second time (a cycle) is left out.
    void GetAreaData();
    // The selected node's id as text; "0" without a selection.
    QString GetTvId() const;

private:
    void AddChildren(QTreeWidgetItem* parent, qint64 parentId, QSet<qint64>& placed);

    QPointer<QTreeWidget> m_tree;
};
