#include "DataSet.h"
#include "TDBAction.h"
#include "TLoadedPlugins.h"
#include "TZqDBGrid.h"
#include "UserInput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace {

void Click(QWidget* widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton);
}

template <typename T> T* Named(QWidget* parent, const QString& name)
{
    T* widget = parent->findChild<T*>(name);
    if (!widget)
        qWarning() << "no widget" << name;
    return widget;
}

// Types into a box after clicking it, as an operator does.
void TypeInto(QWidget* edit, const QString& text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    RetypeText(edit, text);
}

} // namespace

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

private:
    void ClickToolButton(const QString& text);
    void ClickFirstRow();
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
    m_host->client->resize(1000, 700);
    m_host->client->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host->client.get()));
}

void tst_feedeskroad::cleanup()
{
    m_frame = nullptr;
    m_host.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_feedeskroad::ClickToolButton(const QString& text)
{
    auto* bar = Named<QToolBar>(m_frame, QStringLiteral("zqTb"));
    QVERIFY(bar);
    for (QAction* action : bar->actions()) {
        if (action->text() == text && action->isEnabled()) {
            Click(bar->widgetForAction(action));
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no enabled button ") + text));
}

void tst_feedeskroad::ClickFirstRow()
{
    auto* grid = Named<TZqDBGrid>(m_frame, QStringLiteral("DbgMain"));
    QVERIFY(grid && grid->model()->rowCount() > 0);
    QModelIndex index = grid->model()->index(0, 0);
    for (int c = 0; grid->isColumnHidden(index.column()) && c < grid->model()->columnCount(); ++c)
        index = grid->model()->index(0, c);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

void tst_feedeskroad::collectInvoiceAndSettle()
{
    auto& seam = m_host->db.Messages();
    m_frame = m_host->ShowCommand(QStringLiteral("今日收费资料"));
    QVERIFY(m_frame);
    auto* list = m_frame->findChild<DataSet*>(QStringLiteral("adoQmain"));

    // Collect: the number typed and Enter, the next page, 180 paid, no invoice now.
    seam.dialogHandler = [](QDialog* d) {
        d->show();
        auto* number = Named<QLineEdit>(d, QStringLiteral("YH_NOW"));
        TypeInto(number, QStringLiteral("U001"));
        QTest::keyClick(number, Qt::Key_Return);
        Click(ButtonByText(d, QStringLiteral("下一步[&N]")));
        TypeInto(Named<QLineEdit>(d, QStringLiteral("edSsje")), QStringLiteral("180"));
        auto* invoice = Named<QCheckBox>(d, QStringLiteral("cbKpbz"));
        QTest::mouseClick(invoice, Qt::LeftButton, {}, QPoint(6, invoice->height() / 2));
        Click(ButtonByText(d, QStringLiteral("保存[&S]")));
        const int result = d->isVisible() ? int(QDialog::Rejected) : d->result();
        d->hide();
        return result;
    };
    ClickToolButton(QStringLiteral("费用收取"));
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(list->RecordCount(), 1);
    QCOMPARE(Scalar(QStringLiteral("select KP_FLAG from DEZU_YW_SFRECORD")).toInt(), 0);

    // The invoice of the record chosen in the list.
    ClickFirstRow();
    seam.dialogHandler = [](QDialog* d) {
        d->show();
        TypeInto(Named<QLineEdit>(d, QStringLiteral("FP_NOW")), QStringLiteral("FP20261214"));
        Click(ButtonByText(d, QStringLiteral("保存[&S]")));
        const int result = d->isVisible() ? int(QDialog::Rejected) : d->result();
        d->hide();
        return result;
    };
    ClickToolButton(QStringLiteral("补打发票"));
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(Scalar(QStringLiteral("select FP_NO || ' ' || KPJE from DEZU_YW_FPGL")).toString(),
             QStringLiteral("FP20261214 180"));
    QCOMPARE(Scalar(QStringLiteral("select KP_FLAG from DEZU_YW_SFRECORD")).toInt(), 1);

    // Close the day.
    QString shown;
    seam.dialogHandler = [&shown](QDialog* d) {
        d->show();
        shown = Named<QLineEdit>(d, QStringLiteral("HJCOUNTW"))->text() + QStringLiteral(" ") +
                Named<QLineEdit>(d, QStringLiteral("HJJEW"))->text();
        Click(ButtonByText(d, QStringLiteral("保存[&S]")));
        const int result = d->isVisible() ? int(QDialog::Rejected) : d->result();
        d->hide();
        return result;
    };
    ClickToolButton(QStringLiteral("收费日结"));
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

QTEST_MAIN(tst_feedeskroad)
#include "tst_feedeskroad.moc"
