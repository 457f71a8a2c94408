#include "TRightsCatalogue.h"

#include "TAdminGate.h"
#include "TDBAction.h"
#include "TDbTransaction.h"
#include "TRefusal.h"

qint64 TRightsCatalogue::Save(const TRightRecord& r)
{
    const QString group = r.Group.trimmed();
    const QString name = r.Name.trimmed();
    const QString code = r.Code.trimmed();
    if (group.isEmpty())
        throw TRefusal(QStringLiteral("对不起，权限分组不能为空！"));
    if (name.isEmpty())
        throw TRefusal(QStringLiteral("对不起，权限名称不能为空！"));
    if (code.isEmpty())
        throw TRefusal(QStringLiteral("对不起，权限标识不能为空！"));
    if (code.size() > kCodeLength)
        throw TRefusal(QStringLiteral("对不起，权限标识不能超过%1个字符！").arg(kCodeLength));
    if (r.Level < 0 || r.Level > kTopLevel)
        throw TRefusal(QStringLiteral("对不起，权限级别只能是0到%1！").arg(kTopLevel));

    TDbTransaction transaction(CurDBAction);
    TAdminGate::Require();
    const QString flag = TAdminGate::SoftFlag();
    if (CurDBAction
            ->Scalar(QStringLiteral(
                         "select count(*) from ZQ_SYS_QX where ZQXTFLAG=? and upper(QX_FLAG)=? and SN_QX<>?"),
                     {flag, code.toUpper(), r.SnQx})
            .toInt() > 0)
        throw TRefusal(QStringLiteral("对不起，已经存在相同的权限标识〖%1〗！").arg(code));
    qint64 key = r.SnQx;
    const QVariantList values = {group, name, r.Remark, code, r.Operation, r.Level};
    if (key == 0) {
        key = CurDBAction->GetTbId(QStringLiteral("ZQ_SYS_QX"), QStringLiteral("SN_QX")).toLongLong();
        CurDBAction->Run(
            QStringLiteral("insert into ZQ_SYS_QX (QXTYPE, QXMC, GNMS, QX_FLAG, QXCZ, QxJb, SN_QX, "
                           "ZQXTFLAG) values (?,?,?,?,?,?,?,?)"),
            values + QVariantList{key, flag});
    } else {
        CurDBAction->Run(
            QStringLiteral("update ZQ_SYS_QX set QXTYPE=?, QXMC=?, GNMS=?, QX_FLAG=?, QXCZ=?, QxJb=? "
                           "where SN_QX=? and ZQXTFLAG=?"),
            values + QVariantList{key, flag});
    }
    transaction.Commit();
    return key;
}

void TRightsCatalogue::Delete(qint64 snQx)
{
    TDbTransaction transaction(CurDBAction);
    TAdminGate::Require();
    CurDBAction->Run(QStringLiteral("delete from ZQ_SYS_QX where SN_QX=? and ZQXTFLAG=?"),
                     {snQx, TAdminGate::SoftFlag()});
    transaction.Commit();
}
