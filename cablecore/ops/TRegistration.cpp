#include "TRegistration.h"

#include "CableDb.h"
#include "TDbTransaction.h"
#include "TRefusal.h"

#include <QSqlQuery>

namespace {

void Required(const QString& value, const QString& field)
{
    if (value.trimmed().isEmpty())
        throw TRefusal(QStringLiteral("对不起，【%1】不能为空！").arg(field));
}

} // namespace

void TRegistration::Check(const TRegistrationInput& input)
{
    Required(input.name, QStringLiteral("用户名称"));
    if (input.areaId <= 0)
        throw TRefusal(QStringLiteral("请选择正确的区域资料！"));
    Required(input.address, QStringLiteral("报装地址"));
}

QString TRegistration::DiscountRefusal(int state)
{
    if (state == 1)
        return QString();
    if (state == 2)
        return QStringLiteral("该优惠申请已经使用，不能再次使用！");
    if (state == 0)
        return QStringLiteral("该优惠申请尚未审核，不能使用！");
    return QStringLiteral("该优惠申请已不存在！");
}

std::optional<TFeeSaveResult> TRegistration::Complete(const TRegistrationInput& input)
{
    Check(input);
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    // What was written, not only what the dialog held.
    const auto row = db.Query(QStringLiteral("select YH_NAME, BZDZ, QYID_YHGL from DEZU_YW_YHGL where YHGL_ID=?"),
                              {input.userId});
    if (!row->next())
        throw TRefusal(QStringLiteral("该用户资料已不存在！"));
    Check({input.userId, row->value(0).toString(), row->value(1).toString(), row->value(2).toLongLong(), 0, {}});

    if (input.discountId > 0) {
        const QVariant state =
            db.Scalar(QStringLiteral("select STATE from DEZU_YW_YHUIGL where YHUIGL_ID=?"), {input.discountId});
        const QString why = DiscountRefusal(state.isValid() ? state.toInt() : -1);
        if (!why.isEmpty())
            throw TRefusal(why);
        if (db.Run(QStringLiteral("update DEZU_YW_YHUIGL set STATE=2,YHID_YHUIGL=? where YHUIGL_ID=? and STATE=1"),
                   {input.userId, input.discountId}) != 1)
            throw TRefusal(DiscountRefusal(2));
    }
    std::optional<TFeeSaveResult> fee;
    if (input.fee) {
        TFeeSaveInput feeInput = *input.fee;
        feeInput.userId = input.userId;
        fee = TFeeSave::Run(feeInput);
    }
    transaction.Commit();
    return fee;
}
