/*
 * Reads and writes a control's Hint and Tag as dynamic properties. A null control reads as an
 * empty hint and a tag of 0, and writes to it are ignored.
 */
#include "ControlProps.h"

#include <QObject>
#include <QVariant>

namespace {
constexpr char kHint[] = "Hint";
constexpr char kTag[] = "Tag";
} // namespace

QString ControlProps::Hint(const QObject* control)
{
    return control ? control->property(kHint).toString() : QString();
}

void ControlProps::SetHint(QObject* control, const QString& hint)
{
    if (control)
        control->setProperty(kHint, hint);
}

int ControlProps::Tag(const QObject* control)
{
    if (!control)
        return 0;
    bool ok = false;
    // ok is false both for a missing property and for text that isn't a number, and either gives
    // 0.
    const int tag = control->property(kTag).toInt(&ok);
    return ok ? tag : 0;
}

void ControlProps::SetTag(QObject* control, int tag)
{
    if (control)
        control->setProperty(kTag, tag);
}
