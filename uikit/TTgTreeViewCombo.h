#pragma once

#include "uikit_export.h"

#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>

#include <functional>

class QToolButton;
class QTreeWidgetItem;

// What both tree combos share: the drop-down button inside the edit at its right end and the
// rules for which node may be chosen and what text it gives.
class UIKIT_EXPORT TTreeComboBase : public QLineEdit
{
    Q_OBJECT
public:
    explicit TTreeComboBase(QWidget* parent = nullptr);
    ~TTreeComboBase() override;

    QToolButton* Btn() const { return m_btn; }

    bool ReadFullPath() const { return m_readFullPath; }
    void SetReadFullPath(bool on) { m_readFullPath = on; }
    QString CompartString() const { return m_compart; }
    void SetCompartString(const QString& text) { m_compart = text; }
    // Comma-separated levels (0 = roots) whose nodes may be chosen; empty: every level.
    QString SelectTextLevel() const { return m_levels; }
    void SetSelectTextLevel(const QString& levels) { m_levels = levels; }
    void SetGlyph(const QIcon& icon);
    // Fills the tree the first time it drops down.
    std::function<void(TTreeComboBase*)> OnShowTree;

    static int NodeLevel(const QTreeWidgetItem* item);
    bool LevelAllowed(const QTreeWidgetItem* item) const;
    // The node's text, or its path from the root joined by CompartString.
    QString NodeText(const QTreeWidgetItem* item) const;

signals:
    // A node was chosen by double-click (or Enter); it is still the tree's current item.
    void DblClick(QTreeWidgetItem* item);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Fills tree through OnShowTree once.
    void FillTree(QTreeWidget* tree);
    // Passes the double-click on and takes the node's text when its level is allowed.
    bool Choose(QTreeWidgetItem* item);

    bool m_filled = false;

private:
    QToolButton* m_btn;
    bool m_readFullPath = false;
    QString m_compart;
    QString m_levels;
};

// The drop-down tree of TTgTreeViewCombo: a free-floating pop-up that selects the node under
// the mouse and sorts a node's children when it is expanded.
class UIKIT_EXPORT TTgTreeView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TTgTreeView(QWidget* parent = nullptr);
    ~TTgTreeView() override;

    bool MouseInside() const { return m_inside; }

signals:
    void Closed();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool m_inside = false;
};

// An edit whose button drops down a tree of its own; a double-click on a node chooses it.
class UIKIT_EXPORT TTgTreeViewCombo : public TTreeComboBase
{
    Q_OBJECT
public:
    explicit TTgTreeViewCombo(QWidget* parent = nullptr);
    ~TTgTreeViewCombo() override;

    TTgTreeView* Tree() const { return m_tree; }
    int TreeHeight() const { return m_treeHeight; }
    void SetTreeHeight(int height) { m_treeHeight = height; }

    bool TreeShown() const;
    // Opens the tree when closed, closes it when open.
    void DropDown();
    void CloseTree();
    // Forgets that the tree was filled and fills it again now through OnShowTree.
    void ResetTreeView();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTgTreeView* m_tree;
    int m_treeHeight = 240;
};

// An edit that drops down a tree view the form already has, placed below the edit.
class UIKIT_EXPORT TZgTreeViewCombo : public TTreeComboBase
{
    Q_OBJECT
public:
    explicit TZgTreeViewCombo(QWidget* parent = nullptr);
    ~TZgTreeViewCombo() override;

    QTreeWidget* TreeView() const { return m_tree; }
    void SetTreeView(QTreeWidget* tree);
    void DropDown();
    void CloseTree();
    void ResetTreeView();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ChooseCurrent();

    QPointer<QTreeWidget> m_tree;
};
