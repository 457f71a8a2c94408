#include "DataSet.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TDeploySettings.h"
#include "TIniFile.h"
#include "TPasswordHash.h"
#include "TRememberedLogin.h"
#include "TZqCzy.h"
#include "TZqEncrypt.h"
#include "TestAdmin.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmFlash.h"
#include "TfrmLogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

namespace {

const QString kRefusedPassword = QStringLiteral("用户名或密码不正确，请您重新输入！");
const QString kNotRegistered = QStringLiteral("您的代码未登记，请与系统管理员联系。");

// The operator object with the log viewer replaced by a counter.
class CountingCzy : public TZqCzy
{
public:
    int viewerOpened = 0;
    void GetLogData() override { ++viewerOpened; }
};

// How a test drives the login dialog.
struct DialogInput
{
    QString name;
    QString password;
    bool remember = false;
    bool cancel = false;
    bool pressEnter = false; // Enter in the name, then in the password, instead of "确定"
};

// Fills the dialog's inputs, presses "确定" (or "取消"), and closes it with "取消" when the
// login was refused, as an operator giving up would.
const QString kOwnPassword = QStringLiteral("own-pass-1");

// Answers the request for a new password after the installed one with kOwnPassword.
int setOwnPassword(QDialog* dialog)
{
    for (const char* name : {"edNewPassword", "edConfirmPassword"})
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QLatin1String(name)), kOwnPassword);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    return dialog->result();
}

int driveLogin(QDialog* dialog, const DialogInput& input)
{
    if (dialog->objectName() == QStringLiteral("frmNewPassword"))
        return setOwnPassword(dialog);
    auto* name = dialog->findChild<QComboBox*>(QStringLiteral("cbCzyName"));
    auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("edPassword"));
    auto* remember = dialog->findChild<QCheckBox*>(QStringLiteral("cbRemember"));
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("btnOk"));
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"));
    if (!name || !password || !remember || !ok || !cancel)
        return -1;
    if (input.cancel) {
        cancel->click();
        return dialog->result();
    }
    name->setEditText(input.name);
    password->setText(input.password);
    remember->setChecked(input.remember);
    if (input.pressEnter) {
        QTest::keyClick(name->lineEdit(), Qt::Key_Return);
        QTest::keyClick(password, Qt::Key_Return);
    } else {
        ok->click();
    }
    if (dialog->result() != QDialog::Accepted)
        cancel->click();
    return dialog->result();
}

} // namespace

class TestLogin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void installedAdministratorTakesPasswordFromSetting_data();
    void installedAdministratorTakesPasswordFromSetting();
    void loginCases_data();
    void loginCases();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void failedSecondLoginKeepsFirstOperator();
    void databaseErrorKeepsOperator();
    void rights_data();
    void rights();
    void administratorHoldsEveryRight();
    void noRightsBeforeLogin();
    void rememberedLogin_data();
    void rememberedLogin();
    void defaultAndClearRememberedPassword();
    void legacyStoredFormAcceptedAndRehashed();
    void logSizeCheck_data();
    void logSizeCheck();
    void splashAfterStartUpLogin();
    void installedPasswordIsReplacedBeforeEntry();
    void prefillOnlyWhatOpensTheOperator();
    void rememberedPasswordNeedsTheSettingsFile();
    void emptyKeyStoredFormIsReadAndRewritten();
    void skinNumberAndInputMethod();
    void outsideLibraries();

private:
    int AddOperator(const QString& name, const QString& stored, int role,
                    const QString& flag = QStringLiteral("ZQ"));
    int AddRight(const QString& code, const QString& title, int operation, int level);
    void Grant(int operatorSn, int rightSn);
    bool DialogLogin(const DialogInput& input, bool splash = false);
    QString Snapshot();
    QStringList LogRows();

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<CountingCzy> m_czy;
    int m_zhang = 0;
};

void TestLogin::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_czy = std::make_unique<CountingCzy>();
    CurCzy = m_czy.get();
    m_zhang = AddOperator(QStringLiteral("张三"), TPasswordHash::Hash(QStringLiteral("zs123")), 2);
    AddOperator(QStringLiteral("王五"), TPasswordHash::Hash(QStringLiteral("ww123")), 2,
                QStringLiteral("OTHER"));
    Grant(m_zhang, AddRight(QStringLiteral("YHGL"), QStringLiteral("用户管理"), 1, 2));
    Grant(m_zhang, AddRight(QStringLiteral("sfgl"), QStringLiteral("收费管理"), 0, 3));
    AddRight(QStringLiteral("XTGL"), QStringLiteral("系统管理"), 1, 4);
    m_czy->InitZqxt(); // gives the installed administrator his password
}

void TestLogin::cleanup()
{
    m_czy->FreeFlashForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CurCzy = nullptr;
    m_czy.reset();
    m_db.reset();
    QVERIFY_NO_WINDOW_LEFT();
}

int TestLogin::AddOperator(const QString& name, const QString& stored, int role, const QString& flag)
{
    const int sn = m_db->Db().GetTbId(QStringLiteral("ZQ_SYS_CZY"), QStringLiteral("SN_CZY")).toInt();
    m_db->Db().ExecuteSQL(
        QStringLiteral("insert into ZQ_SYS_CZY (SN_CZY, ZQXTFLAG, CZYNAME, CZYPASSWORD, CZYCLASS, "
                       "ImeName, ImeFlag, MySkinId) values (?,?,?,?,?,?,?,?)"),
        {sn, flag, name, stored, role, QStringLiteral("拼音"), 1, 3});
    return sn;
}

int TestLogin::AddRight(const QString& code, const QString& title, int operation, int level)
{
    const int sn = m_db->Db().GetTbId(QStringLiteral("ZQ_SYS_QX"), QStringLiteral("SN_QX")).toInt();
    m_db->Db().ExecuteSQL(
        QStringLiteral("insert into ZQ_SYS_QX (SN_QX, ZQXTFLAG, QXTYPE, QXMC, QX_FLAG, QXCZ, QxJb) "
                       "values (?,?,?,?,?,?,?)"),
        {sn, QStringLiteral("ZQ"), QStringLiteral("业务"), title, code, operation, level});
    return sn;
}

void TestLogin::Grant(int operatorSn, int rightSn)
{
    const QString sn = m_db->Db().GetTbId(QStringLiteral("ZQ_SYS_CZYQXMX"), QStringLiteral("SN_CZYQXMX"));
    QVERIFY_SQL(m_db->Db().ExecuteSQL(
        QStringLiteral("insert into ZQ_SYS_CZYQXMX (SN_CZYQXMX, SNCZY, SNQX) values (?,?,?)"),
        {sn.toInt(), operatorSn, rightSn}));
}

bool TestLogin::DialogLogin(const DialogInput& input, bool splash)
{
    m_db->Messages().dialogHandler = [input](QDialog* dialog) { return driveLogin(dialog, input); };
    return m_czy->Login(splash);
}

// Everything a login may write: the operator and log tables and the remembered login.
QString TestLogin::Snapshot()
{
    QString text;
    for (const QString& sql : {QStringLiteral("select * from ZQ_SYS_CZY order by SN_CZY"),
                               QStringLiteral("select * from Zq_Sys_Log order by Log_Id"),
                               QStringLiteral("select * from Zq_Db_TbIdData order by TbName")}) {
        auto query = m_db->Db().Query(sql);
        while (query->next()) {
            for (int i = 0; i < query->record().count(); ++i)
                text += query->value(i).toString() + u'|';
            text += u'\n';
        }
    }
    QFile file(TRememberedLogin::FileName());
    if (file.open(QIODevice::ReadOnly))
        text += QString::fromUtf8(file.readAll());
    return text;
}

QStringList TestLogin::LogRows()
{
    QStringList rows;
    auto query =
        m_db->Db().Query(QStringLiteral("select Lname, Ldate, Ltime, Lsm from Zq_Sys_Log order by Log_Id"));
    while (query->next())
        rows << query->value(0).toString() + u'|' + query->value(3).toString();
    return rows;
}

void TestLogin::installedAdministratorTakesPasswordFromSetting_data()
{
    QTest::addColumn<QString>("setting"); // empty: not set
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("shipped default") << QString() << QStringLiteral("907140") << true;
    QTest::newRow("setting given") << QStringLiteral("Adm!n-2024") << QStringLiteral("Adm!n-2024") << true;
    QTest::newRow("default refused once a setting is given")
        << QStringLiteral("Adm!n-2024") << QStringLiteral("907140") << false;
}

void TestLogin::installedAdministratorTakesPasswordFromSetting()
{
    QFETCH(QString, setting);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    // A database fresh from the schema, before the program has read the software row.
    m_czy.reset();
    m_db.reset();
    m_db = std::make_unique<TestDatabase>();
    m_czy = std::make_unique<CountingCzy>();
    CurCzy = m_czy.get();
    if (!setting.isEmpty())
        m_db->SetDeploySetting(QStringLiteral("AdminPassword"), setting);
    QCOMPARE(m_db->Db()
                 .Scalar(QStringLiteral("select CZYPASSWORD from ZQ_SYS_CZY where CZYNAME='admin'"))
                 .toString(),
             TZqCzy::UnsetPasswordMark());

    m_czy->InitZqxt();
    QCOMPARE(m_czy->SoftFlag(), QStringLiteral("ZQ"));
    QCOMPARE(m_czy->NowUserFlag(), QStringLiteral("ZQ"));
    QVERIFY(!m_czy->SoftName().isEmpty());
    const QString stored =
        m_db->Db()
            .Scalar(QStringLiteral("select CZYPASSWORD from ZQ_SYS_CZY where CZYNAME='admin'"))
            .toString();
    QVERIFY(TPasswordHash::IsHash(stored));

    QCOMPARE(m_czy->Login(QStringLiteral("admin"), password), accepted);
    if (accepted) {
        QCOMPARE(m_czy->CzyClass(), 0);
        QVERIFY(m_czy->IsAdministrator());
    }
    // Reading the software row again leaves the administrator's password alone.
    m_czy->InitZqxt();
    QCOMPARE(m_db->Db()
                 .Scalar(QStringLiteral("select CZYPASSWORD from ZQ_SYS_CZY where CZYNAME='admin'"))
                 .toString(),
             stored);
}

void TestLogin::loginCases_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("caption");

    const QString zhang = QStringLiteral("张三");
    const QString caption = QStringLiteral("登录");
    QTest::newRow("right password") << zhang << QStringLiteral("zs123") << false << false << true << QString()
                                    << QString();
    QTest::newRow("Enter in the name, then in the password")
        << zhang << QStringLiteral("zs123") << false << true << true << QString() << QString();
    QTest::newRow("name in another case and with blanks")
        << QStringLiteral(" ADMIN ") << QStringLiteral("907140") << false << false << true << QString()
        << QString();
    QTest::newRow("wrong password") << zhang << QStringLiteral("zs124") << false << false << false
                                    << kRefusedPassword << caption;
    QTest::newRow("password with blanks is not the password")
        << zhang << QStringLiteral(" zs123") << false << false << false << kRefusedPassword << caption;
    QTest::newRow("empty name") << QStringLiteral("  ") << QStringLiteral("zs123") << false << false << false
                                << QStringLiteral("请输入您的姓名或代码，再单击“确定”。") << caption;
    QTest::newRow("empty password") << zhang << QStringLiteral("   ") << false << false << false
                                    << QStringLiteral("请输入您的口令，再单击“确定”。") << caption;
    QTest::newRow("unknown operator") << QStringLiteral("赵六") << QStringLiteral("zs123") << false << false
                                      << false << kNotRegistered << caption;
    QTest::newRow("operator of another system flag") << QStringLiteral("王五") << QStringLiteral("ww123")
                                                     << false << false << false << kNotRegistered << caption;
    QTest::newRow("cancel") << zhang << QStringLiteral("zs123") << true << false << false << QString()
                            << QString();
}

void TestLogin::loginCases()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, cancel);
    QFETCH(bool, enter);
    QFETCH(bool, result);
    QFETCH(QString, message);
    QFETCH(QString, caption);

    QCOMPARE(DialogLogin({name, password, false, cancel, enter}), result);
    // The installed password of the administrator is replaced on the way (tested below).
    QCOMPARE(m_db->Messages().dialogsShown.value(0), QStringLiteral("登录"));
    if (message.isEmpty()) {
        QVERIFY(m_db->Messages().shown.isEmpty());
    } else {
        QCOMPARE(m_db->Messages().shown.size(), 1);
        QCOMPARE(m_db->Messages().shown.first().text, message);
        QCOMPARE(m_db->Messages().shown.first().caption, caption);
        QCOMPARE(m_db->Messages().shown.first().icon, QMessageBox::Warning);
    }
    QCOMPARE(m_czy->LoggedIn(), result);
    if (result) {
        QCOMPARE(m_czy->CzyName(), name.trimmed());
        QCOMPARE(LogRows(), QStringList{name.trimmed() + QStringLiteral("|登录系统")});
        const QDateTime written = QDateTime::fromString(
            m_db->Db().Scalar(QStringLiteral("select Ltime from Zq_Sys_Log")).toString(),
            "yyyy-MM-dd HH:mm:ss");
        QVERIFY(written.isValid());
        QCOMPARE(m_db->Db().Scalar(QStringLiteral("select Ldate from Zq_Sys_Log")).toString(),
                 written.date().toString("yyyy-MM-dd"));
    } else {
        QVERIFY(LogRows().isEmpty());
        QCOMPARE(m_czy->CzyName(), QString());
    }
}

void TestLogin::refusalsChangeNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("caption");
    QTest::newRow("empty name") << QString() << QStringLiteral("zs123")
                                << QStringLiteral("操作员名称或代码不能空。") << QStringLiteral("连接");
    QTest::newRow("empty password") << QStringLiteral("张三") << QStringLiteral(" ")
                                    << QStringLiteral("操作员口令不能空。") << QStringLiteral("连接");
    QTest::newRow("wrong password") << QStringLiteral("张三") << QStringLiteral("x") << kRefusedPassword
                                    << QStringLiteral("登录");
    QTest::newRow("another system flag")
        << QStringLiteral("王五") << QStringLiteral("ww123") << kNotRegistered << QStringLiteral("登录");
    QTest::newRow("stored form typed as password")
        << QStringLiteral("张三") << TZqEncrypt().Encrypt(QStringLiteral("zs123")) << kRefusedPassword
        << QStringLiteral("登录");
}

// The credential check itself, called without the dialog.
void TestLogin::refusalsChangeNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, caption);
    const QString before = Snapshot();
    QVERIFY(!m_czy->Login(name, password));
    QCOMPARE(m_db->Messages().LastText(), message);
    QCOMPARE(m_db->Messages().shown.last().caption, caption);
    QCOMPARE(Snapshot(), before);
    QVERIFY(!m_czy->LoggedIn());
}

void TestLogin::failedSecondLoginKeepsFirstOperator()
{
    QVERIFY(DialogLogin({QStringLiteral("张三"), QStringLiteral("zs123")}));
    const TRdCZY first = m_czy->RdCzy();
    QCOMPARE(first.Sn_Czy, m_zhang);
    QCOMPARE(first.Qx.size(), 2);
    m_czy->SetZtName(QStringLiteral("帐套一"));
    const QString before = Snapshot();

    // Change of operator: wrong password, another system's operator, cancel.
    QVERIFY(!DialogLogin({QStringLiteral("admin"), QStringLiteral("wrong")}));
    QVERIFY(!DialogLogin({QStringLiteral("王五"), QStringLiteral("ww123")}));
    QVERIFY(!DialogLogin({QStringLiteral("admin"), QStringLiteral("907140"), false, true}));

    QCOMPARE(Snapshot(), before);
    QCOMPARE(m_czy->Sn_Czy(), m_zhang);
    QCOMPARE(m_czy->CzyName(), QStringLiteral("张三"));
    QCOMPARE(m_czy->CzyClass(), 2);
    QCOMPARE(m_czy->ZtName(), QStringLiteral("帐套一"));
    QCOMPARE(m_czy->GetQxCz(QStringLiteral("YHGL")), qint16(1));
    QCOMPARE(m_czy->GetQxCz(QStringLiteral("XTGL")), qint16(-1));
    QVERIFY(!m_czy->IsAdministrator());

    // A successful change replaces operator and rights; the account set stays.
    QVERIFY(DialogLogin({QStringLiteral("admin"), QStringLiteral("907140")}));
    QCOMPARE(m_czy->CzyName(), QStringLiteral("admin"));
    QVERIFY(m_czy->RdCzy().Qx.isEmpty());
    QCOMPARE(m_czy->ZtName(), QStringLiteral("帐套一"));
    QCOMPARE(LogRows(), (QStringList{QStringLiteral("张三|登录系统"), QStringLiteral("admin|登录系统")}));
}

void TestLogin::databaseErrorKeepsOperator()
{
    QVERIFY(m_czy->Login(QStringLiteral("张三"), QStringLiteral("zs123")));
    QVERIFY_SQL(m_db->Db().ExecuteSQL(QStringLiteral("alter table ZQ_SYS_QX rename to ZQ_SYS_QX_AWAY")));
    m_db->Messages().Clear();
    QVERIFY(!m_czy->Login(QStringLiteral("admin"), QStringLiteral("907140")));
    QCOMPARE(m_db->Messages().shown.size(), 1);
    QCOMPARE(m_db->Messages().shown.first().caption, QStringLiteral("SQL语句错误"));
    QCOMPARE(m_czy->CzyName(), QStringLiteral("张三"));
    QCOMPARE(m_czy->GetQxCz(QStringLiteral("YHGL")), qint16(1));
    QVERIFY(!m_czy->IsAdministrator());
}

void TestLogin::rights_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("caption"); // of the refusal
    QTest::newRow("granted, asked in lower case") << QStringLiteral("yhgl") << 1 << 2 << true << QString();
    QTest::newRow("granted, mixed case") << QStringLiteral("YhGl") << 1 << 2 << true << QString();
    QTest::newRow("granted without operation right, stored in lower case")
        << QStringLiteral("SFGL") << 0 << 3 << false << QStringLiteral("收费管理_SFGL");
    QTest::newRow("in the catalogue, not granted")
        << QStringLiteral("xtgl") << -1 << -1 << false << QStringLiteral("系统管理_xtgl");
    QTest::newRow("unknown code") << QStringLiteral("NOSUCH") << -1 << -1 << false
                                  << QStringLiteral("_NOSUCH");
}

void TestLogin::rights()
{
    QFETCH(QString, code);
    QFETCH(int, operation);
    QFETCH(int, level);
    QFETCH(bool, allowed);
    QFETCH(QString, caption);
    QVERIFY(m_czy->Login(QStringLiteral("张三"), QStringLiteral("zs123")));
    QCOMPARE(int(m_czy->GetQxCz(code)), operation);
    QCOMPARE(int(m_czy->GetQxJb(code)), level);
    m_db->Messages().Clear();
    QCOMPARE(m_czy->CheckRight(code), allowed);
    if (allowed) {
        QVERIFY(m_db->Messages().shown.isEmpty());
    } else {
        QCOMPARE(m_db->Messages().shown.size(), 1);
        QCOMPARE(m_db->Messages().LastText(), QStringLiteral("对不起，您没有权限进行该操作！"));
        QCOMPARE(m_db->Messages().shown.last().caption, caption);
    }
}

void TestLogin::administratorHoldsEveryRight()
{
    QVERIFY(m_czy->Login(QStringLiteral("admin"), QStringLiteral("907140")));
    QVERIFY(m_czy->RdCzy().Qx.isEmpty());
    for (const QString& code : {QStringLiteral("yhgl"), QStringLiteral("XTGL"), QStringLiteral("NOSUCH")}) {
        QCOMPARE(m_czy->GetQxCz(code), qint16(1));
        QCOMPARE(m_czy->GetQxJb(code), TZqCzy::kTopLevel);
        QVERIFY(m_czy->CheckRight(code));
    }
    QVERIFY(m_db->Messages().shown.isEmpty());
}

void TestLogin::noRightsBeforeLogin()
{
    // The empty operator record carries no role, so it is no administrator.
    QVERIFY(!m_czy->IsAdministrator());
    QCOMPARE(m_czy->GetQxCz(QStringLiteral("YHGL")), qint16(-1));
    QVERIFY(!m_czy->CheckRight(QStringLiteral("YHGL")));
}

void TestLogin::rememberedLogin_data()
{
    QTest::addColumn<bool>("remember");
    QTest::newRow("box ticked") << true;
    QTest::newRow("box cleared") << false;
}

void TestLogin::rememberedLogin()
{
    QFETCH(bool, remember);
    QVERIFY(DialogLogin({QStringLiteral("张三"), QStringLiteral("zs123"), remember}));

    const TIniFile ini(TRememberedLogin::FileName());
    QCOMPARE(ini.ReadString("DLOGIN", "DUN"), QStringLiteral("张三"));
    QCOMPARE(ini.ReadString("DLOGIN", "CFLAG"), remember ? QStringLiteral("Y") : QStringLiteral("N"));
    const QString stored = ini.ReadString("DLOGIN", "DPW");
    if (remember) {
        QVERIFY(stored != QStringLiteral("zs123"));
        QVERIFY(TRememberedLogin::IsStoredForm(stored));
        QCOMPARE(TZqEncrypt().Decrypt(stored), QStringLiteral("zs123"));
    } else {
        QVERIFY(ini.ValueExists("DLOGIN", "DPW"));
        QCOMPARE(stored, QString());
    }
    QCOMPARE(QFile(TRememberedLogin::FileName()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFileDevice::Permissions());

    // The next dialog shows what was remembered; the password only masked.
    TfrmLogin next(m_czy.get(), false);
    next.Prepare();
    auto* name = next.findChild<QComboBox*>(QStringLiteral("cbCzyName"));
    auto* password = next.findChild<QLineEdit*>(QStringLiteral("edPassword"));
    QCOMPARE(name->currentText(), QStringLiteral("张三"));
    QVERIFY(name->findText(QStringLiteral("admin")) >= 0);
    QVERIFY(name->findText(QStringLiteral("王五")) >= 0); // listed, although refused
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(password->text(), remember ? QStringLiteral("zs123") : QString());
    QCOMPARE(next.findChild<QCheckBox*>(QStringLiteral("cbRemember"))->isChecked(), remember);
}

void TestLogin::defaultAndClearRememberedPassword()
{
    // Shipped: no "DPW", so the default login password setting fills the box.
    QCOMPARE(TRememberedLogin::Read().password, QStringLiteral("907140"));
    m_db->SetDeploySetting(QStringLiteral("DefaultLoginPassword"), QStringLiteral("other"));
    QCOMPARE(TRememberedLogin::Read().password, QStringLiteral("other"));
    QCOMPARE(TRememberedLogin::Read().name, QStringLiteral("admin"));
    QVERIFY(!TRememberedLogin::Read().remember);

    // A password an earlier installation kept in clear is taken as it stands.
    TIniFile ini(TRememberedLogin::FileName());
    for (const QString& clear :
         {QStringLiteral("907140"), QStringLiteral("abcd"), QStringLiteral("密码12")}) {
        ini.WriteString("DLOGIN", "DPW", clear);
        QCOMPARE(TRememberedLogin::Read().password, clear);
    }
    ini.WriteString("DLOGIN", "DPW", TZqEncrypt().Encrypt(QStringLiteral("密码12")));
    QCOMPARE(TRememberedLogin::Read().password, QStringLiteral("密码12"));
}

void TestLogin::legacyStoredFormAcceptedAndRehashed()
{
    const QString legacy = TZqEncrypt().Encrypt(QStringLiteral("li-pass"));
    const int li = AddOperator(QStringLiteral("李四"), legacy, 3);
    const QString sql = QStringLiteral("select CZYPASSWORD from ZQ_SYS_CZY where SN_CZY=?");

    QVERIFY(!m_czy->Login(QStringLiteral("李四"), QStringLiteral("li-pas")));
    QCOMPARE(m_db->Db().Scalar(sql, {li}).toString(), legacy);

    QVERIFY(m_czy->Login(QStringLiteral("李四"), QStringLiteral("li-pass")));
    const QString rehashed = m_db->Db().Scalar(sql, {li}).toString();
    QVERIFY(TPasswordHash::IsHash(rehashed));
    QCOMPARE(m_czy->RdCzy().CzyPassword, rehashed);

    // The old stored form is gone for good: the hash verifies, the next login keeps it.
    QVERIFY(m_czy->Login(QStringLiteral("李四"), QStringLiteral("li-pass")));
    QCOMPARE(m_db->Db().Scalar(sql, {li}).toString(), rehashed);
    QVERIFY(!m_czy->Login(QStringLiteral("李四"), legacy));
    for (const auto& shown : std::as_const(m_db->Messages().shown))
        QVERIFY(!shown.text.contains(rehashed) && !shown.text.contains(legacy));
}

void TestLogin::logSizeCheck_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("who");
    const QString admin; // the installed administrator
    QTest::newRow("exactly the limit") << TZqCzy::kLogLimit << true << false << admin;
    QTest::newRow("one over, yes") << TZqCzy::kLogLimit + 1 << true << true << admin;
    QTest::newRow("one over, no") << TZqCzy::kLogLimit + 1 << false << true << admin;
    // Only an administrator can delete log entries, so a clerk is not offered it.
    QTest::newRow("one over, clerk") << TZqCzy::kLogLimit + 1 << true << false << QStringLiteral("收费员");
}

void TestLogin::logSizeCheck()
{
    QFETCH(int, rows);
    QFETCH(bool, answerYes);
    QFETCH(bool, asked);
    QFETCH(QString, who);
    QVERIFY_SQL(m_db->Db().Run(
        QStringLiteral("insert into ZQ_SYS_CZY (SN_CZY, ZQXTFLAG, CZYNAME, CZYPASSWORD, CZYCLASS) "
                       "values (50, 'ZQ', '收费员', 'x', 2)")));
    SignInOperator(who);
    QVERIFY_SQL(m_db->Db().ExecuteSQL(
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                       "insert into Zq_Sys_Log (Log_Id, Lname, Ldate, Ltime, Lsm) "
                       "select i, 'x', '2024-01-01', '2024-01-01 08:00:00', '登录系统' from n"),
        {rows}));
    m_db->Messages().answers << (answerYes ? QMessageBox::Yes : QMessageBox::No);
    m_czy->CheckLogRedord();
    if (!asked) {
        QVERIFY(m_db->Messages().shown.isEmpty());
        QCOMPARE(m_czy->viewerOpened, 0);
        return;
    }
    QCOMPARE(m_db->Messages().shown.size(), 1);
    QCOMPARE(m_db->Messages().LastText(),
             QStringLiteral("日志已满，为避免影响运行速度。您是否马上删除日志资料？"));
    QCOMPARE(m_db->Messages().shown.last().caption, QStringLiteral("提示"));
    QCOMPARE(m_db->Messages().shown.last().icon, QMessageBox::Question);
    QCOMPARE(m_czy->viewerOpened, answerYes ? 1 : 0);
}

void TestLogin::splashAfterStartUpLogin()
{
    QVERIFY(!DialogLogin({QStringLiteral("张三"), QStringLiteral("bad")}, true));
    QVERIFY(!m_czy->FlashForm());
    QVERIFY(DialogLogin({QStringLiteral("张三"), QStringLiteral("zs123")}, true));
    QPointer<TfrmFlash> flash = qobject_cast<TfrmFlash*>(m_czy->FlashForm());
    QVERIFY(flash);
    QVERIFY(flash->isVisible());
    QVERIFY(flash->HasPicture());
    QVERIFY(flash->windowFlags() & Qt::WindowStaysOnTopHint);
    m_czy->FreeFlashForm();
    QVERIFY(!m_czy->FlashForm());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!flash);

    // A change of operator shows no splash.
    QVERIFY(DialogLogin({QStringLiteral("admin"), QStringLiteral("907140")}, false));
    QVERIFY(!m_czy->FlashForm());
}

void TestLogin::installedPasswordIsReplacedBeforeEntry()
{
    const QString sql = QStringLiteral("select CZYPASSWORD from ZQ_SYS_CZY where CZYNAME='admin'");
    const QString installed = m_db->Db().Scalar(sql).toString();
    auto& messages = m_db->Messages();

    // Refusals inside the request: empty, not repeated alike, the installed one again; then
    // giving up leaves the installed password and no login.
    QStringList refusals;
    messages.dialogHandler = [&](QDialog* dialog) {
        if (dialog->objectName() == QStringLiteral("frmLogin"))
            return driveLogin(dialog, {QStringLiteral("admin"), QStringLiteral("907140")});
        auto* fresh = dialog->findChild<QLineEdit*>(QStringLiteral("edNewPassword"));
        auto* again = dialog->findChild<QLineEdit*>(QStringLiteral("edConfirmPassword"));
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("btnOk"));
        for (const auto& [a, b] :
             {std::pair{"", ""}, std::pair{"abc1", "abc2"}, std::pair{"907140", "907140"}}) {
            fresh->clear();
            again->clear();
            QTest::keyClicks(fresh, QLatin1String(a));
            QTest::keyClicks(again, QLatin1String(b));
            QTest::mouseClick(ok, Qt::LeftButton);
            refusals << messages.LastText();
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        return dialog->result();
    };
    QVERIFY(m_czy->Login(QStringLiteral("张三"), QStringLiteral("zs123")));
    QVERIFY(!m_czy->Login(false));
    QCOMPARE(m_czy->CzyName(), QStringLiteral("张三")); // the operator before stays
    QVERIFY(!m_czy->IsAdministrator());
    QCOMPARE(refusals, (QStringList{QStringLiteral("请输入新密码。"),
                                    QStringLiteral("两次输入的新密码不一致，请重新输入。"),
                                    QStringLiteral("新密码不能与初始密码相同。")}));
    QCOMPARE(m_db->Db().Scalar(sql).toString(), installed);
    QVERIFY(LogRows().isEmpty());

    // A new password of his own: stored as a hash, the installed one no longer opens.
    QVERIFY(DialogLogin({QStringLiteral("admin"), QStringLiteral("907140")}));
    QCOMPARE(messages.dialogsShown.mid(messages.dialogsShown.size() - 2),
             (QStringList{QStringLiteral("登录"), QStringLiteral("修改初始密码")}));
    const QString stored = m_db->Db().Scalar(sql).toString();
    QVERIFY(TPasswordHash::IsHash(stored));
    QVERIFY(TPasswordHash::Verify(kOwnPassword, stored).ok);
    QVERIFY(!m_czy->PasswordOpens(QStringLiteral("admin"), QStringLiteral("907140")));

    // The next login with it goes straight in.
    messages.Clear();
    QVERIFY(DialogLogin({QStringLiteral("admin"), kOwnPassword}));
    QCOMPARE(messages.dialogsShown, QStringList{QStringLiteral("登录")});
}

void TestLogin::prefillOnlyWhatOpensTheOperator()
{
    auto prefilled = [this] {
        TfrmLogin dialog(m_czy.get(), false);
        dialog.Prepare();
        return dialog.findChild<QLineEdit*>(QStringLiteral("edPassword"))->text();
    };
    // The installed password is offered while it opens the administrator ...
    QCOMPARE(prefilled(), QStringLiteral("907140"));
    // ... and no more once he has his own.
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update ZQ_SYS_CZY set CZYPASSWORD=? where CZYNAME='admin'"),
                               {TPasswordHash::Hash(QStringLiteral("mine"))}));
    QCOMPARE(prefilled(), QString());

    // A remembered password is offered while it opens its operator, and is taken away when
    // another operator is chosen.
    QVERIFY(DialogLogin({QStringLiteral("张三"), QStringLiteral("zs123"), true}));
    TfrmLogin dialog(m_czy.get(), false);
    dialog.Prepare();
    auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("edPassword"));
    QCOMPARE(password->text(), QStringLiteral("zs123"));
    auto* name = dialog.findChild<QComboBox*>(QStringLiteral("cbCzyName"));
    name->lineEdit()->selectAll();
    QTest::keyClicks(name->lineEdit(), QStringLiteral("admin"));
    QCOMPARE(password->text(), QString());
    QVERIFY_SQL(m_db->Db().Run(QStringLiteral("update ZQ_SYS_CZY set CZYPASSWORD=? where CZYNAME=?"),
                               {TPasswordHash::Hash(QStringLiteral("changed")), QStringLiteral("张三")}));
    QCOMPARE(prefilled(), QString());
}

void TestLogin::rememberedPasswordNeedsTheSettingsFile()
{
    QVERIFY(TDeploySettings::EnsureCipherKey());
    QVERIFY(DialogLogin({QStringLiteral("张三"), QStringLiteral("zs123"), true}));
    const QString stored = TIniFile(TRememberedLogin::FileName()).ReadString("DLOGIN", "DPW");
    QCOMPARE(TZqEncrypt().Decrypt(stored), QStringLiteral("zs123"));
    // Whoever reads the program folder without the settings file gets nothing.
    QVERIFY(TZqEncrypt::DecryptWithKey(stored, QString()) != QStringLiteral("zs123"));
    QVERIFY(QFile::remove(TDeploySettings::FileName()));
    QVERIFY(!TRememberedLogin::Read().candidates.contains(QStringLiteral("zs123")));
    TfrmLogin dialog(m_czy.get(), false);
    dialog.Prepare();
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("edPassword"))->text(), QString());
}

void TestLogin::emptyKeyStoredFormIsReadAndRewritten()
{
    // Remembered by an earlier installation under the empty key string.
    TIniFile ini(TRememberedLogin::FileName());
    ini.WriteString("DLOGIN", "DUN", QStringLiteral("张三"));
    ini.WriteString("DLOGIN", "DPW", TZqEncrypt::EncryptWithKey(QStringLiteral("zs123"), QString()));
    ini.WriteString("DLOGIN", "CFLAG", QStringLiteral("Y"));
    QVERIFY(TDeploySettings::EnsureCipherKey());

    TfrmLogin dialog(m_czy.get(), false);
    dialog.Prepare();
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("edPassword"))->text(), QStringLiteral("zs123"));

    // The next write uses the installation's key string.
    QVERIFY(DialogLogin({QStringLiteral("张三"), QStringLiteral("zs123"), true}));
    const QString stored = TIniFile(TRememberedLogin::FileName()).ReadString("DLOGIN", "DPW");
    QVERIFY(TZqEncrypt::DecryptWithKey(stored, QString()) != QStringLiteral("zs123"));
    QCOMPARE(TZqEncrypt::DecryptWithKey(stored, TDeploySettings::CipherKey()), QStringLiteral("zs123"));
}

void TestLogin::skinNumberAndInputMethod()
{
    QVERIFY(m_czy->Login(QStringLiteral("张三"), QStringLiteral("zs123")));
    QCOMPARE(m_czy->GetMySkinId(), 3);
    m_czy->SetMySkinId(QStringLiteral("5"));
    QCOMPARE(m_czy->GetMySkinId(), 5);
    QCOMPARE(
        m_db->Db().Scalar(QStringLiteral("select MySkinId from ZQ_SYS_CZY where CZYNAME='admin'")).toInt(),
        3);

    m_czy->DwomLoadMyIme();
    const TIniFile app(m_db->FilePath(QStringLiteral("Config/App.ini")));
    QCOMPARE(app.ReadString(QStringLiteral("用户设置"), QStringLiteral("输入法")), QStringLiteral("拼音"));
    QVERIFY(!app.ReadString(QStringLiteral("数据库连接"), QStringLiteral("SQLite")).isEmpty());
}

void TestLogin::outsideLibraries()
{
    QWidget form;
    DataSet log(&m_db->Db(), nullptr);
    m_db->Db().SelectTable(QStringLiteral("select * from Zq_Sys_Log"), &log);
    // Nothing to print: no library is needed.
    QCOMPARE(m_czy->RunPrnDll(&form, &log, QStringLiteral("日志")), 0);
    m_czy->InsertLogData(QStringLiteral("登录系统"));
    log.Reopen();
    // The library is not installed.
    QCOMPARE(m_czy->RunPrnDll(&form, &log, QStringLiteral("日志")), -1);
    QCOMPARE(m_czy->RunFacetlabDll(&form), -1);

    // Installed beside the program, it is found by its plain name.
    QVERIFY(QFile::copy(QStringLiteral(OUTSIDE_LIBRARY), m_db->FilePath(QStringLiteral("libsheetout.so"))));
    QCOMPARE(m_czy->RunPrnDll(&form, &log, QStringLiteral("日志")), 1000 + 100 + 2);
    QCOMPARE(m_czy->RunDll(&form, QStringLiteral("sheetout"), QStringLiteral("EXECFORM")), 7);
    QCOMPARE(m_czy->RunDll(nullptr, QStringLiteral(OUTSIDE_LIBRARY), QStringLiteral("EXECFORM")), 0);
    QCOMPARE(m_czy->RunDll(&form, QStringLiteral("sheetout"), QStringLiteral("NOSUCH")), -1);
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
