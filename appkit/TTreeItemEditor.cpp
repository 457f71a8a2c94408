/*
 * Drives a dialog that adds or edits one node of a tree, with a name, a remark, Save and Cancel.
 * The owner calls Prepare before each showing to set the tree, the ids and the action; in EDIT
 * mode Prepare loads the stored name and remark by MeId. Save checks the name, hands the write to
 * the tree's SaveItem and closes the dialog only when that raises nothing. m_saved then tells the
 * caller whether a save happened.
 */
#include "TTreeItemEditor.h"

#include "TMemoEdit.h"
#include "TRefusal.h"

#include "MessageSeam.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TZqTree.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The editor is a child of the dialog, so it is deleted along with it.
TTreeItemEditor::TTreeItemEditor(QDialog* dialog) : QObject(dialog), m_dialog(dialog)
{
    dialog->setWindowTitle(QString());
    dialog->setSizeGripEnabled(false);

    m_noteName = new QLineEdit(dialog);
    m_noteName->setObjectName(QStringLiteral("NoteNameW"));
    m_remark = new TMemoEdit(dialog);
    m_remark->setObjectName(QStringLiteral("sBzW"));
    m_remark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_save = new QPushButton(QStringLiteral("保存[&S]"), dialog);
    m_save->setObjectName(QStringLiteral("btnSave"));
    // With autoDefault off, Enter in a field does not press Save; the event filter handles Enter
    // in the name field.
    m_save->setAutoDefault(false);
    m_cancel = new QPushButton(QStringLiteral("取消[&C]"), dialog);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setAutoDefault(false);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("节点名称："), m_noteName);
    fields->addRow(QStringLiteral("附加说明："), m_remark);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    auto* main = new QVBoxLayout(dialog);
    main->addLayout(fields);
    main->addLayout(buttons);

    // Enter moves to the next field, as in every entry dialog of the system.
    m_noteName->installEventFilter(this);

    connect(m_save, &QPushButton::clicked, this, &TTreeItemEditor::Save);
    // Cancel rejects directly, and m_saved keeps the false value Prepare set.
    connect(m_cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

void TTreeItemEditor::Prepare(TZqTree* tree, const QString& parentId, const QString& meId,
                              const QString& actType)
{
    m_tree = tree;
    m_actType = actType;
    // Resetting here keeps a reused dialog from reporting the previous save.
    m_saved = false;
    m_parentId = parentId;
    m_meId = meId;
    // The title says what the dialog does to which tree.
    const bool area = tree && tree->ZqTreeType().compare(QLatin1String("AREA"), Qt::CaseInsensitive) == 0;
    m_dialog->setWindowTitle(
        (actType == QStringLiteral("EDIT") ? QStringLiteral("修改") : QStringLiteral("添加")) +
        (area ? QStringLiteral("服务区域") : QStringLiteral("节点")));
    if (actType != QStringLiteral("EDIT"))
        return;
    // MeId is trimmed and converted to a 64-bit integer for the bound parameter; text that is not
    // a number converts to 0.
    CurDBAction->GetSerData(QStringLiteral("select NoteName,sBz from %1 where MeId=?").arg(tree->TableName()),
                            {meId.trimmed().toLongLong()});
    DataSet* row = CurDBAction->SerData();
    // When no row is found, the fields keep whatever they already hold.
    if (row->IsEmpty())
        return;
    m_noteName->setText(row->Value(QStringLiteral("NoteName")).toString());
    m_remark->setPlainText(row->Value(QStringLiteral("sBz")).toString());
}

void TTreeItemEditor::Save()
{
    // Before Prepare there is no tree, so Save does nothing.
    if (!m_tree)
        return;
    // A node without a name cannot be found or chosen in the tree.
    if (m_noteName->text().trimmed().isEmpty()) {
        Msg::Warn(QStringLiteral("对不起，【节点名称】不能为空！"), QStringLiteral("提示"), m_dialog);
        m_noteName->setFocus();
        return;
    }
    try {
        // The name is passed untrimmed; only the emptiness test trims it.
        m_tree->SaveItem(m_actType, m_meId, m_parentId, m_noteName->text(), m_remark->toPlainText());
    } catch (const TRefusal& refused) {
        // A refusal keeps the dialog open with focus on the name, so it can be corrected.
        Msg::Warn(refused.Message(), QStringLiteral("提示"), m_dialog);
        m_noteName->setFocus();
        return;
    } catch (const TDbError& e) {
        // A database error is shown and the dialog stays open, with m_saved still false.
        Msg::Error(e.ShownText(), QStringLiteral("错误"), m_dialog);
        return;
    }
    m_saved = true;
    m_dialog->accept();
}

bool TTreeItemEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and keypad Enter both move focus to the remark and are consumed, so the line edit
        // never sees them; other keys pass on.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_remark->setFocus();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
