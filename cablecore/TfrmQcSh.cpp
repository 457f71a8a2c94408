/*
 * Runs the audit of one materials document. A TSQLGenerator in modify mode binds SPR, SP_DATE and
 * SPYJ of the kind's head table to their controls. Prepare shows the list's current row and then
 * replaces the date with today, and the approver with the current operator when there is one. Save
 * requires an opinion, passes a TQcAudit to TQcDocOps::Audit inside RunSave, and on success
 * reopens the list on the document and accepts.
 */
#include "TfrmQcSh.h"

#include "CableFormParts.h"
#include "ControlHelpers.h"
#include "DataSet.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "TQcForms.h"
#include "TZqCzy.h"

#include <QDate>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// m_kind is a reference, so the kind must outlive the dialog; the subclasses pass the kinds from
// TQcDocKind::StockIn() and StockOut().
TfrmQcSh::TfrmQcSh(const TQcDocKind& kind, const QString& title, QWidget* parent)
    : TZqForm(parent), m_kind(kind)
{
    SPR = TypedCombo(this, QStringLiteral("SPRW"));
    SPR->lineEdit()->setMaxLength(50);
    SP_DATE = DateField(this, QStringLiteral("SP_DATEW"));
    SPYJ = PhraseMemo(this, QStringLiteral("SPYJW"), QStringLiteral("审批意见"));
    auto* form = new QFormLayout;
    AddRows(form, {{QStringLiteral("审 批 人："), SPR},
                   {QStringLiteral("审批日期："), SP_DATE},
                   {QStringLiteral("审批意见："), SPYJ}});
    auto* save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    auto* quit = NamedButton(this, QStringLiteral("btnQuit"), QStringLiteral("退出[&C]"));
    connect(save, &QPushButton::clicked, this, &TfrmQcSh::Save);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({save, quit}));

    m_audit = new TSQLGenerator(this);
    m_audit->SetTableName(kind.headTable);
    m_audit->SetUpdateKind(ukModify);
    m_audit->Columns().Add(QStringLiteral("SPR"), dtString);
    m_audit->Columns().Add(QStringLiteral("SP_DATE"), dtDate);
    m_audit->Columns().Add(QStringLiteral("SPYJ"), dtString);
    m_audit->SetAllControl();
    // The opinion check that Save runs before anything is written.
    m_checks =
        QcChecks(this, kind.headKey, {{QStringLiteral("SPYJ"), dtString, QStringLiteral("审批意见"), false}});
    setWindowTitle(title);
    setMinimumWidth(400);
    FinishSetup();
}

TfrmQcSh::~TfrmQcSh() = default;

bool TfrmQcSh::Prepare(DataSet* list)
{
    m_list = list;
    try {
        SetComboboxItems(this);
        m_audit->SetDataSet(list);
        m_audit->ToControl();
        // The key is 0 when there is no list, when it is closed, or when it is empty.
        m_key = list && list->Active() && !list->IsEmpty() ? list->Value(m_kind.headKey).toLongLong() : 0;
    } catch (const std::exception& e) {
        Msg::Error(ErrorText(e));
        return false;
    }
    // Runs after ToControl, so today's date and the current operator replace the loaded values;
    // with no CurCzy the loaded approver stays.
    SP_DATE->SetDate(QDate::currentDate());
    if (CurCzy)
        SPR->setEditText(CurCzy->CzyName());
    return true;
}

void TfrmQcSh::Save()
{
    if (!m_checks->CheckValue())
        return;
    const TQcAudit value{m_key, SPR->currentText(), SP_DATE->Date(), SPYJ->toPlainText()};
    if (!RunSave([&] { TQcDocOps::Audit(m_kind, value); }, this)) {
        // A failed audit keeps the dialog open; CloseWhenGone gets the list, kind and document
        // key.
        CloseWhenGone(this, m_list, m_kind, value.id);
        return;
    }
    if (m_list)
        GuardedSlot([this] { ReopenOn(m_list, m_kind.headKey, m_key); });
    accept();
}

TfrmInSh::TfrmInSh(QWidget* parent) : TfrmQcSh(TQcDocKind::StockIn(), QStringLiteral("入库审核"), parent) {}

TfrmOutSh::TfrmOutSh(QWidget* parent) : TfrmQcSh(TQcDocKind::StockOut(), QStringLiteral("审核"), parent) {}
