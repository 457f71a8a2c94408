#include "TNavItems.h"

#include "TAdminGate.h"
#include "TDBAction.h"
#include "TDbTransaction.h"
#include "TRefusal.h"

namespace {

const QString kFlagColumns = QStringLiteral("UseFlag, HhbFlag, BzbFlag, JbbFlag");

QVariantList flagValues(const TNavFlags& f)
{
    return {f.Use ? 1 : 0, f.Hhb ? 1 : 0, f.Bzb ? 1 : 0, f.Jbb ? 1 : 0};
}

// The rows of a group (section empty) or of one item.
QString rowOf(const QString& section)
{
    return section.isEmpty() ? QStringLiteral(" where ItemType=? and ItemSection is null and ItemName=?")
                             : QStringLiteral(" where ItemType=? and ItemSection=? and ItemName=?");
}

QVariantList keyOf(int type, const QString& section, const QString& name)
{
    return section.isEmpty() ? QVariantList{type, name} : QVariantList{type, section, name};
}

// Checks what the entry holds and the right; the trimmed name.
QString checked(const TNavEntry& e)
{
    if (e.ItemType != 0 && e.ItemType != 1)
        throw TRefusal(QStringLiteral("对不起，项目类型只能是导航或统计！"));
    const QString name = e.Name.trimmed();
    if (name.isEmpty())
        throw TRefusal(QStringLiteral("对不起，名称不能为空！"));
    if (e.Icon < 0 || e.Icon > TNavItems::kTopIcon)
        throw TRefusal(QStringLiteral("对不起，图标只能是0到%1！").arg(TNavItems::kTopIcon));
    TAdminGate::Require();
    return name;
}

void refuseDuplicate(const TNavEntry& e, const QString& name)
{
    if (CurDBAction
            ->Scalar(QStringLiteral("select count(*) from Zq_Sys_Parameter") + rowOf(e.Section),
                     keyOf(e.ItemType, e.Section, name))
            .toInt() > 0)
        throw TRefusal(TNavItems::DuplicateText());
}

} // namespace

QString TNavItems::DuplicateText()
{
    return QStringLiteral("已有相同的项.");
}

void TNavItems::Add(const TNavEntry& e, int position)
{
    TDbTransaction transaction(CurDBAction);
    const QString name = checked(e);
    refuseDuplicate(e, name);
    const QString id = CurDBAction->GetTbId(QStringLiteral("Zq_Sys_Parameter"), QStringLiteral("pId"));
    if (e.Section.isEmpty())
        CurDBAction->ExecuteSQL(
            QStringLiteral("insert into Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ") + kFlagColumns +
                QStringLiteral(") values (?,?,?,?,?,?,?,?)"),
            QVariantList{id.toLongLong(), position, e.ItemType, name} + flagValues(e.Flags));
    else
        CurDBAction->ExecuteSQL(QStringLiteral("insert into Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, "
                                               "ItemSection, ItemValue, ") +
                                    kFlagColumns + QStringLiteral(") values (?,?,?,?,?,?,?,?,?,?)"),
                                QVariantList{id.toLongLong(), position, e.ItemType, name, e.Section, e.Icon} +
                                    flagValues(e.Flags));
    transaction.Commit();
}

void TNavItems::Edit(const QString& oldSection, const QString& oldName, const TNavEntry& e)
{
    TDbTransaction transaction(CurDBAction);
    const QString name = checked(e);
    if (name != oldName)
        refuseDuplicate(e, name);
    if (e.Section.isEmpty()) {
        CurDBAction->ExecuteSQL(
            QStringLiteral("update Zq_Sys_Parameter set ItemName=?, UseFlag=?, HhbFlag=?, "
                           "BzbFlag=?, JbbFlag=?") +
                rowOf(QString()),
            QVariantList{name} + flagValues(e.Flags) + keyOf(e.ItemType, QString(), oldName));
        // Items of either type follow their group's new caption.
        if (name != oldName)
            CurDBAction->ExecuteSQL(
                QStringLiteral("update Zq_Sys_Parameter set ItemSection=? where ItemSection=?"),
                {name, oldName});
    } else {
        CurDBAction->ExecuteSQL(
            QStringLiteral("update Zq_Sys_Parameter set ItemSection=?, ItemName=?, ItemValue=?, "
                           "UseFlag=?, HhbFlag=?, BzbFlag=?, JbbFlag=?") +
                rowOf(oldSection),
            QVariantList{e.Section, name, e.Icon} + flagValues(e.Flags) +
                keyOf(e.ItemType, oldSection, oldName));
    }
    transaction.Commit();
}

void TNavItems::Delete(int itemType, const QString& section, const QString& name)
{
    TDbTransaction transaction(CurDBAction);
    TAdminGate::Require();
    CurDBAction->ExecuteSQL(QStringLiteral("delete from Zq_Sys_Parameter") + rowOf(section),
                            keyOf(itemType, section, name));
    transaction.Commit();
}

void TNavItems::SaveOrder(int itemType, const QString& section, const QStringList& names)
{
    TDbTransaction transaction(CurDBAction);
    TAdminGate::Require();
    for (int row = 0; row < names.size(); ++row)
        CurDBAction->ExecuteSQL(QStringLiteral("update Zq_Sys_Parameter set iXh=?") + rowOf(section),
                                QVariantList{row + 1} + keyOf(itemType, section, names.at(row)));
    transaction.Commit();
}
