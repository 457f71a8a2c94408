#include "TZqRjgl.h"

#include "CableDb.h"
#include "DateFormats.h"
#include "TDbTransaction.h"
#include "TOpsCheck.h"
#include "TRefusal.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

const QString kUnsettled = QStringLiteral(" where RJ_ID is null and SF_DATE<=?");

} // namespace

namespace {

// A list half read on the connection holds the file as it was when the list opened: a
// question about the settlements reads the table as it is now.
TDBAction& freshDb()
{
    TDBAction& db = CableDb();
    db.SuspendPendingReads();
    return db;
}

} // namespace

TZqRjgl::Totals TZqRjgl::Unsettled(const QDate& upTo)
{
    // Each amount is rounded to the fen before it is added, so the sum is exact; an amount
    // beyond the column's range is counted apart and never added, so no sum can overflow.
    const auto query =
        freshDb().Query(QStringLiteral("select count(*), coalesce(sum(case when abs(SFJE)<100000000 then "
                                       "cast(round(SFJE*100,0) as integer) end),0), "
                                       "coalesce(sum(case when abs(SFJE)>=100000000 then 1 else 0 end),0), "
                                       "min(SF_DATE), max(SF_DATE) from DEZU_YW_SFRECORD") +
                            kUnsettled,
                        {DateFormats::DateText(upTo)});
    Totals totals;
    if (query->next()) {
        totals.count = query->value(0).toLongLong();
        totals.total = Money::FromFen(query->value(1).toLongLong());
        totals.outOfRange = query->value(2).toLongLong();
        totals.first = DateFormats::ParseDate(query->value(3).toString());
        totals.last = DateFormats::ParseDate(query->value(4).toString());
    }
    return totals;
}

QString TZqRjgl::DateRefusal(const QDate& day)
{
    if (freshDb()
            .Scalar(QStringLiteral("select count(*) from DEZU_YW_RJGL where RJ_DATE=?"),
                    {DateFormats::DateText(day)})
            .toLongLong() > 0)
        return QStringLiteral("对不起，已存在当前日期的日结资料。");
    return QString();
}

QString TZqRjgl::TotalsRefusal(const Totals& totals)
{
    if (totals.count == 0)
        return QStringLiteral("对不起，没有任何日结记录！");
    if (totals.outOfRange > 0)
        return QStringLiteral("有 %1 条收费记录的金额超出范围，不能日结！").arg(totals.outOfRange);
    return QString();
}

QString TZqRjgl::ChangeRefusal(const Totals& seen, const Totals& now)
{
    // A fee taken meanwhile adds a record; a registration cancelled meanwhile takes its fee
    // record away: the clerk is told which, and by how much.
    QString what;
    if (now.count > seen.count)
        what = QStringLiteral("日结期间又有 %1 条收费记录").arg(now.count - seen.count);
    else if (now.count < seen.count)
        what = QStringLiteral("日结期间有 %1 条收费记录被删除（如取消申请）").arg(seen.count - now.count);
    else
        what = QStringLiteral("日结期间收费记录有变动");
    QStringList figures;
    if (now.count != seen.count)
        figures << QStringLiteral("收费记录由 %1 条变为 %2 条").arg(seen.count).arg(now.count);
    if (now.total != seen.total)
        figures
            << QStringLiteral("合计金额由 %1 元变为 %2 元").arg(seen.total.ToString(), now.total.ToString());
    if (now.outOfRange != seen.outOfRange)
        figures << QStringLiteral("金额超出范围的记录由 %1 条变为 %2 条")
                       .arg(seen.outOfRange)
                       .arg(now.outOfRange);
    if (figures.isEmpty()) {
        const auto span = [](const Totals& t) {
            return t.first.isValid() ? DateFormats::DateText(t.first) + QStringLiteral(" 至 ") +
                                           DateFormats::DateText(t.last)
                                     : QStringLiteral("无");
        };
        figures << QStringLiteral("收费日期由 %1 变为 %2").arg(span(seen), span(now));
    }
    return what + QStringLiteral("：") + figures.join(QStringLiteral("，")) +
           QStringLiteral("。合计已重新计算，请核对后再保存。");
}

namespace {
bool StampCounted(qint64 rjglId, const QDate& upTo, qint64 count)
{
    const int stamped = CableDb().Run(QStringLiteral("update DEZU_YW_SFRECORD set RJ_ID=?") + kUnsettled,
                                      {rjglId, DateFormats::DateText(upTo)});
    return stamped == count;
}
} // namespace

bool TZqRjgl::Stamp(qint64 rjglId, const QDate& upTo, const Totals& expected)
{
    const Totals now = Unsettled(upTo);
    if (now != expected || !TotalsRefusal(expected).isEmpty())
        return false;
    return StampCounted(rjglId, upTo, expected.count);
}

qint64 TZqRjgl::Settle(const Settlement& value)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    const QString day = TOpsCheck::Date(value.day);
    const QString clerk = TOpsCheck::Text(value.clerk, QStringLiteral("经办人"), 30);
    const QString remark = TOpsCheck::Text(value.remark, QStringLiteral("附加说明"), 250);
    TOpsCheck::Refuse(DateRefusal(value.day));
    // Read inside the transaction, which holds the write lock: no fee comes in between the
    // count and the stamp.
    const Totals now = Unsettled(value.day);
    TOpsCheck::Refuse(TotalsRefusal(now));
    if (now != value.expected)
        throw TRefusal(ChangeRefusal(value.expected, now));
    qint64 id = value.id;
    if (id <= 0)
        id = db.GetTbId(QStringLiteral("DEZU_YW_RJGL"), QStringLiteral("RJGL_ID")).toLongLong();
    db.Run(QStringLiteral("insert into DEZU_YW_RJGL (RJGL_ID,RJ_DATE,RJ_JBR,HJJE,HJCOUNT,REMARK) "
                          "values (?,?,?,?,?,?)"),
           {id, day, clerk, now.total.ToString(), now.count, remark});
    // The totals were counted above, in this transaction: stamp without counting again.
    if (!StampCounted(id, value.day, now.count))
        throw TRefusal(QStringLiteral("日结的收费记录与合计不符，没有保存。"));
    transaction.Commit();
    return id;
}

void TZqRjgl::Delete(qint64 rjglId)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    db.Run(QStringLiteral("update DEZU_YW_SFRECORD set RJ_ID=null where RJ_ID=?"), {rjglId});
    db.Run(QStringLiteral("delete from DEZU_YW_RJGL where RJGL_ID=?"), {rjglId});
    transaction.Commit();
}
