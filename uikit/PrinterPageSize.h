#pragma once

#include "uikit_export.h"

#include <QPageSize>
#include <QPoint>

class QPrinter;

// The paper size chosen for this session's prints, applied to every printer the program sets up.

// Chooses the paper: `size` is width and height in hundredths of a millimetre, as a page-setup
// request holds it. False when the size is no paper (not positive); the choice then stays.
UIKIT_EXPORT bool SetPrinterPageSize(const QPoint& size);
// The chosen paper; invalid while none was chosen (the printer's own default then holds).
UIKIT_EXPORT QPageSize CurrentPrinterPageSize();
// Gives `printer` the chosen paper, if any.
UIKIT_EXPORT void ApplyPrinterPageSize(QPrinter& printer);
