/*
 * Writes a new subscriber's registration and cancels it. Register validates and inserts the
 * subscriber row, then calls Complete inside its own transaction, so a refusal in the discount's
 * use or the fee save leaves the row unwritten too. Complete checks the row as stored, marks the
 * approved discount used by this subscriber and runs the fee save. Cancel reads CancelRefusal
 * again in its transaction, deletes the subscriber still awaiting construction and its
 * registration fee record, voids the invoice and returns the discount.
 */
#include "TRegistration.h"

#include "CableDb.h"
#include "DateFormats.h"
#include "TDbTransaction.h"
#include "TOpsCheck.h"
#include "TRefusal.h"
#include "TSubscriberRules.h"
#include "TZqDezuYwAction.h"
#include "TZqFpgl.h"

#include <QSqlQuery>

namespace {

void Required(const QString& value, const QString& field)
{
    // A value of only whitespace counts as empty.
    if (value.trimmed().isEmpty())
        throw TRefusal(QStringLiteral("对不起，【%1】不能为空！").arg(field));
}

} // namespace

void TRegistration::Check(const TRegistrationInput& input)
{
    // Checked in this order, so the first missing field is the one named.
    Required(input.name, QStringLiteral("用户名称"));
    if (input.areaId <= 0)
        throw TRefusal(QStringLiteral("请选择正确的区域资料！"));
    Required(input.address, QStringLiteral("报装地址"));
}

QString TRegistration::DiscountRefusal(std::optional<TRecordState> state)
{
    if (!state)
        return QStringLiteral("该优惠申请已不存在！");
    // Only an approved discount may be used.
    switch (*state) {
    case TRecordState::Approved:
        return QString();
    case TRecordState::Used:
        return QStringLiteral("该优惠申请已经使用，不能再次使用！");
    case TRecordState::Recorded:
        return QStringLiteral("该优惠申请尚未审核，不能使用！");
    }
    // A stored state outside the three enumerators is reported like a missing application.
    return QStringLiteral("该优惠申请已不存在！");
}

TRegistered TRegistration::Register(const TRegistrationInput& input)
{
    // The required-field check runs before the transaction is opened.
    Check(input);
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    // Each text is checked against its column's length (50 for the name, 200 for the address)
    // before anything is written.
    const QString name = TOpsCheck::Text(input.name, QStringLiteral("用户名称"), 50, true);
    const QString address = TOpsCheck::Text(input.address, QStringLiteral("报装地址"), 200, true);
    const QString idCard = TOpsCheck::Text(input.idCard, QStringLiteral("身份证"), 30);
    const QString category = TOpsCheck::Text(input.category, QStringLiteral("用户类别"), 20);
    const QString phone = TOpsCheck::Text(input.phone, QStringLiteral("联系电话"), 30);
    const QString remark = TOpsCheck::Text(input.remark, QStringLiteral("附加说明"), 250);
    const QString clerk = TOpsCheck::Text(input.clerk, QStringLiteral("经办人"), 30);
    const QString date = TOpsCheck::Date(input.date);
    TOpsCheck::Refuse(TSubscriberRules::OutletsRefusal(input.outlets, 1, QStringLiteral("报装插数")));
    // The area must exist in the tree, not only be positive as Check requires.
    if (!db.Scalar(QStringLiteral("select count(*) from DEZU_Jb_Tree where MeId=?"), {input.areaId})
             .toLongLong())
        throw TRefusal(QStringLiteral("请选择正确的区域资料！"));
    // An empty category is accepted; a given one must exist.
    if (!category.isEmpty() &&
        !db.Scalar(QStringLiteral("select count(*) from DEZU_JB_YHLBGL where YHLB=?"), {category})
             .toLongLong())
        throw TRefusal(QStringLiteral("用户类别〖%1〗不存在！").arg(category));
    // One subscriber per address.
    TOpsCheck::Refuse(TOpsCheck::AddressRefusal(address));

    TRegistered done;
    done.number = TOpsCheck::Number(input.numberFlag);
    // A key the caller supplies is kept; otherwise the table's next key is drawn.
    done.userId = input.userId > 0
                      ? input.userId
                      : db.GetTbId(QStringLiteral("DEZU_YW_YHGL"), QStringLiteral("YHGL_ID")).toLongLong();
    // The balance YE starts at 0. A legacy subscriber starts YX with every outlet in effect (YXCS
    // equal to the outlets); any other starts DPG with none.
    db.Run(QStringLiteral(
               "insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,BZDZ,SFZHM,LXDH,YHLB,BZCS,YXCS,BZ_DATE,"
               "QYID_YHGL,JBR,STATE,YE,REMARK) values (?,?,?,?,?,?,?,?,?,?,?,?,?,0,?)"),
           {done.userId, done.number, name, address, idCard, phone, category, input.outlets,
            input.legacy ? input.outlets : 0, date, input.areaId, clerk,
            int(input.legacy ? TYwActionType_User::YX : TYwActionType_User::DPG), remark});
    TRegistrationInput rest = input;
    rest.userId = done.userId;
    // A legacy subscriber takes neither a discount nor a fee, whatever the input held.
    if (input.legacy) {
        rest.discountId = 0;
        rest.fee.reset();
    }
    // Complete opens its transaction inside this one, so both commit or neither does.
    done.fee = Complete(rest);
    transaction.Commit();
    return done;
}

std::optional<TFeeSaveResult> TRegistration::Complete(const TRegistrationInput& input)
{
    Check(input);
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    // What was written, not only what the dialog held.
    const auto row = db.Query(
        QStringLiteral("select YH_NAME, BZDZ, QYID_YHGL from DEZU_YW_YHGL where YHGL_ID=?"), {input.userId});
    if (!row->next())
        throw TRefusal(QStringLiteral("该用户资料已不存在！"));
    // The check runs again on the stored name, address and area; the discount and fee are left
    // empty because Check reads only those three fields.
    Check({input.userId,
           row->value(0).toString(),
           row->value(1).toString(),
           row->value(2).toLongLong(),
           0,
           {}});

    // Only a positive key names a discount.
    if (input.discountId > 0) {
        const QVariant state = db.Scalar(QStringLiteral("select STATE from DEZU_YW_YHUIGL where YHUIGL_ID=?"),
                                         {input.discountId});
        const QString why = DiscountRefusal(
            state.isValid() ? std::optional(static_cast<TRecordState>(state.toInt())) : std::nullopt);
        if (!why.isEmpty())
            throw TRefusal(why);
        // A false return is refused with the message of a discount already used.
        if (!TZqDezuYwAction::UpdateYhuisqWc(QString::number(input.discountId),
                                             QString::number(input.userId)))
            throw TRefusal(DiscountRefusal(TRecordState::Used));
    }
    std::optional<TFeeSaveResult> fee;
    if (input.fee) {
        TFeeSaveInput feeInput = *input.fee;
        // The fee is always charged to this subscriber, whatever key its input carried.
        feeInput.userId = input.userId;
        fee = TFeeSave::Run(feeInput);
    }
    transaction.Commit();
    return fee;
}

QString TRegistration::CancelRefusal(qint64 userId)
{
    TDBAction& db = CableDb();
    const QVariant state =
        db.Scalar(QStringLiteral("select STATE from DEZU_YW_YHGL where YHGL_ID=?"), {userId});
    if (!state.isValid())
        return QStringLiteral("该用户资料已不存在！");
    // Only a subscriber still in DPG may be cancelled.
    if (static_cast<TYwActionType_User>(state.toInt()) != TYwActionType_User::DPG)
        return QStringLiteral("该用户已经申请报装施工，不能取消申请！");
    // Settled money stays in the records the settlement added up. A registration fee never
    // becomes a balance, so no refund reaches it: the settlement must go first, and that is
    // what the clerk is told (the day is then settled again without the cancelled fee).
    const QVariant settledOn = db.Scalar(
        QStringLiteral(
            "select max(g.RJ_DATE) from DEZU_YW_SFRECORD r join DEZU_YW_RJGL g on g.RJGL_ID=r.RJ_ID "
            "where r.YHID_SFRECORD=?"),
        {userId});
    // Any fee record of the subscriber in a settlement refuses, and the latest settlement's date
    // is named.
    if (settledOn.isValid() && !settledOn.isNull())
        return QStringLiteral("该用户的报装费用已在%1的日结中，不能取消申请！如确需取消，请先在日结资料中"
                              "删除该日结，取消申请后再重新日结。")
            .arg(DateFormats::DateText(DateFormats::ParseDate(settledOn.toString())));
    return QString();
}

void TRegistration::Cancel(qint64 userId, const QString& clerk)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    // Checked in the transaction: the construction may have been applied for, or the day
    // settled, meanwhile.
    TOpsCheck::Refuse(CancelRefusal(userId));
    // Deleted only while still DPG; a row count other than one means the state changed after the
    // check.
    if (db.Run(QStringLiteral("delete from DEZU_YW_YHGL where YHGL_ID=? and STATE=?"),
               {userId, int(TYwActionType_User::DPG)}) != 1)
        throw TRefusal(QStringLiteral("该用户已经申请报装施工，不能取消申请！"));
    const QString word = QStringLiteral("报装");
    // Only the lowest-keyed registration fee record of the subscriber is found and removed.
    const QVariant record = db.Scalar(
        QStringLiteral("select SFRECORD_ID from DEZU_YW_SFRECORD where YHID_SFRECORD=? and Yw_Type=? "
                       "order by SFRECORD_ID"),
        {userId, word});
    if (record.isValid() && !record.isNull()) {
        const qint64 key = record.toLongLong();
        // The printed invoice is voided, not deleted: its number is never issued again.
        TZqFpgl::VoidOf(key, word, clerk);
        // The fee items are deleted before their record.
        db.Run(QStringLiteral("delete from DEZU_YW_SFJJ where SFID_SFJJ=?"), {key});
        db.Run(QStringLiteral("delete from DEZU_YW_SFRECORD where SFRECORD_ID=?"), {key});
    }
    // The discount the subscriber used becomes usable again.
    TZqDezuYwAction::ReturnYhuisq(QString::number(userId));
    transaction.Commit();
}
