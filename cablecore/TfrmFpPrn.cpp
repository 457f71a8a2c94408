/*
 * A dialog that issues an invoice for the fee record on the entity manager's current list row.
 * FormShow fills the holder, the date and the amount from that row and from
 * TZqFpgl::OfferedAmount, and keeps the record's id and business word. Save gathers the fields
 * into a TZqFpgl::Invoice and issues it inside RunSave. On success it stores the new invoice id as
 * the manager's KeyValue and closes.
 */
#include "TfrmFpPrn.h"

#include "CableFormParts.h"
#include "DataSet.h"
#include "DateFormats.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "Money.h"
#include "TAmountCheck.h"
#include "TCommonWordMemo.h"
#include "TZqDateEdit.h"
#include "TZqFpgl.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kHint = QStringLiteral("提示");

} // namespace

TfrmFpPrn::TfrmFpPrn(QWidget* parent) : TEntityManagerForm(parent)
{
    m_fpNo = NamedEdit(this, QStringLiteral("FP_NOW"));
    m_fpNo->setMaxLength(30);
    m_kpje = NamedEdit(this, QStringLiteral("KPJEW"));
    m_cpr = NamedEdit(this, QStringLiteral("CPRW"));
    m_cpr->setMaxLength(50);
    m_kpDate = DateField(this, QStringLiteral("KP_DATEW"));
    m_remark = PhraseMemo(this, QStringLiteral("REMARKW"), QStringLiteral("打印发票备注用语"));
    m_save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    m_cancel = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消[&C]"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("发票编号："), m_fpNo);
    form->addRow(QStringLiteral("发票金额："), m_kpje);
    form->addRow(QStringLiteral("持 票 人："), m_cpr);
    form->addRow(QStringLiteral("经办日期："), m_kpDate);
    form->addRow(QStringLiteral("备    注："), m_remark);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({m_save, m_cancel}));

    connect(m_save, &QPushButton::clicked, this, &TfrmFpPrn::Save);
    connect(m_cancel, &QPushButton::clicked, this, &TEntityManagerForm::CloseForm);
    FinishSetup();
}

TfrmFpPrn::~TfrmFpPrn() = default;

void TfrmFpPrn::FormShow()
{
    EntityManager()->SetNumberEdit(nullptr);
    DataSet* list = EntityManager()->DataSet();
    // With no open row nothing is filled, and m_objId stays 0, which Save passes on as the fee
    // record.
    if (!list || !list->Active() || list->IsEmpty())
        return;
    m_objType = list->Value(QStringLiteral("Yw_Type")).toString();
    m_objId = list->Value(QStringLiteral("SFRECORD_ID")).toLongLong();
    // What the record received towards its fee: the change kept as prepayment is invoiced when
    // it pays a fee, not now.
    GuardedSlot([&] { m_kpje->setText(TZqFpgl::OfferedAmount(m_objId).ToString()); }, this);
    m_kpDate->SetDate(DateFormats::ParseDate(list->Value(QStringLiteral("SF_DATE")).toString()));
    m_cpr->setText(list->Value(QStringLiteral("YH_NAME")).toString());
}

void TfrmFpPrn::Save()
{
    TZqFpgl::Invoice value;
    value.id = EntityManager()->KeyValue.toLongLong();
    value.sfrecordId = m_objId;
    value.objType = m_objType;
    value.fpNo = m_fpNo->text();
    value.amount = m_kpje->text();
    // When the date field is unchecked, the invoice date keeps its default value.
    if (m_kpDate->Checked())
        value.date = m_kpDate->Date();
    value.holder = m_cpr->text();
    value.remark = m_remark->toPlainText();
    qint64 id = 0;
    // The amount text is parsed here only to choose the focus and to show the amount back; Issue
    // itself receives the raw text in value.amount.
    const std::optional<Money> amount = TAmountCheck::Exact(value.amount);
    if (!RunSave([&] { id = TZqFpgl::Issue(value); }, this)) {
        // When a save fails and the typed amount does not parse, the cursor goes back to the
        // amount field; other failures leave the focus where it was.
        if (!amount)
            m_kpje->setFocus();
        return;
    }
    // The new invoice's id becomes the manager's key value, so the caller can find the row that
    // was just written.
    EntityManager()->KeyValue = QString::number(id);
    // The amount is shown back in Money's own form, for example typed text "12.5" reads "12.50",
    // just before the dialog closes.
    m_kpje->setText(amount->ToString());
    accept();
}
