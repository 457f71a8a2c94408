#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

// The program's windows hidden while the screen lock is shown, and given back as they were: each
// in its place, the active window active again with its focus. Open menus and tool tips are
// closed. A dialog running its modal loop keeps it: the dialog is hidden as a widget, so its
// caller still waits for its answer.
class THiddenWindows
{
public:
    // Hides every visible window but `kept`.
    explicit THiddenWindows(const QWidget* kept);
    ~THiddenWindows();
    THiddenWindows(const THiddenWindows&) = delete;
    THiddenWindows& operator=(const THiddenWindows&) = delete;

    // Leaves the windows hidden (the program is ending).
    void Abandon() { m_hidden.clear(); }

private:
    struct Hidden
    {
        QPointer<QWidget> window;
        QPoint place;
    };

    QList<Hidden> m_hidden;
    QPointer<QWidget> m_active;
    QPointer<QWidget> m_focus;
};
