#pragma once

#include "uikit_export.h"

#include <QString>

class QLibrary;
class QWidget;

// Outside libraries that the system calls by name: looked for in the program folder first,
// then on the system's library path.
namespace OutsideLibrary {

// Loads `name` into `library`; false (and a warning in the log) when it is in neither place.
UIKIT_EXPORT bool Load(QLibrary& library, const QString& name);
// The program's main window, handed to the libraries' exports first; null when there is none.
UIKIT_EXPORT QWidget* MainWindow();

} // namespace OutsideLibrary
