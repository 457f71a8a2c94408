/*
 * A dialog that owns a TTreeItemEditor, created by a factory that returns a plain QDialog.
 */
#include "TfrmTreeItem.h"

TfrmTreeItem::TfrmTreeItem(QWidget* parent) : QDialog(parent), m_editor(new TTreeItemEditor(this)) {}

QDialog* NewTreeItemDialog(QWidget* parent)
{
    return new TfrmTreeItem(parent);
}
