/*
 * Settles the day's fee records. On add, the dialog fills in the operator, today's date and the
 * totals TZqRjgl::Unsettled reports, including earlier unsettled days. Save refuses totals that
 * TZqRjgl::TotalsRefusal rejects. Otherwise it sends TZqRjgl::Settle a Settlement carrying the
 * totals the clerk saw. If the settlement fails, the totals are read again and redrawn when they
 * changed.
 */
#include "Tfrm_Rjgl.h"

#include "CableFormParts.h"
#include "DateFormats.h"
#include "FormWidgets.h"
#include "MessageSeam.h"
#include "TCommonWordMemo.h"
#include "TZqCzy.h"
#include "TZqDateEdit.h"

#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The title of the refusal warning.
const QString kHint = QStringLiteral("提示");

} // namespace

Tfrm_Rjgl::Tfrm_Rjgl(QWidget* parent) : TZqForm_Jb(parent)
{
    // The date is not editable, and the totals and clerk fields are read-only: the clerk can
    // change only the remark.
    m_date = DateField(this, QStringLiteral("RJ_DATEW"), false);
    m_hjje = NamedEdit(this, QStringLiteral("HJJEW"), QString(), true);
    m_hjcount = NamedEdit(this, QStringLiteral("HJCOUNTW"), QString(), true);
    m_jbr = NamedEdit(this, QStringLiteral("RJ_JBRW"), QString(), true);
    m_remark = PhraseMemo(this, QStringLiteral("REMARKW"), QStringLiteral("日结说明用语"));
    m_span = new QLabel(this);
    m_span->setObjectName(QStringLiteral("lbSpan"));
    m_save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    m_exit = NamedButton(this, QStringLiteral("btnExit"), QStringLiteral("退出[&C]"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("日结日期："), m_date);
    form->addRow(QStringLiteral("合计金额："), m_hjje);
    form->addRow(QStringLiteral("收费记录："), m_hjcount);
    form->addRow(QStringLiteral("收费日期："), m_span);
    form->addRow(QStringLiteral("经办人："), m_jbr);
    form->addRow(QStringLiteral("附加说明："), m_remark);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({m_save, m_exit}));

    connect(m_save, &QPushButton::clicked, this, &Tfrm_Rjgl::Save);
    connect(m_exit, &QPushButton::clicked, this, &TZqForm_Jb::CloseForm);
    FinishSetup();
}

Tfrm_Rjgl::~Tfrm_Rjgl() = default;

void Tfrm_Rjgl::FormShow()
{
    // The key is read before the add check, so an edited settlement keeps its own key.
    m_key = DataEntity()->KeyValue.toLongLong();
    if (FormAction() != raAdd)
        return;
    m_jbr->setText(CurrentOperatorName());
    m_date->SetDate(QDate::currentDate());
    // The totals on add are the unsettled records up to today.
    ShowTotals(TZqRjgl::Unsettled(QDate::currentDate()));
}

void Tfrm_Rjgl::ShowTotals(const TZqRjgl::Totals& totals)
{
    // m_shown is what Save checks and sends as expected, so it must always match what the fields
    // display.
    m_shown = totals;
    m_hjcount->setText(QString::number(totals.count));
    m_hjje->setText(totals.total.ToString());
    // The settlement also takes records of earlier days not settled yet: say which days.
    QString span;
    // For example, with first on the 3rd, last on the 5th and the date the 5th, the label shows
    // both dates joined by 至, followed by the note about earlier days. With first equal to last
    // and to the date, only the date is shown. An invalid first leaves the label empty.
    if (totals.first.isValid()) {
        span = DateFormats::DateText(totals.first);
        if (totals.last.isValid() && totals.last != totals.first)
            span += QStringLiteral(" 至 ") + DateFormats::DateText(totals.last);
        if (totals.first < m_date->Date())
            span += QStringLiteral("（含以前未日结的收费记录）");
    }
    m_span->setText(span);
}

void Tfrm_Rjgl::Save()
{
    const QString refusal = TZqRjgl::TotalsRefusal(m_shown);
    // A refusal shows a warning and saves nothing.
    if (!refusal.isEmpty()) {
        Msg::Warn(refusal, kHint, this);
        return;
    }
    TZqRjgl::Settlement value;
    value.id = m_key;
    value.day = m_date->Date();
    value.clerk = m_jbr->text();
    value.remark = m_remark->toPlainText();
    // The settlement carries the totals the clerk saw, for Settle to compare against.
    value.expected = m_shown;
    qint64 id = 0;
    if (SaveThrough([&] { id = TZqRjgl::Settle(value); })) {
        // Only a successful save stores the new key.
        DataEntity()->KeyValue = QString::number(id);
        return;
    }
    // Fees taken meanwhile: the clerk checks the new figures before saving again.
    const TZqRjgl::Totals now = TZqRjgl::Unsettled(value.day);
    // Changed totals are redrawn for the clerk to check, and the next save sends them as expected.
    // Unchanged totals stay as shown.
    if (now != m_shown)
        ShowTotals(now);
}
