#include "CraftedJpeg.h"
#include "DataSet.h"
#include "TBlobField.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TJpegHeader.h"
#include "TZqDBImage.h"
#include "TestDatabase.h"
#include "TestMemory.h"
#include "TestPictures.h"
#include "TestSql.h"
#include "TestWindows.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <memory>

#include <sys/stat.h>

namespace {

// The picture row of subscriber `key`, writable.
std::unique_ptr<DataSet> PhotoRow(qint64 key)
{
    auto rows = std::make_unique<DataSet>(CurDBAction, nullptr);
    rows->SetTableName(QStringLiteral("DEZU_YW_YHZP"));
    rows->SetKeyField(QStringLiteral("YHGL_ID"));
    rows->SetSQL(QStringLiteral("select YHGL_ID, YHZP from DEZU_YW_YHZP where YHGL_ID=?"), {key});
    rows->Open();
    return rows;
}

QVariant Stored(qint64 key)
{
    return CurDBAction->Scalar(QStringLiteral("select YHZP from DEZU_YW_YHZP where YHGL_ID=?"), {key});
}

} // namespace

namespace {

// The picture with its frame header declaring another size (the rest is left as it was).
QByteArray WithDeclaredSize(QByteArray jpeg, quint16 width, quint16 height)
{
    for (const char* frame : {"\xFF\xC0", "\xFF\xC2"}) {
        const qsizetype at = jpeg.indexOf(QByteArray(frame, 2));
        if (at > 0) {
            qToBigEndian<quint16>(height, jpeg.data() + at + 5);
            qToBigEndian<quint16>(width, jpeg.data() + at + 7);
            break;
        }
    }
    return jpeg;
}

QByteArray ProgressiveJpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

// A picture of random pixels: its data run through the whole file, as a camera's do.
QImage NoisePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = random.generate() | 0xFF000000u;
    }
    return image;
}

// A camera's picture size, with some detail in it.
QImage CameraPicture()
{
    QImage image(8000, 6000, QImage::Format_RGB888);
    image.fill(Qt::darkCyan);
    image.setPixel(4000, 3000, qRgb(250, 250, 0));
    return image;
}

} // namespace

class tst_dbimage : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_db = std::make_unique<TestDatabase>(); }
    void cleanup()
    {
        m_db.reset();
        QVERIFY_NO_WINDOW_LEFT();
    }

    void fileStoredUnchangedAndShown();
    void jpegCheck_data();
    void jpegCheck();
    void refusedFiles_data();
    void refusedFiles();
    void emptyNullAndOtherFields();
    void damagedPictureShowsNone();
    void clipboard();
    void oneDecodeAtATime();

private:
    std::unique_ptr<TestDatabase> m_db;
};

// The file's bytes reach the column unchanged once the caller posts; the image shows them.
void tst_dbimage::fileStoredUnchangedAndShown()
{
    const QByteArray jpeg = EncodedPicture(SamplePicture(40, 30), "JPEG");
    const QString file = m_db->WriteFile(QStringLiteral("photo.jpg"), jpeg);
    auto rows = PhotoRow(7);
    TZqDBImage image;
    image.SetDataField(QStringLiteral("YHZP"));
    image.SetDataSource(rows.get());
    QVERIFY(image.PictureLoaded());
    QVERIFY(image.Picture().isNull());

    QVERIFY(image.SaveJPEGToDB(file));
    QCOMPARE(rows->CurrentState(), DataSet::Insert); // no row yet: appended, posting is the caller's
    QVERIFY(Stored(7).isNull());
    rows->SetFieldValue(QStringLiteral("YHGL_ID"), 7);
    rows->Post();
    QCOMPARE(Stored(7).toByteArray(), jpeg);
    QCOMPARE(image.Picture().size(), QSize(40, 30));

    // A second file replaces the first in the same row; a fresh data set shows it.
    const QByteArray other = EncodedPicture(SamplePicture(12, 16), "JPEG");
    QVERIFY(TZqDBImage::SaveJPEGToDB(m_db->WriteFile(QStringLiteral("other.jpeg"), other),
                                     QStringLiteral("YHZP"), rows.get()));
    QCOMPARE(rows->CurrentState(), DataSet::Edit);
    rows->Post();
    QCOMPARE(Stored(7).toByteArray(), other);
    auto again = PhotoRow(7);
    image.SetDataSource(again.get());
    QCOMPARE(image.Picture().size(), QSize(12, 16));
    QVERIFY(m_db->Messages().shown.isEmpty());
}

void tst_dbimage::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // "missing": no file, "oversize": a file too large
    QTest::addColumn<QString>("message");
    QTest::newRow("png picture") << EncodedPicture(SamplePicture(8, 8), "PNG")
                                 << QStringLiteral("不是JPEG图片");
    QTest::newRow("text named .jpg") << QByteArray("\xFF\xD8\xFF not really")
                                     << QStringLiteral("不是JPEG图片");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("不是JPEG图片");
    QTest::newRow("declares 4000 x 3000")
        << WithDeclaredSize(EncodedPicture(SamplePicture(16, 16), "JPEG"), 4000, 3000)
        << QStringLiteral("文件声明的尺寸 4000×3000 与其图像数据");
    const QByteArray whole = EncodedPicture(NoisePicture(64, 48), "JPEG");
    QTest::newRow("cut in half") << whole.left(whole.size() / 2) << QStringLiteral("文件不完整");
    QTest::newRow("missing") << QByteArray("missing") << QStringLiteral("无法读取文件");
    QTest::newRow("oversize") << QByteArray("oversize") << QStringLiteral("文件太大");
    // A device or a pipe has no end: it is not read.
    QTest::newRow("device behind a link") << QByteArray("device") << QStringLiteral("不是普通文件");
    QTest::newRow("pipe") << QByteArray("pipe") << QStringLiteral("不是普通文件");
    QTest::newRow("progressive, 90,000 scans")
        << CraftedJpeg::Make(2000, 2000, 1, 90000) << QStringLiteral("有超过 32 个扫描段");
}

// A picture is judged by its markers and sizes: a whole one is taken whatever its size or kind
// (a progressive camera picture too); a cut one, or one whose data cannot hold the size it
// declares, is refused with the reason.
void tst_dbimage::jpegCheck_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fault"); // empty: accepted

    const QByteArray small = EncodedPicture(NoisePicture(160, 120), "JPEG");
    const QByteArray progressive = ProgressiveJpeg(NoisePicture(160, 120));
    QTest::newRow("baseline") << small << QString();
    QTest::newRow("progressive") << progressive << QString();
    QTest::newRow("grey") << EncodedPicture(NoisePicture(50, 40).convertToFormat(QImage::Format_Grayscale8))
                          << QString();
    // The largest a photo may cost: 64 MB of coefficients, 7.5 million blocks in its scans.
    QTest::newRow("progressive at the bounds") << CraftedJpeg::Make(5656, 5656, 1, 14) << QString();
    QTest::newRow("bytes after the end") << small + QByteArray(300, 'x') << QString();

    QTest::newRow("no JPEG") << QByteArray("GIF89a") << QStringLiteral("不是JPEG图片");
    QTest::newRow("no frame") << QByteArray("\xFF\xD8\xFF\xD9", 4) << QStringLiteral("不是JPEG图片");
    QTest::newRow("cut in half") << small.left(small.size() / 2) << QStringLiteral("不完整");
    QTest::newRow("progressive cut in half")
        << progressive.left(progressive.size() / 2) << QStringLiteral("不完整");
    QTest::newRow("end mark cut") << small.chopped(2) << QStringLiteral("不完整");
    // The data cut and an end marker put after them: the scan's blocks are not all there.
    const QByteArray end("\xFF\xD9", 2);
    QTest::newRow("cut in half, end marker after")
        << small.left(small.size() / 2) + end << QStringLiteral("第1个扫描段的图像数据提前结束");
    QTest::newRow("progressive cut in half, end marker after")
        << progressive.left(progressive.size() / 2) + end << QStringLiteral("扫描段的图像数据提前结束");
    // What a decoder would spend on it: scans of a component, blocks over all scans, coefficients.
    QTest::newRow("progressive, 2000 x 2000, 90,000 scans")
        << CraftedJpeg::Make(2000, 2000, 1, 90000) << QStringLiteral("颜色分量 1 有超过 32 个扫描段");
    QTest::newRow("progressive, 10000 x 10000, 3,000 scans")
        << CraftedJpeg::Make(10000, 10000, 1, 3000)
        << QStringLiteral("解码太费时：各扫描段共有超过 800 万个8×8块");
    QTest::newRow("progressive, 4008 x 4008, 32 scans")
        << CraftedJpeg::Make(4008, 4008, 1, 31) << QStringLiteral("各扫描段共有超过 800 万个8×8块");
    QTest::newRow("progressive, 10000 x 10000, 4:4:4")
        << CraftedJpeg::Make(10000, 10000, 3, 0) << QStringLiteral("解码需要 600 MB，最多 64 MB");
    QTest::newRow("progressive, camera size")
        << ProgressiveJpeg(CameraPicture()) << QStringLiteral("解码需要 144 MB，最多 64 MB");
    QTest::newRow("cut in a segment") << small.left(30) << QStringLiteral("不完整");
    const QByteArray tiny = EncodedPicture(SamplePicture(8, 8), "JPEG");
    QTest::newRow("693 bytes declaring 10000 x 10000")
        << WithDeclaredSize(tiny, 10000, 10000) << QStringLiteral("声明的尺寸 10000×10000 与其图像数据");
    QTest::newRow("progressive declaring 6000 x 4000")
        << WithDeclaredSize(progressive, 6000, 4000) << QStringLiteral("声明的尺寸 6000×4000 与其图像数据");
    QTest::newRow("declares more than 100 M pixels")
        << WithDeclaredSize(small, 20000, 20000) << QStringLiteral("太大：20000×20000 像素");
    QByteArray arithmetic = small;
    arithmetic[arithmetic.indexOf(QByteArray("\xFF\xC0", 2)) + 1] = char(0xC9);
    QTest::newRow("arithmetic coding") << arithmetic << QStringLiteral("不支持的JPEG编码");
    QByteArray noScan = small;
    noScan.truncate(noScan.indexOf(QByteArray("\xFF\xDA", 2)));
    QTest::newRow("frame without a scan")
        << noScan + QByteArray("\xFF\xD9", 2) << QStringLiteral("没有图像数据");
}

void tst_dbimage::jpegCheck()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fault);
    const QString found = TBlobField::JpegFault(bytes);
    if (fault.isEmpty()) {
        QVERIFY2(found.isEmpty(), qPrintable(found));
        QVERIFY(TBlobField::IsJpeg(bytes));
        QVERIFY(!TZqDBImage::DecodeJpeg(bytes, QSize(132, 160)).isNull());
    } else {
        QVERIFY2(found.contains(fault), qPrintable(found));
        QVERIFY(!TBlobField::IsJpeg(bytes));
        QVERIFY(TZqDBImage::DecodeJpeg(bytes, QSize(132, 160)).isNull());
    }
}

// A file that is no JPEG, cannot be read or is larger than a blob takes: a message, nothing written.
void tst_dbimage::refusedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QString file = m_db->FilePath(QStringLiteral("photo.jpg"));
    if (content == "oversize") {
        QFile big(file);
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write(EncodedPicture(SamplePicture(8, 8), "JPEG"));
        QVERIFY(big.resize(TBlobField::kMaxBytes + 1)); // sparse: nothing is read before the refusal
    } else if (content == "device") {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
    } else if (content == "pipe") {
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
    } else if (content != "missing") {
        m_db->WriteFile(QStringLiteral("photo.jpg"), content);
    }
    QVERIFY_SQL(
        CurDBAction->ExecuteSQL(QStringLiteral("insert into DEZU_YW_YHZP (YHGL_ID, YHZP) values (3, ?)"),
                                {EncodedPicture(SamplePicture(5, 5), "JPEG")}));
    auto rows = PhotoRow(3);
    TZqDBImage image;
    image.SetDataField(QStringLiteral("YHZP"));
    image.SetDataSource(rows.get());
    const QByteArray before = Stored(3).toByteArray();

    QVERIFY(!image.SaveJPEGToDB(file));
    QCOMPARE(m_db->Messages().shown.size(), 1);
    QVERIFY2(m_db->Messages().LastText().contains(message), qPrintable(m_db->Messages().LastText()));
    QCOMPARE(rows->CurrentState(), DataSet::Browse);
    QCOMPARE(Stored(3).toByteArray(), before);
    QCOMPARE(image.Picture().size(), QSize(5, 5));
}

// A null blob shows an empty picture; a field that is no blob shows nothing and is never written.
void tst_dbimage::emptyNullAndOtherFields()
{
    QVERIFY_SQL(CurDBAction->ExecuteSQL(QStringLiteral("insert into DEZU_YW_YHZP (YHGL_ID) values (4)")));
    auto rows = PhotoRow(4);
    TZqDBImage image;
    image.SetDataField(QStringLiteral("YHZP"));
    image.SetDataSource(rows.get());
    QVERIFY(image.PictureLoaded());
    QVERIFY(image.Picture().isNull());

    const QString file =
        m_db->WriteFile(QStringLiteral("photo.jpg"), EncodedPicture(SamplePicture(8, 8), "JPEG"));
    image.SetDataField(QStringLiteral("YHGL_ID"));
    QVERIFY(image.Picture().isNull());
    QVERIFY(!image.SaveJPEGToDB(file));
    QCOMPARE(rows->CurrentState(), DataSet::Browse);
    QCOMPARE(CurDBAction->Scalar(QStringLiteral("select YHGL_ID from DEZU_YW_YHZP")).toInt(), 4);

    // Without AutoDisplay nothing is read until asked for.
    QVERIFY_SQL(CurDBAction->ExecuteSQL(QStringLiteral("update DEZU_YW_YHZP set YHZP=?"),
                                        {EncodedPicture(SamplePicture(9, 6), "JPEG")}));
    image.SetAutoDisplay(false);
    image.SetDataField(QStringLiteral("YHZP"));
    rows->Reopen();
    QVERIFY(!image.PictureLoaded());
    image.LoadPicture();
    QCOMPARE(image.Picture().size(), QSize(9, 6));
}

void tst_dbimage::damagedPictureShowsNone()
{
    QVERIFY_SQL(
        CurDBAction->ExecuteSQL(QStringLiteral("insert into DEZU_YW_YHZP (YHGL_ID, YHZP) values (5, ?)"),
                                {QByteArray("\xFF\xD8\xFF damaged")}));
    auto rows = PhotoRow(5);
    TZqDBImage image;
    image.SetDataField(QStringLiteral("YHZP"));
    image.SetDataSource(rows.get()); // shown as none, without a message
    QVERIFY(image.Picture().isNull());
    QVERIFY(m_db->Messages().shown.isEmpty());
    image.SetAutoDisplay(false);
    image.DataChange();
    QVERIFY_THROWS_EXCEPTION(TDbError, image.LoadPicture());
}

// A pasted picture goes into the field as JPEG bytes; copy hands the picture out; a cut clears it.
void tst_dbimage::clipboard()
{
    auto rows = PhotoRow(6);
    TZqDBImage image;
    image.SetDataField(QStringLiteral("YHZP"));
    image.SetDataSource(rows.get());
    QSignalSpy changed(&image, &TZqDBImage::PictureChanged);
    QGuiApplication::clipboard()->setImage(SamplePicture(21, 13));
    image.setFocus();
    QTest::keyClick(&image, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(changed.size(), 1);
    rows->SetFieldValue(QStringLiteral("YHGL_ID"), 6);
    rows->Post();
    QVERIFY(TBlobField::IsJpeg(Stored(6).toByteArray()));
    QCOMPARE(QImage::fromData(Stored(6).toByteArray()).size(), QSize(21, 13));

    QGuiApplication::clipboard()->clear();
    image.CopyToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(21, 13));

    image.SetReadOnly(true);
    QGuiApplication::clipboard()->setImage(SamplePicture(3, 3));
    image.PasteFromClipboard();
    image.CutToClipboard();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(rows->CurrentState(), DataSet::Browse);

    image.SetReadOnly(false);
    image.CutToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(21, 13));
    rows->Post();
    QVERIFY(Stored(6).isNull());
    QVERIFY(image.Picture().isNull());
}

// Twenty quick moves between rows that each hold a photo at the bounds: one decode at a time,
// the latest shown, and memory held for one decode only.
void tst_dbimage::oneDecodeAtATime()
{
    constexpr int kRows = 20;
    for (int i = 1; i <= kRows; ++i)
        QVERIFY_SQL(
            CurDBAction->ExecuteSQL(QStringLiteral("insert into DEZU_YW_YHZP (YHGL_ID, YHZP) values (?, ?)"),
                                    {i, CraftedJpeg::Make(5656 - 8 * i, 5656, 1, 14)}));
    auto rows = std::make_unique<DataSet>(CurDBAction, nullptr);
    rows->SetSQL(QStringLiteral("select YHGL_ID, YHZP from DEZU_YW_YHZP order by YHGL_ID"));
    rows->Open();
    TestMemory::ResetPeak();
    const qint64 before = TestMemory::ResidentKb();
    TZqDBImage image;
    image.resize(132, 160);
    image.SetDataField(QStringLiteral("YHZP"));
    image.SetDataSource(rows.get());
    QVERIFY(image.Decoding());
    for (int i = 1; i < kRows; ++i) {
        rows->Next();
        image.DataChange(); // as a list that moves to another row does
        QTest::qWait(20);
        QVERIFY(TZqDBImage::DecodesRunning() <= 1);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!image.Decoding(), 60000);
    QCOMPARE(TZqDBImage::MostDecodesAtOnce(), 1);
    QCOMPARE(image.Picture().size(), // the last row's
             QSize(5656 - 8 * kRows, 5656).scaled(image.contentsRect().size(), Qt::KeepAspectRatio));
    QTRY_COMPARE(TZqDBImage::DecodesRunning(), 0);
    const qint64 grown = (TestMemory::PeakKb() - before) / 1024;
    qInfo() << "peak memory grew by" << grown << "MB";
    QVERIFY_MEMORY(grown < 100, qPrintable(QString::number(grown))); // one decode takes about 60 MB
}

QTEST_MAIN(tst_dbimage)
#include "tst_dbimage.moc"
