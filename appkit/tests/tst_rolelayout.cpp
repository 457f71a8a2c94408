#include "TDBAction.h"
#include "TIniFile.h"
#include "TPasswordHash.h"
#include "TUtils.h"
#include "TZqCzy.h"
#include "TZqSoft.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmSysParameter_Role.h"
#include "UserEvents.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

// The role navigation layout composed in its dialog is what the role's operator sees.
class TestRoleLayout : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }
    void operatorSeesOnlyHisRolesNavigation();
    void onlyAdministratorsOpenIt();
};

namespace {

QStringList groupsInFile()
{
    QStringList groups;
    TIniFile ini(TUtils::MainIni());
    for (const auto& pair : ini.ReadSectionValues(QStringLiteral("headers"))) {
        QStringList items;
        for (const auto& item : ini.ReadSectionValues(pair.first))
            items << item.first;
        groups << pair.first + u':' + items.join(u',');
    }
    return groups;
}

// The installed administrator and a teller in role 5; CurCzy set for the test's scope.
struct Fixture
{
    TestDatabase db;
    TZqCzy czy;
    Fixture();
    ~Fixture() { CurCzy = nullptr; }
};

void addTeller(TDBAction& db);

Fixture::Fixture()
{
    CurCzy = &czy;
    czy.InitZqxt();
    addTeller(db.Db());
}

void addTeller(TDBAction& db)
{
    QVERIFY_SQL(db.ExecuteSQL(
        QStringLiteral("insert into ZQS_APP_ROLE (ROLE_ID, SYS_FLAG, ROLE_NAME) values (5,'ZQ','收费员')")));
    QVERIFY_SQL(db.ExecuteSQL(
        QStringLiteral("insert into ZQ_SYS_CZY (SN_CZY, ZQXTFLAG, CZYNAME, CZYPASSWORD, CZYCLASS) "
                       "values (50,'ZQ','teller',?,5)"),
        {TPasswordHash::Hash(QStringLiteral("t1"))}));
}

} // namespace

void TestRoleLayout::operatorSeesOnlyHisRolesNavigation()
{
    Fixture f;
    TestDatabase& db = f.db;
    TZqCzy& czy = f.czy;
    QVERIFY(czy.Login(QStringLiteral("admin"), QStringLiteral("907140")));

    db.Messages().dialogHandler = [](QDialog* dialog) {
        dialog->show();
        UserEvents::PickWithKeys(dialog->findChild<QComboBox*>(QStringLiteral("cbRole")),
                                 QStringLiteral("收费员"));
        auto* items = dialog->findChild<QListWidget*>(QStringLiteral("cbItemList"));
        auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("tvOutLook"));
        UserEvents::Tick(items, {QStringLiteral("收费业务")});
        UserEvents::ClickButton(dialog, QStringLiteral("btnAdd"));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(tree->topLevelItem(0)).center());
        UserEvents::Tick(items, {QStringLiteral("今日收费资料"), QStringLiteral("发票管理")});
        UserEvents::ClickButton(dialog, QStringLiteral("btnAdd"));
        UserEvents::ClickButton(dialog, QStringLiteral("btnSave"));
        return dialog->result();
    };
    TZqSoft soft;
    soft.ExecSysParameter_Role();
    QCOMPARE(db.Messages().LastText(), QStringLiteral("已成功保存相关设置！"));

    QVERIFY(czy.Login(QStringLiteral("teller"), QStringLiteral("t1")));
    soft.DowmLoadOutLookParameter(QString::number(czy.Sn_Czy()));
    QCOMPARE(groupsInFile(), QStringList{QStringLiteral("收费业务:今日收费资料,发票管理")});

    // The administrator keeps every group.
    QVERIFY(czy.Login(QStringLiteral("admin"), QStringLiteral("907140")));
    soft.DowmLoadOutLookParameter(QString::number(czy.Sn_Czy()));
    QVERIFY(groupsInFile().size() > 3);
}

void TestRoleLayout::onlyAdministratorsOpenIt()
{
    Fixture f;
    TestDatabase& db = f.db;
    TZqCzy& czy = f.czy;
    QVERIFY(czy.Login(QStringLiteral("teller"), QStringLiteral("t1")));
    RunSysParameter_Role();
    QVERIFY(db.Messages().dialogsShown.isEmpty());
    QCOMPARE(db.Messages().LastText(), QStringLiteral("对不起，您没有权限进行该操作！"));
}

QTEST_MAIN(TestRoleLayout)
#include "tst_rolelayout.moc"
