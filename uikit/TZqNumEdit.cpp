/*
 * Keeps a line edit to a signed decimal number. Each typed character is checked by Accepts against
 * the text the key would leave. Editing keys, copy and select-all pass through unchecked. Leaving
 * the edit pads the decimals and then emits OnExit.
 */
#include "TZqNumEdit.h"

#include <QKeyEvent>
#include <QLocale>

namespace {
const QChar kPoint = QLatin1Char('.');
}

TZqNumEdit::TZqNumEdit(QWidget* parent) : QLineEdit(parent) {}

// The trimmed text is parsed in the C locale. "12.5" gives 12.5, while "-" or "" clears the edit
// and gives 0.
double TZqNumEdit::ZqNumb()
{
    bool ok = false;
    const double value = text().trimmed().toDouble(&ok);
    if (ok)
        return value;
    clear();
    return 0;
}

void TZqNumEdit::SetZqNumb(double value)
{
    // Writes the shortest text that reads back as the same double, so 0.1 shows as "0.1".
    setText(QString::number(value, 'g', QLocale::FloatingPointShortest));
}

bool TZqNumEdit::Accepts(QChar ch) const
{
    // The rules look at the text the key leaves behind: a selection is replaced, and the cursor
    // decides whether a digit lands among the decimals.
    QString rest = text();
    int cursor = cursorPosition();
    if (hasSelectedText()) {
        cursor = selectionStart();
        rest.remove(cursor, selectedText().size());
    }
    // A minus is taken only when the remaining text is empty, so it can only stand first.
    if (ch == QLatin1Char('-'))
        return rest.isEmpty();
    if (ch == kPoint)
        return !rest.contains(kPoint);
    if (ch.isDigit() && ch.unicode() < 128) {
        const int point = rest.indexOf(kPoint);
        // With two decimals and text "3.14", a digit typed at the end is refused because two
        // decimals already follow the point. Typed at position 0, it lands before the point and is
        // taken.
        return point < 0 || cursor <= point || rest.size() - point - 1 < ZqMydec();
    }
    return false;
}

void TZqNumEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    if (event == QKeySequence::Copy || event == QKeySequence::SelectAll) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    // Keys without a character (arrows, Home, End) only move the cursor.
    if (typed.isEmpty() || (typed.size() == 1 && Accepts(typed.at(0))))
        QLineEdit::keyPressEvent(event);
    else
        event->accept();
}

// With two decimals and ZqBZero on, "5" becomes "5.00". With it off, "5" stays and "5.1" becomes
// "5.10". Empty text is left alone.
void TZqNumEdit::PadDecimals()
{
    QString value = text();
    if (value.trimmed().isEmpty())
        return;
    if (m_bzero && !value.contains(kPoint))
        value += kPoint;
    const int point = value.indexOf(kPoint);
    if (point >= 0) {
        const int missing = ZqMydec() - (value.size() - point - 1);
        if (missing > 0)
            value += QString(missing, QLatin1Char('0'));
    }
    if (value != text())
        setText(value);
}

void TZqNumEdit::focusOutEvent(QFocusEvent* event)
{
    // Padding comes first, so listeners of OnExit already see the padded text.
    PadDecimals();
    QLineEdit::focusOutEvent(event);
    emit OnExit();
}
