#include "TRoleNavigation.h"

#include "TAdminGate.h"
#include "TDBAction.h"
#include "TDbTransaction.h"
#include "TDialect.h"
#include "TRefusal.h"

void TRoleNavigation::Save(qint64 roleId, const QList<TNavGroup>& groups)
{
    for (const TNavGroup& group : groups) {
        if (group.Group.trimmed().isEmpty())
            throw TRefusal(QStringLiteral("对不起，导航分组的名称不能为空！"));
    }
    TDbTransaction transaction(CurDBAction);
    TAdminGate::Require();
    if (CurDBAction->Scalar(QStringLiteral("select count(*) from ZQS_APP_ROLE where ROLE_ID=?"), {roleId})
            .toInt() == 0)
        throw TRefusal(QStringLiteral("对不起，该角色已不存在！"));
    CurDBAction->ExecuteSQL(QStringLiteral("delete from Zq_Sys_Parameter_Role where RoleId=? and prType=0"),
                            {roleId});
    int position = 0;
    for (const TNavGroup& group : groups) {
        const int groupPosition = position++;
        for (const QString& item : group.Items) {
            const QString id = CurDBAction->GetDialect()->GetID(QStringLiteral("prId"),
                                                                QStringLiteral("Zq_Sys_Parameter_Role"));
            CurDBAction->ExecuteSQL(
                QStringLiteral("insert into Zq_Sys_Parameter_Role (prId, prType, prXh, RoleId, "
                               "ItemGroup, sItem) values (?,0,?,?,?,?)"),
                {id.toLongLong(), groupPosition, roleId, group.Group.trimmed(), item});
            ++position;
        }
    }
    transaction.Commit();
}
