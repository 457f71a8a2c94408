#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QDialog;
class QListWidget;
class QModelIndex;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Drives windows only as a person can: widgets are found when visible, by their text or
// objectName (ignoring case), and used with mouse clicks and typed keys. Drop-downs are opened
// by clicking them and items are picked in the pop-up they show. Nothing emits a signal, calls
// a window's own functions or fills a hidden widget.
//
// Each step gives false when a person could not do it, and Why() says what was missing:
//
//     UserEvents ui(dialog);
//     QVERIFY2(ui.Type(QStringLiteral("YH_NAMEW"), QStringLiteral("王五")), ui.Why());
//     QVERIFY2(ui.PickTreeItem(QStringLiteral("cbArea"), {QStringLiteral("全部区域"),
//     QStringLiteral("东街")}), ui.Why()); QVERIFY2(ui.Click(QStringLiteral("下一步")), ui.Why());
class UserEvents
{
public:
    // `window`: where widgets are looked for first; pop-ups and other windows shown are also searched.
    explicit UserEvents(QWidget* window);

    // Shows a modal dialog handed to the test's message seam, as running it would.
    static bool Show(QDialog* dialog);
    // A dialog handler for the test's message seam: shows the dialog and runs `steps` on it; a
    // dialog the steps leave open (they failed before it was done) is cancelled.
    static std::function<int(QDialog*)> Handler(const std::function<void(UserEvents&)>& steps);
    // The caption of the window the steps start in.
    QString Title() const { return m_window ? m_window->windowTitle() : QString(); }

    // A visible widget with this objectName.
    QWidget* Find(const QString& name) const;
    template <class T> T* Find(const QString& name) const { return qobject_cast<T*>(Find(name)); }
    // A visible button (push or tool button) whose text is `text`; "&" and a trailing
    // accelerator in brackets ("保存[&S]") are ignored.
    QAbstractButton* Button(const QString& text) const;

    // Clicks the visible, enabled button.
    bool Click(const QString& buttonText);
    // Clicks into the named field, selects what it holds and types `text` in its place.
    bool Type(const QString& name, const QString& text);
    // Clicks the named widget in its middle.
    bool ClickOn(const QString& name);
    // Clicks the box of the named check box.
    bool ClickCheckBox(const QString& name);
    // Opens the named combo box by clicking it and clicks the item `text` in its pop-up list.
    bool PickFromCombo(const QString& name, const QString& text);
    // Opens the named drop-down by clicking its arrow button (or itself, without one); the
    // pop-up it shows, or null after Why().
    QWidget* OpenDropDown(const QString& name);
    // Opens the named drop-down by clicking its arrow button and, in the tree it shows,
    // opens the nodes of `path` (root first) by their arrows and clicks the last one.
    bool PickTreeItem(const QString& name, const QStringList& path);
    // Clicks the tab with this text of a visible tab bar.
    bool ClickTab(const QString& text);
    // The row of a visible grid (list) whose cells show `text` in some column (as the grid
    // formats it: money with its cents, yes/no in words); -1 when none.
    // Without a name: the first grid that can be seen.
    int RowShowing(const QString& gridName, const QString& text);
    // The same without waiting for the list to fill: to see that a row is gone.
    int RowShownNow(const QString& gridName, const QString& text);
    // The number of rows the grid shows; -1 without a visible grid.
    int RowsShown(const QString& gridName);
    // The texts the cells of that row show, hidden columns left out.
    QStringList CellsShown(const QString& gridName, int row);
    // Clicks a cell of that row, making it the current row.
    bool ClickRow(const QString& gridName, const QString& text);
    // Double-clicks a cell of that row.
    bool DoubleClickRow(const QString& gridName, const QString& text);

    // What the last step that failed missed.
    const char* Why() const { return m_why.constData(); }

    // Steps on a widget the test holds itself, found or not.

    // Types text into the widget key by key; characters beyond ASCII (Chinese) arrive as an
    // input method commits them, since QTest::keyClicks accepts ASCII only.
    static void TypeText(QWidget* widget, const QString& text);
    // Replaces the widget's text the way an operator does: select all, delete, type.
    static void RetypeText(QWidget* widget, const QString& text);
    // The push button of a window with the caption, or null.
    static QPushButton* ButtonByText(QWidget* window, const QString& caption);
    // Clears the named line edit of `parent` and types into it.
    static void TypeInto(QWidget* parent, const QString& name, const QString& text);
    // Clicks the named push button of `parent`.
    static void ClickButton(QWidget* parent, const QString& name);
    // Opens the drop-down by clicking it and picks the entry with this text in its popup with the
    // arrow keys and Enter; false when the entry is not there.
    static bool PickWithKeys(QComboBox* combo, const QString& text);
    // Clicks each named entry of a check list and presses Space on it; false when one is missing.
    static bool Tick(QListWidget* list, const QStringList& names);
    // A double-click on a tree node: the view takes it only after a press on the same node.
    static void DoubleClickItem(QTreeWidget* tree, QTreeWidgetItem* item);

private:
    QList<QWidget*> Windows() const;
    QAbstractItemView* Grid(const QString& name) const;
    bool Fail(const QString& why);
    bool Usable(QWidget* widget, const QString& what);
    bool ClickItem(QAbstractItemView* view, const QModelIndex& index, bool twice);
    bool ClickRowCell(const QString& gridName, const QString& text, bool twice);

    QPointer<QWidget> m_window;
    QByteArray m_why;
};
