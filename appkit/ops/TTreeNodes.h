#pragma once

#include "appkitops_export.h"

#include <QString>

// The writes of a node tree kept in one table (Jb_Tree or a table of the same shape): MeId,
// ParentId, NoteName, sBz and the TreeFlag of the tree. Each is one transaction; the texts are
// trimmed.
class APPKITOPS_EXPORT TTreeNodes
{
public:
    TTreeNodes() = delete;

    // Inserts node `meId` (a new key from the key counter when 0) under `parentId`; the key.
    static qint64 Add(const QString& table, const QString& treeFlag, qint64 meId, qint64 parentId,
                      const QString& name, const QString& remark);
    // Changes the texts of node `meId`.
    static void Edit(const QString& table, qint64 meId, const QString& name, const QString& remark);
    // Whether the node has children (a row that names itself as parent is no child).
    static bool HasChildren(const QString& table, qint64 meId);
    // Deletes the node; raises TRefusal with ChildrenFirstText() when it has children, read
    // inside the transaction.
    static void Delete(const QString& table, qint64 meId);
    // Why a node with children is not deleted.
    static QString ChildrenFirstText();
};
