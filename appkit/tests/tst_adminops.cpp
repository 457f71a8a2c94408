/*
 * Checks the administration operations on a fresh test database for each case. Each refusal row
 * signs in an operator and takes a snapshot of twelve tables' row counts and edited columns. It
 * then runs one act, expects a fragment of the refusal text in the act's answer, and expects an
 * identical snapshot afterwards. Acts are std::function objects returning a QString, so a refusal
 * returned as a TAdminResult (through ofResult) and one thrown as TRefusal (through ofThrow) are
 * compared the same way. Three more tests check what successful saves write: numbering and code
 * rules, flag edits by a clerk and by an administrator, and a role's navigation layout, which is
 * removed with the role.
 */
#include "TCommonWords.h"
#include "TDBAction.h"
#include "TDataAdminOps.h"
#include "TNavItems.h"
#include "TNumberingRules.h"
#include "TOperatorAdmin.h"
#include "TOptionLists.h"
#include "TPublicFlags.h"
#include "TRefusal.h"
#include "TRoleNavigation.h"
#include "TestAdmin.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include <QTest>

#include <functional>

// The administration operations without their windows: who may act, what they refuse, and
// that a refusal leaves every table as it was.
class TestAdminOps : public QObject
{
    Q_OBJECT
private slots:
    // Each row holds the name handed to SignInOperator, the act to run and a fragment its refusal
    // must contain.
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void numberingRulesSaved();
    void clerkChangesOnlyValuesOfOpenFlags();
    void roleNavigationReplacesTheLayout();
};

namespace {

// Operators: the installed administrator, a clerk (role 5) and an administrator who is demoted
// after he signed in.
void addPeople(TDBAction& db)
{
    // Role 5 backs the clerk's CZYCLASS and the navigation row below. "role with operators
    // deleted" therefore counts exactly one operator, the clerk, because "demoted" joins role 5
    // only in the rows signed in as him.
    QVERIFY_SQL(db.Run(
        QStringLiteral("insert into ZQS_APP_ROLE (ROLE_ID, SYS_FLAG, ROLE_NAME) values (5,'ZQ','收费员')")));
    // The clerk (50) starts in role 5, and "demoted" (51) starts in role 0, the role DeleteRole(0)
    // refuses as the system administrator's.
    QVERIFY_SQL(
        db.Run(QStringLiteral("insert into ZQ_SYS_CZY (SN_CZY, ZQXTFLAG, CZYNAME, CZYPASSWORD, CZYCLASS) "
                              "values (50,'ZQ','clerk','x',5), (51,'ZQ','demoted','x',0)")));
    // Two top-level groups, 收费业务 and 报停管理, and the item 收费 under 收费业务. The navigation rows refuse
    // a trimmed " 收费 " and a rename of 报停管理 onto 收费业务 as duplicates of these.
    QVERIFY_SQL(db.Run(
        QStringLiteral("insert into Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, UseFlag) "
                       "values (9001,0,0,'收费业务',null,1), (9002,0,0,'收费','收费业务',1), "
                       "(9003,1,0,'报停管理',null,1)")));
    // One flag with CanEdit 0 (LOCKED, 8001) and one with CanEdit 1 (OPEN, 8002), so the clerk
    // rows can tell a refused value from a refused right.
    QVERIFY_SQL(db.Run(
        QStringLiteral("insert into Zq_Db_PuFlag (Sys_PuFlag_Id, PuFlag, PuValue, Fz_Flag, CanEdit) values "
                       "(8001,'LOCKED','1','SYS',0), (8002,'OPEN','1','SYS',1)")));
    // Role 5's one navigation row. The snapshot's concatenation of this table shows any rewrite by
    // a refused TRoleNavigation::Save or DeleteRows.
    QVERIFY_SQL(db.Run(
        QStringLiteral("insert into Zq_Sys_Parameter_Role (prId, prType, prXh, RoleId, ItemGroup, sItem) "
                       "values (1,0,0,5,'收费业务','收费')")));
}

// Row counts of every table an act could touch, then the values of the columns the acts edit, all
// joined by spaces. Equal snapshots before and after an act show a refusal left nothing, including
// an update that keeps the row count.
QString snapshot(TDBAction& db)
{
    QStringList counts;
    for (const char* table :
         {"ZQ_SYS_CZY", "ZQ_SYS_CZYQXMX", "ZQS_APP_ROLE", "ZQS_APP_ROLE_RIGHT", "Zq_Sys_Parameter_Role",
          "Zq_Sys_Parameter", "ZQS_APP_Numbering", "Zq_Db_BhData", "Zq_Db_PuFlag", "ZQS_APP_OptionList",
          "ZQS_APP_OptionItem", "ZQS_APP_CommonWord"})
        counts << db.Scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toString();
    // Name and role of each operator, so a rename or a change of role shows up although the count
    // stays the same.
    counts << db.Scalar(QStringLiteral("select group_concat(CZYNAME || ':' || CZYCLASS) from ZQ_SYS_CZY"))
                  .toString();
    counts << db.Scalar(QStringLiteral(
                            "select group_concat(ItemGroup || ':' || sItem) from Zq_Sys_Parameter_Role"))
                  .toString();
    // Item ids with their order, so a swap by SwapItems changes the snapshot.
    counts << db.Scalar(QStringLiteral("select group_concat(OptionItem_ID || ':' || OptionItem_Order) from "
                                       "ZQS_APP_OptionItem"))
                  .toString();
    // coalesce is needed because in SQL a NULL anywhere in a || chain makes the whole value NULL,
    // which would hide the other columns of that row.
    counts << db.Scalar(QStringLiteral(
                            "select group_concat(PuFlag || '=' || PuValue || ':' || coalesce(Sm_PuFlag, '')) "
                            "from Zq_Db_PuFlag"))
                  .toString();
    // The same coalesce guard for the nullable section and position of the navigation entries.
    counts << db.Scalar(QStringLiteral(
                            "select group_concat(coalesce(ItemSection, '') || ':' || ItemName || ':' || "
                            "coalesce(iXh, '') || ':' || UseFlag) from Zq_Sys_Parameter"))
                  .toString();
    return counts.join(u' ');
}

// Matching password and confirmation and role 5, so only the name decides what SaveOperator
// refuses.
TOperatorRecord newOperator(const QString& name)
{
    TOperatorRecord r;
    r.CzyName = name;
    r.Password = r.Confirm = QStringLiteral("pw");
    r.CzyClass = 5;
    return r;
}

// Turns a thrown TRefusal into its message, or an empty string when the act returns normally. Any
// other exception passes through and fails the test.
QString ofThrow(const std::function<void()>& act)
{
    try {
        act();
    } catch (const TRefusal& e) {
        return e.Message();
    }
    return {};
}

// An entry of group 收费业务, with icon 3 unless given. The out-of-range row passes 88, one past the 0
// to 87 the refusal names.
TNavEntry navItem(const QString& name, int icon = 3)
{
    return {0, QStringLiteral("收费业务"), name, icon, {}};
}

// Date use follows whether a format is given, with cycle 2 for a dated rule and 0 otherwise. The
// fixed Today lets numberingRulesSaved expect ResetDate 2024-05-17.
TNumberingRule numberingRule(const QString& flag, const QString& dateFormat = QString())
{
    TNumberingRule r;
    r.Flag = flag;
    r.Name = QStringLiteral("合同号");
    r.UseDate = !dateFormat.isEmpty();
    r.DateFormat = dateFormat;
    r.Cycle = r.UseDate ? 2 : 0;
    r.NumberLength = 4;
    r.Today = QDate(2024, 5, 17);
    return r;
}

// Saves into ZQS_APP_Numbering under key 7001, the id numberingRulesSaved reads back; the answer
// is the refusal text or empty.
QString saveNumbering(const TNumberingRule& rule)
{
    return ofThrow([&] {
        TNumberingRules::Save(CurDBAction, QStringLiteral("ZQS_APP_Numbering"),
                              QStringLiteral("Numbering_ID"), rule, QVariant(7001));
    });
}

// A code rule dated 2024-05-17 with width 4; SaveCode returns the key it stored under.
TCodeRule codeRule(const QString& flag)
{
    TCodeRule r;
    r.Flag = flag;
    r.Year = QStringLiteral("2024");
    r.Month = QStringLiteral("05");
    r.Day = QStringLiteral("17");
    r.Length = 4;
    return r;
}

// An unlocked flag of group SYS with description 说明; the clerk test expects that description to
// survive his save.
TPublicFlag publicFlag(const QVariant& key, const QString& name, const QString& value)
{
    return {key, QStringLiteral("SYS"), name, value, QStringLiteral("说明"), false};
}

// Saves a batch of flag values; the refusal text or empty.
QString saveValues(const QList<TFlagValue>& values)
{
    return ofThrow([&] { TPublicFlags::SaveValues(CurDBAction, values); });
}

// An option of list 8 with order 9. The duplicate row takes an existing name from list 8, and list
// 999 is used as a list that does not exist.
TOptionItemRecord optionItem(const QString& name, qint64 list = 8)
{
    return {0, list, name, QString(), 9};
}

TRoleRecord newRole(const QString& name)
{
    TRoleRecord r;
    r.RoleName = name;
    return r;
}

// Runs one act; the refusal's text, or empty when it went through.
using Act = std::function<QString()>;

// Maps the returned form of refusal onto the same answer as ofThrow: empty on success, the message
// otherwise.
QString ofResult(const TAdminResult& result)
{
    return result.ok ? QString() : result.message;
}

} // namespace

// Lets QTest::addColumn<Act> and QFETCH keep a std::function in the data table.
Q_DECLARE_METATYPE(Act)

void TestAdminOps::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<Act>("act");
    QTest::addColumn<QString>("refusal");
    // The refusal given whenever the signed-in operator lacks the right for an act.
    const QString noRight = QStringLiteral("您没有权限进行该操作");
    // Captured by value in the navigation rows, because their lambdas run in refusalsWriteNothing
    // after this function has returned.
    const QList<TNavGroup> layout = {
        {QStringLiteral("收费业务"), {QStringLiteral("收费"), QStringLiteral("退费")}}};

    QTest::newRow("clerk adds an operator")
        << "clerk" << Act([] { return ofResult(TOperatorAdmin::SaveOperator(newOperator("x"), true)); })
        << noRight;
    // "demoted" signs in as an administrator and is then moved to role 5, so this row expects the
    // stored role, not the one he signed in with, to decide.
    QTest::newRow("demoted administrator adds a role")
        << "demoted" << Act([] { return ofResult(TOperatorAdmin::SaveRole(newRole("新角色"), true)); })
        << noRight;
    QTest::newRow("clerk deletes an operator")
        << "clerk" << Act([] { return ofResult(TOperatorAdmin::DeleteOperator(51)); }) << noRight;
    QTest::newRow("clerk deletes a role")
        << "clerk" << Act([] { return ofResult(TOperatorAdmin::DeleteRole(5)); }) << noRight;
    QTest::newRow("clerk lays out a role's navigation")
        << "clerk" << Act([layout] { return ofThrow([&] { TRoleNavigation::Save(5, layout); }); }) << noRight;
    QTest::newRow("clerk adds a navigation item")
        << "clerk" << Act([] { return ofThrow([] { TNavItems::Add(navItem(QStringLiteral("退费")), 1); }); })
        << noRight;
    // Deleting a whole group is given as an empty item name with the group's name.
    QTest::newRow("demoted administrator deletes a navigation group") << "demoted" << Act([] {
        return ofThrow([] { TNavItems::Delete(0, QString(), QStringLiteral("收费业务")); });
    }) << noRight;
    QTest::newRow("clerk orders navigation items") << "clerk" << Act([] {
        return ofThrow([] { TNavItems::SaveOrder(0, QStringLiteral("收费业务"), {QStringLiteral("收费")}); });
    }) << noRight;
    // The spaces are trimmed, so " 收费 " matches the existing 收费 in 收费业务.
    QTest::newRow("navigation item twice in a group")
        << "" << Act([] { return ofThrow([] { TNavItems::Add(navItem(QStringLiteral(" 收费 ")), 1); }); })
        << QStringLiteral("已有相同的项.");
    // Renames group 报停管理 to 收费业务, which already exists at the top level.
    QTest::newRow("navigation group renamed onto another") << "" << Act([] {
        return ofThrow([] {
            TNavItems::Edit(QString(), QStringLiteral("报停管理"),
                            {0, QString(), QStringLiteral("收费业务"), 0, {}});
        });
    }) << QStringLiteral("已有相同的项.");
    QTest::newRow("navigation icon out of range")
        << "" << Act([] { return ofThrow([] { TNavItems::Add(navItem(QStringLiteral("退费"), 88), 1); }); })
        << QStringLiteral("图标只能是0到87");
    QTest::newRow("navigation item without a name")
        << "" << Act([] { return ofThrow([] { TNavItems::Add(navItem(QStringLiteral("  ")), 1); }); })
        << QStringLiteral("名称不能为空");
    QTest::newRow("clerk adds a numbering rule")
        << "clerk" << Act([] { return saveNumbering(numberingRule(QStringLiteral("HTNO"))); }) << noRight;
    // The trimmed flag in_mainno is already held by the test database, and the refusal quotes it
    // without the spaces.
    QTest::newRow("numbering flag taken")
        << "" << Act([] { return saveNumbering(numberingRule(QStringLiteral(" in_mainno "))); })
        << QStringLiteral("已存在〖in_mainno〗的编号标识");
    QTest::newRow("numbering flag empty")
        << "" << Act([] { return saveNumbering(numberingRule(QStringLiteral("  "))); })
        << QStringLiteral("请输入编号标识");
    // Only the start of the refusal is compared, since "abc" is not a date format.
    QTest::newRow("numbering date format abc") << "" << Act([] {
        return saveNumbering(numberingRule(QStringLiteral("HTNO"), QStringLiteral("abc")));
    }) << QStringLiteral("日期格式只能由");
    QTest::newRow("clerk adds a code rule") << "clerk" << Act([] {
        return ofThrow([] { TNumberingRules::SaveCode(codeRule(QStringLiteral("BZ"))); });
    }) << noRight;
    // 用户编号 is a code flag the test database already holds.
    QTest::newRow("code flag taken") << "" << Act([] {
        return ofThrow([] { TNumberingRules::SaveCode(codeRule(QStringLiteral("用户编号"))); });
    }) << QStringLiteral("已存在〖用户编号〗的编号标识");
    QTest::newRow("clerk adds a public flag") << "clerk" << Act([] {
        return ofThrow(
            [] { TPublicFlags::Save(CurDBAction, publicFlag(QVariant(), QStringLiteral("NEW"), "1")); });
    }) << noRight;
    // Editing a locked flag gives "不允许修改" rather than the no-right text, while deleting gives
    // no-right even for the open flag (next rows).
    QTest::newRow("clerk edits a locked flag") << "clerk" << Act([] {
        return ofThrow(
            [] { TPublicFlags::Save(CurDBAction, publicFlag(8001, QStringLiteral("LOCKED"), "2")); });
    }) << QStringLiteral("该参数不允许修改");
    QTest::newRow("clerk deletes a locked flag")
        << "clerk" << Act([] { return ofThrow([] { TPublicFlags::Delete(CurDBAction, 8001); }); }) << noRight;
    QTest::newRow("clerk deletes an open flag")
        << "clerk" << Act([] { return ofThrow([] { TPublicFlags::Delete(CurDBAction, 8002); }); }) << noRight;
    // The clerk may change an open flag's value but not lock it, so setting Locked is refused as a
    // right.
    QTest::newRow("clerk locks an open flag") << "clerk" << Act([] {
        TPublicFlag flag = publicFlag(8002, QStringLiteral("OPEN"), "2");
        flag.Locked = true;
        return ofThrow([&] { TPublicFlags::Save(CurDBAction, flag); });
    }) << noRight;
    // The installed lock-interval flag, addressed by group and name, is one the clerk may not
    // change.
    QTest::newRow("clerk sets the installed lock interval") << "clerk" << Act([] {
        return ofThrow([] {
            TPublicFlags::SetValue(CurDBAction, QStringLiteral("参数设置内容"),
                                   QStringLiteral("程序自动挂起时间(分钟)"), "0");
        });
    }) << QStringLiteral("该参数不允许修改");
    // Role 5 still carries the clerk, so DeleteRole reports one operator.
    QTest::newRow("role with operators deleted")
        << "" << Act([] { return ofResult(TOperatorAdmin::DeleteRole(5)); })
        << QStringLiteral("该角色下还有1个操作员，不能删除");
    // A batch with the open flag first and the locked one second. The whole batch is refused, and
    // the snapshot's PuValue column proves the open flag's 2 was not kept.
    QTest::newRow("clerk sets a locked flag among others") << "clerk" << Act([] {
        return saveValues(
            {{8002, {}, QStringLiteral("OPEN"), "2"}, {8001, {}, QStringLiteral("LOCKED"), "2"}});
    }) << QStringLiteral("该参数不允许修改");
    // The lock interval's key is looked up by name. "abc" follows a good value, and again the good
    // value must not be written.
    QTest::newRow("lock interval abc after a good value") << "" << Act([] {
        const QVariant lock = CurDBAction->Scalar(
            QStringLiteral("select Sys_PuFlag_Id from Zq_Db_PuFlag where PuFlag='程序自动挂起时间(分钟)'"));
        return saveValues({{8002, {}, QStringLiteral("OPEN"), "2"}, {lock, {}, QString(), "abc"}});
    }) << QStringLiteral("必须是0到1440之间的整数");
    // An entry named only by group and name, without a key; -5 is below the 0 the range allows.
    QTest::newRow("lock interval -5") << "" << Act([] {
        return saveValues(
            {{QVariant(), QStringLiteral("参数设置内容"), QStringLiteral("程序自动挂起时间(分钟)"), "-5"}});
    }) << QStringLiteral("必须是0到1440之间的整数");
    // A value of one space counts as empty.
    QTest::newRow("public flag without a value") << "" << Act([] {
        return ofThrow(
            [] { TPublicFlags::Save(CurDBAction, publicFlag(QVariant(), QStringLiteral("NEW"), " ")); });
    }) << QStringLiteral("值不能为空");
    QTest::newRow("clerk adds an option list") << "clerk" << Act([] {
        return ofThrow([] {
            TOptionLists::SaveList(CurDBAction, {0, QStringLiteral("停机类型"), {}, {}, {}});
        });
    }) << noRight;
    QTest::newRow("clerk deletes an option list")
        << "clerk" << Act([] { return ofThrow([] { TOptionLists::DeleteList(CurDBAction, 8); }); })
        << noRight;
    QTest::newRow("clerk adds an option") << "clerk" << Act([] {
        return ofThrow([] { TOptionLists::SaveItem(CurDBAction, optionItem("私接")); });
    }) << noRight;
    QTest::newRow("demoted administrator reorders options")
        << "demoted" << Act([] { return ofThrow([] { TOptionLists::SwapItems(CurDBAction, 1, 2); }); })
        << noRight;
    QTest::newRow("option list name taken") << "" << Act([] {
        return ofThrow([] {
            TOptionLists::SaveList(CurDBAction, {0, QStringLiteral(" 断线类型 "), {}, {}, {}});
        });
    }) << QStringLiteral("已存在〖断线类型〗的资料");
    // The smallest existing name in list 8 is reused; only the end of the refusal text is fixed.
    QTest::newRow("option twice in a list") << "" << Act([] {
        const QString taken = CurDBAction
                                  ->Scalar(QStringLiteral("select min(OptionItem_Name) from "
                                                          "ZQS_APP_OptionItem where OptionList_ID=8"))
                                  .toString();
        return ofThrow([&] { TOptionLists::SaveItem(CurDBAction, optionItem(taken)); });
    }) << QStringLiteral("的资料!");
    QTest::newRow("option of a list that is gone") << "" << Act([] {
        return ofThrow([] { TOptionLists::SaveItem(CurDBAction, optionItem("私接", 999)); });
    }) << QStringLiteral("该选项列表已不存在");
    QTest::newRow("option without a name")
        << "" << Act([] { return ofThrow([] { TOptionLists::SaveItem(CurDBAction, optionItem(" ")); }); })
        << QStringLiteral("请输入选项内容");
    // One statement with its bound value 1, which is the prId of role 5's navigation row.
    QTest::newRow("clerk runs deletion statements") << "clerk" << Act([] {
        return ofThrow([] {
            TDataAdminOps::DeleteRows(
                {{{QStringLiteral("delete from Zq_Sys_Parameter_Role where prId=?"), {1}}}});
        });
    }) << noRight;
    QTest::newRow("demoted administrator initialises data") << "demoted" << Act([] {
        return ofThrow([] { TDataAdminOps::Initialise({QStringLiteral("delete from ZQS_APP_OptionItem")}); });
    }) << noRight;
    // Initialise answers the 1-based position of the statement that failed, here 2. The unchanged
    // snapshot shows the first statement's delete of ZQS_APP_OptionItem was undone as well.
    QTest::newRow("initialisation failing at its second statement") << "" << Act([] {
        const int failed = TDataAdminOps::Initialise(
            {QStringLiteral("delete from ZQS_APP_OptionItem"), QStringLiteral("delete from No_Such_Table")});
        return QStringLiteral("failed at %1").arg(failed);
    }) << QStringLiteral("failed at 2");
    // Order 0 is below the allowed 1 to 1000.
    QTest::newRow("phrase order 0") << "" << Act([] {
        return ofThrow([] {
            TCommonWords::Save(CurDBAction, {0, QStringLiteral("审批用语"), QStringLiteral("同意"), 0});
        });
    }) << QStringLiteral("排序只能是1到1000");
    // 251 characters is one past the limit.
    QTest::newRow("phrase of 251 characters") << "" << Act([] {
        return ofThrow([] {
            TCommonWords::Save(CurDBAction, {0, QStringLiteral("审批用语"), QString(251, u'字'), 1});
        });
    }) << QStringLiteral("不能超过250个字符");
    // Key 999 names no phrase, as if it had been deleted while being edited.
    QTest::newRow("phrase gone while edited") << "" << Act([] {
        return ofThrow([] {
            TCommonWords::Save(CurDBAction, {999, QStringLiteral("审批用语"), QStringLiteral("同意"), 1});
        });
    }) << QStringLiteral("该常用语已不存在");
    // The trimmed name equals the clerk's, and the message quotes it without spaces.
    QTest::newRow("operator name taken")
        << "" << Act([] { return ofResult(TOperatorAdmin::SaveOperator(newOperator(" clerk "), true)); })
        << QStringLiteral("已经存在相同的操作员clerk");
    // An edit (false) of operator 999, which does not exist.
    QTest::newRow("operator gone while edited") << "" << Act([] {
        TOperatorRecord r = newOperator(QStringLiteral("ghost"));
        r.Sn_Czy = 999;
        return ofResult(TOperatorAdmin::SaveOperator(r, false));
    }) << QStringLiteral("该操作员已不存在");
    // Editing the signed-in operator's own record with role 5 and no new password is refused.
    QTest::newRow("own role") << "" << Act([] {
        TOperatorRecord r = newOperator(QStringLiteral("admin"));
        r.Password = r.Confirm = QString();
        r.Sn_Czy = TAdminGate::OperatorSn();
        return ofResult(TOperatorAdmin::SaveOperator(r, false));
    }) << QStringLiteral("不能修改自己的角色和权限");
    // 收费员 is the name given to role 5 in addPeople.
    QTest::newRow("role name taken") << "" << Act([] {
        return ofResult(TOperatorAdmin::SaveRole(newRole(QStringLiteral("收费员")), true));
    }) << QStringLiteral("已经存在相同的角色");
    QTest::newRow("administrator role deleted")
        << "" << Act([] { return ofResult(TOperatorAdmin::DeleteRole(0)); })
        << QStringLiteral("系统管理员角色不能删除");
    // Role 77 does not exist.
    QTest::newRow("navigation of a role that is gone")
        << "" << Act([layout] { return ofThrow([&] { TRoleNavigation::Save(77, layout); }); })
        << QStringLiteral("该角色已不存在");
    QTest::newRow("navigation group without a name") << "" << Act([] {
        return ofThrow([] { TRoleNavigation::Save(5, {{QStringLiteral(" "), {QStringLiteral("收费")}}}); });
    }) << QStringLiteral("导航分组的名称不能为空");
}

// Each row gets its own TestDatabase, so no row sees another's writes.
void TestAdminOps::refusalsWriteNothing()
{
    QFETCH(QString, who);
    QFETCH(Act, act);
    QFETCH(QString, refusal);
    TestDatabase t;
    addPeople(t.Db());
    // Sign-in happens before the demotion, so the demoted administrator acts with a session opened
    // under role 0.
    SignInOperator(who);
    if (who == QStringLiteral("demoted"))
        QVERIFY_SQL(t.Db().Run(QStringLiteral("update ZQ_SYS_CZY set CZYCLASS=5 where SN_CZY=51")));
    // Taken after the demotion, so that update is not counted as the act's write.
    const QString before = snapshot(t.Db());
    const QString answer = act();
    // contains, not equality, so a row may give only a fragment such as a prefix or suffix.
    QVERIFY2(answer.contains(refusal), qPrintable(answer));
    QCOMPARE(snapshot(t.Db()), before);
}

// A dated numbering rule keeps its format and cycle 2 and takes Today (2024-05-17) as its reset
// date.
void TestAdminOps::numberingRulesSaved()
{
    TestDatabase t;
    SignInOperator();
    QCOMPARE(saveNumbering(numberingRule(QStringLiteral("HTNO"), QStringLiteral("yyyy-mm"))), QString());
    QCOMPARE(t.Db()
                 .Scalar(QStringLiteral(
                     "select DateFormatString || '|' || Numbering_Cycle || '|' || ResetDate from "
                     "ZQS_APP_Numbering where Numbering_ID=7001"))
                 .toString(),
             QStringLiteral("yyyy-mm|2|2024-05-17"));
    // The first SaveCode adds a row and returns its key. Saving again with that key edits the same
    // row, returning the same key and storing flag BZ2 with serial 5, which concatenate to "BZ25".
    const QString key = TNumberingRules::SaveCode(codeRule(QStringLiteral("BZ")));
    TCodeRule edited = codeRule(QStringLiteral("BZ2"));
    edited.Key = key;
    edited.Start = 5;
    QCOMPARE(TNumberingRules::SaveCode(edited), key);
    QCOMPARE(
        t.Db()
            .Scalar(QStringLiteral("select Bh_flag || Ls_num from Zq_Db_BhData where BhData_Id=?"), {key})
            .toString(),
        QStringLiteral("BZ25"));
}

// A clerk's save of an open flag changes only its value: name, group, lock and description stay.
void TestAdminOps::clerkChangesOnlyValuesOfOpenFlags()
{
    TestDatabase t;
    addPeople(t.Db());
    SignInOperator(QStringLiteral("clerk"));
    TPublicFlag edited = publicFlag(8002, QStringLiteral("RENAMED"), QStringLiteral("5"));
    edited.Group = QStringLiteral("OTHER");
    TPublicFlags::Save(CurDBAction, edited);
    // A flag made by its first read has no lock: its value is every operator's to set.
    const QString made = QStringLiteral("登录时是否提示提醒资料");
    // The flag is created with AddDefault before the clerk sets it, so SetValue works on a row
    // that has no lock.
    TPublicFlags::AddDefault(CurDBAction, QStringLiteral("选项参数设置"), made);
    TPublicFlags::SetValue(CurDBAction, QStringLiteral("选项参数设置"), made, QStringLiteral("0"));
    QCOMPARE(
        t.Db().Scalar(QStringLiteral("select PuValue from Zq_Db_PuFlag where PuFlag=?"), {made}).toString(),
        QStringLiteral("0"));
    // OPEN, SYS, CanEdit 1, the clerk's value 5 and the description 说明: the rename to RENAMED and
    // the move to OTHER were dropped.
    QCOMPARE(t.Db()
                 .Scalar(QStringLiteral(
                     "select PuFlag || Fz_Flag || CanEdit || PuValue || Sm_PuFlag from Zq_Db_PuFlag "
                     "where Sys_PuFlag_Id=8002"))
                 .toString(),
             QStringLiteral("OPENSYS15说明"));
    // Signed in again with SignInOperator's default, the same save applies name and group, and
    // Locked is stored as CanEdit 0.
    SignInOperator();
    edited.Locked = true;
    TPublicFlags::Save(CurDBAction, edited);
    QCOMPARE(t.Db()
                 .Scalar(QStringLiteral(
                     "select PuFlag || Fz_Flag || CanEdit from Zq_Db_PuFlag where Sys_PuFlag_Id=8002"))
                 .toString(),
             QStringLiteral("RENAMEDOTHER0"));
}

// Saving a role's layout replaces its old row (收费业务:收费) with one row per item in order of prId,
// and the empty group 空组 writes no row.
void TestAdminOps::roleNavigationReplacesTheLayout()
{
    TestDatabase t;
    addPeople(t.Db());
    SignInOperator();
    TRoleNavigation::Save(5, {{QStringLiteral("收费业务"), {QStringLiteral("收费"), QStringLiteral("退费")}},
                              {QStringLiteral("空组"), {}},
                              {QStringLiteral("报停管理"), {QStringLiteral("报停申请")}}});
    QCOMPARE(t.Db()
                 .Scalar(QStringLiteral("select group_concat(prXh || ItemGroup || ':' || sItem, ',') from "
                                        "(select * from Zq_Sys_Parameter_Role where RoleId=5 order by prId)"))
                 .toString(),
             QStringLiteral("0收费业务:收费,0收费业务:退费,4报停管理:报停申请"));

    // Once nobody carries the role, it goes with its rights and its navigation.
    QVERIFY_SQL(t.Db().Run(QStringLiteral("delete from ZQ_SYS_CZY where CZYCLASS=5")));
    // Succeeds once the clerk is gone, and the role's navigation rows go with it.
    QVERIFY(TOperatorAdmin::DeleteRole(5).ok);
    QCOMPARE(
        t.Db().Scalar(QStringLiteral("select count(*) from Zq_Sys_Parameter_Role where RoleId=5")).toInt(),
        0);
}

QTEST_MAIN(TestAdminOps)
#include "tst_adminops.moc"
