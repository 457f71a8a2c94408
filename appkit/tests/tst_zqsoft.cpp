#include "TDBAction.h"
#include "TIniFile.h"
#include "TUtils.h"
#include "TZqSoft.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TextCodec.h"

#include <QFile>
#include <QTest>
#include <QTreeWidget>

namespace {

// Runs statements separated by ';' on the test database.
void run(TDBAction& db, const QString& statements)
{
    for (const QString& sql : statements.split(u';', Qt::SkipEmptyParts)) {
        if (!sql.trimmed().isEmpty())
            QVERIFY_SQL(db.Run(sql));
    }
}

// Navigation rows: "group" or "group/item=icon", "-" before the name switches the row off.
void insertNavigation(TDBAction& db, const QStringList& rows)
{
    run(db, QStringLiteral("DELETE FROM Zq_Sys_Parameter; DELETE FROM Zq_Sys_Parameter_Role"));
    int pId = 100; // keys deliberately out of display order
    int iXh = 0;
    for (QString row : rows) {
        const bool off = row.startsWith(u'-');
        if (off)
            row.remove(0, 1);
        const int slash = row.indexOf(u'/');
        const QString section = slash < 0 ? QString() : row.left(slash);
        QString name = slash < 0 ? row : row.mid(slash + 1);
        QVariant value;
        if (name.contains(u'=')) {
            const QString icon = name.section(u'=', 1);
            value = icon.isEmpty() ? QVariant() : QVariant(icon.toInt());
            name = name.section(u'=', 0, 0);
        }
        QVERIFY_SQL(
            db.Run(QStringLiteral(
                       "INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, ItemValue, "
                       "UseFlag) VALUES (?, ?, 0, ?, ?, ?, ?)"),
                   {pId--, iXh++, name, section.isEmpty() ? QVariant() : section, value, off ? 0 : 1}));
    }
}

// Role layout rows "role:prXh:group/item", inserted in the order given (prId ascending).
void insertRoleLayout(TDBAction& db, const QStringList& rows)
{
    int prId = 1;
    for (const QString& row : rows) {
        const QStringList parts = row.split(u':');
        QVERIFY_SQL(db.Run(
            QStringLiteral("INSERT INTO Zq_Sys_Parameter_Role (prId, prType, prXh, RoleId, ItemGroup, sItem) "
                           "VALUES (?, 0, ?, ?, ?, ?)"),
            {prId++, parts[1].toInt(), parts[0].toInt(), parts[2].section(u'/', 0, 0),
             parts[2].section(u'/', 1)}));
    }
}

// The bar as the main INI file now describes it: "group[item=icon,...]" per "headers" entry.
QString navigationInFile()
{
    TIniFile ini(TUtils::MainIni());
    QStringList groups;
    for (const auto& [group, image] : ini.ReadSectionValues(QStringLiteral("headers"))) {
        QStringList items;
        for (const auto& [item, icon] : ini.ReadSectionValues(group))
            items << item + u'=' + icon;
        groups << group + (image.isEmpty() ? QString() : u'(' + image + u')') + u'[' + items.join(u',') +
                      u']';
    }
    return groups.join(u' ');
}

const QStringList kNavigation = {
    QStringLiteral("业务"),       QStringLiteral("业务/报装=3"), QStringLiteral("-业务/停用项=4"),
    QStringLiteral("业务/收费="), QStringLiteral("-停用组"),     QStringLiteral("停用组/孤项=5"),
    QStringLiteral("器材"),       QStringLiteral("器材/入库=7"), QStringLiteral("器材/出库=8"),
    QStringLiteral("查询"),
};

} // namespace

class TestZqSoft : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void navigationLayout_data();
    void navigationLayout();
    void droppedGroupKeepsItsSection();
    void groupNamedLikeAnotherSectionIsLeftOut();
    void installedNavigationMatchesShippedFile();
    void softwareInformation();
    void statisticsTree();
    void statisticsTreeEmpty();
};

void TestZqSoft::cleanup()
{
    QVERIFY_NO_WINDOW_LEFT();
}

void TestZqSoft::navigationLayout_data()
{
    QTest::addColumn<QString>("czyClass"); // "none" = no operator row
    QTest::addColumn<QStringList>("roleRows");
    QTest::addColumn<QString>("expected");

    const QString general = QStringLiteral("业务[报装=3,收费=] 器材[入库=7,出库=8] 查询[]");
    QTest::newRow("role without layout gets every row in use") << "2" << QStringList() << general;
    QTest::newRow("layout of another role is not used")
        << "2" << QStringList{QStringLiteral("5:0:A/报装")} << general;
    QTest::newRow("unknown operator is role 0")
        << "none" << QStringList{QStringLiteral("0:1:零/入库")} << QStringLiteral("零[入库=7]");
    QTest::newRow("empty role number is role 0")
        << "" << QStringList{QStringLiteral("0:1:零/入库")} << QStringLiteral("零[入库=7]");
    QTest::newRow("role layout in group order, items in key order")
        << "2"
        << QStringList{QStringLiteral("2:4:后/出库"), QStringLiteral("2:0:前/收费"),
                       QStringLiteral("2:4:后/报装"), QStringLiteral("2:0:前/入库")}
        << QStringLiteral("前[收费=,入库=7] 后[出库=8,报装=3]");
    QTest::newRow("role layout shows a switched-off item")
        << "2" << QStringList{QStringLiteral("2:0:组/停用项"), QStringLiteral("2:0:组/孤项")}
        << QStringLiteral("组[停用项=4,孤项=5]");
    QTest::newRow("role item without a navigation row is left out")
        << "2" << QStringList{QStringLiteral("2:0:组/没有这项"), QStringLiteral("2:0:组/入库")}
        << QStringLiteral("组[入库=7]");
}

void TestZqSoft::navigationLayout()
{
    QFETCH(QString, czyClass);
    QFETCH(QStringList, roleRows);
    QFETCH(QString, expected);

    TestDatabase db;
    insertNavigation(db.Db(), kNavigation);
    insertRoleLayout(db.Db(), roleRows);
    if (czyClass != QStringLiteral("none")) {
        QVERIFY_SQL(db.Db().Run(
            QStringLiteral("INSERT INTO ZQ_SYS_CZY (SN_CZY, CZYNAME, CZYCLASS) VALUES (900, '测试员', ?)"),
            {czyClass.isEmpty() ? QVariant() : QVariant(czyClass.toInt())}));
    }

    TZqSoft soft;
    soft.DowmLoadOutLookParameter(QStringLiteral("900"));
    QCOMPARE(navigationInFile(), expected);
    // Every group line is written with an empty value, so the bar shows image 1 for it.
    for (const auto& pair : TIniFile(TUtils::MainIni()).ReadSectionValues(QStringLiteral("headers")))
        QVERIFY(pair.second.isEmpty());
}

void TestZqSoft::droppedGroupKeepsItsSection()
{
    TestDatabase db;
    insertNavigation(db.Db(), kNavigation);
    QVERIFY_SQL(db.Db().Run(
        QStringLiteral("INSERT INTO ZQ_SYS_CZY (SN_CZY, CZYNAME, CZYCLASS) VALUES (7, '甲', 3)")));
    insertRoleLayout(db.Db(), {QStringLiteral("3:0:甲组/报装"), QStringLiteral("3:1:乙组/入库")});

    TZqSoft soft;
    soft.DowmLoadOutLookParameter(QStringLiteral("7"));
    QCOMPARE(navigationInFile(), QStringLiteral("甲组[报装=3] 乙组[入库=7]"));

    QVERIFY_SQL(db.Db().Run(QStringLiteral("DELETE FROM Zq_Sys_Parameter_Role WHERE ItemGroup='乙组'")));
    soft.DowmLoadOutLookParameter(QStringLiteral("7"));
    QCOMPARE(navigationInFile(), QStringLiteral("甲组[报装=3]"));
    TIniFile ini(TUtils::MainIni());
    QCOMPARE(ini.ReadString(QStringLiteral("乙组"), QStringLiteral("入库")), QStringLiteral("7"));
    // Installed sections stay as shipped.
    QCOMPARE(ini.ReadString(QStringLiteral("插件名称"), QStringLiteral("新报装用户")),
             QStringLiteral("DEZU_BZYWPlugin"));
}

void TestZqSoft::groupNamedLikeAnotherSectionIsLeftOut()
{
    TestDatabase db;
    insertNavigation(db.Db(), {QStringLiteral("插件名称"), QStringLiteral("插件名称/报装=3"),
                               QStringLiteral("业务"), QStringLiteral("业务/收费=2")});

    TZqSoft soft;
    soft.DowmLoadOutLookParameter(QStringLiteral("1"));
    QCOMPARE(navigationInFile(), QStringLiteral("业务[收费=2]"));
    QCOMPARE(TIniFile(TUtils::MainIni()).ReadString(QStringLiteral("插件名称"), QStringLiteral("新报装用户")),
             QStringLiteral("DEZU_BZYWPlugin"));
}

void TestZqSoft::installedNavigationMatchesShippedFile()
{
    TestDatabase db;
    TIniFile shipped(TUtils::MainIni());
    QString expected;
    {
        QStringList groups;
        for (const QString& group : shipped.ReadSection(QStringLiteral("headers"))) {
            QStringList items;
            for (const auto& [item, icon] : shipped.ReadSectionValues(group)) {
                items << item + u'=' + icon;
                // Every installed item opens a module.
                QVERIFY2(!shipped.ReadString(QStringLiteral("插件名称"), item).isEmpty(), qPrintable(item));
            }
            groups << group + u'[' + items.join(u',') + u']';
        }
        expected = groups.join(u' ');
    }
    QVERIFY(!expected.isEmpty());

    TZqSoft soft;
    soft.DowmLoadOutLookParameter(QStringLiteral("1"));
    QCOMPARE(navigationInFile(), expected);

    const QString startGroup = shipped.ReadString(QStringLiteral("开始启动"), QStringLiteral("GItem"));
    const QString startItem = shipped.ReadString(QStringLiteral("开始启动"), QStringLiteral("Item"));
    QVERIFY(TIniFile(TUtils::MainIni()).ValueExists(startGroup, startItem));
}

void TestZqSoft::softwareInformation()
{
    TestDatabase db;
    run(db.Db(), QStringLiteral("DELETE FROM Zq_Sys_SoftAbout;"
                                "INSERT INTO Zq_Sys_SoftAbout (SoftName, SoftVersion, Zx_Flag) VALUES "
                                "('旧系统', '0.9', 1), ('有线电视业务管理系统', '2.0', 0)"));
    TZqSoft soft;
    soft.InitSoftImformation();
    QCOMPARE(soft.SoftName(), QStringLiteral("有线电视业务管理系统"));
    QCOMPARE(soft.SoftVersion(), QStringLiteral("2.0"));

    QVERIFY_SQL(db.Db().Run(QStringLiteral("DELETE FROM Zq_Sys_SoftAbout WHERE Zx_Flag=0")));
    soft.InitSoftImformation();
    QVERIFY(soft.SoftName().isEmpty());
    QVERIFY(soft.SoftVersion().isEmpty());
}

void TestZqSoft::statisticsTree()
{
    TestDatabase db;
    run(db.Db(),
        QStringLiteral(
            "DELETE FROM Zq_Sys_Parameter;"
            "INSERT INTO Zq_Sys_Parameter (pId, iXh, ItemType, ItemName, ItemSection, UseFlag) VALUES "
            "(1, 2, 1, '收费统计', NULL, 1), (2, 1, 1, '用户统计', NULL, 1),"
            "(3, 1, 1, '月收费表', '收费统计', 1), (4, 0, 1, '日收费表', '收费统计', 1),"
            "(5, 0, 1, '用户分类表', '用户统计', 1), (6, 0, 1, '分区明细', '用户分类表', 1),"
            "(7, 3, 1, '停用报表', '收费统计', 0), (8, 0, 0, '用户统计', NULL, 1),"
            "(9, 0, 0, '导航项', '收费统计', 1),"
            // a row below itself must not repeat without end
            "(10, 5, 1, '循环', '循环', 1), (11, 6, 1, '循环', '用户统计', 1)"));
    QTreeWidget tree;
    TZqSoft soft;
    QVERIFY(soft.DowmTjbbParameter(&tree));

    QFile file(TUtils::AppPath() + QStringLiteral("ZqTjbb/TjTv_ZQ.tv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(TextCodec::FromGb18030(bytes), QStringLiteral("用户统计\r\n\t用户分类表\r\n\t\t分区明细\r\n\t循"
                                                           "环\r\n收费统计\r\n\t日收费表\r\n\t月收费表\r\n"));
    QCOMPARE(bytes, TextCodec::ToGb18030(TextCodec::FromGb18030(bytes))); // stored in code page 936
    QCOMPARE(tree.topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("2"));
}

void TestZqSoft::statisticsTreeEmpty()
{
    TestDatabase db;
    QVERIFY_SQL(db.Db().Run(QStringLiteral("DELETE FROM Zq_Sys_Parameter WHERE ItemType=1")));
    QTreeWidget tree;
    TZqSoft soft;
    QVERIFY(soft.DowmTjbbParameter(&tree));
    QFile file(TZqSoft::TjbbTreeFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.size(), 0);
}

QTEST_MAIN(TestZqSoft)
#include "tst_zqsoft.moc"
