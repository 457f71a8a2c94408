/*
 * Builds the entry dialog for one fee item and turns its inputs into a TFeeStandards::FeeItem,
 * which is saved through the base form. The constructor gives each child widget an object name.
 * Save later finds the combo boxes, the remark edit and the check boxes again by those names, so a
 * name changed in one place breaks the lookup in the other. FormShow rewrites the amount in its
 * parsed form when it parses.
 */
#include "TfrmSfbz_Add.h"

#include "ControlProps.h"
#include "TFeeStandards.h"
#include "TJbDialogButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// A combo box of an option list; other texts may be typed.
QComboBox* optionBox(QWidget* parent, const QString& name, const QString& list)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // The name of the option list goes to the box as its hint through ControlProps, and the box
    // stays editable so a value outside the list can still be typed.
    ControlProps::SetHint(box, list);
    return box;
}

} // namespace

TfrmSfbz_Add::TfrmSfbz_Add(QWidget* parent) : TZqForm_Jb(parent)
{
    m_name = NamedEdit(this, QStringLiteral("XMMCW"));
    m_name->setMaxLength(30);
    m_amount = NamedEdit(this, QStringLiteral("SFBZW"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("项目名称："), m_name);
    form->addRow(QStringLiteral("项目类别："),
                 optionBox(this, QStringLiteral("LBW"), QStringLiteral("项目类别")));
    form->addRow(QStringLiteral("收费标准："), m_amount);
    form->addRow(QStringLiteral("计价单位："),
                 optionBox(this, QStringLiteral("JJDWW"), QStringLiteral("计价单位")));
    form->addRow(QStringLiteral("附加说明："), NamedEdit(this, QStringLiteral("REMARKW")));
    auto* flags = new QHBoxLayout;
    flags->addWidget(CheckedBox(this, QStringLiteral("USE_FLAGW"), QStringLiteral("正常使用")));
    flags->addWidget(CheckedBox(this, QStringLiteral("IS_QFYHLBW"), QStringLiteral("区分用户类别")));
    flags->addWidget(CheckedBox(this, QStringLiteral("JS_FLAGW"), QStringLiteral("公式计算")));
    // The three flags share one row with an empty label.
    form->addRow(QString(), flags);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // Save is handed to the dialog buttons as their confirm action.
    layout->addLayout(JbDialogButtons(this, [this] { Save(); }));
    FinishSetup();
}

TfrmSfbz_Add::~TfrmSfbz_Add() = default;

void TfrmSfbz_Add::FormShow()
{
    // Text that parses is shown again in the form ToString gives, and text that does not parse is
    // left as typed.
    if (const auto amount = TFeeStandards::ParseAmount(m_amount->text()))
        m_amount->setText(amount->ToString());
}

void TfrmSfbz_Add::Save()
{
    const auto checked = [this](const char* name) {
        return findChild<QCheckBox*>(QLatin1String(name))->isChecked();
    };
    // Any action other than raAdd is saved as a change to the row whose key the data entity holds,
    // read as a 64-bit integer.
    const TFeeStandards::FeeItem value{FormAction() == raAdd,
                                       DataEntity()->KeyValue.toLongLong(),
                                       m_name->text(),
                                       findChild<QComboBox*>(QStringLiteral("LBW"))->currentText(),
                                       m_amount->text(),
                                       findChild<QComboBox*>(QStringLiteral("JJDWW"))->currentText(),
                                       findChild<QLineEdit*>(QStringLiteral("REMARKW"))->text(),
                                       checked("USE_FLAGW"),
                                       checked("IS_QFYHLBW"),
                                       checked("JS_FLAGW")};
    // The lambda captures value by reference, so SaveThrough must run it before Save returns.
    SaveThrough([&] { TFeeStandards::SaveSfbz(value); });
}
