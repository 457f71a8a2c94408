/*
 * Drives the fee-standard module of the started program with real mouse clicks and key events, and
 * checks its tables through SQL. init seeds a user category and a business type that are both out
 * of use, plus a standard in the former. It then starts the program, opens the module, and keeps
 * its frame, its tree TvFz and its list data set adoQmain for the tests. Helpers find widgets by
 * object name or caption and click them at their centres. Each dialog is answered by a handler set
 * on the message seam before the triggering click; the handler shows the dialog, works it, hides
 * it and returns its result.
 */
#include "DataSet.h"
#include "TConfigFile.h"
#include "TDBAction.h"
#include "TFrameSf.h"
#include "TModuleFrameBase.h"
#include "TStartedProgram.h"
#include "TUtils.h"
#include "TZqDBGrid.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "Tfrm_UserDj.h"
#include "UserEvents.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

// The navigation item that init opens.
const QString kCommand = QStringLiteral("收费标准管理");

// Finds the widget anywhere under parent. A miss is logged with its name and null goes back to the
// caller.
template <typename T> T* Named(QWidget* parent, const QString& name)
{
    T* widget = parent->findChild<T*>(name);
    if (!widget)
        qWarning() << "no widget" << name;
    return widget;
}

// Compares the caption exactly, mnemonic marker included, as in "退出[&C]". Hidden buttons are
// skipped and the first visible match wins.
QPushButton* ButtonByText(QWidget* parent, const QString& text)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        if (button->text() == text && button->isVisible())
            return button;
    }
    qWarning() << "no button" << text;
    return nullptr;
}

void Click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

void TypeInto(QLineEdit* edit, const QString& text)
{
    // Selecting all and deleting first leaves only the new text in the field. With an empty text
    // the field ends up empty.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // keyClicks knows ASCII only; other characters come as key events carrying their text.
    for (const QChar ch : text) {
        // Below 0x80 the Latin-1 byte is the same character, so keyClick types it unchanged.
        if (ch.unicode() < 0x80)
            QTest::keyClick(edit, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Opens the drop-down by clicking and clicks the item in the popup's list.
bool PickItem(QComboBox* combo, const QString& text)
{
    // An editable drop-down opens from its arrow.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    // The arrow's rectangle comes from the widget's style. A click in the middle of an editable
    // drop-down would land in its line edit instead of opening the list.
    const QRect arrow =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    QTest::mouseClick(combo, Qt::LeftButton, {},
                      combo->isEditable() ? arrow.center() : combo->rect().center());
    // The drop-down ignores a release that follows its opening within a double-click interval.
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    QAbstractItemView* view = combo->view();
    const int row = combo->findText(text);
    // Fails when the text is not in the list or the popup did not open, logging both facts.
    if (row < 0 || !view->isVisible()) {
        qWarning() << "drop-down" << combo->objectName() << "row" << row << "shown" << view->isVisible();
        return false;
    }
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    // True only when the drop-down then shows the chosen text.
    return combo->currentText() == text;
}

QString Value(DataSet* list, const QString& field)
{
    // The field of the data set's current record, as text.
    return list->Value(field).toString();
}

} // namespace

// The fee-standard module as the program loads it: the tree, the standards of the clicked
// node, the standard, business-type and fee-item dialogs, and the new standard seeded into
// the fee page of the next registration.
class tst_feerates : public QObject
{
    Q_OBJECT
private slots:
    // Keeps PickItem's wait after each opening at 120 ms.
    void initTestCase() { QApplication::setDoubleClickInterval(100); }
    void init();
    void cleanup();
    void treeAndListPerNode();
    void standardAddEditDelete();
    void allCategoriesInOneTransaction();
    void businessTypesAndFeeItems();
    void changedStandardSeedsNextRegistration();
    void layoutSharedWithAllWorkstations();

private:
    QTreeWidgetItem* Node(const QString& type, const QString& category = {}) const;
    void ClickNode(QTreeWidgetItem* node);
    void ClickRow(const QString& field, const QString& value);
    void Trigger(const QString& action);
    void ClickToolButton(QToolBar* bar, const QString& text);
    // Handles the standard dialog: picks the item (when given), types the amount, ticks "all"
    // when asked and saves.
    std::function<int(QDialog*)> StandardDialog(const QString& item, const QString& amount, bool all = false);
    qint64 Scalar(const QString& sql, const SqlParams& params = {});
    // Clicks the navigation item; the module frame it shows.
    QWidget* Open(const QString& item);
    // The rows the list's grid shows.
    int Rows() { return UserEvents(m_frame).RowsShown(QStringLiteral("DbgMain")); }

    std::unique_ptr<TStartedProgram> m_host;
    // The module's frame that init finds; the helpers search for their widgets under it.
    QWidget* m_frame = nullptr;
    QTreeWidget* m_tree = nullptr;
    DataSet* m_list = nullptr;
};

// The seed rows go in before Start, so the module builds its tree from a database that already
// holds them.
void tst_feerates::init()
{
    m_host = std::make_unique<TStartedProgram>();
    // A category and a business type that are not in use, with a standard of the former.
    TDBAction& db = m_host->db.Db();
    // Category 9 is out of use (IS_USE 0).
    QVERIFY_SQL(db.ExecuteSQL(
        QStringLiteral("insert into DEZU_JB_YHLBGL (YHLBGL_ID, YHLB, IS_USE) values (9, '停用类别', 0)")));
    // Business type 9 is out of use (USE_FLAG 0).
    QVERIFY_SQL(db.ExecuteSQL(
        QStringLiteral("insert into DEZU_JB_YWLBGL (YWLBGL_ID, YWLB, USE_FLAG) values (9, '旧业务', 0)")));
    // Standard 900 costs 280, for item 1 and type 1, in the out-of-use category 9. The tests below
    // read type 1 as 报装 and item 1 as 初装费.
    QVERIFY_SQL(db.ExecuteSQL(
        QStringLiteral("insert into DEZU_JB_YWSFFZGL (YWSFFZGL_ID, SFBZID_FZ, YHLBID_FZ, YWLBID_FZ, "
                       "CXJS_FLAG, NEWBZ, JSGS) values (900, 1, 9, 1, 0, 280, '')")));
    QVERIFY(m_host->Start());
    m_frame = Open(kCommand);
    QVERIFY(m_frame);
    m_tree = Named<QTreeWidget>(m_frame, QStringLiteral("TvFz"));
    m_list = m_frame->findChild<DataSet*>(QStringLiteral("adoQmain"));
    QVERIFY(m_tree && m_list);
}

void tst_feerates::cleanup()
{
    m_host.reset();
    QVERIFY_NO_WINDOW_LEFT();
}

QWidget* tst_feerates::Open(const QString& item)
{
    TfrmMain* main = m_host->Open(item);
    if (!main)
        return nullptr;
    // The module is laid out in the main window once its events have run.
    QCoreApplication::processEvents();
    // The first visible module frame is taken as the one just opened; null when none is visible.
    for (TModuleFrameBase* frame : main->findChildren<TModuleFrameBase*>()) {
        if (frame->isVisible())
            return frame;
    }
    return nullptr;
}

qint64 tst_feerates::Scalar(const QString& sql, const SqlParams& params)
{
    m_host->db.Db().GetSerData(sql, params);
    // The first field of the result, as an integer. Decimal amounts are therefore compared scaled,
    // for example round(NEWBZ*100).
    return m_host->db.Db().SerData()->Field(0).Value().toLongLong();
}

QTreeWidgetItem* tst_feerates::Node(const QString& type, const QString& category) const
{
    // Top-level items are business types and their children are categories. An empty category
    // returns the type; null means no match.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = m_tree->topLevelItem(i);
        if (top->text(0) != type)
            continue;
        if (category.isEmpty())
            return top;
        // Expanding the type makes the child visible, so its rectangle can be clicked.
        top->setExpanded(true);
        for (int j = 0; j < top->childCount(); ++j) {
            if (top->child(j)->text(0) == category)
                return top->child(j);
        }
    }
    return nullptr;
}

void tst_feerates::ClickNode(QTreeWidgetItem* node)
{
    QVERIFY(node);
    // Scrolled into view first, so the rectangle clicked lies inside the viewport.
    m_tree->scrollToItem(node);
    QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, {}, m_tree->visualItemRect(node).center());
}

void tst_feerates::ClickRow(const QString& field, const QString& value)
{
    auto* grid = Named<TZqDBGrid>(m_frame, QStringLiteral("DbgMain"));
    QVERIFY(grid);
    // The grid's model columns follow the data set's fields, so the field index doubles as the
    // column.
    const int column = m_list->FieldIndex(field);
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        const QModelIndex index = grid->model()->index(row, column);
        if (grid->model()->data(index).toString() != value)
            continue;
        // The field may be a hidden column: click the first visible one of the row.
        QModelIndex target = index;
        // When the matching column is hidden, this walks from column 0 and stops at the first
        // visible one. For example, with column 0 hidden and column 1 shown, the row is clicked at
        // column 1.
        for (int c = 0; c < grid->model()->columnCount() && grid->isColumnHidden(target.column()); ++c)
            target = grid->model()->index(row, c);
        grid->scrollTo(target);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(target).center());
        // The data set's current record must follow the click.
        QCOMPARE(Value(m_list, field), value);
        return;
    }
    QFAIL(qPrintable(QStringLiteral("no row %1=%2").arg(field, value)));
}

void tst_feerates::ClickToolButton(QToolBar* bar, const QString& text)
{
    QVERIFY(bar);
    for (QAction* action : bar->actions()) {
        if (action->text() == text) {
            // Clicks the tool button that shows the action, as an operator would, rather than
            // calling the action directly.
            Click(bar->widgetForAction(action));
            return;
        }
    }
    QFAIL(qPrintable(text));
}

void tst_feerates::Trigger(const QString& action)
{
    auto* act = m_frame->findChild<QAction*>(action);
    // The action, looked up by object name, must exist and be enabled. Its text then picks the
    // button on the zqTb toolbar.
    QVERIFY2(act && act->isEnabled(), qPrintable(action));
    ClickToolButton(Named<QToolBar>(m_frame, QStringLiteral("zqTb")), act->text());
}

std::function<int(QDialog*)> tst_feerates::StandardDialog(const QString& item, const QString& amount,
                                                          bool all)
{
    // Captures by value, so the handler outlives this call. An empty item leaves the drop-down
    // alone, as in an edit, and a null amount leaves the field untouched.
    return [item, amount, all](QDialog* d) {
        d->show();
        if (!item.isEmpty() && !PickItem(Named<QComboBox>(d, QStringLiteral("SFXMW")), item))
            return int(QDialog::Rejected);
        if (!amount.isNull())
            TypeInto(Named<QLineEdit>(d, QStringLiteral("NEWBZW")), amount);
        if (all)
            Click(Named<QWidget>(d, QStringLiteral("cbAll")));
        Click(Named<QPushButton>(d, QStringLiteral("btnSave")));
        // A dialog still showing after save means the save was refused, so the handler reports
        // Rejected.
        const int result = d->isVisible() ? int(QDialog::Rejected) : d->result();
        d->hide();
        return result;
    };
}

void tst_feerates::treeAndListPerNode()
{
    // Types in use, each with the categories in use.
    QCOMPARE(m_tree->topLevelItemCount(), 7);
    QVERIFY(!Node(QStringLiteral("旧业务")));
    // 报装 has four categories in use; 停用类别 is not among them.
    QCOMPARE(Node(QStringLiteral("报装"))->childCount(), 4);
    QVERIFY(!Node(QStringLiteral("报装"), QStringLiteral("停用类别")));

    ClickNode(Node(QStringLiteral("报装"), QStringLiteral("低保户")));
    // The title is " type-category", with a leading space.
    QCOMPARE(Named<QLabel>(m_frame, QStringLiteral("lbTitle"))->text(), QStringLiteral(" 报装-低保户"));
    QCOMPARE(Rows(), 2);
    const QStringList first = UserEvents(m_frame).CellsShown(QStringLiteral("DbgMain"), 0);
    QVERIFY2(first.contains(QStringLiteral("初装费")) && first.contains(QStringLiteral("150.00")),
             qPrintable(first.join(u'|')));

    // A business type lists its standards of every category, the one not in use included.
    ClickNode(Node(QStringLiteral("报装")));
    QCOMPARE(Named<QLabel>(m_frame, QStringLiteral("lbTitle"))->text(), QStringLiteral(" 报装"));
    // Nine rows for 报装, which includes the 280 standard of category 9 seeded in init.
    QCOMPARE(Rows(), 9);
    ClickNode(Node(QStringLiteral("过户")));
    QCOMPARE(Rows(), 4);

    // A standard is added to a category only.
    auto& seam = m_host->db.Messages();
    Trigger(QStringLiteral("AcAdd"));
    // A type node is chosen, so adding is refused with a message and no dialog opens.
    QCOMPARE(seam.LastText(), QStringLiteral("请先选择要设置的业务类型的用户类别！"));
    QVERIFY(seam.dialogsShown.isEmpty());
}

void tst_feerates::standardAddEditDelete()
{
    auto& seam = m_host->db.Messages();
    ClickNode(Node(QStringLiteral("报装"), QStringLiteral("一般户")));
    QCOMPARE(Rows(), 2);

    // A negative or non-numeric amount is refused; the chosen item brings its general amount.
    QString seeded;
    // Picks 维护费 and captures the amount it brings. It then tries -5 and abc, each of which should
    // leave the dialog open, and finally saves 12.5. An early close returns at once.
    seam.dialogHandler = [&seeded](QDialog* d) {
        d->show();
        PickItem(Named<QComboBox>(d, QStringLiteral("SFXMW")), QStringLiteral("维护费"));
        auto* amount = Named<QLineEdit>(d, QStringLiteral("NEWBZW"));
        seeded = amount->text();
        for (const QString& text : {QStringLiteral("-5"), QStringLiteral("abc")}) {
            TypeInto(amount, text);
            Click(Named<QPushButton>(d, QStringLiteral("btnSave")));
            if (!d->isVisible())
                return d->result();
        }
        TypeInto(amount, QStringLiteral("12.5"));
        Click(Named<QPushButton>(d, QStringLiteral("btnSave")));
        d->hide();
        return d->result();
    };
    Trigger(QStringLiteral("AcAdd"));
    QCOMPARE(seeded, QStringLiteral("180.00"));
    // Both bad amounts are refused; the first message names the rule.
    QCOMPARE(seam.shown.size(), 2);
    QVERIFY(seam.shown.at(0).text.contains(QStringLiteral("不小于0的金额")));
    QCOMPARE(Rows(), 3);
    // The stored 12.50 scaled by 100 gives 1250.
    QCOMPARE(Scalar(QStringLiteral("select round(NEWBZ*100) from V_DEZU_JB_SFBB_FZ where YWLB='报装' and "
                                   "YHLB='一般户' and XMMC='维护费'")),
             1250);

    // The same item twice for one type and category is refused.
    seam.Clear();
    seam.dialogHandler = StandardDialog(QStringLiteral("维护费"), QStringLiteral("1"));
    Trigger(QStringLiteral("AcAdd"));
    // The item already has a standard for this type and category, so adding it again is refused
    // and the row count stays at 3.
    QCOMPARE(seam.LastText(), QStringLiteral("该项目已存在！"));
    QCOMPARE(Rows(), 3);

    // Edit the amount of the chosen row.
    seam.Clear();
    ClickRow(QStringLiteral("XMMC"), QStringLiteral("初装费"));
    // An empty item keeps the row's item, and only the amount changes to 350.
    seam.dialogHandler = StandardDialog(QString(), QStringLiteral("350"));
    Trigger(QStringLiteral("AcEdit"));
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(
        Scalar(QStringLiteral("select NEWBZ from V_DEZU_JB_SFBB_FZ where YWLB='报装' and YHLB='一般户' and "
                              "XMMC='初装费'")),
        350);
    // The edit added no row. The delete below takes the count to 33.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_JB_YWSFFZGL")), 34);

    // Delete after the question.
    ClickRow(QStringLiteral("XMMC"), QStringLiteral("维护费"));
    seam.answers = {QMessageBox::Yes};
    Trigger(QStringLiteral("AcDel"));
    QCOMPARE(Rows(), 2);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_JB_YWSFFZGL")), 33);
}

void tst_feerates::allCategoriesInOneTransaction()
{
    auto& seam = m_host->db.Messages();
    TDBAction& db = m_host->db.Db();
    // Lists category:amount for type 1 and item 1, ordered by category, as one string.
    const QString amounts = QStringLiteral(
        "select group_concat(YHLBID_FZ || ':' || NEWBZ, ' ') from (select * from DEZU_JB_YWSFFZGL "
        "where YWLBID_FZ=1 and SFBZID_FZ=1 order by YHLBID_FZ)");
    db.GetSerData(amounts);
    const QString before = db.SerData()->Field(0).AsString();
    // The four categories in use, plus category 9 from init.
    QCOMPARE(before, QStringLiteral("1:300 2:150 3:400 4:500 9:280"));

    // The insert for the third category fails: every old standard stays.
    QVERIFY_SQL(db.ExecuteSQL(
        QStringLiteral("create trigger tr_fail before insert on DEZU_JB_YWSFFZGL when NEW.YHLBID_FZ=3 "
                       "begin select raise(abort, 'forced failure'); end")));
    ClickNode(Node(QStringLiteral("报装"), QStringLiteral("一般户")));
    ClickRow(QStringLiteral("XMMC"), QStringLiteral("初装费"));
    // Yes answers the question that saving for all categories asks.
    seam.answers = {QMessageBox::Yes};
    int result = -1;
    auto handler = StandardDialog(QString(), QStringLiteral("333"), true);
    // Wraps the handler so the test can read the result it returned.
    seam.dialogHandler = [&](QDialog* d) { return result = handler(d); };
    Trigger(QStringLiteral("AcEdit"));
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(seam.LastText().contains(QStringLiteral("数据保存失败")));
    db.GetSerData(amounts);
    // Nothing written before the failure is kept: every amount equals the one before.
    QCOMPARE(db.SerData()->Field(0).AsString(), before);

    // Without the failure every category in use gets the amount; the standard of the one no longer
    // in use goes.
    QVERIFY_SQL(db.ExecuteSQL(QStringLiteral("drop trigger tr_fail")));
    seam.Clear();
    seam.dialogHandler = [&](QDialog* d) { return result = handler(d); };
    seam.answers = {QMessageBox::Yes};
    Trigger(QStringLiteral("AcEdit"));
    QVERIFY2(result == int(QDialog::Accepted), qPrintable(seam.LastText()));
    db.GetSerData(amounts);
    // The four categories in use hold 333, and 9:280 is gone.
    QCOMPARE(db.SerData()->Field(0).AsString(), QStringLiteral("1:333 2:333 3:333 4:333"));

    // Answering No keeps the dialog open and writes nothing.
    seam.answers = {QMessageBox::No};
    // The seam's handler holds handler by reference, so this new one, amount 1, runs without
    // setting the seam again.
    handler = StandardDialog(QString(), QStringLiteral("1"), true);
    Trigger(QStringLiteral("AcEdit"));
    // Answering No leaves the dialog showing, which the handler reports as Rejected.
    QCOMPARE(result, int(QDialog::Rejected));
    db.GetSerData(amounts);
    QCOMPARE(db.SerData()->Field(0).AsString(), QStringLiteral("1:333 2:333 3:333 4:333"));
}

void tst_feerates::businessTypesAndFeeItems()
{
    auto& seam = m_host->db.Messages();
    auto* bar = Named<QToolBar>(m_frame, QStringLiteral("ToolBar2"));

    // The business types: add, rename, the program's words and used types protected.
    QStringList steps;
    QString newName;
    const std::function<int(QDialog*)> typeWindow = [&](QDialog* d) {
        // The window named frmYWLBMAIN is the type list. Any other dialog titled 业务类别管理 is the
        // dialog for a single type; every other dialog is rejected.
        if (d->windowTitle() != QStringLiteral("业务类别管理") ||
            d->objectName() == QStringLiteral("frmYWLBMAIN")) {
            if (d->objectName() != QStringLiteral("frmYWLBMAIN"))
                return int(QDialog::Rejected);
            d->show();
            auto* grid = Named<TZqDBGrid>(d, QStringLiteral("DBGridEh1"));
            auto clickRow = [grid](const QString& text) {
                // The column shown first, whatever its logical index.
                const int column = grid->horizontalHeader()->logicalIndex(0);
                for (int row = 0; row < grid->model()->rowCount(); ++row) {
                    const QModelIndex index = grid->model()->index(row, column);
                    if (grid->model()->data(index).toString() == text) {
                        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                          grid->visualRect(index).center());
                        return true;
                    }
                }
                return false;
            };
            // Each step reads "button:row:new name". For example, "修改:测试业务:测试业务二" clicks row 测试业务,
            // sets the name for the type dialog to type, and clicks 修改. An empty row part clicks
            // no row.
            for (const QString& step : steps) {
                const QStringList parts = step.split(u':');
                if (!parts.value(1).isEmpty() && !clickRow(parts.at(1)))
                    return int(QDialog::Rejected);
                newName = parts.value(2);
                Click(ButtonByText(d, parts.at(0)));
            }
            Click(ButtonByText(d, QStringLiteral("退出[&C]")));
            d->hide();
            return d->result();
        }
        // The business-type dialog.
        d->show();
        // The dialog opened by a step types the name that step left in newName.
        TypeInto(Named<QLineEdit>(d, QStringLiteral("YWLBW")), newName);
        Click(Named<QPushButton>(d, QStringLiteral("btnSave")));
        const int result = d->isVisible() ? int(QDialog::Rejected) : d->result();
        d->hide();
        return result;
    };
    seam.dialogHandler = typeWindow;
    // Adds 测试业务, then renames it to 测试业务二.
    steps = {QStringLiteral("添加::测试业务"), QStringLiteral("修改:测试业务:测试业务二")};
    ClickToolButton(bar, QStringLiteral("业务类型管理"));
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_JB_YWLBGL where YWLB='测试业务二'")), 1);

    // A fee record of type 旧业务 puts that type in use.
    QVERIFY_SQL(m_host->db.Db().ExecuteSQL(
        QStringLiteral("insert into DEZU_YW_SFRECORD (SFRECORD_ID, Yw_Type) values (1, '旧业务')")));
    steps = {QStringLiteral("修改:报装:装机"), QStringLiteral("删除:过户"), QStringLiteral("删除:旧业务")};
    // Each message in turn: the delete questions are answered, the deletes themselves refused.
    seam.answers = {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Yes};
    ClickToolButton(bar, QStringLiteral("业务类型管理"));
    // Five messages: renaming 报装 refused, the question for 过户, its delete refused, the question
    // for 旧业务, and its delete refused over fee records. The queued answers end before the fifth
    // message.
    QCOMPARE(seam.shown.size(), 5);
    QVERIFY(seam.shown.at(0).text.contains(QStringLiteral("不能改名")));
    QCOMPARE(seam.shown.at(1).text, QStringLiteral("您是否确定删除该业务类别?"));
    QVERIFY(seam.shown.at(2).text.contains(QStringLiteral("不能删除")));
    QVERIFY(seam.shown.at(4).text.contains(QStringLiteral("收费记录")));
    QCOMPARE(
        Scalar(QStringLiteral("select count(*) from DEZU_JB_YWLBGL where YWLB in ('报装','过户','旧业务')")),
        3);

    seam.Clear();
    seam.dialogHandler = typeWindow;
    seam.answers = {QMessageBox::Yes};
    steps = {QStringLiteral("删除:测试业务二")};
    ClickToolButton(bar, QStringLiteral("业务类型管理"));
    // An unused type of its own is deleted after the single question.
    QVERIFY2(seam.shown.size() == 1 && seam.shown.at(0).icon == QMessageBox::Question,
             qPrintable(seam.LastText()));
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_JB_YWLBGL where YWLB like '测试业务%'")), 0);

    // The fee items: an amount must be one; an item in use is not deleted.
    seam.Clear();
    QString amount;
    seam.dialogHandler = [&](QDialog* d) {
        d->show();
        // The item list clicks 添加, which opens the item dialog handled by the other branch of this
        // same handler. It then deletes the first row.
        if (d->objectName() == QStringLiteral("frmSFBZMAIN")) {
            Click(ButtonByText(d, QStringLiteral("添加")));
            auto* grid = Named<TZqDBGrid>(d, QStringLiteral("DBGridEh1"));
            QTest::mouseClick(
                grid->viewport(), Qt::LeftButton, {},
                grid->visualRect(grid->model()->index(0, grid->horizontalHeader()->logicalIndex(0)))
                    .center());
            Click(ButtonByText(d, QStringLiteral("删除")));
            Click(ButtonByText(d, QStringLiteral("退出[&C]")));
            d->hide();
            return d->result();
        }
        TypeInto(Named<QLineEdit>(d, QStringLiteral("XMMCW")), QStringLiteral("测试费"));
        // The category is typed into the editable drop-down's line edit.
        TypeInto(Named<QComboBox>(d, QStringLiteral("LBW"))->lineEdit(), QStringLiteral("其他费用"));
        // abc is refused with the dialog left open; 8 is then saved.
        for (const QString& text : {QStringLiteral("abc"), QStringLiteral("8")}) {
            TypeInto(Named<QLineEdit>(d, QStringLiteral("SFBZW")), text);
            Click(Named<QPushButton>(d, QStringLiteral("btnSave")));
        }
        const int result = d->isVisible() ? int(QDialog::Rejected) : d->result();
        d->hide();
        return result;
    };
    seam.answers = {QMessageBox::Ok, QMessageBox::Yes};
    ClickToolButton(bar, QStringLiteral("收费项目管理"));
    QCOMPARE(seam.shown.size(), 3);
    QVERIFY(seam.shown.at(0).text.contains(QStringLiteral("不小于0的金额")));
    QCOMPARE(seam.shown.at(1).text, QStringLiteral("您是否确定删除该收费项目?"));
    // The first row is 初装费, which is in use, so its delete is refused with a message naming it.
    QVERIFY2(seam.shown.at(2).text.contains(QStringLiteral("初装费")), qPrintable(seam.LastText()));
    QCOMPARE(Scalar(QStringLiteral("select SFBZ from DEZU_JB_SFBZ where XMMC='测试费' and LB='其他费用'")),
             8);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_JB_SFBZ where XMMC='初装费'")), 1);
}

void tst_feerates::changedStandardSeedsNextRegistration()
{
    auto& seam = m_host->db.Messages();
    ClickNode(Node(QStringLiteral("报装"), QStringLiteral("一般户")));
    ClickRow(QStringLiteral("XMMC"), QStringLiteral("初装费"));
    // 初装费 of 报装/一般户 becomes 123.45, which the next registration should pick up.
    seam.dialogHandler = StandardDialog(QString(), QStringLiteral("123.45"));
    Trigger(QStringLiteral("AcEdit"));
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));

    QWidget* frame = Open(QStringLiteral("新报装用户"));
    QVERIFY(frame);
    QString receivable;
    seam.dialogHandler = [&receivable](QDialog* d) {
        auto* form = qobject_cast<Tfrm_UserDj*>(d);
        if (!form)
            return int(QDialog::Rejected);
        d->show();
        // The registration goes on only with a name and an area, so both are set.
        TypeInto(form->Fields()->YH_NAME, QStringLiteral("赵六"));
        // The area, whose path becomes the address: a registration goes on only with both.
        UserEvents ui(form);
        if (!ui.PickTreeItem(QStringLiteral("cbArea"), {QStringLiteral("本市")}))
            return int(QDialog::Rejected);
        // The category the dialog proposes.
        if (form->findChild<QComboBox*>(QStringLiteral("YHLBW"))->currentText() != QStringLiteral("一般户"))
            return int(QDialog::Rejected);
        Click(form->NextButton());
        // The fee page shown after 下一步 computes the receivable. The dialog then ends rejected once
        // it is read.
        receivable = form->FeeFrame()->Result().receivable.ToString();
        d->hide();
        return int(QDialog::Rejected);
    };
    auto* add = frame->findChild<QAction*>(QStringLiteral("AcBZSQ"));
    QVERIFY(add);
    // Triggered directly, since this module's action needs no toolbar.
    add->trigger();
    // 初装费 123.45 and 材料费 50 of the category.
    QCOMPARE(receivable, QStringLiteral("173.45"));
}

// "共享给所有工作站" of the list's menu stores the module's layout; another workstation's older
// copy is replaced by it at start.
void tst_feerates::layoutSharedWithAllWorkstations()
{
    auto& seam = m_host->db.Messages();
    auto* grid = Named<TZqDBGrid>(m_frame, QStringLiteral("DbgMain"));
    // The context-menu event that a right click gives.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(20, 20),
                                 grid->viewport()->mapToGlobal(QPoint(20, 20)));
    // A right click's context-menu event is sent straight to the viewport. The visible menu it
    // opens is then searched for among the frame's children.
    QApplication::sendEvent(grid->viewport(), &rightClick);
    QMenu* menu = nullptr;
    for (QMenu* candidate : m_frame->findChildren<QMenu*>()) {
        if (candidate->isVisible())
            menu = candidate;
    }
    QVERIFY(menu);
    QAction* share = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("共享给所有工作站"))
            share = action;
    }
    QVERIFY(share);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(share).center());
    QCOMPARE(seam.shown.size(), 1);
    QCOMPARE(seam.shown.at(0).icon, QMessageBox::Information);
    // The layout is stored under an upper-cased name.
    QCOMPARE(
        Scalar(QStringLiteral("select count(*) from JB_ConfigFile where FileName='SYS/收费标准管理.FMT'")),
        1);

    const QString file = TUtils::ResolvePath(QStringLiteral("Sys/收费标准管理.fmt"));
    QFile local(file);
    QVERIFY(local.open(QIODevice::ReadOnly));
    // The shared copy is kept so it can be compared after the fetch.
    const QByteArray shared = local.readAll();
    local.close();
    QVERIFY(local.open(QIODevice::WriteOnly | QIODevice::Truncate));
    local.write("{}");
    local.flush();
    // The local copy is overwritten and made three days old, so the stored copy counts as newer.
    QVERIFY(local.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
    local.close();
    // One file is replaced, and its content matches the shared copy again.
    QCOMPARE(TConfigFile::FetchAll(QStringLiteral(".fmt")), 1);
    QVERIFY(local.open(QIODevice::ReadOnly));
    QCOMPARE(local.readAll(), shared);
}

QTEST_MAIN(tst_feerates)
#include "tst_feerates.moc"
