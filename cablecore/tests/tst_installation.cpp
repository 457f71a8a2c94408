/*
 * Tests subscriber installation in the cable business app by driving its real dialogs through
 * their widgets and then reading the database back. Each test gets a fresh database, a logged-in
 * administrator, one area and a new app object from init, and cleanup tears them down. A test
 * opens a list with List, which the app then works on, and installs a dialog handler on the
 * database's message seam that fills, clicks and closes whatever dialog the app opens. Register
 * and Fill hold the shared steps for the registration dialog, and Footprint takes a snapshot of
 * every table and counter a registration may write, so a test can show that a refused step wrote
 * nothing.
 */
#include "CableTestSession.h"
#include "DataSet.h"
#include "TCommonWordMemo.h"
#include "TDBAction.h"
#include "TFrameSf.h"
#include "TTvDbgCombobox.h"
#include "TZqCzy.h"
#include "TZqDBGrid.h"
#include "TZqDateEdit.h"
#include "TZqDezuSfApp.h"
#include "TZqTvTree.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmSerGen.h"
#include "TfrmTreeItem.h"
#include "Tfrm_Bzsg.h"
#include "Tfrm_UserDj.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// Lists only rows whose STATE is -3, the state a fresh registration is saved with, newest first,
// so the list's current row after opening is the latest registration.
const QString kNewUsers = QStringLiteral("select * from V_DEZU_YW_YHGL where STATE=-3 order by YHGL_ID desc");
// The left join keeps subscribers that have no installation order, with the order columns empty.
// Only orders whose SGLX is 报装施工 are joined.
const QString kOrders = QStringLiteral(
    "select y.*, s.SGGL_ID, s.SG_NO, s.SQR, s.SQ_DATE from V_DEZU_YW_YHGL y left join DEZU_YW_SGGL s "
    "on s.OBJ_ID=y.YHGL_ID and s.SGLX='报装施工' order by y.YHGL_ID desc");

// Runs the query through the global CurDBAction and returns the first value, so the checks see
// what the app itself would read.
QVariant Scalar(const QString& sql, const SqlParams& params = {})
{
    return CurDBAction->Scalar(sql, params);
}

// The table name is pasted into the SQL, so this is only called with the fixed table names in this
// file.
int Count(const QString& table)
{
    return Scalar(QStringLiteral("select count(*) from ") + table).toInt();
}

// Every row a registration may write, with the key and number counters.
QStringList Footprint()
{
    // One line per table count, then the number counters and the discount application states.
    // Comparing two snapshots with QCOMPARE shows which line changed.
    QStringList lines;
    for (const QString& table : {QStringLiteral("DEZU_YW_YHGL"), QStringLiteral("DEZU_YW_SFJJ"),
                                 QStringLiteral("DEZU_YW_SFRECORD"), QStringLiteral("DEZU_YW_FPGL"),
                                 QStringLiteral("DEZU_YW_SGGL"), QStringLiteral("DEZU_YW_SGGL_YWCL")})
        lines << QString::number(Count(table));
    // The counter values are joined into one text, so a number taken from any flag shows as a
    // changed line even when no row count moves.
    lines << Scalar(QStringLiteral("select group_concat(Bh_flag || Ls_num) from Zq_Db_BhData")).toString();
    // Any discount application that changes state, for example from 1 to 2 when it is used,
    // changes this line.
    lines << Scalar(QStringLiteral("select group_concat(STATE) from DEZU_YW_YHUIGL")).toString();
    return lines;
}

// Fails with qFatal, which ends the whole test run, so a renamed widget stops the run here instead
// of crashing later on a null pointer.
template <typename T> T* Child(QWidget* parent, const QString& name)
{
    T* child = parent->findChild<T*>(name);
    if (!child)
        qFatal("no child %s", qPrintable(name));
    return child;
}

// The defaults make a registration that saves: a name, the area picked, 350 paid and an invoice
// number. Each test changes only the fields it is about.
struct Registration
{
    QString name = QStringLiteral("张三");
    QString address; // empty: the area's path
    bool pickArea = true;
    QString paid = QStringLiteral("350");
    QString invoiceNo = QStringLiteral("FP0001");
    qint64 discount = 0; // a discount application picked with "启用优惠"
};

} // namespace

// A Qt Test fixture. Qt Test runs init before and cleanup after each private slot, so no test sees
// another test's rows, windows or handlers.
class tst_installation : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void registrationSavesSubscriberNumberFeesAndInvoice();
    void numberTakenMeanwhileIsTold();
    void registrationRefused_data();
    void registrationRefused();
    void backAndForwardSeedsTheFeesAgain();
    void discountIsUsedOnce();
    void deleteApplication();
    void deleteApplicationWithoutFeeRecord();
    void deleteRefusedAfterApplication();
    void applicationUrgingAndAcceptance();
    void legacySubscriber();
    void areaTreeOfTheBusinessCore();

private:
    // Runs the registration dialog through its widgets; returns the dialog's last state seen.
    void Register(const Registration& r);
    // Fills the first page of the registration form: name, a fixed phone number, the address and,
    // when asked, the area node whose id is m_area.
    void Fill(Tfrm_UserDj* form, const Registration& r);
    // Opens the query and hands the DataSet to the app as its current list. The caller owns the
    // returned object and must keep it alive while the app uses it.
    std::unique_ptr<DataSet> List(const QString& sql);
    // Id of the area that init adds. It is used both as the area to pick in the tree and as the
    // parent for area nodes.
    qint64 m_area = 0;

    // The database, the operator and the app are destroyed in an explicit order in cleanup, not in
    // member order.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TZqCzy> m_czy;
    std::unique_ptr<TZqDezuSfApp> m_app;
};

void tst_installation::init()
{
    // The database comes first, because the login and AddArea write to it. The app is created
    // last, after the operator and the area exist.
    m_db = std::make_unique<TestDatabase>();
    m_czy = std::make_unique<TZqCzy>();
    QVERIFY(LogInAdministrator(*m_czy));
    m_area = AddArea(m_db->Db(), QStringLiteral("东街"));
    m_app = std::make_unique<TZqDezuSfApp>();
}

void tst_installation::cleanup()
{
    // The app goes first. CurCzy is then cleared before its operator object is freed, so the
    // global does not point at a destroyed object.
    m_app.reset();
    CurCzy = nullptr;
    m_czy.reset();
    m_db.reset();
    // Fails the test if a dialog or window opened during the test is still open.
    QVERIFY_NO_WINDOW_LEFT();
}

std::unique_ptr<DataSet> tst_installation::List(const QString& sql)
{
    std::unique_ptr<DataSet> list(m_db->Db().CreateDataSet());
    list->SetSQL(sql);
    list->Open();
    // The app is given the new list before the caller's old unique_ptr is replaced, as in
    // applicationUrgingAndAcceptance, so the app never holds only the list that is about to be
    // destroyed.
    m_app->SetZqQuery(list.get());
    return list;
}

void tst_installation::Register(const Registration& r)
{
    // The handler captures r by reference. It is removed after UserBzGl returns, so a later dialog
    // never runs it once r is gone.
    m_db->Messages().dialogHandler = [&](QDialog* d) {
        // The discount lookup opens only when the discount button was clicked. The handler selects
        // the row whose first column equals r.discount, if there is one.
        if (auto* lookup = qobject_cast<TfrmSerGen*>(d)) {
            TZqDBGrid* grid = lookup->Grid();
            bool offered = false;
            for (int row = 0; row < grid->model()->rowCount(); ++row)
                if (grid->model()->index(row, 0).data().toLongLong() == r.discount) {
                    grid->setCurrentIndex(grid->model()->index(row, 0));
                    offered = true;
                }
            // A discount the lookup does not offer cannot be chosen.
            (offered ? lookup->OkButton() : lookup->CancelButton())->click();
            // The lookup's result goes back to the code that opened it. On Cancel the registration
            // goes on without a discount.
            return lookup->result();
        }
        auto* form = qobject_cast<Tfrm_UserDj*>(d);
        // Any dialog other than the registration form is rejected unread.
        if (!form)
            return int(QDialog::Rejected);
        if (r.discount)
            form->DiscountButton()->click();
        Fill(form, r);
        form->NextButton()->click();
        // Page 1 is the fee page. Still being on page 0 means the first 下一步 was refused, for
        // example a missing name or area, so the dialog is closed through its exit button.
        if (form->Pages()->currentIndex() != 1) { // refused at 下一步
            form->ExitButton()->click();
            return form->result();
        }
        TFrameSf* fee = form->FeeFrame();
        fee->PaidEdit()->setText(r.paid);
        // setText does not emit editingFinished, so the signal is raised by hand, as a user
        // leaving the field would do, before the invoice fields are set.
        emit fee->PaidEdit()->editingFinished();
        // An empty invoice number unticks the invoice box.
        fee->InvoiceBox()->setChecked(!r.invoiceNo.isEmpty());
        fee->InvoiceNoEdit()->setText(r.invoiceNo);
        form->NextButton()->click(); // 保存[&S]
        // A refused save leaves the dialog open, so it is closed here. Both outcomes then return
        // the dialog's result.
        if (form->result() != QDialog::Accepted)
            form->ExitButton()->click();
        return form->result();
    };
    // Opens the registration dialog in add mode. The handler above drives it until it closes.
    m_app->UserBzGl(raAdd);
    m_db->Messages().dialogHandler = nullptr;
}

void tst_installation::Fill(Tfrm_UserDj* form, const Registration& r)
{
    TUserDjFields* f = form->Fields();
    Child<QLineEdit>(form, QStringLiteral("YH_NAMEW"))->setText(r.name);
    Child<QLineEdit>(form, QStringLiteral("LXDHW"))->setText(QStringLiteral("13800000000"));
    Child<QLineEdit>(form, QStringLiteral("BZDZW"))->setText(r.address);
    // Tests that clear pickArea leave the tree untouched, to check the refusal for a missing area.
    if (r.pickArea) {
        QTreeWidgetItem* node = nullptr;
        // Walks every node at every depth. If no node has m_area as its id, node stays null and
        // the click below carries a null item.
        for (QTreeWidgetItemIterator it(f->AreaTree); *it; ++it)
            if (TZqTree::NodeId(*it) == m_area)
                node = *it;
        f->AreaTree->setCurrentItem(node);
        // setCurrentItem does not emit itemClicked, so the click is emitted by hand to make the
        // form take the area as a user's click would.
        emit f->AreaTree->itemClicked(node, 0);
    }
}

void tst_installation::registrationSavesSubscriberNumberFeesAndInvoice()
{
    // A pending discount application with STATE 1. Since this registration picks no discount, it
    // must still be 1 at the end.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("insert into DEZU_YW_YHUIGL (YHUIGL_ID,STATE) values (1,1)")));
    auto list = List(kNewUsers);
    Register({});
    // On failure, the last message shown becomes the failure text.
    QVERIFY2(m_db->Messages().shown.isEmpty(), qPrintable(m_db->Messages().LastText()));

    // The list had no rows before the registration, so one row here shows that the app reopened it
    // after saving.
    QCOMPARE(list->RecordCount(), 1); // the list was reopened
    const qint64 user = list->Value(QStringLiteral("YHGL_ID")).toLongLong();
    CurDBAction->GetSerData(QStringLiteral("select * from DEZU_YW_YHGL where YHGL_ID=?"), {user});
    DataSet* row = CurDBAction->SerData();
    QCOMPARE(row->Value(QStringLiteral("STATE")).toInt(), -3);
    QCOMPARE(row->Value(QStringLiteral("YH_NAME")).toString(), QStringLiteral("张三"));
    QCOMPARE(row->Value(QStringLiteral("QYID_YHGL")).toLongLong(), m_area);
    QVERIFY(row->Value(QStringLiteral("BZDZ")).toString().endsWith(QStringLiteral("东街")));
    QCOMPARE(row->Value(QStringLiteral("YHLB")).toString(), QStringLiteral("一般户"));
    QCOMPARE(row->Value(QStringLiteral("BZCS")).toInt(), 1);
    // No outlet is in effect before the acceptance.
    QCOMPARE(row->Value(QStringLiteral("YXCS")).toString(), QStringLiteral("0"));
    QCOMPARE(row->Value(QStringLiteral("JBR")).toString(), m_czy->CzyName());
    QCOMPARE(row->Value(QStringLiteral("BZ_DATE")).toString(), QDate::currentDate().toString(Qt::ISODate));
    const QString number = row->Value(QStringLiteral("YH_NO")).toString();
    // The first subscriber number of a year is the four-digit year followed by 000001.
    QCOMPARE(number, QString::number(QDate::currentDate().year()) + QStringLiteral("000001"));

    // The fee record is found by subscriber and by the 报装 type, which sets registration fees apart
    // from other fees of the same subscriber.
    const qint64 record =
        Scalar(QStringLiteral("select SFRECORD_ID from DEZU_YW_SFRECORD where YHID_SFRECORD=? and "
                              "Yw_Type='报装'"),
               {user})
            .toLongLong();
    QVERIFY(record > 0);
    QCOMPARE(
        Scalar(QStringLiteral("select SFJE from DEZU_YW_SFRECORD where SFRECORD_ID=?"), {record}).toDouble(),
        350.0);
    // The items are sorted by XH_SFJJ in a subquery before they are joined, so the text lists 初装费
    // before 材料费 every time.
    QCOMPARE(
        Scalar(QStringLiteral("select group_concat(SFXM_SFJJ, ',') from (select SFXM_SFJJ from DEZU_YW_SFJJ "
                              "where SFID_SFJJ=? and YHID_SFJJ=? order by XH_SFJJ)"),
               {record, user})
            .toString(),
        QStringLiteral("初装费,材料费"));
    // The invoice is linked to the fee record through OBJ_ID, not to the subscriber.
    QCOMPARE(
        Scalar(QStringLiteral("select FP_NO from DEZU_YW_FPGL where OBJ_ID=? and OBJ_TYPE='报装'"), {record})
            .toString(),
        QStringLiteral("FP0001"));
    // No discount was chosen: the application stays as it was.
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_YHUIGL")).toInt(), 1);
}

void tst_installation::numberTakenMeanwhileIsTold()
{
    // The handler is set up without Register, because it must act between filling the form and the
    // first 下一步.
    auto list = List(kNewUsers);
    QString shown;
    QString otherNumber;
    m_db->Messages().dialogHandler = [&](QDialog* d) {
        auto* form = qobject_cast<Tfrm_UserDj*>(d);
        if (!form)
            return int(QDialog::Rejected);
        // The number the form offers is read before anything else happens, while it is still free.
        shown = form->Fields()->YH_NO->text();
        Fill(form, {});
        // Another workstation registers a subscriber meanwhile and takes the number shown.
        TRegistrationInput other;
        other.name = QStringLiteral("李四");
        other.address = QStringLiteral("北街1号");
        other.areaId = m_area;
        // Using the form's own NumberFlag makes the other registration draw from the same counter,
        // so it takes exactly the number the form shows.
        other.numberFlag = form->DataEntity()->NumberFlag;
        other.date = QDate::currentDate();
        other.legacy = true;
        otherNumber = TRegistration::Register(other).number;
        form->NextButton()->click();
        form->FeeFrame()->PaidEdit()->setText(QStringLiteral("350"));
        form->FeeFrame()->InvoiceNoEdit()->setText(QStringLiteral("FP0001"));
        form->NextButton()->click();
        if (form->result() != QDialog::Accepted)
            form->ExitButton()->click();
        return form->result();
    };
    m_app->UserBzGl(raAdd);
    m_db->Messages().dialogHandler = nullptr;
    QCOMPARE(otherNumber, shown);
    const QString stored =
        Scalar(QStringLiteral("select YH_NO from DEZU_YW_YHGL where YH_NAME='张三'")).toString();
    // The save still succeeds, with a new number, and the message names both the number that was
    // lost and the one that was stored.
    QVERIFY(!stored.isEmpty() && stored != shown);
    QCOMPARE(m_db->Messages().LastText(),
             QStringLiteral("保存成功。编号〖%1〗已被其他工作站使用，本次保存的编号为〖%2〗。")
                 .arg(shown, stored));
}

// Each row breaks one rule: an empty name, no area picked, an address equal to the 东街8号 row
// inserted by the test, or 100 paid against 350 due, which leaves 250.00 in the message.
void tst_installation::registrationRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("pickArea");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing name") << QString() << true << QStringLiteral("东街1号") << QStringLiteral("350")
                                  << QStringLiteral("对不起，【用户名称】不能为空！");
    QTest::newRow("missing area") << QStringLiteral("张三") << false << QStringLiteral("东街1号")
                                  << QStringLiteral("350") << QStringLiteral("请选择正确的区域资料！");
    QTest::newRow("duplicate address")
        << QStringLiteral("张三") << true << QStringLiteral("东街8号") << QStringLiteral("350")
        << QStringLiteral("对不起，已存在〖东街8号〗的资料!");
    QTest::newRow("fees not paid in full")
        << QStringLiteral("张三") << true << QStringLiteral("东街1号") << QStringLiteral("100")
        << QStringLiteral("实收金额不足，还差 250.00 元！");
}

// A refused registration leaves no subscriber, number, item, fee record or invoice behind.
void tst_installation::registrationRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, pickArea);
    QFETCH(QString, address);
    QFETCH(QString, paid);
    QFETCH(QString, message);
    // The existing row is written before the snapshot, so it is part of the baseline. It is the
    // duplicate that the "duplicate address" row runs into.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral(
        "insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,BZDZ,STATE) values (900,'OLD','东街8号',1)")));
    auto list = List(kNewUsers);
    const QStringList before = Footprint();
    Registration r;
    r.name = name;
    r.pickArea = pickArea;
    r.address = address;
    r.paid = paid;
    Register(r);
    QCOMPARE(m_db->Messages().LastText(), message);
    // Equal snapshots show that no row count and no number counter changed.
    QCOMPARE(Footprint(), before);
}

void tst_installation::backAndForwardSeedsTheFeesAgain()
{
    auto list = List(kNewUsers);
    int itemsAfterBack = -1;
    QString caption;
    bool priorEnabled = true;
    int page = -1;
    // The first 下一步 turns the same button into the save button. 上一步 then returns to page 0 and
    // disables itself.
    m_db->Messages().dialogHandler = [&](QDialog* d) {
        auto* form = qobject_cast<Tfrm_UserDj*>(d);
        Fill(form, Registration());
        form->NextButton()->click();
        caption = form->NextButton()->text();
        form->PriorButton()->click();
        priorEnabled = form->PriorButton()->isEnabled();
        page = form->Pages()->currentIndex();
        // Changing the subscriber type after going back has to reseed the fee items when the fee
        // page is shown again.
        form->Fields()->YHLB->setCurrentText(QStringLiteral("单位户"));
        form->NextButton()->click();
        // Receivable in fen: 45000 fen is 450.00, 400 for 初装费 plus 50 for 材料费 of 单位户.
        itemsAfterBack = form->FeeFrame()->Result().receivable.Fen();
        // The dialog is left through exit, so nothing is saved, and the table count of 0 below
        // shows that.
        form->ExitButton()->click();
        return form->result();
    };
    m_app->UserBzGl(raAdd);
    QCOMPARE(caption, QStringLiteral("保存[&S]"));
    QVERIFY(!priorEnabled);
    QCOMPARE(page, 0);
    QCOMPARE(itemsAfterBack, 45000); // 初装费 400 + 材料费 50 of 单位户
    QCOMPARE(Count(QStringLiteral("DEZU_YW_YHGL")), 0);
}

void tst_installation::discountIsUsedOnce()
{
    // Two pending applications, so the test can show that only the chosen one, id 2, is used.
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("insert into DEZU_YW_YHUIGL (YHUIGL_ID,STATE) values (1,1),(2,1)")));
    auto list = List(kNewUsers);
    Registration r;
    r.discount = 2;
    Register(r);
    const qint64 user = Scalar(QStringLiteral("select YHGL_ID from DEZU_YW_YHGL")).toLongLong();
    QCOMPARE(
        Scalar(QStringLiteral("select STATE || ':' || YHID_YHUIGL from DEZU_YW_YHUIGL where YHUIGL_ID=2"))
            .toString(),
        QStringLiteral("2:%1").arg(user));
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_YHUIGL where YHUIGL_ID=1")).toInt(), 1);

    // The same application is no longer offered to a second subscriber; that registration goes on
    // without it.
    Registration again;
    again.discount = 2;
    // The second registration gets its own address and invoice number, so neither clashes with the
    // first one's. With the default empty address both would get the area's path.
    again.address = QStringLiteral("东街9号");
    again.invoiceNo = QStringLiteral("FP0002");
    Register(again);
    // No message at all: the lookup does not offer application 2 any more, so the handler clicks
    // Cancel and the registration saves without a discount.
    QVERIFY2(m_db->Messages().shown.isEmpty(), qPrintable(m_db->Messages().LastText()));
    QCOMPARE(Count(QStringLiteral("DEZU_YW_YHGL")), 2);
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_YHUIGL where YHUIGL_ID=1")).toInt(), 1);
    // Application 2 stays linked to the first subscriber.
    QCOMPARE(Scalar(QStringLiteral("select YHID_YHUIGL from DEZU_YW_YHUIGL where YHUIGL_ID=2")).toLongLong(),
             user);
}

void tst_installation::deleteApplication()
{
    auto list = List(kNewUsers);
    Register({});
    Registration other;
    other.name = QStringLiteral("李四");
    other.address = QStringLiteral("东街2号");
    other.invoiceNo = QStringLiteral("FP0002");
    Register(other);
    QCOMPARE(list->RecordCount(), 2);
    // Two fee items per registration: 初装费 and 材料费.
    QCOMPARE(Count(QStringLiteral("DEZU_YW_SFJJ")), 4);
    // The list shows the newest first: 李四.
    QCOMPARE(list->Value(QStringLiteral("YH_NAME")).toString(), QStringLiteral("李四"));
    const qint64 kept =
        Scalar(QStringLiteral("select YHGL_ID from DEZU_YW_YHGL where YH_NAME='张三'")).toLongLong();

    // Answering No to the confirmation leaves both subscribers and all their items in place.
    m_db->Messages().answers = {QMessageBox::No};
    m_app->UserBzGl(raDelete);
    QCOMPARE(Count(QStringLiteral("DEZU_YW_YHGL")), 2);
    QCOMPARE(Count(QStringLiteral("DEZU_YW_SFJJ")), 4);

    m_db->Messages().answers = {QMessageBox::Yes};
    // Yes deletes the list's current row, 李四. 张三's subscriber row and its two items remain.
    m_app->UserBzGl(raDelete);
    QCOMPARE(Scalar(QStringLiteral("select group_concat(YHGL_ID) from DEZU_YW_YHGL")).toLongLong(), kept);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFJJ where YHID_SFJJ=?"), {kept}).toInt(),
             2);
    QCOMPARE(Count(QStringLiteral("DEZU_YW_SFJJ")), 2);
    QCOMPARE(Count(QStringLiteral("DEZU_YW_SFRECORD")), 1);
    // The cancelled registration's printed invoice stays, voided by the clerk.
    QCOMPARE(
        Scalar(QStringLiteral("select group_concat(FP_NO || ':' || YX_FLAG || ':' || coalesce(ZF_JBR,'')) "
                              "from (select * from DEZU_YW_FPGL order by FP_NO)"))
            .toString(),
        QStringLiteral("FP0001:1:,FP0002:0:admin"));
}

void tst_installation::deleteApplicationWithoutFeeRecord()
{
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,STATE) values (7,'A7',-3)")));
    // A fee record of another type for the same subscriber. Deleting the registration must leave
    // it alone.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral(
        "insert into DEZU_YW_SFRECORD (SFRECORD_ID,YHID_SFRECORD,Yw_Type) values (1,7,'收取维护费')")));
    auto list = List(kNewUsers);
    m_db->Messages().answers = {QMessageBox::Yes};
    m_app->UserBzGl(raDelete);
    QCOMPARE(Count(QStringLiteral("DEZU_YW_YHGL")), 0);
    QCOMPARE(Count(QStringLiteral("DEZU_YW_SFRECORD")), 1); // not a registration fee
}

void tst_installation::deleteRefusedAfterApplication()
{
    // STATE -2 is what a subscriber gets once installation has been applied for, as
    // applicationUrgingAndAcceptance shows.
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,STATE) values (7,'A7',-2)")));
    // kNewUsers would hide a STATE -2 row, so the list is unfiltered to make it the current row.
    auto list = List(QStringLiteral("select * from V_DEZU_YW_YHGL"));
    m_db->Messages().answers = {QMessageBox::Yes};
    m_app->UserBzGl(raDelete);
    QCOMPARE(Count(QStringLiteral("DEZU_YW_YHGL")), 1);
    QCOMPARE(m_db->Messages().LastText(), QStringLiteral("该用户已经申请报装施工，不能取消申请！"));
}

void tst_installation::applicationUrgingAndAcceptance()
{
    auto list = List(kNewUsers);
    Register({});
    const qint64 user = Scalar(QStringLiteral("select YHGL_ID from DEZU_YW_YHGL")).toLongLong();
    // The order list is needed because the application, urging and acceptance actions work on its
    // current row.
    list = List(kOrders);
    auto& seam = m_db->Messages();

    // Application.
    QString shownName, sglx, sqr;
    // The application dialog shows the subscriber's name and fills in the order type and the
    // applicant. The test reads those, adds a remark and saves.
    seam.dialogHandler = [&](QDialog* d) {
        auto* form = qobject_cast<Tfrm_BzsgSq*>(d);
        shownName = form->Shown(QStringLiteral("YH_NAME"));
        sglx = form->SGLX->text();
        sqr = form->SQR->text();
        form->SQ_REMARK->setPlainText(QStringLiteral("尽快安装"));
        form->SaveButton()->click();
        return form->result();
    };
    m_app->BzsgSq(raAdd);
    QCOMPARE(shownName, QStringLiteral("张三"));
    QCOMPARE(sglx, QStringLiteral("报装施工"));
    QCOMPARE(sqr, m_czy->CzyName());
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_YHGL")).toInt(), -2);
    CurDBAction->GetSerData(QStringLiteral("select * from DEZU_YW_SGGL"));
    QCOMPARE(CurDBAction->SerData()->RecordCount(), 1);
    QCOMPARE(CurDBAction->SerData()->Value(QStringLiteral("STATE")).toInt(), 0);
    QCOMPARE(CurDBAction->SerData()->Value(QStringLiteral("OBJ_ID")).toLongLong(), user);
    QCOMPARE(CurDBAction->SerData()->Value(QStringLiteral("SGLX")).toString(), QStringLiteral("报装施工"));
    QVERIFY(
        CurDBAction->SerData()->Value(QStringLiteral("SG_NO")).toString().startsWith(QStringLiteral("SG")));
    // The order id is kept so the later checks look at this order's own STATE.
    const qint64 order = CurDBAction->SerData()->Value(QStringLiteral("SGGL_ID")).toLongLong();

    // A second application of the same subscriber is refused before a dialog opens.
    seam.dialogsShown.clear();
    m_app->BzsgSq(raAdd);
    QVERIFY(seam.dialogsShown.isEmpty());
    QCOMPARE(seam.LastText(), QStringLiteral("该用户已经申请过报装施工，不能重复申请！"));
    QCOMPARE(Count(QStringLiteral("DEZU_YW_SGGL")), 1);

    // Urging: the remark is required; twice writes two notes and the order keeps its step.
    auto urge = [&](const QString& remark) {
        // remark is captured by copy because the handler stays installed after urge returns.
        seam.dialogHandler = [&, remark](QDialog* d) {
            auto* form = qobject_cast<Tfrm_BzsgCb*>(d);
            form->YW_REMARK->setPlainText(remark);
            form->SaveButton()->click();
            // An empty remark is refused and the dialog stays open, so it is closed through its
            // exit button to end BzsgCb.
            if (form->result() != QDialog::Accepted)
                form->ExitButton()->click();
            return form->result();
        };
        m_app->BzsgCb(raAdd);
    };
    seam.shown.clear();
    urge(QString());
    // Exactly one message, naming the remark field, and no note written.
    QCOMPARE(seam.shown.size(), 1);
    QVERIFY(seam.LastText().contains(QStringLiteral("附加说明")));
    QCOMPARE(Count(QStringLiteral("DEZU_YW_SGGL_YWCL")), 0);
    urge(QStringLiteral("请尽快"));
    urge(QStringLiteral("再催"));
    QCOMPARE(Count(QStringLiteral("DEZU_YW_SGGL_YWCL")), 2);
    // Urging writes notes only. The order's STATE stays 0.
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_SGGL where SGGL_ID=?"), {order}).toInt(), 0);
    QCOMPARE(Scalar(QStringLiteral("select group_concat(YWLX) from DEZU_YW_SGGL_YWCL")).toString(),
             QStringLiteral("报装施工催办,报装施工催办"));

    // Acceptance, even of an order never dispatched, makes the subscriber active.
    auto accept = [&] {
        // The handler picks a person in the acceptance dialog's YWJBR combo box by text and saves.
        seam.dialogHandler = [&](QDialog* d) {
            auto* form = qobject_cast<Tfrm_BzsgYs*>(d);
            qobject_cast<QComboBox*>(form->YWJBR)->setCurrentText(QStringLiteral("王工"));
            form->SaveButton()->click();
            return form->result();
        };
        m_app->BzsgYs(raAdd);
    };
    accept();
    // Accepting sets the order to STATE 3 and the subscriber to STATE 1, with its one outlet now
    // in effect, 1/1.
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_SGGL where SGGL_ID=?"), {order}).toInt(), 3);
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_YHGL")).toInt(), 1);
    QCOMPARE(Scalar(QStringLiteral("select BZCS || '/' || YXCS from DEZU_YW_YHGL")).toString(),
             QStringLiteral("1/1"));
    QCOMPARE(
        Scalar(QStringLiteral("select YWJBR from DEZU_YW_SGGL_YWCL where YWLX='报装施工验收'")).toString(),
        QStringLiteral("王工"));
    // The order keeps its acceptance as the order dialog's acceptance page does.
    QCOMPARE(Scalar(QStringLiteral("select YSR || '|' || YS_DATE from DEZU_YW_SGGL where SGGL_ID=?"), {order})
                 .toString(),
             QStringLiteral("王工|") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

    // Neither a second acceptance nor an urging reopens an accepted order.
    seam.dialogsShown.clear();
    accept();
    QCOMPARE(seam.LastText(), QStringLiteral("该报装施工已经验收，不能重复验收！"));
    urge(QStringLiteral("晚了"));
    QCOMPARE(seam.LastText(), QStringLiteral("该报装施工已经验收，不能催办！"));
    QVERIFY(seam.dialogsShown.isEmpty());
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_SGGL where SGGL_ID=?"), {order}).toInt(), 3);
    // Three notes: two urgings and one acceptance. The refused second acceptance and the refused
    // urging after it wrote nothing.
    QCOMPARE(Count(QStringLiteral("DEZU_YW_SGGL_YWCL")), 3);
}

void tst_installation::legacySubscriber()
{
    auto list = List(QStringLiteral("select * from V_DEZU_YW_YHGL order by YHGL_ID desc"));
    bool focusOnArea = false;
    bool dateEditable = false;
    m_db->Messages().dialogHandler = [&](QDialog* d) {
        // The same handler runs for both saves of the single legacy dialog. The first save has no
        // area picked.
        auto* form = qobject_cast<Tfrm_UserOld*>(d);
        TUserDjFields* f = form->Fields();
        dateEditable = f->BZ_DATE->isEnabled();
        f->YH_NAME->setText(QStringLiteral("老用户"));
        f->BZDZ->setText(QStringLiteral("西街3号"));
        f->BZ_DATE->SetDate(QDate(2001, 5, 6));
        f->BZCS->setValue(3);
        form->SaveButton()->click();
        // Right after the refused save, focus must be on the area field. Any of the three ways of
        // seeing focus counts, since the dialog is not shown as an active window.
        focusOnArea =
            f->Area->hasFocus() || QApplication::focusWidget() == f->Area || form->focusWidget() == f->Area;
        // The first child of the first top-level node is taken as the area that init added.
        QTreeWidgetItem* node = f->AreaTree->topLevelItem(0)->child(0);
        f->AreaTree->setCurrentItem(node);
        emit f->AreaTree->itemClicked(node, 0);
        form->SaveButton()->click();
        return form->result();
    };
    m_app->UserDj_Old(raAdd);
    QVERIFY(focusOnArea);
    QVERIFY(dateEditable);
    // The first message is the refusal from the first save. The second save closes the dialog.
    QCOMPARE(m_db->Messages().shown.first().text, QStringLiteral("请选择正确的区域资料！"));
    CurDBAction->GetSerData(QStringLiteral("select * from DEZU_YW_YHGL"));
    DataSet* row = CurDBAction->SerData();
    QCOMPARE(row->RecordCount(), 1);
    QCOMPARE(row->Value(QStringLiteral("STATE")).toInt(), 1);
    // A legacy registration keeps the date typed in instead of today.
    QCOMPARE(row->Value(QStringLiteral("BZ_DATE")).toString(), QStringLiteral("2001-05-06"));
    QCOMPARE(row->Value(QStringLiteral("BZDZ")).toString(), QStringLiteral("西街3号"));
    QCOMPARE(row->Value(QStringLiteral("BZCS")).toInt(), 3);
    QCOMPARE(row->Value(QStringLiteral("YXCS")).toInt(), 3); // active at once: every outlet in effect
    QVERIFY(!row->Value(QStringLiteral("YH_NO")).toString().isEmpty());
    // A legacy registration writes no fee record.
    QCOMPARE(Count(QStringLiteral("DEZU_YW_SFRECORD")), 0);
}

void tst_installation::areaTreeOfTheBusinessCore()
{
    // A bare tree widget is filled from the AREA tree data: one root with the area from init as
    // its only child.
    QTreeWidget view;
    TZqTvTree tree;
    tree.SetZqTvTreeType(QStringLiteral("AREA"));
    tree.SetZqTvTmp(&view);
    tree.GetTreeData();
    QCOMPARE(view.topLevelItemCount(), 1);
    QCOMPARE(view.topLevelItem(0)->childCount(), 1);
    bool businessDialog = false;
    // Checks that adding a node opens the business dialog class, then names the node and saves.
    m_db->Messages().dialogHandler = [&](QDialog* d) {
        businessDialog = qobject_cast<TfrmTv_Add*>(d) != nullptr;
        d->findChild<QLineEdit*>(QStringLiteral("NoteNameW"))->setText(QStringLiteral("西街"));
        d->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
        return d->result();
    };
    // Adds a child under the area from init. The new node must be stored with TreeFlag AREA.
    QVERIFY(tree.ExcetTvItem(QString::number(m_area), QString(), QStringLiteral("ADD")));
    QVERIFY(businessDialog);
    QCOMPARE(Scalar(QStringLiteral("select TreeFlag from DEZU_Jb_Tree where NoteName='西街' and ParentId=?"),
                    {m_area})
                 .toString(),
             QStringLiteral("AREA"));

    // The same name again under the same area: the dialog says so and stays open.
    bool stayedOpen = false;
    // The second save with the same name is refused and the dialog is still open. The handler then
    // rejects it itself so that ExcetTvItem returns.
    m_db->Messages().dialogHandler = [&](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("NoteNameW"))->setText(QStringLiteral("西街"));
        d->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
        stayedOpen = d->result() != QDialog::Accepted;
        return int(QDialog::Rejected);
    };
    QVERIFY(!tree.ExcetTvItem(QString::number(m_area), QString(), QStringLiteral("ADD")));
    QVERIFY(stayedOpen);
    QCOMPARE(m_db->Messages().LastText(), QStringLiteral("对不起，同一上级下已存在〖西街〗！"));
    m_db->Messages().dialogHandler = nullptr;

    // An area with a subscriber in it is not deleted, and nobody is asked.
    QVERIFY_SQL(m_db->Db().Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,QYID_YHGL,STATE) values (900,'U900',?,1)"),
        {m_area}));
    // The 西街 child is removed so that only the subscriber can block the delete, and the tree is
    // reloaded to match.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("delete from DEZU_Jb_Tree where ParentId=?"), {m_area}));
    tree.GetTreeData();
    // Messages are cleared so that a count of one below shows that only the refusal appeared and
    // no confirmation was asked first.
    m_db->Messages().Clear();
    QVERIFY(!tree.DelTvItem(QString::number(m_area)));
    QCOMPARE(m_db->Messages().LastText(), QStringLiteral("对不起，该区域下有1个用户，不能删除！"));
    QCOMPARE(m_db->Messages().shown.size(), 1);
    // The area row is still there.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_Jb_Tree where MeId=?"), {m_area}).toInt(), 1);
}

// Provides main, which creates the QApplication and runs every private slot with init and cleanup
// around each.
QTEST_MAIN(tst_installation)
#include "tst_installation.moc"
