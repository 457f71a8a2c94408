/*
 * Holds the maintenance-fee rules shared by the fee desk and the agency import. These are the
 * business word that keys fee records and standards, the wording of refusals, and the standard's
 * items read from the fee-standard view, together with their total.
 */
#include "TWhfRules.h"

#include "TAmountCheck.h"
#include "TCableStates.h"
#include "TDBAction.h"

#include <QSqlQuery>

QString TWhfRules::Word()
{
    return QStringLiteral("收取维护费");
}

QString TWhfRules::StateFault(const QVariant& state, const QString& stateText)
{
    // Only a stored state equal to YX passes; a null state is refused like any other.
    if (!state.isNull() && static_cast<TYwActionType_User>(state.toInt()) == TYwActionType_User::YX)
        return {};
    return QStringLiteral("该用户不是正常状态（%1），不能收取维护费").arg(stateText);
}

QString TWhfRules::PaidFault(int year)
{
    return QStringLiteral("该用户%1年的维护费已经缴纳").arg(year);
}

QList<TWhfRules::StandardItem> TWhfRules::Standard(TDBAction& db, const QString& category)
{
    QList<StandardItem> items;
    const auto rows = db.Query(QStringLiteral("select XMMC, NEWBZ from V_DEZU_JB_SFBB_FZ where YWLB=? and "
                                              "YHLB=? order by YWSFFZGL_ID"),
                               {Word(), category.trimmed()});
    // Item names are trimmed, and amounts go through TAmountCheck::Stored, in YWSFFZGL_ID order.
    while (rows->next())
        items.append({rows->value(0).toString().trimmed(), TAmountCheck::Stored(rows->value(1))});
    return items;
}

Money TWhfRules::Total(const QList<StandardItem>& items)
{
    Money total;
    for (const StandardItem& item : items)
        total += item.amount;
    return total;
}
