#include "TNumberingRules.h"

#include "DateFormats.h"
#include "IZqDbConnection.h"
#include "TAdminGate.h"
#include "TDBAction.h"
#include "TDbTransaction.h"
#include "TRefusal.h"
#include "TSettingChecks.h"
#include "TZqADOConnection.h"

namespace {

void refuseTakenFlag(bool taken, const QString& flag)
{
    if (taken)
        throw TRefusal(QStringLiteral("对不起，已存在〖") + flag + QStringLiteral("〗的编号标识!"));
}

void requireFlag(const QString& flag)
{
    if (flag.trimmed().isEmpty())
        throw TRefusal(QStringLiteral("请输入编号标识!"));
}

} // namespace

void TNumberingRules::Check(IZqDbConnection* connection, const QString& table, const QString& keyField,
                            const TNumberingRule& rule)
{
    const QString flag = rule.Flag.trimmed();
    requireFlag(flag);
    TZqADOConnection::CheckIdentifier(table);
    TZqADOConnection::CheckIdentifier(keyField);
    if (rule.UseDate)
        TSettingChecks::CheckDateFormat(rule.DateFormat);
    if (rule.Cycle < 0 || (rule.Cycle > 3 && rule.Cycle != 8))
        throw TRefusal(QStringLiteral("对不起，编号的重置周期不正确！"));
    if (rule.NumberLength < 0 || rule.LastNumber < 0)
        throw TRefusal(QStringLiteral("对不起，编号长度和当前编号不能小于0！"));
    TAdminGate::Require();
    refuseTakenFlag(
        connection
                ->ExecuteString(QStringLiteral("select count(*) from %1 where Numbering_Flag=? and %2<>?")
                                    .arg(table, keyField),
                                {flag, rule.Key.isNull() ? QVariant(-1) : rule.Key})
                .toInt() > 0,
        flag);
}

void TNumberingRules::Save(IZqDbConnection* connection, const QString& table, const QString& keyField,
                           const TNumberingRule& rule, const QVariant& newKey)
{
    TDbTransaction transaction(connection->GetConnection());
    Check(connection, table, keyField, rule);
    const QString dateFormat = rule.UseDate ? rule.DateFormat.trimmed() : QString();
    SqlParams values{rule.Flag.trimmed(),    rule.Name.trimmed(),  rule.Desc,  rule.Prefix.trimmed(),
                     rule.Postfix.trimmed(), dateFormat,           rule.Cycle, rule.LastNumber,
                     rule.NumberLength,      rule.Patchery ? 1 : 0};
    if (!rule.Key.isNull()) {
        values << rule.Key;
        connection->ExecuteNonQuery(
            QStringLiteral("update %1 set Numbering_Flag=?, Numbering_Name=?, Numbering_Desc=?, "
                           "Numbering_Prefix=?, Numbering_Postfix=?, DateFormatString=?, Numbering_Cycle=?, "
                           "LastNumber=?, NumberLength=?, Patchery=? where %2=?")
                .arg(table, keyField),
            values);
    } else {
        const QString today = DateFormats::DateText(rule.Today);
        values.prepend(newKey);
        values << today << today;
        connection->ExecuteNonQuery(
            QStringLiteral(
                "insert into %1 (%2, Numbering_Flag, Numbering_Name, Numbering_Desc, Numbering_Prefix, "
                "Numbering_Postfix, DateFormatString, Numbering_Cycle, LastNumber, NumberLength, "
                "Patchery, Numbering_Valid, LastDate, ResetDate) values (?,?,?,?,?,?,?,?,?,?,?,1,?,?)")
                .arg(table, keyField),
            values);
    }
    transaction.Commit();
}

void TNumberingRules::CheckCode(const TCodeRule& rule)
{
    const QString flag = rule.Flag.trimmed();
    requireFlag(flag);
    if (rule.Length < 0 || rule.Start < 0)
        throw TRefusal(QStringLiteral("对不起，编号长度和起始编号不能小于0！"));
    TAdminGate::Require();
    refuseTakenFlag(CurDBAction
                            ->Scalar(QStringLiteral("select count(*) from Zq_Db_BhData where Bh_flag=? and "
                                                    "BhData_Id<>?"),
                                     {flag, rule.Key.isEmpty() ? QStringLiteral("-1") : rule.Key})
                            .toInt() > 0,
                    flag);
}

QString TNumberingRules::SaveCode(const TCodeRule& rule)
{
    TDbTransaction transaction(CurDBAction);
    CheckCode(rule);
    SqlParams values{rule.Kind,   rule.Year,           rule.Month,  rule.Day,
                     rule.Length, rule.Title,          rule.Remark, rule.Before,
                     rule.After,  rule.Flag.trimmed(), rule.Start,  rule.Start};
    QString key = rule.Key;
    if (key.isEmpty()) {
        key = CurDBAction->GetTbId(QStringLiteral("Zq_Db_BhData"), QStringLiteral("BhData_Id"));
        values.prepend(key.toLongLong());
        CurDBAction->ExecuteSQL(
            QStringLiteral(
                "insert into Zq_Db_BhData (BhData_Id,lx,stryear,strmonth,strDate,bhlength,mc,mcsm,Qx,Hx,"
                "Bh_flag,ls_num,Now_num) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            values);
    } else {
        values.append(key);
        CurDBAction->ExecuteSQL(
            QStringLiteral(
                "update Zq_Db_BhData set lx=?,stryear=?,strmonth=?,strDate=?,bhlength=?,mc=?,mcsm=?,Qx=?,"
                "Hx=?,Bh_flag=?,ls_num=?,Now_num=? where BhData_Id=?"),
            values);
    }
    transaction.Commit();
    return key;
}
