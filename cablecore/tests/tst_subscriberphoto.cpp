#include "CraftedJpeg.h"
#include "TDBAction.h"
#include "TZqDBImage.h"
#include "TestDatabase.h"
#include "TestPictures.h"
#include "TestSql.h"
#include "TestWaits.h"
#include "TestWindows.h"
#include "TfrmXxzl.h"
#include "UserEvents.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QTest>

#include <memory>

class tst_subscriberphoto : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup()
    {
        m_db.reset();
        QVERIFY_NO_WINDOW_LEFT();
    }
    void storedFromTheDetailWindowAndShownAgain();
    void cameraPictureStoredWholeAndShownScaled_data();
    void cameraPictureStoredWholeAndShownScaled();
    void costlyPictureRefused_data();
    void costlyPictureRefused();
    void halfPictureRefused_data();
    void halfPictureRefused();
    void quickMovesBetweenSubscribers();
    void photoStoredBesideTheWindow();

private:
    // Opens the detail window of subscriber 1 and returns the size of the picture it shows after `steps`.
    QSize ShowDetail(const std::function<void(UserEvents&)>& steps = {});

    std::unique_ptr<TestDatabase> m_db;
};

void tst_subscriberphoto::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY_SQL(m_db->Db().Run(
        QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, YHLB, STATE, YE, BZCS, YXCS) "
                       "values (1, 'U1', '用户1', '一般户', 1, 0, 1, 1)")));
}

QSize tst_subscriberphoto::ShowDetail(const std::function<void(UserEvents&)>& steps)
{
    QSize shown;
    m_db->Messages().dialogHandler = UserEvents::Handler([&](UserEvents& ui) {
        if (steps)
            steps(ui);
        // A chosen file is stored beside the window; the clerk sees it done.
        QTRY_VERIFY_WITH_TIMEOUT(!ui.Find(QStringLiteral("lbSavingPhoto")), 120000);
        if (auto* image = ui.Find<TZqDBImage>(QStringLiteral("YHZP"))) {
            QTRY_VERIFY_WITH_TIMEOUT(!image->Decoding(), 120000); // decoded beside the window
            shown = image->Picture().size();
        }
        QVERIFY2(ui.Click(QStringLiteral("退出[&C]")), ui.Why());
    });
    RunShowXxzl(QStringLiteral("1"));
    return shown;
}

// The operator loads a JPEG file in the subscriber's detail window: it is stored at once and shown
// the next time; a file that is no JPEG is refused and the stored picture stays.
void tst_subscriberphoto::storedFromTheDetailWindowAndShownAgain()
{
    QVERIFY(ShowDetail().isEmpty());
    const QByteArray jpeg = EncodedPicture(SamplePicture(60, 80), "JPEG");
    m_db->Messages().fileAnswers << m_db->WriteFile(QStringLiteral("照片.jpg"), jpeg);
    QCOMPARE(ShowDetail([](UserEvents& ui) { QVERIFY2(ui.Click(QStringLiteral("载入照片...")), ui.Why()); }),
             QSize(60, 80));
    const auto stored = [] {
        return CurDBAction->Scalar(QStringLiteral("select YHZP from DEZU_YW_YHZP where YHGL_ID=1"))
            .toByteArray();
    };
    QCOMPARE(stored(), jpeg);
    QCOMPARE(ShowDetail(), QSize(60, 80));

    m_db->Messages().fileAnswers << m_db->WriteFile(QStringLiteral("照片.png"),
                                                    EncodedPicture(SamplePicture(5, 5), "PNG"));
    QCOMPARE(ShowDetail([](UserEvents& ui) { QVERIFY2(ui.Click(QStringLiteral("载入照片...")), ui.Why()); }),
             QSize(60, 80));
    QVERIFY(m_db->Messages().LastText().contains(QStringLiteral("不是JPEG图片")));
    QCOMPARE(stored(), jpeg);
}

// A camera's 8000 × 6000 picture is stored as its file is and shown decoded to the frame's size.
void tst_subscriberphoto::cameraPictureStoredWholeAndShownScaled_data()
{
    QTest::addColumn<bool>("progressive");
    QTest::newRow("baseline") << false;
}

void tst_subscriberphoto::cameraPictureStoredWholeAndShownScaled()
{
    QFETCH(bool, progressive);
    QByteArray jpeg;
    {
        QImage picture(8000, 6000, QImage::Format_RGB888);
        picture.fill(Qt::darkCyan);
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "JPEG");
        writer.setProgressiveScanWrite(progressive);
        QVERIFY(writer.write(picture));
    }
    m_db->Messages().fileAnswers << m_db->WriteFile(QStringLiteral("相机.jpg"), jpeg);
    const QSize shown =
        ShowDetail([](UserEvents& ui) { QVERIFY2(ui.Click(QStringLiteral("载入照片...")), ui.Why()); });
    QVERIFY2(m_db->Messages().shown.isEmpty(), qPrintable(m_db->Messages().LastText()));
    QCOMPARE(
        CurDBAction->Scalar(QStringLiteral("select YHZP from DEZU_YW_YHZP where YHGL_ID=1")).toByteArray(),
        jpeg);
    QVERIFY(!shown.isEmpty());
    QVERIFY(shown.width() <= 132 && shown.height() <= 160);
    QCOMPARE(qRound(shown.width() * 3.0 / shown.height()), 4);
    QCOMPARE(ShowDetail(), shown);
}

void tst_subscriberphoto::costlyPictureRefused_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<QString>("refusal");
    QByteArray camera;
    {
        QImage picture(8000, 6000, QImage::Format_RGB888);
        picture.fill(Qt::darkCyan);
        QBuffer buffer(&camera);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "JPEG");
        writer.setProgressiveScanWrite(true);
        writer.write(picture);
    }
    QTest::newRow("progressive camera picture")
        << camera
        << QStringLiteral("文件解码太费内存：8000×6000 像素的渐进式图片解码需要 144 MB，最多 64 MB");
    QTest::newRow("2000 x 2000, 90,000 scans")
        << CraftedJpeg::Make(2000, 2000, 1, 90000)
        << QStringLiteral("文件解码太费时：颜色分量 1 有超过 32 个扫描段");
    QTest::newRow("10000 x 10000 4:4:4")
        << CraftedJpeg::Make(10000, 10000, 3, 0)
        << QStringLiteral("文件解码太费内存：10000×10000 像素的渐进式图片解码需要 600 MB，最多 64 MB");
}

// A photo that would cost more to decode than a photo may is refused at 载入照片, naming the bound;
// the stored picture stays.
void tst_subscriberphoto::costlyPictureRefused()
{
    QFETCH(QByteArray, jpeg);
    QFETCH(QString, refusal);
    const QByteArray stored = EncodedPicture(SamplePicture(60, 80), "JPEG");
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("insert into DEZU_YW_YHZP (YHGL_ID, YHZP) values (1, ?)"), {stored}));
    m_db->Messages().fileAnswers << m_db->WriteFile(QStringLiteral("照片.jpg"), jpeg);
    QCOMPARE(ShowDetail([](UserEvents& ui) { QVERIFY2(ui.Click(QStringLiteral("载入照片...")), ui.Why()); }),
             QSize(60, 80));
    QCOMPARE(m_db->Messages().LastText(), refusal + QStringLiteral("，没有保存：照片.jpg"));
    QCOMPARE(m_db->Db().Scalar(QStringLiteral("select YHZP from DEZU_YW_YHZP where YHGL_ID=1")).toByteArray(),
             stored);
}

void tst_subscriberphoto::halfPictureRefused_data()
{
    QTest::addColumn<bool>("endMarker");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("cut short") << false << QStringLiteral("文件不完整：文件在图像数据结束之前中断");
    QTest::newRow("cut short, an end marker put after")
        << true << QStringLiteral("文件不完整：第1个扫描段的图像数据提前结束");
}

// Half a photo (a copy cut short) is refused with its reason, also when an end marker was put
// after it; the stored picture stays.
void tst_subscriberphoto::halfPictureRefused()
{
    QFETCH(bool, endMarker);
    QFETCH(QString, refusal);
    const QByteArray jpeg = EncodedPicture(SamplePicture(60, 80), "JPEG");
    QVERIFY_SQL(
        m_db->Db().Run(QStringLiteral("insert into DEZU_YW_YHZP (YHGL_ID, YHZP) values (1, ?)"), {jpeg}));
    QImage noise(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x + y * 53) % 256));
    const QByteArray whole = EncodedPicture(noise, "JPEG");
    QByteArray half = whole.left(whole.size() / 2);
    if (endMarker)
        half += QByteArray("\xFF\xD9", 2);
    m_db->Messages().fileAnswers << m_db->WriteFile(QStringLiteral("一半.jpg"), half);
    QCOMPARE(ShowDetail([](UserEvents& ui) { QVERIFY2(ui.Click(QStringLiteral("载入照片...")), ui.Why()); }),
             QSize(60, 80));
    QCOMPARE(m_db->Messages().LastText(), refusal + QStringLiteral("，没有保存：一半.jpg"));
    QCOMPARE(m_db->Db().Scalar(QStringLiteral("select YHZP from DEZU_YW_YHZP where YHGL_ID=1")).toByteArray(),
             jpeg);
}

// The detail windows of 20 subscribers, each with a photo at the bounds, opened and closed one
// after another as fast as the clerk clicks: one decode at a time, and the last one shows.
void tst_subscriberphoto::quickMovesBetweenSubscribers()
{
    constexpr int kSubscribers = 20;
    for (int i = 2; i <= kSubscribers + 1; ++i) {
        QVERIFY_SQL(m_db->Db().Run(
            QStringLiteral("insert into DEZU_YW_YHGL (YHGL_ID, YH_NO, YH_NAME, YHLB, STATE, YE, BZCS, YXCS) "
                           "values (?, ?, ?, '一般户', 1, 0, 1, 1)"),
            {i, QStringLiteral("U%1").arg(i), QStringLiteral("用户%1").arg(i)}));
        QVERIFY_SQL(m_db->Db().Run(QStringLiteral("insert into DEZU_YW_YHZP (YHGL_ID, YHZP) values (?, ?)"),
                                   {i, CraftedJpeg::Make(5656 - 8 * i, 5656, 1, 14)}));
    }
    for (int i = 2; i <= kSubscribers + 1; ++i) {
        bool decoding = false;
        m_db->Messages().dialogHandler = UserEvents::Handler([&](UserEvents& ui) {
            QTest::qWait(10);
            decoding = ui.Find<TZqDBImage>(QStringLiteral("YHZP"))->Decoding();
            QVERIFY(TZqDBImage::DecodesRunning() <= 1);
            QVERIFY2(ui.Click(QStringLiteral("退出[&C]")), ui.Why());
        });
        RunShowXxzl(QString::number(i));
        QVERIFY(decoding); // beside the window
    }
    QSize shown;
    m_db->Messages().dialogHandler = UserEvents::Handler([&](UserEvents& ui) {
        auto* image = ui.Find<TZqDBImage>(QStringLiteral("YHZP"));
        QTRY_VERIFY_WITH_TIMEOUT(!image->Decoding(), 60000);
        shown = image->Picture().size();
        QVERIFY2(ui.Click(QStringLiteral("退出[&C]")), ui.Why());
    });
    RunShowXxzl(QString::number(kSubscribers + 1));
    QVERIFY(!shown.isEmpty());
    QCOMPARE(TZqDBImage::MostDecodesAtOnce(), 1);
}

// A camera's file takes seconds to read, check and store: the detail window answers meanwhile,
// here while another workstation holds the database, and shows the photo once it is stored.
void tst_subscriberphoto::photoStoredBesideTheWindow()
{
    // Before, the window itself waited for the database: it gave up after this wait.
    const ShortLockWaits waits(3000);
    const QByteArray jpeg = EncodedPicture(SamplePicture(60, 80), "JPEG");
    m_db->Messages().fileAnswers << m_db->WriteFile(QStringLiteral("照片.jpg"), jpeg);
    TDBAction other;
    other.OpenBeside(m_db->DatabaseFile());
    QVERIFY(other.BeginTransaction());
    QVERIFY_SQL(other.Run(QStringLiteral("update DEZU_YW_YHGL set YE=YE where YHGL_ID=1")));
    QSize shown;
    m_db->Messages().dialogHandler = UserEvents::Handler([&](UserEvents& ui) {
        QVERIFY2(ui.Click(QStringLiteral("载入照片...")), ui.Why());
        QVERIFY(ui.Find(QStringLiteral("lbSavingPhoto")));
        QTest::qWait(100);
        QVERIFY(ui.Find(QStringLiteral("lbSavingPhoto")));
        QVERIFY2(!ui.Click(QStringLiteral("载入照片...")), "clicked again while it stores");
        other.EndTransaction(true);
        QTRY_VERIFY_WITH_TIMEOUT(!ui.Find(QStringLiteral("lbSavingPhoto")), 10000);
        auto* image = ui.Find<TZqDBImage>(QStringLiteral("YHZP"));
        QTRY_VERIFY(!image->Decoding());
        shown = image->Picture().size();
        QVERIFY2(ui.Click(QStringLiteral("退出[&C]")), ui.Why());
    });
    RunShowXxzl(QStringLiteral("1"));
    if (other.InTransaction())
        other.EndTransaction(false);
    QVERIFY2(m_db->Messages().shown.isEmpty(), qPrintable(m_db->Messages().LastText()));
    QCOMPARE(shown, QSize(60, 80));
    QCOMPARE(
        CurDBAction->Scalar(QStringLiteral("select YHZP from DEZU_YW_YHZP where YHGL_ID=1")).toByteArray(),
        jpeg);
}

QTEST_MAIN(tst_subscriberphoto)
#include "tst_subscriberphoto.moc"
