#include "DataSet.h"
#include "TDBAction.h"
#include "TFrameSf.h"
#include "TIniFile.h"
#include "TLoadedPlugins.h"
#include "TModulePlugin.h"
#include "TPluginManager.h"
#include "TUtils.h"
#include "TZqCzy.h"
#include "TZqDezuSfApp.h"
#include "TZqTree.h"
#include "TestDatabase.h"
#include "TfrmXxzl.h"
#include "Tfrm_Bzsg.h"
#include "Tfrm_UserDj.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

// The main road of the installation, from the modules' toolbars: register a subscriber with
// fees and invoice, see it in the list, apply for construction, accept it, and find the
// subscriber active with its fee record in the detail window.
class tst_installroad : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void registrationToActiveSubscriber();

private:
    void Trigger(QWidget* frame, const QString& action);

    std::unique_ptr<TLoadedPlugins> m_host;
};

void tst_installroad::init()
{
    m_host = std::make_unique<TLoadedPlugins>();
    QVERIFY(m_host->loggedIn);
}

void tst_installroad::cleanup()
{
    m_host.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_installroad::Trigger(QWidget* frame, const QString& action)
{
    auto* act = frame->findChild<QAction*>(action);
    QVERIFY2(act && act->isEnabled(), qPrintable(action));
    act->trigger();
}

void tst_installroad::registrationToActiveSubscriber()
{
    auto& seam = m_host->db.Messages();
    QWidget* frame = m_host->ShowCommand(QStringLiteral("新报装用户"));
    QVERIFY(frame);
    auto* list = frame->findChild<DataSet*>(QStringLiteral("adoQmain"));

    seam.dialogHandler = [](QDialog* d) {
        auto* form = qobject_cast<Tfrm_UserDj*>(d);
        if (!form)
            return int(QDialog::Rejected);
        TUserDjFields* f = form->Fields();
        f->YH_NAME->setText(QStringLiteral("王五"));
        QTreeWidgetItem* area = f->AreaTree->topLevelItem(0);
        f->AreaTree->setCurrentItem(area);
        emit f->AreaTree->itemDoubleClicked(area, 0);
        form->NextButton()->click();
        form->FeeFrame()->PaidEdit()->setText(QStringLiteral("400"));
        emit form->FeeFrame()->PaidEdit()->editingFinished();
        form->FeeFrame()->InvoiceNoEdit()->setText(QStringLiteral("FP9"));
        form->NextButton()->click();
        return form->result();
    };
    Trigger(frame, QStringLiteral("AcBZSQ"));
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(list->RecordCount(), 1);
    QCOMPARE(list->Value(QStringLiteral("YH_NAME")).toString(), QStringLiteral("王五"));
    const QString user = list->Value(QStringLiteral("YHGL_ID")).toString();

    frame = m_host->ShowCommand(QStringLiteral("派工未验收资料"));
    list = frame->findChild<DataSet*>(QStringLiteral("adoQmain"));
    QCOMPARE(list->RecordCount(), 1);
    seam.dialogHandler = [](QDialog* d) {
        auto* form = qobject_cast<TfrmBzsgBase*>(d);
        if (!form)
            return int(QDialog::Rejected);
        form->SaveButton()->click();
        return form->result();
    };
    Trigger(frame, QStringLiteral("AcPGSQ"));
    QCOMPARE(TZqDezuSfApp::UserState(user).value_or(0), -2);
    Trigger(frame, QStringLiteral("AcGCYS"));
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QCOMPARE(TZqDezuSfApp::UserState(user).value_or(0), 1);

    frame = m_host->ShowCommand(QStringLiteral("用户档案管理"));
    int payments = -1;
    QString shownUser;
    seam.dialogHandler = [&](QDialog* d) {
        if (auto* detail = qobject_cast<TfrmXxzl*>(d)) {
            payments = detail->Payments()->RecordCount();
            shownUser = detail->Subscriber()->Value(QStringLiteral("YHGL_ID")).toString();
        }
        return int(QDialog::Accepted);
    };
    Trigger(frame, QStringLiteral("AcXXZL"));
    QCOMPARE(shownUser, user);
    QCOMPARE(payments, 1);
}

QTEST_MAIN(tst_installroad)
#include "tst_installroad.moc"
