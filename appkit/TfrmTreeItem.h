#pragma once

#include "TTreeItemEditor.h"
#include "appkit_export.h"

#include <QDialog>

// The node dialog of the application framework's tree.
class APPKIT_EXPORT TfrmTreeItem : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTreeItem(QWidget* parent = nullptr);
    TTreeItemEditor* Editor() const { return m_editor; }

private:
    TTreeItemEditor* m_editor;
};
