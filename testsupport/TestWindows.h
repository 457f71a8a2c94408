#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

// The top-level windows still there, by class and objectName; empty when none. Windows already
// closed and waiting for their deferred deletion are gone first.
inline QString WindowsLeftOpen()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList left;
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows)
        left << QString::fromLatin1(window->metaObject()->className()) + u' ' + window->objectName();
    return left.join(QStringLiteral(", "));
}

// Run from each test class's cleanup(): a window a test leaves behind would be seen by the next.
#define QVERIFY_NO_WINDOW_LEFT()                                                                             \
    do {                                                                                                     \
        const QString left_ = WindowsLeftOpen();                                                             \
        QVERIFY2(left_.isEmpty(), qPrintable(QStringLiteral("a window was left open: ") + left_));           \
    } while (false)
