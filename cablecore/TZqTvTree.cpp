#include "TZqTvTree.h"

#include "TfrmTreeItem.h"

TZqTvTree::TZqTvTree(QObject* owner) : TZqTree(QStringLiteral("DEZU_Jb_Tree"), owner) {}

TZqTvTree::~TZqTvTree() = default;

QDialog* TZqTvTree::CreateItemDialog(QWidget* parent)
{
    return new TfrmTv_Add(parent);
}

TfrmTv_Add::TfrmTv_Add(QWidget* parent) : TZqForm(parent), m_editor(new TTreeItemEditor(this))
{
    FinishSetup();
}
