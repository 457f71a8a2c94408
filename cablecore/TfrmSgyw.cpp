/*
 * Runs one step of a construction order on a stacked page: dispatch, return or acceptance. The
 * page index, the required-field check and the date edit all share one index, taken from the step
 * the framework passes as CsTmp. FormShow selects the page, reads the order key and gives the
 * step's date today's value when it has none. Save checks only that step's fields and calls the
 * matching TOrderOps operation inside SaveThrough.
 */
#include "TfrmSgyw.h"

#include "CableFormParts.h"
#include "FormWidgets.h"
#include "TOrderOps.h"
#include "TSQLGenerator.h"

#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

TfrmSgyw::TfrmSgyw(QWidget* parent) : TZqForm_Jb(parent)
{
    SG_NO = NamedEdit(this, QStringLiteral("SG_NOW"), QString(), true);
    SGLX = NamedEdit(this, QStringLiteral("SGLXW"), QString(), true);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("施工编号："), this));
    header->addWidget(SG_NO);
    header->addWidget(new QLabel(QStringLiteral("施工类型："), this));
    header->addWidget(SGLX);

    // Pages are added in the order dispatch, return, acceptance; StepIndex, m_checks and m_dates
    // must keep that same order.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(DispatchPage());
    const TStepNote back = AddStepNotePage(m_pages, QStringLiteral(" 回单确认 "), QStringLiteral("HD"),
                                           QStringLiteral("回单"), QStringLiteral("施工人"));
    HD_REMARK = back.remark;
    HDR = back.person;
    HD_DATE = back.date;
    const TStepNote accepted = AddStepNotePage(m_pages, QStringLiteral(" 验收确认 "), QStringLiteral("YS"),
                                               QStringLiteral("验收"), QStringLiteral("验收人"));
    YS_REMARK = accepted.remark;
    YSR = accepted.person;
    YS_DATE = accepted.date;
    // PG_DATE already exists here because DispatchPage ran first.
    m_dates = {PG_DATE, HD_DATE, YS_DATE};

    m_save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    m_cancel = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消[&E]"));
    connect(m_save, &QPushButton::clicked, this, &TfrmSgyw::Save);
    connect(m_cancel, &QPushButton::clicked, this, &TZqForm_Jb::CloseForm);
    StepDialogLayout(this, header, m_pages, {m_save, m_cancel});

    const QString key = QStringLiteral("SGGL_ID");
    // Three check groups keyed on SGGL_ID, in page order, so m_checks[StepIndex()] covers only the
    // shown step.
    m_checks = {RequiredFields(this, key,
                               {{QStringLiteral("SGR"), QStringLiteral("施工人")},
                                {QStringLiteral("PGJBR"), QStringLiteral("派工人")}}),
                RequiredFields(this, key,
                               {{QStringLiteral("HD_REMARK"), QStringLiteral("回单说明")},
                                {QStringLiteral("HDR"), QStringLiteral("回单人")}}),
                RequiredFields(this, key,
                               {{QStringLiteral("YS_REMARK"), QStringLiteral("验收说明")},
                                {QStringLiteral("YSR"), QStringLiteral("验收人")}})};
    FinishSetup();
}

TfrmSgyw::~TfrmSgyw() = default;

QWidget* TfrmSgyw::DispatchPage()
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral(" 派工资料 "));
    SG_TEAM = ListCombo(page, QStringLiteral("SG_TEAMW"), QStringLiteral("施工团队"));
    SGR = ListCombo(page, QStringLiteral("SGRW"), QStringLiteral("施工人"));
    PGJBR = OperatorCombo(page, QStringLiteral("PGJBRW"));
    PG_DATE = DateField(page, QStringLiteral("PG_DATEW"));
    SG_REMARK = PhraseMemo(page, QStringLiteral("SG_REMARKW"), QStringLiteral("派工说明"));
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("施工团队："), SG_TEAM);
    form->addRow(QStringLiteral("施 工 人："), SGR);
    form->addRow(QStringLiteral("派 工 人："), PGJBR);
    form->addRow(QStringLiteral("派工日期："), PG_DATE);
    form->addRow(QStringLiteral("派工说明："), SG_REMARK);
    return page;
}

TYwActionType_Sggl TfrmSgyw::Step() const
{
    using S = TYwActionType_Sggl;
    // The module's step ("1" to "3") comes as text.
    const int step = DataEntity() ? DataEntity()->CsTmp.toInt() : int(S::DSG_SG);
    // qBound keeps the step in range: a value above WC becomes WC, and one below DSG_SG becomes
    // DSG_SG.
    return static_cast<S>(qBound(int(S::DSG_SG), step, int(S::WC)));
}

int TfrmSgyw::StepIndex() const
{
    // The offset from DSG_SG: 0 for dispatch, and so on in enum order. Because Step is bounded, it
    // stays within WC minus DSG_SG.
    return int(Step()) - int(TYwActionType_Sggl::DSG_SG);
}

void TfrmSgyw::FormShow()
{
    const int index = StepIndex();
    m_pages->setCurrentIndex(index);
    // The key is read once here and used by Save.
    m_order = DataEntity()->KeyValue.toLongLong();
    // A step not taken before has no date yet: today is the usual one.
    if (!m_dates[index]->Date().isValid() || !m_dates[index]->Checked())
        m_dates[index]->SetDate(QDate::currentDate());
}

void TfrmSgyw::Save()
{
    // Only the current step's required fields are checked; the other pages may be blank.
    if (!m_checks[StepIndex()]->CheckValue())
        return;
    const TYwActionType_Sggl step = Step();
    // The step and key are copied before the save lambda, so it uses the values as they were at
    // the click.
    const qint64 order = m_order;
    SaveThrough([&] {
        // Dispatch sends every dispatch field. Return sends empty strings in two positions. Any
        // other step is acceptance, sent with 0 and true.
        if (step == TYwActionType_Sggl::DSG_SG)
            TOrderOps::Dispatch({order, PG_DATE->Date(), SG_TEAM->currentText(), SGR->currentText(),
                                 PGJBR->currentText(), SG_REMARK->toPlainText()});
        else if (step == TYwActionType_Sggl::DYS_SG)
            TOrderOps::Return(
                {order, HD_DATE->Date(), QString(), HDR->currentText(), QString(), HD_REMARK->toPlainText()});
        else // an accepted order's page saved again corrects what its acceptance recorded
            TOrderOps::Accept(
                {order, 0, YS_DATE->Date(), YSR->currentText(), YS_REMARK->toPlainText(), QString()}, true);
    });
}
