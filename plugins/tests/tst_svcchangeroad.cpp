#include "DataSet.h"
#include "TDBAction.h"
#include "TLoadedPlugins.h"
#include "TZqDBGrid.h"
#include "TfrmSerGen.h"
#include "TfrmXxzl.h"
#include "UserInput.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace {

template <typename T> T* Named(QWidget* parent, const QString& name)
{
    for (T* widget : parent->findChildren<T*>(name))
        if (widget->isVisible())
            return widget;
    qWarning() << "no visible widget" << name;
    return nullptr;
}

void Click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

void ClickButton(QWidget* window, const QString& caption)
{
    QPushButton* button = ButtonByText(window, caption);
    QVERIFY2(button && button->isVisible() && button->isEnabled(), qPrintable(caption));
    Click(button);
}

// Clicks the first row of a grid on screen.
void ClickFirstRow(QAbstractItemView* grid)
{
    QVERIFY(grid && grid->model()->rowCount() > 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 0)).center());
}

} // namespace

// A front desk's road through the service-change module: an active subscriber is suspended with
// its fee, reopened with its fee, and the detail window shows it active with both changes.
class tst_svcchangeroad : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void suspendAndReopen();

private:
    void ClickTool(const QString& caption);
    // The change dialog: picks the one active subscriber (when it has a pick), goes to the fee
    // page, pays what is due and saves.
    int PayAndSave(QDialog* d);

    std::unique_ptr<TLoadedPlugins> m_host;
    QWidget* m_frame = nullptr;
};

void tst_svcchangeroad::init()
{
    QApplication::setDoubleClickInterval(100);
    m_host = std::make_unique<TLoadedPlugins>();
    QVERIFY(m_host->loggedIn);
    m_host->db.Db().ExecuteSQL(QStringLiteral(
        "insert into DEZU_YW_YHGL (YHGL_ID,YH_NO,YH_NAME,YHLB,BZDZ,BZCS,YXCS,QYID_YHGL,STATE,YE) "
        "values (900,'U900','孙七','一般户','南街9号',1,1,1,1,0)"));
    m_host->client->resize(1000, 700);
    m_host->client->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host->client.get()));
}

void tst_svcchangeroad::cleanup()
{
    m_host.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_svcchangeroad::ClickTool(const QString& caption)
{
    auto* bar = Named<QToolBar>(m_frame, QStringLiteral("zqTb"));
    QVERIFY(bar);
    for (QAction* action : bar->actions()) {
        if (action->text() == caption) {
            QVERIFY2(action->isEnabled(), qPrintable(caption));
            Click(bar->widgetForAction(action));
            return;
        }
    }
    QFAIL(qPrintable(caption));
}

int tst_svcchangeroad::PayAndSave(QDialog* d)
{
    d->show();
    if (QPushButton* find = ButtonByText(d, QStringLiteral("查询[&F]")); find && find->isVisible())
        Click(find);
    ClickButton(d, QStringLiteral("下一步[&N]"));
    auto* due = Named<QLineEdit>(d, QStringLiteral("edSjys"));
    auto* paid = Named<QLineEdit>(d, QStringLiteral("edSsje"));
    if (!paid)
        return QDialog::Rejected;
    RetypeText(paid, due ? due->text() : QStringLiteral("0"));
    // An invoice number is used once.
    static int invoice = 77;
    TypeText(Named<QLineEdit>(d, QStringLiteral("FP_NOW")), QStringLiteral("FP%1").arg(invoice++));
    ClickButton(d, QStringLiteral("保存[&S]"));
    const int result = d->isVisible() ? int(QDialog::Rejected) : d->result();
    d->hide();
    return result;
}

void tst_svcchangeroad::suspendAndReopen()
{
    auto& seam = m_host->db.Messages();
    m_frame = m_host->ShowCommand(QStringLiteral("报停管理"));
    QVERIFY(m_frame);
    auto* grid = Named<QAbstractItemView>(m_frame, QStringLiteral("DbgMain"));

    seam.dialogHandler = [this](QDialog* d) {
        if (qobject_cast<TfrmSerGen*>(d)) {
            d->show();
            ClickFirstRow(Named<QAbstractItemView>(d, QStringLiteral("dbgMain")));
            ClickButton(d, QStringLiteral("确定[&S]"));
            d->hide();
            return d->result();
        }
        return PayAndSave(d);
    };
    ClickTool(QStringLiteral("报停申请"));
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(grid->model()->rowCount(), 1);

    ClickFirstRow(grid);
    ClickTool(QStringLiteral("报停开通"));
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));

    QString state;
    int changes = -1;
    seam.dialogHandler = [&](QDialog* d) {
        d->show();
        if (auto* label = Named<QLabel>(d, QStringLiteral("ZT")))
            state = label->text();
        auto* pages = d->findChild<QTabWidget*>();
        for (int i = 0; pages && i < pages->count(); ++i)
            if (pages->tabText(i).contains(QStringLiteral("变更资料")))
                QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(i).center());
        if (auto* history = qobject_cast<TfrmXxzl*>(d)->ChangeGrid(); history && history->isVisible())
            changes = history->model()->rowCount();
        d->hide();
        return int(QDialog::Accepted);
    };
    ClickFirstRow(grid);
    ClickTool(QStringLiteral("详细资料"));
    QCOMPARE(state, QStringLiteral("正常"));
    QCOMPARE(changes, 2); // the suspension and its reopening
    QCOMPARE(m_host->db.Db().Scalar(
                 QStringLiteral("select group_concat(Yw_Type) from (select Yw_Type from "
                                "DEZU_YW_SFRECORD where YHID_SFRECORD=900 order by SFRECORD_ID)")),
             QVariant(QStringLiteral("报停,报停开通")));
}

QTEST_MAIN(tst_svcchangeroad)
#include "tst_svcchangeroad.moc"
