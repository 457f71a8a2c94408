/*
 * Drives Qt widgets through synthesized mouse and key events, as a person would. Each lookup walks
 * Windows(): the starting window, then an active pop-up, then every other visible top-level
 * widget, after pending events are flushed so layouts are current. A step checks the widget it
 * found with Usable, clicks it through mouseAt on its top-level window, then checks the visible
 * outcome. Any miss goes through Fail, which stores the reason in m_why and returns false, so
 * Why() reports the last failure. The static helpers at the end act on widgets the caller already
 * holds and report nothing through Why().
 */
#include "UserEvents.h"

#include "TZqDBGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

namespace {

// "保存[&S]" and "&Save" read as a person reads them: "保存", "Save".
QString plainText(QString text)
{
    text.remove(u'&');
    const qsizetype bracket = text.indexOf(u'[');
    // A bracket at index 0 is kept, so a text that is only "[X]" is not emptied; the bracket part
    // must also end the text, so "a[b]c" stays whole.
    if (bracket > 0 && text.endsWith(u']'))
        text.truncate(bracket);
    return text.trimmed();
}

// Mouse events go to the widget's window, as the display sends them, so that an open pop-up
// sees a press beside it first.
void mouseAt(QWidget* widget, QPoint at, int clicks = 1)
{
    QWidget* top = widget->window();
    // A click makes its window the active one, as the desktop does (after a nested dialog closed,
    // nothing is active); a window behind an open modal one stays blocked.
    const QWidget* modal = QApplication::activeModalWidget();
    // A hover move (clicks 0) never activates a window; only real clicks do.
    if (clicks != 0 && QApplication::activeWindow() != top && (!modal || modal == top)) {
        top->activateWindow();
        // Waits up to one second for the activation to land before the click is sent.
        QTest::qWaitForWindowActive(top, 1000);
    }
    // Positions are mapped into the top-level window because the events are sent to its QWindow,
    // not to the widget.
    const QPoint pos = widget->mapTo(top, at);
    // clicks chooses the gesture: 0 is a hover move, 2 a double-click, and any other value one
    // click.
    if (clicks == 0)
        QTest::mouseMove(top->windowHandle(), pos);
    else if (clicks == 2)
        QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, pos);
    else
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, pos);
}

// The text a cell shows: a data grid formats its money and yes/no columns.
QString shownText(const QAbstractItemView* view, const QModelIndex& index)
{
    if (const auto* grid = qobject_cast<const TZqDBGrid*>(view))
        return grid->CellText(index);
    return index.data().toString();
}

// Names a widget in failure messages: its objectName, or its class name when it has none.
QString nameOf(const QWidget* widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

} // namespace

// m_window is a QPointer, so once the window is destroyed Title() and Windows() see null instead
// of a dangling pointer.
UserEvents::UserEvents(QWidget* window) : m_window(window) {}

bool UserEvents::Show(QDialog* dialog)
{
    // Application modality blocks other windows as exec() would, while show() returns at once so
    // the test can keep sending events.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    dialog->activateWindow();
    // True only once the dialog is exposed on screen; a dialog that never appears gets no steps.
    return QTest::qWaitForWindowExposed(dialog);
}

std::function<int(QDialog*)> UserEvents::Handler(const std::function<void(UserEvents&)>& steps)
{
    // The returned function stands in for running the dialog and returns its result code: Accepted
    // or Rejected as the steps left it, or Rejected when it was still open.
    return [steps](QDialog* dialog) {
        UserEvents ui(dialog);
        if (Show(dialog))
            steps(ui);
        // Rejecting a dialog the steps left open hides it, so it no longer blocks the windows
        // behind it.
        if (dialog->isVisible())
            dialog->reject();
        return dialog->result();
    };
}

QList<QWidget*> UserEvents::Windows() const
{
    // What a person sees is laid out and drawn: let the windows catch up first.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QList<QWidget*> windows;
    // The starting window comes first so that Find prefers its widgets; a destroyed one is skipped
    // because the QPointer is null.
    if (m_window)
        windows.append(m_window);
    // An open pop-up is a window of its own, not a child of the widget that opened it, so it is
    // searched as a separate window.
    if (QWidget* popup = QApplication::activePopupWidget())
        windows.append(popup);
    const QList<QWidget*> tops = QApplication::topLevelWidgets();
    for (QWidget* top : tops) {
        // contains keeps each window once, so the starting window or the pop-up is not searched
        // twice.
        if (top->isVisible() && !windows.contains(top))
            windows.append(top);
    }
    return windows;
}

bool UserEvents::Fail(const QString& why)
{
    // Stored as UTF-8 bytes so Why() can hand a const char* to QVERIFY2 for as long as this object
    // lives.
    m_why = why.toUtf8();
    return false;
}

bool UserEvents::Usable(QWidget* widget, const QString& what)
{
    if (!widget)
        return Fail(QStringLiteral("no visible ") + what);
    if (!widget->isEnabled())
        return Fail(what + QStringLiteral(" is disabled"));
    return true;
}

QWidget* UserEvents::Find(const QString& name) const
{
    for (QWidget* window : Windows()) {
        // The window is matched before its children, names compare without case, and the first
        // visible match in Windows() order wins, so a widget in the starting window beats a
        // same-named one in a pop-up.
        if (window->isVisible() && window->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return window;
        const QList<QWidget*> children = window->findChildren<QWidget*>();
        for (QWidget* child : children) {
            if (child->isVisible() && child->objectName().compare(name, Qt::CaseInsensitive) == 0)
                return child;
        }
    }
    return nullptr;
}

QAbstractButton* UserEvents::Button(const QString& text) const
{
    const QString wanted = plainText(text);
    for (QWidget* window : Windows()) {
        const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
        for (QAbstractButton* button : buttons) {
            // Both sides go through plainText, so "&Save", "Save" and "Save[&S]" all match one
            // another.
            if (button->isVisible() && plainText(button->text()) == wanted)
                return button;
        }
    }
    return nullptr;
}

bool UserEvents::Click(const QString& buttonText)
{
    QAbstractButton* button = Button(buttonText);
    if (!Usable(button, QStringLiteral("button ") + buttonText))
        return false;
    mouseAt(button, button->rect().center());
    return true;
}

bool UserEvents::ClickOn(const QString& name)
{
    QWidget* widget = Find(name);
    if (!Usable(widget, name))
        return false;
    mouseAt(widget, widget->rect().center());
    return true;
}

bool UserEvents::ClickCheckBox(const QString& name)
{
    QWidget* widget = Find(name);
    if (!Usable(widget, name))
        return false;
    QStyleOptionButton option;
    option.initFrom(widget);
    // The style reports where the check indicator is drawn, so the click lands on the box itself.
    const QRect box = widget->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, widget);
    // Without a valid indicator rectangle, the click falls 6 pixels in from the left edge at half
    // the widget's height.
    mouseAt(widget, box.isValid() ? box.center() : QPoint(6, widget->height() / 2));
    return true;
}

bool UserEvents::Type(const QString& name, const QString& text)
{
    QWidget* widget = Find(name);
    if (!Usable(widget, name))
        return false;
    // The field is clicked rather than focused directly, so the step fails when a click would not
    // reach it.
    mouseAt(widget, widget->rect().center());
    QWidget* focus = QApplication::focusWidget();
    // Focus may land on a child of the named widget; that still counts as reaching it.
    if (!focus || (focus != widget && !widget->isAncestorOf(focus)))
        return Fail(QStringLiteral("a click on ") + name +
                    QStringLiteral(" does not reach it; the keys go to ") +
                    (focus ? nameOf(focus) : QStringLiteral("nothing")));
    // Ctrl+A selects what the field holds, so the typed text replaces it.
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    TypeText(focus, text);
    // Only a QLineEdit has its text checked afterwards; other widgets are not checked after
    // typing.
    if (const auto* edit = qobject_cast<QLineEdit*>(widget); edit && edit->text() != text)
        return Fail(name + QStringLiteral(" shows \"") + edit->text() + QStringLiteral("\" after typing"));
    return true;
}

bool UserEvents::ClickItem(QAbstractItemView* view, const QModelIndex& index, bool twice)
{
    view->scrollTo(index); // what the wheel would do
    const QPoint at = view->visualRect(index).center();
    // If the item's centre still lies outside the viewport after scrolling, a person could not
    // click it, so the step fails.
    if (!view->viewport()->rect().contains(at))
        return Fail(QStringLiteral("the item \"") + index.data().toString() +
                    QStringLiteral("\" cannot be seen"));
    // A hover move comes before the click, so the view sees the pointer arrive first, as a real
    // mouse would show it.
    mouseAt(view->viewport(), at, 0);
    mouseAt(view->viewport(), at, twice ? 2 : 1);
    return true;
}

bool UserEvents::PickFromCombo(const QString& name, const QString& text)
{
    auto* combo = Find<QComboBox>(name);
    if (!Usable(combo, QStringLiteral("combo box ") + name))
        return false;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // The option carries the editable flag and every subcontrol, so subControlRect can place the
    // arrow where the style draws it.
    option.editable = combo->isEditable();
    option.subControls = QStyle::SC_All;
    const QRect arrow =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    mouseAt(combo, arrow.isValid() ? arrow.center() : combo->rect().center());
    QAbstractItemView* list = combo->view();
    if (!list || !list->isVisible())
        return Fail(QStringLiteral("clicking ") + name + QStringLiteral(" shows no list"));
    // findText looks for an exact, case-sensitive match by default; -1 means there is no such
    // entry.
    const int row = combo->findText(text);
    if (row < 0)
        return Fail(QStringLiteral("the list of ") + name + QStringLiteral(" has no \"") + text + u'"');
    if (!ClickItem(list, combo->model()->index(row, combo->modelColumn(), combo->rootModelIndex()), false))
        return false;
    if (list->isVisible()) { // a release right after the opening click is taken for a drag
        // Waiting past the double-click interval plus 50 ms makes the retry a fresh click rather
        // than the second half of a double-click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        ClickItem(list, combo->model()->index(row, combo->modelColumn(), combo->rootModelIndex()), false);
    }
    // The pick counts only if the list closed and the combo now shows exactly the requested text.
    if (list->isVisible() || combo->currentText() != text)
        return Fail(name + QStringLiteral(" shows \"") + combo->currentText() +
                    QStringLiteral("\" after the pick"));
    return true;
}

QWidget* UserEvents::OpenDropDown(const QString& name)
{
    QWidget* dropDown = Find(name);
    if (!Usable(dropDown, QStringLiteral("drop-down ") + name))
        return nullptr;
    QWidget* arrow = nullptr;
    const QList<QAbstractButton*> buttons = dropDown->findChildren<QAbstractButton*>();
    // The last visible button among the drop-down's descendants is taken as its arrow.
    for (QAbstractButton* button : buttons) {
        if (button->isVisible())
            arrow = button;
    }
    QWidget* target = arrow ? arrow : dropDown;
    mouseAt(target, target->rect().center());
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup || !popup->isVisible()) {
        Fail(QStringLiteral("clicking ") + name + QStringLiteral(" opens no pop-up"));
        return nullptr;
    }
    return popup;
}

bool UserEvents::PickTreeItem(const QString& name, const QStringList& path)
{
    QWidget* popup = OpenDropDown(name);
    if (!popup)
        return false;
    // The pop-up may be the tree itself or may hold one; among several visible trees, the last one
    // found is used.
    auto* tree = qobject_cast<QTreeView*>(popup);
    if (!tree) {
        const QList<QTreeView*> trees = popup->findChildren<QTreeView*>();
        for (QTreeView* candidate : trees) {
            if (candidate->isVisible())
                tree = candidate;
        }
    }
    if (!tree || !tree->model())
        return Fail(QStringLiteral("the pop-up of ") + name + QStringLiteral(" shows no tree"));
    const QRect shown = QRect(tree->viewport()->mapToGlobal(QPoint(0, 0)), tree->viewport()->size());
    // The viewport must fit at least five text lines; with a font height of 16 pixels, that is 80
    // pixels.
    if (shown.height() < 5 * tree->fontMetrics().height())
        return Fail(QStringLiteral("the tree of ") + name + QStringLiteral(" is too low to choose from"));

    QModelIndex parent = tree->rootIndex();
    for (qsizetype level = 0; level < path.size(); ++level) {
        QModelIndex node;
        // The first child of the current parent whose column-0 text equals the path element
        // exactly is chosen; later duplicates are never reached.
        for (int row = 0; row < tree->model()->rowCount(parent) && !node.isValid(); ++row) {
            const QModelIndex candidate = tree->model()->index(row, 0, parent);
            if (candidate.data().toString() == path.at(level))
                node = candidate;
        }
        if (!node.isValid())
            return Fail(QStringLiteral("the tree of ") + name + QStringLiteral(" shows no \"") +
                        path.at(level) + u'"');
        const bool last = level == path.size() - 1;
        // Clicking the last node must choose it and close the pop-up; a pop-up still showing is a
        // failure.
        if (last)
            return ClickItem(tree, node, false) &&
                   (!popup->isVisible() || Fail(QStringLiteral("the pop-up stays open")));
        if (!tree->isExpanded(node)) {
            // The branch's arrow opens it; a click on the node itself would choose it.
            tree->scrollTo(node);
            const QRect rect = tree->visualRect(node);
            // The click lands half an indentation left of the node's rectangle, where the branch
            // arrow is drawn; with an indentation of 20, that is 10 pixels left of it.
            mouseAt(tree->viewport(), QPoint(rect.left() - tree->indentation() / 2, rect.center().y()));
            if (!tree->isExpanded(node))
                return Fail(QStringLiteral("\"") + path.at(level) + QStringLiteral("\" does not open"));
        }
        parent = node;
    }
    // Reached only with an empty path, since the last element always returns from inside the loop.
    return Fail(QStringLiteral("no tree path given"));
}

bool UserEvents::ClickTab(const QString& text)
{
    for (QWidget* window : Windows()) {
        const QList<QTabBar*> bars = window->findChildren<QTabBar*>();
        for (QTabBar* bar : bars) {
            if (!bar->isVisible())
                continue;
            for (int i = 0; i < bar->count(); ++i) {
                // Tab texts compare after plainText, so accelerator marks on either side do not
                // matter.
                if (plainText(bar->tabText(i)) == plainText(text)) {
                    mouseAt(bar, bar->tabRect(i).center());
                    // The first matching tab of any visible bar is clicked, and the step succeeds
                    // only if the bar switched to it.
                    return bar->currentIndex() == i ||
                           Fail(QStringLiteral("the tab ") + text + QStringLiteral(" does not open"));
                }
            }
        }
    }
    return Fail(QStringLiteral("no visible tab ") + text);
}

QAbstractItemView* UserEvents::Grid(const QString& name) const
{
    // A named grid must carry exactly that objectName; without a name, the first visible item view
    // in Windows() order is used, which may be a list or a tree rather than a table.
    if (!name.isEmpty())
        return Find<QAbstractItemView>(name);
    for (QWidget* window : Windows()) {
        const QList<QAbstractItemView*> views = window->findChildren<QAbstractItemView*>();
        for (QAbstractItemView* view : views) {
            if (view->isVisible())
                return view;
        }
    }
    return nullptr;
}

int UserEvents::RowShowing(const QString& gridName, const QString& text)
{
    int found = -1;
    // A list may fill after its window shows; a person waits for it.
    QTest::qWaitFor([&] { return (found = RowShownNow(gridName, text)) >= 0; }, 2000);
    return found;
}

int UserEvents::RowShownNow(const QString& gridName, const QString& text)
{
    QAbstractItemView* grid = Grid(gridName);
    if (!grid || !grid->model()) {
        Fail(QStringLiteral("no visible grid ") + gridName);
        return -1;
    }
    const auto* table = qobject_cast<QTableView*>(grid);
    const QAbstractItemModel* model = grid->model();
    // Only the root's rows are searched, and the first row with a matching cell wins.
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            // Hidden columns are skipped only in table views; other views compare every column.
            if (table && table->isColumnHidden(column))
                continue;
            if (shownText(grid, model->index(row, column)) == text)
                return row;
        }
    }
    Fail(QStringLiteral("the grid ") + gridName + QStringLiteral(" shows no \"") + text + u'"');
    return -1;
}

int UserEvents::RowsShown(const QString& gridName)
{
    QAbstractItemView* grid = Grid(gridName);
    if (!grid || !grid->model()) {
        Fail(QStringLiteral("no visible grid ") + gridName);
        return -1;
    }
    return grid->model()->rowCount();
}

QStringList UserEvents::CellsShown(const QString& gridName, int row)
{
    QAbstractItemView* grid = Grid(gridName);
    // A missing grid or a row outside 0 to rowCount-1 gives an empty list after Fail; an empty
    // list without a failure means every column is hidden.
    if (!grid || !grid->model() || row < 0 || row >= grid->model()->rowCount()) {
        Fail(QStringLiteral("the grid ") + gridName + QStringLiteral(" shows no row ") +
             QString::number(row));
        return {};
    }
    const auto* table = qobject_cast<QTableView*>(grid);
    QStringList cells;
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (!table || !table->isColumnHidden(column))
            cells << shownText(grid, grid->model()->index(row, column));
    }
    return cells;
}

bool UserEvents::ClickRow(const QString& gridName, const QString& text)
{
    return ClickRowCell(gridName, text, false);
}

bool UserEvents::DoubleClickRow(const QString& gridName, const QString& text)
{
    return ClickRowCell(gridName, text, true);
}

bool UserEvents::ClickRowCell(const QString& gridName, const QString& text, bool twice)
{
    const int row = RowShowing(gridName, text);
    if (row < 0)
        return false;
    // The grid is looked up again because RowShowing returns only the row; the first column that
    // is not hidden is clicked.
    QAbstractItemView* grid = Grid(gridName);
    const auto* table = qobject_cast<QTableView*>(grid);
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (!table || !table->isColumnHidden(column))
            return ClickItem(grid, grid->model()->index(row, column), twice);
    }
    return Fail(QStringLiteral("the grid ") + gridName + QStringLiteral(" shows no column"));
}

void UserEvents::TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // ASCII goes out as ordinary key clicks; any other QChar is sent as an input-method commit
        // of that one character. A character outside the Basic Multilingual Plane therefore
        // arrives as two separate surrogate commits.
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(widget, &commit);
        }
    }
}

void UserEvents::RetypeText(QWidget* widget, const QString& text)
{
    // Select-all and then Delete empty the field before typing, so it ends up holding only the new
    // text.
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Delete);
    TypeText(widget, text);
}

QPushButton* UserEvents::ButtonByText(QWidget* window, const QString& caption)
{
    const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        // The caption compares exactly, "&" included, unlike Button()'s plainText matching; hidden
        // buttons match too.
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

void UserEvents::TypeInto(QWidget* parent, const QString& name, const QString& text)
{
    auto* edit = parent->findChild<QLineEdit*>(name);
    if (!edit) {
        // A missing edit is only logged; the caller has no result to check.
        qWarning() << "no line edit" << name;
        return;
    }
    edit->setFocus();
    RetypeText(edit, text);
}

void UserEvents::ClickButton(QWidget* parent, const QString& name)
{
    auto* button = parent->findChild<QPushButton*>(name);
    if (!button) {
        qWarning() << "no button" << name;
        return;
    }
    // The click goes to the button widget itself at its centre, with no activation step, unlike
    // mouseAt.
    QTest::mouseClick(button, Qt::LeftButton);
}

bool UserEvents::PickWithKeys(QComboBox* combo, const QString& text)
{
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView* view = combo->view();
    // qWaitFor's default timeout of five seconds bounds the wait for the list to appear.
    if (!QTest::qWaitFor([view] { return view->isVisible(); }))
        return false;
    const int row = combo->findText(text);
    if (row < 0) {
        // Escape closes the open list before the step reports the missing entry.
        QTest::keyClick(view, Qt::Key_Escape);
        return false;
    }
    QTest::keyClick(view, Qt::Key_Home);
    // From the first entry, Down is pressed until the current row reaches row, at most row times;
    // row 3 takes three presses.
    for (int i = 0; i < row && view->currentIndex().row() < row; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    // Success needs the list to close after Return and the combo to show exactly the requested
    // text.
    return QTest::qWaitFor([view] { return !view->isVisible(); }) && combo->currentText() == text;
}

bool UserEvents::Tick(QListWidget* list, const QStringList& names)
{
    for (const QString& name : names) {
        // Only the first exact match of each name is used; a missing name stops the loop and
        // leaves the earlier names already ticked.
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        list->scrollToItem(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
        // The click makes the item current; Space then acts on it from the keyboard.
        QTest::keyClick(list, Qt::Key_Space);
    }
    return true;
}

void UserEvents::DoubleClickItem(QTreeWidget* tree, QTreeWidgetItem* item)
{
    const QPoint at = tree->visualItemRect(item).center();
    // Both events go to the viewport at the item's centre, in the viewport coordinates that
    // visualItemRect returns.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}
