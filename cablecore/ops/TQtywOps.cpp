/*
 * Saves and deletes the records of five kinds of other business. Each kind is described by a
 * Shape: its number column, its text and count columns with labels, lengths and required flags,
 * its date columns and its amount label. The table, key, amount and user columns come from
 * TQtywRecords. Save checks that an edited record still exists and may be changed, then builds
 * parallel column and value lists from the shape, checks the subscriber and, for Tk, the stored
 * balance. It then inserts with a new key, number and Recorded state, or updates only while the
 * record is still Recorded; Delete carries the same state condition.
 */
#include "TQtywOps.h"

#include "CableDb.h"
#include "Money.h"
#include "TAmountCheck.h"
#include "TDbTransaction.h"
#include "TOpsCheck.h"
#include "TRefusal.h"
#include "TZqDezuYwAction.h"

#include <QStringList>

#include <vector>

namespace TQtywOps {

namespace {

// Count columns carry length 0, since CheckedCount ignores the length.
struct Column
{
    const char* name;
    const char* label;
    int length;
    bool required;
};

struct Shape
{
    QString number;
    std::vector<Column> texts;
    std::vector<Column> counts;
    QStringList dates;
    QString amountLabel;
};

// The shapes are built once on the first call. Tk breaks out of the switch, so it and any value
// outside the listed cases get the tk shape.
const Shape& ShapeOf(TQtywRecords::Kind kind)
{
    static const Shape yhui{QStringLiteral("YHUIGL_BH"),
                            {{"SQYWLX", "优惠类型", 50, true},
                             {"SQR", "申请人", 50, true},
                             {"LXDH", "联系电话", 30, false},
                             {"LXDZ", "联系地址", 200, false},
                             {"JBR", "经办人", 30, false},
                             {"REMARK", "附加说明", 250, false}},
                            {},
                            {QStringLiteral("SQ_DATE")},
                            QString()};
    static const Shape ysk{QStringLiteral("YSKBH"),
                           {{"YSKLX", "收款类型", 50, true},
                            {"YSKFS", "收款方式", 20, false},
                            {"JBR", "经办人", 30, false},
                            {"REMARK", "附加说明", 250, false}},
                           {},
                           {QStringLiteral("JB_DATE")},
                           QStringLiteral("预收款金额")};
    static const Shape tzf{QStringLiteral("TZFGL_BH"),
                           {{"SFXM", "收费项目", 50, false},
                            {"SFFS", "收费方式", 20, false},
                            {"JNR", "缴纳人", 50, false},
                            {"SQLY", "申请理由", 100, false},
                            {"SQR", "申请人", 50, true},
                            {"JBR", "经办人", 30, false},
                            {"REMARK", "附加说明", 250, false}},
                           {},
                           {QStringLiteral("SQ_DATE")},
                           QStringLiteral("收费金额")};
    static const Shape wlxc{QStringLiteral("DCBH"),
                            {{"DCLX", "调查类型", 50, false},
                             {"SQR", "申请人", 50, false},
                             {"SQLY", "申请理由", 100, false},
                             {"DCR", "调查人", 30, false},
                             {"JBR", "经办人", 30, false},
                             {"DC_REMARK", "附加说明", 250, false}},
                            {{"BZCS", "报装插数", 0, false}, {"YXCS", "有效插数", 0, false}},
                            {QStringLiteral("DC_DATE"), QStringLiteral("SQ_DATE")},
                            QString()};
    static const Shape tk{QStringLiteral("TKGL_BH"),
                          {{"TKLX", "退款类型", 50, false},
                           {"TKYY", "退款原因", 100, false},
                           {"SQR", "申请人", 50, false},
                           {"JBR", "经办人", 30, false},
                           {"REMARK", "附加说明", 250, false}},
                          {},
                          {QStringLiteral("TK_DATE")},
                          QStringLiteral("退款金额")};
    switch (kind) {
    case TQtywRecords::Yhui:
        return yhui;
    case TQtywRecords::Ysk:
        return ysk;
    case TQtywRecords::Tzf:
        return tzf;
    case TQtywRecords::Wlxc:
        return wlxc;
    case TQtywRecords::Tk:
        break;
    }
    return tk;
}

// An empty count is stored empty; anything else must be a whole number of 0 or more.
QVariant CheckedCount(const QString& typed, const QString& label)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QVariant();
    bool ok = false;
    // "3" gives 3; "-1", "2.5" or text beyond int's range are refused.
    const int count = text.toInt(&ok);
    if (!ok || count < 0)
        throw TRefusal(QStringLiteral("对不起，【%1】必须是0或正整数！").arg(label));
    return count;
}

Money StoredBalance(qint64 userId)
{
    return TAmountCheck::Stored(
        CableDb().Scalar(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=?"), {userId}));
}

void CheckUser(const Record& value, const TQtywRecords::Table& table)
{
    const QString refused = QStringLiteral("请选择正确的用户资料！");
    TOpsCheck::Key(value.userId, refused);
    const std::optional<TYwActionType_User> state = TZqDezuYwAction::UserState(value.userId);
    if (!state)
        throw TRefusal(refused);
    // A record already kept for a subscriber stays his; a new one is only for an active one, or
    // a refund of the balance left to one no longer active.
    bool kept = false;
    // When editing, the record's stored subscriber is read. If it is the same one, the record
    // stays his whatever his state now is.
    if (!value.adding)
        kept = CableDb()
                   .Scalar(QStringLiteral("select %1 from %2 where %3=?")
                               .arg(table.userColumn, table.table, table.key),
                           {value.key})
                   .toLongLong() == value.userId;
    // Otherwise TakesUser decides from the subscriber's state and stored balance whether this kind
    // of record may be raised for him.
    if (!kept && !TQtywRecords::TakesUser(value.kind, *state, StoredBalance(value.userId)))
        throw TRefusal(refused);
}

} // namespace

Saved Save(const Record& value)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    const TQtywRecords::Table& table = TQtywRecords::Of(value.kind);
    const Shape& shape = ShapeOf(value.kind);
    if (!value.adding) {
        // An edit needs the record to still exist and ChangeRefusal to return nothing for the
        // change action.
        if (!TQtywRecords::State(value.kind, value.key))
            throw TRefusal(QStringLiteral("该资料已不存在！"));
        TOpsCheck::Refuse(TQtywRecords::ChangeRefusal(value.kind, value.key, QStringLiteral("修改")));
    }
    QStringList columns;
    QVariantList values;
    // Columns and values grow in step; the update's set list and the insert's placeholders depend
    // on that pairing.
    for (const Column& c : shape.texts) {
        const QString name = QLatin1String(c.name);
        columns << name;
        values << TOpsCheck::Text(value.texts.value(name), QString::fromUtf8(c.label), c.length, c.required);
    }
    for (const Column& c : shape.counts) {
        const QString name = QLatin1String(c.name);
        columns << name;
        values << CheckedCount(value.texts.value(name), QString::fromUtf8(c.label));
    }
    Saved saved;
    if (!table.amountColumn.isEmpty()) {
        // The amount must be positive. Its text form is both stored and returned in saved.amount.
        const Money amount =
            TAmountCheck::Typed(value.amount, shape.amountLabel, TAmountCheck::Sign::Positive);
        saved.amount = amount.ToString();
        columns << table.amountColumn;
        values << saved.amount;
    }
    if (!table.userColumn.isEmpty()) {
        CheckUser(value, table);
        columns << table.userColumn;
        values << value.userId;
    }
    // A refund is parsed back from the stored text and compared with the subscriber's balance. For
    // example, 50.00 against a balance of 30.00 is refused with both figures.
    if (value.kind == TQtywRecords::Tk) {
        const Money amount = Money::Parse(saved.amount).value_or(Money());
        const Money balance = StoredBalance(value.userId);
        if (amount > balance)
            throw TRefusal(
                QStringLiteral("退款金额%1元超过用户余额%2元！").arg(amount.ToString(), balance.ToString()));
    }
    if (value.kind == TQtywRecords::Ysk) {
        columns << QStringLiteral("WHF_FLAG");
        // The fee flag is stored as 1 or 0.
        values << (value.maintenanceFee ? 1 : 0);
    }
    for (const QString& date : shape.dates) {
        columns << date;
        values << TOpsCheck::Date(value.dates.value(date));
    }
    saved.key = value.key;
    if (value.adding) {
        saved.number = TOpsCheck::Number(value.numberFlag);
        // A key drawn by the dialog is kept; otherwise one is taken from the table's counter. The
        // number is always drawn new.
        if (saved.key <= 0)
            saved.key = db.GetTbId(table.table, table.key).toLongLong();
        columns << table.key << shape.number << QStringLiteral("STATE");
        values << saved.key << saved.number << int(TRecordState::Recorded);
        db.Run(QStringLiteral("insert into %1 (%2) values (%3)")
                   .arg(table.table, columns.join(u','),
                        QStringList(columns.size(), QStringLiteral("?")).join(u',')),
               values);
    } else {
        QStringList sets;
        for (const QString& c : columns)
            sets << c + QStringLiteral("=?");
        // The key is bound last, then Recorded twice for coalesce(STATE,?)=?, so a row whose STATE
        // is null counts as Recorded.
        values << value.key << int(TRecordState::Recorded) << int(TRecordState::Recorded);
        // Only while still unapproved: an approval on another workstation wins.
        if (db.Run(QStringLiteral("update %1 set %2 where %3=? and coalesce(STATE,?)=?")
                       .arg(table.table, sets.join(u','), table.key),
                   values) != 1)
            throw TRefusal(QStringLiteral("该资料已审核，不能修改！"));
    }
    transaction.Commit();
    return saved;
}

void Delete(TQtywRecords::Kind kind, qint64 key)
{
    TDBAction& db = CableDb();
    TDbTransaction transaction(&db);
    const TQtywRecords::Table& table = TQtywRecords::Of(kind);
    TOpsCheck::Refuse(TQtywRecords::ChangeRefusal(kind, key, QStringLiteral("删除")));
    // The delete carries the same Recorded condition, so a record approved after the ChangeRefusal
    // check is left in place.
    db.Run(QStringLiteral("delete from %1 where %2=? and coalesce(STATE,?)=?").arg(table.table, table.key),
           {key, int(TRecordState::Recorded), int(TRecordState::Recorded)});
    transaction.Commit();
}

} // namespace TQtywOps
