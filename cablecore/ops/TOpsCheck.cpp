#include "TOpsCheck.h"

#include "CableDb.h"
#include "DateFormats.h"
#include "TCableStates.h"
#include "TColumnRules.h"
#include "TNumbering.h"
#include "TRefusal.h"
#include "TZqBhgl.h"

namespace TOpsCheck {

QString Text(const QString& value, const QString& field, int maxLength, bool required)
{
    const QString text = value.trimmed();
    if (required && text.isEmpty())
        throw TRefusal(TColumnRules::EmptyMessage(field));
    if (text.size() > maxLength)
        throw TRefusal(QStringLiteral("对不起，【%1】不能超过%2个字！").arg(field).arg(maxLength));
    return text;
}

void Key(qint64 key, const QString& message)
{
    if (key <= 0)
        throw TRefusal(message);
}

void Refuse(const QString& refusal)
{
    if (!refusal.isEmpty())
        throw TRefusal(refusal);
}

QString Date(const QDate& date)
{
    if (!date.isValid())
        throw TRefusal(QStringLiteral("对不起，【日期】必须为日期！"));
    return DateFormats::DateText(date);
}

QString AddressRefusal(const QString& address, qint64 except)
{
    const QString text = address.trimmed();
    // A subscriber moved out or transferred away has left the address.
    if (CableDb()
            .Scalar(QStringLiteral("select count(*) from DEZU_YW_YHGL where BZDZ=? and YHGL_ID<>? and "
                                   "(STATE is null or STATE not in (?,?))"),
                    {text, except, int(TYwActionType_User::QHZX), int(TYwActionType_User::GHZX)})
            .toLongLong() > 0)
        return QStringLiteral("对不起，已存在〖%1〗的资料!").arg(text);
    return QString();
}

QString Number(const QString& flag)
{
    if (flag.isEmpty())
        return QString();
    return TZqBhgl().IssueBH(flag);
}

QString DocumentNumber(const QString& flag)
{
    return TNumbering().IssueNumber(flag);
}

} // namespace TOpsCheck
