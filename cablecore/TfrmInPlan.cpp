/*
 * Implements the purchase application dialog on two stacked pages: the application at index 0 and
 * the approval at index 1. The page shown is chosen by the entity manager's Parameter. Each page
 * has its own check generator in m_checks, indexed by the same page number, so Save validates only
 * the fields of the page being shown. On show, new records get today's application date and an
 * unchecked approval date, and the approval page sets its own date and approver. Save writes
 * either the approval through ApprovePlan or the application through SavePlan, and shows the
 * number that SavePlan returns.
 */
#include "TfrmInPlan.h"

#include "CableFormParts.h"
#include "DataSet.h"
#include "FormWidgets.h"
#include "TMaterialsOps.h"
#include "TQcForms.h"
#include "TZqCzy.h"

#include <QDate>
#include <QFormLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

TfrmInPlan::TfrmInPlan(QWidget* parent) : TEntityManagerForm(parent)
{
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(ApplicationPage());
    m_pages->addWidget(ApprovalPage());

    auto* save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    auto* cancel = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消[&E]"));
    connect(save, &QPushButton::clicked, this, &TfrmInPlan::Save);
    connect(cancel, &QPushButton::clicked, this, &TEntityManagerForm::CloseForm);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(ButtonRow({save, cancel}));

    const QString key = QStringLiteral("BuyPlan_ID");
    // The order of m_checks must match the page order. Index 0 checks the goods name, quantity and
    // applicant; index 1 checks the approval opinion. Page() indexes this array.
    m_checks = {QcChecks(this, key,
                         {{QStringLiteral("GoodsName"), dtString, QStringLiteral("器材名称"), false},
                          {QStringLiteral("NUM"), dtNumber, QStringLiteral("数量"), false},
                          {QStringLiteral("SQR"), dtString, QStringLiteral("申请人"), false}}),
                QcChecks(this, key, {{QStringLiteral("SPYJ"), dtString, QStringLiteral("审批意见"), false}})};
    setWindowTitle(QStringLiteral("采购申请管理"));
    setMinimumWidth(400);
    FinishSetup();
}

TfrmInPlan::~TfrmInPlan() = default;

QWidget* TfrmInPlan::ApplicationPage()
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("申请采购资料 "));
    PlanBh = NamedEdit(page, QStringLiteral("PlanBhW"), QString(), true);
    GoodsNo = NamedEdit(page, QStringLiteral("GoodsNoW"));
    GoodsName = NamedEdit(page, QStringLiteral("GoodsNameW"));
    Xh = NamedEdit(page, QStringLiteral("XhW"));
    NUM = NamedEdit(page, QStringLiteral("NUMW"));
    SQR = TypedCombo(page, QStringLiteral("SQRW"));
    SQBM = TypedCombo(page, QStringLiteral("SQBMW"));
    SQ_DATE = DateField(page, QStringLiteral("SQ_DATEW"));
    BUY_REMARK = PhraseMemo(page, QStringLiteral("BUY_REMARKW"), QStringLiteral("采购申请说明"));
    auto* form = new QFormLayout(page);
    AddRows(form, {{QStringLiteral("申请编号："), PlanBh},
                   {QStringLiteral("器材编号："), GoodsNo},
                   {QStringLiteral("器材名称："), GoodsName},
                   {QStringLiteral("型    号："), Xh},
                   {QStringLiteral("数    量："), NUM},
                   {QStringLiteral("申 请 人："), SQR},
                   {QStringLiteral("申请部门："), SQBM},
                   {QStringLiteral("申请日期："), SQ_DATE},
                   {QStringLiteral("申请说明："), BUY_REMARK}});
    return page;
}

QWidget* TfrmInPlan::ApprovalPage()
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("审批采购资料 "));
    SPR = TypedCombo(page, QStringLiteral("SPRW"));
    SP_DATE = DateField(page, QStringLiteral("SP_DATEW"));
    SPYJ = PhraseMemo(page, QStringLiteral("SPYJW"), QStringLiteral("审批意见"));
    auto* form = new QFormLayout(page);
    AddRows(form, {{QStringLiteral("审 批 人："), SPR},
                   {QStringLiteral("审批日期："), SP_DATE},
                   {QStringLiteral("审批意见："), SPYJ}});
    return page;
}

int TfrmInPlan::Page() const
{
    // Without a manager the page is 0. Parameter values outside 0..1 are clamped, so 5 gives the
    // approval page and -1 gives the application page.
    const int page = EntityManager() ? EntityManager()->Parameter.toInt() : 0;
    return qBound(0, page, 1);
}

void TfrmInPlan::FormShow()
{
    const int page = Page();
    m_pages->setCurrentIndex(page);
    EntityManager()->SetNumberEdit(PlanBh);
    if (FormAction() == faAdd) {
        SQ_DATE->SetDate(QDate::currentDate());
        SP_DATE->SetChecked(false); // not approved yet: no approval date
    }
    // On page 1 this overrides the date set above, so the approval is always dated today.
    if (page == 1) {
        // The approval is dated and signed now, by the operator unless another is named.
        SP_DATE->SetDate(QDate::currentDate());
        if (SPR->currentText().trimmed().isEmpty())
            SPR->setEditText(CurrentOperatorName());
    }
}

void TfrmInPlan::Save()
{
    // Page() is read again here, so the checks match the page that is shown.
    if (!m_checks[Page()]->CheckValue())
        return;
    TEntityManager* manager = EntityManager();
    const qint64 id = manager->KeyValue.toLongLong();
    // An approval writes only the approver, date and opinion under the existing id. The callable
    // returns that same id.
    if (Page() == 1) {
        const TMaterialsOps::PlanApproval value{id, SPR->currentText(), SP_DATE->Date(), SPYJ->toPlainText()};
        SaveRecord(this, [&] {
            TMaterialsOps::ApprovePlan(value);
            return id;
        });
        return;
    }
    TMaterialsOps::PlanApplication value;
    value.adding = FormAction() == faAdd;
    value.id = id;
    // The manager's number flag is passed along with the application to SavePlan.
    value.numberFlag = manager->NumberFlag;
    value.goodsNo = GoodsNo->text();
    value.goodsName = GoodsName->text();
    value.model = Xh->text();
    value.quantity = NUM->text();
    value.applicant = SQR->currentText();
    value.department = SQBM->currentText();
    value.date = SQ_DATE->Date();
    value.remark = BUY_REMARK->toPlainText();
    SaveRecord(this, [&] {
        const TMaterialsOps::PlanSaved saved = TMaterialsOps::SavePlan(value);
        // Only a non-empty number is shown, so PlanBh keeps its text when SavePlan returns none.
        if (!saved.number.isEmpty())
            PlanBh->setText(saved.number);
        // SavePlan's id is what SaveRecord receives.
        return saved.id;
    });
}
