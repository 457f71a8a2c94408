/*
 * Shows and stores the picture held in a blob field of a data set's current row. Data set signals,
 * a new field, a new source or a new format all go through DataChange, which drops the picture
 * and, with AutoDisplay, loads it again through LoadQuietly; LoadOnRequest loads on Enter or a
 * double click and reports faults. JPEG bytes are checked by their header, then decoded at the
 * frame's size either here or, when large, on one shared background worker whose result is posted
 * back only while the widget's generation counter is unchanged. Cut, paste and file saves write
 * the field through PutInEdit and emit PictureChanged, leaving posting to the caller.
 */
#include "TZqDBImage.h"

#include "DataSet.h"
#include "MessageSeam.h"
#include "TBesideWork.h"
#include "TBlobField.h"
#include "TDbError.h"
#include "TJpegHeader.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMutex>
#include <QPainter>

Q_LOGGING_CATEGORY(lcDbImage, "opsdesk.dbimage")

namespace {

const char* FormatName(TZqImageFormat format)
{
    // Every format other than JPEG is written and read as BMP.
    return format == ifJpeg ? "JPEG" : "BMP";
}

// Edit for a row that is there, append when there is none.
void PutInEdit(DataSet* dataset)
{
    // A data set already editing or inserting is left as it is, so the value goes into that row.
    if (dataset->CurrentState() != DataSet::Browse)
        return;
    if (dataset->IsEmpty())
        dataset->Append();
    else
        dataset->EditRow();
}

} // namespace

TZqDBImage::TZqDBImage(QWidget* parent) : QFrame(parent)
{
    // Strong focus lets the copy, cut, paste, Enter and Escape keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    SetBorderStyle(bsSingle);
    resize(105, 105);
}

TZqDBImage::~TZqDBImage()
{
    // Marks any queued or running decode as unwanted so that its result is never posted to a
    // destroyed widget.
    DropDecode();
}

void TZqDBImage::SetImageFormat(TZqImageFormat format)
{
    if (m_format == format)
        return;
    m_format = format;
    // A new format changes how the stored bytes are read, so the picture is dropped and reloaded.
    DataChange();
}

void TZqDBImage::SetAutoDisplay(bool on)
{
    if (m_autoDisplay == on)
        return;
    m_autoDisplay = on;
    // Turning the option off keeps whatever picture is already shown.
    if (on)
        LoadQuietly();
    update();
}

void TZqDBImage::SetBorderStyle(TBorderStyle style)
{
    m_border = style;
    setFrameStyle(style == bsSingle ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
}

void TZqDBImage::SetCenter(bool on)
{
    m_center = on;
    update();
}

void TZqDBImage::SetStretch(bool on)
{
    m_stretch = on;
    update();
}

void TZqDBImage::SetDataField(const QString& field)
{
    m_dataField = field;
    DataChange();
}

void TZqDBImage::SetDataSource(DataSet* dataset)
{
    // Removes every connection from the old data set to this widget, not only the ones made here.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataset;
    if (dataset) {
        for (auto signal : {&DataSet::Opened, &DataSet::Closed})
            connect(dataset, signal, this, &TZqDBImage::DataChange);
        for (auto signal : {&DataSet::RowChanged, &DataSet::RowAppended, &DataSet::RowRemoved})
            connect(dataset, signal, this, &TZqDBImage::DataChange);
    }
    DataChange();
}

QSize TZqDBImage::ShownSize() const
{
    // Never smaller than 1x1, because DecodeJpeg returns a null image for an empty fit.
    return contentsRect().size().expandedTo(QSize(1, 1));
}

bool TZqDBImage::Bound() const
{
    // Bound needs an active data set that has the field; every load and write path starts from
    // this check.
    return m_dataSet && m_dataSet->Active() && m_dataSet->HasField(m_dataField);
}

bool TZqDBImage::Editable() const
{
    return !m_readOnly && Bound() && TBlobField::IsBlob(*m_dataSet, m_dataField);
}

void TZqDBImage::LoadPicture()
{
    // A loaded picture, including a failed load marked as loaded, is not read again until
    // DataChange clears the flag.
    if (m_loaded)
        return;
    // The new generation makes a background result that is still on its way ignore itself when it
    // arrives.
    ++m_generation;
    DropDecode();
    QImage picture;
    if (m_format == ifJpeg) {
        if (const QByteArray bytes = JpegBytes(); !bytes.isEmpty())
            picture = ShowJpeg(bytes);
    } else if (Bound() && m_dataSet->RecNo() >= 0 && TBlobField::IsBlob(*m_dataSet, m_dataField)) {
        const QByteArray bytes = m_dataSet->Value(m_dataField).toByteArray();
        // For bitmaps, loadFromData detects the format from the bytes; empty bytes give no picture
        // and raise no error.
        if (!bytes.isEmpty() && !picture.loadFromData(bytes))
            throw TDbError(QStringLiteral("无法显示字段〖") + m_dataField + QStringLiteral("〗中的图片。"));
    }
    m_picture = picture;
    // Not reached when an error is thrown, so the caller decides whether a failed load counts as
    // loaded.
    m_loaded = true;
    update();
}

void TZqDBImage::LoadJpeg(QImage& picture) const
{
    const QByteArray bytes = JpegBytes();
    if (bytes.isEmpty())
        return;
    // Decoded to the size it is shown at: a camera picture costs no more than the frame holds.
    const QImage jpeg = DecodeJpeg(bytes, ShownSize());
    if (jpeg.isNull())
        throw TDbError(QStringLiteral("字段〖") + m_dataField + QStringLiteral("〗中的图片无法解码。"));
    picture = jpeg;
}

QByteArray TZqDBImage::JpegBytes() const
{
    if (!Bound() || m_dataSet->RecNo() < 0 || !TBlobField::IsBlob(*m_dataSet, m_dataField))
        return {};
    const QVariant value = m_dataSet->Value(m_dataField);
    if (value.isNull())
        return {};
    const QByteArray bytes = value.toByteArray();
    // Only the header markers are checked here; the full walk of the data happens where the bytes
    // are decoded.
    if (const QString fault = TJpegHeader::Read(bytes, TJpegHeader::Markers).fault; !fault.isEmpty())
        throw TDbError(QStringLiteral("字段〖") + m_dataField + QStringLiteral("〗中的图片") + fault + u'。');
    return bytes;
}

namespace {

// The decodes beside the window: one at a time for all pictures, so that what they hold stays
// within one picture's bound; each picture has at most one waiting, its latest.
struct DecodeRequest
{
    // Compared only by address, so each widget has at most one request waiting.
    const void* picture = nullptr; // the asking image, as a key only
    std::shared_ptr<std::atomic_bool> dropped;
    std::function<void()> work;
};

QMutex decodeMutex;
QList<DecodeRequest> waitingDecodes;
// Guarded by decodeMutex; true while a worker drains the queue, so only one worker runs at a time.
bool decoding = false;
std::atomic_int decodesRunning{0};
std::atomic_int mostDecodesAtOnce{0};

void DecodeWaiting()
{
    for (;;) {
        DecodeRequest request;
        {
            QMutexLocker lock(&decodeMutex);
            if (waitingDecodes.isEmpty()) {
                // Cleared under the same lock that AskForDecode takes, so a request appended after
                // this point starts a new worker instead of being lost.
                decoding = false;
                return;
            }
            request = waitingDecodes.takeFirst();
        }
        // A request dropped while it waited is skipped without being decoded.
        if (request.dropped->load())
            continue;
        const int running = ++decodesRunning;
        // On failure, compare_exchange_weak reloads `most`, so the loop ends once the recorded
        // maximum is at least `running`.
        for (int most = mostDecodesAtOnce.load(); running > most;)
            mostDecodesAtOnce.compare_exchange_weak(most, running);
        request.work();
        --decodesRunning;
    }
}

void AskForDecode(DecodeRequest request)
{
    QMutexLocker lock(&decodeMutex);
    // A newer request from the same widget replaces its older one that has not started.
    waitingDecodes.removeIf([&](const DecodeRequest& r) { return r.picture == request.picture; });
    waitingDecodes.append(std::move(request));
    if (decoding)
        return;
    decoding = true;
    TBesideWork::Run(DecodeWaiting);
}

} // namespace

int TZqDBImage::DecodesRunning()
{
    return decodesRunning.load();
}

int TZqDBImage::MostDecodesAtOnce()
{
    return mostDecodesAtOnce.load();
}

QImage TZqDBImage::ShowJpeg(const QByteArray& bytes)
{
    const TJpegHeader header = TJpegHeader::Read(bytes, TJpegHeader::Markers);
    // The product is taken in 64 bits so that large dimensions cannot overflow. For example,
    // 2000x2000 is exactly 4,000,000 pixels and is decoded here, while 4000x3000 is 12,000,000
    // pixels and goes to the worker.
    if (qint64(header.width) * header.height <= kDecodedHerePixels &&
        header.scanBlocks <= kDecodedHereBlocks) {
        const QImage picture = DecodeJpeg(bytes, ShownSize());
        if (picture.isNull())
            throw TDbError(QStringLiteral("字段〖") + m_dataField + QStringLiteral("〗中的图片无法解码。"));
        return picture;
    }
    // A camera's picture takes the decoder a second or more: the window goes on meanwhile.
    m_decoding = true;
    const quint64 generation = m_generation;
    const QSize fit = ShownSize();
    const QPointer<TZqDBImage> self(this);
    auto dropped = std::make_shared<std::atomic_bool>(false);
    m_dropped = dropped;
    AskForDecode({this, dropped, [self, generation, bytes, fit, dropped] {
                      const QImage picture = DecodeJpeg(bytes, fit);
                      // Checked after the slow decode on the worker thread, so an unwanted result
                      // is not posted at all.
                      if (dropped->load())
                          return;
                      TBesideWork::Post(self, [self, generation, picture] {
                          // Any LoadPicture or DataChange since the request has raised the
                          // generation, so a stale result is thrown away here.
                          if (self->m_generation != generation)
                              return;
                          self->m_decoding = false;
                          self->m_picture = picture;
                          if (picture.isNull())
                              qCWarning(lcDbImage) << "picture of" << self->m_dataField << "not decoded";
                          self->update();
                      });
                  }});
    // The null image is shown now; the decoded picture replaces it when the posted result arrives.
    return QImage();
}

void TZqDBImage::DropDecode()
{
    if (m_dropped)
        m_dropped->store(true);
    // Only the flag shared with the request is set; a new request gets a fresh flag from ShowJpeg.
    m_dropped.reset();
    m_decoding = false;
}

void TZqDBImage::DataChange()
{
    ++m_generation;
    DropDecode();
    m_picture = QImage();
    m_loaded = false;
    if (m_autoDisplay)
        LoadQuietly();
    update();
}

void TZqDBImage::LoadQuietly()
{
    try {
        LoadPicture();
    } catch (const TDbError& e) {
        // A damaged picture shows as none; the row stays usable.
        qCWarning(lcDbImage) << e.Message();
        m_picture = QImage();
        // Marked as loaded so that paintEvent shows an empty frame and the failed load is not
        // retried until the next DataChange.
        m_loaded = true;
    }
}

bool TZqDBImage::SaveJPEGToDB(const QString& fileName, const QString& fieldName, DataSet* dataset)
{
    if (!dataset)
        return false;
    try {
        if (!dataset->Active())
            dataset->Open();
        // A field that is not a blob returns false without a message.
        if (!TBlobField::IsBlob(*dataset, fieldName))
            return false;
        const QByteArray bytes = TBlobField::ReadFile(fileName);
        if (const QString fault = TBlobField::JpegFault(bytes); !fault.isEmpty()) {
            Msg::Warn(QStringLiteral("文件") + fault + QStringLiteral("，没有保存：") +
                          QFileInfo(fileName).fileName(),
                      QStringLiteral("提示"));
            return false;
        }
        PutInEdit(dataset);
        dataset->SetFieldValue(fieldName, bytes);
    } catch (const TDbError& e) {
        Msg::Warn(e.ShownText(), QStringLiteral("提示"));
        return false;
    }
    return true;
}

QImage TZqDBImage::DecodeJpeg(const QByteArray& bytes, const QSize& fit)
{
    const TJpegHeader header = TJpegHeader::Read(bytes);
    // A header that is not whole, or an empty fit, gives a null image before any decoding.
    if (!header.IsWhole() || fit.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "JPEG");
    const QSize size(header.width, header.height);
    QSize target = size;
    if (size.width() > fit.width() || size.height() > fit.height()) {
        // Scales only when the picture is larger than the fit. For example, 4000x3000 with a
        // 200x150 fit gives a 200x150 target.
        target = size.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        reader.setScaledSize(target);
    }
    // The decoder reduces by up to 8 before it scales the rest of the way: room for what it makes.
    const qint64 width = qMax<qint64>(2 * target.width(), (size.width() + 7) / 8);
    const qint64 height = qMax<qint64>(2 * target.height(), (size.height() + 7) / 8);
    // In that example the width is max(400, 500) = 500 and the height is max(300, 375) = 375, so
    // 500*375*4 = 750000 bytes, which is 0 whole MB plus 1, giving a 1 MB limit.
    const qint64 mb =
        (qMin<qint64>(width, size.width()) * qMin<qint64>(height, size.height()) * 4) / (1024 * 1024) + 1;
    reader.setAllocationLimit(int(mb));
    return reader.read();
}

bool TZqDBImage::SaveJPEGToDB(const QString& fileName)
{
    if (!SaveJPEGToDB(fileName, m_dataField, m_dataSet))
        return false;
    // Forces a reload of the bytes just written, which LoadPicture would otherwise skip because
    // m_loaded is set.
    m_loaded = false;
    LoadQuietly();
    update();
    emit PictureChanged();
    return true;
}

void TZqDBImage::StoreBytes(const QVariant& bytes)
{
    try {
        PutInEdit(m_dataSet);
        m_dataSet->SetFieldValue(m_dataField, bytes);
    } catch (const TDbError& e) {
        Msg::Warn(e.ShownText(), QStringLiteral("提示"));
        // On a failed write the shown picture is kept and no signal is emitted.
        return;
    }
    m_picture = QImage();
    if (!bytes.isNull())
        m_picture.loadFromData(bytes.toByteArray(), FormatName(m_format));
    m_loaded = true;
    update();
    emit PictureChanged();
}

void TZqDBImage::CopyToClipboard()
{
    if (!m_picture.isNull())
        QGuiApplication::clipboard()->setImage(m_picture);
}

void TZqDBImage::CutToClipboard()
{
    if (m_picture.isNull() || !Editable())
        return;
    CopyToClipboard();
    // A null variant typed as a byte array makes the field null rather than an empty blob.
    StoreBytes(QVariant(QMetaType::fromType<QByteArray>()));
}

void TZqDBImage::PasteFromClipboard()
{
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull() || !Editable())
        return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saved at quality 90; BMP ignores the quality value.
    image.save(&buffer, FormatName(m_format), 90);
    // The size limit is checked on the encoded bytes, not on the image's dimensions.
    if (bytes.size() > TBlobField::kMaxBytes) {
        Msg::Warn(QStringLiteral("图片太大，数据库最多保存 %1 MB 的图片。")
                      .arg(TBlobField::kMaxBytes / (1024 * 1024)),
                  QStringLiteral("提示"));
        return;
    }
    StoreBytes(bytes);
}

void TZqDBImage::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setClipRect(area);
    if (!m_loaded) {
        // An unloaded frame shows the field name in parentheses.
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("(") + m_dataField + QStringLiteral(")"));
        return;
    }
    if (m_decoding) {
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("载入中…"));
        return;
    }
    if (m_picture.isNull())
        return;
    QRect target(area.topLeft(), m_picture.size());
    // Stretch fills the whole area; otherwise the picture keeps its own size and is either centred
    // or placed at the top left.
    if (m_stretch)
        target = area;
    else if (m_center)
        target.moveCenter(area.center());
    painter.drawImage(target, m_picture);
}

void TZqDBImage::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // A picture is decoded for the size it is shown at.
    if (m_loaded && m_format == ifJpeg && Bound()) {
        m_loaded = false;
        LoadQuietly();
    }
}

void TZqDBImage::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        CopyToClipboard();
    } else if (event->matches(QKeySequence::Cut)) {
        CutToClipboard();
    } else if (event->matches(QKeySequence::Paste)) {
        PasteFromClipboard();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        LoadOnRequest();
    } else if (event->key() == Qt::Key_Escape) {
        // Escape discards the picture and, with AutoDisplay, reloads it from the field.
        DataChange();
    } else {
        QFrame::keyPressEvent(event);
        // Keys not handled here return before accept so they keep their normal handling.
        return;
    }
    event->accept();
}

void TZqDBImage::mouseDoubleClickEvent(QMouseEvent*)
{
    LoadOnRequest();
}

void TZqDBImage::LoadOnRequest()
{
    try {
        LoadPicture();
    } catch (const TDbError& e) {
        Msg::Warn(e.Message(), QStringLiteral("提示"), this);
        // After the message the picture stays unloaded in practice, but it is marked as loaded, so
        // further requests do nothing until DataChange.
        m_loaded = true;
    }
}
