/*
 * Records one approval opinion. TApprovalFields holds the approver, date and opinion controls
 * together with the approved object, which SetObject fills. Save builds a record from those
 * fields, then inserts it through TZqSpgl::Insert together with the extra writes. A database error
 * is shown and keeps the dialog open. A refusal is shown and closes the dialog unsaved. Success
 * stores the new key and accepts. RunSpManager runs the whole sequence modally and reports
 * Saved().
 */
#include "TfrmSpgl.h"

#include "CableFormParts.h"
#include "MessageSeam.h"
#include "TCommonWordMemo.h"
#include "TDbError.h"
#include "TZqDateEdit.h"
#include "TZqSpgl.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSpgl::TfrmSpgl(QWidget* parent) : TZqForm(parent)
{
    setWindowTitle(QStringLiteral("审批"));
    // The operators are offered; another approver's name can still be typed.
    m_fields.approver = OperatorCombo(this, QStringLiteral("SPRW"));
    // A typed approver name is limited to 10 characters.
    m_fields.approver->lineEdit()->setMaxLength(10);
    m_fields.date = new TZqDateEdit(this);
    m_fields.date->setObjectName(QStringLiteral("SP_DATEW"));
    // Without the checkbox the date can't be left out, and it starts at today.
    m_fields.date->SetShowCheckBox(false);
    m_fields.date->SetDate(QDate::currentDate());
    auto* opinion = new QGroupBox(QStringLiteral(" 审批意见： "), this);
    m_fields.opinion = PhraseMemo(opinion, QStringLiteral("SPYJW"), QStringLiteral("审批用语"));
    auto* opinionLayout = new QVBoxLayout(opinion);
    opinionLayout->addWidget(m_fields.opinion);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("审 批 人："), m_fields.approver);
    form->addRow(QStringLiteral("审批日期："), m_fields.date);
    m_save = new QPushButton(QStringLiteral("保存[&S]"), this);
    m_cancel = new QPushButton(QStringLiteral("取消[&C]"), this);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_save, QDialogButtonBox::ActionRole);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    connect(m_save, &QPushButton::clicked, this, &TfrmSpgl::Save);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Cleared on cancel, so Saved() is false after any cancel.
        m_saved = false;
        reject();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(opinion, 1);
    layout->addWidget(buttons);
    // The dialog keeps the size its layout needs.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FinishSetup();
}

TfrmSpgl::~TfrmSpgl() = default;

void TfrmSpgl::SetObject(const QString& spObj, const QString& objId, const QString& spcc)
{
    // These identify the approved object for the record Save builds; its SPGL_ID is filled only
    // after a successful save.
    m_fields.object.SP_OBJ = spObj;
    m_fields.object.OBJ_ID = objId;
    m_fields.object.SPCC = spcc;
}

void TfrmSpgl::Save()
{
    std::optional<TSpglRecord> record = m_fields.Record(this);
    // With no record built, nothing is written and the dialog stays open.
    if (!record)
        return;
    QString refusal;
    try {
        refusal = TZqSpgl::Insert(*record, m_alsoWrite);
    } catch (const TDbError& e) {
        Msg::Warn(QStringLiteral("对不起,数据保存失败!\n") + e.ShownText(), QStringLiteral("提示"), this);
        return;
    }
    if (!refusal.isEmpty()) {
        // The record changed since the dialog opened: typing again would not help.
        Msg::Warn(refusal, QStringLiteral("提示"), this);
        m_saved = false;
        reject();
        return;
    }
    // The object takes the record's SPGL_ID, and Saved() becomes true only on this path.
    m_fields.object.SPGL_ID = record->SPGL_ID;
    m_saved = true;
    accept();
}

bool RunSpManager(const QString& spObj, const QString& objId, const QString& spcc,
                  const TZqSpgl::AlsoWrite& alsoWrite)
{
    // A local modal dialog, so its result is read after Exec returns and before it is destroyed.
    TfrmSpgl dialog;
    dialog.SetObject(spObj, objId, spcc);
    dialog.SetAlsoWrite(alsoWrite);
    Msg::Exec(&dialog);
    return dialog.Saved();
}
