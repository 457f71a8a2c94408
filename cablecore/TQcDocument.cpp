/*
 * Stock-in and stock-out equipment documents share these routines. A TQcDocKind supplies each
 * kind's head and detail tables, keys, numbering flag and quantity and price columns. Save checks
 * the detail lines, then, inside one transaction, issues a number for a new document or requires
 * an unaudited stored state for an existing one. It then runs the head statement the caller builds
 * and applies the cached detail changes. Delete and Audit also act only on a document whose state
 * is 0 (unaudited). The remaining routines report whether goods or a supplier are still
 * referenced, and build history queries whose state words are bound parameters.
 */
#include "TQcDocument.h"

#include "CableDb.h"
#include "MessageSeam.h"
#include "TADOCachedControl.h"
#include "TDbTransaction.h"
#include "TNumbering.h"

namespace {

const QString kHint = QStringLiteral("提示");

void Refuse(const QString& text)
{
    Msg::Warn(text, kHint);
}

bool Number(const QVariant& value, double& number)
{
    // An invalid or null value is no number; anything else is read as trimmed text.
    if (!value.isValid() || value.isNull())
        return false;
    bool ok = false;
    number = value.toString().trimmed().toDouble(&ok);
    return ok;
}

int Count(const QString& sql, const QVariant& key)
{
    return CableDb().Scalar(sql, {key}).toInt();
}

// The state column of a history: its words are bound, so the statement reads the same on every
// engine; the key is the statement's last parameter.
const QString kStateWords = QStringLiteral("case m.STATE when 1 then ? else ? end as ZT");

SqlStatement History(const QString& sql, const QVariant& key)
{
    // The parameters follow the order of the placeholders: first the two state words used in the
    // case expression, then the key used in the where clause.
    return {sql.arg(kStateWords), {QStringLiteral("已审核"), QStringLiteral("未审核"), key}};
}

} // namespace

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
                                 QStringLiteral("InPrice")};
    return kind;
}

const TQcDocKind& TQcDocKind::StockOut()
{
    static const TQcDocKind kind{QStringLiteral("DEZU_QC_OUT_MAIN"),
                                 QStringLiteral("OUT_MAIN_ID"),
                                 QStringLiteral("OUT_NO"),
                                 QStringLiteral("OUT_MAINNO"),
                                 QStringLiteral("DEZU_QC_OUT_DETAIL"),
                                 QStringLiteral("OUT_DETAIL_ID"),
                                 QStringLiteral("OUTMAIN_ID"),
                                 QStringLiteral("OUT_NUM"),
                                 QString()};
    // Stock-out lines have no price column; the empty name makes CheckLines skip the price check.
    return kind;
}

QString TQcDocument::AuditedText()
{
    return QStringLiteral("对不起，该单已审核！");
}

bool TQcDocument::PositiveCount(const QVariant& value)
{
    double number = 0;
    // "3" passes; "2.5", "0" and "-1" fail.
    return Number(value, number) && number > 0 && number == qint64(number);
}

bool TQcDocument::PositiveAmount(const QVariant& value)
{
    double number = 0;
    return Number(value, number) && number > 0;
}

// Always reads the stock-in column names, so lines without In_Num or InPrice total zero.
Money TQcDocument::LinesAmount(TADOCachedControl& lines)
{
    const int count = lines.FieldIndex(QStringLiteral("In_Num"));
    const int price = lines.FieldIndex(QStringLiteral("InPrice"));
    Money total;
    if (count < 0 || price < 0)
        return total;
    for (int row = 0; row < lines.RecordCount(); ++row) {
        const QVariant value = lines.RowValue(row, price);
        // Uses the exact text when it parses and falls back to the double value otherwise. For
        // example, a price of 12.50 on 4 units adds 50.00.
        const Money each = Money::Parse(value.toString()).value_or(Money::FromDouble(value.toDouble()));
        total += each * lines.RowValue(row, count).toLongLong();
    }
    return total;
}

QString TQcDocument::CheckLines(const TQcDocKind& kind, TADOCachedControl& lines)
{
    // Reports only the first faulty line, numbered from 1.
    if (lines.IsEmpty())
        return QStringLiteral("请添加器材明细！");
    const int goods = lines.FieldIndex(QStringLiteral("GOODS_ID"));
    const int quantity = lines.FieldIndex(kind.quantityField);
    const int price = kind.priceField.isEmpty() ? -1 : lines.FieldIndex(kind.priceField);
    for (int row = 0; row < lines.RecordCount(); ++row) {
        const QString line = QStringLiteral("第%1行").arg(row + 1);
        if (lines.RowValue(row, goods).toLongLong() <= 0)
            return line + QStringLiteral("没有选择器材！");
        if (!PositiveCount(lines.RowValue(row, quantity)))
            return line + QStringLiteral("的数量必须是大于零的整数！");
        if (price >= 0 && !PositiveAmount(lines.RowValue(row, price)))
            return line + QStringLiteral("的单价必须大于零！");
    }
    return QString();
}

int TQcDocument::StoredState(const TQcDocKind& kind, const QVariant& key)
{
    const QVariant state = CableDb().Scalar(
        QStringLiteral("select STATE from %1 where %2=?").arg(kind.headTable, kind.headKey), {key});
    // An invalid result is read as -1, and callers treat that as a deleted document.
    return state.isValid() ? state.toInt() : -1;
}

bool TQcDocument::PlanApproved(const QVariant& planId)
{
    // A plan that cannot be found reads as state 0 and counts as not approved.
    return CableDb()
               .Scalar(QStringLiteral("select STATE from DEZU_QC_BUYPLAN where BuyPlan_ID=?"), {planId})
               .toInt() == 1;
}

bool TQcDocument::Save(const TQcDocKind& kind, bool adding, const QVariant& key, TADOCachedControl& lines,
                       const HeadStatement& head)
{
    // The lines are checked before the transaction opens, so a refusal touches nothing.
    if (const QString refusal = CheckLines(kind, lines); !refusal.isEmpty()) {
        Refuse(refusal);
        return false;
    }
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    QString number;
    if (adding) {
        TNumbering numbering;
        number = numbering.IssueNumber(kind.numberFlag);
        // The numbering routine has already shown why it gave no number.
        if (number.isEmpty())
            return false; // the missing rule was named
    } else {
        const int state = StoredState(kind, key);
        if (state != 0) {
            Refuse(state < 0 ? QStringLiteral("对不起，该单已被删除！") : AuditedText());
            return false;
        }
    }
    // For an edit the number passed is empty. The head is written before the detail changes are
    // applied, both inside the same transaction.
    const SqlStatement statement = head(number);
    db.Run(statement.Text, statement.Params);
    lines.ApplyUpdates();
    transaction.Commit();
    return true;
}

bool TQcDocument::Delete(const TQcDocKind& kind, const QVariant& key)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    const int state = StoredState(kind, key);
    // A document that is already gone is refused without a message.
    if (state < 0)
        return false;
    if (state != 0) {
        Refuse(AuditedText());
        return false;
    }
    // The details are deleted before their head.
    db.Run(QStringLiteral("delete from %1 where %2=?").arg(kind.detailTable, kind.detailMaster), {key});
    db.Run(QStringLiteral("delete from %1 where %2=?").arg(kind.headTable, kind.headKey), {key});
    transaction.Commit();
    return true;
}

bool TQcDocument::Audit(const TQcDocKind& kind, const QVariant& key, const QString& approver,
                        const QString& date, const QString& opinion)
{
    if (opinion.trimmed().isEmpty()) {
        Refuse(QStringLiteral("审批意见不能为空！"));
        return false;
    }
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    // The STATE=0 condition makes the update itself the check. An audited or missing document
    // updates no row and is refused with the audited message. An empty date is stored as null.
    const int audited =
        db.Run(QStringLiteral("update %1 set STATE=1, SPR=?, SP_DATE=?, SPYJ=? where %2=? and STATE=0")
                   .arg(kind.headTable, kind.headKey),
               {approver.trimmed(), date.isEmpty() ? QVariant() : QVariant(date), opinion.trimmed(), key});
    if (audited == 0) {
        transaction.Rollback();
        Refuse(AuditedText());
        return false;
    }
    transaction.Commit();
    return true;
}

QString TQcDocument::GoodsInUse(const QVariant& goodsId)
{
    // Lines in stock-in and stock-out details both count.
    const int lines =
        Count(QStringLiteral("select count(*) from DEZU_QC_IN_DETAIL where GOODS_ID=?"), goodsId) +
        Count(QStringLiteral("select count(*) from DEZU_QC_OUT_DETAIL where GOODS_ID=?"), goodsId);
    return lines > 0 ? QStringLiteral("对不起，该器材已有出入库单据，不能删除！") : QString();
}

QString TQcDocument::SupplierInUse(const QVariant& supplierId)
{
    // Documents are checked before goods, so a supplier with both is told about its documents.
    if (Count(QStringLiteral("select count(*) from DEZU_QC_IN_MAIN where GYSID=?"), supplierId) > 0)
        return QStringLiteral("对不起，该供应商已有入库单据，不能删除！");
    if (Count(QStringLiteral("select count(*) from DEZU_QC_GOODS where GysId=?"), supplierId) > 0)
        return QStringLiteral("对不起，已有器材属于该供应商，不能删除！");
    return QString();
}

SqlStatement TQcDocument::GoodsInHistory(const QVariant& goodsId)
{
    // Newest documents come first; documents on the same date are ordered by key, highest first.
    return History(
        QStringLiteral("select m.IN_NO, m.IN_DATE, s.GYSName, d.GoodsNo, d.GoodsName, d.Depart, "
                       "d.In_Num, d.InPrice, d.InRemark, m.IN_JBR, %1, m.SPR, m.SP_DATE, "
                       "m.IN_MAIN_ID "
                       "from DEZU_QC_IN_DETAIL d join DEZU_QC_IN_MAIN m on m.IN_MAIN_ID=d.INMAIN_ID "
                       "left join DEZU_QC_GYS s on s.GYS_ID=m.GYSID "
                       "where d.GOODS_ID=? order by m.IN_DATE desc, m.IN_MAIN_ID desc"),
        goodsId);
}

SqlStatement TQcDocument::GoodsOutHistory(const QVariant& goodsId)
{
    return History(
        QStringLiteral("select m.OUT_NO, m.OUT_DATE, m.OUT_TYPE, m.OUT_QX, m.SQR, m.SQBM, d.OUT_NUM, "
                       "d.OutRemark, %1, m.SPR, m.SP_DATE, m.OUT_MAIN_ID "
                       "from DEZU_QC_OUT_DETAIL d join DEZU_QC_OUT_MAIN m on m.OUT_MAIN_ID=d.OUTMAIN_ID "
                       "where d.GOODS_ID=? order by m.OUT_DATE desc, m.OUT_MAIN_ID desc"),
        goodsId);
}

SqlStatement TQcDocument::SupplierInHistory(const QVariant& supplierId)
{
    // Each document's quantity and amount are summed by subqueries over its own detail lines.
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
