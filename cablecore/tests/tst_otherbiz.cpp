/*
 * Every test starts from a new TestDatabase holding one subscriber, id 1 "A1", with STATE 1 and
 * balance YE 20, plus a logged-in administrator. Records of each TQtywRecords kind are written
 * with key 7 by AddRecord, which builds its insert from the table description TQtywRecords::Of
 * gives: table, key, and optional subscriber and amount columns. List opens a DataSet on that
 * table and hands it to m_app, so the component works on its current row. Dialogs are answered
 * through the seam's dialogHandler and questions through its answers list. Results are read back
 * with SQL through Balance, State and Approvals rather than from the forms.
 */
#include "CableTestSession.h"
#include "DataSet.h"
#include "TCommonWordMemo.h"
#include "TDBAction.h"
#include "TQtywRecords.h"
#include "TRegistration.h"
#include "TZqCzy.h"
#include "TZqDBGrid.h"
#include "TZqDezuArea.h"
#include "TZqDezuJbzl.h"
#include "TZqDezuQtyw.h"
#include "TZqDezuSfApp.h"
#include "TZqDezuSpyw.h"
#include "TZqDezuYwAction.h"
#include "TestDatabase.h"
#include "TestRefusal.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmSerGen.h"
#include "TfrmSpgl.h"
#include "TfrmYulb_Add.h"
#include "TfrmZhSp.h"
#include "Tfrm_Qtyw.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

using Kind = TQtywRecords::Kind;

QVariant Scalar(const QString& sql, const SqlParams& params = {})
{
    return CurDBAction->Scalar(sql, params);
}

// One record of the kind for subscriber 1, in the state, with the amount.
void AddRecord(Kind kind, int state, const QString& amount)
{
    // The columns come from the kind's description, so one helper serves tables with or without
    // subscriber and amount columns. The key is always 7, and the subscriber, when there is a
    // column for it, is always 1.
    const TQtywRecords::Table& t = TQtywRecords::Of(kind);
    QString columns = t.key + QStringLiteral(",STATE");
    SqlParams values{7, state};
    if (!t.userColumn.isEmpty()) {
        columns += u',' + t.userColumn;
        values << 1;
    }
    if (!t.amountColumn.isEmpty()) {
        columns += u',' + t.amountColumn;
        values << amount;
    }
    // One placeholder per value, e.g. key, STATE, subscriber and amount give "?,?,?,?".
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    QVERIFY_SQL(CurDBAction->Run(
        QStringLiteral("insert into %1 (%2) values (%3)").arg(t.table, columns, marks.join(u',')), values));
}

QString Balance()
{
    // The balance is formatted with two decimals so the tests compare text rather than doubles,
    // e.g. 4.5 becomes "4.50".
    return QStringLiteral("%1").arg(
        Scalar(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=1")).toDouble(), 0, 'f', 2);
}

int State(Kind kind)
{
    // A missing record reads as -9. No row in this file uses -9 as a state, so a deleted record is
    // told apart from every state.
    return int(TQtywRecords::State(kind, 7).value_or(TRecordState(-9)));
}

int Approvals()
{
    return Scalar(QStringLiteral("select count(*) from DEZU_YW_SPGL")).toInt();
}

} // namespace

// Other business: approval and its effect on state and balance, records that can no longer
// change once approved, the discount's life through registration and its cancellation, the
// generic approval, subscriber categories in use and the area tree.
class tst_otherbiz : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void approval_data();
    void approval();
    void refundAboveTheBalanceAtTheSave();
    void approvedRecordsDoNotChange_data();
    void approvedRecordsDoNotChange();
    void prepaymentDialogRefusesBadInput_data();
    void prepaymentDialogRefusesBadInput();
    void strandedBalanceTypedByNumber_data();
    void strandedBalanceTypedByNumber();
    void applicantTakenByNumber_data();
    void applicantTakenByNumber();
    void discountLifeCycle();
    void genericApproval_data();
    void genericApproval();
    void categoryInUseIsNotDeleted();
    void categoryNameIsUnique();
    void areaTree();

private:
    // The caller owns the returned DataSet and must keep it alive while m_app works on it.
    std::unique_ptr<DataSet> List(Kind kind);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TZqCzy> m_czy;
    std::unique_ptr<TZqDezuQtyw> m_app;
};

void tst_otherbiz::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_czy = std::make_unique<TZqCzy>();
    QVERIFY(LogInAdministrator(*m_czy));
    // Subscriber 1's YE of 20 is the base for every balance expectation below.
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,YHLB,STATE,YE) values "
                                      "(1,'A1','张三','一般户',1,20)")));
    m_app = std::make_unique<TZqDezuQtyw>();
}

void tst_otherbiz::cleanup()
{
    m_app.reset();
    // CurCzy is cleared before m_czy is destroyed, so the global never points at a freed operator.
    CurCzy = nullptr;
    m_czy.reset();
    m_db.reset();
    QVERIFY_NO_WINDOW_LEFT();
}

std::unique_ptr<DataSet> tst_otherbiz::List(Kind kind)
{
    // The DataSet comes from the test database's connection and is owned by the unique_ptr from
    // here on.
    std::unique_ptr<DataSet> list(m_db->Db().CreateDataSet());
    list->SetSQL(QStringLiteral("select * from ") + TQtywRecords::Of(kind).table);
    list->Open();
    // m_app works on this list's current row and re-reads it after changes.
    m_app->SetZqQuery(list.get());
    return list;
}

void tst_otherbiz::approval_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("stateAfter");
    QTest::addColumn<QString>("balanceAfter");
    QTest::addColumn<QString>("message");
    const QString none;
    // Starting from a balance of 20, a prepayment of 30 gives 50.00 and a refund of 15.5 gives
    // 4.50. A discount and a special fee leave the balance alone.
    QTest::newRow("discount") << int(Kind::Yhui) << 0 << none << true << 1 << "20.00" << none;
    QTest::newRow("prepayment credits") << int(Kind::Ysk) << 0 << "30" << true << 1 << "50.00" << none;
    QTest::newRow("special fee") << int(Kind::Tzf) << 0 << "15" << true << 1 << "20.00" << none;
    QTest::newRow("refund debits") << int(Kind::Tk) << 0 << "15.5" << true << 1 << "4.50" << none;
    QTest::newRow("refund of the whole balance") << int(Kind::Tk) << 0 << "20" << true << 1 << "0.00" << none;
    // A refund above the balance is refused before the form opens. The message states both amounts
    // with two decimals, and the state stays 0.
    QTest::newRow("refund above the balance") << int(Kind::Tk) << 0 << "25" << true << 0 << "20.00"
                                              << "退款金额25.00元超过用户余额20.00元，不能审核！";
    // Records already at state 1, or a discount at 2, are refused as approved. A cancelled form
    // leaves state 0 and writes no approval row.
    QTest::newRow("approved once") << int(Kind::Ysk) << 1 << "30" << true << 1 << "20.00"
                                   << "对不起，该资料已审核！";
    QTest::newRow("used discount") << int(Kind::Yhui) << 2 << none << true << 2 << "20.00"
                                   << "对不起，该资料已审核！";
    QTest::newRow("cancelled") << int(Kind::Ysk) << 0 << "30" << false << 0 << "20.00" << none;
}

void tst_otherbiz::approval()
{
    QFETCH(int, kind);
    QFETCH(int, state);
    QFETCH(QString, amount);
    QFETCH(bool, confirm);
    QFETCH(int, stateAfter);
    QFETCH(QString, balanceAfter);
    QFETCH(QString, message);
    const auto k = static_cast<Kind>(kind);
    AddRecord(k, state, amount);
    auto list = List(k);
    int dialogs = 0;
    // The handler counts forms, so the test can tell a refusal made before the form (0 forms) from
    // an approval shown once (1).
    m_db->Messages().dialogHandler = [&](QDialog* d) {
        ++dialogs;
        auto* form = qobject_cast<TfrmSpgl*>(d);
        form->ApproverBox()->setEditText(QStringLiteral("王经理"));
        form->OpinionEdit()->setPlainText(QStringLiteral("同意"));
        (confirm ? form->SaveButton() : form->CancelButton())->click();
        return form->result();
    };
    const TQtywRecords::Table& t = TQtywRecords::Of(k);
    // The approval object name, table and key column all come from the kind's description.
    m_app->Sh_App(t.spObj, t.table, t.key);
    QCOMPARE(m_db->Messages().LastText(), message);
    // Every refusal in the data comes before the form, so a row with a message expects no form at
    // all.
    QCOMPARE(dialogs, message.isEmpty() ? 1 : 0);
    QCOMPARE(State(k), stateAfter);
    QCOMPARE(Balance(), balanceAfter);
    // An approval row exists only when the form was saved and nothing refused it.
    const bool approved = confirm && message.isEmpty();
    QCOMPARE(Approvals(), approved ? 1 : 0);
    if (approved)
        QCOMPARE(Scalar(QStringLiteral("select SP_OBJ || ':' || OBJ_ID || ':' || SPR from DEZU_YW_SPGL"))
                     .toString(),
                 t.spObj + QStringLiteral(":7:王经理"));
    // The list was read again and stays on the record.
    QCOMPARE(list->Value(t.key).toInt(), 7);
}

// The balance is read again in the approval's transaction: a refund that the balance no longer
// covers when the approval is saved leaves no approval row and no state change.
void tst_otherbiz::refundAboveTheBalanceAtTheSave()
{
    // A balance of 20 covers the 15 refund when Sh_Tk first checks it, so the form opens.
    AddRecord(Kind::Tk, 0, QStringLiteral("15"));
    auto list = List(Kind::Tk);
    m_db->Messages().dialogHandler = [&](QDialog* d) {
        auto* form = qobject_cast<TfrmSpgl*>(d);
        // YE drops to 10 while the form is open, between the first check and the save. The save is
        // then expected to refuse with 10.00 in the message.
        m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set YE=10 where YHGL_ID=1"));
        form->ApproverBox()->setEditText(QStringLiteral("王经理"));
        form->OpinionEdit()->setPlainText(QStringLiteral("同意"));
        form->SaveButton()->click();
        return form->result();
    };
    m_app->Sh_Tk();
    QCOMPARE(m_db->Messages().LastText(), QStringLiteral("退款金额15.00元超过用户余额10.00元，不能审核！"));
    QCOMPARE(State(Kind::Tk), 0);
    QCOMPARE(Balance(), QStringLiteral("10.00"));
    QCOMPARE(Approvals(), 0);
}

void tst_otherbiz::approvedRecordsDoNotChange_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("message");
    // Edit and delete are refused at state 1, and edit is refused for a discount at state 2. Only
    // a recorded refund at state 0 reaches the delete question.
    QTest::newRow("edit approved prepayment")
        << int(Kind::Ysk) << 1 << int(raEdit) << QStringLiteral("该资料已审核，不能修改！");
    QTest::newRow("delete approved refund")
        << int(Kind::Tk) << 1 << int(raDelete) << QStringLiteral("该资料已审核，不能删除！");
    QTest::newRow("delete approved special fee")
        << int(Kind::Tzf) << 1 << int(raDelete) << QStringLiteral("该资料已审核，不能删除！");
    QTest::newRow("edit used discount")
        << int(Kind::Yhui) << 2 << int(raEdit) << QStringLiteral("该优惠申请已经使用，不能修改！");
    QTest::newRow("delete recorded refund")
        << int(Kind::Tk) << 0 << int(raDelete) << QStringLiteral("您是否确定删除该退款资料?");
}

void tst_otherbiz::approvedRecordsDoNotChange()
{
    QFETCH(int, kind);
    QFETCH(int, state);
    QFETCH(int, action);
    QFETCH(QString, message);
    const auto k = static_cast<Kind>(kind);
    AddRecord(k, state, QStringLiteral("10"));
    auto list = List(k);
    // Yes answers the delete question, so the state-0 refund is removed. The refused cases never
    // ask.
    m_db->Messages().answers = {QMessageBox::Yes};
    // Any dialog would be rejected, but the check below expects none to open.
    m_db->Messages().dialogHandler = [](QDialog*) { return int(QDialog::Rejected); };
    // Each kind has its own entry point, and the default case serves Tk.
    switch (k) {
    case Kind::Yhui:
        m_app->YhuiGl(TFormRunAction(action));
        break;
    case Kind::Ysk:
        m_app->YskGl(TFormRunAction(action));
        break;
    case Kind::Tzf:
        m_app->TzfGl(TFormRunAction(action));
        break;
    default:
        m_app->TkGl(TFormRunAction(action));
        break;
    }
    QCOMPARE(m_db->Messages().LastText(), message);
    QCOMPARE(m_db->Messages().dialogsShown.size(), 0);
    // Only the recorded one is deleted, after the question.
    QCOMPARE(TQtywRecords::State(k, 7).has_value(), state != 0);
}

void tst_otherbiz::prepaymentDialogRefusesBadInput_data()
{
    QTest::addColumn<bool>("pick");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    // The amount checks cover empty, not a number, not above 0 and more than two decimals. "1e1"
    // is expected to fail as not a number, so exponent notation is not accepted. A missing
    // subscriber has its own message, and a valid 30 saves silently.
    QTest::newRow("empty amount") << true << ""
                                  << "对不起，【预收款金额】不能为空！";
    QTest::newRow("not a number") << true << "3O"
                                  << "对不起，【预收款金额】必须为数值！";
    QTest::newRow("negative") << true << "-5"
                              << "对不起，【预收款金额】必须大于0！";
    QTest::newRow("zero") << true << "0"
                          << "对不起，【预收款金额】必须大于0！";
    QTest::newRow("three decimals") << true << "30.005"
                                    << "对不起，【预收款金额】最多两位小数！";
    QTest::newRow("exponent") << true << "1e1"
                              << "对不起，【预收款金额】必须为数值！";
    QTest::newRow("no subscriber") << false << "30"
                                   << "请选择正确的用户资料！";
    QTest::newRow("saved") << true << "30"
                           << "";
}

void tst_otherbiz::prepaymentDialogRefusesBadInput()
{
    QFETCH(bool, pick);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    auto list = List(Kind::Ysk);
    QString number;
    // The handler serves both the prepayment form and the subscriber lookup it opens. The lookup
    // is handled first because form is null for it.
    m_db->Messages().dialogHandler = [&](QDialog* d) {
        auto* form = qobject_cast<Tfrm_Yskgl*>(d);
        // FindButton opens TfrmSerGen as a nested dialog, which comes back into this same handler.
        // The lookup takes the first row.
        if (auto* lookup = qobject_cast<TfrmSerGen*>(d)) { // the one active subscriber
            lookup->Grid()->setCurrentIndex(lookup->Grid()->model()->index(0, 0));
            lookup->OkButton()->click();
            return lookup->result();
        }
        if (pick)
            form->FindButton()->click();
        form->findChild<QComboBox*>(QStringLiteral("YSKLXW"))->setEditText(QStringLiteral("维护费预收"));
        form->findChild<QLineEdit*>(QStringLiteral("YSKJEW"))->setText(amount);
        form->SaveButton()->click();
        // The number is read after save so the stored YSKBH can be compared with what the form
        // showed.
        number = form->findChild<QLineEdit*>(QStringLiteral("YSKBHW"))->text();
        // A refused save keeps the form open. ExitButton closes it, so the handler returns a
        // rejected result.
        if (form->result() != QDialog::Accepted)
            form->ExitButton()->click();
        return form->result();
    };
    m_app->YskGl(raAdd);
    QCOMPARE(m_db->Messages().LastText(), message);
    const int rows = Scalar(QStringLiteral("select count(*) from DEZU_YW_YSKGL")).toInt();
    QCOMPARE(rows, message.isEmpty() ? 1 : 0);
    if (message.isEmpty()) {
        // The stored row joins the shown number, subscriber 1, amount 30, STATE 0 and the
        // operator's name as JBR.
        QCOMPARE(Scalar(QStringLiteral(
                            "select YSKBH || ':' || YHID_YSKGL || ':' || YSKJE || ':' || STATE || ':' || "
                            "JBR from DEZU_YW_YSKGL"))
                     .toString(),
                 number + QStringLiteral(":1:30:0:") + m_czy->CzyName());
        // The number is expected to start with YS followed by today's date as yyyyMMdd.
        QVERIFY(number.startsWith(QStringLiteral("YS") +
                                  QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
        // The list is re-read and shows the new record.
        QCOMPARE(list->RecordCount(), 1);
    }
}

void tst_otherbiz::strandedBalanceTypedByNumber_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("refund") << int(Kind::Tk) << "";
    QTest::newRow("prepayment") << int(Kind::Ysk) << "请选择正确的用户资料！";
}

// A disconnected subscriber with 33.00 left, typed by number: a refund takes him, a
// prepayment does not.
void tst_otherbiz::strandedBalanceTypedByNumber()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    // Subscriber 2 has STATE 5 and YE 33, which is the amount typed below.
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,YHLB,STATE,YE) values "
                                      "(2,'A2','李四','一般户',5,33)")));
    const TQtywRecords::Table& table = TQtywRecords::Of(Kind(kind));
    auto list = List(Kind(kind));
    m_db->Messages().dialogHandler = [&](QDialog* d) {
        auto* form = qobject_cast<TfrmQtywBase*>(d);
        auto* number = form->findChild<QLineEdit*>(QStringLiteral("YH_NOW"));
        number->setText(QStringLiteral("A2"));
        // Return in YH_NOW looks the subscriber up by number instead of through the lookup dialog.
        QTest::keyClick(number, Qt::Key_Return);
        // Only the form with a YSKLXW combo gets a type; findChild returns null on the others.
        if (auto* type = form->findChild<QComboBox*>(QStringLiteral("YSKLXW")))
            type->setEditText(QStringLiteral("维护费预收"));
        // The amount field's name is the amount column plus "W", following the same naming as
        // YH_NOW and SQRW.
        form->findChild<QLineEdit*>(table.amountColumn + QStringLiteral("W"))->setText(QStringLiteral("33"));
        form->SaveButton()->click();
        if (form->result() != QDialog::Accepted)
            form->ExitButton()->click();
        return form->result();
    };
    if (Kind(kind) == Kind::Tk)
        m_app->TkGl(raAdd);
    else
        m_app->YskGl(raAdd);
    QCOMPARE(m_db->Messages().LastText(), message);
    // Records are counted for subscriber 2 through the kind's subscriber column, e.g. 1 for a
    // refund and 0 for a prepayment.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from %1 where %2=2").arg(table.table, table.userColumn))
                 .toInt(),
             message.isEmpty() ? 1 : 0);
}

void tst_otherbiz::applicantTakenByNumber_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("special fee") << int(Kind::Tzf);
    QTest::newRow("network inspection") << int(Kind::Wlxc);
    QTest::newRow("refund") << int(Kind::Tk);
}

// The subscriber typed by number and Return applies, as one picked with 查询 does.
void tst_otherbiz::applicantTakenByNumber()
{
    QFETCH(int, kind);
    const TQtywRecords::Table& table = TQtywRecords::Of(Kind(kind));
    auto list = List(Kind(kind));
    QString applicant;
    // The form is shown and driven with real mouse and key events, so focus and Return handling
    // run as they would for a user.
    m_db->Messages().dialogHandler = [&](QDialog* d) {
        auto* form = qobject_cast<TfrmQtywBase*>(d);
        form->show();
        auto* number = form->findChild<QLineEdit*>(QStringLiteral("YH_NOW"));
        QTest::mouseClick(number, Qt::LeftButton);
        QTest::keyClicks(number, QStringLiteral("A1"));
        QTest::keyClick(number, Qt::Key_Return);
        // SQRW is read right after Return, before save, to show that the lookup filled the
        // applicant's name.
        applicant = form->findChild<QLineEdit*>(QStringLiteral("SQRW"))->text();
        // Kinds without an amount column skip the amount field.
        if (!table.amountColumn.isEmpty()) {
            auto* amount = form->findChild<QLineEdit*>(table.amountColumn + QStringLiteral("W"));
            QTest::mouseClick(amount, Qt::LeftButton);
            QTest::keyClicks(amount, QStringLiteral("10"));
        }
        QTest::mouseClick(form->SaveButton(), Qt::LeftButton);
        if (form->result() != QDialog::Accepted)
            form->ExitButton()->click();
        return form->result();
    };
    if (Kind(kind) == Kind::Tzf)
        m_app->TzfGl(raAdd);
    else if (Kind(kind) == Kind::Wlxc)
        m_app->WlxcGl(raAdd);
    else
        m_app->TkGl(raAdd);
    QVERIFY2(m_db->Messages().shown.isEmpty(), qPrintable(m_db->Messages().LastText()));
    QCOMPARE(applicant, QStringLiteral("张三"));
    // The stored applicant and subscriber are expected to read "张三:1", taken from subscriber 1.
    QCOMPARE(Scalar(QStringLiteral("select SQR || ':' || %1 from %2").arg(table.userColumn, table.table))
                 .toString(),
             QStringLiteral("张三:1"));
}

// Only an approved, unused discount is taken by a registration; cancelling that registration
// gives it back with the subscriber and its fees gone, all in one transaction.
void tst_otherbiz::discountLifeCycle()
{
    // Discount 1 is at STATE 0 and discount 2 at STATE 1. Subscriber 5 is at -3.
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("insert into DEZU_YW_YHUIGL (YHUIGL_ID,STATE) values (1,0),(2,1)")));
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,STATE) values (5,'A5',-3)")));
    // UpdateYhuisqWc takes the discount id, then the subscriber id. Only the state-1 discount is
    // taken, and only once: afterwards discount 2 is at 2 with subscriber 5, and a second use for
    // subscriber 1 fails.
    QVERIFY(!TZqDezuYwAction::UpdateYhuisqWc(QStringLiteral("1"), QStringLiteral("5"))); // not approved
    QVERIFY(TZqDezuYwAction::UpdateYhuisqWc(QStringLiteral("2"), QStringLiteral("5")));
    QVERIFY(!TZqDezuYwAction::UpdateYhuisqWc(QStringLiteral("2"), QStringLiteral("1"))); // used
    QCOMPARE(Scalar(QStringLiteral("select group_concat(STATE || ':' || YHID_YHUIGL) from DEZU_YW_YHUIGL"))
                 .toString(),
             QStringLiteral("0:0,2:5"));
    // The fee record 3 and its DEZU_YW_SFJJ row belong to subscriber 5, and cancellation is
    // expected to remove both.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral(
        "insert into DEZU_YW_SFRECORD (SFRECORD_ID,YHID_SFRECORD,Yw_Type,SFJE) values (3,5,'报装',100)")));
    QVERIFY_SQL(m_db->Db().Run(
        QStringLiteral("insert into DEZU_YW_SFJJ (SFJJ_ID,SFID_SFJJ,YHID_SFJJ) values (4,3,5)")));

    // A registration sent to construction meanwhile is not cancelled; nothing changes.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set STATE=-2 where YHGL_ID=5")));
    // RefusalOf returns the refusal text of the call, or an empty string when there is none. At
    // STATE -2 the cancel is refused.
    QCOMPARE(RefusalOf([] { TRegistration::Cancel(5, QStringLiteral("admin")); }),
             QStringLiteral("该用户已经申请报装施工，不能取消申请！"));
    // After the refusal the discount is still used and the fee rows remain.
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_YHUIGL where YHUIGL_ID=2")).toInt(), 2);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFJJ")).toInt(), 1);

    // Back at -3 the cancel goes through. Discount 2 returns to STATE 1 with subscriber 0, and the
    // subscriber, fee record and DEZU_YW_SFJJ row are gone.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set STATE=-3 where YHGL_ID=5")));
    QCOMPARE(RefusalOf([] { TRegistration::Cancel(5, QStringLiteral("admin")); }), QString());
    QCOMPARE(Scalar(QStringLiteral("select group_concat(STATE || ':' || YHID_YHUIGL) from DEZU_YW_YHUIGL"))
                 .toString(),
             QStringLiteral("0:0,1:0"));
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_YHGL where YHGL_ID=5")).toInt(), 0);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD")).toInt(), 0);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFJJ")).toInt(), 0);
}

void tst_otherbiz::genericApproval_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("state");
    // The table and column are handed to the state update. Values that are not plain identifiers
    // are expected to fail the whole save, leaving no approval row and BuyPlan 3 at 0.
    QTest::newRow("approval only") << QString() << QString() << 1 << 0;
    QTest::newRow("with the purchase application's state") << "DEZU_QC_BUYPLAN"
                                                           << "BuyPlan_ID" << 1 << 1;
    QTest::newRow("table that is no plain name") << "DEZU_QC_BUYPLAN set STATE=9;--"
                                                 << "BuyPlan_ID" << 0 << 0;
    QTest::newRow("column that is no plain name") << "DEZU_QC_BUYPLAN"
                                                  << "BuyPlan_ID or 1=1" << 0 << 0;
}

void tst_otherbiz::genericApproval()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, rows);
    QFETCH(int, state);
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("insert into DEZU_QC_BUYPLAN (BuyPlan_ID,STATE) values (3,0),(4,0)")));
    QString title;
    m_db->Messages().dialogHandler = [&title](QDialog* d) {
        auto* form = qobject_cast<TfrmZhSp*>(d);
        title = form->windowTitle();
        form->findChild<QPlainTextEdit*>(QStringLiteral("SPYJW"))->setPlainText(QStringLiteral("同意采购"));
        // The form is saved and, if the save failed, exited, so it closes either way.
        form->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
        if (form->result() != QDialog::Accepted)
            form->findChild<QPushButton*>(QStringLiteral("btnExit"))->click();
        return form->result();
    };
    TZqDezuSpyw spyw;
    // ExectSpgl records only the approval. The other call also sets STATE to "1" on the row of
    // table whose column equals 3.
    if (table.isEmpty())
        spyw.ExectSpgl(QStringLiteral("采购申请"), QStringLiteral("3"));
    else
        spyw.ExectSpglWithUpdateState(QStringLiteral("采购申请"), QStringLiteral("3"), table, column,
                                      QStringLiteral("1"));
    QCOMPARE(title, QStringLiteral("审批管理"));
    QCOMPARE(Approvals(), rows);
    // States are read in id order, e.g. "1,0" when only row 3 was set.
    QCOMPARE(
        Scalar(QStringLiteral("select group_concat(STATE) from (select STATE from DEZU_QC_BUYPLAN order by "
                              "BuyPlan_ID)"))
            .toString(),
        QStringLiteral("%1,0").arg(state));
    if (rows == 0)
        QVERIFY(m_db->Messages().LastText().startsWith(QStringLiteral("对不起,数据保存失败!")));
}

void tst_otherbiz::categoryInUseIsNotDeleted()
{
    std::unique_ptr<DataSet> list(m_db->Db().CreateDataSet());
    // The list holds only the category 一般户, which subscriber 1 belongs to.
    list->SetSQL(QStringLiteral("select * from DEZU_JB_YHLBGL where YHLB=?"), {QStringLiteral("一般户")});
    list->Open();
    TZqDezuJbzl jbzl;
    jbzl.SetZqQuery(list.get());
    m_db->Messages().answers = {QMessageBox::Yes};
    // The first refusal is for the subscriber in the category. Once that subscriber moves, the
    // category's fee standards block the delete. After those are removed, the delete goes through.
    jbzl.Jbzl_Yhlb(raDelete);
    QCOMPARE(m_db->Messages().LastText(), QStringLiteral("已有用户属于用户类别〖一般户〗，不能删除！"));

    // The installed categories all have fee standards.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update DEZU_YW_YHGL set YHLB='单位户'")));
    // answers is refilled before each attempt so every delete question gets Yes.
    m_db->Messages().answers = {QMessageBox::Yes};
    jbzl.Jbzl_Yhlb(raDelete);
    QCOMPARE(m_db->Messages().LastText(), QStringLiteral("用户类别〖一般户〗已设有收费标准，不能删除！"));
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_JB_YHLBGL where YHLB='一般户'")).toInt(), 1);

    // The category's fee-group rows are removed by the YHLBGL_ID read from the list.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("delete from DEZU_JB_YWSFFZGL where YHLBID_FZ=?"),
                               {list->Value(QStringLiteral("YHLBGL_ID"))}));
    m_db->Messages().answers = {QMessageBox::Yes};
    jbzl.Jbzl_Yhlb(raDelete);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_JB_YHLBGL where YHLB='一般户'")).toInt(), 0);
}

void tst_otherbiz::categoryNameIsUnique()
{
    std::unique_ptr<DataSet> list(m_db->Db().CreateDataSet());
    list->SetSQL(QStringLiteral("select * from DEZU_JB_YHLBGL"));
    list->Open();
    const int before = list->RecordCount();
    TZqDezuJbzl jbzl;
    jbzl.SetZqQuery(list.get());
    QString name;
    m_db->Messages().dialogHandler = [&](QDialog* d) {
        auto* form = qobject_cast<TfrmYulb_Add*>(d);
        form->YHLB->setText(name);
        // Save and CloseForm are called directly rather than through buttons.
        form->Save();
        if (form->result() != QDialog::Accepted)
            form->CloseForm();
        return form->result();
    };
    // " 一般户 " is expected to clash with the existing category, and "  " to count as empty, so
    // names are trimmed before they are checked.
    for (const auto& [typed, message] :
         {std::pair{QStringLiteral(" 一般户 "), QStringLiteral("对不起，已存在〖一般户〗的资料!")},
          std::pair{QStringLiteral("  "), QStringLiteral("对不起，【用户类别】不能为空！")}}) {
        name = typed;
        jbzl.Jbzl_Yhlb(raAdd);
        QCOMPARE(m_db->Messages().LastText(), message);
        // Refused adds leave the list unchanged.
        QCOMPARE(list->RecordCount(), before);
    }
    // " 学校 " saves as "学校" with IS_USE 1 and adds one row to the list.
    name = QStringLiteral(" 学校 ");
    jbzl.Jbzl_Yhlb(raAdd);
    // The two messages are the refusals from the loop, so the valid add showed none.
    QCOMPARE(m_db->Messages().shown.size(), 2); // only the two refusals above
    QCOMPARE(list->RecordCount(), before + 1);
    QCOMPARE(Scalar(QStringLiteral("select IS_USE from DEZU_JB_YHLBGL where YHLB='学校'")).toInt(), 1);
}

// The area component shows the rows that hang from the top level; a node whose parent is
// missing does not appear, and nothing selected reads "0".
void tst_otherbiz::areaTree()
{
    // Node 20 hangs from 1 and 21 from 20, while 30 hangs from 99, which does not exist. The
    // single top item is expected to be "本市", with 东区 below it.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("insert into Jb_AreaTree (meid,ParentId,NoteName) values "
                                              "(20,1,'东区'),(21,20,'东街'),(30,99,'无上级')")));
    QTreeWidget view;
    TZqDezuArea area;
    // The component fills the given view.
    area.SetZqTvArea(&view);
    area.GetAreaData();
    QCOMPARE(view.topLevelItemCount(), 1);
    QTreeWidgetItem* root = view.topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("本市"));
    QCOMPARE(root->child(0)->text(0), QStringLiteral("东区"));
    QCOMPARE(root->child(0)->child(0)->text(0), QStringLiteral("东街"));
    QCOMPARE(area.GetTvId(), QStringLiteral("0"));
    view.setCurrentItem(root->child(0)->child(0));
    // Selecting 东街 makes GetTvId return its meid, 21.
    QCOMPARE(area.GetTvId(), QStringLiteral("21"));
}

QTEST_MAIN(tst_otherbiz)
#include "tst_otherbiz.moc"
