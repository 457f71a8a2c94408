/*
 * Helpers that walk all widgets below a form. They fill option-list combo boxes from an ini file,
 * put one text into the edit boxes, and tag text-entry controls with an input method name. Hint
 * and tag are read through ControlProps, and isInnerEdit keeps the line edit inside a combo or
 * spin box from being handled as a control of its own.
 */
#include "ControlHelpers.h"

#include "ControlProps.h"
#include "TIniFile.h"
#include "TUtils.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The line edit inside a combo or spin box belongs to that control, not to the form.
bool isInnerEdit(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    return qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent);
}

} // namespace

void SetComboboxItems(QObject* owner)
{
    if (!owner)
        return;
    // The ini file is opened once per call and shared by every combo box below owner.
    const TIniFile ini(TUtils::ResolvePath(QStringLiteral("Config/OptionList.ini")));
    const QList<QComboBox*> combos = owner->findChildren<QComboBox*>();
    for (QComboBox* combo : combos) {
        const QString hint = ControlProps::Hint(combo);
        if (hint.isEmpty())
            continue;
        combo->setToolTip(hint);
        // The text is saved before clear() empties it, so that an editable combo box can get it
        // back.
        const QString oldText = combo->currentText();
        combo->clear();
        combo->addItems(ini.ReadSection(hint));
        // Tag 8 selects the first item and skips restoring the old text; with an empty list the
        // combo falls through to having no selection.
        if (ControlProps::Tag(combo) == 8 && combo->count() > 0) {
            combo->setCurrentIndex(0);
            continue;
        }
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(oldText);
    }
}

void SetWinControlText(bool enable, const QString& text, QWidget* parent)
{
    if (!enable || !parent)
        return;
    const QList<QWidget*> children = parent->findChildren<QWidget*>();
    for (QWidget* child : children) {
        // Inner edits are skipped because an editable combo box gets the text through setEditText;
        // non-editable combo boxes and spin boxes are left alone.
        if (auto* edit = qobject_cast<QLineEdit*>(child); edit && !isInnerEdit(edit))
            edit->setText(text);
        else if (auto* combo = qobject_cast<QComboBox*>(child); combo && combo->isEditable())
            combo->setEditText(text);
    }
}

void SetImeName(bool enable, const QString& name, QWidget* parent)
{
    if (!enable || !parent)
        return;
    const QList<QWidget*> children = parent->findChildren<QWidget*>();
    for (QWidget* child : children) {
        // Every combo box is marked, editable or not, while a spin box and its inner edit are not.
        const bool entry = (qobject_cast<QLineEdit*>(child) && !isInnerEdit(child)) ||
                           qobject_cast<QComboBox*>(child) || qobject_cast<QPlainTextEdit*>(child) ||
                           qobject_cast<QTextEdit*>(child);
        if (entry)
            child->setProperty("ImeName", name);
    }
}
