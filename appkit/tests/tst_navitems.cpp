/*
 * Drives the navigation-item editor form with simulated typing, clicks and double-clicks against a
 * fresh test database, then checks both what the widgets show and what lands in Zq_Sys_Parameter.
 * Each test first unlocks the form by typing the access code into edMm and pressing Return, and
 * only then is the pcMain panel shown. Groups are rows with a null ItemSection, and their items
 * point at a group through ItemSection, which is what the rename and delete checks count.
 */
#include "TDBAction.h"
#include "TestAdmin.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmSysCz.h"
#include "UserEvents.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

// The navigation-item editor, driven as the operator does.
class TestNavItems : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test, so a form left open by a failing check is reported instead of
    // carrying over into the next test.
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }
    void accessCode();
    void groupAddRenameDelete();
    void iconPickedOnItsPage();
};

namespace {

// Clicks the list entry whose text equals caption exactly. A missing entry fails the check with
// the caption as message, and QVERIFY2 then returns only from this helper, so the calling test
// carries on.
void chooseEntry(QListWidget* list, const QString& caption)
{
    const auto found = list->findItems(caption, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(caption));
    // The click goes to the viewport at the centre of the item's rectangle, because the viewport
    // is the widget that receives mouse events for list items.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

int count(TestDatabase& db, const QString& sql)
{
    // A null or non-numeric result converts to 0.
    return db.Db().Scalar(sql).toInt();
}

} // namespace

void TestNavItems::accessCode()
{
    TestDatabase db;
    TfrmSysCz form;
    form.show();
    auto* panel = form.findChild<QTabWidget*>(QStringLiteral("pcMain"));
    // A wrong code keeps the panel hidden and leaves the refusal as the last message shown.
    UserEvents::TypeInto(&form, QStringLiteral("edMm"), QStringLiteral("wrong"));
    QTest::keyClick(form.findChild<QLineEdit*>(QStringLiteral("edMm")), Qt::Key_Return);
    QVERIFY(!panel->isVisible());
    QCOMPARE(db.Messages().LastText(), QStringLiteral("密码错误，请重新输入！"));
    // Blanks around the correct code are accepted, so the entry is compared after trimming.
    UserEvents::TypeInto(&form, QStringLiteral("edMm"), QStringLiteral(" qtzvbe5817 "));
    QTest::keyClick(form.findChild<QLineEdit*>(QStringLiteral("edMm")), Qt::Key_Return);
    QVERIFY(panel->isVisible());
}

void TestNavItems::groupAddRenameDelete()
{
    TestDatabase db;
    SignInOperator();
    TfrmSysCz form;
    form.show();
    UserEvents::TypeInto(&form, QStringLiteral("edMm"), QStringLiteral("qtzvbe5817"));
    QTest::keyClick(form.findChild<QLineEdit*>(QStringLiteral("edMm")), Qt::Key_Return);
    auto* groups = form.findChild<QListWidget*>(QStringLiteral("CheckListBox1"));

    // Added with blanks around it, stored and listed without them; a second add is refused.
    for (int i = 0; i < 2; ++i) {
        // The first click starts an addition and the second click, after the name is typed, saves
        // it. On the second pass the same name is refused.
        UserEvents::ClickButton(&form, QStringLiteral("btnLmAdd"));
        UserEvents::TypeInto(&form, QStringLiteral("edLm"), QStringLiteral(" 新栏目 "));
        UserEvents::ClickButton(&form, QStringLiteral("btnLmAdd"));
    }
    // Exactly one row, trimmed, with a null section and UseFlag 1, shows that the second add
    // stored nothing.
    QCOMPARE(count(db, QStringLiteral("select count(*) from Zq_Sys_Parameter where ItemName='新栏目' and "
                                      "ItemSection is null and UseFlag=1")),
             1);
    QCOMPARE(groups->findItems(QStringLiteral("新栏目"), Qt::MatchExactly).size(), 1);
    QCOMPARE(db.Messages().LastText(), QStringLiteral("已有相同的项."));

    // Renaming a group moves its items, of either type.
    QVERIFY_SQL(db.Db().ExecuteSQL(
        QStringLiteral("insert into Zq_Sys_Parameter (pId, ItemType, ItemName, ItemSection) values "
                       "(9001, 0, '甲', '新栏目'), (9002, 1, '乙', '新栏目')")));
    // Items 9001 and 9002 differ in ItemType, so a count of 2 shows that the rename moves items of
    // both types.
    chooseEntry(groups, QStringLiteral("新栏目"));
    // Same two-click pattern as adding: select the group, click to edit, retype the name, click to
    // save.
    UserEvents::ClickButton(&form, QStringLiteral("btnLmEdit"));
    UserEvents::TypeInto(&form, QStringLiteral("edLm"), QStringLiteral("改名栏目"));
    UserEvents::ClickButton(&form, QStringLiteral("btnLmEdit"));
    QCOMPARE(count(db, QStringLiteral("select count(*) from Zq_Sys_Parameter where ItemSection='改名栏目'")),
             2);

    // Deleting the group leaves its items in the table.
    chooseEntry(groups, QStringLiteral("改名栏目"));
    UserEvents::ClickButton(&form, QStringLiteral("btnLmDel"));
    // The group row itself is gone, while both items still name the renamed section.
    QCOMPARE(count(db, QStringLiteral("select count(*) from Zq_Sys_Parameter where ItemName='改名栏目'")), 0);
    QCOMPARE(count(db, QStringLiteral("select count(*) from Zq_Sys_Parameter where ItemSection='改名栏目'")),
             2);
    QVERIFY(groups->findItems(QStringLiteral("改名栏目"), Qt::MatchExactly).isEmpty());
}

// The icon of a new item is picked from the icon page: the icon double-clicked is stored.
void TestNavItems::iconPickedOnItsPage()
{
    TestDatabase db;
    TfrmSysCz form;
    form.show();
    // Waits until the form is exposed, so that the later double-click reaches a visible label.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    UserEvents::TypeInto(&form, QStringLiteral("edMm"), QStringLiteral("qtzvbe5817"));
    QTest::keyClick(form.findChild<QLineEdit*>(QStringLiteral("edMm")), Qt::Key_Return);
    auto* groups = form.findChild<QListWidget*>(QStringLiteral("CheckListBox1"));
    // The test uses whatever group the test database lists first, so at least one group must
    // exist.
    QVERIFY(groups->count() > 0);
    const QString group = groups->item(0)->text();
    chooseEntry(groups, group);
    UserEvents::ClickButton(&form, QStringLiteral("btnXmAdd"));
    UserEvents::TypeInto(&form, QStringLiteral("edXm"), QStringLiteral("图标项目"));

    auto* image = form.findChild<QLabel*>(QStringLiteral("Image1"));
    auto* icons = form.findChild<QListWidget*>(QStringLiteral("lvPic"));
    // The icon list starts hidden, and double-clicking the picture shows the list in place of the
    // picture.
    QVERIFY(!icons->isVisible());
    QTest::mouseDClick(image, Qt::LeftButton);
    QVERIFY(icons->isVisible() && !image->isVisible());
    // The test expects exactly this many icons in the list.
    QCOMPARE(icons->count(), 88);
    UserEvents ui(&form);
    // Double-clicking the row labelled 17 closes the list, restores the picture and sets sePic to
    // 17, which the second btnXmAdd click saves as ItemValue.
    QVERIFY2(ui.DoubleClickRow(QStringLiteral("lvPic"), QStringLiteral("17")), ui.Why());
    QVERIFY(!icons->isVisible() && image->isVisible());
    QCOMPARE(form.findChild<QSpinBox*>(QStringLiteral("sePic"))->value(), 17);

    UserEvents::ClickButton(&form, QStringLiteral("btnXmAdd"));
    QCOMPARE(
        db.Db()
            .Scalar(QStringLiteral("select ItemValue from Zq_Sys_Parameter where ItemName='图标项目'"), {})
            .toInt(),
        17);
}

QTEST_MAIN(TestNavItems)
#include "tst_navitems.moc"
