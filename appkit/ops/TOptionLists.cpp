#include "TOptionLists.h"

#include "IZqDbConnection.h"
#include "TAdminGate.h"
#include "TDbTransaction.h"
#include "TDialect.h"
#include "TRefusal.h"

namespace {

QString duplicateText(const QString& name)
{
    return QStringLiteral("对不起，已存在〖") + name + QStringLiteral("〗的资料!");
}

int count(IZqDbConnection* db, const QString& sql, const SqlParams& params)
{
    return db->ExecuteString(sql, params).toInt();
}

} // namespace

qint64 TOptionLists::SaveList(IZqDbConnection* db, const TOptionListRecord& r)
{
    const QString name = r.Name.trimmed();
    if (name.isEmpty())
        throw TRefusal(QStringLiteral("请输入选项名称!"));
    TDbTransaction transaction(db->GetConnection());
    TAdminGate::Require();
    if (count(db,
              QStringLiteral(
                  "select count(*) from ZQS_APP_OptionList where OptionList_Name=? and OptionList_ID<>?"),
              {name, r.Key}) > 0)
        throw TRefusal(duplicateText(name));
    qint64 key = r.Key;
    const SqlParams values{name, r.Desc, r.Group.trimmed(), r.Level};
    if (key == 0) {
        key = db->GetDialect()
                  ->GetID(QStringLiteral("OptionList_ID"), QStringLiteral("ZQS_APP_OptionList"))
                  .toLongLong();
        db->ExecuteNonQuery(
            QStringLiteral("insert into ZQS_APP_OptionList (OptionList_Name, OptionList_Desc, "
                           "OptionList_Group, OptionList_Level, OptionList_ID) values (?,?,?,?,?)"),
            values + SqlParams{key});
    } else {
        db->ExecuteNonQuery(
            QStringLiteral("update ZQS_APP_OptionList set OptionList_Name=?, OptionList_Desc=?, "
                           "OptionList_Group=?, OptionList_Level=? where OptionList_ID=?"),
            values + SqlParams{key});
    }
    transaction.Commit();
    return key;
}

void TOptionLists::DeleteList(IZqDbConnection* db, qint64 key)
{
    TDbTransaction transaction(db->GetConnection());
    TAdminGate::Require();
    db->ExecuteNonQuery(QStringLiteral("delete from ZQS_APP_OptionItem where OptionList_ID=?"), {key});
    db->ExecuteNonQuery(QStringLiteral("delete from ZQS_APP_OptionList where OptionList_ID=?"), {key});
    transaction.Commit();
}

qint64 TOptionLists::SaveItem(IZqDbConnection* db, const TOptionItemRecord& r)
{
    const QString name = r.Name.trimmed();
    if (name.isEmpty())
        throw TRefusal(QStringLiteral("请输入选项内容!"));
    TDbTransaction transaction(db->GetConnection());
    TAdminGate::Require();
    if (count(db, QStringLiteral("select count(*) from ZQS_APP_OptionList where OptionList_ID=?"),
              {r.ListKey}) == 0)
        throw TRefusal(QStringLiteral("对不起，该选项列表已不存在！"));
    // Two items of one name would share one key of the list's section, and one would be lost.
    if (count(db,
              QStringLiteral(
                  "select count(*) from ZQS_APP_OptionItem where OptionList_ID=? and OptionItem_Name=? "
                  "and OptionItem_ID<>?"),
              {r.ListKey, name, r.Key}) > 0)
        throw TRefusal(duplicateText(name));
    qint64 key = r.Key;
    const SqlParams values{r.ListKey, name, r.Value, r.Order};
    if (key == 0) {
        key = db->GetDialect()
                  ->GetID(QStringLiteral("OptionItem_ID"), QStringLiteral("ZQS_APP_OptionItem"))
                  .toLongLong();
        db->ExecuteNonQuery(
            QStringLiteral("insert into ZQS_APP_OptionItem (OptionList_ID, OptionItem_Name, "
                           "OptionItem_Value, OptionItem_Order, OptionItem_ID) values (?,?,?,?,?)"),
            values + SqlParams{key});
    } else {
        db->ExecuteNonQuery(
            QStringLiteral("update ZQS_APP_OptionItem set OptionList_ID=?, OptionItem_Name=?, "
                           "OptionItem_Value=?, OptionItem_Order=? where OptionItem_ID=?"),
            values + SqlParams{key});
    }
    transaction.Commit();
    return key;
}

void TOptionLists::DeleteItem(IZqDbConnection* db, qint64 key)
{
    TDbTransaction transaction(db->GetConnection());
    TAdminGate::Require();
    db->ExecuteNonQuery(QStringLiteral("delete from ZQS_APP_OptionItem where OptionItem_ID=?"), {key});
    transaction.Commit();
}

void TOptionLists::SwapItems(IZqDbConnection* db, qint64 first, qint64 second)
{
    TDbTransaction transaction(db->GetConnection());
    TAdminGate::Require();
    // Read here, not taken from the window: the orders are what is stored now.
    const QString firstOrder = db->ExecuteString(
        QStringLiteral("select OptionItem_Order from ZQS_APP_OptionItem where OptionItem_ID=?"), {first});
    const QString secondOrder = db->ExecuteString(
        QStringLiteral("select OptionItem_Order from ZQS_APP_OptionItem where OptionItem_ID=?"), {second});
    const QString update =
        QStringLiteral("update ZQS_APP_OptionItem set OptionItem_Order=? where OptionItem_ID=?");
    db->ExecuteNonQuery(update, {secondOrder.toLongLong(), first});
    db->ExecuteNonQuery(update, {firstOrder.toLongLong(), second});
    transaction.Commit();
}
