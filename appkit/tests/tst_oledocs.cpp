/*
 * Tests TZqOle, which adds and edits rows of Jb_OleData with an attached file, and TOleView, which
 * shows a stored blob or hands it out. Each test gets a new database, a DataSet over Jb_OleData
 * ordered by Ole_Id, and a TZqOle bound to that dataset. The dialogs are driven by handlers
 * installed on the test database's message seam, and the files they ask for are queued in
 * fileAnswers. TOleView's opener is replaced by one that records paths, so no external program
 * runs.
 */
#include "DataSet.h"
#include "TBlobField.h"
#include "TDBAction.h"
#include "TOleView.h"
#include "TZqOle.h"
#include "TestDatabase.h"
#include "TestPictures.h"
#include "TestSql.h"
#include "TestWindows.h"
#include "UserEvents.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

// Reads one column of the row with this Ole_Id through CurDBAction. The column name is spliced
// into the text and the id is bound.
QVariant Stored(const QString& column, int id = 1)
{
    return CurDBAction->Scalar(QStringLiteral("select %1 from Jb_OleData where Ole_Id=?").arg(column), {id});
}

} // namespace

class tst_oledocs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addedWithoutAttachmentThenAttachedWhenEditing();
    void refusedFiles();
    void documentsShownOrOpened();

private:
    // Runs "编辑" on the first row with these steps.
    void Edit(const std::function<void(UserEvents&)>& steps);

    // Declared in the order db, list, ole. Cleanup resets them in reverse, so m_ole, which holds
    // m_list's raw pointer, goes first.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DataSet> m_list;
    std::unique_ptr<TZqOle> m_ole;
    // Paths handed to the opener since init. A test checks this list to tell whether a document
    // was shown inside the view or sent out.
    QStringList m_opened;
};

void tst_oledocs::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_list = std::make_unique<DataSet>(CurDBAction, nullptr);
    m_list->SetSQL(QStringLiteral("select * from Jb_OleData order by Ole_Id"));
    m_ole = std::make_unique<TZqOle>();
    m_ole->SetZqQuery(m_list.get());
    m_opened.clear();
    // Records the path and reports success without starting any program.
    TOleView::SetOpener([this](const QString& file) {
        m_opened << file;
        return true;
    });
}

void tst_oledocs::cleanup()
{
    // The opener is reset to an empty function before the objects are destroyed, so later tests do
    // not call into this test object.
    TOleView::SetOpener({});
    m_ole.reset();
    m_list.reset();
    m_db.reset();
    QVERIFY_NO_WINDOW_LEFT();
}

void tst_oledocs::Edit(const std::function<void(UserEvents&)>& steps)
{
    // Reopened so the dataset reflects rows written since the last open, then placed on the first
    // row, which is the row the edit acts on.
    m_list->Open();
    m_list->First();
    m_db->Messages().dialogHandler = UserEvents::Handler(steps);
    m_ole->AddOleData_Edit();
}

// "添加" writes the record with Zx_Flag 1 and no attachment; "编辑" stores the chosen file byte for
// byte with its extension, and an edit without a file keeps it.
void tst_oledocs::addedWithoutAttachmentThenAttachedWhenEditing()
{
    m_db->Messages().dialogHandler = UserEvents::Handler([](UserEvents& ui) {
        QCOMPARE(ui.Title(), QStringLiteral("添加"));
        // ClickTab failing is the expected result here, because the attachment page is hidden when
        // adding.
        QVERIFY2(!ui.ClickTab(QStringLiteral("合同附件")), "the attachment page is hidden when adding");
        QVERIFY2(ui.Type(QStringLiteral("OleNameW"), QStringLiteral("Contract 'A'")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存[&S]")), ui.Why());
    });
    m_ole->AddOleData();
    QCOMPARE(Stored(QStringLiteral("OleName")).toString(), QStringLiteral("Contract 'A'"));
    QCOMPARE(Stored(QStringLiteral("Zx_Flag")).toInt(), 1);
    // Adding stores no blob at all, not an empty one.
    QVERIFY(Stored(QStringLiteral("OleBlob")).isNull());

    const QByteArray text = QStringLiteral("合同正文\n第二行\n").toUtf8();
    // The file dialog's answer is the path of a file the test database writes into its own folder.
    m_db->Messages().fileAnswers << m_db->WriteFile(QStringLiteral("合同.txt"), text);
    Edit([](UserEvents& ui) {
        QCOMPARE(ui.Title(), QStringLiteral("编辑"));
        QVERIFY2(ui.ClickTab(QStringLiteral("合同附件")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("导入[&D]")), ui.Why());
        auto* view = ui.Find<TOleView>(QStringLiteral("OleMain"));
        QVERIFY(view);
        QCOMPARE(view->ShownText(), QStringLiteral("合同正文\n第二行\n"));
        QVERIFY2(ui.Click(QStringLiteral("保存[&S]")), ui.Why());
    });
    // The blob matches the file byte for byte, and the extension keeps its leading dot. The name
    // typed when adding is unchanged.
    QCOMPARE(Stored(QStringLiteral("OleBlob")).toByteArray(), text);
    QCOMPARE(Stored(QStringLiteral("Extension")).toString(), QStringLiteral(".txt"));
    QCOMPARE(Stored(QStringLiteral("OleName")).toString(), QStringLiteral("Contract 'A'"));

    // Shown again from a private copy; an edit without a file keeps the attachment.
    QString shownFile;
    Edit([&shownFile](UserEvents& ui) {
        QVERIFY2(ui.ClickTab(QStringLiteral("合同附件")), ui.Why());
        auto* view = ui.Find<TOleView>(QStringLiteral("OleMain"));
        QVERIFY(view);
        // Kind 2 is the text display, as opposed to 1 for pictures and 0 for documents sent to the
        // opener in the last test.
        QCOMPARE(view->ShownKind(), 2);
        shownFile = view->FileName();
        QVERIFY2(ui.ClickTab(QStringLiteral("合同简要")), ui.Why());
        QVERIFY2(ui.Type(QStringLiteral("OleNameW"), QStringLiteral("合同B")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("保存[&S]")), ui.Why());
    });
    QCOMPARE(QFileInfo(shownFile).fileName(), QStringLiteral("TmpBlob.txt"));
    // Every group and other permission bit. Neither the shown copy nor its folder may carry any of
    // them.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QVERIFY(!(QFile::permissions(shownFile) & others));
    QVERIFY(!(QFileInfo(QFileInfo(shownFile).path()).permissions() & others));
    QCOMPARE(Stored(QStringLiteral("OleBlob")).toByteArray(), text);
    QCOMPARE(Stored(QStringLiteral("OleName")).toString(), QStringLiteral("合同B"));
    QVERIFY(m_opened.isEmpty()); // a text is shown inside, not handed to another program
}

// A file too large for a blob is refused when chosen; one gone before the save is refused then,
// and the dialog stays with nothing stored.
void tst_oledocs::refusedFiles()
{
    QVERIFY_SQL(CurDBAction->ExecuteSQL(QStringLiteral(
        "insert into Jb_OleData (Ole_Id, OleName, Jb_date, Zx_Flag) values (1, 'x', '2026-01-02', 1)")));
    const QString big = m_db->FilePath(QStringLiteral("big.doc"));
    {
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte over TBlobField::kMaxBytes. Resize extends the file without writing any
        // content.
        QVERIFY(file.resize(TBlobField::kMaxBytes + 1));
    }
    const QString gone = m_db->WriteFile(QStringLiteral("gone.doc"), "doc");
    // The two import clicks below use up these answers in order.
    m_db->Messages().fileAnswers << big << gone;
    bool stayed = false;
    Edit([&](UserEvents& ui) {
        QVERIFY2(ui.ClickTab(QStringLiteral("合同附件")), ui.Why());
        QVERIFY2(ui.Click(QStringLiteral("导入[&D]")), ui.Why());
        QVERIFY(m_db->Messages().LastText().contains(QStringLiteral("文件太大")));
        QVERIFY2(ui.Click(QStringLiteral("导入[&D]")), ui.Why());
        // Removing the accepted file after the import makes the save fail when it reads the file.
        QFile::remove(gone);
        QVERIFY2(ui.Click(QStringLiteral("保存[&S]")), ui.Why());
        QVERIFY(m_db->Messages().LastText().contains(QStringLiteral("无法读取文件")));
        // The view is still found after the refused save, so the dialog did not close.
        stayed = ui.Find(QStringLiteral("OleMain")) != nullptr;
        QVERIFY2(ui.Click(QStringLiteral("取消[&C]")), ui.Why());
    });
    QVERIFY(stayed);
    QVERIFY(Stored(QStringLiteral("OleBlob")).isNull());
    QVERIFY(Stored(QStringLiteral("Extension")).isNull());
}

// A picture is shown inside; another document goes to the desktop's application; an empty blob
// leaves the view as it was. The blob is written out byte for byte.
void tst_oledocs::documentsShownOrOpened()
{
    const QByteArray doc("\xD0\xCF\x11\xE0 a word document");
    // Rows 1 to 4 hold a picture, a document, a document whose extension is a relative path, and a
    // document with no blob.
    QVERIFY_SQL(CurDBAction->ExecuteSQL(
        QStringLiteral("insert into Jb_OleData (Ole_Id, Extension, OleBlob) values "
                       "(1, '.jpg', ?), (2, '.doc', ?), (3, '../../x', ?), (4, '.doc', NULL)"),
        {EncodedPicture(SamplePicture(30, 20)), doc, doc}));
    m_list->Open();
    TOleView view;
    m_list->First();
    QVERIFY(TZqOle::DownLoadOleFile(m_list.get(), QStringLiteral("OleBlob"), &view));
    QCOMPARE(view.ShownKind(), 1);
    QVERIFY(m_opened.isEmpty());

    m_list->Next();
    QVERIFY(TZqOle::DownLoadOleFile(m_list.get(), QStringLiteral("OleBlob"), &view));
    QCOMPARE(view.ShownKind(), 0);
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(QFileInfo(m_opened[0]).fileName(), QStringLiteral("TmpBlob.doc"));

    m_list->Next(); // an extension that is no plain one does not become part of the path
    QVERIFY(TZqOle::DownLoadOleFile(m_list.get(), QStringLiteral("OleBlob"), &view));
    // The extension is dropped, leaving TmpBlob in the same folder as before, so the blob is not
    // written anywhere else.
    QCOMPARE(QFileInfo(m_opened.last()).fileName(), QStringLiteral("TmpBlob"));
    QCOMPARE(QFileInfo(m_opened.last()).path(), QFileInfo(m_opened[0]).path());

    m_list->Next();
    // A null blob returns false and leaves the view on the previously shown file. Saving it also
    // fails, without creating the target file.
    QVERIFY(!TZqOle::DownLoadOleFile(m_list.get(), QStringLiteral("OleBlob"), &view));
    QCOMPARE(view.FileName(), m_opened.last());
    QVERIFY(!TZqOle::SaveObjectToFile(m_list.get(), QStringLiteral("OleBlob"), m_db->FilePath("none.doc")));
    QVERIFY(!QFile::exists(m_db->FilePath("none.doc")));

    // The expected output is doc, so position 1 of the dataset must be a row holding those bytes.
    m_list->MoveTo(1);
    QVERIFY(TZqOle::SaveObjectToFile(m_list.get(), QStringLiteral("OleBlob"), m_db->FilePath("out.doc")));
    QFile out(m_db->FilePath("out.doc"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    // The bytes are written out unchanged.
    QCOMPARE(out.readAll(), doc);
}

QTEST_MAIN(tst_oledocs)
#include "tst_oledocs.moc"
