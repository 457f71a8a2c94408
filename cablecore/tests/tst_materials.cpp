/*
 * Drives the materials module end to end against a fresh test database for each test: stock-in,
 * requisition and other stock-out documents, purchase applications, goods and suppliers. No user
 * answers the modal dialogs; each test hands a dialogHandler to the database's message seam
 * through Run, and the handler fills the dialog and clicks its buttons. init logs in an
 * administrator, binds the list DataSet to the TZqDezuGoods module and seeds supplier 7 and goods
 * 1 and 2. Tests then open a list, call a module action, and check the tables with Scalar. main
 * also acts as a second workstation when given a database file and --save, so two copies can save
 * requisitions at the same time.
 */
#include "CableTestSession.h"
#include "DataSet.h"
#include "TADOCachedControl.h"
#include "TCommonWordMemo.h"
#include "TDBAction.h"
#include "TDialect.h"
#include "TQcDocOps.h"
#include "TZqCzy.h"
#include "TZqDBGrid.h"
#include "TZqDezuGoods.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TestWorkstation.h"
#include "TfrmGoods.h"
#include "TfrmGys.h"
#include "TfrmInMain.h"
#include "TfrmInOutHis.h"
#include "TfrmInPlan.h"
#include "TfrmOutMain.h"
#include "TfrmQcSh.h"
#include "UserEvents.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace {

// Reads the first value of a query through the current database action, so checks see exactly what
// the module wrote, not what the list has cached.
QVariant Scalar(const QString& sql, const SqlParams& params = {})
{
    return CurDBAction->Scalar(sql, params);
}

// Writes the supplier row directly, bypassing the supplier dialog; init uses id 7, which later
// checks expect as GysId and GYSID.
void AddSupplier(qint64 id, const QString& name)
{
    QVERIFY_SQL(CurDBAction->Run(QStringLiteral("insert into DEZU_QC_GYS (GYS_ID, GYSName) values (?, ?)"),
                                 {id, name}));
}

// Each goods row starts with stock 10 and price 5, and its model is a fixed prefix followed by the
// code. Two such rows give the stock sum of 20 that historiesShowTheDocuments checks.
void AddGoods(qint64 id, const QString& code, const QString& name)
{
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral("insert into DEZU_QC_GOODS (GOODS_ID, gNo, gNAME, gModel, Kc_Num, gPrice) "
                       "values (?, ?, ?, ?, 10, 5)"),
        {id, code, name, QStringLiteral("型号") + code}));
}

// What a clerk does in a document dialog: the head field and the lines (goods, quantity, price).
struct LineInput
{
    // A value above zero is written as GOODS_ID; zero or less leaves it null, which is how a line
    // without goods is built.
    qint64 goods;
    // A QVariant so a row can pass a number, a string such as "1.5", or null.
    QVariant quantity;
    // Only stock-in lines store it; FillDocument ignores it for stock-out lines.
    QVariant price;
};

// Everything documentLifeCycle and documentDeletedElsewhereIsRefusedAsItOpens need to drive one
// document kind through the same steps.
struct DocumentKind
{
    QString list; // the module's list of heads
    // Used by the tests to count, update and delete heads with SQL built by arg().
    QString headTable;
    // The head key column, read from the list after a save and used when heads are inserted
    // directly.
    QString keyField;
    // Passed as the caption to the module's document call; the add caption opens a new document.
    QString addCaption;
    // The edit caption opens the list's current document for change.
    QString editCaption;
    // Chooses the In tables and fields, ExectInSh and ExectInDel over their Out counterparts.
    bool stockIn;
};

// Maps a data-row name to its kind. Any name other than the two checked falls through to the other
// stock-out kind. Both out kinds share DEZU_QC_OUT_MAIN, but their lists split on OUT_TYPE, so
// each list sees only its own heads.
DocumentKind Kind(const QString& name)
{
    if (name == QStringLiteral("stock-in"))
        return {QStringLiteral("select * from DEZU_QC_IN_MAIN order by IN_MAIN_ID desc"),
                QStringLiteral("DEZU_QC_IN_MAIN"),
                QStringLiteral("IN_MAIN_ID"),
                QStringLiteral("添加入库单"),
                QStringLiteral("修改入库单"),
                true};
    if (name == QStringLiteral("requisition"))
        return {QStringLiteral(
                    "select * from DEZU_QC_OUT_MAIN where OUT_TYPE='领料出库' order by OUT_MAIN_ID desc"),
                QStringLiteral("DEZU_QC_OUT_MAIN"),
                QStringLiteral("OUT_MAIN_ID"),
                QStringLiteral("添加领料单"),
                QStringLiteral("修改领料单"),
                false};
    return {
        QStringLiteral("select * from DEZU_QC_OUT_MAIN where OUT_TYPE<>'领料出库' order by OUT_MAIN_ID desc"),
        QStringLiteral("DEZU_QC_OUT_MAIN"),
        QStringLiteral("OUT_MAIN_ID"),
        QStringLiteral("其他业务添加"),
        QStringLiteral("其他业务修改"),
        false};
}

// Puts the lines into the dialog's cache as its line buttons would, then saves.
int FillDocument(QDialog* d, const QList<LineInput>& lines, bool save = true)
{
    // A dialog that is not a document form is returned as Rejected, untouched, so a handler can
    // pass any dialog that opens.
    auto* form = qobject_cast<TfrmQcDoc*>(d);
    if (!form)
        return int(QDialog::Rejected);
    // Stock-in and stock-out lines use different field names, so the form class decides which are
    // filled.
    const bool stockIn = qobject_cast<TfrmInMain*>(d) != nullptr;
    for (const LineInput& line : lines) {
        // GOODS_ID is left null for a goods id of zero or less, so validation meets a line without
        // goods.
        QVariantHash values{{QStringLiteral("GOODS_ID"), line.goods > 0 ? QVariant(line.goods) : QVariant()}};
        if (stockIn) {
            values.insert(QStringLiteral("In_Num"), line.quantity);
            values.insert(QStringLiteral("InPrice"), line.price);
        } else {
            // Each stock-out line takes its own detail key from the dialect's generator before it
            // is appended. Stock-in lines get no key here.
            values.insert(QStringLiteral("OUT_DETAIL_ID"),
                          CurDBAction->GetDialect()
                              ->GetID(QStringLiteral("OUT_DETAIL_ID"), QStringLiteral("DEZU_QC_OUT_DETAIL"))
                              .toLongLong());
            values.insert(QStringLiteral("OUT_NUM"), line.quantity);
        }
        // Appending to the form's line cache stands in for the line dialog, so no nested dialog
        // opens.
        form->Lines()->AppendRow(values);
    }
    // With save false the caller can read the dialog, such as its amount label, and click save
    // itself.
    if (save)
        form->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    // The result is Accepted only when the save closed the dialog. A refused save leaves it open,
    // and badLinesWriteNothing reads any other result as the dialog staying open.
    return form->result();
}

// How many lines each child process must print. The parent expects this many from each child and
// twice this many distinct numbers in all.
const int kSavesPerProcess = 40;

// Another workstation: saves requisitions, each with one line and its number, and prints the
// numbers drawn.
void SaveDocuments(QTextStream& out)
{
    for (int i = 0; i < kSavesPerProcess; ++i) {
        // Each document is built fresh as a requisition with one line and saved through
        // TQcDocOps::SaveStockOut, with no dialog. The number it draws is printed one per line for
        // the parent to collect.
        TQcStockOut document;
        document.type = TQcDocOps::RequisitionType();
        document.lines = {TQcLine{0, 1, QString(), QStringLiteral("1"), QString(), QString()}};
        try {
            out << TQcDocOps::SaveStockOut(document).number << '\n';
        } catch (const std::exception&) {
            return; // fails the workstation: too few numbers
        }
    }
}

} // namespace

// Each private slot is a Qt Test function. A slot ending in _data supplies the rows for the test
// function of the same name.
class tst_materials : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void documentLifeCycle_data();
    void documentLifeCycle();
    void documentDeletedElsewhereIsRefusedAsItOpens_data();
    void documentDeletedElsewhereIsRefusedAsItOpens();
    void badLinesWriteNothing_data();
    void badLinesWriteNothing();
    void failingLineWriteLeavesNothing();
    void twoWorkstationsDrawTwoNumbers();
    void purchaseApplicationApprovedOnce();
    void goodsAndSupplierRules();
    void goodsFiguresRefused_data();
    void goodsFiguresRefused();
    void historiesShowTheDocuments();
    void stockInLineDialogKeepsGoodsAndSupplier();

private:
    // Replaces the list's query and opens it, so the module acts on that list's current record.
    void OpenList(const QString& sql);
    // Runs the dialog call with `handler` answering the dialog.
    void Run(const std::function<int(QDialog*)>& handler, const std::function<void()>& call);

    // Owns the database and its message seam; created first in init and destroyed last in cleanup.
    std::unique_ptr<TestDatabase> m_db;
    // The logged-in operator, whose name the tests expect as the approver.
    std::unique_ptr<TZqCzy> m_czy;
    // The list the module reads its current record from and refreshes after each action.
    std::unique_ptr<DataSet> m_list;
    // The module under test; it holds a raw pointer to m_list, so it is reset before the list.
    std::unique_ptr<TZqDezuGoods> m_app;
};

// Runs before every test function and every data row, so each starts with an empty database apart
// from the seeded supplier and two goods.
void tst_materials::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_czy = std::make_unique<TZqCzy>();
    // The administrator's name is what audits record in SPR; documentLifeCycle checks it as admin.
    QVERIFY(LogInAdministrator(*m_czy));
    m_list = std::make_unique<DataSet>();
    m_app = std::make_unique<TZqDezuGoods>();
    // Module actions work on m_list's current row, so each test opens a suitable list before
    // acting.
    m_app->SetZqQuery(m_list.get());
    AddSupplier(7, QStringLiteral("东方线缆"));
    AddGoods(1, QStringLiteral("G01"), QStringLiteral("分支器"));
    AddGoods(2, QStringLiteral("G02"), QStringLiteral("放大器"));
}

// Teardown runs in reverse of init: the module before the list it points to, and the global CurCzy
// cleared before its operator is destroyed. The database goes last, then a check that no window
// was left open.
void tst_materials::cleanup()
{
    m_app.reset();
    m_list.reset();
    CurCzy = nullptr;
    m_czy.reset();
    m_db.reset();
    QVERIFY_NO_WINDOW_LEFT();
}

void tst_materials::OpenList(const QString& sql)
{
    m_list->SetSQL(sql);
    m_list->Open();
}

// Clearing the seam makes shown and LastText cover only this call. The handler is dropped
// afterwards so a later dialog does not reach a lambda whose captured locals may be gone.
void tst_materials::Run(const std::function<int(QDialog*)>& handler, const std::function<void()>& call)
{
    m_db->Messages().Clear();
    m_db->Messages().dialogHandler = handler;
    call();
    m_db->Messages().dialogHandler = nullptr;
}

// The same life cycle runs once for each of the three document kinds;
// documentDeletedElsewhereIsRefusedAsItOpens reuses these rows.
void tst_materials::documentLifeCycle_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("stock-in") << "stock-in";
    QTest::newRow("requisition") << "requisition";
    QTest::newRow("other stock-out") << "other stock-out";
}

// Walks one document through add, edit, audit, and the refusals once audited, including when the
// list is stale. It then deletes the document and checks lines and head both go.
void tst_materials::documentLifeCycle()
{
    QFETCH(QString, kind);
    const DocumentKind k = Kind(kind);
    auto& seam = m_db->Messages();
    // Picks the module's document call by kind; the caption picks add or edit mode.
    const auto call = [&](const QString& caption) {
        if (k.stockIn)
            m_app->ExectInMain(caption);
        else if (kind == QStringLiteral("requisition"))
            m_app->ExectOutMain(caption);
        else
            m_app->ExectOutQtMain(caption);
    };
    const auto audit = [&] {
        if (k.stockIn)
            m_app->ExectInSh();
        else
            m_app->ExectOutSh();
    };
    // The delete asks for confirmation, so a Yes is queued on the seam before each call.
    const auto remove = [&] {
        seam.answers << QMessageBox::Yes;
        if (k.stockIn)
            m_app->ExectInDel();
        else
            m_app->ExectOutDel();
    };
    OpenList(k.list);

    // New: two lines, saved with the number of its rule.
    QString amount;
    // The dialog is filled without saving so the amount label can be read first. A dialog without
    // that label leaves amount empty, which only stock-in checks.
    Run(
        [&amount](QDialog* d) {
            FillDocument(d, {{1, 3, 2.5}, {2, 4, 10}}, false);
            if (const auto* label = d->findChild<QLabel*>(QStringLiteral("lbAmount")))
                amount = label->text();
            d->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
            return d->result();
        },
        [&] { call(k.addCaption); });
    // A successful save shows no message; when one is shown, its text becomes the failure note.
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    // A stock-in document shows what its lines come to: 3 × 2.50 + 4 × 10.00.
    if (k.stockIn)
        QCOMPARE(amount, QStringLiteral("合计金额：47.50"));
    // The module refreshes the list after the save, so the new head is its only and current
    // record.
    QCOMPARE(m_list->RecordCount(), 1);
    const qint64 key = m_list->Value(k.keyField).toLongLong();
    const QString number =
        m_list->Value(k.stockIn ? QStringLiteral("IN_NO") : QStringLiteral("OUT_NO")).toString();
    QVERIFY(number.startsWith(k.stockIn ? QStringLiteral("RK") : QStringLiteral("CK")));
    // A saved document starts in STATE 0 and the audit below moves it to 1.
    QCOMPARE(m_list->Value(QStringLiteral("STATE")).toInt(), 0);
    const QString lineCount =
        k.stockIn ? QStringLiteral("select count(*), sum(In_Num) from DEZU_QC_IN_DETAIL "
                                   "where INMAIN_ID=?")
                  : QStringLiteral("select count(*) from DEZU_QC_OUT_DETAIL where OUTMAIN_ID=?");
    QCOMPARE(Scalar(lineCount, {key}).toInt(), 2);
    // The other-business dialog saves a type of its own by default, distinct from the requisition
    // type, which keeps it out of the requisition list.
    if (!k.stockIn)
        QCOMPARE(Scalar(QStringLiteral("select OUT_TYPE from DEZU_QC_OUT_MAIN")).toString(),
                 kind == QStringLiteral("requisition") ? QStringLiteral("领料出库")
                                                       : QStringLiteral("借出出库"));

    // Edit: a line is removed and one added; the number stays.
    Run(
        [](QDialog* d) {
            // Deleting the first cached line and adding one keeps the count at 2 (2 − 1 + 1). The
            // head count staying at 1 shows the edit updated the head instead of inserting one.
            auto* form = qobject_cast<TfrmQcDoc*>(d);
            form->Lines()->MoveTo(0);
            form->Lines()->DelData();
            return FillDocument(d, {{2, 6, 1}});
        },
        [&] { call(k.editCaption); });
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(Scalar(lineCount, {key}).toInt(), 2);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from %1").arg(k.headTable)).toInt(), 1);
    QCOMPARE(m_list->Value(k.stockIn ? QStringLiteral("IN_NO") : QStringLiteral("OUT_NO")).toString(),
             number);

    // Audit without an opinion is refused; with one it freezes the document.
    Run(
        [](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
            d->findChild<TCommonWordMemo*>(QStringLiteral("SPYJW"))->setPlainText(QStringLiteral("同意"));
            d->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
            return d->result();
        },
        audit);
    QCOMPARE(seam.shown.size(), 1);
    QVERIFY(seam.LastText().contains(QStringLiteral("审批意见")));
    // State, approver and opinion are joined into one string so a single comparison checks all
    // three.
    QCOMPARE(Scalar(QStringLiteral("select STATE || '/' || SPR || '/' || SPYJ from %1").arg(k.headTable))
                 .toString(),
             QStringLiteral("1/admin/同意"));

    // Audited: edit, delete and a second audit are refused and change nothing.
    int opened = 0;
    // Counts every dialog that opens. opened staying 0 shows each refusal came before its window.
    const auto counting = [&](QDialog*) {
        ++opened;
        return int(QDialog::Rejected);
    };
    Run(counting, [&] { call(k.editCaption); });
    QCOMPARE(seam.LastText(), TQcDocOps::AuditedText());
    Run(counting, audit);
    QCOMPARE(seam.LastText(), TQcDocOps::AuditedText());
    Run(counting, remove);
    QCOMPARE(seam.LastText(), TQcDocOps::AuditedText());
    QCOMPARE(opened, 0);
    QCOMPARE(Scalar(lineCount, {key}).toInt(), 2);

    // Audited since the list was read: the stored state decides.
    QVERIFY_SQL(CurDBAction->Run(QStringLiteral("update %1 set STATE=0").arg(k.headTable)));
    m_list->Close();
    m_list->Open();
    QVERIFY_SQL(CurDBAction->Run(QStringLiteral("update %1 set STATE=1").arg(k.headTable)));
    // If the edit dialog opened anyway, saving no lines would show the no-lines message, so the
    // LastText check would fail.
    Run([](QDialog* d) { return FillDocument(d, {}); }, [&] { call(k.editCaption); });
    QCOMPARE(seam.LastText(), TQcDocOps::AuditedText());
    Run(counting, remove);
    QCOMPARE(seam.LastText(), TQcDocOps::AuditedText());
    QCOMPARE(Scalar(lineCount, {key}).toInt(), 2);

    // Open again: the delete takes lines and head.
    QVERIFY_SQL(CurDBAction->Run(QStringLiteral("update %1 set STATE=0").arg(k.headTable)));
    m_list->Close();
    m_list->Open();
    Run(counting, remove);
    QCOMPARE(Scalar(lineCount, {key}).toInt(), 0);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from %1").arg(k.headTable)).toInt(), 0);
    QVERIFY(m_list->IsEmpty());
}

void tst_materials::documentDeletedElsewhereIsRefusedAsItOpens_data()
{
    // Runs the same three document kinds as documentLifeCycle.
    documentLifeCycle_data();
}

// Deleted on another workstation after the list was read: its change and its audit refuse before
// their window opens, and the list drops it.
void tst_materials::documentDeletedElsewhereIsRefusedAsItOpens()
{
    QFETCH(QString, kind);
    const DocumentKind k = Kind(kind);
    // Heads inserted by SQL have no OUT_TYPE, so stock-out heads are given the kind's type, or the
    // kind's list filter would hide them. Stock-in lists are not filtered.
    const QString type = k.stockIn                               ? QString()
                         : kind == QStringLiteral("requisition") ? QStringLiteral("领料出库")
                                                                 : QStringLiteral("借出出库");
    int opened = 0;
    const auto counting = [&](QDialog*) {
        ++opened;
        return int(QDialog::Rejected);
    };
    const auto edit = [&] {
        if (k.stockIn)
            m_app->ExectInMain(k.editCaption);
        else if (kind == QStringLiteral("requisition"))
            m_app->ExectOutMain(k.editCaption);
        else
            m_app->ExectOutQtMain(k.editCaption);
    };
    const auto audit = [&] {
        if (k.stockIn)
            m_app->ExectInSh();
        else
            m_app->ExectOutSh();
    };
    // Edit and then audit each meet a head the list has read but another workstation has deleted.
    // Each must show the deleted message without opening a window, and must drop the row from the
    // list.
    for (const std::function<void()>& open : {std::function<void()>(edit), std::function<void()>(audit)}) {
        QVERIFY_SQL(CurDBAction->Run(
            QStringLiteral("insert into %1 (%2, STATE) values (40, 0)").arg(k.headTable, k.keyField)));
        if (!k.stockIn)
            QVERIFY_SQL(CurDBAction->Run(QStringLiteral("update DEZU_QC_OUT_MAIN set OUT_TYPE=?"), {type}));
        OpenList(k.list);
        QCOMPARE(m_list->RecordCount(), 1);
        QVERIFY_SQL(CurDBAction->Run(QStringLiteral("delete from %1").arg(k.headTable)));
        Run(counting, open);
        QCOMPARE(m_db->Messages().LastText(), QStringLiteral("对不起，该单已被删除！"));
        QVERIFY(m_list->IsEmpty());
    }
    QCOMPARE(opened, 0);

    // Deleted while its audit window is open: the save says so and the window closes.
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral("insert into %1 (%2, STATE) values (41, 0)").arg(k.headTable, k.keyField)));
    if (!k.stockIn)
        QVERIFY_SQL(CurDBAction->Run(QStringLiteral("update DEZU_QC_OUT_MAIN set OUT_TYPE=?"), {type}));
    OpenList(k.list);
    bool closed = false;
    // The head is deleted after the audit window opens. Saving with an opinion must then report
    // the deletion and close the window.
    Run(
        [&](QDialog* d) {
            // Setting closed from the finished signal proves the window was closed. Giving the
            // dialog as context ends the connection along with it.
            connect(d, &QDialog::finished, d, [&closed] { closed = true; });
            CurDBAction->Run(QStringLiteral("delete from %1").arg(k.headTable));
            d->findChild<TCommonWordMemo*>(QStringLiteral("SPYJW"))->setPlainText(QStringLiteral("同意"));
            d->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
            return d->result();
        },
        audit);
    QCOMPARE(m_db->Messages().LastText(), QStringLiteral("对不起，该单已被删除！"));
    QVERIFY(closed);
    QVERIFY(m_list->IsEmpty());

    // The same while its change window is open.
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral("insert into %1 (%2, STATE) values (42, 0)").arg(k.headTable, k.keyField)));
    if (!k.stockIn)
        QVERIFY_SQL(CurDBAction->Run(QStringLiteral("update DEZU_QC_OUT_MAIN set OUT_TYPE=?"), {type}));
    OpenList(k.list);
    closed = false;
    Run(
        [&](QDialog* d) {
            connect(d, &QDialog::finished, d, [&closed] { closed = true; });
            CurDBAction->Run(QStringLiteral("delete from %1").arg(k.headTable));
            // The same check for the edit window, where a one-line save must report the deletion
            // instead of writing the head back. The final count proves it did not.
            return FillDocument(d, {{1, 3, 2.5}});
        },
        edit);
    QCOMPARE(m_db->Messages().LastText(), QStringLiteral("对不起，该单已被删除！"));
    QVERIFY(closed);
    QVERIFY(m_list->IsEmpty());
    QCOMPARE(Scalar(QStringLiteral("select count(*) from %1").arg(k.headTable)).toInt(), 0);
}

void tst_materials::badLinesWriteNothing_data()
{
    // A goods value of -1 means no line at all, while 0 means a line without goods. Stock-out rows
    // pass a null price because their lines do not store one.
    QTest::addColumn<qint64>("goods");
    QTest::addColumn<QVariant>("quantity");
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<bool>("stockIn");
    QTest::addColumn<QString>("message");
    QTest::newRow("no lines") << qint64(-1) << QVariant() << QVariant() << true << "请添加器材明细！";
    QTest::newRow("line without goods")
        << qint64(0) << QVariant(1) << QVariant(1) << true << "第1行没有选择器材！";
    QTest::newRow("zero quantity in")
        << qint64(1) << QVariant(0) << QVariant(1) << true << "第1行的数量必须是大于零的整数！";
    QTest::newRow("negative quantity out")
        << qint64(1) << QVariant(-2) << QVariant() << false << "第1行的数量必须是大于零的整数！";
    QTest::newRow("fractional quantity out") << qint64(1) << QVariant(QStringLiteral("1.5")) << QVariant()
                                             << false << "第1行的数量必须是大于零的整数！";
    QTest::newRow("zero price") << qint64(1) << QVariant(2) << QVariant(0) << true
                                << "第1行的单价必须大于零！";
    QTest::newRow("negative price") << qint64(1) << QVariant(2) << QVariant(-3) << true
                                    << "第1行的单价必须大于零！";
}

// Each row adds a bad document, either stock-in or requisition. The save must refuse with the
// exact message and leave the dialog open. No head or line may reach any of the four document
// tables, and the document counter must not advance; it reads 0 whether its row is absent or
// untouched.
void tst_materials::badLinesWriteNothing()
{
    QFETCH(qint64, goods);
    QFETCH(QVariant, quantity);
    QFETCH(QVariant, price);
    QFETCH(bool, stockIn);
    QFETCH(QString, message);
    bool stayedOpen = false;
    Run(
        [&](QDialog* d) {
            QList<LineInput> lines;
            if (goods >= 0)
                lines << LineInput{goods, quantity, price};
            // FillDocument clicks save; any result other than Accepted means the refusal kept the
            // dialog open.
            stayedOpen = FillDocument(d, lines) != QDialog::Accepted;
            return d->result();
        },
        [&] {
            if (stockIn)
                m_app->ExectInMain(QStringLiteral("添加入库单"));
            else
                m_app->ExectOutMain(QStringLiteral("添加领料单"));
        });
    QVERIFY(stayedOpen);
    QCOMPARE(m_db->Messages().LastText(), message);
    for (const QString table : {QStringLiteral("DEZU_QC_IN_MAIN"), QStringLiteral("DEZU_QC_IN_DETAIL"),
                                QStringLiteral("DEZU_QC_OUT_MAIN"), QStringLiteral("DEZU_QC_OUT_DETAIL")})
        QCOMPARE(Scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt(), 0);
    QCOMPARE(Scalar(QStringLiteral("select LastNumber from ZQS_APP_Numbering where Numbering_Flag=?"),
                    {stockIn ? QStringLiteral("IN_MAINNO") : QStringLiteral("OUT_MAINNO")})
                 .toInt(),
             0);
}

void tst_materials::failingLineWriteLeavesNothing()
{
    // An SQLite trigger aborts every stock-in line insert. The head written before it, and the
    // number drawn for it, must be undone along with the lines.
    QVERIFY_SQL(CurDBAction->Run(QStringLiteral("create trigger no_lines before insert on DEZU_QC_IN_DETAIL "
                                                "begin select raise(abort, 'locked'); end")));
    auto& seam = m_db->Messages();
    QString shownNumber;
    Run(
        [&](QDialog* d) {
            // The first save with two lines runs into the trigger. If it is Accepted anyway the
            // trigger did not bite, and returning leaves the later checks to fail.
            const int first = FillDocument(d, {{1, 2, 3}, {2, 1, 4}});
            if (first == QDialog::Accepted)
                return first;
            // Nothing was written; with the table writable again the same document saves whole.
            [&] {
                QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_QC_IN_MAIN")).toInt(), 0);
                QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_QC_IN_DETAIL")).toInt(), 0);
                QCOMPARE(Scalar(QStringLiteral("select LastNumber from ZQS_APP_Numbering "
                                               "where Numbering_Flag='IN_MAINNO'"))
                             .toInt(),
                         0);
                QVERIFY(seam.LastText().startsWith(QStringLiteral("对不起,数据保存失败!")));
            }();
            CurDBAction->Run(QStringLiteral("drop trigger no_lines"));
            // Saving again adds no lines, because the two lines appended on the first try are
            // still in the dialog's cache.
            const int second = FillDocument(d, {});
            shownNumber = d->findChild<QLineEdit*>(QStringLiteral("IN_NOW"))->text();
            return second;
        },
        [&] { m_app->ExectInMain(QStringLiteral("添加入库单")); });
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_QC_IN_DETAIL")).toInt(), 2);
    QCOMPARE(Scalar(QStringLiteral("select IN_NO from DEZU_QC_IN_MAIN")).toString(), shownNumber);
    // The first number saved ends in 0001, showing the failed attempt used up no number.
    QVERIFY(shownNumber.endsWith(QStringLiteral("0001")));
}

// Starts two copies of this executable on the same database file. Each runs SaveDocuments through
// main's --save branch, so both workstations draw numbers at the same time.
void tst_materials::twoWorkstationsDrawTwoNumbers()
{
    QList<QProcess*> children;
    for (int i = 0; i < 2; ++i) {
        auto* process = new QProcess(this);
        process->start(QCoreApplication::applicationFilePath(),
                       {m_db->DatabaseFile(), QStringLiteral("--save")});
        children << process;
    }
    QSet<QString> numbers;
    for (QProcess* process : children) {
        // Each child gets up to 120 seconds to finish its saves.
        QVERIFY(process->waitForFinished(120000));
        // A failing child's standard error becomes the failure note.
        QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
        const QStringList lines =
            QString::fromUtf8(process->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // A child whose save threw prints fewer than kSavesPerProcess lines, and this count
        // catches it.
        QCOMPARE(lines.size(), kSavesPerProcess);
        for (const QString& line : lines)
            numbers << line.trimmed();
        delete process;
    }
    // 80 distinct numbers from 80 saves mean no number was drawn twice across the two processes.
    // The table checks confirm each save wrote exactly one head and one line.
    QCOMPARE(numbers.size(), 2 * kSavesPerProcess);
    QCOMPARE(Scalar(QStringLiteral("select count(distinct OUT_NO) from DEZU_QC_OUT_MAIN")).toInt(),
             2 * kSavesPerProcess);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_QC_OUT_DETAIL")).toInt(), 2 * kSavesPerProcess);
}

// A purchase application is refused with zero quantity and saved with five. Approval fills
// approver, opinion and date, and after approval every change is refused, including when another
// workstation approved it while the dialog was open.
void tst_materials::purchaseApplicationApprovedOnce()
{
    auto& seam = m_db->Messages();
    OpenList(QStringLiteral("select * from DEZU_QC_BUYPLAN order by BuyPlan_ID desc"));
    // Builds a handler that fills goods, quantity and applicant and saves. The quantity is given
    // as text so "0" can be tried.
    const auto apply = [](const QString& count) {
        return [count](QDialog* d) {
            auto* form = qobject_cast<TfrmInPlan*>(d);
            form->GoodsName->setText(QStringLiteral("分支器"));
            form->NUM->setText(count);
            form->SQR->setEditText(QStringLiteral("张三"));
            form->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
            return form->result();
        };
    };
    // The zero quantity is refused and nothing reaches the list.
    Run(apply(QStringLiteral("0")), [&] { m_app->ExectInPlan(faAdd, QStringLiteral("0")); });
    QCOMPARE(seam.LastText(), QStringLiteral("数量必须是大于零的整数！"));
    QVERIFY(m_list->IsEmpty());

    Run(apply(QStringLiteral("5")), [&] { m_app->ExectInPlan(faAdd, QStringLiteral("0")); });
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(m_list->RecordCount(), 1);
    const QString number = m_list->Value(QStringLiteral("PlanBh")).toString();
    QVERIFY(number.startsWith(QStringLiteral("CG")));
    QCOMPARE(m_list->Value(QStringLiteral("STATE")).toInt(), 0);
    // Applied, not approved: no approval date yet.
    QVERIFY(Scalar(QStringLiteral("select SP_DATE from DEZU_QC_BUYPLAN")).isNull());

    // The approval page names the operator as approver until another is typed.
    QString approver;
    // The approval dialog is only read, then rejected, so nothing is saved.
    Run(
        [&](QDialog* d) {
            approver = qobject_cast<TfrmInPlan*>(d)->SPR->currentText();
            return int(QDialog::Rejected);
        },
        [&] { m_app->ExectInPlan(faEdit, QStringLiteral("1")); });
    QCOMPARE(approver, CurrentOperatorName());

    // Refuses unless the dialog opened on page 1. ExectInPlan with "1" must therefore open the
    // approval page for the approval to be saved.
    const auto approve = [](QDialog* d) {
        auto* form = qobject_cast<TfrmInPlan*>(d);
        if (form->Pages()->currentIndex() != 1)
            return int(QDialog::Rejected);
        form->SPR->setEditText(QStringLiteral("李经理"));
        form->SPYJ->setPlainText(QStringLiteral("同意采购"));
        form->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
        return form->result();
    };
    Run(approve, [&] { m_app->ExectInPlan(faEdit, QStringLiteral("1")); });
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(Scalar(QStringLiteral("select STATE || '/' || SPR || '/' || SPYJ || '/' || PlanBh || '/' || NUM "
                                   "from DEZU_QC_BUYPLAN"))
                 .toString(),
             QStringLiteral("1/李经理/同意采购/") + number + QStringLiteral("/5"));
    // The approval date is compared with today as yyyy-MM-dd.
    QCOMPARE(Scalar(QStringLiteral("select SP_DATE from DEZU_QC_BUYPLAN")).toString(),
             QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

    // Approved: a second approval, an edit and a delete are refused.
    int opened = 0;
    // All three calls run inside one Run, so seam.shown collects their refusals in call order,
    // while opened staying 0 shows no dialog opened.
    Run(
        [&](QDialog*) {
            ++opened;
            return int(QDialog::Rejected);
        },
        [&] {
            m_app->ExectInPlan(faEdit, QStringLiteral("1"));
            m_app->ExectInPlan(faEdit, QStringLiteral("0"));
            seam.answers << QMessageBox::Yes;
            m_app->ExectInPlan(faDelete, QStringLiteral("0"));
        });
    QCOMPARE(opened, 0);
    QStringList texts;
    for (const auto& shown : seam.shown)
        texts << shown.text;
    QCOMPARE(texts, (QStringList{TQcDocOps::AuditedText(), QStringLiteral("该单已审核，不能修改！"),
                                 QStringLiteral("该单已审核，不能删除！")}));

    // Approved by someone else while the dialog was open: the save writes nothing.
    QVERIFY_SQL(CurDBAction->Run(QStringLiteral("update DEZU_QC_BUYPLAN set STATE=0, SPYJ=''")));
    m_list->Close();
    m_list->Open();
    Run(
        [&](QDialog* d) {
            // The plan is approved in the database only after the dialog has opened, so the save
            // must read the stored state. The opinion staying empty shows it wrote nothing.
            CurDBAction->Run(QStringLiteral("update DEZU_QC_BUYPLAN set STATE=1"));
            return approve(d);
        },
        [&] { m_app->ExectInPlan(faEdit, QStringLiteral("1")); });
    QCOMPARE(seam.LastText(), TQcDocOps::AuditedText());
    QCOMPARE(Scalar(QStringLiteral("select SPYJ from DEZU_QC_BUYPLAN")).toString(), QString());
}

void tst_materials::goodsAndSupplierRules()
{
    auto& seam = m_db->Messages();
    OpenList(QStringLiteral("select * from V_DEZU_QC_GOODS order by GOODS_ID"));
    // Combo index 1 is the seeded supplier 7; the stored "7/12" shows both the supplier and the
    // typed stock of 12.
    const auto fill = [](const QString& code, const QString& name, int supplierIndex) {
        return [=](QDialog* d) {
            auto* form = qobject_cast<TfrmGoods*>(d);
            form->gNo->setText(code);
            form->gNAME->setText(name);
            form->Kc_Num->setText(QStringLiteral("12"));
            form->cbGys->setCurrentIndex(supplierIndex);
            form->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
            return form->result();
        };
    };
    // A code taken already is refused; a new one is stored with the supplier and the stock typed.
    Run(fill(QStringLiteral("g01"), QStringLiteral("同轴电缆"), 1), [&] { m_app->ExectGoodsgl(faAdd); });
    QCOMPARE(seam.LastText(), QStringLiteral("对不起，已存在编号为〖g01〗的器材!"));
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_QC_GOODS")).toInt(), 2);
    Run(fill(QStringLiteral("G03"), QStringLiteral("同轴电缆"), 1), [&] { m_app->ExectGoodsgl(faAdd); });
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(
        Scalar(QStringLiteral("select GysId || '/' || Kc_Num from DEZU_QC_GOODS where gNo='G03'")).toString(),
        QStringLiteral("7/12"));

    // A supplier of a name taken already could not be told apart from the first one.
    OpenList(QStringLiteral("select * from DEZU_QC_GYS order by GYS_ID"));
    // When the save is refused the handler rejects the dialog itself, so Run returns instead of
    // leaving the dialog open.
    const auto supplier = [](const QString& name) {
        return [=](QDialog* d) {
            auto* form = qobject_cast<TfrmGys*>(d);
            form->GYSName->setText(name);
            form->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
            if (form->result() != QDialog::Accepted)
                form->reject();
            return form->result();
        };
    };
    // The name is given with spaces around it and is still refused against the seeded name, so
    // names are compared after trimming.
    Run(supplier(QStringLiteral(" 东方线缆 ")), [&] { m_app->ExectGysgl(faAdd); });
    QCOMPARE(seam.LastText(), QStringLiteral("对不起，已存在名称为〖东方线缆〗的供应商!"));
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_QC_GYS")).toInt(), 1);
    seam.shown.clear();
    Run(supplier(QStringLiteral("西方线缆")), [&] { m_app->ExectGysgl(faAdd); });
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    // The second supplier is removed so the supplier count checked below stays 1.
    QVERIFY_SQL(CurDBAction->Run(QStringLiteral("delete from DEZU_QC_GYS where GYSName='西方线缆'")));

    // Goods named by a document, and a supplier named by goods or a stock-in, stay.
    OpenList(QStringLiteral("select * from DEZU_QC_IN_MAIN"));
    // A stock-in line of goods 1 ties that goods to a document. Supplier 7 is already tied to
    // goods G03, added above.
    Run(
        [](QDialog* d) {
            return FillDocument(d, {{1, 2, 3}});
        },
        [&] { m_app->ExectInMain(QStringLiteral("添加入库单")); });
    OpenList(QStringLiteral("select * from V_DEZU_QC_GOODS where GOODS_ID=1"));
    // No handler is given because both deletes must refuse before any dialog or question appears.
    Run({}, [&] { m_app->ExectGoodsgl(faDelete); });
    QCOMPARE(seam.LastText(), QStringLiteral("对不起，该器材已有出入库单据，不能删除！"));
    OpenList(QStringLiteral("select * from DEZU_QC_GYS where GYS_ID=7"));
    Run({}, [&] { m_app->ExectGysgl(faDelete); });
    QCOMPARE(seam.LastText(), QStringLiteral("对不起，已有器材属于该供应商，不能删除！"));
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_QC_GOODS where GOODS_ID=1")).toInt(), 1);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_QC_GYS")).toInt(), 1);

    // Goods without documents go after the question.
    OpenList(QStringLiteral("select * from V_DEZU_QC_GOODS where GOODS_ID=2"));
    // Goods 2 is in no document, so its delete asks a question; the queued Yes answers it.
    Run({}, [&] {
        seam.answers << QMessageBox::Yes;
        m_app->ExectGoodsgl(faDelete);
    });
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_QC_GOODS where GOODS_ID=2")).toInt(), 0);
}

void tst_materials::goodsFiguresRefused_data()
{
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("message");
    QTest::newRow("negative stock") << "-1"
                                    << "5"
                                    << "库存必须是不小于零的整数！";
    QTest::newRow("fractional stock") << "1.5"
                                      << "5"
                                      << "库存必须是不小于零的整数！";
    QTest::newRow("negative price") << "3"
                                    << "-2"
                                    << "价格不能为负数！";
}

// Each bad stock or price is refused with its message, the dialog stays open, and only the two
// seeded goods remain.
void tst_materials::goodsFiguresRefused()
{
    QFETCH(QString, stock);
    QFETCH(QString, price);
    QFETCH(QString, message);
    OpenList(QStringLiteral("select * from V_DEZU_QC_GOODS order by GOODS_ID"));
    bool stayedOpen = false;
    Run(
        [&](QDialog* d) {
            auto* form = qobject_cast<TfrmGoods*>(d);
            form->gNo->setText(QStringLiteral("G09"));
            form->gNAME->setText(QStringLiteral("光接收机"));
            form->Kc_Num->setText(stock);
            form->gPrice->setText(price);
            form->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
            stayedOpen = form->result() != QDialog::Accepted;
            return form->result();
        },
        [&] { m_app->ExectGoodsgl(faAdd); });
    QVERIFY(stayedOpen);
    QCOMPARE(m_db->Messages().LastText(), message);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_QC_GOODS")).toInt(), 2);
}

// One stock-in holds goods 1 ×3 and goods 2 ×1 from supplier 7, and one requisition takes goods 1
// ×2. The histories then show each goods' in and out rows and the supplier's documents.
void tst_materials::historiesShowTheDocuments()
{
    OpenList(QStringLiteral("select * from DEZU_QC_IN_MAIN"));
    Run(
        [](QDialog* d) {
            auto* form = qobject_cast<TfrmInMain*>(d);
            // The supplier is chosen by its text, so the check does not rest on its combo
            // position.
            form->cbGys->setCurrentIndex(form->cbGys->findText(QStringLiteral("东方线缆")));
            return FillDocument(d, {{1, 3, 2}, {2, 1, 8}});
        },
        [&] { m_app->ExectInMain(QStringLiteral("添加入库单")); });
    QCOMPARE(Scalar(QStringLiteral("select GYSID from DEZU_QC_IN_MAIN")).toInt(), 7);
    OpenList(QStringLiteral("select * from DEZU_QC_OUT_MAIN"));
    Run(
        [](QDialog* d) {
            // A requisition line has no price, so null is passed.
            return FillDocument(d, {{1, 2, QVariant()}});
        },
        [&] { m_app->ExectOutMain(QStringLiteral("添加领料单")); });
    QVERIFY2(m_db->Messages().shown.isEmpty(), qPrintable(m_db->Messages().LastText()));

    TfrmInOutHis goods;
    goods.Load(QStringLiteral("1"));
    QCOMPARE(goods.InRows()->RecordCount(), 1);
    QCOMPARE(goods.InRows()->Value(QStringLiteral("GYSName")).toString(), QStringLiteral("东方线缆"));
    QCOMPARE(goods.InRows()->Value(QStringLiteral("In_Num")).toInt(), 3);
    QCOMPARE(goods.OutRows()->RecordCount(), 1);
    QCOMPARE(goods.OutRows()->Value(QStringLiteral("OUT_TYPE")).toString(), QStringLiteral("领料出库"));
    QCOMPARE(goods.OutRows()->Value(QStringLiteral("OUT_NUM")).toInt(), 2);
    goods.Load(QStringLiteral("2"));
    QCOMPARE(goods.InRows()->RecordCount(), 1);
    QCOMPARE(goods.OutRows()->RecordCount(), 0);

    TfrmGysInHis supplier;
    supplier.Load(QStringLiteral("7"));
    QCOMPARE(supplier.InRows()->RecordCount(), 1);
    // The supplier history has one row for the one stock-in, with IN_NUM 4, the document's 3 + 1.
    QCOMPARE(supplier.InRows()->Value(QStringLiteral("IN_NUM")).toInt(), 4);

    // Stock figures are what the goods dialog holds: documents leave them alone.
    QCOMPARE(Scalar(QStringLiteral("select sum(Kc_Num) from DEZU_QC_GOODS")).toInt(), 20);
}

// Unlike the other tests, this one clicks and types through real widget events. The line dialog
// opens as a nested modal from the form's add button, so the one handler serves both dialogs.
void tst_materials::stockInLineDialogKeepsGoodsAndSupplier()
{
    // A line added through its dialog carries the goods chosen; opened again, the document shows
    // its supplier and the line dialog its goods.
    OpenList(Kind(QStringLiteral("stock-in")).list);
    QString notPicked; // what a clerk could not pick from a drop-down
    Run(
        [&](QDialog* d) {
            // The line dialog is told apart from the form by its class. It opens while the form's
            // btnAdd click is still running.
            if (auto* line = qobject_cast<TfrmInMain_Add*>(d)) {
                UserEvents ui(line);
                // Picking failures are gathered in notPicked and checked after Run, so the handler
                // still finishes and closes both dialogs.
                if (!UserEvents::Show(line) ||
                    !ui.PickFromCombo(QStringLiteral("cbGoods"), QStringLiteral("G02 放大器")))
                    notPicked += ui.Why();
                // The field is cleared first so the typed 3 replaces any default quantity.
                line->In_Num->clear();
                QTest::keyClicks(line->In_Num, QStringLiteral("3"));
                QTest::mouseClick(line->findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
                return line->result();
            }
            auto* form = qobject_cast<TfrmInMain*>(d);
            UserEvents ui(form);
            if (!UserEvents::Show(form) ||
                !ui.PickFromCombo(QStringLiteral("cbGys"), QStringLiteral("东方线缆")))
                notPicked += ui.Why();
            // btnAdd opens the line dialog, which the branch above answers, before the document is
            // saved.
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnAdd")), Qt::LeftButton);
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
            return form->result();
        },
        [&] { m_app->ExectInMain(QStringLiteral("添加入库单")); });
    QVERIFY2(notPicked.isEmpty(), qPrintable(notPicked));
    QVERIFY2(m_db->Messages().shown.isEmpty(), qPrintable(m_db->Messages().LastText()));
    // The stored line holds goods 2 with quantity 3, the goods picked in the line dialog and the
    // quantity typed there.
    QCOMPARE(Scalar(QStringLiteral("select GOODS_ID || '/' || In_Num from DEZU_QC_IN_DETAIL")).toString(),
             QStringLiteral("2/3"));
    QCOMPARE(Scalar(QStringLiteral("select GYSID from DEZU_QC_IN_MAIN")).toInt(), 7);

    QString supplierShown;
    QString goodsShown;
    // Reopening the saved document checks the supplier shown on the form, then opens the first
    // line's dialog through a grid click and the edit button to read its goods. Both dialogs are
    // quit, so nothing is saved.
    Run(
        [&](QDialog* d) {
            if (auto* line = qobject_cast<TfrmInMain_Add*>(d)) {
                goodsShown = line->cbGoods->currentText();
                QTest::mouseClick(line->findChild<QPushButton*>(QStringLiteral("btnQuit")), Qt::LeftButton);
                return line->result();
            }
            auto* form = qobject_cast<TfrmInMain*>(d);
            supplierShown = form->cbGys->currentText();
            // The clerk clicks the line, then "修改[&E]".
            TZqDBGrid* grid = form->LineGrid();
            // Clicking the centre of row 0, column 1 selects the first line the way a clerk would
            // before pressing edit.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(0, 1)).center());
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnEdit")), Qt::LeftButton);
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnQuit")), Qt::LeftButton);
            return form->result();
        },
        [&] { m_app->ExectInMain(QStringLiteral("修改入库单")); });
    QCOMPARE(supplierShown, QStringLiteral("东方线缆"));
    QCOMPARE(goodsShown, QStringLiteral("G02 放大器"));
}

int main(int argc, char** argv)
{
    // Exactly two arguments, the second being --save, make this process a workstation child. The
    // first argument is the database file given by twoWorkstationsDrawTwoNumbers.
    if (argc == 3 && qstrcmp(argv[2], "--save") == 0)
        return RunTestWorkstation(argc, argv, 3,
                                  [](const QStringList&, QTextStream& out) { SaveDocuments(out); });
    // Otherwise it runs the Qt Test functions in a widget application, needed because the tests
    // open real dialogs.
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    tst_materials test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_materials.moc"
