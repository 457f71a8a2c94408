/*
 * Drives the materials store end to end through the started program's windows, module by module,
 * in the order each step depends on: a supplier is added before the goods that pick it, goods
 * before the stock-in lines that pick them, and the stock-in and requisition before the history
 * that lists them. Each module is opened with Module. Then OnDialogs puts on the shared message
 * seam the steps that answer the modal dialogs the next button click opens, so it must be called
 * before that click. After each step the seam's list of shown messages must stay empty, and a few
 * SQL reads through Value check what reached the database.
 */
#include "TDBAction.h"
#include "TStartedProgram.h"
#include "TZqDBGrid.h"
#include "TestWindows.h"
#include "UserEvents.h"

#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

// The materials store as a storekeeper takes it, with the mouse and the keyboard on what the
// windows show: a supplier and two goods, a purchase application and its approval, a stock-in
// with two lines from the supplier and its audit, a requisition, and both documents in the
// goods' history.
class tst_materialsroad : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void storeRoad();

private:
    using Steps = std::function<void(UserEvents&)>;
    // Clicks the navigation item as the operator does; the main window showing its module.
    UserEvents Module(const QString& command);
    // The next modal dialogs, each answered by the steps of the first title it starts with.
    void OnDialogs(const QList<QPair<QString, Steps>>& byTitle);
    QString Value(const QString& sql);

    // A fresh program for each test function, set by init and destroyed by cleanup.
    std::unique_ptr<TStartedProgram> m_host;
};

void tst_materialsroad::init()
{
    // QtTest calls init before each test function, so every test starts a new program; a failing
    // Start fails the test before its body runs.
    m_host = std::make_unique<TStartedProgram>();
    QVERIFY(m_host->Start());
}

void tst_materialsroad::cleanup()
{
    // The program is destroyed before the window check, so any window still open then has outlived
    // it.
    m_host.reset();
    QVERIFY_NO_WINDOW_LEFT();
}

UserEvents tst_materialsroad::Module(const QString& command)
{
    QWidget* main = m_host->Open(command);
    // QVERIFY2 returns from the function it sits in, which must return void, so the check is put
    // in an immediately called lambda; it records the failure and lets Module return its value.
    [&] { QVERIFY2(main, qPrintable(QStringLiteral("no navigation item ") + command)); }();
    return UserEvents(main);
}

void tst_materialsroad::OnDialogs(const QList<QPair<QString, Steps>>& byTitle)
{
    // The handler copies byTitle, so the list outlives this call, and it stays installed until the
    // next OnDialogs replaces it.
    m_host->db.Messages().dialogHandler = [byTitle](QDialog* dialog) {
        for (const auto& [title, steps] : byTitle) {
            // Entries are tried in list order and the first matching title prefix wins, so a title
            // that is a prefix of another must come after it, as with the stock-in line dialogs
            // below.
            if (dialog->windowTitle().startsWith(title))
                return UserEvents::Handler(steps)(dialog);
        }
        // A dialog that no entry matches is rejected rather than left open.
        return int(QDialog::Rejected);
    };
}

QString tst_materialsroad::Value(const QString& sql)
{
    // Scalar yields one value, so the queries below join what they check into a single string with
    // SQLite's || concatenation.
    return m_host->db.Db().Scalar(sql).toString();
}

void tst_materialsroad::storeRoad()
{
    // A cell edited in a document's grid keeps its editor until the edit is committed.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("closeEditor")));
    // The message seam shared by all modules: its shown list collects the messages displayed, and
    // LastText gives the text used as failure output.
    auto& seam = m_host->db.Messages();

    UserEvents main = Module(QStringLiteral("供应商管理"));
    OnDialogs({{QString(), [](UserEvents& ui) {
                    QVERIFY2(ui.Type(QStringLiteral("GYSNameW"), QStringLiteral("东方线缆")), ui.Why());
                    QVERIFY2(ui.Type(QStringLiteral("LxdhW"), QStringLiteral("0571-1234567")), ui.Why());
                    QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
                }}});
    QVERIFY2(main.Click(QStringLiteral("添 加")), main.Why());
    // Any message shown during the step fails it, with that message's text as the reason.
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QVERIFY2(main.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("东方线缆")) >= 0, main.Why());

    main = Module(QStringLiteral("器材库存管理"));
    // Both goods are bound to the supplier added above through the cbGys combo, with stock 10 and
    // price 5 each.
    for (const auto& [code, name] : {std::pair{QStringLiteral("G01"), QStringLiteral("分支器")},
                                     std::pair{QStringLiteral("G02"), QStringLiteral("放大器")}}) {
        // Captured by value, so each pass's handler keeps its own code and name.
        OnDialogs({{QString(), [code, name](UserEvents& ui) {
                        QVERIFY2(ui.Type(QStringLiteral("gNoW"), code), ui.Why());
                        QVERIFY2(ui.Type(QStringLiteral("gNAMEW"), name), ui.Why());
                        QVERIFY2(ui.PickFromCombo(QStringLiteral("cbGys"), QStringLiteral("东方线缆")),
                                 ui.Why());
                        QVERIFY2(ui.Type(QStringLiteral("Kc_NumW"), QStringLiteral("10")), ui.Why());
                        QVERIFY2(ui.Type(QStringLiteral("gPriceW"), QStringLiteral("5")), ui.Why());
                        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
                    }}});
        QVERIFY2(main.Click(QStringLiteral("添 加")), main.Why());
        QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
        QVERIFY2(main.RowShowing(QStringLiteral("DbgMain"), name) >= 0, main.Why());
    }

    main = Module(QStringLiteral("器材采购管理"));
    OnDialogs({{QString(), [](UserEvents& ui) {
                    QVERIFY2(ui.Type(QStringLiteral("GoodsNameW"), QStringLiteral("分支器")), ui.Why());
                    QVERIFY2(ui.Type(QStringLiteral("NUMW"), QStringLiteral("20")), ui.Why());
                    QVERIFY2(ui.Type(QStringLiteral("SQRW"), QStringLiteral("张三")), ui.Why());
                    QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
                }}});
    QVERIFY2(main.Click(QStringLiteral("采购申请开单")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    // The new application's row carries the unaudited state label.
    QVERIFY2(main.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("未审核")) >= 0, main.Why());

    main = Module(QStringLiteral("器材采购审批"));
    // The application is selected before 审 批, so the approval dialog works on it.
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("分支器")), main.Why());
    OnDialogs({{QString(), [](UserEvents& ui) {
                    QVERIFY2(ui.Type(QStringLiteral("SPRW"), QStringLiteral("李经理")), ui.Why());
                    QVERIFY2(ui.Type(QStringLiteral("SPYJW"), QStringLiteral("同意")), ui.Why());
                    QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
                }}});
    QVERIFY2(main.Click(QStringLiteral("审 批")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    // STATE and SPR joined in one string: the expected value is state 1 followed by the approver
    // name typed into SPRW; Scalar reads the first row of a table that holds only this
    // application.
    QCOMPARE(Value(QStringLiteral("select STATE || SPR from DEZU_QC_BUYPLAN")), QStringLiteral("1李经理"));
    // The approved application no longer shows in the approval list.
    QVERIFY(main.RowShownNow(QStringLiteral("DbgMain"), QStringLiteral("分支器")) < 0);

    // A stock-in from the supplier with two lines, then its audit.
    main = Module(QStringLiteral("器材入库管理"));
    // Index of the next stock-in line to enter, captured by reference by the line dialog's steps
    // and advanced once per line dialog; once the header dialog is done it must have reached 2.
    int line = 0;
    const QList<QPair<QString, QString>> lines = {{QStringLiteral("G01 分支器"), QStringLiteral("3")},
                                                  {QStringLiteral("G02 放大器"), QStringLiteral("1")}};
    // Listed before 添加入库资料 because that title is a prefix of this one: in the other order the edit
    // dialog would run the add-line steps and read lines[2], past the end of the list.
    OnDialogs({{QStringLiteral("添加入库资料[修改]"),
                [](UserEvents& ui) {
                    QVERIFY2(ui.Type(QStringLiteral("In_NumW"), QStringLiteral("2")), ui.Why());
                    QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
                }},
               {QStringLiteral("添加入库资料"),
                [&](UserEvents& ui) {
                    QVERIFY2(ui.PickFromCombo(QStringLiteral("cbGoods"), lines[line].first), ui.Why());
                    QVERIFY2(ui.Type(QStringLiteral("In_NumW"), lines[line].second), ui.Why());
                    ++line;
                    QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
                }},
               {QStringLiteral("添加入库单"), [](UserEvents& ui) {
                    QVERIFY2(ui.PickFromCombo(QStringLiteral("cbGys"), QStringLiteral("东方线缆")), ui.Why());
                    QVERIFY2(ui.ClickTab(QStringLiteral("详细列表")), ui.Why());
                    // Two clicks on 添加 open two line dialogs: the first enters G01 with quantity
                    // 3, the second G02 with 1.
                    QVERIFY2(ui.Click(QStringLiteral("添加")), ui.Why());
                    QVERIFY2(ui.Click(QStringLiteral("添加")), ui.Why());
                    // The second line's quantity is corrected in the line dialog.
                    QVERIFY2(ui.ClickRow(QStringLiteral("dbgDetail"), QStringLiteral("放大器")), ui.Why());
                    // Opens the edit dialog, which sets the G02 line to 2, so the lines total 3 +
                    // 2 = 5.
                    QVERIFY2(ui.Click(QStringLiteral("修改")), ui.Why());
                    QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
                }}});
    QVERIFY2(main.Click(QStringLiteral("入库开单")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(line, 2);
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("东方线缆")), main.Why());
    // With the document selected, its lines grid shows the second goods item.
    QVERIFY2(main.RowShowing(QStringLiteral("DBGridEh1"), QStringLiteral("放大器")) >= 0, main.Why());
    OnDialogs({{QString(), [](UserEvents& ui) {
                    QVERIFY2(ui.Type(QStringLiteral("SPYJW"), QStringLiteral("验收合格")), ui.Why());
                    QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
                }}});
    QVERIFY2(main.Click(QStringLiteral("审核入库单")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QVERIFY2(main.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("已审核")) >= 0, main.Why());
    // Two detail lines with quantities 3 and 2 give "2/5"; the 1 first typed for G02 would have
    // given "2/4".
    QCOMPARE(Value(QStringLiteral("select count(*) || '/' || sum(In_Num) from DEZU_QC_IN_DETAIL")),
             QStringLiteral("2/5"));

    // A requisition of the first goods item.
    main = Module(QStringLiteral("器材领料管理"));
    // Answered when a dialog with the stock module's title opens during the requisition dialog's
    // steps: the first goods item is chosen and confirmed, and it then shows as a line of the
    // requisition.
    OnDialogs({{QStringLiteral("器材库存管理"),
                [](UserEvents& ui) {
                    QVERIFY2(ui.ClickRow(QStringLiteral("dbgMain"), QStringLiteral("分支器")), ui.Why());
                    QVERIFY2(ui.Click(QStringLiteral("确定")), ui.Why());
                }},
               {QStringLiteral("添加领料单"), [](UserEvents& ui) {
                    QVERIFY2(ui.Type(QStringLiteral("OUT_QXW"), QStringLiteral("东街机房")), ui.Why());
                    QVERIFY2(ui.ClickTab(QStringLiteral("详细列表")), ui.Why());
                    QVERIFY2(ui.Click(QStringLiteral("添加")), ui.Why());
                    // The row of the new line, used below to place the double-click on its
                    // quantity cell.
                    const int row = ui.RowShowing(QStringLiteral("dbgDetail"), QStringLiteral("分支器"));
                    QVERIFY2(row >= 0, ui.Why());
                    // The quantity is typed into its cell.
                    auto* grid = ui.Find<TZqDBGrid>(QStringLiteral("dbgDetail"));
                    // ColumnOfField gives the grid column of OUT_NUM and ModelColumn maps it to
                    // the model's column; visualRect gives the cell in viewport coordinates.
                    const QRect cell = grid->visualRect(grid->model()->index(
                        row, grid->ModelColumn(grid->ColumnOfField(QStringLiteral("OUT_NUM")))));
                    // The line's row is made current before its cell is double-clicked.
                    QVERIFY2(ui.ClickRow(QStringLiteral("dbgDetail"), QStringLiteral("分支器")), ui.Why());
                    // QTest's QWindow overload takes window coordinates, so the cell centre is
                    // mapped from the viewport to the top-level widget that owns the window
                    // handle.
                    QTest::mouseDClick(grid->window()->windowHandle(), Qt::LeftButton, {},
                                       grid->viewport()->mapTo(grid->window(), cell.center()));
                    // The double-click must have opened an editor inside the grid, and that editor
                    // now holds focus.
                    QWidget* editor = QApplication::focusWidget();
                    QVERIFY(editor && grid->isAncestorOf(editor));
                    // Ctrl+A selects whatever the editor shows, so the typed 4 replaces it instead
                    // of being appended.
                    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(editor, QStringLiteral("4"));
                    // Tab leaves the cell and commits the edit, after which the column's footer
                    // shows 4.
                    QTest::keyClick(editor, Qt::Key_Tab);
                    QCOMPARE(grid->FooterText(grid->ColumnOfField(QStringLiteral("OUT_NUM"))),
                             QStringLiteral("4"));
                    QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
                }}});
    QVERIFY2(main.Click(QStringLiteral("领料申请开单")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    // The one detail line was saved with the quantity typed in the cell.
    QCOMPARE(Value(QStringLiteral("select OUT_NUM from DEZU_QC_OUT_DETAIL")), QStringLiteral("4"));
    QVERIFY2(main.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("东街机房")) >= 0, main.Why());

    // Its audit: refused without an opinion, then given; an audited requisition is not opened
    // again.
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("东街机房")), main.Why());
    // Text of the message raised by the first save, which has no opinion typed.
    QString refusal;
    // refusal is captured by reference, so the message text read inside the handler is still there
    // after the click returns.
    OnDialogs({{QString(), [&seam, &refusal](UserEvents& ui) {
                    // This first save has an empty opinion and is refused; its message stays on
                    // the seam.
                    QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
                    refusal = seam.LastText();
                    QVERIFY2(ui.Type(QStringLiteral("SPYJW"), QStringLiteral("同意领用")), ui.Why());
                    QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
                }}});
    QVERIFY2(main.Click(QStringLiteral("审核申请单")), main.Why());
    QVERIFY2(refusal.contains(QStringLiteral("审批意见")), qPrintable(refusal));
    // The refusal is the only message of the whole audit, so the second save raised none.
    QCOMPARE(seam.shown.size(), 1);
    QCOMPARE(Value(QStringLiteral("select STATE || SPYJ from DEZU_QC_OUT_MAIN")),
             QStringLiteral("1同意领用"));
    QVERIFY2(main.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("已审核")) >= 0, main.Why());
    // Dialog count before 修改申请单, compared afterwards to show that it opened no dialog.
    const int dialogs = seam.dialogsShown.size();
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("东街机房")), main.Why());
    QVERIFY2(main.Click(QStringLiteral("修改申请单")), main.Why());
    QCOMPARE(seam.LastText(), QStringLiteral("对不起，该单已审核！"));
    QCOMPARE(seam.dialogsShown.size(), dialogs);
    // Cleared so that the empty check after the history step sees only that step's messages.
    seam.shown.clear();

    // Both documents in the goods item's history.
    main = Module(QStringLiteral("器材库存管理"));
    // The goods item is selected, so the history window opens on it.
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("分支器")), main.Why());
    OnDialogs(
        {{QString(), [](UserEvents& ui) {
              QVERIFY2(ui.RowShowing(QStringLiteral("dbgIn"), QStringLiteral("东方线缆")) >= 0, ui.Why());
              QVERIFY2(ui.ClickTab(QStringLiteral("历史出库记录")), ui.Why());
              QVERIFY2(ui.RowShowing(QStringLiteral("dbgOut"), QStringLiteral("东街机房")) >= 0, ui.Why());
              QVERIFY2(ui.Click(QStringLiteral("退出")), ui.Why());
          }}});
    QVERIFY2(main.Click(QStringLiteral("历史进出库记录")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    // The last dialog shown is the history window.
    QCOMPARE(seam.dialogsShown.last(), QStringLiteral("历史进出库记录"));
}

QTEST_MAIN(tst_materialsroad)
#include "tst_materialsroad.moc"
