#pragma once

#include "uikit_export.h"

#include <QEvent>
#include <QString>
#include <QWidget>

// The command event the host sends a module frame after writing the navigation item's
// caption into the frame's Hint. The number keeps the value plug-ins were written against.
constexpr int WM_MODULEFRAMECOMMAND = 9912;

class UIKIT_EXPORT TModuleFrameCommandEvent : public QEvent
{
public:
    TModuleFrameCommandEvent();
    ~TModuleFrameCommandEvent() override;

    static QEvent::Type EventType();
};

// Base of the frames that plug-ins show in the main window's client panel. One frame serves
// several navigation items: the command (the item's caption) is in Hint when
// MSGModuleFrameCommand runs.
class UIKIT_EXPORT TModuleFrameBase : public QWidget
{
    Q_OBJECT
public:
    explicit TModuleFrameBase(QWidget* parent = nullptr);
    ~TModuleFrameBase() override;

    // The command, kept in the widget's dynamic property "Hint".
    QString Hint() const;
    void SetHint(const QString& hint);

protected:
    // Prepares the frame for the command in Hint. The message carries nothing else.
    virtual void MSGModuleFrameCommand();

    bool event(QEvent* e) override;
};
