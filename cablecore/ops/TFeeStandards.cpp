#include "TFeeStandards.h"

#include "DataSet.h"
#include "TAmountCheck.h"
#include "TCableStates.h"
#include "TDBAction.h"
#include "TDbTransaction.h"
#include "TOpsCheck.h"
#include "TRefusal.h"

#include <functional>

namespace {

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

bool usedByFeeRecords(const QString& word)
{
    return anyRow(QStringLiteral("select 1 from DEZU_YW_SFRECORD where Yw_Type=?"), {word}) ||
           anyRow(QStringLiteral("select 1 from DEZU_YW_SFJJ where YWLB=?"), {word});
}

// Another row of `table` already has that name: refused as the entity framework did.
void RefuseSameName(const QString& table, const QString& keyColumn, const QString& nameColumn,
                    const QString& name, qint64 ownKey)
{
    if (anyRow(QStringLiteral("select 1 from %1 where %2=? and %3<>?").arg(table, nameColumn, keyColumn),
               {name, ownKey}))
        throw TRefusal(QStringLiteral("对不起，已存在〖%1〗的资料!").arg(name));
}

void RefuseMissing(const QString& table, const QString& keyColumn, qint64 key)
{
    if (!anyRow(QStringLiteral("select 1 from %1 where %2=?").arg(table, keyColumn), {key}))
        throw TRefusal(QStringLiteral("该资料已不存在！"));
}

// Writes the row's columns: a new row under its key, drawn when none was given, or the
// row of that key changed. Gives the key.
qint64 WriteRow(const QString& table, const QString& key, const QStringList& columns, SqlParams values,
                bool adding, qint64 id)
{
    if (adding && id <= 0)
        id = CurDBAction->GetTbId(table, key).toLongLong();
    values << id;
    if (adding) {
        CurDBAction->Run(QStringLiteral("insert into %1 (%2,%3) values (%4)")
                             .arg(table, columns.join(u','), key,
                                  QStringList(columns.size() + 1, QStringLiteral("?")).join(u',')),
                         values);
    } else {
        CurDBAction->Run(QStringLiteral("update %1 set %2=? where %3=?")
                             .arg(table, columns.join(QStringLiteral("=?,")), key),
                         values);
    }
    return id;
}

} // namespace

const QStringList& TFeeStandards::ProgramWords()
{
    static const QStringList words{QStringLiteral("报装"),    QStringLiteral("收取维护费"),
                                   QStringLiteral("迁户"),    QStringLiteral("过户"),
                                   QStringLiteral("报停"),    QStringLiteral("报停开通"),
                                   QStringLiteral("增减终端")};
    return words;
}

std::optional<Money> TFeeStandards::ParseAmount(const QString& text)
{
    const std::optional<Money> amount = TAmountCheck::Exact(text);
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
    TDbTransaction transaction(CurDBAction);
    CurDBAction->ExecuteSQL(
        // Every category's standard of the item goes, also of categories no longer in use.
        QStringLiteral("delete from DEZU_JB_YWSFFZGL where YWLBID_FZ=? and SFBZID_FZ=?"), {ywlbId, sfbzId});
    QList<qint64> categories;
    CurDBAction->GetSerData(
        QStringLiteral("select YHLBGL_ID from DEZU_JB_YHLBGL where IS_USE=? order by YHLBGL_ID"),
        {int(TInUseFlag::InUse)});
    DataSet* rows = CurDBAction->SerData();
    for (rows->First(); !rows->Eof(); rows->Next())
        categories << rows->Value(QStringLiteral("YHLBGL_ID")).toLongLong();
    for (qint64 category : categories) {
        const QString key =
            CurDBAction->GetTbId(QStringLiteral("DEZU_JB_YWSFFZGL"), QStringLiteral("YWSFFZGL_ID"));
        CurDBAction->ExecuteSQL(
            QStringLiteral(
                "insert into DEZU_JB_YWSFFZGL(YWSFFZGL_ID,SFBZID_FZ,YHLBID_FZ,YWLBID_FZ,CXJS_FLAG,NEWBZ,"
                "JSGS) values (?,?,?,?,?,?,?)"),
            {key.toLongLong(), sfbzId, category, ywlbId, byFormula ? 1 : 0, amount.ToString(), formula});
    }
    transaction.Commit();
}

QString TFeeStandards::WhyNotDeleteYwlb(qint64 ywlbId)
{
    const QString word = ywlbName(ywlbId);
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
    if (anyRow(QStringLiteral("select 1 from DEZU_JB_YWSFFZGL where SFBZID_FZ=?"), {sfbzId}))
        return QStringLiteral("〖") + name + QStringLiteral("〗已用于业务的收费标准，请先删除这些收费标准!");
    return QString();
}

qint64 TFeeStandards::SaveYwlb(const BusinessType& value)
{
    TDbTransaction transaction(CurDBAction);
    const QString table = QStringLiteral("DEZU_JB_YWLBGL");
    const QString key = QStringLiteral("YWLBGL_ID");
    const QString name = TOpsCheck::Text(value.name, QStringLiteral("业务类别"), 20, true);
    const QString remark = TOpsCheck::Text(value.remark, QStringLiteral("附加说明"), 250);
    qint64 id = value.id;
    if (!value.adding) {
        RefuseMissing(table, key, id);
        TOpsCheck::Refuse(WhyNotRenameYwlb(ywlbName(id), name));
    }
    RefuseSameName(table, key, QStringLiteral("YWLB"), name, value.adding ? 0 : id);
    id = WriteRow(table, key, QStringLiteral("YWLB,REMARK,USE_FLAG,IS_FYQFYHLB").split(u','),
                  {name, remark, value.inUse ? 1 : 0, value.byCategory ? 1 : 0}, value.adding, id);
    transaction.Commit();
    return id;
}

qint64 TFeeStandards::SaveSfbz(const FeeItem& value)
{
    TDbTransaction transaction(CurDBAction);
    const QString table = QStringLiteral("DEZU_JB_SFBZ");
    const QString key = QStringLiteral("SFBZ_ID");
    const QString name = TOpsCheck::Text(value.name, QStringLiteral("项目名称"), 30, true);
    const QString kind = TOpsCheck::Text(value.kind, QStringLiteral("项目类别"), 30);
    const std::optional<Money> amount = ParseAmount(value.amount);
    if (!amount || *amount > Money::FromFen(9'999'999'999))
        throw TRefusal(AmountMessage(QStringLiteral("收费标准")));
    const QString unit = TOpsCheck::Text(value.unit, QStringLiteral("计价单位"), 10);
    const QString remark = TOpsCheck::Text(value.remark, QStringLiteral("附加说明"), 250);
    qint64 id = value.id;
    if (!value.adding)
        RefuseMissing(table, key, id);
    RefuseSameName(table, key, QStringLiteral("XMMC"), name, value.adding ? 0 : id);
    id = WriteRow(table, key,
                  QStringLiteral("XMMC,LB,SFBZ,JJDW,REMARK,USE_FLAG,IS_QFYHLB,JS_FLAG").split(u','),
                  {name, kind, amount->ToString(), unit, remark, value.inUse ? 1 : 0,
                   value.byCategory ? 1 : 0, value.byFormula ? 1 : 0},
                  value.adding, id);
    transaction.Commit();
    return id;
}

qint64 TFeeStandards::SaveStandard(const Standard& value)
{
    TDbTransaction transaction(CurDBAction);
    const QString table = QStringLiteral("DEZU_JB_YWSFFZGL");
    const QString key = QStringLiteral("YWSFFZGL_ID");
    const QVariant item = CurDBAction->Scalar(QStringLiteral("select SFBZ_ID from DEZU_JB_SFBZ where XMMC=?"),
                                              {value.itemName.trimmed()});
    if (value.itemName.trimmed().isEmpty() || !item.isValid() || item.isNull())
        throw TRefusal(QStringLiteral("请选择收费项目类型！"));
    const std::optional<Money> amount = ParseAmount(value.amount);
    if (!amount || *amount > Money::FromFen(9'999'999'999))
        throw TRefusal(AmountMessage(QStringLiteral("使用标准")));
    const QString formula = TOpsCheck::Text(value.formula, QStringLiteral("计算公式"), 250);
    if (ywlbName(value.ywlbId).isEmpty() ||
        !anyRow(QStringLiteral("select 1 from DEZU_JB_YHLBGL where YHLBGL_ID=?"), {value.yhlbId}))
        throw TRefusal(QStringLiteral("该资料已不存在！"));
    qint64 id = value.id;
    if (!value.adding)
        RefuseMissing(table, key, id);
    if (anyRow(
            QStringLiteral("select 1 from DEZU_JB_YWSFFZGL where YWLBID_FZ=? and YHLBID_FZ=? and SFBZID_FZ=? "
                           "and YWSFFZGL_ID<>?"),
            {value.ywlbId, value.yhlbId, item, value.adding ? 0 : id}))
        throw TRefusal(QStringLiteral("该项目已存在！"));
    id =
        WriteRow(table, key, QStringLiteral("SFBZID_FZ,YHLBID_FZ,YWLBID_FZ,CXJS_FLAG,NEWBZ,JSGS").split(u','),
                 {item, value.yhlbId, value.ywlbId, value.byFormula ? 1 : 0, amount->ToString(), formula},
                 value.adding, id);
    transaction.Commit();
    return id;
}

namespace {

void DeleteRow(const QString& table, const QString& keyColumn, qint64 key,
               const std::function<QString(qint64)>& whyNot)
{
    TDbTransaction transaction(CurDBAction);
    RefuseMissing(table, keyColumn, key);
    if (whyNot)
        TOpsCheck::Refuse(whyNot(key));
    CurDBAction->Run(QStringLiteral("delete from %1 where %2=?").arg(table, keyColumn), {key});
    transaction.Commit();
}

} // namespace

void TFeeStandards::DeleteYwlb(qint64 ywlbId)
{
    DeleteRow(QStringLiteral("DEZU_JB_YWLBGL"), QStringLiteral("YWLBGL_ID"), ywlbId, &WhyNotDeleteYwlb);
}

void TFeeStandards::DeleteSfbz(qint64 sfbzId)
{
    DeleteRow(QStringLiteral("DEZU_JB_SFBZ"), QStringLiteral("SFBZ_ID"), sfbzId, &WhyNotDeleteSfbz);
}

void TFeeStandards::DeleteStandard(qint64 standardId)
{
    DeleteRow(QStringLiteral("DEZU_JB_YWSFFZGL"), QStringLiteral("YWSFFZGL_ID"), standardId, {});
}
