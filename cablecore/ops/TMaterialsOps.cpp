#include "TMaterialsOps.h"

#include "CableDb.h"
#include "DataSet.h"
#include "TAmountCheck.h"
#include "TCableStates.h"
#include "TDbTransaction.h"
#include "TOpsCheck.h"
#include "TQcRules.h"
#include "TRefusal.h"

namespace TMaterialsOps {

namespace {

const QString kGone = QStringLiteral("该资料已不存在！");

int Count(const QString& sql, const SqlParams& params)
{
    return CableDb().Scalar(sql, params).toInt();
}

void RefuseMissing(const QString& table, const QString& key, qint64 id)
{
    if (!TQcRules::Exists(QStringLiteral("select 1 from %1 where %2=?").arg(table, key), id))
        throw TRefusal(kGone);
}

qint64 KeyOf(bool adding, qint64 id, const QString& key, const QString& table)
{
    return adding && id <= 0 ? TQcRules::NewKey(key, table) : id;
}

} // namespace

qint64 SaveGoods(const Goods& value)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    const QString code = TOpsCheck::Text(value.code, QStringLiteral("编号"), 30);
    const QString name = TOpsCheck::Text(value.name, QStringLiteral("名称"), 100, true);
    const QString kind = TOpsCheck::Text(value.kind, QStringLiteral("类型"), 50);
    const QString model = TOpsCheck::Text(value.model, QStringLiteral("规格型号"), 100);
    const QString use = TOpsCheck::Text(value.use, QStringLiteral("用途"), 100);
    const QString place = TOpsCheck::Text(value.place, QStringLiteral("仓位"), 50);
    const QString remark = TOpsCheck::Text(value.remark, QStringLiteral("附加说明"), 250);
    qint64 stock = 0;
    if (!value.stock.trimmed().isEmpty()) {
        const std::optional<qint64> count = TQcRules::Count(value.stock);
        if (!count || *count < 0)
            throw TRefusal(QStringLiteral("库存必须是不小于零的整数！"));
        stock = *count;
    }
    QVariant price;
    if (!value.price.trimmed().isEmpty()) {
        const std::optional<Money> amount = TQcRules::Amount(value.price);
        if (!amount)
            throw TRefusal(QStringLiteral("对不起，【价格】必须为数值！"));
        if (*amount < Money())
            throw TRefusal(QStringLiteral("价格不能为负数！"));
        TAmountCheck::Check(*amount, QStringLiteral("价格"));
        price = amount->ToString();
    }
    if (value.supplierId > 0 &&
        !TQcRules::Exists(QStringLiteral("select 1 from DEZU_QC_GYS where GYS_ID=?"), value.supplierId))
        throw TRefusal(QStringLiteral("对不起，该供应商已不存在！"));
    if (!value.adding)
        RefuseMissing(QStringLiteral("DEZU_QC_GOODS"), QStringLiteral("GOODS_ID"), value.id);
    if (!code.isEmpty() &&
        Count(QStringLiteral("select count(*) from DEZU_QC_GOODS where gNo=? and GOODS_ID<>?"),
              {code, value.adding ? qint64(0) : value.id}) > 0)
        throw TRefusal(QStringLiteral("对不起，已存在编号为〖") + code + QStringLiteral("〗的器材!"));
    const qint64 id =
        KeyOf(value.adding, value.id, QStringLiteral("GOODS_ID"), QStringLiteral("DEZU_QC_GOODS"));
    TQcRules::WriteRow(
        QStringLiteral("DEZU_QC_GOODS"), QStringLiteral("GOODS_ID"), id, value.adding,
        QStringLiteral("gNo,gNAME,gType,gModel,gUse,gPost,In_Date,Bx_Date,GysId,Kc_Num,gPrice,gRemark")
            .split(u','),
        {code, name, kind, model, use, place, TQcRules::DateValue(value.inDate),
         TQcRules::DateValue(value.warrantyDate), value.supplierId > 0 ? value.supplierId : 0, stock, price,
         remark});
    transaction.Commit();
    return id;
}

QString GoodsDeleteRefusal(qint64 id)
{
    const int lines = Count(QStringLiteral("select count(*) from DEZU_QC_IN_DETAIL where GOODS_ID=?"), {id}) +
                      Count(QStringLiteral("select count(*) from DEZU_QC_OUT_DETAIL where GOODS_ID=?"), {id});
    return lines > 0 ? QStringLiteral("对不起，该器材已有出入库单据，不能删除！") : QString();
}

void DeleteGoods(qint64 id)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    TOpsCheck::Refuse(GoodsDeleteRefusal(id));
    db.Run(QStringLiteral("delete from DEZU_QC_GOODS where GOODS_ID=?"), {id});
    transaction.Commit();
}

qint64 SaveSupplier(const Supplier& value)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    const QString name = TOpsCheck::Text(value.name, QStringLiteral("名称"), 100, true);
    const QString phone = TOpsCheck::Text(value.phone, QStringLiteral("联系电话"), 30);
    const QString fax = TOpsCheck::Text(value.fax, QStringLiteral("传真号码"), 30);
    const QString address = TOpsCheck::Text(value.address, QStringLiteral("联系地址"), 200);
    const QString contact = TOpsCheck::Text(value.contact, QStringLiteral("联系人"), 30);
    if (!value.adding)
        RefuseMissing(QStringLiteral("DEZU_QC_GYS"), QStringLiteral("GYS_ID"), value.id);
    if (Count(QStringLiteral(
                  "select count(*) from DEZU_QC_GYS where upper(trim(GYSName))=upper(?) and GYS_ID<>?"),
              {name, value.adding ? qint64(0) : value.id}) > 0)
        throw TRefusal(QStringLiteral("对不起，已存在名称为〖") + name + QStringLiteral("〗的供应商!"));
    const qint64 id = KeyOf(value.adding, value.id, QStringLiteral("GYS_ID"), QStringLiteral("DEZU_QC_GYS"));
    TQcRules::WriteRow(QStringLiteral("DEZU_QC_GYS"), QStringLiteral("GYS_ID"), id, value.adding,
                       QStringLiteral("GYSName,Lxdh,Fax,Lxdz,Lxr").split(u','),
                       {name, phone, fax, address, contact});
    transaction.Commit();
    return id;
}

QString SupplierDeleteRefusal(qint64 id)
{
    if (Count(QStringLiteral("select count(*) from DEZU_QC_IN_MAIN where GYSID=?"), {id}) > 0)
        return QStringLiteral("对不起，该供应商已有入库单据，不能删除！");
    if (Count(QStringLiteral("select count(*) from DEZU_QC_GOODS where GysId=?"), {id}) > 0)
        return QStringLiteral("对不起，已有器材属于该供应商，不能删除！");
    return QString();
}

void DeleteSupplier(qint64 id)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    TOpsCheck::Refuse(SupplierDeleteRefusal(id));
    db.Run(QStringLiteral("delete from DEZU_QC_GYS where GYS_ID=?"), {id});
    transaction.Commit();
}

namespace {

// The stored state of the application; refused when it is gone.
TQcState PlanState(qint64 id)
{
    const QVariant state =
        CableDb().Scalar(QStringLiteral("select STATE from DEZU_QC_BUYPLAN where BuyPlan_ID=?"), {id});
    if (!state.isValid())
        throw TRefusal(kGone);
    return static_cast<TQcState>(state.toInt());
}

} // namespace

PlanSaved SavePlan(const PlanApplication& value)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    const QString goodsNo = TOpsCheck::Text(value.goodsNo, QStringLiteral("器材编号"), 30);
    const QString goodsName = TOpsCheck::Text(value.goodsName, QStringLiteral("器材名称"), 100, true);
    const QString model = TOpsCheck::Text(value.model, QStringLiteral("型号"), 100);
    const std::optional<qint64> quantity = TQcRules::Count(value.quantity);
    if (!quantity || *quantity <= 0)
        throw TRefusal(QStringLiteral("数量必须是大于零的整数！"));
    const QString applicant = TOpsCheck::Text(value.applicant, QStringLiteral("申请人"), 30, true);
    const QString department = TOpsCheck::Text(value.department, QStringLiteral("申请部门"), 50);
    const QString remark = TOpsCheck::Text(value.remark, QStringLiteral("申请说明"), 250);
    PlanSaved saved{value.id, QString()};
    QStringList columns = QStringLiteral("GoodsNo,GoodsName,Xh,NUM,SQR,SQBM,SQ_DATE,BUY_REMARK").split(u',');
    SqlParams values{
        goodsNo, goodsName, model, *quantity, applicant, department, TQcRules::DateValue(value.date), remark};
    if (value.adding) {
        saved.id = KeyOf(true, value.id, QStringLiteral("BuyPlan_ID"), QStringLiteral("DEZU_QC_BUYPLAN"));
        if (!value.numberFlag.trimmed().isEmpty())
            saved.number = TOpsCheck::DocumentNumber(value.numberFlag.trimmed());
        // Applied, not approved: no approver and no approval date yet.
        columns << QStringLiteral("PlanBh") << QStringLiteral("STATE");
        values << saved.number << int(TQcState::Open);
    } else if (PlanState(value.id) != TQcState::Open) {
        throw TRefusal(QStringLiteral("该单已审核，不能修改！"));
    }
    TQcRules::WriteRow(QStringLiteral("DEZU_QC_BUYPLAN"), QStringLiteral("BuyPlan_ID"), saved.id,
                       value.adding, columns, values);
    transaction.Commit();
    return saved;
}

void ApprovePlan(const PlanApproval& value)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    const QString approver = TOpsCheck::Text(value.approver, QStringLiteral("审批人"), 50, true);
    const QString date = TQcRules::RequiredDate(value.date, QStringLiteral("审批日期"));
    const QString opinion = TOpsCheck::Text(value.opinion, QStringLiteral("审批意见"), 250, true);
    if (PlanState(value.id) != TQcState::Open)
        throw TRefusal(QStringLiteral("对不起，该单已审核！"));
    db.Run(QStringLiteral("update DEZU_QC_BUYPLAN set STATE=?,SPR=?,SP_DATE=?,SPYJ=? where BuyPlan_ID=?"),
           {int(TQcState::Audited), approver, date, opinion, value.id});
    transaction.Commit();
}

bool PlanApproved(qint64 id)
{
    return CableDb()
               .Scalar(QStringLiteral("select STATE from DEZU_QC_BUYPLAN where BuyPlan_ID=?"), {id})
               .toInt() == int(TQcState::Audited);
}

void DeletePlan(qint64 id)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    if (PlanState(id) != TQcState::Open)
        throw TRefusal(QStringLiteral("该单已审核，不能删除！"));
    db.Run(QStringLiteral("delete from DEZU_QC_BUYPLAN where BuyPlan_ID=?"), {id});
    transaction.Commit();
}

namespace {

QList<Choice> Choices(const QString& sql)
{
    DataSet rows(&CableDb(), nullptr);
    rows.SetSQL(sql);
    rows.Open();
    QList<Choice> choices;
    const auto text = [&rows](const char* field) {
        return rows.HasField(QLatin1String(field)) ? rows.Value(QLatin1String(field)).toString().trimmed()
                                                   : QString();
    };
    for (rows.First(); !rows.Eof(); rows.Next())
        choices << Choice{rows.Value(QStringLiteral("ID")).toLongLong(), text("CODE"), text("NAME"),
                          text("MODEL"), text("PRICE")};
    return choices;
}

} // namespace

QList<Choice> SupplierChoices()
{
    return Choices(QStringLiteral("select GYS_ID as ID, GYSName as NAME from DEZU_QC_GYS order by GYSName"));
}

QList<Choice> GoodsChoices()
{
    return Choices(
        QStringLiteral("select GOODS_ID as ID, gNo as CODE, gNAME as NAME, gModel as MODEL, gPrice as PRICE "
                       "from DEZU_QC_GOODS order by gNo, gNAME"));
}

} // namespace TMaterialsOps
