/*
 * Hides the program's windows in the constructor and shows them again in the destructor. Windows
 * that were already invisible, and the kept one, are never touched, so restoring shows only what
 * the constructor hid.
 */
#include "THiddenWindows.h"

#include <QApplication>
#include <QToolTip>

THiddenWindows::THiddenWindows(const QWidget* kept)
    : m_active(QApplication::activeWindow()), m_focus(QApplication::focusWidget())
{
    for (QWidget* popup = QApplication::activePopupWidget(); popup;
         popup = QApplication::activePopupWidget()) {
        // A popup that stays active after close() ends the loop, which would otherwise spin on it
        // forever.
        popup->close();
        if (QApplication::activePopupWidget() == popup)
            break;
    }
    QToolTip::hideText();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window != kept && window->isVisible())
            m_hidden << Hidden{window, window->pos()};
    }
    // QDialog::setVisible(false) would end a modal loop the dialog runs; QWidget's own does not.
    for (const Hidden& hidden : std::as_const(m_hidden))
        hidden.window->QWidget::setVisible(false);
}

THiddenWindows::~THiddenWindows()
{
    // After Abandon the list is empty, so the active window and the focus are not restored either.
    if (m_hidden.isEmpty())
        return;
    for (const Hidden& hidden : std::as_const(m_hidden)) {
        // The QPointer is null when the window was deleted while hidden.
        if (!hidden.window)
            continue;
        hidden.window->move(hidden.place);
        hidden.window->QWidget::setVisible(true);
    }
    if (m_active && m_active->isVisible()) {
        m_active->raise();
        m_active->activateWindow();
    }
    if (m_focus && m_focus->isVisible())
        m_focus->setFocus();
}
