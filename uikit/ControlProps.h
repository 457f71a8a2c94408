#pragma once

#include "uikit_export.h"

#include <QString>

class QObject;

// A control's "Hint" (for a combo box: the name of its option list) and "Tag" (8 on a combo
// box preselects its first item) are dynamic properties; every reader goes through these.
class UIKIT_EXPORT ControlProps
{
public:
    ControlProps() = delete;

    static QString Hint(const QObject* control);
    static void SetHint(QObject* control, const QString& hint);
    // 0 when the control has no "Tag" or it is not a number.
    static int Tag(const QObject* control);
    static void SetTag(QObject* control, int tag);
};
