/*
 * Binds the generic tree to table DEZU_Jb_Tree and sends its node dialog, its save and its delete
 * through TAreaOps. Each save is tagged with the tree's type.
 */
#include "TZqTvTree.h"

#include "TAreaOps.h"
#include "TfrmTreeItem.h"

TZqTvTree::TZqTvTree(QObject* owner) : TZqTree(QStringLiteral("DEZU_Jb_Tree"), owner) {}

TZqTvTree::~TZqTvTree() = default;

QDialog* TZqTvTree::CreateItemDialog(QWidget* parent)
{
    return new TfrmTv_Add(parent);
}

void TZqTvTree::SaveItem(const QString& actType, const QString& meId, const QString& parentId,
                         const QString& name, const QString& remark)
{
    // Only actType "ADD" means a new node. The ids arrive as text, are trimmed and are converted,
    // so empty text gives 0.
    TAreaOps::Save({actType == QStringLiteral("ADD"), meId.trimmed().toLongLong(),
                    parentId.trimmed().toLongLong(), name, remark, ZqTreeType()});
}

QString TZqTvTree::DeleteRefusal(qint64 meId) const
{
    return TAreaOps::DeleteRefusal(meId);
}

void TZqTvTree::DeleteItem(qint64 meId)
{
    TAreaOps::Delete(meId);
}

TfrmTv_Add::TfrmTv_Add(QWidget* parent) : TZqForm(parent), m_editor(new TTreeItemEditor(this))
{
    FinishSetup();
}
