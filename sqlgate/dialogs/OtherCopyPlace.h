#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

// The part of the screen clear of the window another copy of the program shows while it checks
// or upgrades the database: that window stands in the middle of the screen, up to about 260
// high (its upgrade text); what this copy shows meanwhile goes below it.
inline QRect BelowOtherCopysWindow(const QScreen* screen)
{
    constexpr int kOtherWindowHeight = 260;
    constexpr int kGap = 24;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect();
    const QRect area = screen->availableGeometry();
    const int top = area.center().y() + kOtherWindowHeight / 2 + kGap;
    return QRect(area.left(), top, area.width(), qMax(0, area.bottom() - top + 1));
}
