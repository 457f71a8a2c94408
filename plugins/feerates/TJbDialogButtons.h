#pragma once

#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "TFeeStandards.h"
#include "TZqForm_Jb.h"

#include <QCheckBox>
#include <QHBoxLayout>

#include <functional>

// The "保存[&S]" and "取消[&E]" row of the module's entity dialogs.
inline QHBoxLayout* JbDialogButtons(TZqForm_Jb* form, const std::function<void()>& save)
{
    QPushButton* saveButton = NamedButton(form, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    QPushButton* cancelButton = NamedButton(form, QStringLiteral("btnCancel"), QStringLiteral("取消[&E]"));
    QObject::connect(saveButton, &QPushButton::clicked, form, [form, save] { GuardedSlot(save, form); });
    QObject::connect(cancelButton, &QPushButton::clicked, form, [form] { form->CloseForm(); });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(saveButton);
    row->addWidget(cancelButton);
    return row;
}

// A flag check box of the dialogs, checked at first.
inline QCheckBox* CheckedBox(QWidget* parent, const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(true);
    return box;
}

// The amount typed in `edit` as whole fen, written back with two decimals; nothing after a
// message (and the focus in the edit) when it is no amount or negative.
inline std::optional<Money> AmountOf(QLineEdit* edit, const QString& caption, QWidget* parent)
{
    const std::optional<Money> amount = TFeeStandards::ParseAmount(edit->text());
    if (!amount) {
        Msg::Warn(TFeeStandards::AmountMessage(caption), QStringLiteral("提示"), parent);
        edit->setFocus();
        return std::nullopt;
    }
    edit->setText(amount->ToString());
    return amount;
}
