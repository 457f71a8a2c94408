/*
 * Saves, deletes and audits the store's stock-in and stock-out documents, with a TQcDocKind naming
 * the head and detail tables and columns of each kind. A save opens a transaction and checks the
 * head's texts. CheckLines then checks each line against the stored goods and its typed figures.
 * WriteDocument either draws a new key and number or confirms the stored document is still open,
 * then writes the head and replaces all its lines. Delete and Audit read the stored state inside
 * their own transaction and refuse a document that is not open. The history statements share one
 * state column, whose codes and words are bound as parameters ahead of the key.
 */
#include "TQcDocOps.h"

#include "CableDb.h"
#include "DataSet.h"
#include "TAmountCheck.h"
#include "TDbTransaction.h"
#include "TOpsCheck.h"
#include "TQcHistory.h"
#include "TQcRules.h"
#include "TRefusal.h"

// Aggregate initialisation follows TQcDocKind's member order, so IN_NO is the number field and
// IN_MAINNO the number flag. The function-local static is built on the first call and the
// reference stays valid for the program's life.
const TQcDocKind& TQcDocKind::StockIn()
{
    static const TQcDocKind kind{QStringLiteral("DEZU_QC_IN_MAIN"),
                                 QStringLiteral("IN_MAIN_ID"),
                                 QStringLiteral("IN_NO"),
                                 QStringLiteral("IN_MAINNO"),
                                 QStringLiteral("DEZU_QC_IN_DETAIL"),
                                 QStringLiteral("IN_DETAIL_ID"),
                                 QStringLiteral("INMAIN_ID"),
                                 QStringLiteral("In_Num"),
                                 QStringLiteral("InPrice"),
                                 QStringLiteral("InRemark")};
    return kind;
}

const TQcDocKind& TQcDocKind::StockOut()
{
    // The stock-out kind leaves priceField empty; CheckLines and WriteLines use that to tell the
    // two kinds apart.
    static const TQcDocKind kind{QStringLiteral("DEZU_QC_OUT_MAIN"),
                                 QStringLiteral("OUT_MAIN_ID"),
                                 QStringLiteral("OUT_NO"),
                                 QStringLiteral("OUT_MAINNO"),
                                 QStringLiteral("DEZU_QC_OUT_DETAIL"),
                                 QStringLiteral("OUT_DETAIL_ID"),
                                 QStringLiteral("OUTMAIN_ID"),
                                 QStringLiteral("OUT_NUM"),
                                 QString(),
                                 QStringLiteral("OutRemark")};
    return kind;
}

namespace TQcDocOps {

namespace {

const QString kDeleted = QStringLiteral("对不起，该单已被删除！");

// A line checked, with what it writes: the goods' code and name as stored now.
struct CheckedLine
{
    qint64 id;
    qint64 goodsId;
    QString goodsNo;
    QString goodsName;
    QString model;
    qint64 quantity;
    QVariant price;
    QString remark;
};

// Stops at the first bad line, refusing with the row counted from 1, so the first list entry is
// reported as row 1. The goods' code and name are read again here, so each line stores them as
// they stand at the save.
QList<CheckedLine> CheckLines(const TQcDocKind& kind, const QList<TQcLine>& lines)
{
    if (lines.isEmpty())
        throw TRefusal(QStringLiteral("请添加器材明细！"));
    const bool stockIn = !kind.priceField.isEmpty();
    QList<CheckedLine> checked;
    for (int row = 0; row < lines.size(); ++row) {
        const TQcLine& line = lines[row];
        const QString name = QStringLiteral("第%1行").arg(row + 1);
        if (line.goodsId <= 0)
            throw TRefusal(name + QStringLiteral("没有选择器材！"));
        // One query per line: a goods row deleted since the dialog was filled refuses the whole
        // save.
        DataSet goods(&CableDb(), nullptr);
        goods.SetSQL(QStringLiteral("select gNo, gNAME from DEZU_QC_GOODS where GOODS_ID=?"), {line.goodsId});
        goods.Open();
        if (goods.IsEmpty())
            throw TRefusal(name + QStringLiteral("的器材已不存在！"));
        // Count accepts a signed whole number within kLargestCount, so "12" gives 12, while "0",
        // "-3" and "1.5" all end in this refusal.
        const std::optional<qint64> quantity = TQcRules::Count(line.quantity);
        if (!quantity || *quantity <= 0)
            throw TRefusal(name + QStringLiteral("的数量必须是大于零的整数！"));
        CheckedLine out{line.id,
                        line.goodsId,
                        goods.Value(QStringLiteral("gNo")).toString().trimmed(),
                        goods.Value(QStringLiteral("gNAME")).toString().trimmed(),
                        QString(),
                        *quantity,
                        QVariant(),
                        TOpsCheck::Text(line.remark, name + QStringLiteral("的说明"), stockIn ? 250 : 200)};
        if (stockIn) {
            out.model = TOpsCheck::Text(line.model, name + QStringLiteral("的规格型号"), 100);
            // The price must parse, be above zero and pass TAmountCheck. It is kept as Money's
            // text form, so "2.5" is stored as that amount's canonical string.
            const std::optional<Money> price = TQcRules::Amount(line.price);
            if (!price || *price <= Money())
                throw TRefusal(name + QStringLiteral("的单价必须大于零！"));
            TAmountCheck::Check(*price, name + QStringLiteral("的单价"));
            out.price = price->ToString();
        }
        checked << out;
    }
    return checked;
}

// The lines of the document replace what it held: a line keeps its key unless another
// document's line holds it (the lines' keys come from more than one counter).
void WriteLines(const TQcDocKind& kind, qint64 id, const QList<CheckedLine>& lines)
{
    // Every stored line of the document is deleted first, so lines removed in the dialog
    // disappear. A kept line's old key is then no longer found by `taken` and survives unchanged.
    TDBAction& db = CableDb();
    db.Run(QStringLiteral("delete from %1 where %2=?").arg(kind.detailTable, kind.detailMaster), {id});
    const QString taken = QStringLiteral("select 1 from %1 where %2=?").arg(kind.detailTable, kind.detailKey);
    for (const CheckedLine& line : lines) {
        qint64 key = line.id;
        // Draws again until the key is free: a new line (key 0) and a key already held by another
        // document's line both get a fresh one.
        while (key <= 0 || TQcRules::Exists(taken, key))
            key = TQcRules::NewKey(kind.detailKey, kind.detailTable);
        // Stock-in lines also store the goods' code, name, model (in Depart) and price; stock-out
        // lines only store the goods key, quantity and remark.
        if (!kind.priceField.isEmpty())
            db.Run(QStringLiteral(
                       "insert into DEZU_QC_IN_DETAIL (IN_DETAIL_ID,INMAIN_ID,GOODS_ID,GoodsNo,GoodsName,"
                       "Depart,In_Num,InPrice,InRemark) values (?,?,?,?,?,?,?,?,?)"),
                   {key, id, line.goodsId, line.goodsNo, line.goodsName, line.model, line.quantity,
                    line.price, line.remark});
        else
            db.Run(QStringLiteral("insert into DEZU_QC_OUT_DETAIL (OUT_DETAIL_ID,OUTMAIN_ID,GOODS_ID,OUT_NUM,"
                                  "OutRemark) values (?,?,?,?,?)"),
                   {key, id, line.goodsId, line.quantity, line.remark});
    }
}

// A new document's key and number, or the open document that is edited.
TQcSaved Head(const TQcDocKind& kind, bool adding, qint64 id)
{
    // A new document keeps a key the dialog already drew (id > 0) and only draws one when none was
    // given. Its number is always drawn here.
    TQcSaved saved{id, QString()};
    if (adding) {
        if (saved.id <= 0)
            saved.id = TQcRules::NewKey(kind.headKey, kind.headTable);
        saved.number = TOpsCheck::DocumentNumber(kind.numberFlag);
        return saved;
    }
    // An edit is refused when the document has been deleted or audited since the window opened.
    const std::optional<TQcState> state = StoredState(kind, id);
    if (!state)
        throw TRefusal(kDeleted);
    if (*state != TQcState::Open)
        throw TRefusal(AuditedText());
    return saved;
}

// Writes the head (a new one with its number, open) and the lines.
TQcSaved WriteDocument(const TQcDocKind& kind, bool adding, qint64 id, QStringList columns, SqlParams values,
                       const QList<CheckedLine>& lines)
{
    const TQcSaved saved = Head(kind, adding, id);
    if (adding) {
        // Only a new head gets its number and the open state; an edit leaves both as stored.
        columns << kind.numberField << QStringLiteral("STATE");
        values << saved.number << int(TQcState::Open);
    }
    // The condition limits an update to a row that is still open.
    TQcRules::WriteRow(kind.headTable, kind.headKey, saved.id, adding, columns, values,
                       QStringLiteral("STATE=%1").arg(int(TQcState::Open)));
    WriteLines(kind, saved.id, lines);
    return saved;
}

} // namespace

QString AuditedText()
{
    return QStringLiteral("对不起，该单已审核！");
}

QString RequisitionType()
{
    return QStringLiteral("领料出库");
}

QStringList OtherOutTypes()
{
    return {QStringLiteral("借出出库"), QStringLiteral("报损出库"), QStringLiteral("更换出库"),
            QStringLiteral("返修出库")};
}

// Runs the same quantity and price checks CheckLines applies to a stock-in line, but returns the
// message instead of throwing. TAmountCheck's refusal is caught for that reason.
QString StockInLineRefusal(const TQcLine& line)
{
    if (line.goodsId <= 0)
        return QStringLiteral("请选择器材！");
    const std::optional<qint64> quantity = TQcRules::Count(line.quantity);
    if (!quantity || *quantity <= 0)
        return QStringLiteral("入库数量必须是大于零的整数！");
    const std::optional<Money> price = TQcRules::Amount(line.price);
    if (!price)
        return QStringLiteral("进货单价必须是数字！");
    if (*price <= Money())
        return QStringLiteral("进货单价必须大于零！");
    // The line dialog refuses what the document's save would refuse.
    try {
        TAmountCheck::Check(*price, QStringLiteral("进货单价"));
    } catch (const TRefusal& refusal) {
        return refusal.Message();
    }
    return QString();
}

TQcSaved SaveStockIn(const TQcStockIn& value)
{
    const TQcDocKind& kind = TQcDocKind::StockIn();
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    // The head's texts are checked before any lookup: 30 characters for the clerk, 250 for the
    // remark.
    const QString clerk = TOpsCheck::Text(value.clerk, QStringLiteral("经办人"), 30);
    const QString remark = TOpsCheck::Text(value.remark, QStringLiteral("附加说明"), 250);
    // A supplier key of 0 or less means no supplier and is stored as 0. A positive key must still
    // exist.
    if (value.supplierId > 0 &&
        !TQcRules::Exists(QStringLiteral("select 1 from DEZU_QC_GYS where GYS_ID=?"), value.supplierId))
        throw TRefusal(QStringLiteral("对不起，该供应商已不存在！"));
    const QList<CheckedLine> lines = CheckLines(kind, value.lines);
    const TQcSaved saved = WriteDocument(
        kind, value.adding, value.id, QStringLiteral("GYSID,IN_DATE,IN_JBR,REMARK").split(u','),
        {value.supplierId > 0 ? value.supplierId : 0, TQcRules::DateValue(value.date), clerk, remark}, lines);
    // Nothing is committed unless every check above passed; a refusal thrown earlier leaves the
    // transaction uncommitted.
    transaction.Commit();
    return saved;
}

TQcSaved SaveStockOut(const TQcStockOut& value)
{
    const TQcDocKind& kind = TQcDocKind::StockOut();
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    // The type is trimmed and must be the requisition type or one of OtherOutTypes.
    const QString type = value.type.trimmed();
    if (type != RequisitionType() && !OtherOutTypes().contains(type))
        throw TRefusal(QStringLiteral("对不起，【业务类型】不正确！"));
    const QString destination = TOpsCheck::Text(value.destination, QStringLiteral("出库去向"), 50);
    const QString applicant = TOpsCheck::Text(value.applicant, QStringLiteral("申请人"), 30);
    const QString department = TOpsCheck::Text(value.department, QStringLiteral("申请部门"), 50);
    const QString remark = TOpsCheck::Text(value.remark, QStringLiteral("附加说明"), 250);
    const QList<CheckedLine> lines = CheckLines(kind, value.lines);
    const TQcSaved saved = WriteDocument(
        kind, value.adding, value.id,
        QStringLiteral("OUT_DATE,OUT_TYPE,OUT_QX,SQR,SQBM,SQ_REMARK").split(u','),
        {TQcRules::DateValue(value.date), type, destination, applicant, department, remark}, lines);
    transaction.Commit();
    return saved;
}

// Performs the same deleted and audited tests as a save, but returns the message so a window can
// decline before editing.
QString OpenRefusal(const TQcDocKind& kind, qint64 id)
{
    const std::optional<TQcState> state = StoredState(kind, id);
    if (!state)
        return kDeleted;
    return *state != TQcState::Open ? AuditedText() : QString();
}

std::optional<TQcState> StoredState(const TQcDocKind& kind, qint64 id)
{
    // Scalar yields an invalid QVariant when no row matches, which is read as a deleted document.
    const QVariant state = CableDb().Scalar(
        QStringLiteral("select STATE from %1 where %2=?").arg(kind.headTable, kind.headKey), {id});
    if (!state.isValid())
        return std::nullopt;
    return static_cast<TQcState>(state.toInt());
}

bool Delete(const TQcDocKind& kind, qint64 id)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    const std::optional<TQcState> state = StoredState(kind, id);
    // A document that is already gone is not a refusal: the transaction is rolled back and false
    // is returned.
    if (!state) {
        transaction.Rollback();
        return false;
    }
    if (*state != TQcState::Open)
        throw TRefusal(AuditedText());
    // The lines are deleted before their head.
    db.Run(QStringLiteral("delete from %1 where %2=?").arg(kind.detailTable, kind.detailMaster), {id});
    db.Run(QStringLiteral("delete from %1 where %2=?").arg(kind.headTable, kind.headKey), {id});
    transaction.Commit();
    return true;
}

void Audit(const TQcDocKind& kind, const TQcAudit& value)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    // The approver and opinion are passed as required, and the date must be given. All three are
    // checked before the stored state is read.
    const QString approver = TOpsCheck::Text(value.approver, QStringLiteral("审批人"), 50, true);
    const QString date = TQcRules::RequiredDate(value.date, QStringLiteral("审批日期"));
    const QString opinion = TOpsCheck::Text(value.opinion, QStringLiteral("审批意见"), 250, true);
    const std::optional<TQcState> state = StoredState(kind, value.id);
    if (!state)
        throw TRefusal(kDeleted);
    if (*state != TQcState::Open)
        throw TRefusal(AuditedText());
    // One update sets the audited state together with the approver, date and opinion.
    db.Run(QStringLiteral("update %1 set STATE=?, SPR=?, SP_DATE=?, SPYJ=? where %2=?")
               .arg(kind.headTable, kind.headKey),
           {int(TQcState::Audited), approver, date, opinion, value.id});
    transaction.Commit();
}

std::optional<Money> LinesAmount(const QList<TQcLine>& lines)
{
    // Sums in Fen as a 64-bit integer. For example, price "2.50" and quantity "4" give 250 × 4 =
    // 1000, which becomes 10.00. A line with an unreadable figure is skipped, and any overflow of
    // the product or the sum gives none.
    qint64 total = 0;
    for (const TQcLine& line : lines) {
        const std::optional<qint64> quantity = TQcRules::Count(line.quantity);
        const std::optional<Money> price = TQcRules::Amount(line.price);
        if (!quantity || !price)
            continue;
        qint64 amount = 0;
        if (__builtin_mul_overflow(price->Fen(), *quantity, &amount) ||
            __builtin_add_overflow(total, amount, &total))
            return std::nullopt;
    }
    return Money::FromFen(total);
}

namespace {

// The state column of a history: its state and words are bound, so the statement reads the
// same on every engine; the key is the statement's last parameter.
const QString kStateWords = QStringLiteral("case m.STATE when ? then ? else ? end as ZT");

// The three case parameters sit in the select list ahead of the where clause's key, so this
// parameter order matches the order of the placeholders.
SqlStatement History(const QString& sql, qint64 key)
{
    return {sql.arg(kStateWords),
            {int(TQcState::Audited), QStringLiteral("已审核"), QStringLiteral("未审核"), key}};
}

} // namespace

// Newest first by date, with the head key breaking ties between documents of the same day.
SqlStatement GoodsInHistory(qint64 goodsId)
{
    return History(
        QStringLiteral("select m.IN_NO, m.IN_DATE, s.GYSName, d.GoodsNo, d.GoodsName, d.Depart, "
                       "d.In_Num, d.InPrice, d.InRemark, m.IN_JBR, %1, m.SPR, m.SP_DATE, "
                       "m.IN_MAIN_ID "
                       "from DEZU_QC_IN_DETAIL d join DEZU_QC_IN_MAIN m on m.IN_MAIN_ID=d.INMAIN_ID "
                       "left join DEZU_QC_GYS s on s.GYS_ID=m.GYSID "
                       "where d.GOODS_ID=? order by m.IN_DATE desc, m.IN_MAIN_ID desc"),
        goodsId);
}

SqlStatement GoodsOutHistory(qint64 goodsId)
{
    return History(
        QStringLiteral("select m.OUT_NO, m.OUT_DATE, m.OUT_TYPE, m.OUT_QX, m.SQR, m.SQBM, d.OUT_NUM, "
                       "d.OutRemark, %1, m.SPR, m.SP_DATE, m.OUT_MAIN_ID "
                       "from DEZU_QC_OUT_DETAIL d join DEZU_QC_OUT_MAIN m on m.OUT_MAIN_ID=d.OUTMAIN_ID "
                       "where d.GOODS_ID=? order by m.OUT_DATE desc, m.OUT_MAIN_ID desc"),
        goodsId);
}

// Each document's total quantity and amount come from per-head subqueries over its lines.
SqlStatement SupplierInHistory(qint64 supplierId)
{
    return History(
        QStringLiteral("select m.IN_NO, m.IN_DATE, m.IN_JBR, "
                       "(select sum(d.In_Num) from DEZU_QC_IN_DETAIL d where d.INMAIN_ID=m.IN_MAIN_ID) "
                       "as IN_NUM, "
                       "(select sum(d.In_Num*d.InPrice) from DEZU_QC_IN_DETAIL d "
                       "where d.INMAIN_ID=m.IN_MAIN_ID) as IN_JE, "
                       "%1, m.SPR, m.SP_DATE, m.REMARK, m.IN_MAIN_ID from DEZU_QC_IN_MAIN m "
                       "where m.GYSID=? order by m.IN_DATE desc, m.IN_MAIN_ID desc"),
        supplierId);
}

} // namespace TQcDocOps
