/*
 * Implements two line edits that drop a tree below themselves and copy a chosen node's text into
 * the edit. The base places the button, fills the tree once through OnShowTree until a reset, and
 * checks node levels. The Tg variant owns a pop-up tree and filters application events while it is
 * open; the Zg variant borrows a caller's tree, reparents it, and watches the tree and its
 * viewport.
 */
#include "TTgTreeViewCombo.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

TTreeComboBase::TTreeComboBase(QWidget* parent) : QLineEdit(parent), m_btn(new QToolButton(this))
{
    m_btn->setObjectName(QStringLiteral("Btn"));
    m_btn->setArrowType(Qt::DownArrow);
    m_btn->setCursor(Qt::ArrowCursor);
    m_btn->setFocusPolicy(Qt::NoFocus);
    resize(216, 21);
}

TTreeComboBase::~TTreeComboBase() = default;

void TTreeComboBase::SetGlyph(const QIcon& icon)
{
    if (icon.isNull())
        return;
    m_btn->setArrowType(Qt::NoArrow);
    m_btn->setIcon(icon);
}

void TTreeComboBase::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // The button is a square four pixels smaller than the edit's height, set two pixels in from
    // the top and right; at a height of 21 it is 17 wide and starts at width - 19.
    const int side = height() - 4;
    m_btn->setGeometry(width() - side - 2, 2, side, side);
    // Typed text ends two pixels before the button.
    setTextMargins(0, 0, side + 2, 0);
}

int TTreeComboBase::NodeLevel(const QTreeWidgetItem* item)
{
    int level = 0;
    // Counts ancestors, so roots and a null item are both level 0.
    for (const QTreeWidgetItem* up = item ? item->parent() : nullptr; up; up = up->parent())
        ++level;
    return level;
}

bool TTreeComboBase::LevelAllowed(const QTreeWidgetItem* item) const
{
    if (!item)
        return false;
    if (m_levels.trimmed().isEmpty())
        return true;
    const QString level = QString::number(NodeLevel(item));
    // Parts are compared as trimmed text, so "0, 2" allows roots and grandchildren, while a part
    // such as "01" never matches.
    for (const QString& part : m_levels.split(QLatin1Char(','))) {
        if (part.trimmed() == level)
            return true;
    }
    return false;
}

QString TTreeComboBase::NodeText(const QTreeWidgetItem* item) const
{
    if (!m_readFullPath)
        return item->text(0);
    QStringList parts;
    // Walks upward while prepending, so with separator "/" the child B of root A gives "A/B".
    for (const QTreeWidgetItem* up = item; up; up = up->parent())
        parts.prepend(up->text(0));
    return parts.join(m_compart);
}

void TTreeComboBase::FillTree(QTreeWidget* tree)
{
    // Without a callback the tree is left as it is and m_filled stays false, so a callback set
    // later still runs at the next drop-down.
    if (m_filled || !OnShowTree)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    tree->setUpdatesEnabled(false);
    tree->clearSelection();
    tree->clear();
    OnShowTree(this);
    tree->setUpdatesEnabled(true);
    m_filled = true;
    QApplication::restoreOverrideCursor();
}

bool TTreeComboBase::Choose(QTreeWidgetItem* item)
{
    if (!LevelAllowed(item))
        return false;
    // DblClick is emitted before the text changes, so receivers still see the previous edit text.
    emit DblClick(item);
    setText(NodeText(item));
    return true;
}

TTgTreeView::TTgTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setWindowFlags(Qt::Popup);
    setHeaderHidden(true);
    setMouseTracking(true);
    setFrameShape(QFrame::Box);
    setEditTriggers(NoEditTriggers);
    // A double-click chooses a node; it does not fold it.
    setExpandsOnDoubleClick(false);
    // itemEntered depends on the mouse tracking set above, and the current item follows the
    // pointer only once enterEvent has set m_inside.
    connect(this, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem* item) {
        if (m_inside)
            setCurrentItem(item);
    });
    connect(this, &QTreeWidget::itemExpanded, this,
            [](QTreeWidgetItem* item) { item->sortChildren(0, Qt::AscendingOrder); });
}

TTgTreeView::~TTgTreeView() = default;

void TTgTreeView::enterEvent(QEnterEvent* event)
{
    m_inside = true;
    QTreeWidget::enterEvent(event);
}

void TTgTreeView::leaveEvent(QEvent* event)
{
    m_inside = false;
    QTreeWidget::leaveEvent(event);
}

void TTgTreeView::mousePressEvent(QMouseEvent* event)
{
    // While the tree is open every press comes here; one outside it closes the tree.
    if (!rect().contains(event->position().toPoint())) {
        hide();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void TTgTreeView::hideEvent(QHideEvent* event)
{
    QTreeWidget::hideEvent(event);
    // Closed fires on every hide, whatever caused it, so the combo's handler always drops its
    // application-wide filter.
    emit Closed();
}

TTgTreeViewCombo::TTgTreeViewCombo(QWidget* parent) : TTreeComboBase(parent), m_tree(new TTgTreeView(this))
{
    m_tree->setObjectName(QStringLiteral("Tree"));
    // The press that closes the open tree is not passed on, so the button does not reopen it.
    m_tree->setAttribute(Qt::WA_NoMouseReplay);
    m_tree->hide();
    connect(Btn(), &QToolButton::clicked, this, &TTgTreeViewCombo::DropDown);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (Choose(item))
            CloseTree();
    });
    connect(m_tree, &TTgTreeView::Closed, this, [this] {
        qApp->removeEventFilter(this);
        setFocus();
    });
}

bool TTgTreeViewCombo::eventFilter(QObject* watched, QEvent* event)
{
    // While the tree is open a press anywhere outside it closes it, also where the window system
    // gives the pop-up no pointer grab. The press on the button only closes, it does not reopen.
    if (event->type() == QEvent::MouseButtonPress && m_tree->isVisible()) {
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (!m_tree->geometry().contains(at)) {
            CloseTree();
            // Other outside presses are delivered after the tree closes; only a press aimed at or
            // landing on the button is swallowed, so its clicked signal cannot call DropDown
            // again.
            return watched == Btn() || Btn()->rect().contains(Btn()->mapFromGlobal(at));
        }
    }
    return TTreeComboBase::eventFilter(watched, event);
}

TTgTreeViewCombo::~TTgTreeViewCombo()
{
    m_tree->clear();
}

bool TTgTreeViewCombo::TreeShown() const
{
    return m_tree->isVisible();
}

void TTgTreeViewCombo::DropDown()
{
    if (TreeShown()) {
        CloseTree();
        return;
    }
    FillTree(m_tree);
    // The pop-up is a top-level window, so it is placed in screen coordinates just below the edit,
    // as wide as the edit and TreeHeight tall.
    m_tree->setGeometry(QRect(mapToGlobal(QPoint(0, height())), QSize(width(), m_treeHeight)));
    m_tree->setEnabled(true);
    m_tree->show();
    m_tree->raise();
    m_tree->setFocus();
    qApp->installEventFilter(this);
}

void TTgTreeViewCombo::CloseTree()
{
    m_tree->hide();
    setFocus();
}

void TTgTreeViewCombo::ResetTreeView()
{
    if (!OnShowTree)
        return;
    m_filled = false;
    FillTree(m_tree);
}

TZgTreeViewCombo::TZgTreeViewCombo(QWidget* parent) : TTreeComboBase(parent)
{
    connect(Btn(), &QToolButton::clicked, this, &TZgTreeViewCombo::DropDown);
}

TZgTreeViewCombo::~TZgTreeViewCombo() = default;

void TZgTreeViewCombo::SetTreeView(QTreeWidget* tree)
{
    if (m_tree)
        m_tree->removeEventFilter(this);
    m_tree = tree;
    if (!tree)
        return;
    // The tree becomes a sibling of the edit, so the edit's x() and y() are also coordinates in
    // the tree's parent and put the tree directly below the edit.
    tree->setParent(parentWidget());
    tree->setGeometry(x(), y() + height(), width(), tree->height());
    tree->hide();
    tree->setEnabled(false);
    // Both the tree and its viewport are watched, because mouse presses reach the viewport while
    // keys and focus reach the tree.
    tree->installEventFilter(this);
    tree->viewport()->installEventFilter(this);
}

void TZgTreeViewCombo::DropDown()
{
    if (!m_tree)
        return;
    if (m_tree->isVisible()) {
        CloseTree();
        return;
    }
    FillTree(m_tree);
    m_tree->setGeometry(x(), y() + height(), width(), m_tree->height());
    m_tree->setEnabled(true);
    m_tree->show();
    m_tree->raise();
    m_tree->setFocus();
}

void TZgTreeViewCombo::CloseTree()
{
    if (!m_tree)
        return;
    m_tree->hide();
    m_tree->setEnabled(false);
    setFocus();
}

void TZgTreeViewCombo::ResetTreeView()
{
    if (!m_tree || !OnShowTree)
        return;
    m_filled = false;
    FillTree(m_tree);
}

void TZgTreeViewCombo::ChooseCurrent()
{
    // A null current item or a disallowed level leaves the text unchanged, but the tree closes
    // either way.
    Choose(m_tree->currentItem());
    CloseTree();
}

bool TZgTreeViewCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_tree || (watched != m_tree && watched != m_tree->viewport()))
        return TTreeComboBase::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The choice is posted so the tree finishes handling the double-click that made the node
        // current; the QPointer check covers a tree destroyed in the meantime.
        QTimer::singleShot(0, this, [this] {
            if (m_tree)
                ChooseCurrent();
        });
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ChooseCurrent();
            return true;
        }
        if (key == Qt::Key_Escape || key == Qt::Key_F4) {
            CloseTree();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_tree && m_tree->isVisible()) {
        // Focus is checked again after the event loop runs, so focus that leaves the tree and
        // returns at once does not close it.
        QTimer::singleShot(0, this, [this] {
            if (m_tree && !m_tree->hasFocus())
                CloseTree();
        });
    }
    return TTreeComboBase::eventFilter(watched, event);
}

void TZgTreeViewCombo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4) {
        DropDown();
        return;
    }
    TTreeComboBase::keyPressEvent(event);
}

void TZgTreeViewCombo::mousePressEvent(QMouseEvent* event)
{
    // A press on the edit while the tree is open takes the tree's current node, as Enter does, and
    // is not passed on.
    if (m_tree && m_tree->isVisible()) {
        ChooseCurrent();
        return;
    }
    TTreeComboBase::mousePressEvent(event);
}
