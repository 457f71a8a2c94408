#pragma once

#include "datakit_export.h"

#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <atomic>
#include <memory>

class DataSet;

enum TZqImageFormat { ifBitmap, ifJpeg };

// Shows the picture stored in a blob field of a data set's current row and stores picture
// files and pasted pictures into that field. Pictures are JPEG by default. Posting is left to
// the caller.
class DATAKIT_EXPORT TZqDBImage : public QFrame
{
    Q_OBJECT
public:
    enum TBorderStyle { bsNone, bsSingle };

    explicit TZqDBImage(QWidget* parent = nullptr);
    ~TZqDBImage() override;

    TZqImageFormat ImageFormat() const { return m_format; }
    void SetImageFormat(TZqImageFormat format);
    bool AutoDisplay() const { return m_autoDisplay; }
    void SetAutoDisplay(bool on);
    TBorderStyle BorderStyle() const { return m_border; }
    void SetBorderStyle(TBorderStyle style);
    bool Center() const { return m_center; }
    void SetCenter(bool on);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool on);
    bool QuickDraw() const { return m_quickDraw; }
    void SetQuickDraw(bool on) { m_quickDraw = on; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on) { m_readOnly = on; }
    QString DataField() const { return m_dataField; }
    void SetDataField(const QString& field);
    DataSet* DataSource() const { return m_dataSet; }
    void SetDataSource(DataSet* dataset);

    QImage Picture() const { return m_picture; }
    bool PictureLoaded() const { return m_loaded; }
    // A picture that costs more than this is decoded beside the window (Picture() is null until it
    // is there): one decode at a time for all pictures, a newer request of a picture replacing its
    // older one, and a decode no longer wanted dropped.
    static constexpr qint64 kDecodedHerePixels = 4LL * 1000 * 1000;
    static constexpr qint64 kDecodedHereBlocks = 200LL * 1000;
    bool Decoding() const { return m_decoding; }
    // Decodes running beside the window now, and the most that ever ran at once (tests).
    static int DecodesRunning();
    static int MostDecodesAtOnce();

    // Loads the current row's picture. Raises TDbError when the stored bytes are no picture.
    void LoadPicture();
    // Reads the bound blob field as a JPEG picture, decoded here whatever its size; leaves
    // `picture` alone for a field that is not a blob or is null. Raises TDbError when the bytes
    // are no whole JPEG picture.
    void LoadJpeg(QImage& picture) const;
    // The row's picture is cleared and, with AutoDisplay, loaded again. Callers that move the
    // data set to another row call it.
    void DataChange();

    // Copies the JPEG file into the bound blob field (the data set goes into edit, or appends
    // when it has no row). A file that cannot be read, is no JPEG picture or is larger than a
    // blob takes is refused with a message and nothing is written; a field that is not a blob
    // is left alone. False when nothing was stored.
    bool SaveJPEGToDB(const QString& fileName);
    static bool SaveJPEGToDB(const QString& fileName, const QString& fieldName, DataSet* dataset);

    // The picture decoded scaled down to fit within `fit` (keeping its proportions; one that fits
    // already keeps its size); null unless the bytes are a whole JPEG picture within the bounds of
    // what a photo may cost (TJpegHeader, read whole). The
    // decoder reduces while it decodes, so memory goes to the shown picture, not the camera's.
    static QImage DecodeJpeg(const QByteArray& bytes, const QSize& fit);

    void CopyToClipboard();
    // Copies the picture and clears it and the field.
    void CutToClipboard();
    // Stores the clipboard's picture in the field (as JPEG bytes) and shows it.
    void PasteFromClipboard();

    QSize sizeHint() const override { return {105, 105}; }

signals:
    // The field was given new bytes (a file, a paste or a cut); the caller posts.
    void PictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool Editable() const;
    bool Bound() const;
    // The size a picture is decoded at.
    QSize ShownSize() const;
    void StoreBytes(const QVariant& bytes);
    // The bound field's bytes, empty for no blob or a null one; raises TDbError when their markers
    // show no whole JPEG picture or one beyond the bounds (the data are walked where it is decoded).
    QByteArray JpegBytes() const;
    // The picture decoded at the shown size; a large one is decoded beside the window (null now).
    QImage ShowJpeg(const QByteArray& bytes);
    void LoadQuietly();
    // The decode asked for beside the window is no longer wanted.
    void DropDecode();
    // Enter or a double click: loads the picture, saying so when it cannot be shown.
    void LoadOnRequest();

    TZqImageFormat m_format = ifJpeg;
    bool m_autoDisplay = true;
    TBorderStyle m_border = bsSingle;
    bool m_center = true;
    bool m_stretch = false;
    bool m_quickDraw = true;
    bool m_readOnly = false;
    QString m_dataField;
    QPointer<DataSet> m_dataSet;
    QImage m_picture;
    bool m_loaded = false;
    bool m_decoding = false;
    quint64 m_generation = 0; // a decode beside the window shows only while it is the latest
    std::shared_ptr<std::atomic_bool> m_dropped; // set when the decode asked for is no longer wanted
};
