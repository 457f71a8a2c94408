#pragma once

#include "TZqOaApp.h"

#include <QPointer>

#include <QTreeWidget>
class QTreeWidgetItem;

// The organisation chart as a tree of departments.
class OFFICEFLOW_EXPORT TZqOaRsgl : public TZqOaApp
{
    Q_OBJECT
public:
    explicit TZqOaRsgl(QObject* owner = nullptr);
    ~TZqOaRsgl() override;

    QTreeWidget* ZqTvTmp() const { return m_tree; }
    void SetTv(QTreeWidget* tree) { m_tree = tree; }
    // Top-level departments with their sub-departments below them, in table order; each node
    // carries its Department_Id.
    void GetTreeData();
    // The selected node's department id; "0" without a selection.
    QString GetTvId() const;

private:
    QPointer<QTreeWidget> m_tree;
};
