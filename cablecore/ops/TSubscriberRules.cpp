/*
 * Checks corrections to single columns of a subscriber record against fixed limits and the
 * subscriber's other stored values, and replaces the subscriber's photo. ChangeRefusal picks its
 * rule by the upper-cased column name: name and address must not be empty, the installed outlet
 * count must lie within range and not below the stored effective count, and the effective count
 * must lie between 0 and the stored installed count. SavePhoto runs on the program's connection or
 * on one the caller gives.
 */
#include "TSubscriberRules.h"

#include "CableDb.h"
#include "TBlobField.h"
#include "TDbTransaction.h"
#include "TRefusal.h"

#include <QString>

namespace TSubscriberRules {

namespace {

QString Required(const QString& value, const QString& label)
{
    return value.isEmpty() ? QStringLiteral("对不起，【%1】不能为空！").arg(label) : QString();
}

// Reads an integer column of the subscriber keyed by userKey. A key that does not parse becomes 0,
// and a missing row reads as 0. The column name is pasted into the statement.
int Stored(const QString& column, const QString& userKey)
{
    return CableDb()
        .Scalar(QStringLiteral("select %1 from DEZU_YW_YHGL where YHGL_ID=?").arg(column),
                {userKey.trimmed().toLongLong()})
        .toInt();
}

} // namespace

QString OutletsRefusal(qint64 outlets, int minimum, const QString& label)
{
    if (outlets >= minimum && outlets <= kMostOutlets)
        return QString();
    return QStringLiteral("对不起，【%1】应在%2到%3之间！").arg(label).arg(minimum).arg(kMostOutlets);
}

QString ChangeRefusal(const QString& column, const QString& value, const QString& userKey)
{
    const QString name = column.toUpper();
    if (name == QStringLiteral("YH_NAME"))
        return Required(value, QStringLiteral("用户姓名"));
    if (name == QStringLiteral("BZDZ"))
        return Required(value, QStringLiteral("报装地址"));
    if (name != QStringLiteral("BZCS") && name != QStringLiteral("YXCS"))
        return QString();
    bool ok = false;
    const qint64 outlets = value.toLongLong(&ok);
    if (name == QStringLiteral("BZCS")) {
        // Text that does not parse is checked as 0, so the minimum of 1 refuses it.
        const QString range = OutletsRefusal(ok ? outlets : 0, 1, QStringLiteral("报装端数"));
        if (!range.isEmpty())
            return range;
        const int inEffect = Stored(QStringLiteral("YXCS"), userKey);
        if (outlets < inEffect)
            return QStringLiteral("对不起，报装端数不能少于有效端数（%1）！").arg(inEffect);
        return QString();
    }
    const int installed = Stored(QStringLiteral("BZCS"), userKey);
    // With 3 installed, the values 0 to 3 pass, while 4, -1 and non-numeric text are refused.
    if (!ok || outlets < 0 || outlets > installed)
        return QStringLiteral("对不起，有效端数应在0到报装端数（%1）之间！").arg(installed);
    return QString();
}

void SavePhoto(qint64 userId, const QByteArray& jpeg)
{
    SavePhoto(CableDb(), userId, jpeg);
}

void SavePhoto(TDBAction& db, qint64 userId, const QByteArray& jpeg)
{
    TDbTransaction transaction(&db);
    if (!db.Scalar(QStringLiteral("select count(*) from DEZU_YW_YHGL where YHGL_ID=?"), {userId})
             .toLongLong())
        throw TRefusal(QStringLiteral("该用户资料已不存在！"));
    // Empty bytes skip the JPEG check and only delete. A refusal thrown before Commit leaves
    // nothing written.
    if (const QString fault = jpeg.isEmpty() ? QString() : TBlobField::JpegFault(jpeg); !fault.isEmpty())
        throw TRefusal(QStringLiteral("照片") + fault + QStringLiteral("，没有保存！"));
    db.Run(QStringLiteral("delete from DEZU_YW_YHZP where YHGL_ID=?"), {userId});
    if (!jpeg.isEmpty())
        db.Run(QStringLiteral("insert into DEZU_YW_YHZP (YHGL_ID,YHZP) values (?,?)"), {userId, jpeg});
    transaction.Commit();
}

} // namespace TSubscriberRules
