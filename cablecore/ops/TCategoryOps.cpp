#include "TCategoryOps.h"

#include "CableDb.h"
#include "TDbTransaction.h"
#include "TOpsCheck.h"
#include "TRefusal.h"

namespace TCategoryOps {

qint64 Save(const Category& value)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    const QString name = TOpsCheck::Text(value.name, QStringLiteral("用户类别"), 20, true);
    const QString remark = TOpsCheck::Text(value.remark, QStringLiteral("附加说明"), 250);
    qint64 id = value.id;
    if (!value.adding &&
        !db.Scalar(QStringLiteral("select count(*) from DEZU_JB_YHLBGL where YHLBGL_ID=?"), {id})
             .toLongLong())
        throw TRefusal(QStringLiteral("该资料已不存在！"));
    if (db.Scalar(QStringLiteral("select count(*) from DEZU_JB_YHLBGL where YHLB=? and YHLBGL_ID<>?"),
                  {name, value.adding ? qint64(0) : id})
            .toLongLong() > 0)
        throw TRefusal(QStringLiteral("对不起，已存在〖%1〗的资料!").arg(name));
    if (value.adding) {
        if (id <= 0)
            id = db.GetTbId(QStringLiteral("DEZU_JB_YHLBGL"), QStringLiteral("YHLBGL_ID")).toLongLong();
        db.Run(QStringLiteral("insert into DEZU_JB_YHLBGL (YHLBGL_ID,YHLB,REMARK,IS_USE) values (?,?,?,?)"),
               {id, name, remark, value.inUse ? 1 : 0});
    } else {
        db.Run(QStringLiteral("update DEZU_JB_YHLBGL set YHLB=?,REMARK=?,IS_USE=? where YHLBGL_ID=?"),
               {name, remark, value.inUse ? 1 : 0, id});
    }
    transaction.Commit();
    return id;
}

QString DeleteRefusal(qint64 id, const QString& name)
{
    TDBAction& db = CableDb();
    if (db.Scalar(QStringLiteral("select count(*) from DEZU_YW_YHGL where YHLB=?"), {name.trimmed()})
            .toLongLong() > 0)
        return QStringLiteral("已有用户属于用户类别〖%1〗，不能删除！").arg(name.trimmed());
    if (db.Scalar(QStringLiteral("select count(*) from DEZU_JB_YWSFFZGL where YHLBID_FZ=?"), {id})
            .toLongLong() > 0)
        return QStringLiteral("用户类别〖%1〗已设有收费标准，不能删除！").arg(name.trimmed());
    return QString();
}

void Delete(qint64 id)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    const QString name =
        db.Scalar(QStringLiteral("select YHLB from DEZU_JB_YHLBGL where YHLBGL_ID=?"), {id}).toString();
    TOpsCheck::Refuse(DeleteRefusal(id, name));
    db.Run(QStringLiteral("delete from DEZU_JB_YHLBGL where YHLBGL_ID=?"), {id});
    transaction.Commit();
}

} // namespace TCategoryOps
