#include "CableTestSession.h"
#include "TDBAction.h"
#include "TNtkoFolder.h"
#include "TOfficeContainer.h"
#include "TOfficeDocStore.h"
#include "TSealDigest.h"
#include "TZqOfficeDocument.h"
#include "TZqOfficeEditor.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TestWorkstation.h"
#include "TfrmOfficeDesk.h"
#include "TfrmZqOffictTool.h"
#include "UserEvents.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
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
    void refusedDocumentLeavesNoWindow_data();
    void refusedDocumentLeavesNoWindow();
    void documentFromCraftedTemplateOpensAgain_data();
    void documentFromCraftedTemplateOpensAgain();
    void templateInUseIsNotDeleted();
    void templateDeletedAtAnotherWorkstation();
};

namespace {

// The office-document tool open on the test's database, shown as the operator sees it.
struct Desk
{
    TfrmOfficeDesk window;
    UserEvents ui{&window};

    Desk()
    {
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
};

void AddTemplate(TDBAction& db, int id, const QString& name)
{
    QVERIFY_SQL(
        db.Run(QStringLiteral("insert into Zq_Jb_OfficePara (OfficeParaId, opName, opType) values (?, ?, ?)"),
               {id, name, QStringLiteral("公文")}));
}

void AddDocument(TDBAction& db, int id, const QString& name, int stencil, const QByteArray& content = {})
{
    QVERIFY_SQL(db.Run(QStringLiteral("insert into Zq_Jb_OfficeFile (OfficeFileId, oFName, oFType, ofTypeId, "
                                      "ofData, Edit_Flag) values (?, ?, ?, ?, ?, ?)"),
                       {id, name, QStringLiteral("通知"), stencil, content, content.isEmpty() ? 0 : 1}));
}

} // namespace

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

// A document the editor may not open is reported naming the bound it passes, and no editor
// window stays behind.
void tst_officeroad::refusedDocumentLeavesNoWindow_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("reason");
    QJsonArray points;
    for (int i = 0; i < 2000; ++i)
        points << (i * 997) % 2000 << (i * 1499) % 2000;
    QTest::newRow("a signature of long random strokes")
        << TOfficeContainer::Encode(QJsonObject{
               {QStringLiteral("blocks"),
                QJsonArray{
                    QJsonObject{{QStringLiteral("runs"),
                                 QJsonArray{QJsonObject{{QStringLiteral("image"), QStringLiteral("zqsign:1")},
                                                        {QStringLiteral("w"), 300},
                                                        {QStringLiteral("h"), 300}}}}}}},
               {QStringLiteral("signatures"),
                QJsonArray{QJsonObject{{QStringLiteral("id"), 1},
                                       {QStringLiteral("width"), 2000},
                                       {QStringLiteral("height"), 2000},
                                       {QStringLiteral("strokes"), QJsonArray{QJsonValue(points)}}}}}})
        << QStringLiteral("签名笔画合计过长");
    QJsonArray seals;
    QJsonArray runs;
    for (int id = 1; id <= 10; ++id) {
        seals << QJsonObject{{QStringLiteral("id"), id},
                             {QStringLiteral("name"), QStringLiteral("财务专用章")},
                             {QStringLiteral("unit"), QString(1000000, QChar(0x67D0))}};
        runs << QJsonObject{{QStringLiteral("image"), QStringLiteral("zqseal:%1").arg(id)},
                            {QStringLiteral("w"), 120},
                            {QStringLiteral("h"), 120}};
    }
    QTest::newRow("10 seals, each unit 1000000 characters")
        << TOfficeContainer::Encode(QJsonObject{
               {QStringLiteral("blocks"), QJsonArray{QJsonObject{{QStringLiteral("runs"), runs}}}},
               {QStringLiteral("seals"), seals}})
        << QStringLiteral("文档中印章的单位过长（1000000字，最多40字）");
    QTest::newRow("a revision author of 2000000 characters")
        << TOfficeContainer::Encode(QJsonObject{
               {QStringLiteral("blocks"),
                QJsonArray{
                    QJsonObject{{QStringLiteral("runs"),
                                 QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("增加")},
                                                        {QStringLiteral("ins"), 1}}}}}}},
               {QStringLiteral("revisions"),
                QJsonArray{QJsonObject{{QStringLiteral("id"), 1},
                                       {QStringLiteral("author"), QString(2000000, QLatin1Char('a'))}}}}})
        << QStringLiteral("文档中修订记录的人名过长（2000000字，最多100字）");
}

void tst_officeroad::refusedDocumentLeavesNoWindow()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, reason);
    TestDatabase t;
    TZqCzy czy;
    QVERIFY(LogInAdministrator(czy));
    const QByteArray signature = document;
    AddTemplate(t.Db(), 1, QStringLiteral("通知"));
    AddDocument(t.Db(), 2, QStringLiteral("签名文档"), 1, signature);
    RecordingMessageSeam& seam = t.Messages();
    Desk desk;
    bool editorShown = false;
    seam.dialogHandler = [&](QDialog* dialog) {
        editorShown = editorShown || qobject_cast<TfrmZqOffictTool*>(dialog);
        return int(QDialog::Rejected);
    };
    QVERIFY2(desk.ui.ClickRow(QStringLiteral("gridOfficeFile"), QStringLiteral("签名文档")), desk.ui.Why());
    QVERIFY2(desk.ui.Click(QStringLiteral("编辑文档")), desk.ui.Why());
    QVERIFY(!editorShown);
    QCOMPARE(seam.shown.size(), 1);
    QVERIFY2(seam.LastText().startsWith(QStringLiteral("文档超出限制，不能打开：")) &&
                 seam.LastText().contains(reason),
             qPrintable(seam.LastText().left(200)));
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<TfrmZqOffictTool*>(window), "the editor window was left behind");
    QVERIFY(!QFile::exists(TNtkoFolder::WorkFile()));
    // Nothing was written over the stored document.
    QCOMPARE(t.Db()
                 .Scalar(QStringLiteral("select ofData from Zq_Jb_OfficeFile where OfficeFileId=2"))
                 .toByteArray(),
             signature);
}

// A template whose stored last id is outside the range (written elsewhere) is mended as it is
// opened: a document drafted from it, stamped and saved, opens again with its seal intact.
void tst_officeroad::documentFromCraftedTemplateOpensAgain_data()
{
    QTest::addColumn<int>("lastId");
    QTest::newRow("-1") << -1;
    QTest::newRow("2147483647") << 2147483647;
}

void tst_officeroad::documentFromCraftedTemplateOpensAgain()
{
    QFETCH(int, lastId);
    TestDatabase t;
    TZqCzy czy;
    QVERIFY(LogInAdministrator(czy));
    const QByteArray stencil = TOfficeContainer::Encode(
        QJsonObject{{QStringLiteral("blocks"),
                     QJsonArray{QJsonObject{
                         {QStringLiteral("runs"),
                          QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("模版正文")}}}}}}},
                    {QStringLiteral("lastId"), lastId}});
    QVERIFY_SQL(t.Db().Run(
        QStringLiteral(
            "insert into Zq_Jb_OfficePara (OfficeParaId, opName, opType, opData) values (1, ?, ?, ?)"),
        {QStringLiteral("通知"), QStringLiteral("公文"), stencil}));
    AddDocument(t.Db(), 2, QStringLiteral("盖章通知"), 1);
    RecordingMessageSeam& seam = t.Messages();
    Desk desk;
    QVERIFY2(desk.ui.ClickRow(QStringLiteral("gridOfficeFile"), QStringLiteral("盖章通知")), desk.ui.Why());
    seam.dialogHandler = UserEvents::Handler([&](UserEvents& d) {
        QVERIFY2(d.ClickOn(QStringLiteral("OfficeControl1")), d.Why());
        QWidget* editor = d.Find(QStringLiteral("OfficeControl1"));
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral(" Friday."));
        QVERIFY2(d.Click(QStringLiteral("添加财务章")), d.Why());
        QVERIFY2(d.Click(QStringLiteral("保存到数据库")), d.Why());
        QVERIFY2(d.Click(QStringLiteral("退出")), d.Why());
    });
    QVERIFY2(desk.ui.Click(QStringLiteral("编辑文档")), desk.ui.Why());
    QStringList texts;
    for (const RecordingMessageSeam::Shown& message : std::as_const(seam.shown))
        texts << message.text;
    QCOMPARE(texts,
             (QStringList{QStringLiteral("保存成功！"), QStringLiteral("您是否确定退出该文档编辑？")}));

    // Opened again by the same road, the saved document shows its text and its seal verifies.
    QString verified;
    QString text;
    desk.ui.ClickRow(QStringLiteral("gridOfficeFile"), QStringLiteral("盖章通知"));
    seam.dialogHandler = UserEvents::Handler([&](UserEvents& d) {
        text = d.Find<TZqOfficeEditor>(QStringLiteral("OfficeControl1"))->toPlainText();
        QVERIFY2(d.Click(QStringLiteral("印章验证")), d.Why());
        verified = seam.LastText();
        QVERIFY2(d.Click(QStringLiteral("退出")), d.Why());
    });
    QVERIFY2(desk.ui.Click(QStringLiteral("编辑文档")), desk.ui.Why());
    QVERIFY2(text.startsWith(QStringLiteral("模版正文 Friday.")), qPrintable(text));
    QVERIFY2(verified.contains(QStringLiteral("财务专用章")) && verified.contains(QStringLiteral("未被修改")),
             qPrintable(verified));
}

// 文档模版 → 删除 of a template that documents are based on says how many and keeps it; one
// without documents goes after the question.
void tst_officeroad::templateInUseIsNotDeleted()
{
    TestDatabase t;
    TZqCzy czy;
    QVERIFY(LogInAdministrator(czy));
    AddTemplate(t.Db(), 1, QStringLiteral("会议通知"));
    AddTemplate(t.Db(), 2, QStringLiteral("停电通知"));
    AddDocument(t.Db(), 3, QStringLiteral("三月会议"), 1);
    // Saved from the editor, a document keeps its own content, and still counts.
    TZqOfficeDocument own;
    QTextCursor(&own).insertText(QStringLiteral("正文"));
    AddDocument(t.Db(), 4, QStringLiteral("四月会议"), 1, own.ToBytes());
    RecordingMessageSeam& seam = t.Messages();
    Desk desk;
    QVERIFY2(desk.ui.ClickTab(QStringLiteral("文档模版")), desk.ui.Why());
    QVERIFY2(desk.ui.ClickRow(QStringLiteral("gridOfficePara"), QStringLiteral("会议通知")), desk.ui.Why());
    QVERIFY2(desk.ui.Click(QStringLiteral("删除")), desk.ui.Why());
    QCOMPARE(seam.shown.size(), 1);
    QCOMPARE(seam.LastText(), QStringLiteral("对不起，该文档模版下有2个文档，不能删除！"));
    QVERIFY2(desk.ui.RowShowing(QStringLiteral("gridOfficePara"), QStringLiteral("会议通知")) >= 0,
             desk.ui.Why());

    seam.answers << QMessageBox::Yes;
    QVERIFY2(desk.ui.ClickRow(QStringLiteral("gridOfficePara"), QStringLiteral("停电通知")), desk.ui.Why());
    QVERIFY2(desk.ui.Click(QStringLiteral("删除")), desk.ui.Why());
    QCOMPARE(seam.LastText(), QStringLiteral("您是否确定删除该文档模版?"));
    QCOMPARE(desk.ui.RowShowing(QStringLiteral("gridOfficePara"), QStringLiteral("停电通知")), -1);
    QCOMPARE(t.Db().Scalar(QStringLiteral("select count(*) from Zq_Jb_OfficePara")).toInt(), 1);
}

// The template chosen in the document dialog is deleted at another workstation before 保存: the
// save is refused, and no document names a template that is gone.
void tst_officeroad::templateDeletedAtAnotherWorkstation()
{
    TestDatabase t;
    TZqCzy czy;
    QVERIFY(LogInAdministrator(czy));
    AddTemplate(t.Db(), 1, QStringLiteral("会议通知"));
    RecordingMessageSeam& seam = t.Messages();
    Desk desk;
    QString other;
    seam.dialogHandler = UserEvents::Handler([&](UserEvents& d) {
        QVERIFY2(d.PickFromCombo(QStringLiteral("ofTypeW"), QStringLiteral("会议通知")), d.Why());
        QVERIFY2(d.Type(QStringLiteral("ofNameW"), QStringLiteral("三月检修通知")), d.Why());
        QProcess station;
        station.start(QCoreApplication::applicationFilePath(),
                      {t.DatabaseFile(), QStringLiteral("--delete-template"), QStringLiteral("1")});
        QVERIFY(station.waitForFinished(60000));
        other = QString::fromUtf8(station.readAllStandardError());
        QCOMPARE(station.exitCode(), 0);
        QVERIFY2(d.Click(QStringLiteral("保存[&S]")), d.Why());
        QVERIFY2(d.Click(QStringLiteral("取消[&E]")), d.Why());
    });
    QVERIFY2(desk.ui.Click(QStringLiteral("新增")), desk.ui.Why());
    QVERIFY2(other.isEmpty(), qPrintable(other));
    QCOMPARE(seam.LastText(), QStringLiteral("所选文档模版已被删除，请重新选择。"));
    QCOMPARE(t.Db().Scalar(QStringLiteral("select count(*) from Zq_Jb_OfficeFile")).toInt(), 0);
}

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[2], "--delete-template") == 0)
        return RunTestWorkstation(argc, argv, 4, [](const QStringList& args, QTextStream&) {
            TOfficeDocStore::DeleteTemplate(args.at(3).toLongLong());
        });
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    tst_officeroad test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_officeroad.moc"
