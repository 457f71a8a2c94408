/*
 * Exercises option lists from the tables ZQS_APP_OptionList and ZQS_APP_OptionItem through
 * TOptionList's download into Config/OptionList.ini, the combo boxes that SetComboboxItems fills
 * from that file, and the list and item editors opened by TEntityManager or the manager window.
 * Each test builds its own TestDatabase, and tests that open an editor sign an operator in first.
 * Dialog answers are installed on db.Messages().dialogHandler before the call that opens the
 * dialog, because they run while that call is in progress and the test reads what they recorded
 * only after it returns. handleByTitle dispatches by window title, so a dialog opened from inside
 * another finds its own steps.
 */
#include "ControlHelpers.h"
#include "ControlProps.h"
#include "DataSet.h"
#include "TDBAction.h"
#include "TEntityManager.h"
#include "TIniFile.h"
#include "TOptionList.h"
#include "TestAdmin.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmOptionList.h"
#include "TfrmOptionList_Main.h"
#include "UserEvents.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHash>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

// Option lists: the tables, their copy in Config/OptionList.ini and the combo boxes that read it,
// and the manager window driven as an operator does.
class tst_optionlist : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs cleanup after every test function, so a window left open by any test fails that
    // test.
    void cleanup();
    void downloadWritesItemsInOrderAndKeepsOtherSections();
    void installedListsMatchTheShippedFile();
    void duplicateItemIsRefused();
    void newListTakesTheGroupAndRefusesATakenName();
    void deletingAListDeletesItsItems();
    void movesAtTheEndsChangeNothing();
    void editorChangesTheItemsADialogOffers();
};

namespace {

// Resolved through the test database's FilePath; the download is checked to write to exactly this
// path.
QString ini(TestDatabase& db)
{
    return db.FilePath(QStringLiteral("Config/OptionList.ini"));
}

// Finds a list's OptionList_ID by its name, so tests follow a list without hard-coding the key the
// installed data gave it.
qint64 listKey(TDBAction& db, const QString& name)
{
    return db
        .Scalar(QStringLiteral("select OptionList_ID from ZQS_APP_OptionList where OptionList_Name=?"),
                {name})
        .toLongLong();
}

// Orders are listed by item key, not by order, so a move that swaps two items' orders shows up as
// a changed list.
QList<qint64> orders(TDBAction& db, qint64 list)
{
    QList<qint64> result;
    // SelectDataSet hands over a data set that unique_ptr frees on return.
    std::unique_ptr<DataSet> rows(db.SelectDataSet(
        QStringLiteral(
            "select OptionItem_Order from ZQS_APP_OptionItem where OptionList_ID=? order by OptionItem_ID"),
        {list}));
    for (rows->First(); !rows->Eof(); rows->Next())
        result << rows->Value(QStringLiteral("OptionItem_Order")).toLongLong();
    return result;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, so a before-and-after comparison still
    // holds when the file does not exist.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Right-clicks the current row of the grid and clicks `text` in the menu that opens.
bool pickFromRowMenu(QTableView* grid, const QString& text)
{
    // The click lands at the centre of the current cell in viewport coordinates, so the menu acts
    // on whatever row the test made current.
    const QPoint at = grid->visualRect(grid->currentIndex()).center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &rightClick);
    // If no popup is active after the event is delivered, the menu did not open and false is
    // returned.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    for (QAction* action : menu->actions()) {
        // Disabled entries are skipped, so a command the form refuses reports false instead of a
        // click that does nothing.
        if (action->text() == text && action->isEnabled()) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return true;
        }
    }
    // A menu with no matching entry is closed so it does not outlive the test, which cleanup would
    // report.
    menu->close();
    return false;
}

// Runs the steps registered for a dialog's title; nested dialogs find theirs the same way.
void handleByTitle(TestDatabase& db, QHash<QString, std::function<void(UserEvents&)>>& steps)
{
    // steps is captured by reference, so the hash must outlive every dialog shown; a title with no
    // entry gets a step that does nothing.
    db.Messages().dialogHandler = [&steps](QDialog* dialog) {
        return UserEvents::Handler(steps.value(dialog->windowTitle(), [](UserEvents&) {}))(dialog);
    };
}

} // namespace

void tst_optionlist::cleanup()
{
    QVERIFY_NO_WINDOW_LEFT();
}

void tst_optionlist::downloadWritesItemsInOrderAndKeepsOtherSections()
{
    TestDatabase db;
    TDBAction& d = db.Db();
    // List 100 gets three items and list 101 none, so the test can check that a list without items
    // writes no section.
    QVERIFY_SQL(d.Run(
        QStringLiteral("insert into ZQS_APP_OptionList (OptionList_ID, OptionList_Name, OptionList_Group) "
                       "values (100, '测试类型', '测试')")));
    QVERIFY_SQL(d.Run(
        QStringLiteral("insert into ZQS_APP_OptionList (OptionList_ID, OptionList_Name, OptionList_Group) "
                       "values (101, '空列表', '测试')")));
    // Keys 200, 201 and 202 get orders 2, 0 and 1, so sorting by order gives the second, third and
    // then first name; each value is v plus its order, so the first name maps to v2.
    const QStringList names{QStringLiteral("丙"), QStringLiteral("甲"), QStringLiteral("乙")};
    const int order[] = {2, 0, 1};
    for (int i = 0; i < 3; ++i)
        QVERIFY_SQL(d.Run(QStringLiteral("insert into ZQS_APP_OptionItem values (?, 100, ?, ?, ?)"),
                          {200 + i, names[i], QStringLiteral("v") + QString::number(order[i]), order[i]}));

    TOptionList list;
    // The download rewrites the file from the tables just filled.
    QVERIFY(list.DownloadOptionList());
    QCOMPARE(list.FileName(), ini(db));
    const TIniFile file(ini(db));
    QCOMPARE(file.ReadSection(QStringLiteral("测试类型")),
             (QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}));
    QCOMPARE(file.ReadString(QStringLiteral("测试类型"), QStringLiteral("丙")), QStringLiteral("v2"));
    QVERIFY(!file.SectionExists(QStringLiteral("空列表")));
    // A key outside any option list survives, so the download merges into the file instead of
    // replacing it.
    QCOMPARE(file.ReadString(QStringLiteral("DLOGIN"), QStringLiteral("DUN")), QStringLiteral("admin"));
    // After writing, the file must be readable by neither group nor others.
    QCOMPARE(QFile::permissions(ini(db)) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    QCOMPARE(list.ReadLevel(), QStringLiteral("APP"));

    // The combo boxes take the new items.
    QWidget form;
    auto* combo = new QComboBox(&form);
    // The hint names the list a combo is filled from; SetComboboxItems is given the form, not the
    // combo, and the combo must pick up the three items in the file's order.
    ControlProps::SetHint(combo, QStringLiteral("测试类型"));
    SetComboboxItems(&form);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(0), QStringLiteral("甲"));
    QCOMPARE(combo->itemText(2), QStringLiteral("丙"));
}

void tst_optionlist::installedListsMatchTheShippedFile()
{
    TestDatabase db;
    // Read before the download overwrites the file, so the section can be compared with what the
    // tables produce.
    const QStringList before = TIniFile(ini(db)).ReadSection(QStringLiteral("断线类型"));
    QVERIFY(!before.isEmpty());
    TOptionList list;
    QVERIFY(list.DownloadOptionList());
    const TIniFile after(ini(db));
    // Every section written must hold at least one key; only an empty section name is let through.
    for (const QString& section : after.ReadSections())
        QVERIFY2(!after.ReadSection(section).isEmpty() || section.isEmpty(), qPrintable(section));
    QCOMPARE(after.ReadSection(QStringLiteral("断线类型")), before);
    // The test expects that list's installed rows to give 30 items.
    QCOMPARE(after.ReadSection(QStringLiteral("常用语类型")).size(), 30);
}

void tst_optionlist::duplicateItemIsRefused()
{
    TestDatabase db;
    SignInOperator();
    TDBAction& d = db.Db();
    const qint64 key = listKey(d, QStringLiteral("断线类型"));
    // Count taken first, so the refusal is checked as no row added.
    const QVariant before = d.Scalar(QStringLiteral("select count(*) from ZQS_APP_OptionItem"));
    DataSet lists;
    lists.SetConnection(&d);
    // The list's own row is the master data set the item editor adds under.
    lists.SetSQL(QStringLiteral("select * from ZQS_APP_OptionList where OptionList_ID=?"), {key});
    lists.Open();
    // where 1=0 gives an empty item data set with the table's columns for the editor to append to.
    std::unique_ptr<DataSet> items(
        d.SelectDataSet(QStringLiteral("select * from ZQS_APP_OptionItem where 1=0")));
    bool stayedOpen = false;
    // The name typed is one the list already holds; a refused save leaves the form open, so its
    // field can still be found after the click.
    db.Messages().dialogHandler = UserEvents::Handler([&](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("OptionItem_NameW"), QStringLiteral("违章断线")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存[&S]")), ui.Why());
        stayedOpen = ui.Find(QStringLiteral("OptionItem_NameW")) != nullptr;
    });
    TEntityManager::CreateEntityManager<TfrmOptionItem>(faAdd, QStringLiteral("选项"), items.get(), &lists,
                                                        QStringLiteral("3"));
    QVERIFY(stayedOpen);
    // The refusal message must name the duplicate item.
    QVERIFY(db.Messages().LastText().contains(QStringLiteral("违章断线")));
    QCOMPARE(d.Scalar(QStringLiteral("select count(*) from ZQS_APP_OptionItem")), before);
}

void tst_optionlist::newListTakesTheGroupAndRefusesATakenName()
{
    TestDatabase db;
    SignInOperator();
    TDBAction& d = db.Db();
    std::unique_ptr<DataSet> lists(d.SelectDataSet(QStringLiteral("select * from ZQS_APP_OptionList")));
    // Each call installs a new handler that types its own name; group records what the group combo
    // showed when the form opened.
    auto addList = [&](const QString& name) {
        QString group;
        db.Messages().dialogHandler = UserEvents::Handler([&](UserEvents& ui) {
            group = ui.Find<QComboBox>(QStringLiteral("OptionList_GroupW"))->currentText();
            QVERIFY2(ui.Type(QStringLiteral("OptionList_NameW"), name), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral("保存[&S]")), ui.Why());
        });
        // The factory builds the list form with a group already set, which the form must show and
        // the saved row must store.
        TEntityManager::CreateEntityManager(
            faAdd, QStringLiteral("选项列表"), lists.get(),
            [] { return new TfrmOptionList(QStringLiteral("变更业务")); }, nullptr, QStringLiteral("0"));
        return group;
    };
    QCOMPARE(addList(QStringLiteral("停机类型")), QStringLiteral("变更业务"));
    QCOMPARE(
        d.Scalar(QStringLiteral("select OptionList_Group from ZQS_APP_OptionList where OptionList_Name=?"),
                 {QStringLiteral("停机类型")})
            .toString(),
        QStringLiteral("变更业务"));
    // Cleared so LastText can come only from the second add.
    db.Messages().Clear();
    // A name already in the table must be refused with a message naming it, leaving exactly one
    // such row.
    addList(QStringLiteral("断线类型"));
    QVERIFY(db.Messages().LastText().contains(QStringLiteral("断线类型")));
    QCOMPARE(d.Scalar(QStringLiteral("select count(*) from ZQS_APP_OptionList where OptionList_Name=?"),
                      {QStringLiteral("断线类型")})
                 .toInt(),
             1);
}

void tst_optionlist::deletingAListDeletesItsItems()
{
    TestDatabase db;
    SignInOperator();
    TDBAction& d = db.Db();
    const qint64 key = listKey(d, QStringLiteral("消户类型"));
    {
        // The form lives in a block so it is destroyed before the tables are checked and before
        // cleanup looks for windows.
        TfrmOptionList_Main form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        UserEvents ui(&form);
        QVERIFY2(ui.PickFromCombo(QStringLiteral("cbbOptionList_Group"), QStringLiteral("变更业务")),
                 ui.Why());
        QVERIFY2(ui.ClickRow(QStringLiteral("dbgOptionList"), QStringLiteral("消户类型")), ui.Why());
        // The clicked row must be current in the form's list data set, because the row menu works
        // on the current row.
        QVERIFY(form.Lists()->Locate(QStringLiteral("OptionList_ID"), key));
        // The queued Yes answers the confirmation the delete asks for.
        db.Messages().answers << QMessageBox::Yes;
        QVERIFY(
            pickFromRowMenu(ui.Find<QTableView>(QStringLiteral("dbgOptionList")), QStringLiteral("删除")));
        // The deleted list is gone from the form's own data set as well as from the table.
        QVERIFY(!form.Lists()->Locate(QStringLiteral("OptionList_ID"), key));
    }
    QCOMPARE(d.Scalar(QStringLiteral("select count(*) from ZQS_APP_OptionList where OptionList_ID=?"), {key})
                 .toInt(),
             0);
    // The list's items are deleted too, not only the list row.
    QCOMPARE(d.Scalar(QStringLiteral("select count(*) from ZQS_APP_OptionItem where OptionList_ID=?"), {key})
                 .toInt(),
             0);
}

void tst_optionlist::movesAtTheEndsChangeNothing()
{
    TestDatabase db;
    TDBAction& d = db.Db();
    const qint64 key = listKey(d, QStringLiteral("断线类型"));
    // Item orders and the file's raw bytes are kept so a cancel can be checked as an exact match.
    const QList<qint64> before = orders(d, key);
    const QByteArray fileBefore = fileBytes(ini(db));
    QHash<QString, std::function<void(UserEvents&)>> steps;
    // The rows clicked are the list's two ends, so moving the first up and the last down has
    // nowhere to go; the dialog is then cancelled.
    steps[QStringLiteral("选项设置")] = [](UserEvents& ui) {
        QVERIFY2(ui.PickFromCombo(QStringLiteral("cbbOptionList_Group"), QStringLiteral("变更业务")),
                 ui.Why());
        QVERIFY2(ui.ClickRow(QStringLiteral("dbgOptionList"), QStringLiteral("断线类型")), ui.Why());
        QVERIFY2(ui.ClickRow(QStringLiteral("dbgOptionItem"), QStringLiteral("欠费断线")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("∧")), ui.Why());
        QVERIFY2(ui.ClickRow(QStringLiteral("dbgOptionItem"), QStringLiteral("违章断线")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("∨")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("取消[&C]")), ui.Why());
    };
    // Installed before EditOptionList opens the window with that title.
    handleByTitle(db, steps);
    TOptionList list;
    SignInOperator();
    list.EditOptionList();
    QCOMPARE(orders(d, key), before);
    QCOMPARE(fileBytes(ini(db)), fileBefore); // cancelled: the file is not refreshed
}

void tst_optionlist::editorChangesTheItemsADialogOffers()
{
    TestDatabase db;
    QHash<QString, std::function<void(UserEvents&)>> steps;
    // Steps for the item form the double-click opens: rename the item and save.
    steps[QStringLiteral("选项")] = [](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("OptionItem_NameW"), QStringLiteral("私接断线")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存[&S]")), ui.Why());
    };
    steps[QStringLiteral("选项设置")] = [](UserEvents& ui) {
        QVERIFY2(ui.PickFromCombo(QStringLiteral("cbbOptionList_Group"), QStringLiteral("变更业务")),
                 ui.Why());
        QVERIFY2(ui.ClickRow(QStringLiteral("dbgOptionList"), QStringLiteral("断线类型")), ui.Why());
        // The double-click opens the item form, so the steps above run nested inside this handler.
        QVERIFY2(ui.DoubleClickRow(QStringLiteral("dbgOptionItem"), QStringLiteral("违章断线")), ui.Why());
        QVERIFY2(ui.RowShowing(QStringLiteral("dbgOptionItem"), QStringLiteral("私接断线")) >= 0, ui.Why());
        // Moved to the top, so the combo boxes offer it first.
        for (int i = 0; i < 2; ++i)
            QVERIFY2(ui.Click(QStringLiteral("∧")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存[&S]")), ui.Why());
    };
    handleByTitle(db, steps);
    TOptionList list;
    SignInOperator();
    list.EditOptionList();
    // Proves the rename came through the nested item form.
    QVERIFY(db.Messages().dialogsShown.contains(QStringLiteral("选项")));

    // The next dialog with a combo of that list offers the new items.
    QDialog dialog;
    // This dialog is built after the editor closed, so its items come from the file the editor's
    // save rewrote.
    dialog.setWindowTitle(QStringLiteral("断线管理"));
    auto* kind = new QComboBox(&dialog);
    kind->setObjectName(QStringLiteral("DXLXW"));
    ControlProps::SetHint(kind, QStringLiteral("断线类型"));
    (new QVBoxLayout(&dialog))->addWidget(kind);
    SetComboboxItems(&dialog);
    QVERIFY(UserEvents::Show(&dialog));
    UserEvents ui(&dialog);
    QVERIFY2(ui.PickFromCombo(QStringLiteral("DXLXW"), QStringLiteral("私接断线")), ui.Why());
    // The renamed item comes first, showing both the new name and the new order reached the file.
    QCOMPARE(kind->itemText(0), QStringLiteral("私接断线"));
    // The old name is replaced, not listed beside the new one.
    QCOMPARE(kind->findText(QStringLiteral("违章断线")), -1);
    dialog.close();
}

// QTEST_MAIN supplies main and creates the QApplication the widgets need.
QTEST_MAIN(tst_optionlist)
#include "tst_optionlist.moc"
