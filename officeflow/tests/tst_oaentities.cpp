#include "DataSet.h"
#include "DataSetModel.h"
#include "OaTestData.h"
#include "TDBAction.h"
#include "TZqOaSendObj.h"
#include "TZqOaYwgl.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "UserEvents.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

using Manage = void (TZqOaYwgl::*)(TFormEntityAction);

// The recipient dialog: the department 工程部 (李四 and, in its sub-department, 王五).
void ChooseEngineering(UserEvents& ui)
{
    QVERIFY2(ui.ClickOn(QStringLiteral("rbDepartment")), ui.Why());
    QVERIFY2(ui.ClickRow(QStringLiteral("lbDepWait"), QStringLiteral("工程部")), ui.Why());
    QVERIFY2(ui.Click(QStringLiteral(">")), ui.Why());
    QVERIFY2(ui.Click(QStringLiteral("确定[&S]")), ui.Why());
}

} // namespace

class tst_oaentities : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }

    void addSendReadDelete_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field"); // what is typed to tell the entry
        QTest::newRow("internal message") << 0 << "sTitleW";
        QTest::newRow("notice") << 1 << "sTitleW";
        QTest::newRow("news") << 2 << "sTitleW";
        QTest::newRow("schedule") << 3 << "sTitleW";
        QTest::newRow("address book") << 4 << "sNameW";
    }

    void addSendReadDelete()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        const QList<QPair<TZqOaYwgl::Kind, Manage>> kinds{{TZqOaYwgl::NbSms(), &TZqOaYwgl::NbSmsGl},
                                                          {TZqOaYwgl::Notice(), &TZqOaYwgl::NoticeGl},
                                                          {TZqOaYwgl::News(), &TZqOaYwgl::NewsGl},
                                                          {TZqOaYwgl::Scheme(), &TZqOaYwgl::SchemeGl},
                                                          {TZqOaYwgl::TxBook(), &TZqOaYwgl::TxBookGl}};
        const auto& [what, manage] = kinds.at(kind);
        const bool sent = !what.objType.isEmpty();
        OaTestData data;
        DataSet list;
        list.SetSQL(QStringLiteral("select * from %1 order by %2").arg(what.table, what.key));
        TZqOaYwgl yw;
        yw.SetQuery(&list);
        list.Open();

        data.OnDialog(what.caption, [&](UserEvents& ui) {
            if (sent) {
                QVERIFY2(ui.Type(field, QStringLiteral("年检安排")), ui.Why());
                QVERIFY2(ui.Click(QStringLiteral("确定[&S]")), ui.Why());
                QVERIFY(data.Messages().LastText().contains(QStringLiteral("接收对象")));
                data.OnDialog(QStringLiteral("选择对象"), ChooseEngineering);
                QVERIFY2(ui.Click(QStringLiteral("选择")), ui.Why());
                QCOMPARE(ui.Find<QLineEdit>(QStringLiteral("JsrInfoW"))->text(), QStringLiteral("工程部"));
            }
            QVERIFY2(ui.Type(field, QStringLiteral("年检安排")), ui.Why());
            if (ui.Find(QStringLiteral("sNrW")))
                QVERIFY2(ui.Type(QStringLiteral("sNrW"), QStringLiteral("周五上午")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral("确定[&S]")), ui.Why());
        });
        (yw.*manage)(faAdd);
        QCOMPARE(list.RecordCount(), 1);
        const QVariant key = list.Value(what.key);
        QCOMPARE(list.Value(field.chopped(1)).toString(), QStringLiteral("年检安排"));
        QCOMPARE(list.Value(QStringLiteral("SendJbr_Id")).toString(), QStringLiteral("104"));
        if (sent) {
            // A message is in use from the time it was sent.
            QCOMPARE(list.Value(QStringLiteral("State")).toInt(), 1);
            QVERIFY(QDateTime::fromString(list.Value(QStringLiteral("Send_Time")).toString(),
                                          QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                        .isValid());
        }
        QCOMPARE(data.Count("select group_concat(ReaderId) from OA_SendToObjList where ObjType=? and ObjId=?",
                            {what.objType, key}),
                 sent ? QStringLiteral("102,103") : QString());

        if (sent) {
            DataSet received;
            received.SetConnection(&data.Db());
            received.SetSQL(QStringLiteral("select s.SendToObjList_Id,m.sTitle,m.sNr from OA_SendToObjList s "
                                           "join %1 m on m.%2=s.ObjId where s.ObjType=? and s.ReaderId=102")
                                .arg(what.table, what.key),
                            {what.objType});
            received.Open();
            data.OnDialog(QStringLiteral("查看管理"), [](UserEvents& ui) {
                QCOMPARE(ui.Find<QLineEdit>(QStringLiteral("sTitleW"))->text(), QStringLiteral("年检安排"));
                QVERIFY2(ui.Click(QStringLiteral("我知道了[&S]")), ui.Why());
            });
            TZqOaSendObj().IReadNow(&received);
            QCOMPARE(data.Count("select group_concat(ReaderId) from OA_SendToObjList where Read_Flag=1"),
                     QStringLiteral("102"));
        } else {
            data.OnDialog(what.caption, [&](UserEvents& ui) {
                const auto* combo = ui.Find<QComboBox>(field);
                const auto* edit = ui.Find<QLineEdit>(field);
                QCOMPARE(combo ? combo->currentText() : edit->text(), QStringLiteral("年检安排"));
            });
            (yw.*manage)(faEdit);
            QVERIFY(data.Messages().dialogsShown.count(what.caption) == 2);
        }

        // Another kind's recipient row with the same key stays.
        QVERIFY_SQL(data.Db().Run(
            QStringLiteral("insert into OA_SendToObjList (SendToObjList_Id,ObjType,ObjId,ReaderId) "
                           "values (900,'OTHER',?,101)"),
            {key}));
        data.Messages().answers << QMessageBox::Yes;
        (yw.*manage)(faDelete);
        QCOMPARE(list.RecordCount(), 0);
        QCOMPARE(data.Count("select group_concat(ObjType) from OA_SendToObjList"), QStringLiteral("OTHER"));
    }

    void deleteAllAndSelected()
    {
        OaTestData data;
        TZqOaSendObj sendObj;
        for (int key : {1, 2}) {
            QVERIFY_SQL(data.Db().Run(
                QStringLiteral("insert into OA_Notice (Notice_Id,sTitle) values (?,'通知')"), {key}));
            QVERIFY_SQL(data.Db().Run(
                QStringLiteral("insert into OA_Scheme (Scheme_Id,sTitle) values (?,'日程')"), {key}));
            sendObj.SaveSendObjData(QStringLiteral("NOTICE"), key, QStringList{"101", "102"});
            sendObj.SaveSendObjData(QStringLiteral("NBSMS"), key, QStringList{"101"});
        }
        TZqOaYwgl yw;
        DataSet notices(&data.Db(), nullptr);
        notices.SetSQL(QStringLiteral("select * from OA_Notice"));
        notices.Open();
        data.Messages().answers << QMessageBox::No;
        yw.Notice_DeleteAll(&notices);
        QCOMPARE(notices.RecordCount(), 2);
        data.Messages().answers << QMessageBox::Yes;
        yw.Notice_DeleteAll(&notices);
        QCOMPARE(data.Messages().LastText(), QStringLiteral("您是否确定清空当前所有资料？"));
        QCOMPARE(notices.RecordCount(), 0);
        QCOMPARE(data.Count("select group_concat(ObjType) from OA_SendToObjList"),
                 QStringLiteral("NBSMS,NBSMS"));

        DataSet schemes(&data.Db(), nullptr);
        schemes.SetSQL(QStringLiteral("select * from OA_Scheme order by Scheme_Id"));
        schemes.Open();
        QTableView grid;
        grid.setModel(new DataSetModel(&schemes, &grid));
        grid.setSelectionBehavior(QAbstractItemView::SelectRows);
        grid.selectRow(1);
        data.Messages().answers << QMessageBox::Yes;
        yw.Scheme_DeleteMul(&grid);
        QCOMPARE(data.Count("select group_concat(Scheme_Id) from OA_Scheme"), QStringLiteral("1"));
        QCOMPARE(data.Count("select count(*) from OA_SendToObjList"), QStringLiteral("2"));
    }
};

QTEST_MAIN(tst_oaentities)
#include "tst_oaentities.moc"
