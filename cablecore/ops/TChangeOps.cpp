#include "TChangeOps.h"

#include "CableDb.h"
#include "DataSet.h"
#include "TDbTransaction.h"
#include "TOpsCheck.h"
#include "TQtywRecords.h"
#include "TRefusal.h"
#include "TSubscriberRules.h"
#include "TZqDezuYwAction.h"

#include <QSet>

#include <optional>

namespace TChangeOps {

namespace {

using TOpsCheck::Date;
using TOpsCheck::Refuse;

using U = TYwActionType_User;
using C = TChangeState;

const QString kNoUser = QStringLiteral("请选择正确的用户资料！");

void CheckOutlets(int outlets, int minimum, const QString& field)
{
    Refuse(TSubscriberRules::OutletsRefusal(outlets, minimum, field));
}

int UserOutlets(qint64 user)
{
    return CableDb().Scalar(QStringLiteral("select YXCS from DEZU_YW_YHGL where YHGL_ID=?"), {user}).toInt();
}

// The fee of a paid change, on `user` under the change's business word; nothing without one.
std::optional<TFeeSaveResult> SaveFee(const std::optional<TFeeSaveInput>& fee, qint64 user,
                                      const QString& word)
{
    if (!fee)
        return std::nullopt;
    TFeeSaveInput input = *fee;
    input.userId = user;
    input.ywlb = word;
    return TFeeSave::Run(input);
}

// The change record's key: the one the dialog drew, or a new one.
qint64 NewKey(qint64 key, const QString& table, const QString& column)
{
    return key > 0 ? key : CableDb().GetTbId(table, column).toLongLong();
}

} // namespace

QString UserRefusal(qint64 user)
{
    if (user <= 0)
        return kNoUser;
    const std::optional<U> state = TZqDezuYwAction::UserState(user);
    if (!state)
        return QStringLiteral("不存在该用户编号，请重新输入！");
    if (*state != U::YX)
        return QStringLiteral("该用户不是有效用户，不能办理此项业务！");
    return QString();
}

QString SuspendRefusal(qint64 user, int outlets)
{
    const QString refusal = UserRefusal(user);
    if (!refusal.isEmpty())
        return refusal;
    const int effective = UserOutlets(user);
    if (outlets > effective && effective > 0)
        return QStringLiteral("报停插数不能大于有效插数（%1）！").arg(effective);
    return QString();
}

QString OpenChangeRefusal(qint64 user, const QString& change)
{
    // Their construction, accepted later, would set the state of a subscriber who is gone.
    const std::pair<const char*, QString> open[] = {
        {"select count(*) from DEZU_YW_ZJZDGL where YHID_ZJZDGL=? and STATE in (?,?)",
         QStringLiteral("增减终端")},
        {"select count(*) from DEZU_YW_BTKTGL where YHID_BTKT=? and STATE in (?,?)", QStringLiteral("报停")},
    };
    const int waiting[] = {int(C::Applied), int(C::SuspensionApplied)};
    for (int i = 0; i < 2; ++i) {
        if (CableDb()
                .Scalar(QLatin1String(open[i].first), {user, waiting[i], int(C::ConstructionApplied)})
                .toLongLong() > 0)
            return QStringLiteral("该用户的%1业务尚未完成（未施工验收），不能办理%2！")
                .arg(open[i].second, change);
    }
    return QString();
}

QString MovedRefusal(qint64 user, const QString& act)
{
    const std::optional<U> state = TZqDezuYwAction::UserState(user);
    if (state != U::QHZX && state != U::GHZX)
        return QString();
    const QString change = state == U::QHZX ? QStringLiteral("迁户") : QStringLiteral("过户");
    // The account passes along every later move or transfer: the one who holds it now is named,
    // not a subscriber who has left in his turn.
    QString number;
    QString name;
    std::optional<U> holder;
    QSet<qint64> seen{user};
    for (qint64 at = user;;) {
        const auto row = CableDb().Query(
            QStringLiteral(
                "select y.YHGL_ID, y.YH_NO, y.YH_NAME, y.STATE from DEZU_YW_YHBGGL g join "
                "DEZU_YW_YHGL y on y.YHGL_ID=g.YHID_NEW where g.YHID_OLD=? order by g.YHBGGL_ID desc"),
            {at});
        if (!row->next())
            break;
        at = row->value(0).toLongLong();
        number = row->value(1).toString();
        name = row->value(2).toString();
        holder = static_cast<U>(row->value(3).toInt());
        if ((*holder != U::QHZX && *holder != U::GHZX) || seen.contains(at))
            break;
        seen.insert(at);
    }
    if (!holder)
        return QStringLiteral("该用户已%1注销，不能%2！").arg(change, act);
    QString refusal = QStringLiteral("该用户已%1为新用户〖%2 %3〗，不能%4！").arg(change, number, name, act);
    // A business is done again only for an active subscriber; a new one becomes active when his
    // construction is accepted.
    if (*holder == U::YX)
        refusal += QStringLiteral("请为新用户重新办理。");
    else if (int(*holder) < int(U::YX))
        refusal += QStringLiteral("请待新用户施工验收后为其重新办理。");
    return refusal;
}

QString UserStateText(qint64 user)
{
    return CableDb()
        .Scalar(QStringLiteral("select ZT from V_DEZU_YW_YHGL where YHGL_ID=?"), {user})
        .toString()
        .trimmed();
}

QString OwnerChangeRefusal(OwnerKind kind, qint64 oldUser, const QString& address)
{
    QString refusal = UserRefusal(oldUser);
    if (refusal.isEmpty())
        refusal = OpenChangeRefusal(oldUser, kind == OwnerKind::Move ? QStringLiteral("迁户")
                                                                     : QStringLiteral("过户"));
    if (!refusal.isEmpty())
        return refusal;
    if (address.trimmed().isEmpty())
        return QString();
    // A transfer keeps the house: the old owner's address is not another subscriber's.
    return TOpsCheck::AddressRefusal(address, kind == OwnerKind::Transfer ? oldUser : 0);
}

QString ReopenRefusal(qint64 suspension)
{
    const std::optional<C> record =
        TZqDezuYwAction::BgywState(QStringLiteral("报停办理施工"), QString::number(suspension));
    if (!record)
        return QStringLiteral("该报停资料不存在，不能开通！");
    if (*record == C::Applied)
        return QStringLiteral("该报停已经开通，不能重复开通！");
    if (*record == C::ConstructionApplied)
        return QStringLiteral("该报停施工尚未验收，不能开通！");
    const qint64 user =
        CableDb()
            .Scalar(QStringLiteral("select YHID_BTKT from DEZU_YW_BTKTGL where BTKTGL_ID=?"), {suspension})
            .toLongLong();
    const std::optional<U> state = TZqDezuYwAction::UserState(user);
    // A suspension whose construction was not applied for yet has left its subscriber active.
    const bool stillActive = *record == C::SuspensionApplied && state && *state == U::YX;
    if (!state || (*state != U::BT && !stillActive))
        return QStringLiteral("该用户不是报停用户，不能开通！");
    return QString();
}

std::optional<TFeeSaveResult> Suspend(const Suspension& value)
{
    TDbTransaction transaction(&CableDb());
    Refuse(UserRefusal(value.user));
    CheckOutlets(value.outlets, 1, QStringLiteral("报停插数"));
    Refuse(SuspendRefusal(value.user, value.outlets));
    const QString clerk = TOpsCheck::Text(value.clerk, QStringLiteral("经办人"), 30, true);
    const QString remark = TOpsCheck::Text(value.remark, QStringLiteral("报停说明"), 250);
    const qint64 key = NewKey(value.key, QStringLiteral("DEZU_YW_BTKTGL"), QStringLiteral("BTKTGL_ID"));
    CableDb().Run(
        QStringLiteral("insert into DEZU_YW_BTKTGL (BTKTGL_ID,YHID_BTKT,BT_DATE,BT_CS,BT_JBR,"
                       "BT_REMARK,STATE) values (?,?,?,?,?,?,?)"),
        {key, value.user, Date(value.date), value.outlets, clerk, remark, int(C::SuspensionApplied)});
    // The subscriber becomes suspended when the suspension's construction is accepted.
    std::optional<TFeeSaveResult> fee = SaveFee(value.fee, value.user, QStringLiteral("报停"));
    transaction.Commit();
    return fee;
}

Reopened Reopen(const Reopening& value)
{
    TDbTransaction transaction(&CableDb());
    TOpsCheck::Key(value.suspension, QStringLiteral("该报停资料不存在，不能开通！"));
    Refuse(ReopenRefusal(value.suspension));
    DataSet row(&CableDb(), nullptr);
    row.SetSQL(QStringLiteral("select YHID_BTKT, BT_CS from DEZU_YW_BTKTGL where BTKTGL_ID=?"),
               {value.suspension});
    row.Open();
    const qint64 user = row.FieldByName(QStringLiteral("YHID_BTKT")).AsInteger();
    const int suspended = row.FieldByName(QStringLiteral("BT_CS")).AsInteger();
    row.Close();
    CheckOutlets(value.outlets, 1, QStringLiteral("开通插数"));
    if (suspended > 0 && value.outlets > suspended)
        throw TRefusal(QStringLiteral("开通插数不能大于报停插数（%1）！").arg(suspended));
    const QString applicant = TOpsCheck::Text(value.applicant, QStringLiteral("申请人"), 50, true);
    const QString remark = TOpsCheck::Text(value.remark, QStringLiteral("附加说明"), 250);
    CableDb().Run(QStringLiteral("update DEZU_YW_BTKTGL set KT_DATE=?,KT_CS=?,KT_JBR=?,KT_REMARK=?,STATE=? "
                                 "where BTKTGL_ID=?"),
                  {Date(value.date), value.outlets, applicant, remark, int(C::Applied), value.suspension});
    TZqDezuYwAction::UpdateUserState(U::YX, QString::number(user));
    Reopened done{user, SaveFee(value.fee, user, QStringLiteral("报停开通"))};
    transaction.Commit();
    return done;
}

std::optional<TFeeSaveResult> ChangeOutlets(const OutletChange& value)
{
    TDbTransaction transaction(&CableDb());
    Refuse(UserRefusal(value.user));
    CheckOutlets(value.outletsAfter, 0, QStringLiteral("增减后插数"));
    const QString applicant = TOpsCheck::Text(value.applicant, QStringLiteral("申请人"), 50, true);
    const QString clerk = TOpsCheck::Text(value.clerk, QStringLiteral("经办人"), 30, true);
    const QString remark = TOpsCheck::Text(value.remark, QStringLiteral("附加说明"), 250);
    const qint64 key = NewKey(value.key, QStringLiteral("DEZU_YW_ZJZDGL"), QStringLiteral("ZJZDGL_ID"));
    CableDb().Run(
        QStringLiteral("insert into DEZU_YW_ZJZDGL (ZJZDGL_ID,YHID_ZJZDGL,CS_OLD,CS_NEW,SQ_DATE,SQR,"
                       "JBR,REMARK,STATE) values (?,?,?,?,?,?,?,?,?)"),
        {key, value.user, UserOutlets(value.user), value.outletsAfter, Date(value.date), applicant, clerk,
         remark, int(C::Applied)});
    std::optional<TFeeSaveResult> fee = SaveFee(value.fee, value.user, QStringLiteral("增减终端"));
    transaction.Commit();
    return fee;
}

QStringList EndService(const EndOfService& value)
{
    const bool cancellation = value.kind == EndKind::Cancellation;
    TDbTransaction transaction(&CableDb());
    const QString type = TOpsCheck::Text(
        value.type, cancellation ? QStringLiteral("消户类型") : QStringLiteral("断线类型"), 50, true);
    Refuse(UserRefusal(value.user));
    Refuse(OpenChangeRefusal(value.user, cancellation ? QStringLiteral("消户") : QStringLiteral("断线")));
    const QString applicant = TOpsCheck::Text(value.applicant, QStringLiteral("申请人"), 50);
    const QString clerk = TOpsCheck::Text(value.clerk, QStringLiteral("经办人"), 30, true);
    const QString remark = TOpsCheck::Text(value.remark, QStringLiteral("附加说明"), 250);
    const QString table = cancellation ? QStringLiteral("DEZU_YW_XHGL") : QStringLiteral("DEZU_YW_DXGL");
    const QString keyColumn = cancellation ? QStringLiteral("XHGL_ID") : QStringLiteral("DXGL_ID");
    const qint64 key = NewKey(value.key, table, keyColumn);
    const QString sql =
        cancellation
            ? QStringLiteral("insert into DEZU_YW_XHGL (XHGL_ID,YHID_XHGL,XHLX,SQ_DATE,SQR,JBR,REMARK,STATE) "
                             "values (?,?,?,?,?,?,?,?)")
            : QStringLiteral("insert into DEZU_YW_DXGL (DXGL_ID,YHID_DXGL,DXLX,DX_DATE,SQR,JBR,REMARK,STATE) "
                             "values (?,?,?,?,?,?,?,?)");
    CableDb().Run(sql, {key, value.user, type, Date(value.date), applicant, clerk, remark, int(C::Applied)});
    TZqDezuYwAction::UpdateUserState(cancellation ? U::XHZX : U::DXZX, QString::number(value.user));
    const QStringList waiting = TQtywRecords::Waiting(value.user);
    transaction.Commit();
    return waiting;
}

OwnerChangeResult ChangeOwner(const OwnerChange& value)
{
    const bool transfer = value.kind == OwnerKind::Transfer;
    TDbTransaction transaction(&CableDb());
    Refuse(UserRefusal(value.oldUser));
    if (value.area <= 0)
        throw TRefusal(QStringLiteral("请选择正确的所属区域！"));
    DataSet old(&CableDb(), nullptr);
    old.SetSQL(QStringLiteral("select YH_NAME, YHLB, SFZHM, YE from DEZU_YW_YHGL where YHGL_ID=?"),
               {value.oldUser});
    old.Open();
    // A move keeps who the subscriber is; a transfer names the new owner.
    const QString name =
        TOpsCheck::Text(transfer ? value.name : old.FieldByName(QStringLiteral("YH_NAME")).AsString(),
                        QStringLiteral("用户名称"), 50, true);
    const QString category = transfer ? value.category : old.FieldByName(QStringLiteral("YHLB")).AsString();
    const QString identity =
        transfer ? value.identityCard : old.FieldByName(QStringLiteral("SFZHM")).AsString();
    const Money carried = Money::Parse(old.FieldByName(QStringLiteral("YE")).AsString()).value_or(Money());
    old.Close();
    const QString address = TOpsCheck::Text(value.address, QStringLiteral("报装地址"), 200, true);
    Refuse(OwnerChangeRefusal(value.kind, value.oldUser, address));
    CheckOutlets(value.outlets, 1, QStringLiteral("报装插数"));
    const QString applicant = TOpsCheck::Text(value.applicant, QStringLiteral("申请人"), 50);
    const QString clerk = TOpsCheck::Text(value.clerk, QStringLiteral("经办人"), 30, true);
    const QString remark = TOpsCheck::Text(value.remark, QStringLiteral("附加说明"), 250);

    const qint64 newUser = NewKey(value.newUser, QStringLiteral("DEZU_YW_YHGL"), QStringLiteral("YHGL_ID"));
    const QString number = TOpsCheck::Number(value.numberFlag);
    const QString date = Date(value.date);
    CableDb().Run(QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,YHLB,SFZHM,BZDZ,LXDH,BZCS,"
                                 "YXCS,QYID_YHGL,BZ_DATE,JBR,REMARK,STATE,YE) "
                                 "values (?,?,?,?,?,?,?,?,0,?,?,?,?,?,?)"),
                  {newUser, number, name, category.trimmed(), identity.trimmed(), address,
                   value.phone.trimmed(), value.outlets, value.area, date, clerk, remark, int(U::SGZ),
                   carried.ToString()});
    const qint64 change =
        NewKey(value.changeKey, QStringLiteral("DEZU_YW_YHBGGL"), QStringLiteral("YHBGGL_ID"));
    CableDb().Run(
        QStringLiteral("insert into DEZU_YW_YHBGGL (YHBGGL_ID,YWLX,STATE,YHID_NEW,YHID_OLD,SQ_DATE,SQR,"
                       "JBR,BG_REMARK) values (?,?,?,?,?,?,?,?,?)"),
        {change, transfer ? QStringLiteral("过户") : QStringLiteral("迁户"), int(C::Applied), newUser,
         value.oldUser, date, applicant, clerk, remark});
    TZqDezuYwAction::UpdateUserState(transfer ? U::GHZX : U::QHZX, QString::number(value.oldUser));
    // The balance moves as stored now; the fee below refuses when the page showed another.
    CableDb().Run(QStringLiteral("update DEZU_YW_YHGL set YE=0 where YHGL_ID=?"), {value.oldUser});
    TQtywRecords::MoveWaiting(value.oldUser, newUser);
    OwnerChangeResult done{
        newUser, number, carried,
        SaveFee(value.fee, newUser, transfer ? QStringLiteral("过户") : QStringLiteral("迁户"))};
    transaction.Commit();
    return done;
}

} // namespace TChangeOps
