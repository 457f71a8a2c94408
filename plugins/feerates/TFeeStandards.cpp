/*
 * Holds the fee-standard database work that is not tied to a dialog: amount parsing, replacing one
 * item's standard for all categories in use, and the checks that say why a business type or fee
 * item may not be deleted or renamed. Every query goes through the shared CurDBAction, and the
 * existence checks read its SerData result right after GetSerData fills it. A business type is
 * referred to by id from the standard table but by its name from the two fee-record tables, so the
 * checks look up the name first.
 */
#include "TFeeStandards.h"

#include "DataSet.h"
#include "TDBAction.h"
#include "TDbTransaction.h"

namespace {

// True when the query returns at least one row; only emptiness is read, so the queries select a
// constant.
bool anyRow(const QString& sql, const SqlParams& params)
{
    CurDBAction->GetSerData(sql, params);
    return !CurDBAction->SerData()->IsEmpty();
}

QString ywlbName(qint64 ywlbId)
{
    return CurDBAction->GetFileValue(QStringLiteral("DEZU_JB_YWLBGL"), QStringLiteral("YWLB"),
                                     QStringLiteral("where YWLBGL_ID=?"), {ywlbId});
}

// Fee records keep the business word as text, in Yw_Type of one table and YWLB of the other; a hit
// in either counts.
bool usedByFeeRecords(const QString& word)
{
    return anyRow(QStringLiteral("select 1 from DEZU_YW_SFRECORD where Yw_Type=?"), {word}) ||
           anyRow(QStringLiteral("select 1 from DEZU_YW_SFJJ where YWLB=?"), {word});
}

} // namespace

const QStringList& TFeeStandards::ProgramWords()
{
    static const QStringList words{QStringLiteral("报装"), QStringLiteral("收取维护费"), QStringLiteral("迁户"),
                                   QStringLiteral("过户"), QStringLiteral("报停"), QStringLiteral("报停开通"),
                                   QStringLiteral("增减终端")};
    return words;
}

// Text that does not parse, and any negative amount, give no value: "-0.01" gives none, while "0"
// is accepted.
std::optional<Money> TFeeStandards::ParseAmount(const QString& text)
{
    const std::optional<Money> amount = Money::Parse(text);
    if (!amount || amount->Fen() < 0)
        return std::nullopt;
    return amount;
}

QString TFeeStandards::AmountMessage(const QString& caption)
{
    return QStringLiteral("〖") + caption + QStringLiteral("〗必须是不小于0的金额!");
}

void TFeeStandards::AddBzToAllYhlb(qint64 ywlbId, qint64 sfbzId, Money amount, bool byFormula,
                                   const QString& formula)
{
    // The delete and every insert run in this transaction; nothing is kept unless Commit below is
    // reached.
    TDbTransaction transaction(CurDBAction);
    CurDBAction->ExecuteSQL(QStringLiteral("delete from DEZU_JB_YWSFFZGL where YWLBID_FZ=? and SFBZID_FZ=? and "
                                           "YHLBID_FZ in (select YHLBGL_ID from DEZU_JB_YHLBGL where IS_USE=1)"),
                            {ywlbId, sfbzId});
    // The category ids are copied into a list first, so the loop does not depend on SerData
    // staying unchanged across the GetTbId and ExecuteSQL calls in it.
    QList<qint64> categories;
    CurDBAction->GetSerData(QStringLiteral("select YHLBGL_ID from DEZU_JB_YHLBGL where IS_USE=1 order by YHLBGL_ID"));
    DataSet* rows = CurDBAction->SerData();
    for (rows->First(); !rows->Eof(); rows->Next())
        categories << rows->Value(QStringLiteral("YHLBGL_ID")).toLongLong();
    for (qint64 category : categories) {
        // A new key is taken for each row. With three categories in use, three keys are taken and
        // three rows are inserted, each holding the same amount, formula flag and formula.
        const QString key =
            CurDBAction->GetTbId(QStringLiteral("DEZU_JB_YWSFFZGL"), QStringLiteral("YWSFFZGL_ID"));
        CurDBAction->ExecuteSQL(
            QStringLiteral("insert into DEZU_JB_YWSFFZGL(YWSFFZGL_ID,SFBZID_FZ,YHLBID_FZ,YWLBID_FZ,CXJS_FLAG,NEWBZ,"
                           "JSGS) values (?,?,?,?,?,?,?)"),
            {key.toLongLong(), sfbzId, category, ywlbId, byFormula ? 1 : 0, amount.ToString(), formula});
    }
    transaction.Commit();
}

QString TFeeStandards::WhyNotDeleteYwlb(qint64 ywlbId)
{
    // The id is turned into its word because the program's words and the fee records are matched
    // by text.
    const QString word = ywlbName(ywlbId);
    // Checks go from the firmest rule to the softest: a program word is refused before any
    // reference is looked at, so it gets that message even if standards also exist.
    if (ProgramWords().contains(word))
        return QStringLiteral("〖") + word + QStringLiteral("〗是系统收费使用的业务类别，不能删除!");
    if (anyRow(QStringLiteral("select 1 from DEZU_JB_YWSFFZGL where YWLBID_FZ=?"), {ywlbId}))
        return QStringLiteral("〖") + word + QStringLiteral("〗已设置了收费标准，请先删除它的收费标准!");
    if (usedByFeeRecords(word))
        return QStringLiteral("〖") + word + QStringLiteral("〗已有收费记录，不能删除!");
    return QString();
}

QString TFeeStandards::WhyNotRenameYwlb(const QString& oldName, const QString& newName)
{
    // Names are compared trimmed, so "过户 " to "过户" counts as no change and is allowed without any
    // lookup. The messages still show oldName untrimmed.
    if (oldName.trimmed() == newName.trimmed())
        return QString();
    if (ProgramWords().contains(oldName.trimmed()))
        return QStringLiteral("〖") + oldName + QStringLiteral("〗是系统收费使用的业务类别，不能改名!");
    if (usedByFeeRecords(oldName.trimmed()))
        return QStringLiteral("〖") + oldName + QStringLiteral("〗已有收费记录，不能改名!");
    return QString();
}

QString TFeeStandards::WhyNotDeleteSfbz(qint64 sfbzId)
{
    const QString name = CurDBAction->GetFileValue(QStringLiteral("DEZU_JB_SFBZ"), QStringLiteral("XMMC"),
                                                   QStringLiteral("where SFBZ_ID=?"), {sfbzId});
    // Only the standard table is searched, by item id; an unused item gives an empty reason even
    // if its name lookup found nothing.
    if (anyRow(QStringLiteral("select 1 from DEZU_JB_YWSFFZGL where SFBZID_FZ=?"), {sfbzId}))
        return QStringLiteral("〖") + name + QStringLiteral("〗已用于业务的收费标准，请先删除这些收费标准!");
    return QString();
}
