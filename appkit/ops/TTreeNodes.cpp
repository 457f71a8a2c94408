#include "TTreeNodes.h"

#include "TDBAction.h"
#include "TDbError.h"
#include "TDbTransaction.h"
#include "TRefusal.h"
#include "TZqADOConnection.h"

namespace {

TDBAction& db(const QString& table)
{
    if (!CurDBAction)
        throw TDbError(QStringLiteral("没有数据库连接。"));
    TZqADOConnection::CheckIdentifier(table);
    return *CurDBAction;
}

} // namespace

qint64 TTreeNodes::Add(const QString& table, const QString& treeFlag, qint64 meId, qint64 parentId,
                       const QString& name, const QString& remark)
{
    TDBAction& action = db(table);
    TDbTransaction transaction(&action);
    const qint64 key = meId != 0 ? meId : action.GetTbId(table, QStringLiteral("MeId")).toLongLong();
    action.Run(
        QStringLiteral("insert into %1 (MeId,ParentId,NoteName,sBz,TreeFlag) values (?,?,?,?,?)").arg(table),
        {key, parentId, name.trimmed(), remark.trimmed(), treeFlag});
    transaction.Commit();
    return key;
}

void TTreeNodes::Edit(const QString& table, qint64 meId, const QString& name, const QString& remark)
{
    TDBAction& action = db(table);
    TDbTransaction transaction(&action);
    action.Run(QStringLiteral("update %1 set NoteName=?,sBz=? where MeId=?").arg(table),
               {name.trimmed(), remark.trimmed(), meId});
    transaction.Commit();
}

bool TTreeNodes::HasChildren(const QString& table, qint64 meId)
{
    return db(table)
               .Scalar(QStringLiteral("select count(*) from %1 where ParentId=? and MeId<>?").arg(table),
                       {meId, meId})
               .toLongLong() > 0;
}

void TTreeNodes::Delete(const QString& table, qint64 meId)
{
    TDBAction& action = db(table);
    TDbTransaction transaction(&action);
    if (HasChildren(table, meId))
        throw TRefusal(ChildrenFirstText());
    action.Run(QStringLiteral("delete from %1 where MeId=?").arg(table), {meId});
    transaction.Commit();
}

QString TTreeNodes::ChildrenFirstText()
{
    return QStringLiteral("请先删除该选项下的子选项！");
}
