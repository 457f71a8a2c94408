#pragma once

#include "DataSet.h"
#include "appkit_export.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTreeWidget>

class QDialog;
class QWidget;

// A tree of named nodes kept in one table (several trees share it, told apart by the
// TreeFlag of their roots): loads it into a tree view, answers for the selected node and
// adds, edits or deletes nodes. Every node carries its row's MeId as an integer.
class APPKIT_EXPORT TZqTree : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ZqTreeType READ ZqTreeType WRITE SetZqTreeType)
public:
    explicit TZqTree(QObject* owner = nullptr);
    ~TZqTree() override;

    // Kept for the forms that set it; the tree does not use it.
    DataSet* AdoQr() const { return m_adoQr; }
    void SetAdoQr(DataSet* query) { m_adoQr = query; }
    // Only roots with this TreeFlag are loaded, and new nodes get it; empty: every root.
    QString ZqTreeType() const { return m_treeType; }
    void SetZqTreeType(const QString& type) { m_treeType = type; }
    // The tree view filled and read (not owned).
    QTreeWidget* ZqTvTmp() const { return m_tree; }
    void SetZqTvTmp(QTreeWidget* tree) { m_tree = tree; }
    QString TableName() const { return m_table; }

    // Clears the tree view and loads the whole tree. A row met a second time (a row that is
    // its own parent, or a cycle below a root) is left out, so a damaged table cannot make
    // the load run forever.
    void GetTreeData();
    // MeId of the selected node; "0" without a selection.
    QString GetTvId() const;
    // MeId of the selected node's parent; "0" for a root or without a selection.
    QString GetTvId_P() const;
    // The selected node's MeId and those of all its descendants in pre-order, separated by
    // ","; "0" without a selection. Made from the nodes' integer keys only.
    QString GetTvId_S() const;
    // NoteName of the row with that key; empty when there is none.
    QString GetItemName(const QString& meId) const;
    // Opens the node dialog: "ADD" inserts node meId under parentId (a new key from the key
    // counter when meId is empty or "0"), "EDIT" edits node meId. True when saved.
    bool ExcetTvItem(const QString& parentId, const QString& meId, const QString& actType);
    // Deletes node meId after the operator confirms. A node with children is refused without
    // asking: the selected node of the view, and the row itself in the table.
    bool DelTvItem(const QString& meId);

    // Writes the node dialog's values: an insert for "ADD", otherwise an update of the texts.
    // Texts are trimmed. Database errors (and a delivery's TRefusal) reach the caller.
    virtual void SaveItem(const QString& actType, const QString& meId, const QString& parentId,
                          const QString& name, const QString& remark);
    // The key stored on a tree node.
    static qint64 NodeId(const QTreeWidgetItem* node);

protected:
    // For the business core's delivery: another table.
    TZqTree(const QString& table, QObject* owner);
    // The node dialog of this delivery, with a TTreeItemEditor inside.
    virtual QDialog* CreateItemDialog(QWidget* parent);
    // Why the node may not be deleted, asked before the confirmation; empty when it may.
    virtual QString DeleteRefusal(qint64 meId) const;
    // Deletes the confirmed node; a delivery may refuse with TRefusal.
    virtual void DeleteItem(qint64 meId);

private:
    struct TreeRow
    {
        qint64 id;
        QString name;
    };
    using ChildRows = QHash<qint64, QList<TreeRow>>;
    static void AddChildren(QTreeWidgetItem* parent, qint64 parentId, const ChildRows& children,
                            QSet<qint64>& placed);
    bool HasChildRows(qint64 meId) const;

    QString m_table;
    QString m_treeType;
    QPointer<QTreeWidget> m_tree;
    QPointer<DataSet> m_adoQr;
};
