/*
 * The add-and-edit dialog of a goods record, run by the entity manager. FormShow fills the
 * supplier list, picks the row's supplier when editing and sets both dates to today when adding.
 * Save first runs the field checks. It then copies every widget into a TMaterialsOps::Goods and
 * hands that to SaveGoods through SaveRecord. Whether the record is new comes from FormAction, and
 * its key comes from the manager's KeyValue.
 */
#include "TfrmGoods.h"

#include "TMaterialsOps.h"

#include "CableFormParts.h"
#include "FormWidgets.h"
#include "TQcForms.h"

#include <QDate>
#include <QFormLayout>
#include <QVBoxLayout>

TfrmGoods::TfrmGoods(QWidget* parent) : TEntityManagerForm(parent)
{
    gNo = NamedEdit(this, QStringLiteral("gNoW"));
    gNAME = NamedEdit(this, QStringLiteral("gNAMEW"));
    // Type, use and place are chosen from named phrase lists, and the chosen text is what gets
    // saved.
    gType = ListCombo(this, QStringLiteral("gTypeW"), QStringLiteral("器材类型"));
    gModel = NamedEdit(this, QStringLiteral("gModelW"));
    gUse = ListCombo(this, QStringLiteral("gUseW"), QStringLiteral("器材用途"));
    // The supplier combo is created empty here; FormShow fills it each time the form is shown.
    cbGys = new QComboBox(this);
    cbGys->setObjectName(QStringLiteral("cbGys"));
    gPost = ListCombo(this, QStringLiteral("gPostW"), QStringLiteral("仓位"));
    In_Date = DateField(this, QStringLiteral("In_DateW"));
    Bx_Date = DateField(this, QStringLiteral("Bx_DateW"));
    Kc_Num = NamedEdit(this, QStringLiteral("Kc_NumW"));
    gPrice = NamedEdit(this, QStringLiteral("gPriceW"));
    gRemark = PhraseMemo(this, QStringLiteral("gRemarkW"), QStringLiteral("派工说明"));

    auto* form = new QFormLayout;
    AddRows(form, {{QStringLiteral("编    号："), gNo},
                   {QStringLiteral("名    称："), gNAME},
                   {QStringLiteral("类    型："), gType},
                   {QStringLiteral("规格型号："), gModel},
                   {QStringLiteral("用    途："), gUse},
                   {QStringLiteral("供 应 商："), cbGys},
                   {QStringLiteral("仓    位："), gPost},
                   {QStringLiteral("进货日期："), In_Date},
                   {QStringLiteral("保修日期："), Bx_Date},
                   {QStringLiteral("库    存："), Kc_Num},
                   {QStringLiteral("价    格："), gPrice},
                   {QStringLiteral("附加说明："), gRemark}});
    auto* save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    auto* cancel = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消[&E]"));
    connect(save, &QPushButton::clicked, this, &TfrmGoods::Save);
    connect(cancel, &QPushButton::clicked, this, &TEntityManagerForm::CloseForm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({save, cancel}));

    // The checks are keyed by GOODS_ID and cover the name field. Save stops when CheckValue fails,
    // before any field is gathered.
    m_checks = QcChecks(this, QStringLiteral("GOODS_ID"),
                        {{QStringLiteral("gNAME"), dtString, QStringLiteral("名称"), false}});
    setWindowTitle(QStringLiteral("器材管理"));
    setMinimumWidth(400);
    FinishSetup();
}

TfrmGoods::~TfrmGoods() = default;

void TfrmGoods::FormShow()
{
    FillSuppliers(cbGys);
    // The goods' supplier as the list row holds it; a new one has none yet.
    DataSet* list = EntityManager()->DataSet();
    // Only an edit with an open, non-empty list takes the row's GysId; an add, or an edit with no
    // row, shows supplier "0".
    const bool editing = FormAction() == faEdit && list && list->Active() && !list->IsEmpty();
    ShowSupplier(cbGys, editing ? list->Value(QStringLiteral("GysId")).toString() : QStringLiteral("0"));
    // The dates are preset only when adding; when editing they are not touched here.
    if (FormAction() == faAdd) {
        In_Date->SetDate(QDate::currentDate());
        Bx_Date->SetDate(QDate::currentDate());
    }
}

void TfrmGoods::Save()
{
    if (!m_checks->CheckValue())
        return;
    TMaterialsOps::Goods value;
    value.adding = FormAction() == faAdd;
    // When adding, the key is whatever the manager holds, which converts to 0 when it is empty or
    // not a number.
    value.id = EntityManager()->KeyValue.toLongLong();
    value.code = gNo->text();
    value.name = gNAME->text();
    value.kind = gType->currentText();
    value.model = gModel->text();
    value.use = gUse->currentText();
    value.place = gPost->currentText();
    value.inDate = In_Date->Date();
    value.warrantyDate = Bx_Date->Date();
    // The supplier id is read back from the combo's choice; a choice that is not a number converts
    // to 0.
    value.supplierId = ChosenSupplier(cbGys).toLongLong();
    // Stock and price are passed on as the typed text, so their parsing and checks happen in
    // SaveGoods.
    value.stock = Kc_Num->text();
    value.price = gPrice->text();
    value.remark = gRemark->toPlainText();
    SaveRecord(this, [&] { return TMaterialsOps::SaveGoods(value); });
}
