#include "ProbeWindow.h"

#include "ProbeStore.h"
#include "TDBAction.h"

#include <QLineEdit>

// Reads, and a save through an operation with typed values, are what a window may do.
void ProbeWindow::Show()
{
    // An update of the list below: comments are not read ("update T set A=1").
    const auto rows = CurDBAction->Query(QStringLiteral("select A from T where B=?"), {1});
    setWindowTitle(QStringLiteral("Update"));
}

void ProbeWindow::Save()
{
    ProbeStore::Save({m_name->text(), 1});
}
