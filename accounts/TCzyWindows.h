#pragma once

#include "accounts_export.h"

#include <QString>

class QWidget;
class TZqCzy;

// The windows through which the current operator asks the user or opens an editor. TZqCzy
// calls them through this interface, so the operator logic names none of its dialogs; the
// dialogs of this library implement it.
class ACCOUNTS_EXPORT TCzyWindows
{
public:
    virtual ~TCzyWindows() = default;

    // Runs the login dialog for `czy`; true only after a successful login.
    virtual bool Login(TZqCzy& czy, bool showSplash) = 0;
    // Asks the logged-in operator for a password of his own; empty when he gave none.
    virtual QString NewPassword(TZqCzy& czy, QWidget* parent) = 0;
    // Shows the splash window and gives it; closing it frees it.
    virtual QWidget* ShowSplash() = 0;
    // The operator-log viewer, the operator, role and rights-catalogue editors and the
    // password change of operator `snCzy`, each shown modally.
    virtual void LogViewer() = 0;
    virtual void OperatorManager() = 0;
    virtual void RoleManager() = 0;
    virtual void RightsCatalogue() = 0;
    virtual void ChangePassword(const QString& snCzy) = 0;
};

// The dialogs of this library.
ACCOUNTS_EXPORT TCzyWindows& CzyDialogs();
