#pragma once

#include "appkit_export.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TZqTree;

// The fields and buttons of the node dialog, placed into the dialog of either tree
// delivery: caption, remark, the hidden parent and node keys, save and cancel.
class APPKIT_EXPORT TTreeItemEditor : public QObject
{
    Q_OBJECT
public:
    // Builds the fields into `dialog` (which gets a layout).
    explicit TTreeItemEditor(QDialog* dialog);

    // Prepares one call: for "EDIT" the node's caption and remark are shown.
    void Prepare(TZqTree* tree, const QString& parentId, const QString& meId, const QString& actType);
    bool Saved() const { return m_saved; }

    QLineEdit* NoteName() const { return m_noteName; }
    QPlainTextEdit* Remark() const { return m_remark; }
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* CancelButton() const { return m_cancel; }

    // "保存[&S]": a failing statement is shown and the dialog stays open.
    void Save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog* m_dialog;
    QPointer<TZqTree> m_tree;
    QString m_actType;
    bool m_saved = false;
    QLineEdit* m_noteName;
    QPlainTextEdit* m_remark;
    // The keys of the node's parent and of the node itself.
    QString m_parentId;
    QString m_meId = QStringLiteral("0");
    QPushButton* m_save;
    QPushButton* m_cancel;
};

// The framework tree's own node dialog (a TfrmTreeItem), with a TTreeItemEditor inside.
APPKIT_EXPORT QDialog* NewTreeItemDialog(QWidget* parent);
