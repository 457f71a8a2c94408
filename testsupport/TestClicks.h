#pragma once

#include <QTest>
#include <QTreeWidget>

// A person's double-click on a tree node: the view takes it only after a press on the same node.
inline void DoubleClickItem(QTreeWidget* tree, QTreeWidgetItem* item)
{
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}
