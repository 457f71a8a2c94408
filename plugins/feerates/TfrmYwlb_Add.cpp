/*
 * Builds the entry dialog for one business type and saves it as a TFeeStandards::BusinessType
 * through the base form. Save finds the remark edit and both check boxes by the object names the
 * constructor gives them, so those names must match in both places.
 */
#include "TfrmYwlb_Add.h"

#include "TFeeStandards.h"
#include "TJbDialogButtons.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmYwlb_Add::TfrmYwlb_Add(QWidget* parent) : TZqForm_Jb(parent)
{
    m_name = NamedEdit(this, QStringLiteral("YWLBW"));
    m_name->setMaxLength(20);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("业务类别："), m_name);
    form->addRow(QStringLiteral("附加说明："), NamedEdit(this, QStringLiteral("REMARKW")));
    form->addRow(QString(), CheckedBox(this, QStringLiteral("USE_FLAGW"), QStringLiteral("该类别正常使用")));
    form->addRow(QString(),
                 CheckedBox(this, QStringLiteral("IS_FYQFYHLBW"), QStringLiteral("收费区分用户类别")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(JbDialogButtons(this, [this] { Save(); }));
    FinishSetup();
}

TfrmYwlb_Add::~TfrmYwlb_Add() = default;

void TfrmYwlb_Add::Save()
{
    // The add flag is FormAction() == raAdd, so any other action saves as an edit of the row whose
    // key the data entity holds.
    const TFeeStandards::BusinessType value{
        FormAction() == raAdd,
        DataEntity()->KeyValue.toLongLong(),
        m_name->text(),
        findChild<QLineEdit*>(QStringLiteral("REMARKW"))->text(),
        findChild<QCheckBox*>(QStringLiteral("USE_FLAGW"))->isChecked(),
        findChild<QCheckBox*>(QStringLiteral("IS_FYQFYHLBW"))->isChecked()};
    // The lambda captures value by reference, so SaveThrough must run it before Save returns.
    SaveThrough([&] { TFeeStandards::SaveYwlb(value); });
}
