#include "DataSet.h"
#include "TADOCachedControl.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TZqDBGrid.h"
#include "TZqSearchPanel.h"
#include "TZqSerGen.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmSerGen.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Goods to pick from and the detail table that receives them.
void makeTables(TDBAction& db, int goods)
{
    QVERIFY_SQL(db.Run(QStringLiteral(
        "create table T_GOODS (GOODS_ID INTEGER PRIMARY KEY, GNO VARCHAR(20), GNAME VARCHAR(20))")));
    QVERIFY_SQL(db.Run(
        QStringLiteral("create table T_DETAIL (DETAIL_ID INTEGER PRIMARY KEY, MAIN_ID INTEGER, XH INTEGER, "
                       "GOODS_ID INTEGER, GNO VARCHAR(20), NOTE VARCHAR(20), KIND VARCHAR(10))")));
    for (int i = 1; i <= goods; ++i)
        QVERIFY_SQL(db.Run(
            QStringLiteral("insert into T_GOODS values (?,?,?)"),
            {i, QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("器材%1").arg(i)}));
}

void writeMapping(TestDatabase& folder, const QString& flag)
{
    folder.WriteFile(QStringLiteral("Sys/ADDDATA_MUI.ini"), QStringLiteral("[选器材]\n"
                                                                           "GOODS_ID=GOODS_ID\n"
                                                                           "GNO=GNO\n"
                                                                           "NOTE=默认值\n"
                                                                           "[选器材_默认值]\n"
                                                                           "NOTE=新领\n"
                                                                           "[选器材_过滤字段]\n"
                                                                           "GOODS_ID=GOODS_ID\n"
                                                                           "GNO=GNAME\n"
                                                                           "[过滤标识]\n"
                                                                           "选器材=%1\n")
                                                                .arg(flag)
                                                                .toUtf8());
}

QVariantList column(TADOCachedControl& q, const QString& field)
{
    QVariantList values;
    for (int row = 0; row < q.RecordCount(); ++row)
        values << q.RowValue(row, q.FieldIndex(field));
    return values;
}

// The detail rows of document 9, none yet.
void openChosen(TADOCachedControl& chosen)
{
    chosen.InitData(QStringLiteral("9"), QStringLiteral("T_DETAIL"), QStringLiteral("DETAIL_ID"),
                    QStringLiteral("select * from T_DETAIL where MAIN_ID=9"));
}

std::unique_ptr<DataSet> goodsWhere(TDBAction& db, const QString& where)
{
    std::unique_ptr<DataSet> result(db.CreateDataSet());
    result->SetSQL(QStringLiteral("select * from T_GOODS ") + where + QStringLiteral(" order by GOODS_ID"));
    result->Open();
    return result;
}

} // namespace

class tst_sergen : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }

    void singleSelectChoosesTheGridRow()
    {
        TestDatabase folder;
        makeTables(folder.Db(), 3);
        std::unique_ptr<DataSet> query(folder.Db().CreateDataSet());
        QString title;
        folder.Messages().dialogHandler = [&](QDialog* d) {
            title = d->windowTitle();
            auto* grid = d->findChild<TZqDBGrid*>(QStringLiteral("dbgMain"));
            grid->setCurrentIndex(grid->model()->index(1, 0));
            d->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            return d->result();
        };
        TZqSerGen lookup;
        QVERIFY(lookup.ExectSerGen(query.get(), QStringLiteral("器材"), QStringLiteral("GOODS_ID"),
                                   QStringLiteral("select * from T_GOODS order by GOODS_ID")));
        QCOMPARE(title, QStringLiteral("器材"));
        QCOMPARE(query->Value(QStringLiteral("GOODS_ID")).toInt(), 2);

        // Without a statement the query keeps and shows its own rows.
        int shownRows = -1;
        folder.Messages().dialogHandler = [&](QDialog* d) {
            shownRows = d->findChild<TZqDBGrid*>(QStringLiteral("dbgMain"))->model()->rowCount();
            d->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            return d->result();
        };
        QVERIFY(lookup.ExectSerGen(query.get(), QStringLiteral("器材"), QString(), QString()));
        QCOMPARE(shownRows, 3);
    }

    void activeSubscriberLookupShowsTitlesAndSearchFields()
    {
        TestDatabase folder;
        QVERIFY_SQL(folder.Db().Run(QStringLiteral(
            "insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, STATE) values (1, 'A1', '张三', 1)")));
        std::unique_ptr<DataSet> query(folder.Db().CreateDataSet());
        QStringList titles;
        QStringList fields;
        folder.Messages().dialogHandler = [&](QDialog* d) {
            const auto* grid = d->findChild<TZqDBGrid*>(QStringLiteral("dbgMain"));
            for (const TGridColumn& column : grid->Columns()) {
                if (column.visible)
                    titles << column.title;
            }
            const auto* search = d->findChild<TZqSearchPanel*>(QStringLiteral("ZqSearchPanel1"));
            for (int i = 0; i < search->CBFieldName()->count(); ++i)
                fields << search->CBFieldName()->itemText(i);
            return int(QDialog::Rejected);
        };
        TZqSerGen lookup;
        lookup.ExectSerGen(query.get(), QStringLiteral("有效户资料"), QStringLiteral("YHGL_ID"),
                           QStringLiteral("select * from V_DEZU_YW_YHGL where STATE=1"));
        QCOMPARE(titles.mid(0, 3), (QStringList{"用户编号", "用户名称", "状态"}));
        QVERIFY(fields.contains(QStringLiteral("用户编号")));
    }

    // Every lookup the business windows open: its columns read in words, its search bar offers
    // fields, a search stays among the rows the lookup offers, and an empty search or F5 brings
    // them all back.
    void everyLookupReadsAndSearches_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("found"); // typed into the first search field: one row offered
        QTest::addColumn<int>("offered");   // rows the lookup's statement gives
        const QString active = QStringLiteral("select * from V_DEZU_YW_YHGL where STATE=1");
        QTest::newRow("active subscribers of a change")
            << QStringLiteral("有效户资料") << active << QStringLiteral("U1") << 2;
        QTest::newRow("subscribers of other business")
            << QStringLiteral("用户档案") << active << QStringLiteral("U1") << 2;
        QTest::newRow("subscribers whose fee is due")
            << QStringLiteral("维护费到期用户")
            << QStringLiteral("select * from V_DEZU_YW_YHGL where STATE=1 and SF_State=0")
            << QStringLiteral("U1") << 2;
        QTest::newRow("discount applications")
            << QStringLiteral("优惠申请") << QStringLiteral("select * from DEZU_YW_YHUIGL")
            << QStringLiteral("YH1") << 2;
        QTest::newRow("goods") << QStringLiteral("器材库存管理")
                               << QStringLiteral("select * from V_DEZU_QC_GOODS") << QStringLiteral("G1")
                               << 2;
        QTest::newRow("employees") << QStringLiteral("人员资料")
                                   << QStringLiteral("select * from OFFICEFLOW_Employee")
                                   << QStringLiteral("张") << 2;
    }
    void everyLookupReadsAndSearches()
    {
        QFETCH(QString, caption);
        QFETCH(QString, sql);
        QFETCH(QString, found);
        QFETCH(int, offered);
        TestDatabase folder;
        TDBAction& db = folder.Db();
        // Two subscribers offered (U1, U2) and one suspended (U10) that a search must not find.
        QVERIFY_SQL(db.Run(QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,STATE) values "
                                          "(1,'U1','张三',1),(2,'U2','李四',1),(3,'U10','王五',2)")));
        QVERIFY_SQL(db.Run(QStringLiteral("insert into DEZU_YW_YHUIGL (YHUIGL_ID,YHUIGL_BH,SQR,STATE) values "
                                          "(1,'YH1','张三',0),(2,'YH2','李四',1)")));
        QVERIFY_SQL(db.Run(QStringLiteral(
            "insert into DEZU_QC_GOODS (GOODS_ID,gNo,gNAME) values (1,'G1','接头'),(2,'G2','线缆')")));
        QVERIFY_SQL(db.Run(QStringLiteral(
            "insert into OFFICEFLOW_Employee (Employee_ID,eNAME) values (1,'张工'),(2,'李工')")));

        std::unique_ptr<DataSet> query(db.CreateDataSet());
        QStringList raw;
        QStringList fields;
        QList<int> counts;
        folder.Messages().dialogHandler = [&](QDialog* d) {
            d->show();
            const auto* grid = d->findChild<TZqDBGrid*>(QStringLiteral("dbgMain"));
            auto* search = d->findChild<TZqSearchPanel*>(QStringLiteral("ZqSearchPanel1"));
            for (const TGridColumn& column : grid->Columns()) {
                for (const QString& field : query->FieldNames()) {
                    if (column.visible && column.title.compare(field, Qt::CaseInsensitive) == 0)
                        raw << column.title;
                }
            }
            for (int i = 0; i < search->CBFieldName()->count(); ++i)
                fields << search->CBFieldName()->itemText(i);
            // The rows of a search come beside the window.
            const auto rows = [grid, search] {
                QTest::qWaitFor([search] { return !search->Searching(); }, 10000);
                return grid->model()->rowCount();
            };
            counts << rows();
            QLineEdit* value = search->SearchParam();
            value->setText(found);
            QTest::keyClick(value, Qt::Key_Return);
            counts << rows();
            value->clear();
            QTest::keyClick(value, Qt::Key_Return);
            counts << rows();
            value->setText(found);
            QTest::keyClick(value, Qt::Key_Return);
            d->activateWindow();
            if (!QTest::qWaitForWindowActive(d))
                return int(QDialog::Rejected);
            QTest::keyClick(value, Qt::Key_F5);
            counts << rows();
            return int(QDialog::Rejected);
        };
        TZqSerGen lookup;
        lookup.ExectSerGen(query.get(), caption, QString(), sql);
        QVERIFY2(raw.isEmpty(), qPrintable(QStringLiteral("raw column titles: ") + raw.join(u' ')));
        QVERIFY(!fields.isEmpty());
        QVERIFY(folder.Messages().shown.isEmpty());
        // Offered, found by the first field, all again after an empty search, all again after F5.
        QCOMPARE(counts, (QList<int>{offered, 1, offered, offered}));
    }

    void singleSelectChoosesNothing_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("button"); // empty: the window's close box
        QTest::newRow("confirm on an empty result")
            << QStringLiteral("select * from T_GOODS where GOODS_ID<0") << QStringLiteral("Button1");
        QTest::newRow("cancel") << QStringLiteral("select * from T_GOODS") << QStringLiteral("Button2");
        QTest::newRow("close box") << QStringLiteral("select * from T_GOODS") << QString();
    }
    void singleSelectChoosesNothing()
    {
        QFETCH(QString, sql);
        QFETCH(QString, button);
        TestDatabase folder;
        makeTables(folder.Db(), 2);
        std::unique_ptr<DataSet> query(folder.Db().CreateDataSet());
        TZqSerGen lookup;
        // A confirmed call first, so a stale result would show.
        folder.Messages().dialogHandler = [](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            return d->result();
        };
        QVERIFY(lookup.ExectSerGen(query.get(), QStringLiteral("器材"), QString(),
                                   QStringLiteral("select * from T_GOODS")));
        folder.Messages().dialogHandler = [&](QDialog* d) {
            if (button.isEmpty()) {
                d->close();
                return int(QDialog::Rejected);
            }
            d->findChild<QPushButton*>(button)->click();
            return d->result();
        };
        QVERIFY(!lookup.ExectSerGen(query.get(), QStringLiteral("器材"), QString(), sql));
    }

    void singleSelectFailingStatementReachesTheCaller()
    {
        TestDatabase folder;
        std::unique_ptr<DataSet> query(folder.Db().CreateDataSet());
        TZqSerGen lookup;
        QVERIFY_THROWS_EXCEPTION(TDbError, lookup.ExectSerGen(query.get(), QStringLiteral("器材"), QString(),
                                                              QStringLiteral("select * from NO_SUCH_TABLE")));
        QVERIFY(folder.Messages().dialogsShown.isEmpty());
    }

    void multiSelectAddsOnceAndFillsTheRow()
    {
        TestDatabase folder;
        makeTables(folder.Db(), 5);
        writeMapping(folder, QStringLiteral("Y"));
        TADOCachedControl chosen;
        openChosen(chosen);
        TSerGenMui logic(&chosen, QStringLiteral("XH"), QStringLiteral("KIND"), QStringLiteral("领料"),
                         QStringLiteral("选器材"));
        auto result = goodsWhere(folder.Db(), QStringLiteral("where GOODS_ID in (2,4)"));
        QVERIFY(logic.AddCurrent(*result));
        QVERIFY(!logic.AddCurrent(*result)); // chosen already
        result->Next();
        QVERIFY(logic.AddCurrent(*result));
        QCOMPARE(chosen.RecordCount(), 2);
        QCOMPARE(column(chosen, QStringLiteral("GOODS_ID")),
                 (QVariantList{QStringLiteral("2"), QStringLiteral("4")}));
        QCOMPARE(column(chosen, QStringLiteral("XH")), (QVariantList{1, 2}));
        QCOMPARE(column(chosen, QStringLiteral("NOTE")),
                 (QVariantList{QStringLiteral("新领"), QStringLiteral("新领")}));
        QCOMPARE(column(chosen, QStringLiteral("KIND")),
                 (QVariantList{QStringLiteral("领料"), QStringLiteral("领料")}));
        QVERIFY(column(chosen, QStringLiteral("DETAIL_ID"))[0] !=
                column(chosen, QStringLiteral("DETAIL_ID"))[1]);

        // Either filter pair is enough: a row whose name equals a chosen row's number.
        QVERIFY_SQL(folder.Db().Run(QStringLiteral("update T_GOODS set GNAME='G002' where GOODS_ID=5")));
        auto other = goodsWhere(folder.Db(), QStringLiteral("where GOODS_ID=5"));
        QVERIFY(logic.IsChosen(*other));

        chosen.MoveTo(0);
        logic.RemoveCurrent();
        QCOMPARE(column(chosen, QStringLiteral("GOODS_ID")), (QVariantList{QStringLiteral("4")}));
        QCOMPARE(column(chosen, QStringLiteral("XH")), (QVariantList{1}));
    }

    void multiSelectWithoutFilterAddsEveryTime()
    {
        TestDatabase folder;
        makeTables(folder.Db(), 2);
        writeMapping(folder, QStringLiteral("N"));
        TADOCachedControl chosen;
        openChosen(chosen);
        TSerGenMui logic(&chosen, QStringLiteral("XH"), QString(), QString(), QStringLiteral("选器材"));
        auto result = goodsWhere(folder.Db(), QString());
        QVERIFY(logic.AddCurrent(*result));
        QVERIFY(logic.AddCurrent(*result));
        QCOMPARE(chosen.RecordCount(), 2);
    }

    void multiSelectMissingColumnIsNamed()
    {
        TestDatabase folder;
        makeTables(folder.Db(), 2);
        folder.WriteFile(QStringLiteral("Sys/ADDDATA_MUI.ini"), "[选器材]\nGOODS_ID=NO_SUCH\n");
        TADOCachedControl chosen;
        openChosen(chosen);
        TSerGenMui logic(&chosen, QStringLiteral("XH"), QString(), QString(), QStringLiteral("选器材"));
        auto result = goodsWhere(folder.Db(), QString());
        QVERIFY(!logic.AddCurrent(*result));
        QCOMPARE(chosen.RecordCount(), 0);
        QVERIFY(folder.Messages().LastText().contains(QStringLiteral("NO_SUCH")));
    }

    // Through the dialog: search everything, add all but the three chosen, progress at the end.
    void multiSelectAddAllThroughTheDialog()
    {
        TestDatabase folder;
        makeTables(folder.Db(), 100);
        writeMapping(folder, QStringLiteral("Y"));
        TADOCachedControl chosen;
        openChosen(chosen);
        TSerGenMui seed(&chosen, QStringLiteral("XH"), QString(), QString(), QStringLiteral("选器材"));
        auto three = goodsWhere(folder.Db(), QStringLiteral("where GOODS_ID in (10,20,30)"));
        QCOMPARE(seed.AddAll(*three), 3);

        QString progress;
        bool dialogOk = false;
        folder.Messages().answers = {QMessageBox::Yes};
        folder.Messages().dialogHandler = [&](QDialog* d) {
            auto* form = qobject_cast<TfrmSerGen_Mui*>(d);
            form->Query()->SetSQL(QStringLiteral("select * from T_GOODS order by GOODS_ID"));
            form->Query()->Open();
            form->AddAllAction()->trigger();
            progress = form->ProgressLabel()->text();
            dialogOk = !form->ProgressLabel()->isHidden();
            form->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            return d->result();
        };
        TZqSerGen lookup;
        QVERIFY(lookup.ExectSerGen_Mui(&chosen, QStringLiteral("XH"), QString(), QString(),
                                       QStringLiteral("器材"), QStringLiteral("选器材"), QString(), false));
        QCOMPARE(chosen.RecordCount(), 100);
        QCOMPARE(progress, QStringLiteral("正在处理：100/100"));
        QVERIFY(dialogOk);
        QCOMPARE(folder.Messages().shown.first().text, QStringLiteral("您是否确定添加所有查询资料"));
        QSet<qint64> keys;
        for (const QVariant& key : column(chosen, QStringLiteral("DETAIL_ID")))
            keys.insert(key.toLongLong());
        QCOMPARE(keys.size(), 100);
    }

    void gridSettingsMenuDoesNotWait()
    {
        TestDatabase folder;
        TfrmSerOnly form;
        form.setWindowTitle(QStringLiteral("器材"));
        auto* grid = form.findChild<TZqDBGrid*>(QStringLiteral("dbgMain"));
        QVERIFY(grid);
        // A menu that waited for the operator would hold the test here until this closes it.
        QTimer::singleShot(0, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        emit grid->customContextMenuRequested(QPoint(5, 5));
        auto* menu = grid->findChild<QMenu*>();
        QVERIFY(menu);
        QVERIFY(menu->isVisible());
        menu->actions().first()->trigger();
        QCOMPARE(folder.Messages().dialogsShown.size(), 1);
        menu->close();
    }
};

QTEST_MAIN(tst_sergen)
#include "tst_sergen.moc"
