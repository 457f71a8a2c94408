#include "TTvDbgCombobox.h"

#include "MessageSeam.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("提示");
// The dropped tree shows at least this many pixels and rows, so that a long list of areas can
// be chosen from without scrolling line by line.
constexpr int kTreeHeight = 240;
constexpr int kTreeRows = 12;
constexpr int kTreeMinWidth = 240;

bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

int levelOf(const QTreeWidgetItem* node)
{
    int level = 0;
    for (const QTreeWidgetItem* up = node->parent(); up; up = up->parent())
        ++level;
    return level;
}

} // namespace

TTvDbgCombobox::TTvDbgCombobox(QWidget* parent) : QLineEdit(parent), m_button(new QToolButton(this))
{
    m_button->setArrowType(Qt::DownArrow);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QToolButton::clicked, this, &TTvDbgCombobox::ButtonClick);
    resize(216, 21);
    PlaceButton();
}

TTvDbgCombobox::~TTvDbgCombobox() = default;

bool TTvDbgCombobox::LevelAllowed(const QString& levels, int level)
{
    if (levels.trimmed().isEmpty())
        return true;
    const QStringList parts = levels.split(u',');
    for (const QString& part : parts) {
        bool ok = false;
        if (part.trimmed().toInt(&ok) == level && ok)
            return true;
    }
    return false;
}

QString TTvDbgCombobox::NodeText(const QTreeWidgetItem* node, bool fullPath, const QString& separator)
{
    if (!fullPath)
        return node->text(0);
    QStringList path;
    for (const QTreeWidgetItem* up = node; up; up = up->parent())
        path.prepend(up->text(0));
    return path.join(separator);
}

void TTvDbgCombobox::SetZqDbGrid(QTableView* grid)
{
    if (m_grid == grid)
        return;
    Detach(m_grid);
    m_grid = grid;
    if (!grid)
        return;
    Attach(grid);
    Position(grid, m_gridWidth, m_gridAutoSize);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { ButtonClick(); });
}

void TTvDbgCombobox::SetZqTreeView(QTreeWidget* tree)
{
    if (m_tree == tree)
        return;
    if (m_tree) {
        Close(m_tree);
        Detach(m_tree);
        // Back to the form it came from, hidden as before.
        m_tree->setParent(parentWidget() ? parentWidget() : this);
        m_tree->hide();
    }
    m_tree = tree;
    if (!tree)
        return;
    AttachTree(tree);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One click chooses a node, as in a drop-down list (a node of a level not allowed keeps the
    // tree open).
    connect(tree, &QTreeWidget::itemClicked, this, [this] { PickNode(false); });
}

void TTvDbgCombobox::SetZqCLBox(QListWidget* list)
{
    if (m_list == list)
        return;
    Detach(m_list);
    m_list = list;
    if (!list)
        return;
    Attach(list);
    Position(list, m_listWidth, m_listAutoSize);
    connect(list, &QListWidget::itemChanged, this, [this] { ListItemChanged(); });
}

void TTvDbgCombobox::Attach(QWidget* popup)
{
    if (parentWidget() && popup->parentWidget() != parentWidget())
        popup->setParent(parentWidget());
    popup->hide();
    popup->setEnabled(false);
    popup->installEventFilter(this);
}

void TTvDbgCombobox::AttachTree(QTreeWidget* tree)
{
    if (!m_treePopup) {
        m_treePopup = new QFrame(this, Qt::Popup);
        m_treePopup->setObjectName(QStringLiteral("TreePopup"));
        m_treePopup->setFrameShape(QFrame::Box);
        m_treePopup->setLineWidth(1);
        auto* layout = new QVBoxLayout(m_treePopup);
        layout->setContentsMargins(0, 0, 0, 0);
        m_treePopup->installEventFilter(this);
    }
    m_treePopup->layout()->addWidget(tree);
    tree->show();
    tree->setEnabled(false);
    tree->installEventFilter(this);
}

void TTvDbgCombobox::Detach(QWidget* popup)
{
    if (!popup)
        return;
    popup->removeEventFilter(this);
    disconnect(popup, nullptr, this, nullptr);
}

void TTvDbgCombobox::Position(QWidget* popup, int width, bool autoSize)
{
    // The edit may have been placed on its form after the pop-up was attached.
    if (parentWidget() && popup->parentWidget() != parentWidget()) {
        popup->setParent(parentWidget());
        popup->hide();
    }
    if (popup->parentWidget() == parentWidget())
        popup->move(x(), y() + height());
    popup->resize(autoSize ? this->width() : width, popup->height());
}

// Below the edit, as wide as the edit (or the width set) and at least as wide as the visible
// nodes need; above the edit when the screen has more room there.
void TTvDbgCombobox::PlaceTree()
{
    const int frame = 2 * m_treePopup->frameWidth();
    const int rows = qMax(m_tree->fontMetrics().height() + 4, m_tree->sizeHintForRow(0));
    const int content = WidestNode() + m_tree->verticalScrollBar()->sizeHint().width() + frame + 8;
    int w = std::max({m_treeAutoSize ? width() : m_treeWidth, kTreeMinWidth, content});
    int h = qMax(kTreeHeight, kTreeRows * rows + frame);
    const QScreen* where = screen();
    const QRect area = where ? where->availableGeometry() : QRect(0, 0, 1024, 768);
    w = qMin(w, area.width());
    const QPoint below = mapToGlobal(QPoint(0, height()));
    const QPoint top = mapToGlobal(QPoint(0, 0));
    const int roomBelow = area.bottom() + 1 - below.y();
    const int roomAbove = top.y() - area.top();
    int y = below.y();
    if (h > roomBelow && roomAbove > roomBelow) {
        h = qMin(h, roomAbove);
        y = top.y() - h;
    } else {
        h = qMin(h, qMax(roomBelow, rows * 3));
    }
    const int x = qBound(area.left(), below.x(), area.right() + 1 - w);
    m_treePopup->setGeometry(x, y, w, h);
}

// The width that the nodes shown now (those under open nodes) need.
int TTvDbgCombobox::WidestNode() const
{
    const QFontMetrics metrics = m_tree->fontMetrics();
    const int indent = m_tree->indentation();
    int widest = 0;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        bool shown = true;
        for (const QTreeWidgetItem* up = (*it)->parent(); up && shown; up = up->parent())
            shown = up->isExpanded();
        if (!shown)
            continue;
        const int level = levelOf(*it) + (m_tree->rootIsDecorated() ? 1 : 0);
        widest = qMax(widest, level * indent + metrics.horizontalAdvance((*it)->text(0)) + 8);
    }
    return widest;
}

QWidget* TTvDbgCombobox::Shell(QWidget* popup) const
{
    if (popup && popup == m_tree && m_treePopup)
        return m_treePopup;
    return popup;
}

bool TTvDbgCombobox::IsOpen(QWidget* popup) const
{
    QWidget* shell = Shell(popup);
    return shell && !shell->isHidden();
}

void TTvDbgCombobox::PopUp(QWidget* popup)
{
    popup->setEnabled(true);
    QWidget* shell = Shell(popup);
    shell->show();
    shell->raise();
}

void TTvDbgCombobox::Close(QWidget* popup)
{
    if (!IsOpen(popup))
        return;
    QWidget* shell = Shell(popup);
    shell->lower();
    shell->hide();
    popup->setEnabled(false);
}

bool TTvDbgCombobox::IsDroppedDown() const
{
    switch (m_resultType) {
    case DbGrid:
        return m_grid && !m_grid->isHidden();
    case TreeView:
        return m_tree && IsOpen(m_tree);
    case CheckListBox:
        return m_list && !m_list->isHidden();
    case None:
        break;
    }
    return false;
}

void TTvDbgCombobox::LoadGrid()
{
    if (m_gridLoaded)
        return;
    m_gridLoaded = true;
    emit OnShowDbGrid();
}

void TTvDbgCombobox::LoadTree()
{
    if (m_treeLoaded || !m_tree)
        return;
    m_treeLoaded = true;
    // A tree that its owner filled some other way is kept: without a loader it would stay empty.
    if (!isSignalConnected(QMetaMethod::fromSignal(&TTvDbgCombobox::OnShowTree)))
        return;
    m_tree->clear();
    m_tree->setUpdatesEnabled(false);
    emit OnShowTree();
    if (m_tree)
        m_tree->setUpdatesEnabled(true);
}

void TTvDbgCombobox::LoadList()
{
    if (m_listLoaded)
        return;
    m_listLoaded = true;
    QScopedValueRollback guard(m_syncingList, true); // items added while loading are not picks
    emit OnShowCLBox();
}

void TTvDbgCombobox::ResetDbGrid()
{
    m_gridLoaded = false;
    LoadGrid();
}

void TTvDbgCombobox::ResetTreeView()
{
    m_treeLoaded = false;
    LoadTree();
}

void TTvDbgCombobox::ResetCLBox()
{
    m_listLoaded = false;
    LoadList();
}

void TTvDbgCombobox::ButtonClick()
{
    if (!m_useKeyDown)
        return;
    switch (m_resultType) {
    case DbGrid:
        GridButton();
        break;
    case TreeView:
        TreeButton();
        break;
    case CheckListBox:
        ListButton();
        break;
    case None:
        break;
    }
}

void TTvDbgCombobox::GridButton()
{
    if (!m_grid) {
        Msg::Warn(QStringLiteral("对不起，您还没有设置DBG对象！"), kCaption);
        setFocus();
        return;
    }
    Position(m_grid, m_gridWidth, m_gridAutoSize);
    if (!m_grid->isHidden()) {
        Close(m_grid);
        setFocus();
        if (m_grid->model())
            emit OnDbGClickResult();
    } else {
        LoadGrid();
        PopUp(m_grid);
        m_grid->setFocus();
    }
    emit OnBtnClick();
}

void TTvDbgCombobox::TreeButton()
{
    if (!m_tree) {
        Msg::Warn(QStringLiteral("对不起，您还没有设置TreeView对象！"), kCaption);
        setFocus();
        return;
    }
    if (IsOpen(m_tree)) {
        Close(m_tree);
        setFocus();
        return;
    }
    LoadTree();
    PlaceTree();
    PopUp(m_tree);
    m_tree->setFocus();
    emit OnTvClickResult();
}

void TTvDbgCombobox::ListButton()
{
    if (!m_list) {
        Msg::Warn(QStringLiteral("对不起，您还没有设置CheckListBox对象！"), kCaption);
        setFocus();
        return;
    }
    Position(m_list, m_listWidth, m_listAutoSize);
    if (!m_list->isHidden()) {
        CloseList();
        return;
    }
    LoadList();
    CheckItemsFromText();
    PopUp(m_list);
    m_list->setFocus();
    emit OnCLBoxClickResult();
}

void TTvDbgCombobox::CloseList()
{
    if (m_closingList)
        return; // hiding the focused list reports its focus leaving
    QScopedValueRollback guard(m_closingList, true);
    Close(m_list);
    if (!m_listSeparator.isEmpty() && text().endsWith(m_listSeparator))
        setText(text().chopped(m_listSeparator.size()));
    setFocus();
}

// The text is rebuilt from the checked items in list order, so unchecking after the list
// was closed (its last separator dropped) or checking again never leaves a broken text.
void TTvDbgCombobox::ListItemChanged()
{
    if (m_syncingList || !m_list)
        return;
    QString result;
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem* item = m_list->item(i);
        if (item->checkState() == Qt::Checked)
            result += item->text() + m_listSeparator;
    }
    setText(result);
}

// Opening the list checks the items the text already names (a value shown from a row).
void TTvDbgCombobox::CheckItemsFromText()
{
    if (m_listSeparator.isEmpty())
        return;
    const QStringList named = text().split(m_listSeparator, Qt::SkipEmptyParts);
    QScopedValueRollback guard(m_syncingList, true);
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        item->setCheckState(named.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
}

void TTvDbgCombobox::PickNode(bool closeFirst)
{
    QTreeWidgetItem* node = m_tree ? m_tree->currentItem() : nullptr;
    if (!node || !LevelAllowed(m_levels, levelOf(node)))
        return;
    const QString picked = NodeText(node, m_fullPath, m_pathSeparator);
    if (closeFirst)
        Close(m_tree);
    setText(picked);
    if (!closeFirst)
        Close(m_tree);
    setFocus();
}

void TTvDbgCombobox::keyPressEvent(QKeyEvent* event)
{
    if (m_useKeyDown) {
        if (m_resultType == DbGrid && GridKey(event))
            return;
        if (m_resultType == TreeView && TreeKey(event))
            return;
    }
    QLineEdit::keyPressEvent(event);
}

bool TTvDbgCombobox::GridKey(QKeyEvent* event)
{
    const int key = event->key();
    if (!isEnter(event) && key != Qt::Key_Escape && key != Qt::Key_Down && key != Qt::Key_F4)
        return false;
    if (!m_grid) {
        Msg::Warn(QStringLiteral("对不起，您还没有设置Dbg对象！"), kCaption);
        return true;
    }
    if (isEnter(event)) {
        Position(m_grid, m_gridWidth, m_gridAutoSize);
        LoadGrid();
        PopUp(m_grid);
    } else if (key == Qt::Key_Escape) {
        Close(m_grid);
        setFocus();
    } else if (key == Qt::Key_Down) {
        if (!m_grid->isHidden())
            m_grid->setFocus();
    } else {
        GridButton();
        if (!m_grid->isHidden())
            m_grid->setFocus();
    }
    return true;
}

bool TTvDbgCombobox::TreeKey(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Down)
        return false;
    if (!m_tree) {
        Msg::Warn(QStringLiteral("对不起，您还没有设置TreeView对象！"), kCaption);
        return true;
    }
    LoadTree();
    PlaceTree();
    PopUp(m_tree);
    m_tree->setFocus();
    return true;
}

// Delivered through the window as the display would, so that the widget takes the focus and
// the release that follows.
void TTvDbgCombobox::PassPress(const QMouseEvent& press)
{
    const QPoint global = press.globalPosition().toPoint();
    QWidget* under = QApplication::widgetAt(global);
    if (!under)
        return;
    QWidget* top = under->window();
    const QWidget* modal = QApplication::activeModalWidget();
    if ((modal && top != modal) || !top->windowHandle())
        return;
    top->activateWindow();
    QMouseEvent passed(QEvent::MouseButtonPress, top->mapFromGlobal(global), top->mapFromGlobal(global),
                       press.globalPosition(), press.button(), press.buttons(), press.modifiers());
    QCoreApplication::sendEvent(top->windowHandle(), &passed);
}

bool TTvDbgCombobox::TreePopupEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_treePopup->rect().contains(mouse->position().toPoint()))
            return false;
        // A press beside the open tree closes it and is not lost: the widget under it gets it
        // now (on every platform alike), except our own button, which would open it again.
        m_treePopup->setAttribute(Qt::WA_NoMouseReplay);
        Close(m_tree);
        const QPoint global = mouse->globalPosition().toPoint();
        if (m_button->rect().contains(m_button->mapFromGlobal(global)))
            setFocus(Qt::MouseFocusReason);
        else
            PassPress(*mouse);
        return true;
    } else if (event->type() == QEvent::Hide && m_tree) {
        m_tree->setEnabled(false);
    }
    return false;
}

bool TTvDbgCombobox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_treePopup && m_treePopup)
        return TreePopupEvent(event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_grid) {
            if (isEnter(key)) {
                ButtonClick();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                Close(m_grid);
                setFocus();
                return true;
            }
            if (key->key() == Qt::Key_Up && key->modifiers().testFlag(Qt::ControlModifier)) {
                setFocus();
                return true;
            }
        } else if (watched == m_tree) {
            if (isEnter(key)) {
                PickNode(true);
                return true;
            }
            if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_F4) {
                Close(m_tree);
                setFocus();
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving the tree or the list closes it; the grid stays until picked or escaped.
        if (watched == m_tree && IsOpen(m_tree) && QApplication::activePopupWidget() != m_treePopup)
            Close(m_tree);
        else if (watched == m_list && !m_list->isHidden())
            CloseList();
    }
    return QLineEdit::eventFilter(watched, event);
}

void TTvDbgCombobox::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    PlaceButton();
}

void TTvDbgCombobox::PlaceButton()
{
    const int side = qMax(height() - 4, 8);
    m_button->setGeometry(width() - side - 2, 2, side, height() - 4);
    setTextMargins(0, 0, side + 2, 0);
}
