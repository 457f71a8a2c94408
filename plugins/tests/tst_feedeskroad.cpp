#include "DataSet.h"
#include "Money.h"
#include "TDBAction.h"
#include "TLoadedPlugins.h"
#include "UserEvents.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

// The cashier's day from the fee-desk module: collect a maintenance fee without an invoice,
// issue its invoice afterwards from the list, close the day and see the settlement.
class tst_feedeskroad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setDoubleClickInterval(100); }
    void init();
    void cleanup();
    void collectInvoiceAndSettle();
    void balanceLargerThanTheFee();

private:
    QVariant Scalar(const QString& sql) { return m_host->db.Db().Scalar(sql); }

    std::unique_ptr<TLoadedPlugins> m_host;
    QWidget* m_frame = nullptr;
};

void tst_feedeskroad::init()
{
    m_host = std::make_unique<TLoadedPlugins>();
    QVERIFY(m_host->loggedIn);
    m_host->db.Db().Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,STATE,YHLB,YE,BZDZ) values "
                       "(1,'U001','张三',1,'一般户',0,'东街1号')"));
    QVERIFY(m_host->ShowClient());
}

void tst_feedeskroad::cleanup()
{
    m_frame = nullptr;
    m_host.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_feedeskroad::collectInvoiceAndSettle()
{
    auto& seam = m_host->db.Messages();
    m_frame = m_host->ShowCommand(QStringLiteral("今日收费资料"));
    QVERIFY(m_frame);
    UserEvents main(m_host->client.get());
    auto* list = m_frame->findChild<DataSet*>(QStringLiteral("adoQmain"));

    // Collect: the number typed and Enter, the next page, 180 paid, no invoice now.
    seam.dialogHandler = UserEvents::Handler([](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("YH_NOW"), QStringLiteral("U001")), ui.Why());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(ui.Click(QStringLiteral("下一步")), ui.Why());
        QVERIFY2(ui.Type(QStringLiteral("edSsje"), QStringLiteral("180")), ui.Why());
        QVERIFY2(ui.ClickCheckBox(QStringLiteral("cbKpbz")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("费用收取")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(list->RecordCount(), 1);
    QCOMPARE(Scalar(QStringLiteral("select KP_FLAG from DEZU_YW_SFRECORD")).toInt(), 0);

    // The invoice of the record chosen in the list.
    QVERIFY2(main.ClickRow(QStringLiteral("DbgMain"), QStringLiteral("U001")), main.Why());
    seam.dialogHandler = UserEvents::Handler([](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("FP_NOW"), QStringLiteral("FP20261214")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("补打发票")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(Scalar(QStringLiteral("select FP_NO || ' ' || KPJE from DEZU_YW_FPGL")).toString(),
             QStringLiteral("FP20261214 180"));
    QCOMPARE(Scalar(QStringLiteral("select KP_FLAG from DEZU_YW_SFRECORD")).toInt(), 1);

    // Close the day.
    QString shown;
    seam.dialogHandler = UserEvents::Handler([&shown](UserEvents& ui) {
        const auto* count = ui.Find<QLineEdit>(QStringLiteral("HJCOUNTW"));
        const auto* total = ui.Find<QLineEdit>(QStringLiteral("HJJEW"));
        QVERIFY2(count && total, ui.Why());
        shown = count->text() + QStringLiteral(" ") + total->text();
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("收费日结")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(shown, QStringLiteral("1 180.00"));

    // The settlement in its list, covering the record.
    m_frame = m_host->ShowCommand(QStringLiteral("日结资料"));
    list = m_frame->findChild<DataSet*>(QStringLiteral("adoQmain"));
    QCOMPARE(list->RecordCount(), 1);
    QCOMPARE(list->Value(QStringLiteral("HJCOUNT")).toInt(), 1);
    QCOMPARE(Money::FromDouble(list->Value(QStringLiteral("HJJE")).toDouble()).ToString(),
             QStringLiteral("180.00"));
    QCOMPARE(list->Value(QStringLiteral("RJ_DATE")).toString(), QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(Scalar(QStringLiteral("select count(*) from DEZU_YW_SFRECORD where RJ_ID=") +
                    list->Value(QStringLiteral("RJGL_ID")).toString())
                 .toInt(),
             1);
}

void tst_feedeskroad::balanceLargerThanTheFee()
{
    auto& seam = m_host->db.Messages();
    m_host->db.Db().Run(QStringLiteral("update DEZU_YW_YHGL set YE=260 where YHGL_ID=1"));
    m_frame = m_host->ShowCommand(QStringLiteral("今日收费资料"));
    QVERIFY(m_frame);
    UserEvents main(m_host->client.get());

    // The balance pays the 180.00 fee: nothing is due, nothing handed back, 80.00 stays.
    QString actual, change, left;
    seam.dialogHandler = UserEvents::Handler([&](UserEvents& ui) {
        QVERIFY2(ui.Type(QStringLiteral("YH_NOW"), QStringLiteral("U001")), ui.Why());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(ui.Click(QStringLiteral("下一步")), ui.Why());
        QVERIFY2(ui.Type(QStringLiteral("edSsje"), QStringLiteral("0")), ui.Why());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(ui.ClickCheckBox(QStringLiteral("cbKpbz")), ui.Why());
        const auto* actualEdit = ui.Find<QLineEdit>(QStringLiteral("edSjys"));
        const auto* changeEdit = ui.Find<QLineEdit>(QStringLiteral("edZs"));
        const auto* leftLabel = ui.Find<QLabel>(QStringLiteral("lbSyye"));
        QVERIFY2(actualEdit && changeEdit && leftLabel, ui.Why());
        actual = actualEdit->text();
        change = changeEdit->text();
        left = leftLabel->text();
        QVERIFY2(ui.Click(QStringLiteral("保存")), ui.Why());
    });
    QVERIFY2(main.Click(QStringLiteral("费用收取")), main.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(actual, QStringLiteral("0.00"));
    QCOMPARE(change, QStringLiteral("0.00"));
    QCOMPARE(left, QStringLiteral("80.00"));
    QCOMPARE(Money::FromDouble(Scalar(QStringLiteral("select YE from DEZU_YW_YHGL where YHGL_ID=1")).toDouble())
                 .ToString(),
             left);
    QCOMPARE(Money::FromDouble(Scalar(QStringLiteral("select SFJE from DEZU_YW_SFRECORD")).toDouble()).ToString(),
             QStringLiteral("0.00"));
}

QTEST_MAIN(tst_feedeskroad)
#include "tst_feedeskroad.moc"
