#include "TDateKeys.h"

#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

TDateKeys::TDateKeys(QDateTimeEdit* edit) : QObject(edit), m_edit(edit), m_line(edit->findChild<QLineEdit*>())
{
    edit->installEventFilter(this);
    if (m_line)
        m_line->installEventFilter(this);
}

void TDateKeys::Attach(QDateTimeEdit* edit)
{
    if (edit && !edit->findChild<TDateKeys*>(QString(), Qt::FindDirectChildrenOnly))
        new TDateKeys(edit);
}

void TDateKeys::FromStart()
{
    m_edit->setSelectedSection(m_edit->sectionAt(0));
}

bool TDateKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_line) {
        // The click that brought the focus has chosen the part it hit when it is released: the
        // year is selected after that.
        if (event->type() == QEvent::MouseButtonRelease && m_clickEntered) {
            m_clickEntered = false;
            QTimer::singleShot(0, this, &TDateKeys::FromStart);
        }
        return false;
    }
    if (watched != m_edit)
        return false;
    if (event->type() == QEvent::FocusIn) {
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason && m_line)
            m_clickEntered = true;
        else
            QTimer::singleShot(0, this, &TDateKeys::FromStart);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::SelectAll)) {
        FromStart();
        return true;
    }
    const QString text = key->text();
    if (text.size() != 1 || text.at(0).isLetterOrNumber() || !text.at(0).isPrint() || !m_line)
        return false;
    // The box moved on by itself after a complete part ("2024"): the separator the clerk types
    // next stands for that move, not for another one.
    const int at = m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
    return at > 0 && m_line->text().at(at - 1) == text.at(0);
}
