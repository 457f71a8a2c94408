/*
 * Implements the stock-in document and its line dialog. TfrmInMain gives the TfrmQcDoc base its
 * head columns, the lines query keyed by INMAIN_ID, the grid columns and the new-document
 * defaults. Its Write turns the head controls plus the lines into a TQcStockIn for
 * TQcDocOps::SaveStockIn. The Add and Edit buttons open TfrmInMain_Add over the cached lines, and
 * a label recomputes the lines' amount on every change. TfrmInMain_Add fills a goods combo on show
 * and copies the chosen goods' code, name, model and price into its fields. It asks TQcDocOps for
 * a refusal, then writes the goods id into the row's GOODS_ID column before submitting.
 */
#include "TfrmInMain.h"

#include "CableFormParts.h"
#include "ControlProps.h"
#include "DataSet.h"
#include "FormWidgets.h"
#include "GuardedSlot.h"
#include "MessageSeam.h"
#include "Money.h"
#include "TADOCachedControl.h"
#include "TQcDocOps.h"
#include "TQcForms.h"
#include "TZqCzy.h"
#include "TZqDBGrid.h"

#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmInMain::TfrmInMain(QWidget* parent) : TfrmQcDoc(TQcDocKind::StockIn(), parent)
{
    IN_NO = NamedEdit(this, QStringLiteral("IN_NOW"), QString(), true);
    cbGys = new QComboBox(this);
    cbGys->setObjectName(QStringLiteral("cbGys"));
    IN_DATE = DateField(this, QStringLiteral("IN_DATEW"));
    IN_JBR = TypedCombo(this, QStringLiteral("IN_JBRW"));
    REMARK = TypedCombo(this, QStringLiteral("REMARKW"));
    AddRows(HeadForm(), {{QStringLiteral("入库单号："), IN_NO},
                         {QStringLiteral("供 应 商："), cbGys},
                         {QStringLiteral("入库日期："), IN_DATE},
                         {QStringLiteral("经 办 人："), IN_JBR},
                         {QStringLiteral("附加说明："), REMARK}});

    connect(LineButton(QStringLiteral("btnAdd"), QStringLiteral("添加[&M]")), &QPushButton::clicked, this,
            [this] { GuardedSlot([this] { Lines()->AddData<TfrmInMain_Add>(); }, this); });
    connect(LineButton(QStringLiteral("btnEdit"), QStringLiteral("修改[&E]")), &QPushButton::clicked, this,
            [this] {
                GuardedSlot(
                    [this] {
                        // The edit dialog opens only when ToCurrentLine returns true.
                        if (ToCurrentLine())
                            Lines()->EditData<TfrmInMain_Add>();
                    },
                    this);
            });
    AddDeleteLineButton();
    // The quantities of different goods add up to no amount: the lines' amount is shown too.
    m_amount = new QLabel(this);
    m_amount->setObjectName(QStringLiteral("lbAmount"));
    // The label is inserted at position 1 of the layout that holds the grid. If that layout is not
    // a QVBoxLayout, the label is created but never placed.
    if (auto* linesLayout = qobject_cast<QVBoxLayout*>(LineGrid()->parentWidget()->layout()))
        linesLayout->insertWidget(1, m_amount);
    const auto showAmount = [this] {
        // When LinesAmount yields no value, the label shows only its caption.
        const std::optional<Money> amount = TQcDocOps::LinesAmount(CachedLines());
        m_amount->setText(QStringLiteral("合计金额：") + (amount ? amount->ToString() : QString()));
    };
    // Both signals refresh the label, so the amount follows rows being added or removed as well as
    // edited cells.
    connect(Lines(), &TADOCachedControl::RowsChanged, this, showAmount);
    connect(Lines(), &TADOCachedControl::ValueChanged, this, showAmount);
    setWindowTitle(QStringLiteral("入库管理"));
    FinishSetup();
}

TfrmInMain::~TfrmInMain() = default;

// Each head column is paired with its type. GYSID is the supplier id that DocumentShown reads and
// Write sets from cbGys.
QList<QPair<QString, TDataType>> TfrmInMain::HeadColumns() const
{
    return {{QStringLiteral("IN_MAIN_ID"), dtNumber}, {QStringLiteral("IN_NO"), dtString},
            {QStringLiteral("GYSID"), dtNumber},      {QStringLiteral("IN_DATE"), dtDate},
            {QStringLiteral("IN_JBR"), dtString},     {QStringLiteral("REMARK"), dtString}};
}

QString TfrmInMain::LinesSql() const
{
    // The ? takes the document's key. The lines come with every column of the detail table, and
    // nothing is joined.
    return QStringLiteral("select * from DEZU_QC_IN_DETAIL where INMAIN_ID=?");
}

void TfrmInMain::SetGridColumns(TZqDBGrid* grid)
{
    // Only the quantity is summed, in the single footer row. The money total lives in the separate
    // label.
    grid->SetColumns({LineColumn("GoodsName", "名称"), LineColumn("GoodsNo", "编码"),
                      LineColumn("Depart", "规格型号"), LineColumn("In_Num", "数量", TFooterKind::Sum),
                      LineColumn("InPrice", "进货单价", TFooterKind::None, true),
                      LineColumn("InRemark", "说明")});
    grid->SetFooterRowCount(1);
    grid->SetSumListActive(true);
}

void TfrmInMain::NewDocument()
{
    IN_DATE->SetDate(QDate::currentDate());
    // With no current operator, the clerk field is left as it is.
    if (CurCzy)
        IN_JBR->setEditText(CurCzy->CzyName());
}

void TfrmInMain::DocumentShown()
{
    // The supplier list is refilled each time the document is shown, before its supplier is
    // selected.
    FillSuppliers(cbGys);
    // The document's supplier as loaded; a new document has none yet.
    const QString supplier = HeadValue(QStringLiteral("GYSID"));
    // An empty GYSID becomes "0", so ShowSupplier always receives a numeric key.
    ShowSupplier(cbGys, supplier.isEmpty() ? QStringLiteral("0") : supplier);
}

TQcSaved TfrmInMain::Write(bool adding, qint64 id, const QList<TQcLine>& lines)
{
    TQcStockIn value;
    value.adding = adding;
    value.id = id;
    // The chosen supplier's value is converted to an id; text that is not a number gives 0.
    value.supplierId = ChosenSupplier(cbGys).toLongLong();
    value.date = IN_DATE->Date();
    value.clerk = IN_JBR->currentText();
    value.remark = REMARK->currentText();
    value.lines = lines;
    return TQcDocOps::SaveStockIn(value);
}

// --- TfrmInMain_Add -----------------------------------------------------------------------------

TfrmInMain_Add::TfrmInMain_Add(QWidget* parent) : TADOCachedForm(parent)
{
    cbGoods = new QComboBox(this);
    cbGoods->setObjectName(QStringLiteral("cbGoods"));
    GoodsNo = NamedEdit(this, QStringLiteral("GoodsNoW"), QString(), true);
    GoodsName = NamedEdit(this, QStringLiteral("GoodsNameW"), QString(), true);
    Depart = TypedCombo(this, QStringLiteral("DepartW"));
    ControlProps::SetHint(Depart, QStringLiteral("规格型号"));
    // A new line starts with a quantity of 1.
    In_Num = NamedEdit(this, QStringLiteral("In_NumW"), QStringLiteral("1"));
    InPrice = NamedEdit(this, QStringLiteral("InPriceW"));
    InRemark = TypedCombo(this, QStringLiteral("InRemarkW"));
    auto* form = new QFormLayout;
    AddRows(form, {{QStringLiteral("器    材："), cbGoods},
                   {QStringLiteral("编    码："), GoodsNo},
                   {QStringLiteral("名    称："), GoodsName},
                   {QStringLiteral("规格型号："), Depart},
                   {QStringLiteral("入库数量："), In_Num},
                   {QStringLiteral("进货单价："), InPrice},
                   {QStringLiteral("附加说明："), InRemark}});
    auto* save = NamedButton(this, QStringLiteral("btnSave"), QStringLiteral("保存[&S]"));
    auto* quit = NamedButton(this, QStringLiteral("btnQuit"), QStringLiteral("退出[&C]"));
    connect(save, &QPushButton::clicked, this, &TfrmInMain_Add::Save);
    connect(quit, &QPushButton::clicked, this, &TADOCachedForm::CloseForm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({save, quit}));
    setWindowTitle(QStringLiteral("添加入库资料"));
    setMinimumWidth(400);
    FinishSetup();
}

TfrmInMain_Add::~TfrmInMain_Add() = default;

TSQLColumnItem* TfrmInMain_Add::GoodsColumn()
{
    // InitForm is called first. The GOODS_ID column is then looked up only if there is a SQL
    // generator; otherwise the result is null and callers skip the goods id.
    InitForm();
    return SQLGenerator() ? SQLGenerator()->ColumnByName(QStringLiteral("GOODS_ID")) : nullptr;
}

void TfrmInMain_Add::FormShow()
{
    // The row's goods id is read before the combo is filled, so that the matching entry can be
    // selected below.
    if (const TSQLColumnItem* goods = GoodsColumn())
        m_goodsId = goods->Value().toLongLong();
    GuardedSlot(
        [this] {
            // Index 0 is a blank entry with no data. Choosing it sets m_goodsId to 0 and clears
            // the code, name and model.
            cbGoods->addItem(QString());
            // Goods with a code show as code, a space and the name. The item data holds id, code,
            // name, model and price in the positions that GoodsChosen reads. An empty price is
            // stored as a null QVariant.
            for (const TMaterialsOps::Choice& goods : TMaterialsOps::GoodsChoices())
                cbGoods->addItem(goods.code.isEmpty() ? goods.name
                                                      : goods.code + QLatin1Char(' ') + goods.name,
                                 QVariantList{goods.id, goods.code, goods.name, goods.model,
                                              goods.price.isEmpty() ? QVariant() : QVariant(goods.price)});
        },
        this);
    // The loop starts at 1 to skip the blank entry. If several entries match, the last one stays
    // selected; if none match, the blank entry stays.
    for (int i = 1; i < cbGoods->count(); ++i) {
        if (cbGoods->itemData(i).toList().value(0).toLongLong() == m_goodsId)
            cbGoods->setCurrentIndex(i);
    }
    // The signal is connected only after the initial selection, so selecting the row's goods does
    // not overwrite the row's own code, name, model or price.
    connect(cbGoods, &QComboBox::currentIndexChanged, this, &TfrmInMain_Add::GoodsChosen);
}

void TfrmInMain_Add::GoodsChosen(int index)
{
    const QVariantList goods = cbGoods->itemData(index).toList();
    m_goodsId = goods.value(0).toLongLong();
    GoodsNo->setText(goods.value(1).toString());
    GoodsName->setText(goods.value(2).toString());
    Depart->setEditText(goods.value(3).toString());
    // The list price fills only an empty price field, so a price that was typed or loaded for the
    // row is kept.
    if (InPrice->text().trimmed().isEmpty() && !goods.value(4).isNull())
        InPrice->setText(goods.value(4).toString());
}

QString TfrmInMain_Add::Refusal() const
{
    TQcLine line;
    line.goodsId = m_goodsId;
    line.quantity = In_Num->text();
    line.price = InPrice->text();
    // An empty string means the line is accepted; any other text is the reason shown to the
    // operator.
    return TQcDocOps::StockInLineRefusal(line);
}

void TfrmInMain_Add::Save()
{
    if (const QString refusal = Refusal(); !refusal.isEmpty()) {
        Msg::Warn(refusal, QStringLiteral("提示"));
        return;
    }
    // The line's goods reach the cached row through its column, which no control shows.
    if (TSQLColumnItem* goods = GoodsColumn())
        goods->SetValue(QString::number(m_goodsId));
    // The dialog closes only if SubmitForm succeeds; otherwise it stays open with the entries.
    if (SubmitForm())
        accept();
}
