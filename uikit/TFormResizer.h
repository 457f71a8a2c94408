#pragma once

#include "uikit_export.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

// Scales the controls of a form in proportion to its client size. Controls placed by a layout
// already follow the form; the resizer records the designed bounds of the others (those whose
// parent has no layout) once and rescales them from those bounds, so that returning to the
// designed size brings back the designed layout exactly.
class UIKIT_EXPORT TFormResizer
{
public:
    explicit TFormResizer(QWidget* form);

    // Records the form's client size and the bounds of every freely placed control.
    void InitializeForm();
    // Places every recorded control scaled by the form's current client size.
    void ResizeAll();
    bool IsInitialized() const { return m_designedSize.isValid(); }

private:
    QWidget* m_form;
    QSize m_designedSize;
    struct Placed
    {
        QPointer<QWidget> control;
        QRect bounds;
    };
    QList<Placed> m_bounds;
};
