/*
 * Acts on widgets the test already holds: each helper looks its target up by objectName or by text
 * and sends QTest mouse and key events straight to it. TypeInto and Click only log a missing
 * widget, while Pick and Tick report one by returning false.
 */
#include "UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace UserInput {

void TypeInto(QWidget* parent, const QString& name, const QString& text)
{
    auto* edit = parent->findChild<QLineEdit*>(name);
    if (!edit) {
        qWarning() << "no line edit" << name;
        return;
    }
    edit->setFocus();
    RetypeText(edit, text);
}

void Click(QWidget* parent, const QString& name)
{
    auto* button = parent->findChild<QPushButton*>(name);
    if (!button) {
        qWarning() << "no button" << name;
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

bool Pick(QComboBox* combo, const QString& text)
{
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView* view = combo->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); }))
        return false;
    const int row = combo->findText(text);
    if (row < 0) {
        QTest::keyClick(view, Qt::Key_Escape);
        return false;
    }
    QTest::keyClick(view, Qt::Key_Home);
    // Home and then at most row Down presses walk the open list to the entry; row 2 takes two
    // presses.
    for (int i = 0; i < row && view->currentIndex().row() < row; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    return QTest::qWaitFor([view] { return !view->isVisible(); }) && combo->currentText() == text;
}

bool Tick(QListWidget* list, const QStringList& names)
{
    for (const QString& name : names) {
        // A missing name returns false at once, leaving the names before it already ticked.
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        list->scrollToItem(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
        QTest::keyClick(list, Qt::Key_Space);
    }
    return true;
}

} // namespace UserInput
