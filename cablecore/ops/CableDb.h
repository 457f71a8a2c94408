#pragma once

#include "TDBAction.h"
#include "TDbError.h"

// The program's database action for the business core; raises TDbError before it exists.
inline TDBAction& CableDb()
{
    if (!CurDBAction)
        throw TDbError(QStringLiteral("没有数据库连接。"));
    return *CurDBAction;
}
