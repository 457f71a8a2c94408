#pragma once

#include "TZqForm.h"
#include "TZqTree.h"
#include "cablecore_export.h"

class TTreeItemEditor;

// The business core's node tree (table DEZU_Jb_Tree): the service areas of the registration,
// legacy-registration, move and transfer dialogs, tree type "AREA".
class CABLECORE_EXPORT TZqTvTree : public TZqTree
{
    Q_OBJECT
    Q_PROPERTY(QString ZqTvTreeType READ ZqTvTreeType WRITE SetZqTvTreeType)
public:
    explicit TZqTvTree(QObject* owner = nullptr);
    ~TZqTvTree() override;

    QString ZqTvTreeType() const { return ZqTreeType(); }
    void SetZqTvTreeType(const QString& type) { SetZqTreeType(type); }

    // The business's checks: a name once under one parent, no area deleted while subscribers
    // are in it.
    void SaveItem(const QString& actType, const QString& meId, const QString& parentId, const QString& name,
                  const QString& remark) override;

protected:
    QDialog* CreateItemDialog(QWidget* parent) override;
    QString DeleteRefusal(qint64 meId) const override;
    void DeleteItem(qint64 meId) override;
};

// The node dialog of the business core's tree.
class CABLECORE_EXPORT TfrmTv_Add : public TZqForm
{
    Q_OBJECT
public:
    explicit TfrmTv_Add(QWidget* parent = nullptr);
    TTreeItemEditor* Editor() const { return m_editor; }

private:
    TTreeItemEditor* m_editor;
};
