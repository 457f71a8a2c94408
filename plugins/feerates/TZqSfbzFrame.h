#pragma once

#include "TModuleFrameBase.h"

#include <QList>

class DataSet;
class DataSetModel;
class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TEh_DbgFmt;
class TZqDBGrid;

// The module frame of the fee standards: the business types with the subscriber categories in
// use under each on the left, the standards of the selected node in the list, the standard's
// actions on the tool bar and the business-type and fee-item windows on the second tool bar.
class TZqSfbzFrame : public TModuleFrameBase
{
    Q_OBJECT
public:
    explicit TZqSfbzFrame(QWidget* parent = nullptr);
    ~TZqSfbzFrame() override;

    QTreeWidget* TvFz() const { return m_tree; }
    TZqDBGrid* DbgMain() const { return m_grid; }
    DataSet* adoQmain() const { return m_list; }

    // Rebuilds the tree: each business type in use with every category in use under it.
    void GetTreeData();

protected:
    void MSGModuleFrameCommand() override;

private:
    void NodeClicked(QTreeWidgetItem* item);
    void RunStandard(int action);
    QAction* AddAction(const QString& name, const QString& caption, const std::function<void()>& work);

    QToolBar* m_toolBar;
    QToolBar* m_toolBar2;
    QTreeWidget* m_tree;
    QLabel* m_title;
    QLabel* m_yhlbId;
    QLabel* m_ywlbId;
    DataSet* m_list;
    DataSetModel* m_model;
    TZqDBGrid* m_grid;
    TEh_DbgFmt* m_fmt;
    QMenu* m_popup;
    QList<QAction*> m_actions;
};
