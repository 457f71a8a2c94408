/*
 * Qt Test suite that drives the materials-store operations with no window: goods, suppliers,
 * purchase plans, stock-in and stock-out documents and their audits. Each test gets a fresh
 * TestDatabase from init, seeded with supplier 7 and goods 1 and 2, each with a stock of 10, and
 * cleanup drops it again. A refusal test builds a valid record with a New* helper and applies one
 * change from its data row. It then compares the TRefusal message that Refused catches, and checks
 * through Rows and Issued that no row was written and no number was taken. The other tests save,
 * edit, approve or audit, and delete in order, then read the stored columns back with Scalar.
 */
#include "TDBAction.h"
#include "TMaterialsOps.h"
#include "TQcDocOps.h"
#include "TRefusal.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

// Returns the first value of a query through CurDBAction; most checks join several columns with ||
// into one string, so a single compare covers a whole stored row.
QVariant Scalar(const QString& sql, const SqlParams& params = {})
{
    return CurDBAction->Scalar(sql, params);
}

// On a failed statement QVERIFY_SQL records the failure and returns from Run only, so the calling
// test goes on after it.
void Run(const QString& sql)
{
    QVERIFY_SQL(CurDBAction->Run(sql));
}

// An empty result means the operation threw no TRefusal, which the tests read as accepted;
// exceptions of any other type pass through to QTest.
QString Refused(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const TRefusal& e) {
        return e.Message();
    }
    return QString();
}

// The table name is spliced in with arg because an identifier cannot be a bound parameter; only
// literal table names are passed here.
int Rows(const QString& table)
{
    return Scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
}

// Reads how far a numbering rule has counted; the refusal tests expect 0, showing that a refused
// save took no document number.
int Issued(const QString& flag)
{
    return Scalar(QStringLiteral("select LastNumber from ZQS_APP_Numbering where Numbering_Flag=?"), {flag})
        .toInt();
}

// A change of a value before it is saved: a data row names one.
using Goods = TMaterialsOps::Goods;
using GoodsChange = std::function<void(Goods&)>;
using Plan = TMaterialsOps::PlanApplication;
using PlanChange = std::function<void(Plan&)>;
using LineChange = std::function<void(TQcLine&)>;
using DocChange = std::function<void(TQcStockIn&, TQcStockOut&)>;

// A valid new goods record: code G09 clashes with neither seeded G01 nor G02, supplier 7 exists,
// and stock and price are text as a form would give them, so each data row breaks just one rule.
Goods NewGoods()
{
    Goods goods;
    goods.code = QStringLiteral("G09");
    goods.name = QStringLiteral("光接收机");
    goods.supplierId = 7;
    goods.stock = QStringLiteral("12");
    goods.price = QStringLiteral("35.5");
    return goods;
}

// The CG_PLANBH rule yields numbers that the approval test expects to start with "CG".
Plan NewPlan()
{
    Plan plan;
    plan.numberFlag = QStringLiteral("CG_PLANBH");
    plan.goodsName = QStringLiteral("分支器");
    plan.quantity = QStringLiteral("5");
    plan.applicant = QStringLiteral("张三");
    plan.date = QDate(2026, 3, 1);
    return plan;
}

// Line id 0 marks a line with no stored key yet; the third and sixth strings stay empty and the
// price defaults to 2.5.
TQcLine NewLine(qint64 goods, const QString& quantity, const QString& price = QStringLiteral("2.5"))
{
    return TQcLine{0, goods, QString(), quantity, price, QString()};
}

// Two lines, goods 1 at 3 × 2.5 and goods 2 at 4 × 10, so the document's amount would be 7.5 + 40
// = 47.5; linesAmount checks that sum.
TQcStockIn NewStockIn()
{
    TQcStockIn doc;
    doc.supplierId = 7;
    doc.date = QDate(2026, 3, 2);
    doc.clerk = QStringLiteral("王五");
    doc.lines = {NewLine(1, QStringLiteral("3")), NewLine(2, QStringLiteral("4"), QStringLiteral("10"))};
    return doc;
}

// One requisition line for goods 1 with an empty price; the save tests accept this document as it
// is.
TQcStockOut NewStockOut()
{
    TQcStockOut doc;
    doc.type = TQcDocOps::RequisitionType();
    doc.date = QDate(2026, 3, 2);
    doc.applicant = QStringLiteral("赵六");
    doc.destination = QStringLiteral("东街机房");
    doc.lines = {NewLine(1, QStringLiteral("2"), QString())};
    return doc;
}

} // namespace

// These declarations let the std::function aliases be QTest data columns for addColumn and QFETCH;
// LineChange needs none because it is only captured inside a DocChange.
Q_DECLARE_METATYPE(GoodsChange)
Q_DECLARE_METATYPE(PlanChange)
Q_DECLARE_METATYPE(DocChange)

// The materials store's saves without a window: what each refuses and what it writes.
class tst_materialsops : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs init before every test function and before every data row, so each row starts
    // from the same seeded database.
    void init();
    void cleanup() { m_db.reset(); }

    void goodsRefused_data();
    void goodsRefused();
    void goodsSavedAndDeleted();
    void suppliers();
    void planRefused_data();
    void planRefused();
    void planAppliedApprovedDeleted();
    void documentRefused_data();
    void documentRefused();
    void documentsSavedAuditedDeleted();
    void auditRefused_data();
    void auditRefused();
    void linesAmount();

private:
    // Owned per test so that reset in cleanup drops the database before the next init builds a new
    // one.
    std::unique_ptr<TestDatabase> m_db;
};

void tst_materialsops::init()
{
    m_db = std::make_unique<TestDatabase>();
    // Supplier 7 is the one NewGoods and NewStockIn point at, and the refusal rows use 99 as the
    // id that does not exist.
    Run(QStringLiteral("insert into DEZU_QC_GYS (GYS_ID, GYSName) values (7, '东方线缆')"));
    // Two goods with stock 10 each; the sum of 20 is checked at the end of
    // documentsSavedAuditedDeleted.
    Run(QStringLiteral("insert into DEZU_QC_GOODS (GOODS_ID, gNo, gNAME, gModel, Kc_Num) "
                       "values (1, 'G01', '分支器', 'FZ-4', 10), (2, 'G02', '放大器', 'FD-1', 10)"));
}

// Each length row uses one character over the limit, for example 101 characters against the 100
// for a name.
void tst_materialsops::goodsRefused_data()
{
    QTest::addColumn<GoodsChange>("change");
    QTest::addColumn<QString>("message");
    const auto row = [](const char* name, GoodsChange change, const QString& message) {
        QTest::newRow(name) << change << message;
    };
    row(
        "no name", [](Goods& g) { g.name = QStringLiteral("  "); },
        QStringLiteral("对不起，【名称】不能为空！"));
    row(
        "long name", [](Goods& g) { g.name = QString(101, u'器'); },
        QStringLiteral("对不起，【名称】不能超过100个字！"));
    row(
        "long code", [](Goods& g) { g.code = QString(31, u'9'); },
        QStringLiteral("对不起，【编号】不能超过30个字！"));
    row(
        "long place", [](Goods& g) { g.place = QString(51, u'仓'); },
        QStringLiteral("对不起，【仓位】不能超过50个字！"));
    // Seeded code G01 is matched after trimming and without regard to case, and the message shows
    // the typed code trimmed, "g01".
    row(
        "code taken", [](Goods& g) { g.code = QStringLiteral(" g01 "); },
        QStringLiteral("对不起，已存在编号为〖g01〗的器材!"));
    row(
        "negative stock", [](Goods& g) { g.stock = QStringLiteral("-1"); },
        QStringLiteral("库存必须是不小于零的整数！"));
    row(
        "fractional stock", [](Goods& g) { g.stock = QStringLiteral("1.5"); },
        QStringLiteral("库存必须是不小于零的整数！"));
    // Stock must be a whole number of at least zero that also fits its column; 99999999999 is
    // refused with the same text as -1 and 1.5.
    row(
        "stock beyond the column", [](Goods& g) { g.stock = QStringLiteral("99999999999"); },
        QStringLiteral("库存必须是不小于零的整数！"));
    row(
        "negative price", [](Goods& g) { g.price = QStringLiteral("-2"); },
        QStringLiteral("价格不能为负数！"));
    row(
        "price not a number", [](Goods& g) { g.price = QStringLiteral("五元"); },
        QStringLiteral("对不起，【价格】必须为数值！"));
    // 100000000 is one step past the largest price allowed, 99999999.99, so it is refused even
    // though it is a valid number.
    row(
        "price beyond the column", [](Goods& g) { g.price = QStringLiteral("100000000"); },
        QStringLiteral("对不起，【价格】不能超过99999999.99！"));
    row(
        "supplier gone", [](Goods& g) { g.supplierId = 99; }, QStringLiteral("对不起，该供应商已不存在！"));
    row(
        "edited but gone",
        [](Goods& g) {
            g.adding = false;
            g.id = 99;
        },
        QStringLiteral("该资料已不存在！"));
}

// The row count stays at the seeded 2, so no refused save writes part of a record.
void tst_materialsops::goodsRefused()
{
    QFETCH(GoodsChange, change);
    QFETCH(QString, message);
    Goods goods = NewGoods();
    change(goods);
    QCOMPARE(Refused([&] { TMaterialsOps::SaveGoods(goods); }), message);
    QCOMPARE(Rows(QStringLiteral("DEZU_QC_GOODS")), 2);
}

void tst_materialsops::goodsSavedAndDeleted()
{
    Goods goods = NewGoods();
    // The padded name is stored trimmed, and an unset Bx_Date reads back as null, shown here as
    // '-'.
    goods.name = QStringLiteral(" 光接收机 ");
    goods.inDate = QDate(2026, 1, 5);
    const qint64 id = TMaterialsOps::SaveGoods(goods);
    // The seeded goods hold ids 1 and 2, so a new id must be greater.
    QVERIFY(id > 2);
    QCOMPARE(Scalar(QStringLiteral(
                        "select gNAME || '/' || GysId || '/' || Kc_Num || '/' || gPrice || '/' || In_Date "
                        "|| '/' || coalesce(Bx_Date, '-') from DEZU_QC_GOODS where GOODS_ID=?"),
                    {id})
                 .toString(),
             QStringLiteral("光接收机/7/12/35.5/2026-01-05/-"));

    // Saved again under its own code; no stock and no price typed.
    goods.adding = false;
    goods.id = id;
    goods.stock.clear();
    goods.price.clear();
    // With supplier 0, blank stock and blank price, the stored row reads 0/0/- : the stock becomes
    // 0 while the price stays null.
    goods.supplierId = 0;
    QCOMPARE(Refused([&] { TMaterialsOps::SaveGoods(goods); }), QString());
    QCOMPARE(Scalar(QStringLiteral(
                        "select GysId || '/' || Kc_Num || '/' || coalesce(gPrice, '-') from DEZU_QC_GOODS "
                        "where GOODS_ID=?"),
                    {id})
                 .toString(),
             QStringLiteral("0/0/-"));

    // Goods that a document names stay.
    TQcStockOut doc = NewStockOut();
    // Putting the new goods on a saved stock-out is what makes both GoodsDeleteRefusal and
    // DeleteGoods refuse it.
    doc.lines = {NewLine(id, QStringLiteral("1"), QString())};
    TQcDocOps::SaveStockOut(doc);
    QCOMPARE(TMaterialsOps::GoodsDeleteRefusal(id),
             QStringLiteral("对不起，该器材已有出入库单据，不能删除！"));
    QCOMPARE(Refused([&] { TMaterialsOps::DeleteGoods(id); }),
             QStringLiteral("对不起，该器材已有出入库单据，不能删除！"));
    // Goods 2 is on no saved document, so it has no refusal; after its deletion 2 rows remain,
    // goods 1 and the new goods.
    QCOMPARE(TMaterialsOps::GoodsDeleteRefusal(2), QString());
    TMaterialsOps::DeleteGoods(2);
    QCOMPARE(Rows(QStringLiteral("DEZU_QC_GOODS")), 2);
}

void tst_materialsops::suppliers()
{
    using S = TMaterialsOps::Supplier;
    // Runs one supplier save and returns its refusal text, empty when it was accepted.
    const auto refused = [](const S& s) { return Refused([&] { TMaterialsOps::SaveSupplier(s); }); };
    QCOMPARE(refused(S{true, 0, QStringLiteral(" ")}), QStringLiteral("对不起，【名称】不能为空！"));
    // The trailing space is trimmed before the name is compared with the stored 东方线缆.
    QCOMPARE(refused(S{true, 0, QStringLiteral("东方线缆 ")}),
             QStringLiteral("对不起，已存在名称为〖东方线缆〗的供应商!"));
    // Names compare without regard to letter case, as the goods numbers do.
    Run(QStringLiteral("update DEZU_QC_GYS set GYSName='Acme 东方线缆' where GYS_ID=7"));
    QCOMPARE(refused(S{true, 0, QStringLiteral("ACME 东方线缆")}),
             QStringLiteral("对不起，已存在名称为〖ACME 东方线缆〗的供应商!"));
    Run(QStringLiteral("update DEZU_QC_GYS set GYSName='东方线缆' where GYS_ID=7"));
    // Phone has 31 characters against a limit of 30; the next row gives 201 address characters
    // against 200, leaving the field between them empty.
    QCOMPARE(refused(S{true, 0, QStringLiteral("西方"), QString(31, u'1')}),
             QStringLiteral("对不起，【联系电话】不能超过30个字！"));
    QCOMPARE(refused(S{true, 0, QStringLiteral("西方"), QString(), QString(), QString(201, u'路')}),
             QStringLiteral("对不起，【联系地址】不能超过200个字！"));
    QCOMPARE(refused(S{false, 99, QStringLiteral("西方")}), QStringLiteral("该资料已不存在！"));
    // None of the refused supplier saves wrote a row; only the seeded supplier remains.
    QCOMPARE(Rows(QStringLiteral("DEZU_QC_GYS")), 1);

    // The name is stored trimmed, and the phone read back from Lxdh confirms which field the
    // fourth value fills.
    const qint64 west =
        TMaterialsOps::SaveSupplier(S{true, 0, QStringLiteral(" 西方线缆 "), QStringLiteral("0571")});
    QCOMPARE(Scalar(QStringLiteral("select GYSName || '/' || Lxdh from DEZU_QC_GYS where GYS_ID=?"), {west})
                 .toString(),
             QStringLiteral("西方线缆/0571"));
    // A second supplier may not take the first one's name by an edit either.
    QCOMPARE(refused(S{false, west, QStringLiteral("东方线缆")}),
             QStringLiteral("对不起，已存在名称为〖东方线缆〗的供应商!"));

    // Named by goods, or by a stock-in: the supplier stays.
    Run(QStringLiteral("update DEZU_QC_GOODS set GysId=7 where GOODS_ID=1"));
    // Goods 1 now belongs to supplier 7, so deletion is refused for that reason before any
    // stock-in is looked at.
    QCOMPARE(Refused([] { TMaterialsOps::DeleteSupplier(7); }),
             QStringLiteral("对不起，已有器材属于该供应商，不能删除！"));
    TQcStockIn doc = NewStockIn();
    doc.supplierId = west;
    // A stock-in that names west is enough for SupplierDeleteRefusal to refuse west, although no
    // goods belong to it.
    TQcDocOps::SaveStockIn(doc);
    QCOMPARE(TMaterialsOps::SupplierDeleteRefusal(west),
             QStringLiteral("对不起，该供应商已有入库单据，不能删除！"));
    QCOMPARE(Rows(QStringLiteral("DEZU_QC_GYS")), 2);
    // Clearing every goods' supplier frees supplier 7, which has no stock-in, so its deletion goes
    // through and only west is left.
    Run(QStringLiteral("update DEZU_QC_GOODS set GysId=0"));
    TMaterialsOps::DeleteSupplier(7);
    QCOMPARE(Rows(QStringLiteral("DEZU_QC_GYS")), 1);
}

// The quantity must be an integer above zero: 0, -3, 2.5 and an empty string all give the same
// message.
void tst_materialsops::planRefused_data()
{
    QTest::addColumn<PlanChange>("change");
    QTest::addColumn<QString>("message");
    const auto row = [](const char* name, PlanChange change, const QString& message) {
        QTest::newRow(name) << change << message;
    };
    row(
        "no goods name", [](Plan& p) { p.goodsName.clear(); },
        QStringLiteral("对不起，【器材名称】不能为空！"));
    row(
        "no applicant", [](Plan& p) { p.applicant = QStringLiteral(" "); },
        QStringLiteral("对不起，【申请人】不能为空！"));
    row(
        "zero", [](Plan& p) { p.quantity = QStringLiteral("0"); },
        QStringLiteral("数量必须是大于零的整数！"));
    row(
        "negative", [](Plan& p) { p.quantity = QStringLiteral("-3"); },
        QStringLiteral("数量必须是大于零的整数！"));
    row(
        "fraction", [](Plan& p) { p.quantity = QStringLiteral("2.5"); },
        QStringLiteral("数量必须是大于零的整数！"));
    row(
        "no quantity", [](Plan& p) { p.quantity.clear(); }, QStringLiteral("数量必须是大于零的整数！"));
    row(
        "long remark", [](Plan& p) { p.remark = QString(251, u'说'); },
        QStringLiteral("对不起，【申请说明】不能超过250个字！"));
    row(
        "long department", [](Plan& p) { p.department = QString(51, u'部'); },
        QStringLiteral("对不起，【申请部门】不能超过50个字！"));
    // The message quotes the unknown numbering flag as typed.
    row(
        "no numbering rule", [](Plan& p) { p.numberFlag = QStringLiteral("NO_SUCH_RULE"); },
        QStringLiteral("没有指定标识为“NO_SUCH_RULE”编号"));
    row(
        "edited but gone",
        [](Plan& p) {
            p.adding = false;
            p.id = 99;
        },
        QStringLiteral("该资料已不存在！"));
}

void tst_materialsops::planRefused()
{
    QFETCH(PlanChange, change);
    QFETCH(QString, message);
    Plan plan = NewPlan();
    change(plan);
    QCOMPARE(Refused([&] { TMaterialsOps::SavePlan(plan); }), message);
    // Neither a plan row nor a CG_PLANBH number is used up by any refused plan save.
    QCOMPARE(Rows(QStringLiteral("DEZU_QC_BUYPLAN")), 0);
    QCOMPARE(Issued(QStringLiteral("CG_PLANBH")), 0);
}

void tst_materialsops::planAppliedApprovedDeleted()
{
    using A = TMaterialsOps::PlanApproval;
    Plan plan = NewPlan();
    const TMaterialsOps::PlanSaved saved = TMaterialsOps::SavePlan(plan);
    // A new plan is stored with STATE 0 and a null approver and approval date, and its number
    // comes back in PlanSaved.
    QVERIFY(saved.number.startsWith(QStringLiteral("CG")));
    QCOMPARE(Scalar(QStringLiteral(
                        "select PlanBh || '/' || NUM || '/' || STATE || '/' || coalesce(SP_DATE, '-') || '/' "
                        "|| coalesce(SPR, '-') from DEZU_QC_BUYPLAN"))
                 .toString(),
             saved.number + QStringLiteral("/5/0/-/-"));

    // An edit keeps the number.
    plan.adding = false;
    plan.id = saved.id;
    plan.quantity = QStringLiteral("8");
    // An edit returns an empty number because no new number is issued, while the stored PlanBh
    // stays the same and NUM becomes 8.
    QCOMPARE(TMaterialsOps::SavePlan(plan).number, QString());
    QCOMPARE(Scalar(QStringLiteral("select PlanBh || '/' || NUM from DEZU_QC_BUYPLAN")).toString(),
             saved.number + QStringLiteral("/8"));

    const QDate today = QDate::currentDate();
    // Returns the refusal text of one approval attempt, empty when the approval was stored.
    const auto approve = [](const A& a) { return Refused([&] { TMaterialsOps::ApprovePlan(a); }); };
    QCOMPARE(approve(A{saved.id, QStringLiteral("李经理"), today, QString()}),
             QStringLiteral("对不起，【审批意见】不能为空！"));
    QCOMPARE(approve(A{saved.id, QString(), today, QStringLiteral("同意")}),
             QStringLiteral("对不起，【审批人】不能为空！"));
    QCOMPARE(approve(A{saved.id, QString(51, u'李'), today, QStringLiteral("同意")}),
             QStringLiteral("对不起，【审批人】不能超过50个字！"));
    QCOMPARE(approve(A{saved.id, QStringLiteral("李经理"), QDate(), QStringLiteral("同意")}),
             QStringLiteral("对不起，【审批日期】不能为空！"));
    QCOMPARE(approve(A{99, QStringLiteral("李经理"), today, QStringLiteral("同意")}),
             QStringLiteral("该资料已不存在！"));
    // None of the five refused approvals marked the plan approved.
    QVERIFY(!TMaterialsOps::PlanApproved(saved.id));

    QCOMPARE(approve(A{saved.id, QStringLiteral("李经理"), QDate(2026, 3, 4), QStringLiteral("同意采购")}),
             QString());
    QCOMPARE(Scalar(QStringLiteral(
                        "select STATE || '/' || SPR || '/' || SP_DATE || '/' || SPYJ from DEZU_QC_BUYPLAN"))
                 .toString(),
             QStringLiteral("1/李经理/2026-03-04/同意采购"));
    QVERIFY(TMaterialsOps::PlanApproved(saved.id));

    // Approved: approval, edit and delete are refused and change nothing.
    QCOMPARE(approve(A{saved.id, QStringLiteral("王"), today, QStringLiteral("再批")}),
             QStringLiteral("对不起，该单已审核！"));
    // The quantity change to 9 is refused, so NUM still reads 8 and the approver stays 李经理.
    plan.quantity = QStringLiteral("9");
    QCOMPARE(Refused([&] { TMaterialsOps::SavePlan(plan); }), QStringLiteral("该单已审核，不能修改！"));
    QCOMPARE(Refused([&] { TMaterialsOps::DeletePlan(saved.id); }), QStringLiteral("该单已审核，不能删除！"));
    QCOMPARE(Scalar(QStringLiteral("select NUM || '/' || SPR from DEZU_QC_BUYPLAN")).toString(),
             QStringLiteral("8/李经理"));

    // Setting STATE back to 0 directly is the only way the test can make the approved plan
    // deletable again.
    Run(QStringLiteral("update DEZU_QC_BUYPLAN set STATE=0"));
    TMaterialsOps::DeletePlan(saved.id);
    QCOMPARE(Rows(QStringLiteral("DEZU_QC_BUYPLAN")), 0);
}

void tst_materialsops::documentRefused_data()
{
    QTest::addColumn<bool>("stockIn");
    QTest::addColumn<DocChange>("change");
    QTest::addColumn<QString>("message");
    // Adds an "in" row and an "out" row for each line change, applied to the last line of each
    // document; the expected message keeps %1 for documentRefused to fill.
    const auto both = [](const char* name, LineChange change, const QString& message) {
        for (const bool stockIn : {true, false}) {
            QTest::addRow("%s %s", name, stockIn ? "in" : "out")
                << stockIn << DocChange([change](TQcStockIn& in, TQcStockOut& out) {
                       change(in.lines.last());
                       change(out.lines.last());
                   })
                << message;
        }
    };
    const auto row = [](const char* name, bool stockIn, DocChange change, const QString& message) {
        QTest::newRow(name) << stockIn << change << message;
    };
    row(
        "no lines in", true, [](TQcStockIn& in, TQcStockOut&) { in.lines.clear(); },
        QStringLiteral("请添加器材明细！"));
    row(
        "no lines out", false, [](TQcStockIn&, TQcStockOut& out) { out.lines.clear(); },
        QStringLiteral("请添加器材明细！"));
    both(
        "no goods", [](TQcLine& l) { l.goodsId = 0; }, QStringLiteral("第%1行没有选择器材！"));
    both(
        "goods gone", [](TQcLine& l) { l.goodsId = 99; }, QStringLiteral("第%1行的器材已不存在！"));
    both(
        "zero", [](TQcLine& l) { l.quantity = QStringLiteral("0"); },
        QStringLiteral("第%1行的数量必须是大于零的整数！"));
    both(
        "negative", [](TQcLine& l) { l.quantity = QStringLiteral("-2"); },
        QStringLiteral("第%1行的数量必须是大于零的整数！"));
    both(
        "fraction", [](TQcLine& l) { l.quantity = QStringLiteral("1.5"); },
        QStringLiteral("第%1行的数量必须是大于零的整数！"));
    // 3000000000 is above the largest 32-bit int, 2147483647, and is refused with the same text as
    // a zero quantity.
    both(
        "beyond the column", [](TQcLine& l) { l.quantity = QStringLiteral("3000000000"); },
        QStringLiteral("第%1行的数量必须是大于零的整数！"));
    // Price rows apply to stock-in lines only; the stock-out lines here carry no price and are
    // still accepted.
    row(
        "zero price", true, [](TQcStockIn& in, TQcStockOut&) { in.lines[1].price = QStringLiteral("0"); },
        QStringLiteral("第2行的单价必须大于零！"));
    row(
        "negative price", true,
        [](TQcStockIn& in, TQcStockOut&) { in.lines[0].price = QStringLiteral("-3"); },
        QStringLiteral("第1行的单价必须大于零！"));
    row(
        "price not a number", true,
        [](TQcStockIn& in, TQcStockOut&) { in.lines[0].price = QStringLiteral("x"); },
        QStringLiteral("第1行的单价必须大于零！"));
    row(
        "long line remark out", false,
        [](TQcStockIn&, TQcStockOut& out) { out.lines[0].remark = QString(201, u'说'); },
        QStringLiteral("对不起，【第1行的说明】不能超过200个字！"));
    row(
        "long clerk", true, [](TQcStockIn& in, TQcStockOut&) { in.clerk = QString(31, u'王'); },
        QStringLiteral("对不起，【经办人】不能超过30个字！"));
    row(
        "supplier gone", true, [](TQcStockIn& in, TQcStockOut&) { in.supplierId = 99; },
        QStringLiteral("对不起，该供应商已不存在！"));
    // 盘点出库 is not an accepted stock-out type, while both RequisitionType and 报损出库 are accepted in
    // other tests.
    row(
        "unknown kind of stock-out", false,
        [](TQcStockIn&, TQcStockOut& out) { out.type = QStringLiteral("盘点出库"); },
        QStringLiteral("对不起，【业务类型】不正确！"));
    row(
        "long destination", false,
        [](TQcStockIn&, TQcStockOut& out) { out.destination = QString(51, u'东'); },
        QStringLiteral("对不起，【出库去向】不能超过50个字！"));
    row(
        "edited but gone in", true,
        [](TQcStockIn& in, TQcStockOut&) {
            in.adding = false;
            in.id = 99;
        },
        QStringLiteral("对不起，该单已被删除！"));
    row(
        "edited but gone out", false,
        [](TQcStockIn&, TQcStockOut& out) {
            out.adding = false;
            out.id = 99;
        },
        QStringLiteral("对不起，该单已被删除！"));
}

void tst_materialsops::documentRefused()
{
    QFETCH(bool, stockIn);
    QFETCH(DocChange, change);
    QFETCH(QString, message);
    TQcStockIn in = NewStockIn();
    TQcStockOut out = NewStockOut();
    change(in, out);
    // For the line rows %1 becomes the last line's number: 2 for the stock-in and 1 for the
    // stock-out, so "goods gone in" expects "第2行的器材已不存在！".
    const int lastLine = stockIn ? in.lines.size() : out.lines.size();
    QCOMPARE(Refused([&] {
                 if (stockIn)
                     TQcDocOps::SaveStockIn(in);
                 else
                     TQcDocOps::SaveStockOut(out);
             }),
             message.contains(QStringLiteral("%1")) ? message.arg(lastLine) : message);
    // Checks all four document tables, not only those of the document's kind, so a refused save
    // leaves no header or line anywhere.
    for (const QString table : {QStringLiteral("DEZU_QC_IN_MAIN"), QStringLiteral("DEZU_QC_IN_DETAIL"),
                                QStringLiteral("DEZU_QC_OUT_MAIN"), QStringLiteral("DEZU_QC_OUT_DETAIL")})
        QCOMPARE(Rows(table), 0);
    // Only the numbering rule of the document's own kind is checked, IN_MAINNO or OUT_MAINNO.
    QCOMPARE(Issued(stockIn ? QStringLiteral("IN_MAINNO") : QStringLiteral("OUT_MAINNO")), 0);
}

void tst_materialsops::documentsSavedAuditedDeleted()
{
    const TQcDocKind& inKind = TQcDocKind::StockIn();
    const TQcDocKind& outKind = TQcDocKind::StockOut();
    TQcStockIn in = NewStockIn();
    // The padded model is stored trimmed in Depart, as the expected "四分支" shows.
    in.lines[0].model = QStringLiteral(" 四分支 ");
    const TQcSaved first = TQcDocOps::SaveStockIn(in);
    QVERIFY(first.number.startsWith(QStringLiteral("RK")));
    QVERIFY(TQcDocOps::StoredState(inKind, first.id) == TQcState::Open);
    // The lines carry the goods' code and name as stored, the model as typed.
    QCOMPARE(Scalar(QStringLiteral(
                        "select group_concat(GoodsNo || ':' || GoodsName || ':' || coalesce(Depart, '') || "
                        "':' || In_Num "
                        "|| ':' || InPrice, ',') from (select * from DEZU_QC_IN_DETAIL where INMAIN_ID=? "
                        "order by GOODS_ID)"),
                    {first.id})
                 .toString(),
             QStringLiteral("G01:分支器:四分支:3:2.5,G02:放大器::4:10"));
    QCOMPARE(Scalar(QStringLiteral(
                        "select IN_NO || '/' || GYSID || '/' || IN_DATE || '/' || IN_JBR || '/' || STATE "
                        "from DEZU_QC_IN_MAIN"))
                 .toString(),
             first.number + QStringLiteral("/7/2026-03-02/王五/0"));

    // An edit replaces the lines; a line keeps its key, the number stays.
    const qint64 kept =
        Scalar(QStringLiteral("select IN_DETAIL_ID from DEZU_QC_IN_DETAIL where GOODS_ID=2")).toLongLong();
    in.adding = false;
    in.id = first.id;
    in.lines = {
        TQcLine{kept, 2, QString(), QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("补货")}};
    QCOMPARE(TQcDocOps::SaveStockIn(in).number, QString());
    // One line remains, holding the key kept and quantity 6, so the goods 1 line was removed and
    // the kept line was updated, not inserted again.
    QCOMPARE(Scalar(QStringLiteral("select count(*) || '/' || max(IN_DETAIL_ID) || '/' || sum(In_Num) from "
                                   "DEZU_QC_IN_DETAIL"))
                 .toString(),
             QStringLiteral("1/%1/6").arg(kept));
    QCOMPARE(Scalar(QStringLiteral("select IN_NO from DEZU_QC_IN_MAIN")).toString(), first.number);

    // A stock-out line whose key another document's line holds gets a key of its own.
    TQcStockOut out = NewStockOut();
    out.type = QStringLiteral("报损出库");
    // The stock-out line reuses kept as its key while goods 1 is its goods.
    out.lines = {TQcLine{kept, 1, QString(), QStringLiteral("1"), QString(), QString()}};
    // Puts a row with key kept under an unrelated OUTMAIN_ID 5000 beforehand, so that key is
    // already taken in DEZU_QC_OUT_DETAIL.
    Run(QStringLiteral("insert into DEZU_QC_OUT_DETAIL (OUT_DETAIL_ID, OUTMAIN_ID, GOODS_ID, OUT_NUM) "
                       "values (%1, 5000, 2, 1)")
            .arg(kept));
    const TQcSaved second = TQcDocOps::SaveStockOut(out);
    QVERIFY(second.number.startsWith(QStringLiteral("CK")));
    // The document's single line is stored under a key other than kept, and the pre-inserted row
    // is left alone.
    QCOMPARE(Scalar(QStringLiteral(
                        "select count(*) from DEZU_QC_OUT_DETAIL where OUTMAIN_ID=? and OUT_DETAIL_ID<>?"),
                    {second.id, kept})
                 .toInt(),
             1);
    QCOMPARE(Scalar(QStringLiteral("select OUT_TYPE || '/' || SQR || '/' || OUT_QX from DEZU_QC_OUT_MAIN"))
                 .toString(),
             QStringLiteral("报损出库/赵六/东街机房"));

    // Audited: edit, a second audit and delete are refused and change nothing.
    TQcDocOps::Audit(inKind,
                     TQcAudit{first.id, QStringLiteral("李经理"), QDate(2026, 3, 5), QStringLiteral("同意")});
    QCOMPARE(Scalar(QStringLiteral(
                        "select STATE || '/' || SPR || '/' || SP_DATE || '/' || SPYJ from DEZU_QC_IN_MAIN"))
                 .toString(),
             QStringLiteral("1/李经理/2026-03-05/同意"));
    in.clerk = QStringLiteral("别人");
    // Both the edit and the delete of the audited stock-in are refused with the same AuditedText.
    QCOMPARE(Refused([&] { TQcDocOps::SaveStockIn(in); }), TQcDocOps::AuditedText());
    QCOMPARE(Refused([&] { TQcDocOps::Delete(inKind, first.id); }), TQcDocOps::AuditedText());
    // The clerk change to 别人 was refused, so IN_JBR still reads 王五 and the single line remains.
    QCOMPARE(Scalar(QStringLiteral("select IN_JBR from DEZU_QC_IN_MAIN")).toString(), QStringLiteral("王五"));
    QCOMPARE(Rows(QStringLiteral("DEZU_QC_IN_DETAIL")), 1);

    // An open document goes with its lines; one gone already is nothing to delete.
    QVERIFY(TQcDocOps::Delete(outKind, second.id));
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_QC_OUT_DETAIL where OUTMAIN_ID=?"), {second.id})
                 .toInt(),
             0);
    QCOMPARE(Rows(QStringLiteral("DEZU_QC_OUT_MAIN")), 0);
    // The second delete finds nothing and returns false instead of refusing.
    QVERIFY(!TQcDocOps::Delete(outKind, second.id));

    // Stock figures are the goods dialog's.
    QCOMPARE(Scalar(QStringLiteral("select sum(Kc_Num) from DEZU_QC_GOODS")).toInt(), 20);
}

void tst_materialsops::auditRefused_data()
{
    QTest::addColumn<QString>("approver");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("opinion");
    // The test writes this value into STATE before the audit, and deletes the document when it is
    // -1.
    QTest::addColumn<int>("state"); // the document's state before, -1 gone
    QTest::addColumn<QString>("message");
    const QDate today = QDate::currentDate();
    // An opinion made of a single space counts as empty.
    QTest::newRow("no opinion") << "李经理" << today << " " << 0 << "对不起，【审批意见】不能为空！";
    QTest::newRow("long opinion") << "李经理" << today << QString(251, u'意') << 0
                                  << "对不起，【审批意见】不能超过250个字！";
    QTest::newRow("no approver") << "" << today << "同意" << 0 << "对不起，【审批人】不能为空！";
    QTest::newRow("no date") << "李经理" << QDate() << "同意" << 0 << "对不起，【审批日期】不能为空！";
    QTest::newRow("audited") << "李经理" << today << "同意" << 1 << "对不起，该单已审核！";
    QTest::newRow("gone") << "李经理" << today << "同意" << -1 << "对不起，该单已被删除！";
}

void tst_materialsops::auditRefused()
{
    QFETCH(QString, approver);
    QFETCH(QDate, date);
    QFETCH(QString, opinion);
    QFETCH(int, state);
    QFETCH(QString, message);
    const TQcDocKind& kind = TQcDocKind::StockOut();
    // Each row saves a fresh stock-out so the audit acts on a real document id.
    const qint64 id = TQcDocOps::SaveStockOut(NewStockOut()).id;
    if (state < 0)
        TQcDocOps::Delete(kind, id);
    else
        QVERIFY_SQL(
            CurDBAction->Run(QStringLiteral("update DEZU_QC_OUT_MAIN set STATE=?, SPYJ='先前'"), {state}));
    QCOMPARE(Refused([&] { TQcDocOps::Audit(kind, TQcAudit{id, approver, date, opinion}); }), message);
    // No row may have an opinion other than 先前; in the "gone" row the table is empty, so the count
    // is 0 as well.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_QC_OUT_MAIN where SPYJ<>'先前'")).toInt(), 0);
}

void tst_materialsops::linesAmount()
{
    const QList<TQcLine> lines = {NewLine(1, QStringLiteral("3"), QStringLiteral("2.5")),
                                  NewLine(2, QStringLiteral("4"), QStringLiteral("10")),
                                  NewLine(2, QStringLiteral("x"), QStringLiteral("10"))};
    // 3 × 2.5 + 4 × 10 = 47.5, that is 4750 fen; the third line with quantity "x" adds nothing and
    // does not make the whole sum fail.
    QCOMPARE(TQcDocOps::LinesAmount(lines), std::optional<Money>(Money::FromFen(4750)));
    // Each line is 2147483647 × 99999999.99, about 2.1e17 yuan, and for a total this large
    // LinesAmount yields an empty optional instead of a figure.
    QCOMPARE(
        TQcDocOps::LinesAmount({NewLine(1, QStringLiteral("2147483647"), QStringLiteral("99999999.99")),
                                NewLine(1, QStringLiteral("2147483647"), QStringLiteral("99999999.99"))}),
        std::optional<Money>());
    // StockInLineRefusal checks a single line with its own wording, which differs from the
    // numbered messages a document save gives.
    QCOMPARE(TQcDocOps::StockInLineRefusal(NewLine(1, QStringLiteral("0"))),
             QStringLiteral("入库数量必须是大于零的整数！"));
    QCOMPARE(TQcDocOps::StockInLineRefusal(NewLine(1, QStringLiteral("1"), QStringLiteral("a"))),
             QStringLiteral("进货单价必须是数字！"));
    QCOMPARE(TQcDocOps::StockInLineRefusal(NewLine(1, QStringLiteral("1"), QStringLiteral("99999999999999"))),
             QStringLiteral("对不起，【进货单价】不能超过99999999.99！"));
    // A quantity of 1 at the default price of 2.5 passes, which yields an empty string.
    QCOMPARE(TQcDocOps::StockInLineRefusal(NewLine(1, QStringLiteral("1"))), QString());
}

// Runs the suite without a GUI application; the moc include is needed because the Q_OBJECT test
// class is declared in this file.
QTEST_GUILESS_MAIN(tst_materialsops)
#include "tst_materialsops.moc"
