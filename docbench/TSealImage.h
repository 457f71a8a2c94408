#pragma once

#include "TOfficeRecords.h"
#include "docbench_export.h"

#include <QImage>
#include <QString>

class QPainter;

// The pictures of seals and hand-written signatures, and the seal files they come from.
// A seal file (".esp") is a UTF-8 INI file: section [印章] with 名称 (the seal's name, at the
// bottom) and 单位 (the issuing unit, around the rim).
class DOCBENCH_EXPORT TSealImage
{
public:
    TSealImage() = delete;

    static constexpr int kSealPixels = 160;
    // The largest signature picture a document may declare; a larger one is damage.
    static constexpr int kMaxSignaturePixels = 2000;

    static QImage Seal(const TOfficeSeal& seal);
    // A null image when the signature declares a size beyond kMaxSignaturePixels.
    static QImage Signature(const TOfficeSignature& signature);
    static bool SignatureSizeFits(const QSize& size);
    // The size a signature's picture is painted at.
    static QSize SignaturePictureSize(const QSize& declared);
    // The strokes of a hand-written signature, as the pad and the picture draw them.
    static void DrawStrokes(QPainter& p, const QList<QPolygonF>& strokes);
    // A seal file is a few lines; it is refused by its size before it is read.
    static constexpr qint64 kMaxSealFileBytes = 16 * 1024;

    // Name and unit of the seal file; false with `error` when it is missing, no regular file,
    // larger than kMaxSealFileBytes, names no seal or texts beyond the bounds (TOfficeBounds).
    static bool ReadSealFile(const QString& fileName, TOfficeSeal* seal, QString* error);
    // The same for the file's bytes.
    static bool ParseSealFile(const QByteArray& bytes, TOfficeSeal* seal, QString* error);
};
