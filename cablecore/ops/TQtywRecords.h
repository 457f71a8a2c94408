#pragma once

#include "Money.h"
#include "TCableStates.h"
#include "cableops_export.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// What the approver's list showed of a record: its subscriber and amount. Zero or empty: not
// shown, not compared.
struct TQtywSeen
{
    qint64 user = 0;
    std::optional<Money> amount;
};

// The five kinds of other business and what an approval does to them: the record moves from
// recorded to approved once; an approved prepayment is added to the subscriber's
// balance and an approved refund taken from it. Approved records are no longer changed.
class CABLEOPS_EXPORT TQtywRecords
{
public:
    enum Kind { Yhui, Ysk, Tzf, Wlxc, Tk };

    struct Table
    {
        Kind kind;
        QString caption; // the entity section and the module command
        QString spObj;   // what the approval row names
        QString table;
        QString key;
        QString userColumn; // the subscriber's key; empty for discounts
        QString amountColumn;
        QString numberColumn;
    };

    TQtywRecords() = delete;

    static const Table& Of(Kind kind);
    // The kind kept in that table; nothing for another table.
    static std::optional<Kind> ByTable(const QString& table);

    // Whether a new record of the kind may name a subscriber in that state with that balance:
    // an active one, and for a refund also one no longer active whose balance is still his.
    static bool TakesUser(Kind kind, TYwActionType_User state, Money balance);
    // The lookup of the subscribers that a new record of the kind may name.
    static QString UserLookupSql(Kind kind);

    // The record's state as stored now; nothing when the record is gone.
    static std::optional<TRecordState> State(Kind kind, qint64 key);
    // Why the record may not be changed any more (`verb`: "修改", "删除"); empty when it may.
    static QString ChangeRefusal(Kind kind, qint64 key, const QString& verb);
    using Seen = TQtywSeen;
    // The subscriber and amount of the list row, as `Seen`.
    static Seen SeenIn(Kind kind, const QVariant& user, const QVariant& amount);

    // Why the record cannot be approved now (its state, a subscriber or amount other than the
    // approver saw, its subscriber's state, the balance); empty when it can.
    static QString ApprovalRefusal(Kind kind, qint64 key, const Seen& seen = {});
    // The approval's writes, in one transaction (a savepoint of the caller's): the state becomes
    // Approved (only from Recorded) and a prepayment is added to the subscriber's balance, a refund taken
    // from it. Raises TRefusal when the record cannot be approved; nothing is written then.
    static void Approve(Kind kind, qint64 key, const Seen& seen = {});
    // The prepayments, special fees and refunds of `from` still waiting for approval become
    // `to`'s (a move or transfer), inside the caller's transaction.
    static void MoveWaiting(qint64 from, qint64 to);
    // The special fees and prepayments of the subscriber still waiting for approval, as
    // "特种费TZ001（50.00元）"; a subscriber leaving service leaves them unapprovable.
    static QStringList Waiting(qint64 user);

private:
    // Why the record's subscriber cannot take the approval: gone, moved or transferred away,
    // or out of service (a refund may still pay out the balance of one out of service).
    static QString UserRefusal(const Table& table, qint64 key);
    // Why the record is no longer what the approver saw: another subscriber's, another amount.
    static QString SeenRefusal(const Table& table, qint64 key, const Seen& seen);
    static QString BalanceRefusal(const Table& table, qint64 key, qint64* userId, Money* amount);
};
