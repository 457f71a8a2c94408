#include "TCommonWords.h"

#include "IZqDbConnection.h"
#include "TDbTransaction.h"
#include "TDialect.h"
#include "TRefusal.h"

qint64 TCommonWords::Save(IZqDbConnection* db, const TCommonWordRecord& p)
{
    if (p.Word.size() > kLongest)
        throw TRefusal(QStringLiteral("对不起，常用语不能超过%1个字符！").arg(kLongest));
    if (p.Order < 1 || p.Order > kTopOrder)
        throw TRefusal(QStringLiteral("对不起，排序只能是1到%1！").arg(kTopOrder));
    TDbTransaction transaction(db->GetConnection());
    qint64 key = p.Key;
    if (key == 0) {
        key = db->GetDialect()
                  ->GetID(QStringLiteral("CommonWord_ID"), QStringLiteral("ZQS_APP_CommonWord"))
                  .toLongLong();
        db->ExecuteNonQuery(
            QStringLiteral("insert into ZQS_APP_CommonWord (CommonWord_ID, CommonWord_Type, CommonWord, "
                           "CommonWord_Order) values (?,?,?,?)"),
            {key, p.Type, p.Word, p.Order});
    } else if (db->ExecuteNonQuery(
                   QStringLiteral("update ZQS_APP_CommonWord set CommonWord_Type=?, CommonWord=?, "
                                  "CommonWord_Order=? where CommonWord_ID=?"),
                   {p.Type, p.Word, p.Order, key}) == 0) {
        throw TRefusal(QStringLiteral("对不起，该常用语已不存在！"));
    }
    transaction.Commit();
    return key;
}

void TCommonWords::Delete(IZqDbConnection* db, qint64 key)
{
    TDbTransaction transaction(db->GetConnection());
    db->ExecuteNonQuery(QStringLiteral("delete from ZQS_APP_CommonWord where CommonWord_ID=?"), {key});
    transaction.Commit();
}
