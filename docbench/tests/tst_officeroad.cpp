#include "CableTestSession.h"
#include "TDBAction.h"
#include "TSealDigest.h"
#include "TZqOfficeDocument.h"
#include "TestDatabase.h"
#include "TestWindows.h"
#include "TfrmOfficeDesk.h"
#include "UserEvents.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

// The road of a document as a person takes it in the office-document tool, by mouse and keyboard:
// a template, a document drafted from it, opened in the editor, stamped, verified, changed and
// verified again, then saved.
class tst_officeroad : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }
    void draftStampChangeVerify();
};

void tst_officeroad::draftStampChangeVerify()
{
    TestDatabase t;
    TZqCzy czy;
    QVERIFY(LogInAdministrator(czy));
    RecordingMessageSeam& seam = t.Messages();
    TfrmOfficeDesk desk;
    desk.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desk));
    UserEvents ui(&desk);

    QVERIFY2(ui.ClickTab(QStringLiteral("文档模版")), ui.Why());
    seam.dialogHandler = UserEvents::Handler([](UserEvents& d) {
        QVERIFY2(d.Type(QStringLiteral("opTypeW"), QStringLiteral("公文")), d.Why());
        QVERIFY2(d.Type(QStringLiteral("opNameW"), QStringLiteral("会议通知")), d.Why());
        QVERIFY2(d.Click(QStringLiteral("保存[&S]")), d.Why());
    });
    QVERIFY2(ui.Click(QStringLiteral("新增")), ui.Why());
    QVERIFY2(ui.RowShowing(QStringLiteral("gridOfficePara"), QStringLiteral("会议通知")) >= 0, ui.Why());
    // The reopened list still shows only the titled columns.
    auto* templates = ui.Find<QTableView>(QStringLiteral("gridOfficePara"));
    QVERIFY(templates->isColumnHidden(5));

    QVERIFY2(ui.ClickTab(QStringLiteral("文档资料")), ui.Why());
    seam.dialogHandler = UserEvents::Handler([](UserEvents& d) {
        QVERIFY2(d.PickFromCombo(QStringLiteral("ofTypeW"), QStringLiteral("会议通知")), d.Why());
        QVERIFY2(d.Type(QStringLiteral("ofNameW"), QStringLiteral("三月检修通知")), d.Why());
        QVERIFY2(d.Click(QStringLiteral("保存[&S]")), d.Why());
    });
    QVERIFY2(ui.Click(QStringLiteral("新增")), ui.Why());
    QVERIFY2(seam.shown.isEmpty(), qPrintable(seam.LastText()));
    QVERIFY2(ui.ClickRow(QStringLiteral("gridOfficeFile"), QStringLiteral("三月检修通知")), ui.Why());

    QString afterStamp;
    QString afterChange;
    QString caption;
    seam.dialogHandler = UserEvents::Handler([&](UserEvents& d) {
        caption = d.Title();
        QVERIFY2(d.ClickOn(QStringLiteral("OfficeControl1")), d.Why());
        QWidget* editor = d.Find(QStringLiteral("OfficeControl1"));
        QTest::keyClicks(editor, QStringLiteral("Repairs on Friday."));
        QVERIFY2(d.Click(QStringLiteral("添加财务章")), d.Why());
        QVERIFY2(d.Click(QStringLiteral("印章验证")), d.Why());
        afterStamp = seam.LastText();
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral(" And Saturday."));
        QVERIFY2(d.Click(QStringLiteral("印章验证")), d.Why());
        afterChange = seam.LastText();
        QVERIFY2(d.Click(QStringLiteral("保存到数据库")), d.Why());
        QVERIFY2(d.Click(QStringLiteral("退出")), d.Why());
    });
    QVERIFY2(ui.Click(QStringLiteral("编辑文档")), ui.Why());
    QCOMPARE(caption, QStringLiteral("文档编辑【三月检修通知】"));
    QVERIFY2(afterStamp.contains(QStringLiteral("财务专用章")) &&
                 afterStamp.contains(QStringLiteral("未被修改")),
             qPrintable(afterStamp));
    QVERIFY2(afterStamp.contains(czy.CzyName()), qPrintable(afterStamp));
    QVERIFY2(afterChange.contains(QStringLiteral("已被修改")), qPrintable(afterChange));
    QCOMPARE(seam.LastText(), QStringLiteral("您是否确定退出该文档编辑？"));

    const QByteArray stored =
        t.Db()
            .Scalar(QStringLiteral("select ofData from Zq_Jb_OfficeFile where oFName=?"),
                    {QStringLiteral("三月检修通知")})
            .toByteArray();
    const auto document = TZqOfficeDocument::FromBytes(stored, nullptr);
    QVERIFY(document);
    const QString text = document->toPlainText();
    QVERIFY2(text.startsWith(QStringLiteral("Repairs on Friday.")) &&
                 text.endsWith(QStringLiteral(" And Saturday.")),
             qPrintable(text));
    const QList<TSealDigest::Check> checks = TSealDigest::Verify(*document);
    QCOMPARE(checks.size(), 1);
    QVERIFY(!checks.first().intact);
    QVERIFY2(ui.RowShowing(QStringLiteral("gridOfficeFile"), QStringLiteral("三月检修通知")) >= 0, ui.Why());
}

QTEST_MAIN(tst_officeroad)
#include "tst_officeroad.moc"
