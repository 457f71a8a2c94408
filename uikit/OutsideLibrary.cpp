/*
 * Loads outside libraries from the program folder or, failing that, by bare name on the loader's
 * search path, and finds the application's main window.
 */
#include "OutsideLibrary.h"

#include "TUtils.h"

#include <QApplication>
#include <QDebug>
#include <QLibrary>
#include <QMainWindow>

namespace OutsideLibrary {

bool Load(QLibrary& library, const QString& name)
{
    library.setFileName(TUtils::AppPath() + name);
    if (library.load())
        return true;
    // A bare name lets QLibrary search the system's library path itself.
    library.setFileName(name);
    if (library.load())
        return true;
    qWarning().noquote() << "library not loaded:" << name << library.errorString();
    return false;
}

QWidget* MainWindow()
{
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (qobject_cast<QMainWindow*>(window))
            return window;
    }
    return nullptr;
}

} // namespace OutsideLibrary
