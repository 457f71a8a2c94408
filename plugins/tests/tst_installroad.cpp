#include "TDBAction.h"
#include "TStartedProgram.h"
#include "TZqDBGrid.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "UserEvents.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>

// The main road of the installation as a person takes it, with the mouse and the keyboard on
// what the windows show: from the modules' toolbars register a subscriber with fees and
// invoice, see it in the list, apply for construction, accept it, and find the subscriber
// active with its fee record in the detail window; and register a legacy subscriber.
class tst_installroad : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void registrationToActiveSubscriber();
    void settledRegistrationIsNotCancelled();
    void cancelledRegistrationVoidsItsInvoice();
    void newCategoryHasNoStandard();
    void legacySubscriber();

private:
    // Clicks the navigation item as the operator does; the main window showing its module.
    UserEvents Module(const QString& command);
    // Runs `steps` on the next modal dialog, shown as running it would; gives the dialog's result.
    void OnNextDialog(const std::function<void(UserEvents&)>& steps);
    void Register(UserEvents& ui);
    void RegisterLegacy(UserEvents& ui);
    QString UserValue(const QString& column, const QString& name);

    std::unique_ptr<TStartedProgram> m_host;
};

namespace {

// Ten districts of ten streets under the installed root.
const QString kRoot = QStringLiteral("本市");
const QString kDistrict = QStringLiteral("第7区");
const QString kStreet = QStringLiteral("第7区9街");

} // namespace

void tst_installroad::init()
{
    m_host = std::make_unique<TStartedProgram>();
    TDBAction& db = m_host->db.Db();
    const qint64 root =
        db.Scalar(QStringLiteral("select MeId from DEZU_Jb_Tree where ParentId=0 and TreeFlag='AREA'"))
            .toLongLong();
    for (int d = 1; d <= 10; ++d) {
        const qint64 district = root + d * 100;
        QVERIFY_SQL(
            db.Run(QStringLiteral(
                       "insert into DEZU_Jb_Tree (MeId,ParentId,NoteName,TreeFlag) values (?,?,?,'AREA')"),
                   {district, root, QStringLiteral("第%1区").arg(d)}));
        for (int s = 1; s <= 10; ++s)
            QVERIFY_SQL(db.Run(
                QStringLiteral(
                    "insert into DEZU_Jb_Tree (MeId,ParentId,NoteName,TreeFlag) values (?,?,?,'AREA')"),
                {district + s, district, QStringLiteral("第%1区%2街").arg(d).arg(s)}));
    }
    QVERIFY(m_host->Start());
}

void tst_installroad::cleanup()
{
    m_host.reset();
    QVERIFY_NO_WINDOW_LEFT();
}

UserEvents tst_installroad::Module(const QString& command)
{
    QWidget* main = m_host->Open(command);
    [&] { QVERIFY2(main, qPrintable(QStringLiteral("no navigation item ") + command)); }();
    return UserEvents(main);
}

void tst_installroad::OnNextDialog(const std::function<void(UserEvents&)>& steps)
{
    m_host->db.Messages().dialogHandler = UserEvents::Handler(steps);
}

QString tst_installroad::UserValue(const QString& column, const QString& name)
{
    return m_host->db.Db()
        .Scalar(QStringLiteral("select %1 from DEZU_YW_YHGL where YH_NAME=?").arg(column), {name})
        .toString();
}

void tst_installroad::Register(UserEvents& ui)
{
    // The open area tree is left by a click on a field beside it, which closes the tree and
    // takes the keys typed next.
    QWidget* popup = ui.OpenDropDown(QStringLiteral("cbArea"));
    QVERIFY2(popup, ui.Why());
    QVERIFY(popup->height() >= 240);
    QVERIFY2(ui.Type(QStringLiteral("YH_NAMEW"), QStringLiteral("王五")), ui.Why());
    QVERIFY(!popup->isVisible());

    QVERIFY2(ui.PickTreeItem(QStringLiteral("cbArea"), {kRoot, kDistrict, kStreet}), ui.Why());
    QCOMPARE(ui.Find<QLineEdit>(QStringLiteral("cbArea"))->text(), kRoot + kDistrict + kStreet);
    QVERIFY2(ui.Type(QStringLiteral("SFZHMW"), QStringLiteral("110101199001011234")), ui.Why());
    QVERIFY2(ui.Type(QStringLiteral("LXDHW"), QStringLiteral("13800000000")), ui.Why());
    QVERIFY2(ui.Type(QStringLiteral("BZDZW"), QStringLiteral("第7区9街3号")), ui.Why());
    QVERIFY2(ui.PickFromCombo(QStringLiteral("YHLBW"), QStringLiteral("单位户")), ui.Why());
    // Tab goes on from the outlets into the remark and out of it; Ctrl+Tab types a tab there.
    QVERIFY2(ui.ClickOn(QStringLiteral("BZCSW")), ui.Why());
    auto* remark = ui.Find<QPlainTextEdit>(QStringLiteral("REMARKW"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), remark);
    QTest::keyClicks(remark, QStringLiteral("soon"));
    QTest::keyClick(remark, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClicks(remark, QStringLiteral("please"));
    QTest::keyClick(remark, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != remark);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), remark);
    QCOMPARE(remark->toPlainText(), QStringLiteral("soon\tplease"));
    QVERIFY2(ui.Click(QStringLiteral("下一步")), ui.Why());

    // The fee page: the whole item grid with its row count, then payment and invoice.
    auto* grid = ui.Find<TZqDBGrid>(QStringLiteral("dbgSfxm"));
    QVERIFY(grid);
    QCOMPARE(grid->model()->rowCount(), 2); // 初装费 and 材料费 of the category
    const int paid = grid->ColumnOfField(QStringLiteral("SSJE"));
    const int logical = grid->ModelColumn(paid);
    QVERIFY(logical >= 0);
    const QHeaderView* header = grid->horizontalHeader();
    QVERIFY2(header->sectionViewportPosition(logical) + header->sectionSize(logical) <=
                 grid->viewport()->width(),
             "the column 实收金额 is cut off");
    QCOMPARE(grid->FooterText(grid->ColumnOfField(QStringLiteral("XH_SFJJ"))), QStringLiteral("2"));
    QCOMPARE(ui.Find<QLabel>(QStringLiteral("lbBcys"))->text(), QStringLiteral("450.00"));
    QVERIFY2(ui.Type(QStringLiteral("edSsje"), QStringLiteral("500")), ui.Why());
    QVERIFY2(ui.Type(QStringLiteral("FP_NOW"), QStringLiteral("FP9")), ui.Why());
    QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
}

void tst_installroad::registrationToActiveSubscriber()
{
    auto& seam = m_host->db.Messages();
    UserEvents main = Module(QStringLiteral("新报装用户"));
    OnNextDialog([this](UserEvents& ui) { Register(ui); });
    QVERIFY2(main.Click(QStringLiteral("报装申请")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QVERIFY2(main.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("王五")) >= 0, main.Why());
    QCOMPARE(UserValue(QStringLiteral("STATE"), QStringLiteral("王五")), QStringLiteral("-3"));
    QCOMPARE(UserValue(QStringLiteral("YXCS"), QStringLiteral("王五")), QStringLiteral("0"));
    QCOMPARE(UserValue(QStringLiteral("REMARK"), QStringLiteral("王五")), QStringLiteral("soon\tplease"));

    main = Module(QStringLiteral("派工未验收资料"));
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("王五")), main.Why());
    OnNextDialog([](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("SQ_REMARKW"), QStringLiteral("尽快安装")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("派工申请")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QVERIFY2(main.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("待派工")) >= 0, main.Why());

    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("王五")), main.Why());
    OnNextDialog([](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("YWJBRW"), QStringLiteral("王工")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("工程验收")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QVERIFY(main.RowShownNow(QStringLiteral("DbgMain"), QStringLiteral("王五")) < 0); // no longer waiting

    main = Module(QStringLiteral("用户档案管理"));
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("王五")), main.Why());
    OnNextDialog([](UserEvents& ui) {
        QCOMPARE(ui.Find<QLabel>(QStringLiteral("YH_NAME"))->text(), QStringLiteral("王五"));
        QCOMPARE(ui.Find<QLabel>(QStringLiteral("ZT"))->text(), QStringLiteral("正常"));
        QCOMPARE(ui.Find<QLabel>(QStringLiteral("YXCS"))->text(), QStringLiteral("1"));
        QVERIFY2(ui.ClickTab(QStringLiteral("缴费记录")), ui.Why());
        QVERIFY2(ui.RowShowing(QString(), QStringLiteral("报装")) >= 0, ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("退出")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("详细资料")), main.Why());
    QCOMPARE(seam.dialogsShown.size(), 4);
}

// A registration paid and then closed into the day's settlement is not cancelled: its money
// stays where the settlement counted it, and the clerk is told which settlement must go first;
// done as told, the registration is cancelled.
void tst_installroad::settledRegistrationIsNotCancelled()
{
    auto& seam = m_host->db.Messages();
    UserEvents main = Module(QStringLiteral("新报装用户"));
    OnNextDialog([this](UserEvents& ui) { Register(ui); });
    QVERIFY2(main.Click(QStringLiteral("报装申请")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));

    main = Module(QStringLiteral("今日收费资料"));
    OnNextDialog([](UserEvents& ui) { QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why()); });
    QVERIFY2(main.Click(QStringLiteral("收费日结")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));

    main = Module(QStringLiteral("新报装用户"));
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("王五")), main.Why());
    seam.answers = {QMessageBox::Yes}; // were the deletion asked, it would be confirmed
    QVERIFY2(main.Click(QStringLiteral("取消申请")), main.Why());
    QCOMPARE(seam.shown.size(), 1);
    QCOMPARE(seam.LastText(),
             QStringLiteral("该用户的报装费用已在%1的日结中，不能取消申请！如确需取消，请先在日结"
                            "资料中删除该日结，取消申请后再重新日结。")
                 .arg(QDate::currentDate().toString(Qt::ISODate)));
    QVERIFY2(main.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("王五")) >= 0, main.Why());
    QCOMPARE(UserValue(QStringLiteral("STATE"), QStringLiteral("王五")), QStringLiteral("-3"));

    // The settlement still adds up to the records it stamped, invoice and items kept.
    TDBAction& db = m_host->db.Db();
    QCOMPARE(db.Scalar(QStringLiteral("select HJCOUNT || ' ' || printf('%.2f', HJJE) from DEZU_YW_RJGL"))
                 .toString(),
             QStringLiteral("1 450.00"));
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) || ' ' || printf('%.2f', sum(SFJE)) from "
                                      "DEZU_YW_SFRECORD where RJ_ID=(select RJGL_ID from DEZU_YW_RJGL)"))
                 .toString(),
             QStringLiteral("1 450.00"));
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from DEZU_YW_SFJJ")).toInt(), 2);
    QCOMPARE(db.Scalar(QStringLiteral("select FP_NO from DEZU_YW_FPGL")).toString(), QStringLiteral("FP9"));

    // The advice is a road of the program: the settlement deleted, the registration is cancelled
    // and its invoice voided.
    main = Module(QStringLiteral("日结资料"));
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QDate::currentDate().toString(Qt::ISODate)),
             main.Why());
    seam.Clear();
    seam.answers = {QMessageBox::Yes};
    QVERIFY2(main.Click(QStringLiteral("删除")), main.Why());
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from DEZU_YW_RJGL")).toInt(), 0);
    main = Module(QStringLiteral("新报装用户"));
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("王五")), main.Why());
    seam.answers = {QMessageBox::Yes};
    QVERIFY2(main.Click(QStringLiteral("取消申请")), main.Why());
    QCOMPARE(UserValue(QStringLiteral("count(*)"), QStringLiteral("王五")), QStringLiteral("0"));
    QCOMPARE(db.Scalar(QStringLiteral("select FP_NO || ':' || YX_FLAG from DEZU_YW_FPGL")).toString(),
             QStringLiteral("FP9:0"));
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD")).toInt(), 0);
    QVERIFY2(seam.shown.size() == 2, qPrintable(seam.LastText())); // the two deletions confirmed
}

// A cancelled registration's printed invoice is voided, not deleted: the next registration is
// refused its number, and the invoice list shows it void with the clerk who voided it.
void tst_installroad::cancelledRegistrationVoidsItsInvoice()
{
    auto& seam = m_host->db.Messages();
    UserEvents main = Module(QStringLiteral("新报装用户"));
    OnNextDialog([this](UserEvents& ui) { Register(ui); });
    QVERIFY2(main.Click(QStringLiteral("报装申请")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));

    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("王五")), main.Why());
    seam.answers = {QMessageBox::Yes};
    QVERIFY2(main.Click(QStringLiteral("取消申请")), main.Why());
    QVERIFY2(main.RowShownNow(QStringLiteral("DbgMain"), QStringLiteral("王五")) < 0,
             "the registration is listed");
    QCOMPARE(UserValue(QStringLiteral("count(*)"), QStringLiteral("王五")), QStringLiteral("0"));

    // The same paper invoice number typed again.
    seam.Clear();
    OnNextDialog([this](UserEvents& ui) { Register(ui); });
    QVERIFY2(main.Click(QStringLiteral("报装申请")), main.Why());
    QCOMPARE(seam.LastText(), QStringLiteral("对不起，发票编号〖FP9〗已经作废，不能再使用！"));
    QCOMPARE(UserValue(QStringLiteral("count(*)"), QStringLiteral("王五")), QStringLiteral("0"));

    main = Module(QStringLiteral("发票管理"));
    const int row = main.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("FP9"));
    QVERIFY2(row >= 0, main.Why());
    const QStringList cells = main.CellsShown(QStringLiteral("DbgMain"), row);
    QVERIFY2(cells.contains(QStringLiteral("作废")) && cells.contains(QStringLiteral("admin")),
             qPrintable(cells.join(u'|')));
    // The total of valid invoices leaves the voided one out; its own amount stays shown.
    auto* invoices = main.Find<TZqDBGrid>(QStringLiteral("DbgMain"));
    QVERIFY(invoices);
    QTRY_COMPARE(invoices->FooterText(invoices->ColumnOfField(QStringLiteral("YXJE"))),
                 QStringLiteral("0.00"));
    // Nor is the voided invoice deleted: its number stays accounted for.
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("FP9")), main.Why());
    seam.Clear();
    seam.answers = {QMessageBox::Yes};
    QVERIFY2(main.Click(QStringLiteral("删除")), main.Why());
    QCOMPARE(seam.LastText(), QStringLiteral("该发票已经作废，作废的发票不能删除！"));
    QCOMPARE(m_host->db.Db().Scalar(QStringLiteral("select count(*) from DEZU_YW_FPGL")).toInt(), 1);
}

// A category just added in 用户类别管理 has no fee standard: the registration's fee page says
// so when it opens empty, instead of offering 0.00 without a word.
void tst_installroad::newCategoryHasNoStandard()
{
    auto& seam = m_host->db.Messages();
    UserEvents main = Module(QStringLiteral("用户类别管理"));
    OnNextDialog([](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("YHLBW"), QStringLiteral("学校")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("添加")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));

    main = Module(QStringLiteral("新报装用户"));
    QStringList shown;
    OnNextDialog([&](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("YH_NAMEW"), QStringLiteral("实验小学")), ui.Why());
        QVERIFY2(ui.PickTreeItem(QStringLiteral("cbArea"), {kRoot, kDistrict, kStreet}), ui.Why());
        QVERIFY2(ui.Type(QStringLiteral("BZDZW"), QStringLiteral("第7区9街1号")), ui.Why());
        QVERIFY2(ui.PickFromCombo(QStringLiteral("YHLBW"), QStringLiteral("学校")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("下一步")), ui.Why());
        shown << seam.LastText() << ui.Find<QLabel>(QStringLiteral("lbBcys"))->text()
              << QString::number(ui.Find<TZqDBGrid>(QStringLiteral("dbgSfxm"))->model()->rowCount());
        QVERIFY2(ui.Click(QStringLiteral("退出")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("报装申请")), main.Why());
    QCOMPARE(shown,
             (QStringList{
                 QStringLiteral("用户类别〖学校〗没有设置报装的收费标准，收费项目为空，本次应收为 0.00 元！\n"
                                "如需收费，请先设置该类别的收费标准，或用“添加”录入收费项目。"),
                 QStringLiteral("0.00"), QStringLiteral("0")}));
    QCOMPARE(seam.shown.size(), 1);
}

void tst_installroad::RegisterLegacy(UserEvents& ui)
{
    QVERIFY2(ui.Type(QStringLiteral("YH_NAMEW"), QStringLiteral("老赵")), ui.Why());
    QVERIFY2(ui.Type(QStringLiteral("BZDZW"), QStringLiteral("第3区1街8号")), ui.Why());
    // Saving without an area is refused and leaves the area box to choose from.
    QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    QCOMPARE(QApplication::focusWidget(), ui.Find(QStringLiteral("cbArea")));
    QVERIFY2(ui.PickTreeItem(QStringLiteral("cbArea"),
                             {kRoot, QStringLiteral("第3区"), QStringLiteral("第3区1街")}),
             ui.Why());
    QVERIFY2(ui.Type(QStringLiteral("BZCSW"), QStringLiteral("3")), ui.Why());
    // The installation date as the clerk types it.
    QVERIFY2(ui.Type(QStringLiteral("BZ_DATEW"), QStringLiteral("2024-03-05")), ui.Why());
    QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
}

void tst_installroad::legacySubscriber()
{
    auto& seam = m_host->db.Messages();
    UserEvents main = Module(QStringLiteral("用户档案管理"));
    OnNextDialog([this](UserEvents& ui) { RegisterLegacy(ui); });
    QVERIFY2(main.Click(QStringLiteral("旧用户登记")), main.Why());
    QCOMPARE(seam.shown.size(), 1);
    QCOMPARE(seam.LastText(), QStringLiteral("请选择正确的区域资料！"));
    QVERIFY2(main.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("老赵")) >= 0, main.Why());
    QCOMPARE(UserValue(QStringLiteral("STATE"), QStringLiteral("老赵")), QStringLiteral("1"));
    QCOMPARE(UserValue(QStringLiteral("BZCS || '/' || YXCS"), QStringLiteral("老赵")), QStringLiteral("3/3"));
    QCOMPARE(UserValue(QStringLiteral("BZ_DATE"), QStringLiteral("老赵")), QStringLiteral("2024-03-05"));
    QCOMPARE(UserValue(QStringLiteral("QYID_YHGL"), QStringLiteral("老赵")),
             m_host->db.Db()
                 .Scalar(QStringLiteral("select MeId from DEZU_Jb_Tree where NoteName=?"),
                         {QStringLiteral("第3区1街")})
                 .toString());
}

QTEST_MAIN(tst_installroad)
#include "tst_installroad.moc"
