/*
 * Edits one fee item: the name, the receivable amount, the reduction amount and a unit. SetItem
 * fills the controls from an item, and the item is kept in m_item. Save passes the typed texts and
 * m_item to TZqDezuSfxm::CheckItem. A non-empty reason is shown and keeps the dialog open; an
 * empty one accepts, after which the caller reads Item().
 */
#include "TfrmSfxm_Add.h"

#include "ControlHelpers.h"
#include "ControlProps.h"
#include "MessageSeam.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSfxm_Add::TfrmSfxm_Add(QWidget* parent) : TZqForm(parent)
{
    setWindowTitle(QStringLiteral("收费项目"));
    m_name = new QComboBox(this);
    m_name->setObjectName(QStringLiteral("SFXM_SFJJW"));
    // Editable, so a name not in the list can be typed, up to 30 characters.
    m_name->setEditable(true);
    m_name->lineEdit()->setMaxLength(30);
    ControlProps::SetHint(m_name, QStringLiteral("车型"));
    m_ysje = new QLineEdit(this);
    m_ysje->setObjectName(QStringLiteral("YSJEW"));
    // The reduction starts at "0", matching what SetItem gives a new item.
    m_jmje = new QLineEdit(QStringLiteral("0"), this);
    m_jmje->setObjectName(QStringLiteral("JMJEW"));
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("cbJjdw"));
    ControlProps::SetHint(m_unit, QStringLiteral("计量单位"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("收费项目："), m_name);
    form->addRow(QStringLiteral("应收金额："), m_ysje);
    form->addRow(QStringLiteral("减免金额："), m_jmje);
    form->addRow(QStringLiteral("计量单位："), m_unit);

    m_save = new QPushButton(QStringLiteral("保存[&S]"), this);
    m_cancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_save, QDialogButtonBox::ActionRole);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    connect(m_save, &QPushButton::clicked, this, &TfrmSfxm_Add::Save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Runs after all the combos exist, so each named combo can receive its items.
    SetComboboxItems(this);
    FinishSetup();
}

TfrmSfxm_Add::~TfrmSfxm_Add() = default;

void TfrmSfxm_Add::SetItem(const TSfxmItem& item, bool isNew)
{
    m_item = item;
    m_name->setCurrentText(item.SFXM_SFJJ);
    // A new item starts with an empty receivable and a reduction of "0"; an existing one shows its
    // stored amounts. The name is taken from the item in both cases.
    m_ysje->setText(isNew ? QString() : item.YSJE.ToString());
    m_jmje->setText(isNew ? QStringLiteral("0") : item.JMJE.ToString());
}

void TfrmSfxm_Add::Save()
{
    const QString why =
        TZqDezuSfxm::CheckItem(m_name->currentText(), m_ysje->text(), m_jmje->text(), &m_item);
    // An empty reason means the item passed the check.
    if (!why.isEmpty()) {
        Msg::Warn(why, QStringLiteral("提示"), this);
        return;
    }
    accept();
}
