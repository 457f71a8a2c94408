#include "TDBAction.h"
#include "TStartedProgram.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "UserEvents.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <memory>

// The road of a construction order as an operator takes it: dispatch and return in the
// work-order module, acceptance in the completion module, and the subscriber active in the
// subscriber module; a network-line job dispatched and returned.
class tst_orderroad : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void installationOrderToActiveSubscriber();
    void networkLineJob();

private:
    // Clicks the navigation item as the operator does; the main window showing its module.
    QWidget* Show(const QString& command);
    // Clicks the list row showing the value.
    void ClickRow(const QString& value);
    // Clicks the toolbar button with the caption.
    void ClickToolButton(const QString& caption);
    QVariant Scalar(const QString& sql);

    std::unique_ptr<TStartedProgram> m_host;
    QWidget* m_main = nullptr;
};

namespace {

// Types into the named fields and presses save.
std::function<int(QDialog*)> Fill(const QList<std::pair<QString, QString>>& fields)
{
    return UserEvents::Handler([fields](UserEvents& ui) {
        for (const auto& [name, text] : fields)
            QVERIFY2(ui.Type(name, text), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
}

} // namespace

void tst_orderroad::init()
{
    m_host = std::make_unique<TStartedProgram>();
    // An applied installation: the subscriber waits for construction with its order at 0.
    TDBAction& db = m_host->db.Db();
    QVERIFY_SQL(db.ExecuteSQL(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, BZDZ, STATE, YE, BZCS, YXCS) "
                       "values (41, 'U41', '赵六', '一街1号', -2, 0, 1, 1)")));
    QVERIFY_SQL(
        db.ExecuteSQL(QStringLiteral("insert into DEZU_YW_SGGL (SGGL_ID, SG_NO, SGLX, OBJ_ID, STATE, SQR) "
                                     "values (51, 'SG0051', '报装施工', 41, 0, '管理员')")));
    QVERIFY(m_host->Start());
}

void tst_orderroad::cleanup()
{
    m_host.reset();
    QVERIFY_NO_WINDOW_LEFT();
}

QWidget* tst_orderroad::Show(const QString& command)
{
    m_main = m_host->Open(command);
    // The toolbar is laid out for the command once events have run.
    if (m_main)
        QTest::qWait(50);
    return m_main;
}

QVariant tst_orderroad::Scalar(const QString& sql)
{
    return m_host->db.Db().Scalar(sql);
}

void tst_orderroad::ClickRow(const QString& value)
{
    UserEvents main(m_main);
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), value), main.Why());
}

void tst_orderroad::ClickToolButton(const QString& caption)
{
    UserEvents main(m_main);
    QVERIFY2(main.Click(caption), main.Why());
}

void tst_orderroad::installationOrderToActiveSubscriber()
{
    auto& seam = m_host->db.Messages();
    QVERIFY(Show(QStringLiteral("派工管理")));
    ClickRow(QStringLiteral("SG0051"));

    // Returning before dispatch is refused.
    ClickToolButton(QStringLiteral("回单确认"));
    QCOMPARE(seam.LastText(), QStringLiteral("对不起，该单不能进行该操作！"));
    seam.Clear();

    seam.dialogHandler = Fill({{QStringLiteral("SG_TEAMW"), QStringLiteral("一队")},
                               {QStringLiteral("SGRW"), QStringLiteral("李工")},
                               {QStringLiteral("PGJBRW"), QStringLiteral("王经理")}});
    ClickToolButton(QStringLiteral("派工开单"));
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_SGGL where SGGL_ID=51")).toInt(), 1);
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_YHGL where YHGL_ID=41")).toInt(), -1);

    ClickRow(QStringLiteral("SG0051"));
    seam.dialogHandler = Fill({{QStringLiteral("HD_REMARKW"), QStringLiteral("已接通")},
                               {QStringLiteral("HDRW"), QStringLiteral("李工")}});
    ClickToolButton(QStringLiteral("回单确认"));
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_SGGL where SGGL_ID=51")).toInt(), 2);

    QVERIFY(Show(QStringLiteral("施工待验收资料")));
    ClickRow(QStringLiteral("SG0051"));
    seam.dialogHandler = Fill({{QStringLiteral("YS_REMARKW"), QStringLiteral("合格")},
                               {QStringLiteral("YSRW"), QStringLiteral("张验收")}});
    ClickToolButton(QStringLiteral("完工确认"));
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_SGGL where SGGL_ID=51")).toInt(), 3);

    // The subscriber module lists the subscriber as active.
    QVERIFY(Show(QStringLiteral("用户档案管理")));
    UserEvents main(m_main);
    const int row = main.RowShowing(QStringLiteral("DbgMain"), QStringLiteral("U41"));
    QVERIFY2(row >= 0, main.Why());
    const QStringList cells = main.CellsShown(QStringLiteral("DbgMain"), row);
    QVERIFY2(cells.contains(QStringLiteral("正常")), qPrintable(cells.join(u'|')));
}

void tst_orderroad::networkLineJob()
{
    auto& seam = m_host->db.Messages();
    QVERIFY(Show(QStringLiteral("网络线路管理")));
    seam.dialogHandler = Fill({{QStringLiteral("YW_TYPEW"), QStringLiteral("线路抢修")},
                               {QStringLiteral("CLDZW"), QStringLiteral("二街")},
                               {QStringLiteral("CLRW"), QStringLiteral("赵工")},
                               {QStringLiteral("PGRW"), QStringLiteral("王经理")}});
    ClickToolButton(QStringLiteral("派工开单"));
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    const QString number = Scalar(QStringLiteral("select CLBH from DEZU_YW_WLXLGL")).toString();
    QVERIFY2(number.startsWith(QStringLiteral("XL")), qPrintable(number));

    ClickRow(number);
    seam.dialogHandler = Fill({{QStringLiteral("HD_REMARKW"), QStringLiteral("已修复")},
                               {QStringLiteral("HDRW"), QStringLiteral("赵工")}});
    ClickToolButton(QStringLiteral("回单确认"));
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(Scalar(QStringLiteral("select STATE from DEZU_YW_WLXLGL")).toInt(), 1);

    // A returned job can no longer be changed.
    ClickRow(number);
    ClickToolButton(QStringLiteral("修改派工单"));
    QCOMPARE(seam.LastText(), QStringLiteral("该单已回单确认，不能修改！"));
}

QTEST_MAIN(tst_orderroad)
#include "tst_orderroad.moc"
