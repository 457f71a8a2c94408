/*
 * Paints seal and signature pictures and reads seal files. A seal is drawn on a fixed 160-pixel
 * square from its name and unit. A signature's strokes are drawn onto a transparent picture of its
 * declared size, or of a default size when it declares none. Seal files are read under a byte
 * bound and decoded as UTF-8, or else as GB18030. They are then parsed as a minimal INI and
 * checked against TOfficeBounds before the seal is filled.
 */
#include "TSealImage.h"

#include "TOfficeBounds.h"
#include "TextCodec.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

const QColor kSealRed(0xD0, 0x10, 0x10);

QPolygonF star(QPointF centre, double outer)
{
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        // Ten points alternate between the outer radius and 0.38 of it, 36 degrees apart, starting
        // straight up. At 160 pixels the outer radius is 27.2 and the inner about 10.3.
        const double radius = i % 2 ? outer * 0.38 : outer;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        points << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return points;
}

} // namespace

QImage TSealImage::Seal(const TOfficeSeal& seal)
{
    const int size = kSealPixels;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kSealRed, 5));
    const QPointF centre(size / 2.0, size / 2.0);
    // The ring is inset 4 pixels so that the 5-pixel pen stays inside the image.
    p.drawEllipse(centre, size / 2.0 - 4, size / 2.0 - 4);
    p.setPen(Qt::NoPen);
    p.setBrush(kSealRed);
    p.drawPolygon(star(centre, size * 0.17));

    // The unit around the upper rim, one character at a time.
    QFont font;
    font.setPixelSize(size / 9);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kSealRed);
    const QString unit = seal.unit;
    const int n = int(unit.size());
    // Characters are spaced 24 degrees apart until the arc reaches 240 degrees. Five characters
    // sit at -48 to 48 in steps of 24; twelve sit at -120 to 120 in steps of about 21.8; a single
    // one sits at 0.
    const double span = qMin(240.0, 24.0 * n);
    for (int i = 0; i < n; ++i) {
        const double angle = -span / 2 + (n > 1 ? span * i / (n - 1) : 0);
        p.save();
        p.translate(centre);
        p.rotate(angle);
        // A box 32 pixels wide near the top of the unrotated seal, which the rotation carries
        // along the rim.
        const QRectF box(-size / 10.0, -size / 2.0 + 10, size / 5.0, size / 7.0);
        p.drawText(box, Qt::AlignCenter, unit.mid(i, 1));
        p.restore();
    }
    font.setPixelSize(size / 10);
    p.setFont(font);
    p.drawText(QRectF(0, size * 0.64, size, size / 7.0), Qt::AlignCenter, seal.name);
    return image;
}

bool TSealImage::SignatureSizeFits(const QSize& size)
{
    return size.width() <= kMaxSignaturePixels && size.height() <= kMaxSignaturePixels;
}

QSize TSealImage::SignaturePictureSize(const QSize& declared)
{
    // An invalid or empty declared size, such as QSize() of -1 by -1, is painted at 300 by 120.
    // Such sizes also pass SignatureSizeFits.
    return declared.isValid() && !declared.isEmpty() ? declared : QSize(300, 120);
}

QImage TSealImage::Signature(const TOfficeSignature& signature)
{
    if (!SignatureSizeFits(signature.size))
        return QImage();
    const QSize size = SignaturePictureSize(signature.size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    DrawStrokes(p, signature.strokes);
    return image;
}

void TSealImage::DrawStrokes(QPainter& p, const QList<QPolygonF>& strokes)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A stroke is drawn in short pieces: the outline of one long line costs far more than those of
    // its pieces, and long crossing segments in one outline most of all, so a piece ends after a
    // few points or a short length (round joins and caps make the seams invisible).
    constexpr qsizetype kPiecePoints = 64;
    constexpr qreal kPieceLength = 64;
    for (const QPolygonF& stroke : strokes) {
        // A single point is drawn as a dot; an empty stroke draws nothing.
        if (stroke.size() == 1)
            p.drawPoint(stroke.first());
        qsizetype start = 0;
        qreal length = 0;
        for (qsizetype i = 1; i < stroke.size(); ++i) {
            length += QLineF(stroke.at(i - 1), stroke.at(i)).length();
            // Example: 100 points one pixel apart. The first piece is points 0 to 64, drawn once
            // the length reaches 64; the next is 64 to 99, ending at the final point. Consecutive
            // pieces share a point, so the line has no gap.
            if (i - start < kPiecePoints && length < kPieceLength && i + 1 < stroke.size())
                continue;
            p.drawPolyline(stroke.constData() + start, int(i - start + 1));
            start = i;
            length = 0;
        }
    }
}

bool TSealImage::ReadSealFile(const QString& fileName, TOfficeSeal* seal, QString* error)
{
    QByteArray bytes;
    if (!TOfficeBounds::ReadFile(fileName, kMaxSealFileBytes, QStringLiteral("印章文件"), &bytes, error))
        return false;
    if (!ParseSealFile(bytes, seal, error)) {
        *error += QStringLiteral("：") + fileName;
        return false;
    }
    return true;
}

bool TSealImage::ParseSealFile(const QByteArray& file, TOfficeSeal* seal, QString* error)
{
    // As the system's INI files are read: UTF-8, or else GB18030; the first entry of a key counts.
    QByteArray bytes = file;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString text =
        TextCodec::IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : TextCodec::FromGb18030(bytes);
    const QString section = QStringLiteral("印章");
    bool inSection = false;
    QString name;
    QString unit;
    bool hasName = false;
    bool hasUnit = false;
    // Lines are trimmed, so CRLF line endings parse like LF.
    for (const QStringView raw : QStringView(text).split(u'\n')) {
        const QStringView line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
            // Every section header switches the state, so only keys inside a section named 印章
            // count. The name is matched in any case and with surrounding spaces trimmed.
            inSection = line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // A line needs a non-empty key before its '='. Lines outside the section and comment lines
        // are skipped.
        if (!inSection || eq <= 0 || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        const QStringView key = line.left(eq).trimmed();
        const QStringView value = line.mid(eq + 1).trimmed();
        // A repeated key is ignored, even in a later 印章 section.
        if (!hasName && key == QStringLiteral("名称")) {
            name = value.toString();
            hasName = true;
        } else if (!hasUnit && key == QStringLiteral("单位")) {
            unit = value.toString();
            hasUnit = true;
        }
    }
    // A file without a name is refused; a missing unit is left empty.
    if (name.isEmpty()) {
        *error = QStringLiteral("不是可用的印章文件");
        return false;
    }
    // Drawn a character at a time, and shown in every verification.
    if (const QString beyond = TOfficeBounds::SealTextProblem(name, unit); !beyond.isEmpty()) {
        *error = QStringLiteral("印章文件中") + beyond;
        return false;
    }
    // The seal is written only after every check passes, so a refusal leaves it unchanged.
    seal->name = name;
    seal->unit = unit;
    return true;
}
