#pragma once

#include "datakit_export.h"

#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QTreeWidget>

class QMouseEvent;
class QToolButton;

// An edit with a drop-down button that pops up a control of the form under it to pick its
// text: a grid, a tree (a node's text or its full path, only from the allowed levels) or a
// check list (the checked items, each followed by a separator). The owner fills the pop-up
// through the load signals, each fired once until reset. The tree drops down in a pop-up
// window of its own, so that it may be larger than the form and closes at a click beside it.
class DATAKIT_EXPORT TTvDbgCombobox : public QLineEdit
{
    Q_OBJECT
public:
    enum TZqResultType { DbGrid, TreeView, CheckListBox, None };
    Q_ENUM(TZqResultType)

    explicit TTvDbgCombobox(QWidget* parent = nullptr);
    ~TTvDbgCombobox() override;

    TZqResultType ZqResultType() const { return m_resultType; }
    void SetZqResultType(TZqResultType type) { m_resultType = type; }

    QTableView* ZqDbGrid() const { return m_grid; }
    void SetZqDbGrid(QTableView* grid);
    int ZqDbgWidth() const { return m_gridWidth; }
    void SetZqDbgWidth(int width) { m_gridWidth = width; }
    bool ZqDbgAutoSize() const { return m_gridAutoSize; }
    void SetZqDbgAutoSize(bool on) { m_gridAutoSize = on; }

    QTreeWidget* ZqTreeView() const { return m_tree; }
    void SetZqTreeView(QTreeWidget* tree);
    bool ZqTvReadFullPath() const { return m_fullPath; }
    void SetZqTvReadFullPath(bool on) { m_fullPath = on; }
    QString ZqTvComtString() const { return m_pathSeparator; }
    void SetZqTvComtString(const QString& separator) { m_pathSeparator = separator; }
    // Comma-separated node levels (0 = roots) that may be picked; empty: every level.
    QString ZqTvSelTextLevel() const { return m_levels; }
    void SetZqTvSelTextLevel(const QString& levels) { m_levels = levels; }
    int ZqTvWidth() const { return m_treeWidth; }
    void SetZqTvWidth(int width) { m_treeWidth = width; }
    bool ZqTvAutoSize() const { return m_treeAutoSize; }
    void SetZqTvAutoSize(bool on) { m_treeAutoSize = on; }

    // Off: neither the button nor the keys drop anything down.
    bool ZqUseKeyDown() const { return m_useKeyDown; }
    void SetZqUseKeyDown(bool on) { m_useKeyDown = on; }

    QListWidget* ZqCLBox() const { return m_list; }
    void SetZqCLBox(QListWidget* list);
    int ZqCLBoxWidth() const { return m_listWidth; }
    void SetZqCLBoxWidth(int width) { m_listWidth = width; }
    bool ZqCLBoxAutoSize() const { return m_listAutoSize; }
    void SetZqCLBoxAutoSize(bool on) { m_listAutoSize = on; }
    // Separator written after each checked item.
    QString ZqCLBJgStr() const { return m_listSeparator; }
    void SetZqCLBJgStr(const QString& separator) { m_listSeparator = separator; }

    // Forget that the pop-up was loaded and load it again at once.
    void ResetDbGrid();
    void ResetTreeView();
    void ResetCLBox();

    QToolButton* Button() const { return m_button; }
    // The pop-up window that holds the tree; null before a tree is set.
    QFrame* TreePopup() const { return m_treePopup; }
    // What the drop-down button does.
    void ButtonClick();
    // Whether the current pop-up of the result type is shown.
    bool IsDroppedDown() const;

    // True when a node of `level` may be picked under the comma-separated `levels`.
    static bool LevelAllowed(const QString& levels, int level);
    // The node's text, or the texts from its root down to it joined by `separator`.
    static QString NodeText(const QTreeWidgetItem* node, bool fullPath, const QString& separator);

signals:
    void OnShowDbGrid();
    void OnDbGClickResult();
    void OnTvClickResult();
    void OnBtnClick();
    void OnShowTree();
    void OnShowCLBox();
    void OnCLBoxClickResult();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Attach(QWidget* popup);
    void AttachTree(QTreeWidget* tree);
    void Detach(QWidget* popup);
    void Position(QWidget* popup, int width, bool autoSize);
    void PlaceTree();
    int WidestNode() const;
    // The window shown and hidden for the pop-up: the tree's pop-up window, or the control.
    QWidget* Shell(QWidget* popup) const;
    bool IsOpen(QWidget* popup) const;
    bool TreePopupEvent(QEvent* event);
    void PassPress(const QMouseEvent& press);
    void PopUp(QWidget* popup);
    void Close(QWidget* popup);
    void LoadGrid();
    void LoadTree();
    void LoadList();
    void GridButton();
    void TreeButton();
    void ListButton();
    void CloseList();
    void PickNode(bool closeFirst);
    void ListItemChanged();
    void CheckItemsFromText();
    void PlaceButton();
    bool GridKey(QKeyEvent* event);
    bool TreeKey(QKeyEvent* event);

    QToolButton* m_button;
    TZqResultType m_resultType = None;
    QPointer<QTableView> m_grid;
    QPointer<QTreeWidget> m_tree;
    QPointer<QFrame> m_treePopup;
    QPointer<QListWidget> m_list;
    int m_gridWidth = 100;
    int m_treeWidth = 100;
    int m_listWidth = 100;
    bool m_gridAutoSize = true;
    bool m_treeAutoSize = true;
    bool m_listAutoSize = true;
    bool m_fullPath = false;
    QString m_pathSeparator;
    QString m_levels;
    bool m_useKeyDown = true;
    QString m_listSeparator;
    bool m_gridLoaded = false;
    bool m_treeLoaded = false;
    bool m_listLoaded = false;
    bool m_syncingList = false;
    bool m_closingList = false;
};
