/*
 * Implements the stock-out documents. TfrmLlMain is the requisition form, and TfrmOutMain reuses
 * its head and lines with other captions plus a business-type combo. Both give TfrmQcDoc the head
 * columns, a lines query that joins the goods' code, name and model, the grid columns, the
 * editable line fields, and a Write that builds a TQcStockOut. Only OutType differs between them:
 * a fixed requisition type versus the combo's text. Lines are added by picking goods in a lookup
 * and appending a cached row with quantity 1.
 */
#include "TfrmOutMain.h"

#include "CableFormParts.h"
#include "DataSet.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "TADOCachedControl.h"
#include "TQcForms.h"
#include "TZqCzy.h"
#include "TZqDBGrid.h"
#include "TZqSerGen.h"

#include <QDate>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

// This constructor calls FinishSetup itself, because the captioned constructor it delegates to
// does not.
TfrmLlMain::TfrmLlMain(QWidget* parent)
    : TfrmLlMain(QStringLiteral("领料单号："), QStringLiteral("领料日期："), parent)
{
    FinishSetup();
}

TfrmLlMain::TfrmLlMain(const QString& numberCaption, const QString& dateCaption, QWidget* parent)
    : TfrmQcDoc(TQcDocKind::StockOut(), parent)
{
    OUT_NO = NamedEdit(this, QStringLiteral("OUT_NOW"), QString(), true);
    OUT_DATE = DateField(this, QStringLiteral("OUT_DATEW"));
    SQR = TypedCombo(this, QStringLiteral("SQRW"));
    OUT_QX = TypedCombo(this, QStringLiteral("OUT_QXW"));
    SQBM = TypedCombo(this, QStringLiteral("SQBMW"));
    SQ_REMARK = TypedCombo(this, QStringLiteral("SQ_REMARKW"));
    AddRows(HeadForm(), {{numberCaption, OUT_NO},
                         {dateCaption, OUT_DATE},
                         {QStringLiteral("申 请 人："), SQR},
                         {QStringLiteral("出库去向："), OUT_QX},
                         {QStringLiteral("申请部门："), SQBM},
                         {QStringLiteral("附加说明："), SQ_REMARK}});
    connect(LineButton(QStringLiteral("btnAdd"), QStringLiteral("添加[&M]")), &QPushButton::clicked, this,
            [this] { GuardedSlot([this] { AddLine(); }, this); });
    AddDeleteLineButton();
    // There is no FinishSetup here. Each caller of this constructor runs it after adding its own
    // controls.
    setWindowTitle(QStringLiteral("出库管理"));
}

TfrmLlMain::~TfrmLlMain() = default;

QList<QPair<QString, TDataType>> TfrmLlMain::HeadColumns() const
{
    // OUT_TYPE is a head column on both forms, although only TfrmOutMain shows a control for it.
    // Write sets the type from OutType.
    return {{QStringLiteral("OUT_MAIN_ID"), dtNumber}, {QStringLiteral("OUT_NO"), dtString},
            {QStringLiteral("OUT_DATE"), dtDate},      {QStringLiteral("OUT_TYPE"), dtString},
            {QStringLiteral("OUT_QX"), dtString},      {QStringLiteral("SQR"), dtString},
            {QStringLiteral("SQBM"), dtString},        {QStringLiteral("SQ_REMARK"), dtString}};
}

QString TfrmLlMain::LinesSql() const
{
    // The goods' code, name and model ride along with each line; only the line is written.
    return QStringLiteral("select a.*, b.gNo as GoodsNo, b.gNAME as GoodsName, b.gModel as Depart "
                          "from DEZU_QC_OUT_DETAIL a left join DEZU_QC_GOODS b on b.GOODS_ID=a.GOODS_ID "
                          "where a.OUTMAIN_ID=? order by a.OUT_DETAIL_ID");
}

void TfrmLlMain::SetGridColumns(TZqDBGrid* grid)
{
    grid->SetColumns({LineColumn("GoodsName", "名称"), LineColumn("GoodsNo", "编码"),
                      LineColumn("Depart", "规格型号"), LineColumn("OUT_NUM", "数量", TFooterKind::Sum),
                      LineColumn("OutRemark", "说明")});
    grid->SetFooterRowCount(1);
    grid->SetSumListActive(true);
}

// Only these two line fields are listed as editable; the goods fields from the join are not.
QStringList TfrmLlMain::EditableLineFields() const
{
    return {QStringLiteral("OUT_NUM"), QStringLiteral("OutRemark")};
}

void TfrmLlMain::NewDocument()
{
    OUT_DATE->SetDate(QDate::currentDate());
    // With no current operator, the applicant is left as it is.
    if (CurCzy)
        SQR->setEditText(CurCzy->CzyName());
}

QString TfrmLlMain::OutType() const
{
    return TQcDocOps::RequisitionType();
}

TQcSaved TfrmLlMain::Write(bool adding, qint64 id, const QList<TQcLine>& lines)
{
    TQcStockOut value;
    value.adding = adding;
    value.id = id;
    // OutType is virtual, so this same Write saves the type chosen in TfrmOutMain.
    value.type = OutType();
    value.date = OUT_DATE->Date();
    value.destination = OUT_QX->currentText();
    value.applicant = SQR->currentText();
    value.department = SQBM->currentText();
    value.remark = SQ_REMARK->currentText();
    value.lines = lines;
    return TQcDocOps::SaveStockOut(value);
}

void TfrmLlMain::AddLine()
{
    // The lookup fills this local data set with the picked goods row.
    DataSet goods(&CableDb(), nullptr);
    TZqSerGen lookup;
    // When the lookup returns false, no line is added.
    if (!lookup.ExectSerGen(&goods, QStringLiteral("器材库存管理"), QStringLiteral("GOODS_ID"),
                            QStringLiteral("select * from V_DEZU_QC_GOODS")))
        return;
    // The line takes its key from the cache; the save keeps it unless it is taken.
    Lines()->AppendRow({{QStringLiteral("GOODS_ID"), goods.Value(QStringLiteral("GOODS_ID"))},
                        {QStringLiteral("OUT_NUM"), 1},
                        {QStringLiteral("OutRemark"), QString()},
                        {QStringLiteral("GoodsNo"), goods.Value(QStringLiteral("gNo"))},
                        {QStringLiteral("GoodsName"), goods.Value(QStringLiteral("gNAME"))},
                        {QStringLiteral("Depart"), goods.Value(QStringLiteral("gModel"))}});
}

// --- TfrmOutMain --------------------------------------------------------------------------------

TfrmOutMain::TfrmOutMain(QWidget* parent)
    : TfrmLlMain(QStringLiteral("业务单号："), QStringLiteral("经办日期："), parent)
{
    OUT_TYPE = new QComboBox(this);
    OUT_TYPE->setObjectName(QStringLiteral("OUT_TYPEW"));
    OUT_TYPE->addItems(TQcDocOps::OtherOutTypes());
    // Row 1 places the business type right after the document number.
    HeadForm()->insertRow(1, QStringLiteral("业务类型："), OUT_TYPE);
    // FinishSetup runs only after the type row is inserted, so the head is complete by then.
    FinishSetup();
}

TfrmOutMain::~TfrmOutMain() = default;

QString TfrmOutMain::OutType() const
{
    return OUT_TYPE->currentText();
}

void TfrmOutMain::NewDocument()
{
    TfrmLlMain::NewDocument();
    // The base first sets the date and applicant; a new document then starts with the first listed
    // type.
    OUT_TYPE->setCurrentIndex(0);
}
