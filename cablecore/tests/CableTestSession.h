#pragma once

#include "TDBAction.h"
#include "TZqCzy.h"

#include <QString>

// Pieces every business-core test starts from: the installed administrator logged in as the
// current operator, and an area below the installed root for dialogs that need one.

inline bool LogInAdministrator(TZqCzy& czy)
{
    CurCzy = &czy;
    czy.InitZqxt();
    return czy.Login(QStringLiteral("admin"), QStringLiteral("907140"));
}

// Adds the area below the root of the area tree and returns its key.
inline qint64 AddArea(TDBAction& db, const QString& name)
{
    const qint64 root =
        db.Scalar(QStringLiteral("select MeId from DEZU_Jb_Tree where ParentId=0 and TreeFlag='AREA'"))
            .toLongLong();
    const qint64 area = root + 100;
    db.Run(QStringLiteral("insert into DEZU_Jb_Tree (MeId,ParentId,NoteName,TreeFlag) values (?,?,?,?)"),
           {area, root, name, QStringLiteral("AREA")});
    return area;
}
