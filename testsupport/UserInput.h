#pragma once

#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Types text into a widget key by key; characters beyond ASCII (Chinese) arrive as the key
// events an input method delivers, since QTest::keyClicks accepts ASCII only.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces the widget's text the way an operator does: select all, delete, type.
inline void RetypeText(QWidget* widget, const QString& text)
{
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Delete);
    TypeText(widget, text);
}

// The push button of a window with the caption, or null.
inline QPushButton* ButtonByText(QWidget* window, const QString& caption)
{
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

class QComboBox;
class QListWidget;

// What a person does with the keyboard and the mouse, for the tests of user roads.
namespace UserInput {

// Clears the named line edit of `parent` and types into it.
void TypeInto(QWidget* parent, const QString& name, const QString& text);
// Clicks the named push button of `parent`.
void Click(QWidget* parent, const QString& name);
// Opens the drop-down by clicking it and picks the entry with this text in its popup with the
// arrow keys and Enter; false when the entry is not there.
bool Pick(QComboBox* combo, const QString& text);
// Clicks each named entry of a check list and presses Space on it; false when one is missing.
bool Tick(QListWidget* list, const QStringList& names);

} // namespace UserInput
