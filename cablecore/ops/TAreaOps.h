#pragma once

#include "cableops_export.h"

#include <QString>

// The nodes of the business core's tree (DEZU_Jb_Tree): the service areas ("AREA") that
// subscribers belong to. Refusals are TRefusal with the system's message.
namespace TAreaOps {

struct Node
{
    bool adding = true;
    qint64 id = 0; // a new node's key, or 0 to draw one
    qint64 parent = 0;
    QString name;
    QString remark;
    QString treeFlag;
};
// Inserts or renames the node. Two nodes of one name under one parent cannot be told apart in
// any drop-down: refused. Gives the node's key.
CABLEOPS_EXPORT qint64 Save(const Node& value);
// Why the node may not be deleted (nodes below it, subscribers in the area); empty when it may.
CABLEOPS_EXPORT QString DeleteRefusal(qint64 id);
// Deletes the node after the same checks, made again inside the transaction.
CABLEOPS_EXPORT void Delete(qint64 id);

} // namespace TAreaOps
