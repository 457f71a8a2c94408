/*
 * Drives the operator, role, rights and log screens end to end against a fresh test database for
 * each test. Each test replaces the database's message seam handler with a lambda that types into
 * and clicks the modal dialogs the code under test opens; the lambda records what it saw into
 * locals for later asserts. The tests then check rows directly with Count and check logins through
 * TZqCzy. init builds the database, installs m_czy as the global CurCzy, seeds three rights and
 * logs in as admin. cleanup takes these down in the reverse order and requires that no window is
 * left open.
 */
#include "DataSet.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TOperatorAdmin.h"
#include "TPasswordHash.h"
#include "TRefusal.h"
#include "TRightsCatalogue.h"
#include "TZqCzy.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmCzyMain.h"
#include "TfrmCzyPwGl.h"
#include "TfrmRoleMain.h"
#include "TfrmSoftLog.h"
#include "UserEvents.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// Login password of the seeded admin account; init logs in with it, and
// lastAdministratorAndOwnRights checks that the stored hash still verifies against it after
// admin's role is edited.
const QString kAdminPassword = QStringLiteral("907140");

// Looks up a named child widget and logs the miss instead of failing, so the caller gets null when
// a dialog lacks the expected control.
template <typename T> T* child(QWidget* parent, const QString& name)
{
    T* widget = parent->findChild<T*>(name);
    if (!widget)
        qWarning() << "no widget" << name << "in" << parent->objectName();
    return widget;
}

void typeInto(QWidget* parent, const QString& name, const QString& text)
{
    UserEvents::TypeInto(parent, name, text);
}

void click(QWidget* parent, const QString& name)
{
    UserEvents::ClickButton(parent, name);
}

void pick(QComboBox* combo, const QString& text)
{
    QVERIFY2(UserEvents::PickWithKeys(combo, text), qPrintable(text));
}

// Ticks the named entries in the rights checklist "clbRights" that the role and operator editors
// share.
void tick(QWidget* dialog, const QStringList& names)
{
    QVERIFY(UserEvents::Tick(child<QListWidget>(dialog, QStringLiteral("clbRights")), names));
}

} // namespace

// Every slot runs between init and cleanup, so each test starts with only the seeded admin, the
// three seeded rights and a logged-in administrator.
class TestOperators : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void passwordChange_data();
    void passwordChange();
    void administratorAddsRoleAndOperator();
    void editorsOpenOnlyForAdministrators();
    void rightsCatalogueRefusesEmptyAndDuplicateRights_data();
    void rightsCatalogueRefusesEmptyAndDuplicateRights();
    void lastAdministratorAndOwnRights();
    void namesUniqueInDatabase();
    void logViewerFilterAndPurge();

private:
    // Helpers that write straight to the tables, bypassing the dialogs and TOperatorAdmin checks,
    // each returning the id it took from GetTbId.
    int AddOperator(const QString& name, const QString& password, int role);
    int AddRight(const QString& group, const QString& title, const QString& code);
    int Count(const QString& sql, const QVariantList& params = {});

    // The database must outlive m_czy; cleanup resets them in that order.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TZqCzy> m_czy;
    // SN_CZY of the seeded admin, read in init.
    int m_admin = 0;
};

void TestOperators::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_czy = std::make_unique<TZqCzy>();
    // CurCzy is the global the code under test reads for the current operator, so it must point at
    // m_czy before InitZqxt and Login run.
    CurCzy = m_czy.get();
    m_czy->InitZqxt();
    // Count is used here to read a single id, not a count: Scalar returns the first column of the
    // first row.
    m_admin = Count(QStringLiteral("select SN_CZY from ZQ_SYS_CZY where CZYNAME='admin'"));
    // Two rights share one group and one stands alone; later tests grant the first two to a role
    // and expect the third (SJBF) to come back ungranted as -1.
    AddRight(QStringLiteral("业务"), QStringLiteral("用户管理"), QStringLiteral("YHGL"));
    AddRight(QStringLiteral("业务"), QStringLiteral("收费管理"), QStringLiteral("SFGL"));
    AddRight(QStringLiteral("系统"), QStringLiteral("数据备份"), QStringLiteral("SJBF"));
    QVERIFY(m_czy->Login(QStringLiteral("admin"), kAdminPassword));
}

void TestOperators::cleanup()
{
    // Dialogs closed with deleteLater are only destroyed once deferred deletes are processed, so
    // this flush must come before the no-window check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Cleared before m_czy is destroyed so the global never points at a freed object.
    CurCzy = nullptr;
    m_czy.reset();
    m_db.reset();
    QVERIFY_NO_WINDOW_LEFT();
}

int TestOperators::AddOperator(const QString& name, const QString& password, int role)
{
    // The next free SN_CZY comes from GetTbId rather than from the insert, so the caller knows the
    // id it wrote.
    const int sn = m_db->Db().GetTbId(QStringLiteral("ZQ_SYS_CZY"), QStringLiteral("SN_CZY")).toInt();
    m_db->Db().ExecuteSQL(
        QStringLiteral("insert into ZQ_SYS_CZY (SN_CZY, ZQXTFLAG, CZYNAME, CZYPASSWORD, CZYCLASS) "
                       "values (?,'ZQ',?,?,?)"),
        {sn, name, TPasswordHash::Hash(password), role});
    return sn;
}

int TestOperators::AddRight(const QString& group, const QString& title, const QString& code)
{
    const int sn = m_db->Db().GetTbId(QStringLiteral("ZQ_SYS_QX"), QStringLiteral("SN_QX")).toInt();
    m_db->Db().ExecuteSQL(
        QStringLiteral("insert into ZQ_SYS_QX (SN_QX, ZQXTFLAG, QXTYPE, QXMC, QX_FLAG, QXCZ, QxJb) "
                       "values (?,'ZQ',?,?,?,1,2)"),
        {sn, group, title, code});
    return sn;
}

// Converts the first value of the query to int, so it serves both for count(*) and for reading one
// id.
int TestOperators::Count(const QString& sql, const QVariantList& params)
{
    return m_db->Db().Scalar(sql, params).toInt();
}

void TestOperators::passwordChange_data()
{
    QTest::addColumn<QString>("oldPw");
    QTest::addColumn<QString>("newPw");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("changed");
    QTest::newRow("empty old") << ""
                               << "n1"
                               << "n1"
                               << "对不起，请输入旧密码！" << false;
    QTest::newRow("wrong old") << "zs999"
                               << "n1"
                               << "n1"
                               << "对不起，旧密码错误，请重新输入！" << false;
    QTest::newRow("empty new") << "zs123"
                               << ""
                               << ""
                               << "对不起，请输入新密码！" << false;
    QTest::newRow("blank new") << "zs123"
                               << "   "
                               << "   "
                               << "对不起，请输入新密码！" << false;
    QTest::newRow("empty confirm") << "zs123"
                                   << "n1"
                                   << ""
                                   << "对不起，请确认新密码！" << false;
    QTest::newRow("mismatch") << "zs123"
                              << "n1"
                              << "n2"
                              << "对不起，新密码与确认新密码不相同！" << false;
    QTest::newRow("good") << "zs123"
                          << "n1"
                          << "n1"
                          << "您已成功修改了新密码！" << true;
    // Blanks around the old password are accepted, as in the good row, while a new password of
    // only blanks is refused like an empty one.
    QTest::newRow("old with blanks") << " zs123 "
                                     << "n1"
                                     << "n1"
                                     << "您已成功修改了新密码！" << true;
}

void TestOperators::passwordChange()
{
    QFETCH(QString, oldPw);
    QFETCH(QString, newPw);
    QFETCH(QString, confirm);
    QFETCH(QString, message);
    QFETCH(bool, changed);
    AddOperator(QStringLiteral("张三"), QStringLiteral("zs123"), 2);
    QVERIFY(m_czy->Login(QStringLiteral("张三"), QStringLiteral("zs123")));
    auto& seam = m_db->Messages();
    seam.Clear();
    // One prepared Yes answer for any question box the change asks.
    seam.answers << QMessageBox::Yes;
    seam.dialogHandler = [&](QDialog* dialog) {
        dialog->show();
        typeInto(dialog, QStringLiteral("edOld"), oldPw);
        typeInto(dialog, QStringLiteral("edNew"), newPw);
        typeInto(dialog, QStringLiteral("edConfirm"), confirm);
        // If Save left the dialog open or not accepted (every refusal row), Cancel closes it, so
        // ChangePassWord always returns and the result is read from the last message.
        click(dialog, QStringLiteral("btnSave"));
        if (dialog->isVisible() || dialog->result() != QDialog::Accepted)
            click(dialog, QStringLiteral("btnCancel"));
        return dialog->result();
    };
    m_czy->ChangePassWord();
    QCOMPARE(seam.dialogsShown, QStringList{QStringLiteral("操作员密码管理")});
    QCOMPARE(seam.LastText(), message);

    // The stored form is a hash, never the password.
    QCOMPARE(
        Count(QStringLiteral("select count(*) from ZQ_SYS_CZY where CZYPASSWORD in (?,?)"), {newPw, oldPw}),
        0);
    // A separate TZqCzy logs in from the stored rows alone, so the check does not depend on state
    // cached in m_czy. For the good row, n1 must log in and zs123 must not; for the refused rows
    // it is the other way round.
    TZqCzy other;
    other.InitZqxt();
    QCOMPARE(other.Login(QStringLiteral("张三"), QStringLiteral("n1")), changed);
    QCOMPARE(other.Login(QStringLiteral("张三"), QStringLiteral("zs123")), !changed);
}

void TestOperators::administratorAddsRoleAndOperator()
{
    auto& seam = m_db->Messages();
    // The role with two rights.
    seam.dialogHandler = [&](QDialog* dialog) {
        dialog->show();
        // The same handler serves the list window and the editor that btnAdd opens from inside it,
        // told apart by objectName. The editor saves before the list exits.
        if (dialog->objectName() == QStringLiteral("frmRoleMain")) {
            click(dialog, QStringLiteral("btnAdd"));
            click(dialog, QStringLiteral("btnExit"));
        } else {
            typeInto(dialog, QStringLiteral("edRoleName"), QStringLiteral("收费员"));
            tick(dialog, {QStringLiteral("用户管理"), QStringLiteral("收费管理")});
            click(dialog, QStringLiteral("btnSave"));
        }
        return dialog->result();
    };
    m_czy->RoleManager();
    const int roleId = Count(QStringLiteral("select ROLE_ID from ZQS_APP_ROLE where ROLE_NAME='收费员'"));
    QVERIFY(roleId > 0);
    // Exactly the two ticked rights are stored for the new role.
    QCOMPARE(Count(QStringLiteral("select count(*) from ZQS_APP_ROLE_RIGHT where ROLEID=?"), {roleId}), 2);

    // The operator in that role: choosing the role ticks its rights.
    QStringList levels;
    bool adding = true;
    seam.dialogHandler = [&](QDialog* dialog) {
        dialog->show();
        if (dialog->objectName() == QStringLiteral("frmCzyMain")) {
            // Collects "name:role" from the first two grid columns on every opening of the
            // operator list, so the second opening shows how roles are named.
            if (auto* list = child<QTableWidget>(dialog, QStringLiteral("dgList"))) {
                for (int row = 0; row < list->rowCount(); ++row)
                    levels << list->item(row, 0)->text() + u':' + list->item(row, 1)->text();
            }
            if (adding)
                click(dialog, QStringLiteral("btnAdd"));
            click(dialog, QStringLiteral("btnExit"));
        } else {
            typeInto(dialog, QStringLiteral("edCzyName"), QStringLiteral("李四"));
            // The rights for the operator are never ticked here; picking the role is expected to
            // fill them.
            pick(child<QComboBox>(dialog, QStringLiteral("cbRole")), QStringLiteral("收费员"));
            typeInto(dialog, QStringLiteral("edPassword"), QStringLiteral("ls1"));
            typeInto(dialog, QStringLiteral("edConfirm"), QStringLiteral("ls1"));
            click(dialog, QStringLiteral("btnSave"));
        }
        return dialog->result();
    };
    m_czy->CzyManager();
    QCOMPARE(Count(QStringLiteral("select CZYCLASS from ZQ_SYS_CZY where CZYNAME='李四'")), roleId);
    // The list names each operator's role, not its number.
    adding = false;
    levels.clear();
    m_czy->CzyManager();
    QVERIFY2(levels.contains(QStringLiteral("李四:收费员")), qPrintable(levels.join(u' ')));
    QVERIFY2(levels.contains(QStringLiteral("admin:系统管理员")), qPrintable(levels.join(u' ')));

    // The role he carries is not deleted; the refusal says how many carry it.
    seam.Clear();
    seam.answers << QMessageBox::Yes;
    // Deleting a role that one operator still carries must be refused, with the row still in the
    // grid and its two rights still stored.
    seam.dialogHandler = UserEvents::Handler([](UserEvents& ui) {
        QVERIFY2(ui.ClickRow(QStringLiteral("dgList"), QStringLiteral("收费员")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("删除(&D)")), ui.Why());
        QVERIFY2(ui.RowShownNow(QStringLiteral("dgList"), QStringLiteral("收费员")) >= 0, ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("退出(&C)")), ui.Why());
    });
    m_czy->RoleManager();
    QVERIFY2(seam.LastText().contains(QStringLiteral("该角色下还有1个操作员，不能删除")),
             qPrintable(seam.LastText()));
    QCOMPARE(Count(QStringLiteral("select count(*) from ZQS_APP_ROLE_RIGHT where ROLEID=?"), {roleId}), 2);

    // The rights are his at his login.
    QVERIFY(m_czy->Login(QStringLiteral("李四"), QStringLiteral("ls1")));
    QCOMPARE(m_czy->CzyClass(), roleId);
    // GetQxCz returns 1 for a granted right and -1 for one not granted. The lowercase "yhgl" still
    // finds YHGL, so the code lookup ignores case.
    QCOMPARE(m_czy->GetQxCz(QStringLiteral("yhgl")), qint16(1));
    QCOMPARE(m_czy->GetQxCz(QStringLiteral("SFGL")), qint16(1));
    QCOMPARE(m_czy->GetQxCz(QStringLiteral("SJBF")), qint16(-1));
}

void TestOperators::editorsOpenOnlyForAdministrators()
{
    AddOperator(QStringLiteral("张三"), QStringLiteral("zs123"), 2);
    QVERIFY(m_czy->Login(QStringLiteral("张三"), QStringLiteral("zs123")));
    auto& seam = m_db->Messages();
    seam.Clear();
    // Each of the three managers, opened by a non-administrator, shows one refusal message and
    // opens no dialog: three messages, zero dialogs, the last being NoRightText.
    m_czy->CzyManager();
    m_czy->RoleManager();
    m_czy->QxManager();
    QVERIFY(seam.dialogsShown.isEmpty());
    QCOMPARE(seam.shown.size(), 3);
    QCOMPARE(seam.LastText(), TOperatorAdmin::NoRightText());

    // The save checks again: a window opened before losing the right writes nothing.
    TRoleRecord role;
    role.RoleName = QStringLiteral("新角色");
    // SaveRole repeats the administrator check itself, so the call fails even though no editor was
    // opened.
    QVERIFY(!TOperatorAdmin::SaveRole(role, true).ok);
    QCOMPARE(Count(QStringLiteral("select count(*) from ZQS_APP_ROLE where ROLE_NAME='新角色'")), 0);
}

void TestOperators::rightsCatalogueRefusesEmptyAndDuplicateRights_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("empty name") << QStringLiteral("  ") << QStringLiteral("NEWQX")
                                << QStringLiteral("权限名称不能为空");
    QTest::newRow("empty code") << QStringLiteral("新权限") << QString()
                                << QStringLiteral("权限标识不能为空");
    // The code is given with blanks and in lower case but still clashes with SJBF; the refusal
    // quotes it trimmed.
    QTest::newRow("code of another right") << QStringLiteral("新权限") << QStringLiteral(" sjbf ")
                                           << QStringLiteral("已经存在相同的权限标识〖sjbf〗");
}

void TestOperators::rightsCatalogueRefusesEmptyAndDuplicateRights()
{
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(QString, refusal);
    TRightRecord existing;
    existing.Group = QStringLiteral("系统");
    existing.Name = QStringLiteral("数据恢复");
    existing.Code = QStringLiteral("SJHF");
    existing.SnQx = TRightsCatalogue::Save(existing);
    // Row count taken after the valid save, so a refused save must leave it unchanged.
    const int rights = Count(QStringLiteral("select count(*) from ZQ_SYS_QX"));
    TRightRecord record = existing;
    // SnQx 0 makes the copy a new right rather than an edit of the existing one.
    record.SnQx = 0;
    record.Name = name;
    record.Code = code;
    try {
        TRightsCatalogue::Save(record);
        QFAIL("saved");
    } catch (const TRefusal& e) {
        QVERIFY2(e.Message().contains(refusal), qPrintable(e.Message()));
    }
    QCOMPARE(Count(QStringLiteral("select count(*) from ZQ_SYS_QX")), rights);
    // The database holds the rule too.
    QVERIFY_THROWS_EXCEPTION(TDbError,
                             CurDBAction->Run(QStringLiteral("insert into ZQ_SYS_QX (SN_QX, ZQXTFLAG, "
                                                             "QX_FLAG) values (9999, 'ZQ', 'sjbf')")));
    // Saving the right under its own code is no duplicate.
    QCOMPARE(TRightsCatalogue::Save(existing), existing.SnQx);
}

void TestOperators::lastAdministratorAndOwnRights()
{
    // admin is the only administrator.
    TAdminResult result = TOperatorAdmin::DeleteOperator(m_admin);
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("对不起，不能删除最后一个系统管理员！"));

    // An administrator cannot change his own role or rights.
    TOperatorRecord self;
    self.Sn_Czy = m_admin;
    self.CzyName = QStringLiteral("admin");
    self.CzyClass = 2;
    // A class of 2 would demote the logged-in admin, and a non-empty rights list would change his
    // own rights; both are refused.
    QVERIFY(!TOperatorAdmin::SaveOperator(self, false).ok);
    self.CzyClass = 0;
    self.Rights = {1};
    QVERIFY(!TOperatorAdmin::SaveOperator(self, false).ok);

    // A second administrator may strip admin; then he is the last one.
    const int second = AddOperator(QStringLiteral("王五"), QStringLiteral("ww1"), 0);
    QVERIFY(m_czy->Login(QStringLiteral("王五"), QStringLiteral("ww1")));
    TOperatorRecord strip;
    strip.Sn_Czy = m_admin;
    strip.CzyName = QStringLiteral("admin");
    strip.CzyClass = 2;
    QVERIFY(TOperatorAdmin::SaveOperator(strip, false).ok);
    QCOMPARE(TOperatorAdmin::AdministratorCount(), 1);
    result = TOperatorAdmin::DeleteOperator(second);
    QVERIFY(!result.ok);
    QCOMPARE(Count(QStringLiteral("select count(*) from ZQ_SYS_CZY where SN_CZY=?"), {second}), 1);
    // The stripped one keeps his password: edit without typing one.
    QVERIFY(TPasswordHash::Verify(
                kAdminPassword,
                m_db->Db()
                    .Scalar(QStringLiteral("select CZYPASSWORD from ZQ_SYS_CZY where SN_CZY=?"), {m_admin})
                    .toString())
                .ok);
}

void TestOperators::namesUniqueInDatabase()
{
    // The constraint holds whatever the letter case, also for writes that bypass the dialog.
    QVERIFY(m_db->Db().ExecuteSQL(QStringLiteral("insert into ZQ_SYS_CZY (SN_CZY, ZQXTFLAG, CZYNAME) "
                                                 "values (999, 'ZQ', 'ADMIN')"),
                                  {}, true) < 0);
    QVERIFY(m_db->Db().ExecuteSQL(QStringLiteral("insert into ZQS_APP_ROLE (ROLE_ID, SYS_FLAG, ROLE_NAME) "
                                                 "values (999, 'ZQ', '系统管理员')"),
                                  {}, true) < 0);
    TOperatorRecord twin;
    // The name is trimmed before the duplicate check, so the refusal quotes "Admin" without
    // blanks.
    twin.CzyName = QStringLiteral(" Admin ");
    twin.Password = twin.Confirm = QStringLiteral("x");
    twin.CzyClass = 0;
    const TAdminResult result = TOperatorAdmin::SaveOperator(twin, true);
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("对不起，已经存在相同的操作员Admin"));
    TRoleRecord role;
    role.Role_Id = 0;
    // OldName matching the trimmed new name marks a rename to itself, which is accepted rather
    // than seen as a duplicate.
    role.OldName = QStringLiteral("系统管理员");
    role.RoleName = QStringLiteral(" 系统管理员 "); // blanks around its own name
    QVERIFY(TOperatorAdmin::SaveRole(role, false).ok);
}

void TestOperators::logViewerFilterAndPurge()
{
    QVERIFY_SQL(m_db->Db().ExecuteSQL(QStringLiteral("delete from Zq_Sys_Log")));
    // Four entries with ids 100 to 103, one on the first date, two on the second and one on the
    // last; the time is the date plus a fixed hour.
    int id = 100;
    for (const QString& date : {QStringLiteral("2026-01-01"), QStringLiteral("2026-01-02"),
                                QStringLiteral("2026-01-02"), QStringLiteral("2026-01-05")})
        QVERIFY_SQL(
            m_db->Db().ExecuteSQL(QStringLiteral("insert into Zq_Sys_Log (Log_Id, Lname, Ldate, Ltime, Lsm) "
                                                 "values (?,'admin',?,?,'登录系统')"),
                                  {id++, date, date + QStringLiteral(" 08:00:00")}));
    auto& seam = m_db->Messages();
    int firstDateRows = -1;
    int rangeRows = -1;
    int reversedRows = -1;
    // The Yes answer confirms the purge that btnClear asks about.
    seam.answers << QMessageBox::Yes;
    seam.dialogHandler = [&](QDialog* dialog) {
        dialog->show();
        auto* grid = child<QTableView>(dialog, QStringLiteral("dgLog"));
        // Rows shown on opening, before any filter; the test expects one.
        firstDateRows = grid->model()->rowCount();
        pick(child<QComboBox>(dialog, QStringLiteral("cbCondition")), QStringLiteral("包含"));
        auto setDate = [&](const QString& name, const QString& text) {
            auto* edit = child<QDateEdit>(dialog, name);
            edit->setFocus();
            edit->selectAll();
            // Selecting all first makes the typed text replace the whole date instead of inserting
            // into it.
            QTest::keyClicks(edit, text);
        };
        setDate(QStringLiteral("dtFrom"), QStringLiteral("2026-01-05"));
        // A From later than To must give no rows rather than swapping the bounds.
        setDate(QStringLiteral("dtTo"), QStringLiteral("2026-01-02"));
        click(dialog, QStringLiteral("btnSearch"));
        reversedRows = grid->model()->rowCount();
        setDate(QStringLiteral("dtFrom"), QStringLiteral("2026-01-02"));
        // Inclusive range from the second date to the last: ids 101, 102 and 103, so three rows.
        setDate(QStringLiteral("dtTo"), QStringLiteral("2026-01-05"));
        click(dialog, QStringLiteral("btnSearch"));
        rangeRows = grid->model()->rowCount();
        // Clear purges only the rows the last search showed, so the first-date entry with id 100
        // is the one that must remain.
        click(dialog, QStringLiteral("btnClear"));
        click(dialog, QStringLiteral("btnExit"));
        return dialog->result();
    };
    m_czy->GetLogData();
    QCOMPARE(firstDateRows, 1);
    QCOMPARE(reversedRows, 0);
    QCOMPARE(rangeRows, 3);
    // Exactly the entries shown are gone.
    QCOMPARE(Count(QStringLiteral("select count(*) from Zq_Sys_Log")), 1);
    QCOMPARE(Count(QStringLiteral("select Log_Id from Zq_Sys_Log")), 100);
}

QTEST_MAIN(TestOperators)
#include "tst_operators.moc"
