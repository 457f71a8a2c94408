#include "TLineJobOps.h"

#include "CableDb.h"
#include "TCableStates.h"
#include "TDbTransaction.h"
#include "TOpsCheck.h"
#include "TQcRules.h"
#include "TRefusal.h"

namespace TLineJobOps {

Saved Save(const Job& value)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    const QString table = QStringLiteral("DEZU_YW_WLXLGL");
    Saved saved{value.id, QString()};
    const bool dispatch = value.step == TLineJobState::Dispatched;
    if (!dispatch && value.step != TLineJobState::Returned)
        throw TRefusal(QStringLiteral("对不起，该单不能进行该操作！"));
    if (value.adding && !dispatch)
        throw TRefusal(QStringLiteral("对不起，该单不能进行该操作！"));
    if (!value.adding &&
        !db.Scalar(QStringLiteral("select count(*) from %1 where WLXLGL_ID=?").arg(table), {value.id})
             .toLongLong())
        throw TRefusal(QStringLiteral("该资料已不存在！"));
    if (dispatch) {
        const QString type = TOpsCheck::Text(value.type, QStringLiteral("处理类型"), 50);
        const QString place = TOpsCheck::Text(value.place, QStringLiteral("处理地址"), 200);
        const QString handler = TOpsCheck::Text(value.handler, QStringLiteral("处理经办人"), 30, true);
        const QString dispatcher = TOpsCheck::Text(value.dispatcher, QStringLiteral("派工人"), 30, true);
        const QString remark = TOpsCheck::Text(value.dispatchRemark, QStringLiteral("处理说明"), 250);
        if (value.adding) {
            saved.number = TOpsCheck::DocumentNumber(value.numberFlag);
            if (saved.id <= 0)
                saved.id = db.GetTbId(table, QStringLiteral("WLXLGL_ID")).toLongLong();
            db.Run(
                QStringLiteral("insert into %1 (WLXLGL_ID,CLBH,YW_TYPE,CLDZ,CLR,PGR,PG_DATE,PG_REMARK,STATE) "
                               "values (?,?,?,?,?,?,?,?,?)")
                    .arg(table),
                {saved.id, saved.number, type, place, handler, dispatcher,
                 TQcRules::DateValue(value.dispatchDate), remark, int(TLineJobState::Dispatched)});
        } else {
            db.Run(QStringLiteral("update %1 set YW_TYPE=?,CLDZ=?,CLR=?,PGR=?,PG_DATE=?,PG_REMARK=? "
                                  "where WLXLGL_ID=?")
                       .arg(table),
                   {type, place, handler, dispatcher, TQcRules::DateValue(value.dispatchDate), remark,
                    value.id});
        }
    } else {
        const QString remark = TOpsCheck::Text(value.returnRemark, QStringLiteral("回单说明"), 250, true);
        const QString by = TOpsCheck::Text(value.returnedBy, QStringLiteral("回单人"), 30, true);
        db.Run(
            QStringLiteral("update %1 set HD_REMARK=?,HDR=?,HD_DATE=?,STATE=? where WLXLGL_ID=?").arg(table),
            {remark, by, TQcRules::DateValue(value.returnDate), int(TLineJobState::Returned), value.id});
    }
    transaction.Commit();
    return saved;
}

} // namespace TLineJobOps
