#pragma once

#include "TAdminGate.h"
#include "TDBAction.h"

// Makes an operator of the test database the one the business core sees as logged in (for
// tests of windows that open without a login dialog). `name` empty: the installed administrator.
inline void SignInOperator(const QString& name = QString())
{
    const QString flag = QStringLiteral("ZQ");
    const QVariant sn =
        name.isEmpty()
            ? CurDBAction->Scalar(
                  QStringLiteral("select min(SN_CZY) from ZQ_SYS_CZY where CZYCLASS=0 and ZQXTFLAG=?"),
                  {flag})
            : CurDBAction->Scalar(
                  QStringLiteral("select SN_CZY from ZQ_SYS_CZY where CZYNAME=? and ZQXTFLAG=?"),
                  {name, flag});
    TAdminGate::SetOperator(sn.toLongLong(), flag);
}
