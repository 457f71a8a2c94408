/*
 * A plain-text box in which Tab moves the focus and Ctrl+Tab inserts a tab character, unless the
 * box is read-only.
 */
#include "TMemoEdit.h"

#include <QKeyEvent>

TMemoEdit::TMemoEdit(QWidget* parent) : TMemoEdit(QString(), parent) {}

TMemoEdit::TMemoEdit(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent)
{
    setTabChangesFocus(true);
}

void TMemoEdit::keyPressEvent(QKeyEvent* event)
{
    // Other keys, and Ctrl+Tab on a read-only box, go to the base handler.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier && !isReadOnly()) {
        insertPlainText(QStringLiteral("\t"));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
