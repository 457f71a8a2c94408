#include "TfrmWlxlgl.h"

#include "CableFormParts.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "TCommonWordMemo.h"
#include "TLineJobOps.h"
#include "TZqDateEdit.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

TfrmWlxlgl::TfrmWlxlgl(QWidget* parent) : TEntityManagerForm(parent)
{
    CLBH = NamedEdit(this, QStringLiteral("CLBHW"), QString(), true);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("处理编号："), this));
    header->addWidget(CLBH);
    header->addStretch();

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(DispatchPage());
    const TStepNote back = AddStepNotePage(m_pages, QStringLiteral(" 回单确认 "), QStringLiteral("HD"),
                                           QStringLiteral("回单"), QStringLiteral("施工人"));
    HD_REMARK = back.remark;
    HDR = back.person;
    HD_DATE = back.date;

    m_save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    m_cancel = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消[&E]"));
    connect(m_save, &QPushButton::clicked, this, &TfrmWlxlgl::Save);
    connect(m_cancel, &QPushButton::clicked, this, &TEntityManagerForm::CloseForm);
    StepDialogLayout(this, header, m_pages, {m_save, m_cancel});

    const QString key = QStringLiteral("WLXLGL_ID");
    m_checks = {RequiredFields(this, key,
                               {{QStringLiteral("CLR"), QStringLiteral("处理经办人")},
                                {QStringLiteral("PGR"), QStringLiteral("派工人")}}),
                RequiredFields(this, key,
                               {{QStringLiteral("HD_REMARK"), QStringLiteral("回单说明")},
                                {QStringLiteral("HDR"), QStringLiteral("回单人")}})};
    FinishSetup();
}

TfrmWlxlgl::~TfrmWlxlgl() = default;

QWidget* TfrmWlxlgl::DispatchPage()
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("派工资料 "));
    YW_TYPE = ListCombo(page, QStringLiteral("YW_TYPEW"), QStringLiteral("处理类型"));
    CLDZ = TypedCombo(page, QStringLiteral("CLDZW"));
    CLR = ListCombo(page, QStringLiteral("CLRW"), QStringLiteral("施工人"));
    PGR = OperatorCombo(page, QStringLiteral("PGRW"));
    PG_DATE = DateField(page, QStringLiteral("PG_DATEW"));
    PG_REMARK = PhraseMemo(page, QStringLiteral("PG_REMARKW"), QStringLiteral("派工说明"));
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("处理类型："), YW_TYPE);
    form->addRow(QStringLiteral("处理地址："), CLDZ);
    form->addRow(QStringLiteral("处　理 人："), CLR);
    form->addRow(QStringLiteral("派 工 人："), PGR);
    form->addRow(QStringLiteral("派工日期："), PG_DATE);
    form->addRow(QStringLiteral("处理说明："), PG_REMARK);
    return page;
}

TLineJobState TfrmWlxlgl::Step() const
{
    // The module's step ("0", "1") comes as text.
    const int step = EntityManager() ? EntityManager()->Parameter.toInt() : 0;
    return static_cast<TLineJobState>(
        qBound(int(TLineJobState::Dispatched), step, int(TLineJobState::Returned)));
}

void TfrmWlxlgl::FormShow()
{
    const TLineJobState step = Step();
    m_pages->setCurrentIndex(int(step));
    EntityManager()->SetNumberEdit(CLBH);
    if (FormAction() == faAdd) {
        PG_DATE->SetDate(QDate::currentDate());
        HD_DATE->SetDate(QDate::currentDate());
    } else if (step == TLineJobState::Returned && (!HD_DATE->Checked() || !HD_DATE->Date().isValid())) {
        // A return not confirmed before has no date yet: today is the usual one.
        HD_DATE->SetDate(QDate::currentDate());
    }
}

void TfrmWlxlgl::Save()
{
    if (!m_checks[int(Step())]->CheckValue())
        return;
    const auto date = [](const TZqDateEdit* edit) { return edit->Checked() ? edit->Date() : QDate(); };
    TLineJobOps::Job job;
    job.adding = FormAction() == faAdd;
    job.id = EntityManager()->KeyValue.toLongLong();
    job.step = Step();
    job.numberFlag = EntityManager()->NumberFlag;
    job.type = YW_TYPE->currentText();
    job.place = CLDZ->currentText();
    job.handler = CLR->currentText();
    job.dispatcher = PGR->currentText();
    job.dispatchDate = date(PG_DATE);
    job.dispatchRemark = PG_REMARK->toPlainText();
    job.returnRemark = HD_REMARK->toPlainText();
    job.returnedBy = HDR->currentText();
    job.returnDate = date(HD_DATE);
    TLineJobOps::Saved saved;
    if (!RunSave([&] { saved = TLineJobOps::Save(job); }, this))
        return;
    EntityManager()->KeyValue = QString::number(saved.id);
    if (job.adding)
        CLBH->setText(saved.number);
    accept();
}
