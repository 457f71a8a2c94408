#include "DataSet.h"
#include "OaTestData.h"
#include "TDBAction.h"
#include "TIniFile.h"
#include "TUtils.h"
#include "TZqOaRsgl.h"
#include "TZqOaSendObj.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmGetEmpId.h"
#include "UserEvents.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

class tst_oarecipients : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }

    void departmentWithItsSubDepartments()
    {
        OaTestData data;
        TZqOaSendObj sendObj;
        QCOMPARE(sendObj.GetTvIdsOfDepName(QStringLiteral("总公司")), QStringLiteral("1,2,3,4"));
        QCOMPARE(sendObj.GetTvIdsOfDepName(QStringLiteral("工程部")), QStringLiteral("3,4"));
        QCOMPARE(sendObj.GetTvIdsOfDepName(QStringLiteral("无此部门")), QStringLiteral("0"));
        QVERIFY(sendObj.EmployeesOf(QStringLiteral("0")).isEmpty());

        TZqOaRsgl chart;
        QTreeWidget tree;
        chart.SetTv(&tree);
        QCOMPARE(chart.GetTvId(), QStringLiteral("0"));
        chart.GetTreeData();
        QCOMPARE(tree.topLevelItemCount(), 2);
        QTreeWidgetItem* head = tree.topLevelItem(0);
        QCOMPARE(head->text(0), QStringLiteral("总公司"));
        QCOMPARE(head->childCount(), 2);
        QCOMPARE(head->child(1)->child(0)->text(0), QStringLiteral("维修班"));
        tree.setCurrentItem(head->child(1));
        QCOMPARE(chart.GetTvId(), QStringLiteral("3"));
    }

    void tipText_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("tips");
        const QString longName(199, u'部');
        QTest::newRow("names") << QStringList{"工程部", "张三"} << "工程部,张三";
        QTest::newRow("name over the limit stays")
            << QStringList{longName, "张三", "李四"} << longName + ",张三";
        QTest::newRow("departments over the limit")
            << QStringList{longName + "甲乙", "张三"} << longName + "甲乙";
    }

    void tipText()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, tips);
        QCOMPARE(TfrmGetEmpId::TipText(names), tips);
    }

    // A department and employees picked by name: everybody of the department's sub-tree and the
    // employees, each once.
    void recipientDialog()
    {
        OaTestData data;
        TZqOaSendObj sendObj;
        QString tips;
        QStringList ids;
        data.OnDialog(QStringLiteral("选择对象"), [&](UserEvents& ui) {
            QVERIFY2(ui.Click(QStringLiteral("确定[&S]")), ui.Why());
            QCOMPARE(data.Messages().LastText(), QStringLiteral("请选择发送对象！"));
            QVERIFY2(ui.ClickOn(QStringLiteral("rbDepartment")), ui.Why());
            QVERIFY2(ui.ClickRow(QStringLiteral("lbDepWait"), QStringLiteral("工程部")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral(">")), ui.Why());
            QVERIFY2(ui.ClickOn(QStringLiteral("rbEmployee")), ui.Why());
            QVERIFY2(ui.PickFromCombo(QStringLiteral("cbDepartment"), QStringLiteral("办公室")), ui.Why());
            QVERIFY2(ui.ClickRow(QStringLiteral("lbEmpWait"), QStringLiteral("张三")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral(">")), ui.Why());
            QVERIFY2(ui.PickFromCombo(QStringLiteral("cbDepartment"), QStringLiteral("工程部")), ui.Why());
            QCOMPARE(ui.RowShowing(QStringLiteral("lbEmpWait"), QStringLiteral("王五")), 1);
            QVERIFY2(ui.ClickRow(QStringLiteral("lbEmpWait"), QStringLiteral("王五")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral(">")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral("确定[&S]")), ui.Why());
        });
        QVERIFY(sendObj.GetEmployeeIds(QStringLiteral("NOTICE"), tips, ids));
        QCOMPARE(ids, QStringList({"101", "103", "102"}));
        QCOMPARE(tips, QStringLiteral("工程部,张三,王五"));

        data.OnDialog(QStringLiteral("选择对象"), [&](UserEvents& ui) {
            QVERIFY2(ui.ClickOn(QStringLiteral("rbAll")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral("确定[&S]")), ui.Why());
        });
        QVERIFY(sendObj.GetEmployeeIds(QStringLiteral("NOTICE"), tips, ids));
        QCOMPARE(ids.size(), 5);
        QCOMPARE(tips, QStringLiteral("全体人员"));

        data.OnDialog(QStringLiteral("选择对象"),
                      [&](UserEvents& ui) { QVERIFY2(ui.Click(QStringLiteral("退出[&C]")), ui.Why()); });
        QVERIFY(!sendObj.GetEmployeeIds(QStringLiteral("NOTICE"), tips, ids));
    }

    // An employee taken back from the chosen list returns to the list of the department shown
    // only when he belongs to it.
    void employeeTakenBack()
    {
        OaTestData data;
        TZqOaSendObj sendObj;
        QString tips;
        QStringList ids;
        data.OnDialog(QStringLiteral("选择对象"), [&](UserEvents& ui) {
            QVERIFY2(ui.PickFromCombo(QStringLiteral("cbDepartment"), QStringLiteral("办公室")), ui.Why());
            QVERIFY2(ui.DoubleClickRow(QStringLiteral("lbEmpWait"), QStringLiteral("张三")), ui.Why());
            QVERIFY2(ui.PickFromCombo(QStringLiteral("cbDepartment"), QStringLiteral("工程部")), ui.Why());
            QVERIFY2(ui.ClickRow(QStringLiteral("lbEmpWait"), QStringLiteral("李四")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral(">")), ui.Why());
            QVERIFY2(ui.ClickRow(QStringLiteral("lbEmpChosen"), QStringLiteral("张三")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral("<")), ui.Why());
            QCOMPARE(ui.RowShownNow(QStringLiteral("lbEmpWait"), QStringLiteral("张三")), -1);
            QCOMPARE(ui.RowShownNow(QStringLiteral("lbEmpChosen"), QStringLiteral("张三")), -1);
            QVERIFY2(ui.DoubleClickRow(QStringLiteral("lbEmpChosen"), QStringLiteral("李四")), ui.Why());
            QVERIFY2(ui.RowShowing(QStringLiteral("lbEmpWait"), QStringLiteral("李四")) >= 0, ui.Why());
            QVERIFY2(ui.ClickRow(QStringLiteral("lbEmpWait"), QStringLiteral("王五")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral(">")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral("确定[&S]")), ui.Why());
        });
        QVERIFY(sendObj.GetEmployeeIds(QStringLiteral("NBSMS"), tips, ids));
        QCOMPARE(ids, QStringList{"103"});
        QCOMPARE(tips, QStringLiteral("王五"));
    }

    // A notice sent to a department reaches each of its employees; each one's reading is marked
    // for him alone.
    void readMarksPerEmployee()
    {
        OaTestData data;
        QVERIFY_SQL(data.Db().Run(QStringLiteral(
            "insert into OA_Notice (Notice_Id,sTitle,sNr,SendJbr_Id) values (7,'停电通知','周五停电',104)")));
        TZqOaSendObj sendObj;
        QStringList ids;
        for (const auto& employee : sendObj.EmployeesOf(sendObj.GetTvIdsOfDepName(QStringLiteral("工程部"))))
            ids << employee.first;
        sendObj.SaveSendObjData(QStringLiteral("NOTICE"), 7, ids);
        sendObj.SaveSendObjData(QStringLiteral("NOTICE"), 7, QStringList{"103"}); // chosen again
        QCOMPARE(
            data.Count("select group_concat(ReaderId) from OA_SendToObjList where ObjId=7 and Read_Flag=0"),
            QStringLiteral("102,103"));

        DataSet received;
        received.SetConnection(&data.Db());
        received.SetSQL(
            QStringLiteral("select s.SendToObjList_Id,n.sTitle,n.sNr,e.eNAME from OA_SendToObjList s "
                           "join OA_Notice n on n.Notice_Id=s.ObjId left join OFFICEFLOW_Employee e "
                           "on e.Employee_ID=n.SendJbr_Id where s.ObjType='NOTICE' and s.ReaderId=?"),
            {103});
        received.Open();
        data.OnDialog(QStringLiteral("查看管理"), [](UserEvents& ui) {
            QCOMPARE(ui.Find<QLineEdit>(QStringLiteral("sTitleW"))->text(), QStringLiteral("停电通知"));
            QCOMPARE(ui.Find<QLineEdit>(QStringLiteral("eNAMEW"))->text(), QStringLiteral("赵六"));
            QVERIFY2(ui.Click(QStringLiteral("退出[&C]")), ui.Why());
        });
        sendObj.IReadNow(&received);
        QCOMPARE(data.Count("select count(*) from OA_SendToObjList where Read_Flag=1"), QStringLiteral("0"));
        data.OnDialog(QStringLiteral("查看管理"),
                      [](UserEvents& ui) { QVERIFY2(ui.Click(QStringLiteral("我知道了[&S]")), ui.Why()); });
        sendObj.IReadNow(&received);
        QCOMPARE(
            data.Count("select ReaderId from OA_SendToObjList where Read_Flag=1 and ReadTime is not null"),
            QStringLiteral("103"));

        data.OnDialog(QStringLiteral("接收信息"), [](UserEvents& ui) {
            QCOMPARE(ui.RowShowing(QStringLiteral("dbgUnread"), QStringLiteral("李四")), 0);
            QCOMPARE(ui.RowShownNow(QStringLiteral("dbgUnread"), QStringLiteral("王五")), -1);
            QCOMPARE(ui.RowShowing(QStringLiteral("dbgRead"), QStringLiteral("王五")), 0);
        });
        sendObj.ShowReadInformation(QStringLiteral("NOTICE"), 7);
        QVERIFY(data.Messages().dialogsShown.contains(QStringLiteral("接收信息")));
    }

    void employeeOwnConfiguration()
    {
        OaTestData data;
        TIniFile search(TUtils::ConfigPath() + QStringLiteral("Search.ini"));
        search.WriteString(QStringLiteral("数据库定义_可变"), QStringLiteral("我的通知"),
                           QStringLiteral("(select * from OA_SendToObjList where ReaderId=@ or ObjId=@) a"));
        TIniFile main(TUtils::MainIni());
        main.WriteString(QStringLiteral("OUTLOOKSQL"), QStringLiteral("我的通知"),
                         QStringLiteral("select 1"));
        TZqOaApp app;
        app.UpdateIniParm(QStringLiteral("我的通知"));
        QCOMPARE(TIniFile(TUtils::ConfigPath() + QStringLiteral("Search.ini"))
                     .ReadString(QStringLiteral("数据库定义"), QStringLiteral("我的通知")),
                 QStringLiteral("(select * from OA_SendToObjList where ReaderId=104 or ObjId=104) a"));
        QCOMPARE(
            TIniFile(TUtils::MainIni()).ReadString(QStringLiteral("OUTLOOKSQL"), QStringLiteral("我的通知")),
            QStringLiteral("select 1"));
        QCOMPARE(TZqOaApp::ReplaceStr(QStringLiteral("a@b"), QStringLiteral("x"), QStringLiteral("y")),
                 QStringLiteral("a@b"));
    }
};

QTEST_MAIN(tst_oarecipients)
#include "tst_oarecipients.moc"
