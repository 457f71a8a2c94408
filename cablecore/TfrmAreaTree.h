#pragma once

#include "TZqForm.h"
#include "cablecore_export.h"

class QPushButton;
class QTreeWidget;
class TZqTvTree;

// The service areas that the registration, move and transfer dialogs choose from, kept by the
// clerk: a new area below the chosen one (or at the top without a choice), renaming, deletion.
class CABLECORE_EXPORT TfrmAreaTree : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmAreaTree(QWidget* parent = nullptr);
    ~TfrmAreaTree() override;

    QTreeWidget* Tree() const { return m_view; }
    void AddArea();
    void EditArea();
    void DeleteArea();

private:
    void Reload();
    bool Chosen();

    QTreeWidget* m_view;
    TZqTvTree* m_tree;
};
