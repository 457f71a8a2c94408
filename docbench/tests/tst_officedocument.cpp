/*
 * Qt Test cases for stored office documents, the editor window built on them, and the template
 * dialog and store. Documents are built either through TZqOfficeDocument, or as JSON wrapped by
 * Container, Stored or TOfficeContainer::Encode, and then fed to FromBytes or written as the
 * working file. Cases that need the database run under TestDatabase and answer each modal dialog
 * through Messages().dialogHandler. The other cases use a TestProgramFolder and an Editor, reading
 * shown messages back through Messages(). cleanup fails any case that leaves a window open.
 */
#include "CableTestSession.h"
#include "DataSet.h"
#include "TDBAction.h"
#include "TNtkoFolder.h"
#include "TOfficeBounds.h"
#include "TOfficeContainer.h"
#include "TOfficeDocStore.h"
#include "TSealDigest.h"
#include "TSealImage.h"
#include "TZqNtko.h"
#include "TZqOfficeControl.h"
#include "TZqOfficeDocument.h"
#include "TZqOfficeEditor.h"
#include "TestDatabase.h"
#include "TestRefusal.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "TfrmSignPad.h"
#include "TfrmZqOffictTool.h"
#include "UserEvents.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QtEndian>

namespace {

// An editor as the editor window holds it, for one operator.
struct Editor
{
    // control is declared before office, so it is constructed first; office takes its address in
    // its initializer.
    TZqOfficeEditor control;
    TZqOfficeControl office{&control};

    explicit Editor(const QString& user) { office.SetUserName(user); }
    // Dereferences the active document without a check; the cases call it only after one exists.
    TZqOfficeDocument& Doc() { return *office.GetActiveDocument(); }
    void SetUser(const QString& user) { office.SetUserName(user); }
    void End()
    {
        // Moves the editor's own cursor to the end, so text typed next is appended.
        QTextCursor cursor = control.textCursor();
        cursor.movePosition(QTextCursor::End);
        control.setTextCursor(cursor);
    }
    void Type(const QString& text) { UserEvents::TypeText(&control, text); }
};

QString sealFile(const QString& name)
{
    return TNtkoFolder::SealFile(name);
}

// The documents' list as the office-document tool shows it, with the editor's component on it.
struct DocumentList
{
    // list is declared before ntko, so it exists when the constructor hands it to SetZqQuery
    // before opening it.
    DataSet list;
    TZqNtko ntko;

    DocumentList()
    {
        ntko.SetZqQuery(&list);
        list.SetSQL(QStringLiteral("select * from Zq_Jb_OfficeFile"));
        list.Open();
    }
};

// Seal file names, turned into paths by sealFile through TNtkoFolder::SealFile.
const QString kCaiwu = QStringLiteral("zhang_caiwu.gif.esp");
const QString kHetong = QStringLiteral("zhang_hetong.gif.esp");

// The signature pad's answer: two strokes drawn with the mouse, then "确定".
int drawSignature(QDialog* dialog)
{
    // The dialog is shown so that the simulated mouse events reach the canvas.
    dialog->show();
    auto* canvas = dialog->findChild<TSignCanvas*>();
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(20, 40));
    // The first stroke runs from (20,40) through x = 30 to 120 in steps of 10, with y = 40 + x /
    // 4; at x = 120 that gives y = 70, the release point.
    for (int x = 30; x <= 120; x += 10)
        QTest::mouseMove(canvas, QPoint(x, 40 + x / 4));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(120, 70));
    // A second, separate stroke from (150,30) to (170,100); roundTripThroughTheBlob expects
    // exactly these two strokes.
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(150, 30));
    QTest::mouseMove(canvas, QPoint(160, 90));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(170, 100));
    // The result returned is the one "确定" set, and it becomes the pad's answer.
    QTest::mouseClick(UserEvents::ButtonByText(dialog, QStringLiteral("确定")), Qt::LeftButton);
    dialog->hide();
    return dialog->result();
}

} // namespace

class tst_officedocument : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every case, so a window left open fails the case that left it.
    void cleanup() { QVERIFY_NO_WINDOW_LEFT(); }

    void roundTripThroughTheBlob();
    void nothingStoredOpensEmpty();
    void escapeAsksWhileEditsAreUnsaved();
    void revisionsPerOperator();
    void headerBeforeTheText();
    void sealsReportChangesAfterStamping();
    void damagedDocumentRefused_data();
    void damagedDocumentRefused();
    void damagedWorkingFileNotOpened();
    void oversizedDocumentRefused_data();
    void oversizedDocumentRefused();
    void costBoundedByWhatIsDrawnAndLaidOut_data();
    void costBoundedByWhatIsDrawnAndLaidOut();
    void pastedAndSavedTextStaysWithinBounds();
    void revisionMarksOverEveryParagraph();
    void pdfAndOdfCarryTheText();
    void templateSavedWithoutFileKeepsItsFile();
    void templateBeyondTheBoundsIsRefused_data();
    void templateBeyondTheBoundsIsRefused();
    void templateInUseRefusedAtTheDelete();
    void textsAndFontsBounded_data();
    void textsAndFontsBounded();
    void documentFileBoundedBeforeItIsRead_data();
    void documentFileBoundedBeforeItIsRead();
    void sealFileBounded_data();
    void sealFileBounded();
    void idsMendedOrRefused_data();
    void idsMendedOrRefused();
    void saveThatWouldNotOpenAgainReplacesNothing();
};

void tst_officedocument::roundTripThroughTheBlob()
{
    TestDatabase t;
    TZqCzy czy;
    QVERIFY(LogInAdministrator(czy));
    TDBAction& db = t.Db();
    // A template with a text of its own, and a document drafted from it, never edited.
    TZqOfficeDocument templateDoc;
    // The template carries its own text, so the first opening can be told apart from an empty
    // document.
    QTextCursor(&templateDoc).insertText(QStringLiteral("模版正文"));
    QVERIFY_SQL(
        db.Run(QStringLiteral(
                   "insert into Zq_Jb_OfficePara (OfficeParaId, opName, opType, opData) values (1, ?, ?, ?)"),
               {QStringLiteral("通知"), QStringLiteral("公文"), templateDoc.ToBytes()}));
    // The document names template 1 and has no ofData and no Edit_Flag, like one drafted but never
    // edited.
    QVERIFY_SQL(db.Run(
        QStringLiteral(
            "insert into Zq_Jb_OfficeFile (OfficeFileId, oFName, oFType, ofTypeId) values (5, ?, ?, 1)"),
        {QStringLiteral("检修通知"), QStringLiteral("通知")}));
    DocumentList documents;
    TZqNtko& ntko = documents.ntko;

    QString shownFirst;
    // The first dialog is the editor window. Any other one, such as the signature pad that
    // DoHandDraw2 opens, is answered by drawSignature.
    t.Messages().dialogHandler = [&](QDialog* dialog) {
        auto* tool = qobject_cast<TfrmZqOffictTool*>(dialog);
        if (!tool)
            return drawSignature(dialog);
        TZqOfficeControl* office = tool->ZqOfficeControl();
        // Read as soon as the editor opens: an unedited document shows its template's content.
        shownFirst = office->GetActiveDocument()->toPlainText();
        office->AddDocHeader(QStringLiteral("红头标题"));
        // AddDocHeader runs before tracking starts, so only the typed "补充" becomes a revision.
        office->TrackRevisions(true);
        QTextCursor end = tool->OfficeControl1->textCursor();
        end.movePosition(QTextCursor::End);
        tool->OfficeControl1->setTextCursor(end);
        UserEvents::TypeText(tool->OfficeControl1, QStringLiteral("补充"));
        office->DoHandDraw2(tool->CzyName());
        office->AddSignFromLocal(tool->CzyName(), sealFile(kCaiwu));
        // The save runs inside the handler, while the editor window is still open.
        tool->SaveToDatabase();
        return int(QDialog::Accepted);
    };
    // Opens the editor modally for the current row of the list; the handler above acts in it and
    // closes it.
    ntko.ShowOfficeFile();
    QCOMPARE(shownFirst, QStringLiteral("模版正文"));
    QCOMPARE(db.Scalar(QStringLiteral("select Edit_Flag from Zq_Jb_OfficeFile where OfficeFileId=5")).toInt(),
             1);
    // Both working files are gone once the window has closed.
    QVERIFY(!QFile::exists(TNtkoFolder::WorkFile()));
    QVERIFY(!QFile::exists(TNtkoFolder::EditedFile()));
    // The save changed only the document's row; the template's stored bytes are still the same.
    QVERIFY(
        db.Scalar(QStringLiteral("select opData from Zq_Jb_OfficePara where OfficeParaId=1")).toByteArray() ==
        templateDoc.ToBytes());

    // Opened again, the document shows its own saved content.
    documents.list.Reopen();
    std::unique_ptr<TZqOfficeDocument> reopened;
    QFile::Permissions workRights;
    t.Messages().dialogHandler = [&](QDialog* dialog) {
        auto* tool = qobject_cast<TfrmZqOffictTool*>(dialog);
        // The rights are read while the editor is open, when the working file exists.
        workRights = QFile::permissions(TNtkoFolder::WorkFile());
        reopened =
            TZqOfficeDocument::FromBytes(tool->ZqOfficeControl()->GetActiveDocument()->ToBytes(), nullptr);
        return int(QDialog::Accepted);
    };
    ntko.ShowOfficeFile();
    QVERIFY(reopened);
    // The working file is readable and writable by its owner only, and the folder is not readable
    // by group or others.
    QCOMPARE(workRights, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QCOMPARE(QFileInfo(TNtkoFolder::Path()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());
    const QStringList lines = reopened->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("红头标题"));
    QVERIFY(lines.value(1).contains(QChar(0x2605)));
    QVERIFY(lines.value(2).startsWith(QStringLiteral("模版正文补充")));
    QCOMPARE(reopened->findBlockByNumber(0).blockFormat().alignment(), Qt::AlignHCenter);
    const QMap<int, QString> texts = reopened->RevisionTexts();
    // Exactly one revision: the tracked typing, attributed to the logged-in operator as an
    // insertion.
    QCOMPARE(texts.size(), 1);
    const TOfficeRevision revision = reopened->Revisions[texts.firstKey()];
    QCOMPARE(revision.author, czy.CzyName());
    QVERIFY(revision.insert);
    QVERIFY(texts.first().startsWith(QStringLiteral("补充")));
    QCOMPARE(reopened->Signatures.size(), 1);
    QCOMPARE(reopened->Signatures.first().strokes.size(), 2);
    QCOMPARE(reopened->Signatures.first().author, czy.CzyName());
    QCOMPARE(reopened->Seals.size(), 1);
    QCOMPARE(reopened->Seals.first().name, QStringLiteral("财务专用章"));
    // The seal still verifies after the round trip through the database field.
    const QList<TSealDigest::Check> checks = TSealDigest::Verify(*reopened);
    QCOMPARE(checks.size(), 1);
    QVERIFY(checks.first().intact);
    // The tracking state itself was stored with the document.
    QVERIFY(reopened->Tracking);
}

void tst_officedocument::nothingStoredOpensEmpty()
{
    TestDatabase t;
    TZqCzy czy;
    QVERIFY(LogInAdministrator(czy));
    // A template without a file, and a working file left behind by an earlier document.
    QVERIFY_SQL(t.Db().Run(
        QStringLiteral("insert into Zq_Jb_OfficePara (OfficeParaId, opName, opType) values (2, ?, ?)"),
        {QStringLiteral("通知"), QStringLiteral("公文")}));
    // Edit_Flag 0 and no template file: there is nothing stored to show.
    QVERIFY_SQL(t.Db().Run(
        QStringLiteral("insert into Zq_Jb_OfficeFile (OfficeFileId, oFName, oFType, ofTypeId, Edit_Flag) "
                       "values (6, ?, ?, 2, 0)"),
        {QStringLiteral("空白通知"), QStringLiteral("通知")}));
    TZqOfficeDocument earlier;
    QTextCursor(&earlier).insertText(QStringLiteral("上一份文档"));
    // A working file left over with other content must not appear in the new editor.
    QFile stale(TNtkoFolder::WorkFile());
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write(earlier.ToBytes());
    stale.close();
    DocumentList documents;
    TZqNtko& ntko = documents.ntko;

    bool opened = false;
    // Starts as a non-empty text, so a handler that never ran fails the comparison below.
    QString shown = QStringLiteral("not shown");
    QFile::Permissions workRights;
    t.Messages().dialogHandler = [&](QDialog* dialog) {
        auto* tool = qobject_cast<TfrmZqOffictTool*>(dialog);
        opened = tool->ZqOfficeControl()->Opened();
        shown = tool->ZqOfficeControl()->GetActiveDocument()->toPlainText();
        workRights = QFile::permissions(TNtkoFolder::WorkFile());
        return int(QDialog::Rejected);
    };
    ntko.ShowOfficeFile();
    QVERIFY(opened);
    // The stale content was not shown; the editor opened an empty document.
    QCOMPARE(shown, QString());
    // The working file again has owner-only rights.
    QCOMPARE(workRights, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

// Esc leaves an untouched document at once; with unsaved edits it asks as "退出" does, and No
// keeps the editor open with the edits.
void tst_officedocument::escapeAsksWhileEditsAreUnsaved()
{
    TestDatabase t;
    TZqCzy czy;
    QVERIFY(LogInAdministrator(czy));
    QVERIFY_SQL(t.Db().Run(
        QStringLiteral(
            "insert into Zq_Jb_OfficeFile (OfficeFileId, oFName, oFType, Edit_Flag) values (7, ?, ?, 0)"),
        {QStringLiteral("检修通知"), QStringLiteral("通知")}));
    DocumentList documents;
    TZqNtko& ntko = documents.ntko;
    auto& messages = t.Messages();
    const QString question = QStringLiteral("您是否确定退出该文档编辑？");

    bool closedAtOnce = false;
    messages.dialogHandler = [&](QDialog* dialog) {
        UserEvents::Show(dialog);
        // Esc goes to the editor widget itself, found by its object name.
        QTest::keyClick(dialog->findChild<QWidget*>(QStringLiteral("OfficeControl1")), Qt::Key_Escape);
        // Untouched, the window closes at once and no question is shown.
        closedAtOnce = !dialog->isVisible();
        return dialog->result();
    };
    ntko.ShowOfficeFile();
    QVERIFY(closedAtOnce);
    QVERIFY(messages.shown.isEmpty());

    bool stayedAfterNo = false;
    bool closedAfterYes = false;
    messages.dialogHandler = [&](QDialog* dialog) {
        UserEvents::Show(dialog);
        auto* editor = dialog->findChild<QWidget*>(QStringLiteral("OfficeControl1"));
        // Clicking and typing make the document modified, so Esc now asks.
        QTest::mouseClick(editor, Qt::LeftButton);
        UserEvents::TypeText(editor, QStringLiteral("周五检修"));
        // Each answer is queued before the Esc it answers: No keeps the editor open, and Yes
        // closes it.
        messages.answers << QMessageBox::No;
        QTest::keyClick(editor, Qt::Key_Escape);
        stayedAfterNo = dialog->isVisible();
        messages.answers << QMessageBox::Yes;
        QTest::keyClick(editor, Qt::Key_Escape);
        closedAfterYes = !dialog->isVisible();
        return dialog->result();
    };
    ntko.ShowOfficeFile();
    QVERIFY(stayedAfterNo);
    QVERIFY(closedAfterYes);
    // The question was asked once for each Esc, and both times with the same text as "退出".
    QCOMPARE(messages.shown.size(), 2);
    QCOMPARE(messages.shown.at(0).text, question);
    QCOMPARE(messages.shown.at(1).text, question);
}

void tst_officedocument::revisionsPerOperator()
{
    TestProgramFolder folder;
    Editor e(QStringLiteral("王五"));
    // Typed before tracking starts, so 王五's text is plain and carries no revision.
    e.Type(QStringLiteral("原文"));
    e.office.TrackRevisions(true);
    e.SetUser(QStringLiteral("张三"));
    e.End();
    // Typed while tracking, by 张三; the two backspaces then take back his own "xy", which leaves no
    // mark.
    e.Type(QStringLiteral("增加xy"));
    // Taking back one's own insertion leaves no mark.
    QTest::keyClick(&e.control, Qt::Key_Backspace);
    QTest::keyClick(&e.control, Qt::Key_Backspace);
    e.SetUser(QStringLiteral("李四"));
    QTextCursor cursor(&e.Doc());
    cursor.setPosition(0);
    cursor.setPosition(1, QTextCursor::KeepAnchor);
    e.control.setTextCursor(cursor);
    // 李四 deletes "原" (positions 0 to 1). The character is marked deleted and stays in the text.
    QTest::keyClick(&e.control, Qt::Key_Delete);
    // Someone else's insertion is marked deleted, not removed.
    cursor.setPosition(2);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    e.control.setTextCursor(cursor);
    QTest::keyClick(&e.control, Qt::Key_Backspace);

    // Nothing was removed: the text still reads "原文增加".
    QCOMPARE(e.Doc().toPlainText(), QStringLiteral("原文增加"));
    QMap<QString, QStringList> byAuthor;
    const QMap<int, QString> texts = e.Doc().RevisionTexts();
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const TOfficeRevision& r = e.Doc().Revisions[it.key()];
        QVERIFY(!r.time.isEmpty());
        byAuthor[r.author] << (r.insert ? QStringLiteral("+") : QStringLiteral("-")) + it.value();
    }
    // 张三 keeps only "+加". The "增" that 李四 deleted now counts as 李四's deletion.
    QCOMPARE(byAuthor.value(QStringLiteral("张三")), QStringList{QStringLiteral("+加")});
    QCOMPARE(byAuthor.value(QStringLiteral("李四")),
             (QStringList{QStringLiteral("-原"), QStringLiteral("-增")}));
    QVERIFY(!byAuthor.contains(QStringLiteral("王五")));

    // Hidden, the text reads with the changes accepted and cannot be changed; shown again, all is back.
    e.office.ShowRevisions(false);
    // With marks hidden, the deleted "原" and "增" drop out and the view reads "文加".
    QCOMPARE(e.control.document()->toPlainText(), QStringLiteral("文加"));
    QVERIFY(e.control.isReadOnly());
    // The view is read-only, so the key changes nothing.
    QTest::keyClick(&e.control, Qt::Key_Z);
    QCOMPARE(e.control.document()->toPlainText(), QStringLiteral("文加"));
    e.office.ShowRevisions(true);
    QCOMPARE(e.control.document()->toPlainText(), QStringLiteral("原文增加"));
    QVERIFY(!e.control.isReadOnly());

    // Not tracking, typing after a marked run is plain text.
    e.office.TrackRevisions(false);
    e.End();
    e.Type(QStringLiteral("尾"));
    // Typed with tracking off, "尾" adds no fourth revision.
    QCOMPARE(e.Doc().RevisionTexts().size(), 3);
    // FinalCopy accepts every change: "文加" plus the plain "尾".
    QCOMPARE(e.Doc().FinalCopy()->toPlainText(), QStringLiteral("文加尾"));
}

void tst_officedocument::headerBeforeTheText()
{
    TestProgramFolder folder;
    Editor e(QStringLiteral("张三"));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Bold text goes in first, so the header can be seen not to take over the text's format.
    QTextCursor(&e.Doc()).insertText(QStringLiteral("正文"), bold);
    e.office.AddDocHeader(QStringLiteral("某某单位红头标题"));
    const QTextBlock title = e.Doc().findBlockByNumber(0);
    const QTextBlock rule = title.next();
    const QTextBlock text = rule.next();
    QCOMPARE(title.text(), QStringLiteral("某某单位红头标题"));
    // The rule is 30 underscores, a star and 30 underscores, 61 characters in all.
    QCOMPARE(rule.text(), QString(30, QLatin1Char('_')) + QChar(0x2605) + QString(30, QLatin1Char('_')));
    QCOMPARE(text.text(), QStringLiteral("正文"));
    // Both header lines are centred, red, 12 point, in the Arial family.
    for (const QTextBlock& block : {title, rule}) {
        QCOMPARE(block.blockFormat().alignment(), Qt::AlignHCenter);
        const QTextCharFormat f = block.begin().fragment().charFormat();
        QCOMPARE(f.foreground().color(), QColor(255, 0, 0));
        QCOMPARE(f.fontPointSize(), 12.0);
        QCOMPARE(f.fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    }
    // The body keeps its own alignment and its bold weight.
    QVERIFY(text.blockFormat().alignment() != Qt::AlignHCenter);
    QCOMPARE(text.begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
}

void tst_officedocument::sealsReportChangesAfterStamping()
{
    TestProgramFolder folder;
    Editor e(QStringLiteral("张三"));
    e.Type(QStringLiteral("合同正文"));
    // Each stamp is checked for success; the seal file supplies the seal's name.
    QVERIFY(e.office.AddSignFromLocal(QStringLiteral("张三"), sealFile(kHetong)));
    // A second seal does not change what the first one covers.
    e.SetUser(QStringLiteral("李四"));
    QVERIFY(e.office.AddSignFromLocal(QStringLiteral("李四"), sealFile(kCaiwu)));
    // Two checks in stamping order. The first seal still holds after the second was stamped.
    QList<TSealDigest::Check> checks = TSealDigest::Verify(e.Doc());
    QCOMPARE(checks.size(), 2);
    QVERIFY(checks[0].intact && checks[1].intact);
    QCOMPARE(checks[0].seal.author, QStringLiteral("张三"));
    QCOMPARE(checks[1].seal.name, QStringLiteral("财务专用章"));

    // Saved and read again the seals still hold.
    auto again = TZqOfficeDocument::FromBytes(e.Doc().ToBytes(), nullptr);
    QVERIFY(again);
    for (const TSealDigest::Check& check : TSealDigest::Verify(*again))
        QVERIFY(check.intact);

    // DoCheckSign returns its report as text, which names the stamper and says "未被修改".
    const QString intact = e.office.DoCheckSign(QStringLiteral("张三"));
    QVERIFY2(intact.contains(QStringLiteral("张三")) && intact.contains(QStringLiteral("未被修改")),
             qPrintable(intact));
    QVERIFY(!intact.contains(QStringLiteral("已被修改")));

    e.End();
    // One typed character changes what both seals cover, so both report "已被修改".
    e.Type(QStringLiteral("改"));
    const QString changed = e.office.DoCheckSign(QStringLiteral("张三"));
    QCOMPARE(changed.count(QStringLiteral("已被修改")), 2);
    // The report is also shown to the operator, as the last message.
    QCOMPARE(folder.Messages().LastText(), changed);

    // A seal made under another installation's key does not pass either.
    folder.SetDeploySetting(QStringLiteral("SealKey"), QStringLiteral("another"));
    for (const TSealDigest::Check& check : TSealDigest::Verify(*again))
        QVERIFY(!check.intact);
}

void tst_officedocument::damagedDocumentRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    TZqOfficeDocument doc;
    QTextCursor(&doc).insertText(QStringLiteral("正文"));
    const QByteArray good = doc.ToBytes();
    // The unchanged bytes open, so each row below is refused for its own change alone.
    QVERIFY(TZqOfficeDocument::FromBytes(good, nullptr));
    QByteArray flipped = good;
    // XOR with 0x40 changes one bit in the third-last byte, near the end of the bytes.
    flipped[flipped.size() - 3] = char(flipped[flipped.size() - 3] ^ 0x40);
    QByteArray newer = good;
    // In the layout that Container writes, byte 9 is the low byte of the big-endian version that
    // follows the eight-byte tag.
    newer[9] = 9;
    const QJsonObject missingSeal{
        {QStringLiteral("blocks"),
         QJsonArray{
             QJsonObject{{QStringLiteral("runs"),
                          QJsonArray{QJsonObject{{QStringLiteral("image"), QStringLiteral("zqseal:4")}}}}}}}};
    const QJsonObject missingRevision{
        {QStringLiteral("blocks"),
         QJsonArray{QJsonObject{
             {QStringLiteral("runs"), QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("x")},
                                                             {QStringLiteral("ins"), 7}}}}}}}};
    QTest::newRow("truncated") << good.left(good.size() - 5);
    QTest::newRow("byte changed") << flipped;
    // Bytes that start like a zip file and not with the document's tag.
    QTest::newRow("another format") << QByteArray("PK\x03\x04 a word file");
    QTest::newRow("newer version") << newer;
    QTest::newRow("no blocks") << TOfficeContainer::Encode(QJsonObject{{QStringLiteral("x"), 1}});
    // An image run that names seal 4, with no seal record to go with it.
    QTest::newRow("seal without record") << TOfficeContainer::Encode(missingSeal);
    // A run marked as insertion 7, with no revision record to go with it.
    QTest::newRow("revision without record") << TOfficeContainer::Encode(missingRevision);
}

void tst_officedocument::damagedDocumentRefused()
{
    QFETCH(QByteArray, bytes);
    QString error;
    QVERIFY(!TZqOfficeDocument::FromBytes(bytes, &error));
    // Every refusal comes with a reason.
    QVERIFY(!error.isEmpty());
}

namespace {

// A stored document around a body as given (its size first, then a zlib stream).
QByteArray Container(const QByteArray& body)
{
    // The eight-byte tag, then the 2-byte version and the 4-byte body size (both big-endian), then
    // the SHA-256 of the body, then the body.
    QByteArray bytes("ZQOFFDOC");
    QByteArray number(6, '\0');
    qToBigEndian<quint16>(TOfficeContainer::kVersion, number.data());
    qToBigEndian<quint32>(quint32(body.size()), number.data() + 2);
    // The digest is taken over the body exactly as given, so a lying body still passes it and
    // reaches the checks after it.
    return bytes + number + QCryptographicHash::hash(body, QCryptographicHash::Sha256) + body;
}

} // namespace

void tst_officedocument::oversizedDocumentRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // 1024 bytes past kMaxPayloadBytes, compressed at level 9; spaces shrink to a small body.
    const QByteArray huge(TOfficeContainer::kMaxPayloadBytes + 1024, ' ');
    const QByteArray packed = qCompress(huge, 9);
    QByteArray understated = packed;
    // qCompress writes the uncompressed size as 4 big-endian bytes at the front. Overwriting it
    // with 100 makes the stream claim a small size, so the refusal must come from what is actually
    // inflated.
    qToBigEndian<quint32>(100, understated.data());
    const QJsonObject bigSignature{
        {QStringLiteral("blocks"), QJsonArray{}},
        {QStringLiteral("signatures"), QJsonArray{QJsonObject{{QStringLiteral("id"), 1},
                                                              {QStringLiteral("width"), 30000},
                                                              {QStringLiteral("height"), 30000}}}}};
    // Each within the bounds of one signature, beyond those of a document.
    const auto withSignatures = [](int count, int side, int points) {
        // Each point is an (x, y) pair: x runs 0 to 299 and y runs 0 to 119, repeating.
        QJsonArray stroke;
        for (int i = 0; i < points; ++i)
            stroke << (i % 300) << (i % 120);
        QJsonArray signatures;
        for (int id = 1; id <= count; ++id)
            signatures << QJsonObject{{QStringLiteral("id"), id},
                                      {QStringLiteral("width"), side},
                                      {QStringLiteral("height"), side},
                                      {QStringLiteral("strokes"), QJsonArray{QJsonValue(stroke)}}};
        return TOfficeContainer::Encode(QJsonObject{{QStringLiteral("blocks"), QJsonArray{}},
                                                    {QStringLiteral("signatures"), signatures}});
    };
    QJsonArray seals;
    for (int id = 1; id <= TOfficeBounds::kMaxSeals + 1; ++id)
        seals << QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), QStringLiteral("章")}};
    // Each of these 150 pictures is within a single signature's size; only the count is beyond.
    QTest::newRow("150 signatures of 2000 x 2000")
        << withSignatures(150, 2000, 2) << QStringLiteral("签名过多");
    // Three signatures of 2000 × 2000 exceed the total picture bound together, though each one is
    // allowed.
    QTest::newRow("signature pictures too large together")
        << withSignatures(3, 2000, 2) << QStringLiteral("签名图片合计过大");
    // A single stroke of 200000 pairs is beyond the points bound for one stroke.
    QTest::newRow("one signature of 200000 points")
        << withSignatures(1, 300, 200000) << QStringLiteral("笔画点数过多");
    QTest::newRow("too many seals") << TOfficeContainer::Encode(
                                           QJsonObject{{QStringLiteral("blocks"), QJsonArray{}},
                                                       {QStringLiteral("seals"), seals}})
                                    << QStringLiteral("印章过多");
    // The declared size tells the truth here, and the inflated payload is still beyond the limit.
    QTest::newRow("inflates beyond the limit") << Container(packed) << QStringLiteral("大小限制");
    // A size of 100 is declared for the same stream; it is refused by the same size limit.
    QTest::newRow("understates its size") << Container(understated) << QStringLiteral("大小限制");
    // 30000 pixels on each side of a single signature.
    QTest::newRow("signature picture too large")
        << TOfficeContainer::Encode(bigSignature) << QStringLiteral("签名图片尺寸");
}

void tst_officedocument::oversizedDocumentRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(!TZqOfficeDocument::FromBytes(bytes, &error));
    // The reason must be named in the error, not just any refusal.
    QVERIFY2(error.contains(reason), qPrintable(error));
}

namespace {

// Stored documents written as text, so that large ones cost the test little.
QByteArray Stored(const QByteArray& json)
{
    // Compressed at level 9, so large repetitive documents stay small in memory and in the digest.
    return Container(qCompress(json, 9));
}

// Paragraphs of runs alternating between plain and bold, each run `letters` long.
QByteArray RunsDocument(int paragraphs, int runs, int letters = 1)
{
    // For example, RunsDocument(1, 2) gives
    // {"blocks":[{"runs":[{"text":"x"},{"text":"x","weight":700}]}]}.
    const QByteArray text(letters, 'x');
    const QByteArray plain = "{\"text\":\"" + text + "\"}";
    const QByteArray bold = "{\"text\":\"" + text + "\",\"weight\":700}";
    QByteArray paragraph = "{\"runs\":[";
    for (int r = 0; r < runs; ++r)
        paragraph += (r ? "," : "") + (r % 2 ? bold : plain);
    paragraph += "]}";
    QByteArray json = "{\"blocks\":[";
    for (int p = 0; p < paragraphs; ++p)
        json += (p ? "," : "") + paragraph;
    return Stored(json + "]}");
}

// Signatures of one stroke each, shown in the text; `points` gives each stroke's points.
QByteArray SignaturesDocument(int count, QSize size, const std::function<QJsonArray(int)>& points)
{
    QJsonArray signatures;
    QJsonArray runs;
    // Each signature also appears in the text as an image run, shown at half its picture's size.
    for (int id = 1; id <= count; ++id) {
        signatures << QJsonObject{{QStringLiteral("id"), id},
                                  {QStringLiteral("width"), size.width()},
                                  {QStringLiteral("height"), size.height()},
                                  {QStringLiteral("strokes"), QJsonArray{QJsonValue(points(id))}}};
        runs << QJsonObject{
            {QStringLiteral("image"), TZqOfficeDocument::ImageName(TZqOfficeDocument::kSignScheme, id)},
            {QStringLiteral("w"), size.width() / 2},
            {QStringLiteral("h"), size.height() / 2}};
    }
    return TOfficeContainer::Encode(
        QJsonObject{{QStringLiteral("blocks"), QJsonArray{QJsonObject{{QStringLiteral("runs"), runs}}}},
                    {QStringLiteral("signatures"), signatures}});
}

// The most a document's text may hold: the paragraphs, runs, characters and revisions the bounds
// allow, each run with every format it can carry and marked by a revision of its own.
QByteArray FullDocument()
{
    // Integer divisions: each run holds kMaxCharacters / kMaxRuns letters, and each paragraph
    // holds kMaxRuns / kMaxParagraphs runs.
    const QByteArray text(int(TOfficeBounds::kMaxCharacters / TOfficeBounds::kMaxRuns), 'x');
    const int runsInParagraph = int(TOfficeBounds::kMaxRuns / TOfficeBounds::kMaxParagraphs);
    QByteArray blocks;
    QByteArray revisions;
    int run = 0;
    for (int p = 0; p < TOfficeBounds::kMaxParagraphs; ++p) {
        blocks += p ? ",{\"align\":4,\"runs\":[" : "{\"align\":4,\"runs\":[";
        for (int r = 0; r < runsInParagraph; ++r) {
            // Run ids count 1, 2, 3 and so on across the whole document. Each run is marked both
            // inserted and deleted under its own id.
            const QByteArray id = QByteArray::number(++run);
            blocks += (r ? "," : "") + QByteArray("{\"font\":\"Arial\",\"size\":12,\"weight\":") +
                      (run % 2 ? "700" : "400") +
                      ",\"italic\":true,\"underline\":true,\"strike\":false,\"stretch\":100,"
                      "\"color\":\"#ff0000\",\"ins\":" +
                      id + ",\"del\":" + id + ",\"text\":\"" + text + "\"}";
            // One insert revision record for each run id, with a comma before every record after
            // the first.
            revisions += (run > 1 ? "," : "") + QByteArray("{\"id\":") + id +
                         ",\"kind\":\"insert\",\"author\":\"张三\",\"time\":\"2026-01-01 10:00:00\"}";
        }
        blocks += "]}";
    }
    return Stored("{\"blocks\":[" + blocks + "],\"revisions\":[" + revisions + "]}");
}

QJsonArray RandomPoints(int count, int side)
{
    // The fixed seed 7 gives the same points on every run of the test.
    QRandomGenerator random(7);
    QJsonArray points;
    // 2 * count numbers, read as count (x, y) pairs, each in the range 0 to side - 1.
    for (int i = 0; i < 2 * count; ++i)
        points << random.bounded(side);
    return points;
}

// A zigzag of rows `width` pixels wide, 3 apart, `length` pixels long in all.
QJsonArray Zigzag(int length, int width)
{
    QJsonArray points{0, 0};
    int x = 0;
    int y = 0;
    bool right = true;
    // Worked example: Zigzag(10, 4) gives (0,0), (4,0), (4,3), (1,3), covering 4 + 3 + 3 = 10
    // pixels.
    while (length > 0) {
        const int step = qMin(length, width);
        x += right ? step : -step;
        points << x << y;
        length -= step;
        if (length <= 0)
            break;
        const int down = qMin(length, 3);
        y += down;
        points << x << y;
        length -= down;
        right = !right;
    }
    return points;
}

} // namespace

// Each row is a document whose file is small and inside the counts of earlier bounds, but whose
// drawing or layout would hold up the editor: refused naming the bound, or opened with totals
// inside every bound (an empty reason).
void tst_officedocument::costBoundedByWhatIsDrawnAndLaidOut_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QSize pad(360, 150);
    const QSize large(2000, 2000);
    // Random hops across a large picture add length fast, so both 20000 and 500 points pass the
    // total length bound.
    QTest::newRow("20000 random points on 2000 x 2000")
        << SignaturesDocument(1, large, [](int) { return RandomPoints(20000, 2000); })
        << QStringLiteral("签名笔画合计过长");
    QTest::newRow("500 random points on 2000 x 2000")
        << SignaturesDocument(1, large, [](int) { return RandomPoints(500, 2000); })
        << QStringLiteral("签名笔画合计过长");
    QTest::newRow("a point far outside the picture") << SignaturesDocument(1, pad, [](int) {
        // A coordinate of 1e300 makes the length enormous; it must be refused by length, not
        // overflow.
        return QJsonArray{0, 0, 1e300, 0};
    }) << QStringLiteral("签名笔画合计过长");
    // The total length bound shared among the most signatures a document may hold.
    const qint64 perSignature = TOfficeBounds::kMaxStrokeLength / TOfficeBounds::kMaxSignatures;
    // Every signature exactly perSignature long, zigzagging 300 pixels wide on a 360 × 150 pad;
    // expected to open.
    QTest::newRow("every signature a pad filled, at the length bound")
        << SignaturesDocument(TOfficeBounds::kMaxSignatures, pad,
                              [perSignature](int) { return Zigzag(int(perSignature), 300); })
        << QString();
    QTest::newRow("one pixel beyond the length bound")
        << SignaturesDocument(TOfficeBounds::kMaxSignatures, pad,
                              [perSignature](int id) { return Zigzag(int(perSignature) + (id == 1), 300); })
        << QStringLiteral("签名笔画合计过长");
    // The signature record gives no size, and its run asks for 100000 × 100000 on screen.
    QTest::newRow("a signature shown larger than any picture")
        << TOfficeContainer::Encode(QJsonObject{
               {QStringLiteral("blocks"),
                QJsonArray{
                    QJsonObject{{QStringLiteral("runs"),
                                 QJsonArray{QJsonObject{{QStringLiteral("image"), QStringLiteral("zqsign:1")},
                                                        {QStringLiteral("w"), 100000},
                                                        {QStringLiteral("h"), 100000}}}}}}},
               {QStringLiteral("signatures"), QJsonArray{QJsonObject{{QStringLiteral("id"), 1}}}}})
        << QStringLiteral("显示尺寸超出范围");
    const QJsonObject sealRun{{QStringLiteral("image"), QStringLiteral("zqseal:1")},
                              {QStringLiteral("w"), 120},
                              {QStringLiteral("h"), 120}};
    // The same seal run twice in one paragraph.
    QTest::newRow("one seal shown twice")
        << TOfficeContainer::Encode(
               QJsonObject{{QStringLiteral("blocks"),
                            QJsonArray{QJsonObject{{QStringLiteral("runs"), QJsonArray{sealRun, sealRun}}}}},
                           {QStringLiteral("seals"),
                            QJsonArray{QJsonObject{{QStringLiteral("id"), 1},
                                                   {QStringLiteral("name"), QStringLiteral("章")}}}}})
        << QStringLiteral("重复出现");

    QTest::newRow("50000 alternating runs in one paragraph")
        << RunsDocument(1, 50000) << QStringLiteral("一个段落的格式片段过多");
    // Counted in the text before it is read, which would take long.
    QTest::newRow("1000000 alternating runs in one paragraph")
        << RunsDocument(1, 1000000) << QStringLiteral("一个段落的格式片段过多");
    QTest::newRow("900000 one-letter paragraphs") << RunsDocument(900000, 1) << QStringLiteral("段落过多");
    // A single stroke of a million (1, 2) pairs plus one more, written out as text.
    QTest::newRow("a stroke of 1000000 points")
        << Stored("{\"blocks\":[],\"signatures\":[{\"id\":1,\"strokes\":[[" +
                  QByteArray("1,2,").repeated(1000000) + "1,2]]}]}")
        << QStringLiteral("笔画点数过多");
    // repeated(N) plus the final "1" makes N + 1 numbers in a key the document does not use, one
    // past kMaxJsonItems.
    QTest::newRow("a list the document does not know, of numbers")
        << Stored("{\"blocks\":[],\"x\":[" + QByteArray("1,").repeated(int(TOfficeBounds::kMaxJsonItems)) +
                  "1]}")
        << QStringLiteral("数据项过多");
    // The same for empty objects: kMaxJsonObjects + 1 of them.
    QTest::newRow("a list the document does not know, of objects")
        << Stored("{\"blocks\":[],\"x\":[" + QByteArray("{},").repeated(int(TOfficeBounds::kMaxJsonObjects)) +
                  "{}]}")
        << QStringLiteral("数据过多");
    QByteArray revisions;
    // kMaxRevisions + 1 revision records, each holding only its id.
    for (int id = 1; id <= TOfficeBounds::kMaxRevisions + 1; ++id)
        revisions += (id > 1 ? "," : "") + QByteArray("{\"id\":") + QByteArray::number(id) + "}";
    QTest::newRow("revisions beyond the bound")
        << Stored("{\"blocks\":[],\"revisions\":[" + revisions + "]}") << QStringLiteral("修订记录过多");
    QTest::newRow("every run formatted and revised, at every bound of the text")
        << FullDocument() << QString();
    // Exactly kMaxRunsInParagraph runs in one paragraph; expected to open.
    QTest::newRow("runs in one paragraph at the bound")
        << RunsDocument(1, int(TOfficeBounds::kMaxRunsInParagraph)) << QString();
    QTest::newRow("runs in paragraphs beyond the document's bound")
        << RunsDocument(int(TOfficeBounds::kMaxRuns / TOfficeBounds::kMaxRunsInParagraph) + 1,
                        int(TOfficeBounds::kMaxRunsInParagraph))
        << QStringLiteral("文档中的格式片段过多");
    QTest::newRow("one-letter paragraphs at the bound")
        << RunsDocument(int(TOfficeBounds::kMaxParagraphs), 1) << QString();
    QTest::newRow("one one-letter paragraph beyond")
        << RunsDocument(int(TOfficeBounds::kMaxParagraphs) + 1, 1) << QStringLiteral("段落过多");
    QTest::newRow("one word as long as a paragraph may be")
        << RunsDocument(1, 1, int(TOfficeBounds::kMaxCharactersInParagraph)) << QString();
    QTest::newRow("one word a letter longer")
        << RunsDocument(1, 1, int(TOfficeBounds::kMaxCharactersInParagraph) + 1)
        << QStringLiteral("一个段落的文字过多");
    // Paragraphs each at the character bound, with one more than kMaxCharacters allows in all.
    QTest::newRow("long paragraphs beyond the document's letters")
        << RunsDocument(int(TOfficeBounds::kMaxCharacters / TOfficeBounds::kMaxCharactersInParagraph) + 1, 1,
                        int(TOfficeBounds::kMaxCharactersInParagraph))
        << QStringLiteral("文档中的文字过多");
}

void tst_officedocument::costBoundedByWhatIsDrawnAndLaidOut()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QString error;
    const auto document = TZqOfficeDocument::FromBytes(bytes, &error);
    if (!reason.isEmpty()) {
        // A row with a reason must be refused, and the error must name that reason.
        QVERIFY(!document);
        QVERIFY2(error.contains(reason), qPrintable(error));
        return;
    }
    QVERIFY2(document, qPrintable(error));
    // Totals are counted from the payload of what was opened.
    const TOfficeTotals totals = TOfficeBounds::OfPayload(document->Payload());
    QVERIFY(totals.strokeLength <= TOfficeBounds::kMaxStrokeLength);
    QVERIFY(totals.paragraphs <= TOfficeBounds::kMaxParagraphs);
    QVERIFY(totals.mostRunsInParagraph <= TOfficeBounds::kMaxRunsInParagraph);
    QVERIFY(totals.mostCharactersInParagraph <= TOfficeBounds::kMaxCharactersInParagraph);
    QVERIFY(TOfficeBounds::Problem(totals).isEmpty());
    // Read back whole: what was inside the bounds is kept, not cut.
    QCOMPARE(totals.runs, TOfficeBounds::OfPayload(TOfficeContainer::Decode(bytes, nullptr)).runs);
    // Every kept signature draws a picture.
    for (const TOfficeSignature& signature : std::as_const(document->Signatures))
        QVERIFY(!TSealImage::Signature(signature).isNull());
}

// What an operator pastes or saves is held to the same bounds, so that no document is stored
// that would not open again.
void tst_officedocument::pastedAndSavedTextStaysWithinBounds()
{
    TestProgramFolder folder;
    Editor e(QStringLiteral("张三"));
    QVERIFY(e.office.OpenLocalFile(folder.FilePath(QStringLiteral("ntko/temp.doc"))));
    // The editor is shown and exposed so the Ctrl+V keystroke reaches it and pastes.
    e.control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e.control));
    const QString tooLong(int(TOfficeBounds::kMaxCharactersInParagraph) + 1, QLatin1Char('a'));
    QGuiApplication::clipboard()->setText(tooLong);
    // One letter more than a paragraph may hold. The paste is refused, the document stays empty,
    // and the message says "不能粘贴".
    QTest::keyClick(&e.control, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(e.Doc().isEmpty());
    QVERIFY2(folder.Messages().LastText().contains(QStringLiteral("不能粘贴")),
             qPrintable(folder.Messages().LastText()));
    QGuiApplication::clipboard()->setText(QStringLiteral("第一段\n第二段"));
    QTest::keyClick(&e.control, Qt::Key_V, Qt::ControlModifier);
    // A two-paragraph paste within the bounds goes in as it was.
    QCOMPARE(e.Doc().toPlainText(), QStringLiteral("第一段\n第二段"));

    // Typed on past the bound, the document is not written.
    QTextCursor(&e.Doc()).insertText(tooLong);
    const QString file = folder.FilePath(QStringLiteral("ntko/temp1.doc"));
    // SaveAs refuses and writes no file. The message names the bound that was passed and says
    // "不能保存".
    QVERIFY(!e.office.SaveAs(file));
    QVERIFY(!QFile::exists(file));
    QVERIFY2(folder.Messages().LastText().contains(QStringLiteral("一个段落的文字过多")) &&
                 folder.Messages().LastText().contains(QStringLiteral("不能保存")),
             qPrintable(folder.Messages().LastText()));
    e.control.hide();
}

// Every paragraph of a document opened shows its marks, and what is typed while tracking is
// marked as it is typed.
void tst_officedocument::revisionMarksOverEveryParagraph()
{
    TestProgramFolder folder;
    QByteArray blocks;
    for (int p = 0; p < 300; ++p)
        blocks +=
            QByteArray(p ? "," : "") +
            "{\"runs\":[{\"text\":\"原文\"},{\"text\":\"增加\",\"ins\":1},{\"text\":\"删去\",\"del\":2}]}";
    // 300 paragraphs, each "原文" plain, then "增加" under insert 1 by 张三, then "删去" under delete 2 by
    // 李四.
    const QByteArray bytes = Stored("{\"blocks\":[" + blocks +
                                    "],\"revisions\":[{\"id\":1,\"kind\":\"insert\",\"author\":\"张三\"},"
                                    "{\"id\":2,\"kind\":\"delete\",\"author\":\"李四\"}]}");
    Editor e(QStringLiteral("王五"));
    QVERIFY(e.office.OpenLocalFile(folder.WriteFile(QStringLiteral("ntko/temp.doc"), bytes)));
    QCOMPARE(e.Doc().blockCount(), 300);
    for (QTextBlock block = e.Doc().begin(); block.isValid(); block = block.next()) {
        // The marks are formats on each paragraph's layout; the text's own character formats are
        // not changed.
        const QList<QTextLayout::FormatRange> marks = block.layout()->formats();
        // Two marks per paragraph: at 2 an underline without strike-out, for the insertion; at 4 a
        // strike-out, for the deletion. The two authors get different colours.
        QCOMPARE(marks.size(), 2);
        QCOMPARE(marks[0].start, 2);
        QVERIFY(marks[0].format.fontUnderline() && !marks[0].format.fontStrikeOut());
        QCOMPARE(marks[1].start, 4);
        QVERIFY(marks[1].format.fontStrikeOut());
        QVERIFY(marks[0].format.foreground() != marks[1].format.foreground());
    }
    e.office.TrackRevisions(true);
    e.End();
    // Typed at the end while tracking: a third mark starts at 6, underlined as an insertion.
    e.Type(QStringLiteral("补"));
    const QList<QTextLayout::FormatRange> last = e.Doc().lastBlock().layout()->formats();
    QCOMPARE(last.size(), 3);
    QCOMPARE(last[2].start, 6);
    QVERIFY(last[2].format.fontUnderline());
}

void tst_officedocument::damagedWorkingFileNotOpened()
{
    TestProgramFolder folder;
    TZqOfficeDocument doc;
    QTextCursor(&doc).insertText(QStringLiteral("正文"));
    const QByteArray bytes = doc.ToBytes();
    // The file is one byte short of a good document.
    const QString file = folder.WriteFile(QStringLiteral("ntko/temp.doc"), bytes.left(bytes.size() - 1));
    Editor e(QStringLiteral("张三"));
    // The open fails with "文档已损坏", and the editor is left empty and read-only.
    QVERIFY(!e.office.OpenLocalFile(file));
    QVERIFY(folder.Messages().LastText().contains(QStringLiteral("文档已损坏")));
    QVERIFY(e.control.isReadOnly());
    QVERIFY(e.Doc().isEmpty());
    // Save refuses, and the damaged file keeps its size, so nothing was written over it.
    QVERIFY(!e.office.Save());
    QCOMPARE(QFileInfo(file).size(), bytes.size() - 1);
}

void tst_officedocument::pdfAndOdfCarryTheText()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The case is skipped where pdftotext is not on the path.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed");
    TestProgramFolder folder;
    Editor e(QStringLiteral("张三"));
    e.Type(QStringLiteral("Repair notice 2027"));
    e.office.TrackRevisions(true);
    QTextCursor cursor(&e.Doc());
    cursor.setPosition(0);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    e.control.setTextCursor(cursor);
    // Deletes "Repair " (7 characters) under tracking, so it stays in the document as a deletion
    // mark.
    QTest::keyClick(&e.control, Qt::Key_Delete);
    QVERIFY(e.office.AddSignFromLocal(QStringLiteral("张三"), sealFile(kCaiwu)));
    const QString pdf = folder.FilePath(QStringLiteral("out.pdf"));
    QVERIFY(e.office.SaveAsPdf(pdf));
    QProcess run;
    run.start(pdftotext, {pdf, QStringLiteral("-")});
    // Waits up to 30 seconds for pdftotext.
    QVERIFY(run.waitForFinished(30000));
    const QString text = QString::fromUtf8(run.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("notice 2027")), qPrintable(text));
    // The PDF holds the text with the deletion applied: "notice 2027" is there and "Repair" is
    // not.
    QVERIFY2(!text.contains(QStringLiteral("Repair")), qPrintable(text));

    const QString odt = folder.FilePath(QStringLiteral("out.odt"));
    QVERIFY(e.office.ExportOdf(odt));
    QFile file(odt);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // An ODT file is a zip archive, so it starts with "PK".
    QVERIFY(file.read(2) == "PK");
}

void tst_officedocument::templateSavedWithoutFileKeepsItsFile()
{
    TestDatabase t;
    TZqCzy czy;
    QVERIFY(LogInAdministrator(czy));
    TZqOfficeDocument doc;
    QTextCursor(&doc).insertText(QStringLiteral("模版"));
    QVERIFY_SQL(t.Db().Run(
        QStringLiteral(
            "insert into Zq_Jb_OfficePara (OfficeParaId, opName, opType, opData) values (3, ?, ?, ?)"),
        {QStringLiteral("通知"), QStringLiteral("公文"), doc.ToBytes()}));
    DataSet list;
    TZqNtko ntko;
    ntko.SetZqQuery(&list);
    list.SetSQL(QStringLiteral("select * from Zq_Jb_OfficePara"));
    list.Open();
    // In the dialog, only the name field changes before "保存[&S]"; no file is chosen.
    t.Messages().dialogHandler = UserEvents::Handler([](UserEvents& d) {
        QVERIFY2(d.Type(QStringLiteral("opNameW"), QStringLiteral("会议通知")), d.Why());
        QVERIFY2(d.Click(QStringLiteral("保存[&S]")), d.Why());
    });
    // Opens the template dialog for editing the current row of the list, template 3.
    ntko.ExectStencil(faEdit);
    // No message was shown, so the save was not refused.
    QVERIFY2(t.Messages().shown.isEmpty(), qPrintable(t.Messages().LastText()));
    QCOMPARE(
        t.Db().Scalar(QStringLiteral("select opName from Zq_Jb_OfficePara where OfficeParaId=3")).toString(),
        QStringLiteral("会议通知"));
    // The stored file is unchanged, because no opData column was sent.
    QCOMPARE(t.Db()
                 .Scalar(QStringLiteral("select opData from Zq_Jb_OfficePara where OfficeParaId=3"))
                 .toByteArray(),
             doc.ToBytes());
}

// 文档模版 → 选择 checks the file as a document is checked when it is opened.
void tst_officedocument::templateBeyondTheBoundsIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QJsonArray stroke;
    // 200000 (x, y) pairs inside a 300 × 120 picture.
    for (int i = 0; i < 200000; ++i)
        stroke << (i % 300) << (i % 120);
    QTest::newRow("one signature of 200000 points")
        << SignaturesDocument(1, QSize(300, 120), [&stroke](int) { return stroke; })
        << QStringLiteral("笔画点数过多");
    QTest::newRow("20000 random points on 2000 x 2000")
        << SignaturesDocument(1, QSize(2000, 2000), [](int) { return RandomPoints(20000, 2000); })
        << QStringLiteral("签名笔画合计过长");
    QTest::newRow("50000 alternating runs in one paragraph")
        << RunsDocument(1, 50000) << QStringLiteral("一个段落的格式片段过多");
}

void tst_officedocument::templateBeyondTheBoundsIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    TestDatabase t;
    TZqCzy czy;
    QVERIFY(LogInAdministrator(czy));
    // The file dialog that "选择" opens returns this file.
    t.Messages().fileAnswers << t.WriteFile(QStringLiteral("签名.zqd"), bytes);
    DataSet list;
    TZqNtko ntko;
    ntko.SetZqQuery(&list);
    list.SetSQL(QStringLiteral("select * from Zq_Jb_OfficePara"));
    list.Open();
    QString attached = QStringLiteral("?");
    t.Messages().dialogHandler = UserEvents::Handler([&attached](UserEvents& d) {
        // Clicks "选择", reads the file field, then cancels; the dialog does not save.
        QVERIFY2(d.Click(QStringLiteral("选择")), d.Why());
        attached = d.Find<QLineEdit>(QStringLiteral("edFile"))->text();
        QVERIFY2(d.Click(QStringLiteral("取消[&E]")), d.Why());
    });
    ntko.ExectStencil(faAdd);
    QVERIFY(!t.Messages().shown.isEmpty());
    // The first message is the refusal, starting with "所选文件不能作为模版：" and naming the bound.
    QVERIFY2(t.Messages().shown.first().text.startsWith(QStringLiteral("所选文件不能作为模版：")) &&
                 t.Messages().shown.first().text.contains(reason),
             qPrintable(t.Messages().shown.first().text));
    // The refused file was not put into the field.
    QVERIFY(attached.isEmpty());
}

// The question comes after the first check; a document drafted meanwhile at another workstation
// still keeps its template.
void tst_officedocument::templateInUseRefusedAtTheDelete()
{
    TestDatabase t;
    TDBAction& db = t.Db();
    QVERIFY_SQL(
        db.Run(QStringLiteral("insert into Zq_Jb_OfficePara (OfficeParaId, opName, opType) values (4, ?, ?)"),
               {QStringLiteral("通知"), QStringLiteral("公文")}));
    // With no documents yet, there is no refusal.
    QCOMPARE(TOfficeDocStore::TemplateDeleteRefusal(4), QString());
    // Documents 8 and 9 are drafted after that check, and DeleteTemplate counts them again.
    for (int id : {8, 9})
        QVERIFY_SQL(
            db.Run(QStringLiteral("insert into Zq_Jb_OfficeFile (OfficeFileId, oFName, oFType, ofTypeId) "
                                  "values (?, ?, ?, 4)"),
                   {id, QStringLiteral("通知%1").arg(id), QStringLiteral("通知")}));
    // Refused with the count 2, and the template row is still there.
    QCOMPARE(RefusalOf([] { TOfficeDocStore::DeleteTemplate(4); }),
             QStringLiteral("对不起，该文档模版下有2个文档，不能删除！"));
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from Zq_Jb_OfficePara")).toInt(), 1);
    QVERIFY_SQL(db.Run(QStringLiteral("delete from Zq_Jb_OfficeFile")));
    // With the documents gone, the delete goes through.
    TOfficeDocStore::DeleteTemplate(4);
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from Zq_Jb_OfficePara")).toInt(), 0);
}

namespace {

QJsonObject sealRecord(int id, const QString& name, const QString& unit)
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("unit"), unit},
                       {QStringLiteral("author"), QStringLiteral("张三")},
                       {QStringLiteral("time"), QStringLiteral("2026-01-01 10:00:00")}};
}

// An image run naming that seal or signature, shown at 120 × 120.
QJsonObject imageRun(const QString& scheme, int id)
{
    return QJsonObject{{QStringLiteral("image"), TZqOfficeDocument::ImageName(scheme, id)},
                       {QStringLiteral("w"), 120},
                       {QStringLiteral("h"), 120}};
}

// `count` seals of that name and unit, each shown once in the text.
QByteArray SealsDocument(int count, const QString& name, const QString& unit)
{
    QJsonArray seals;
    QJsonArray runs;
    for (int id = 1; id <= count; ++id) {
        seals << sealRecord(id, name, unit);
        runs << imageRun(TZqOfficeDocument::kSealScheme, id);
    }
    return TOfficeContainer::Encode(
        QJsonObject{{QStringLiteral("blocks"), QJsonArray{QJsonObject{{QStringLiteral("runs"), runs}}}},
                    {QStringLiteral("seals"), seals}});
}

// One inserted word whose revision carries that author and time.
QByteArray RevisedDocument(const QString& author, const QString& time = QStringLiteral("2026-01-01 10:00:00"))
{
    return TOfficeContainer::Encode(QJsonObject{
        {QStringLiteral("blocks"),
         QJsonArray{QJsonObject{
             {QStringLiteral("runs"), QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("增加")},
                                                             {QStringLiteral("ins"), 1}}}}}}},
        {QStringLiteral("revisions"),
         QJsonArray{QJsonObject{{QStringLiteral("id"), 1},
                                {QStringLiteral("kind"), QStringLiteral("insert")},
                                {QStringLiteral("author"), author},
                                {QStringLiteral("time"), time}}}}});
}

// `runs` one-letter paragraphs, each naming the font family `family(i)`.
QByteArray FontsDocument(int runs, const std::function<QString(int)>& family)
{
    QJsonArray blocks;
    // One paragraph per run, each naming its own family.
    for (int i = 0; i < runs; ++i)
        blocks << QJsonObject{
            {QStringLiteral("runs"), QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("x")},
                                                            {QStringLiteral("font"), family(i)}}}}};
    return TOfficeContainer::Encode(QJsonObject{{QStringLiteral("blocks"), blocks}});
}

QString Letters(qsizetype count)
{
    // count copies of one CJK character, three bytes each in UTF-8.
    return QString(count, QChar(0x67D0)); // 某
}

} // namespace

// Every text a document keeps beside its runs' text is bounded, and so are its fonts: a document
// beyond is refused naming the bound (not called damaged), one at the bounds opens.
void tst_officedocument::textsAndFontsBounded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const qsizetype name = TOfficeBounds::kMaxSealNameChars;
    const qsizetype unit = TOfficeBounds::kMaxSealUnitChars;
    const qsizetype author = TOfficeBounds::kMaxAuthorChars;
    // Ten units of a million characters each: refused by the unit's length, not by the total size.
    QTest::newRow("10 seals, each unit 1000000 characters")
        << SealsDocument(10, QStringLiteral("财务专用章"), Letters(1000000))
        << QStringLiteral("印章的单位过长");
    QTest::newRow("one seal, unit 2000000 characters")
        << SealsDocument(1, QStringLiteral("财务专用章"), Letters(2000000))
        << QStringLiteral("印章的单位过长");
    QTest::newRow("seal unit one beyond") << SealsDocument(1, QStringLiteral("章"), Letters(unit + 1))
                                          << QStringLiteral("印章的单位过长（41字，最多40字）");
    QTest::newRow("seal name one beyond")
        << SealsDocument(1, Letters(name + 1), QString()) << QStringLiteral("印章的名称过长");
    // Name and unit each exactly at their bounds; expected to open.
    QTest::newRow("seal name and unit at the bounds")
        << SealsDocument(1, Letters(name), Letters(unit)) << QString();
    QTest::newRow("revision author 2000000 characters")
        << RevisedDocument(Letters(2000000)) << QStringLiteral("修订记录的人名过长");
    QTest::newRow("revision author at the bound") << RevisedDocument(Letters(author)) << QString();
    QTest::newRow("revision time of 1000 characters")
        << RevisedDocument(QStringLiteral("张三"), Letters(1000)) << QStringLiteral("修订记录的时间过长");
    // A seal whose stamper's name is one character past kMaxAuthorChars.
    QJsonObject stamper = sealRecord(1, QStringLiteral("章"), QString());
    stamper[QStringLiteral("author")] = Letters(author + 1);
    QTest::newRow("seal stamper one beyond")
        << TOfficeContainer::Encode(QJsonObject{
               {QStringLiteral("blocks"),
                QJsonArray{QJsonObject{
                    {QStringLiteral("runs"), QJsonArray{imageRun(TZqOfficeDocument::kSealScheme, 1)}}}}},
               {QStringLiteral("seals"), QJsonArray{stamper}}})
        << QStringLiteral("印章的人名过长");
    QTest::newRow("signature author one beyond")
        << TOfficeContainer::Encode(QJsonObject{
               {QStringLiteral("blocks"),
                QJsonArray{QJsonObject{
                    {QStringLiteral("runs"), QJsonArray{imageRun(TZqOfficeDocument::kSignScheme, 1)}}}}},
               {QStringLiteral("signatures"),
                QJsonArray{QJsonObject{{QStringLiteral("id"), 1},
                                       {QStringLiteral("author"), Letters(author + 1)}}}}})
        << QStringLiteral("签名的人名过长");
    QTest::newRow("10000 runs, each another font")
        << FontsDocument(10000, [](int i) { return QStringLiteral("Family%1").arg(i); })
        << QStringLiteral("字体过多（101种，最多100种）");
    QTest::newRow("fonts at the bound") << FontsDocument(10000, [](int i) {
        // i % kMaxFonts reuses exactly kMaxFonts families across the 10000 runs.
        return QStringLiteral("Family%1").arg(i % TOfficeBounds::kMaxFonts);
    }) << QString();
    QTest::newRow("a font family of 1000000 characters")
        << FontsDocument(1, [](int) { return Letters(1000000); }) << QStringLiteral("字体名称过长");
    // 2001 pixels wide is one past the 2000 allowed on each side.
    QTest::newRow("a signature beyond its size bound")
        << TOfficeContainer::Encode(QJsonObject{
               {QStringLiteral("blocks"), QJsonArray{}},
               {QStringLiteral("signatures"), QJsonArray{QJsonObject{{QStringLiteral("id"), 1},
                                                                     {QStringLiteral("width"), 2001},
                                                                     {QStringLiteral("height"), 100}}}}})
        << QStringLiteral("签名图片尺寸过大（2001×100像素，每边最多2000像素）");
}

void tst_officedocument::textsAndFontsBounded()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QString error;
    bool pastBound = false;
    const auto document = TZqOfficeDocument::FromBytes(bytes, &error, &pastBound);
    // At the bounds the document opens, and the report for each seal stays under 200 characters.
    if (reason.isEmpty()) {
        QVERIFY2(document, qPrintable(error));
        for (const TOfficeSeal& seal : std::as_const(document->Seals))
            QVERIFY(TSealDigest::Report({{seal, true}}).size() < 200);
        return;
    }
    QVERIFY(!document);
    // pastBound tells a bound from damage, and the error must not say "损坏".
    QVERIFY(pastBound);
    QVERIFY2(error.contains(reason) && !error.contains(QStringLiteral("损坏")), qPrintable(error.left(200)));

    // The editor says so as it opens the working file, and shows nothing of it.
    TestProgramFolder folder;
    Editor e(QStringLiteral("张三"));
    // Opened as the working file, the editor refuses with "文档超出限制，不能打开：", then the reason, and
    // stays empty and read-only.
    QVERIFY(!e.office.OpenLocalFile(folder.WriteFile(QStringLiteral("ntko/temp.doc"), bytes)));
    const QString shown = folder.Messages().LastText();
    QVERIFY2(shown.startsWith(QStringLiteral("文档超出限制，不能打开：")) && shown.contains(reason),
             qPrintable(shown.left(200)));
    QVERIFY(e.Doc().isEmpty());
    QVERIFY(e.control.isReadOnly());
}

// A document file is held to its bound by its size before it is read, and only a regular file is
// read.
void tst_officedocument::documentFileBoundedBeforeItIsRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("300 MB") << QStringLiteral("large")
                            << QStringLiteral("文档文件过大（300.0 MB，最多16.0 MB）");
    QTest::newRow("a pipe") << QStringLiteral("fifo") << QStringLiteral("文档文件不是普通文件");
    QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("文档文件不是普通文件");
}

void tst_officedocument::documentFileBoundedBeforeItIsRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    TestProgramFolder folder;
    const QString file = TNtkoFolder::WorkFile();
    if (kind == QLatin1String("large")) {
        // Sparse: it takes no room on the disk, and costs its size only when read.
        TZqOfficeDocument doc;
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(doc.ToBytes());
        // Extends the file to 300 MB after a valid start.
        QVERIFY(out.resize(300LL * 1024 * 1024));
    } else if (kind == QLatin1String("fifo")) {
        // mkfifo creates a named pipe at the working file's path.
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {file}), 0);
    } else {
        // A folder in the working file's place.
        QVERIFY(QDir().mkpath(file));
    }
    Editor e(QStringLiteral("张三"));
    // Each kind is refused when opened, the editor stays read-only, and Save refuses.
    QVERIFY(!e.office.OpenLocalFile(file));
    QVERIFY2(folder.Messages().LastText().contains(reason), qPrintable(folder.Messages().LastText()));
    QVERIFY(e.control.isReadOnly());
    QVERIFY(!e.office.Save());

    // Bytes beyond the bound, from a blob, are refused before they are hashed.
    QString error;
    bool pastBound = false;
    QVERIFY(
        !TZqOfficeDocument::FromBytes(QByteArray(TOfficeBounds::kMaxFileBytes + 1, 'x'), &error, &pastBound));
    QVERIFY(pastBound);
    QVERIFY2(error.startsWith(QStringLiteral("文档文件过大")), qPrintable(error));
}

// "添加本地印章" reads a seal file by its size first, and stamps no seal whose texts are beyond
// the bounds.
void tst_officedocument::sealFileBounded_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    const auto seal = [](const QString& name, const QString& unit) {
        // An INI-style seal file: a [印章] section with 名称= and 单位= lines.
        return (QStringLiteral("[印章]\n名称=") + name + QStringLiteral("\n单位=") + unit + QLatin1Char('\n'))
            .toUtf8();
    };
    const qsizetype name = TOfficeBounds::kMaxSealNameChars;
    const qsizetype unit = TOfficeBounds::kMaxSealUnitChars;
    // A million three-byte characters make about 3000000 bytes, and 3000000 / 1048576 ≈ 2.86,
    // shown as "2.9 MB" against 16 KB.
    QTest::newRow("3 MB, a unit of 1000000 characters")
        << QStringLiteral("file") << seal(QStringLiteral("财务专用章"), Letters(1000000))
        << QStringLiteral("印章文件过大（2.9 MB，最多16 KB）");
    QTest::newRow("a unit one beyond")
        << QStringLiteral("file") << seal(QStringLiteral("章"), Letters(unit + 1))
        << QStringLiteral("印章文件中印章的单位过长（41字，最多40字）");
    QTest::newRow("a name one beyond")
        << QStringLiteral("file") << seal(Letters(name + 1), QString()) << QStringLiteral("印章的名称过长");
    // A seal with no name is no usable seal.
    QTest::newRow("no name") << QStringLiteral("file") << seal(QString(), QStringLiteral("某某单位"))
                             << QStringLiteral("不是可用的印章文件");
    QTest::newRow("a pipe") << QStringLiteral("fifo") << QByteArray()
                            << QStringLiteral("印章文件不是普通文件");
    QTest::newRow("name and unit at the bounds")
        << QStringLiteral("file") << seal(Letters(name), Letters(unit)) << QString();
    // Only the [印章] section counts, and only its first 名称. The one under [其他] and the second 名称
    // are both ignored.
    QTest::newRow("comments and other sections, the first entry counts")
        << QStringLiteral("file")
        << QStringLiteral(
               "; 说明\n[其他]\n名称=不是这个\n[印章]\n名称=合同专用章\n单位=某某单位\n名称=第二个\n")
               .toUtf8()
        << QString();
}

void tst_officedocument::sealFileBounded()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    TestProgramFolder folder;
    const QString file = TNtkoFolder::SealFile(QStringLiteral("local.esp"));
    if (kind == QLatin1String("fifo"))
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {file}), 0);
    else
        folder.WriteFile(QStringLiteral("ntko/local.esp"), content);
    Editor e(QStringLiteral("张三"));
    e.Type(QStringLiteral("合同正文"));
    // The stamp's result decides which checks follow.
    const bool stamped = e.office.AddSignFromLocal(QStringLiteral("张三"), file);
    if (reason.isEmpty()) {
        QVERIFY2(stamped, qPrintable(folder.Messages().LastText()));
        QCOMPARE(e.Doc().Seals.size(), 1);
        QCOMPARE(e.Doc().Seals.first().name.isEmpty(), false);
        QVERIFY(e.Doc().Seals.first().name != QStringLiteral("不是这个"));
        QVERIFY(e.Doc().Seals.first().name != QStringLiteral("第二个"));
        return;
    }
    QVERIFY(!stamped);
    // A refused seal file stamps nothing, and the text is left as typed.
    QVERIFY(e.Doc().Seals.isEmpty());
    QCOMPARE(e.Doc().toPlainText(), QStringLiteral("合同正文"));
    QVERIFY2(folder.Messages().LastText().contains(reason),
             qPrintable(folder.Messages().LastText().left(200)));
}

// A template's ids as stored: a last id below its records' ids or outside the range is mended, a
// record's id outside the range refuses the document. A document stamped on a mended one is saved
// and opens again.
void tst_officedocument::idsMendedOrRefused_data()
{
    QTest::addColumn<QJsonValue>("lastId");
    QTest::addColumn<QJsonValue>("sealId");
    QTest::addColumn<QString>("reason");
    const QJsonValue none = QJsonValue::Undefined;
    // Last ids that are negative, at the top of int, huge or not a number: each is mended, and the
    // document opens.
    QTest::newRow("last id -1") << QJsonValue(-1) << none << QString();
    QTest::newRow("last id 2147483647") << QJsonValue(2147483647) << none << QString();
    QTest::newRow("last id 2147483647, a seal 3") << QJsonValue(2147483647) << QJsonValue(3) << QString();
    QTest::newRow("last id 1e300") << QJsonValue(1e300) << none << QString();
    QTest::newRow("last id a text") << QJsonValue(QStringLiteral("x")) << none << QString();
    // A last id of 1 below seal 5 is mended too.
    QTest::newRow("last id below a seal's") << QJsonValue(1) << QJsonValue(5) << QString();
    QTest::newRow("a seal at the end of the range")
        << QJsonValue(TOfficeBounds::kMaxId) << QJsonValue(TOfficeBounds::kMaxId) << QString();
    // Seal ids of 0, -1, 2147483647 or 1.5 refuse the document.
    QTest::newRow("a seal 0") << QJsonValue(0) << QJsonValue(0) << QStringLiteral("印章的编号超出范围");
    QTest::newRow("a seal -1") << QJsonValue(0) << QJsonValue(-1) << QStringLiteral("印章的编号超出范围");
    QTest::newRow("a seal 2147483647")
        << QJsonValue(0) << QJsonValue(2147483647) << QStringLiteral("印章的编号超出范围");
    QTest::newRow("a seal 1.5") << QJsonValue(0) << QJsonValue(1.5) << QStringLiteral("印章的编号超出范围");
}

void tst_officedocument::idsMendedOrRefused()
{
    QFETCH(QJsonValue, lastId);
    QFETCH(QJsonValue, sealId);
    QFETCH(QString, reason);
    // One paragraph of template text, with lastId set as the row gives it.
    QJsonObject payload{
        {QStringLiteral("blocks"),
         QJsonArray{
             QJsonObject{{QStringLiteral("runs"),
                          QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("模版正文")}}}}}}},
        {QStringLiteral("lastId"), lastId}};
    if (!sealId.isUndefined()) {
        // The record is built with id 0, then its id is replaced by the row's value, which may be
        // a fraction or out of range.
        QJsonObject seal = sealRecord(0, QStringLiteral("章"), QString());
        seal[QStringLiteral("id")] = sealId;
        payload[QStringLiteral("seals")] = QJsonArray{seal};
        // A seal the text no longer shows keeps its id taken.
    }
    TestProgramFolder folder;
    const QString file = folder.WriteFile(QStringLiteral("ntko/temp.doc"), TOfficeContainer::Encode(payload));
    Editor e(QStringLiteral("张三"));
    const bool opened = e.office.OpenLocalFile(file);
    if (!reason.isEmpty()) {
        QVERIFY(!opened);
        QVERIFY2(folder.Messages().LastText().contains(reason), qPrintable(folder.Messages().LastText()));
        return;
    }
    QVERIFY2(opened, qPrintable(folder.Messages().LastText()));
    e.End();
    // Tracked typing and a new seal both take new ids on top of the mended one.
    e.office.TrackRevisions(true);
    e.Type(QStringLiteral("补充"));
    QVERIFY(e.office.AddSignFromLocal(QStringLiteral("张三"), sealFile(kCaiwu)));
    QVERIFY2(e.office.Save(), qPrintable(folder.Messages().LastText()));
    // No ".saving" file is left beside the working file after the save.
    QVERIFY(!QFile::exists(file + QStringLiteral(".saving")));

    // Saved, it opens again with its seal intact, and every id is one a new id follows.
    Editor again(QStringLiteral("李四"));
    QVERIFY2(again.office.OpenLocalFile(file), qPrintable(folder.Messages().LastText()));
    QCOMPARE(again.Doc().Seals.size(), 1);
    const QList<TSealDigest::Check> checks = TSealDigest::Verify(again.Doc());
    QCOMPARE(checks.size(), 1);
    QVERIFY(checks.first().intact);
    QVERIFY(again.Doc().toPlainText().startsWith(QStringLiteral("模版正文补充")));
    // Every revision and seal id is within 1 to kMaxId after the reopening.
    const QList<int> ids = again.Doc().Revisions.keys() + again.Doc().Seals.keys();
    for (int id : ids)
        QVERIFY(id >= 1 && id <= TOfficeBounds::kMaxId);
    QVERIFY(again.Doc().LastId() >= 1 && again.Doc().LastId() <= TOfficeBounds::kMaxId);
    const int next = again.Doc().NewId();
    // A new id is in range and differs from every id already taken.
    QVERIFY(next >= 1 && next <= TOfficeBounds::kMaxId && !ids.contains(next));
}

// A save is written aside and read back before it replaces the file: one that would not open
// again (here an operator's name beyond the authors' bound) is refused with its reason, and the
// old file stays as it was.
void tst_officedocument::saveThatWouldNotOpenAgainReplacesNothing()
{
    TestProgramFolder folder;
    TZqOfficeDocument old;
    QTextCursor(&old).insertText(QStringLiteral("原文"));
    const QString file = folder.WriteFile(QStringLiteral("ntko/temp.doc"), old.ToBytes());
    // The operator's name is one character past kMaxAuthorChars, so the tracked revision breaks
    // the authors' bound.
    Editor e(QString(int(TOfficeBounds::kMaxAuthorChars) + 1, QLatin1Char('a')));
    QVERIFY(e.office.OpenLocalFile(file));
    e.office.TrackRevisions(true);
    e.End();
    e.Type(QStringLiteral("补充"));
    // Save refuses; the message names the bound and says "原文件未改动".
    QVERIFY(!e.office.Save());
    QVERIFY2(folder.Messages().LastText().contains(QStringLiteral("修订记录的人名过长")) &&
                 folder.Messages().LastText().contains(QStringLiteral("原文件未改动")),
             qPrintable(folder.Messages().LastText()));
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    // The old file's bytes are unchanged, and no ".saving" file remains in its folder.
    QCOMPARE(in.readAll(), old.ToBytes());
    QCOMPARE(QDir(QFileInfo(file).path()).entryList({QStringLiteral("*.saving")}, QDir::Files),
             QStringList());
}

// QTEST_MAIN creates the application and runs every private slot of tst_officedocument.
QTEST_MAIN(tst_officedocument)
#include "tst_officedocument.moc"
