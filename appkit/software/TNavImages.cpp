#include "TNavImages.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

// Eleven colours times eight pictures give the 88 icons: number = colour * 8 + picture.
const QColor kColours[] = {
    QColor(0x2f, 0x6f, 0xb5), QColor(0x2e, 0x8b, 0x57), QColor(0xc0, 0x39, 0x2b), QColor(0xd4, 0x8a, 0x1c),
    QColor(0x7d, 0x3c, 0x98), QColor(0x16, 0x8f, 0x9b), QColor(0x8a, 0x5a, 0x2b), QColor(0x55, 0x62, 0x70),
    QColor(0xc2, 0x4b, 0x8c), QColor(0x4a, 0x7a, 0x1e), QColor(0x1f, 0x3a, 0x68),
};
constexpr int kPictures = 8;

void drawPicture(QPainter& p, int picture, qreal s)
{
    p.setPen(QPen(Qt::white, s * 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (picture) {
    case 0: { // document
        QPainterPath page;
        page.moveTo(s * 0.32, s * 0.22);
        page.lineTo(s * 0.58, s * 0.22);
        page.lineTo(s * 0.70, s * 0.34);
        page.lineTo(s * 0.70, s * 0.78);
        page.lineTo(s * 0.32, s * 0.78);
        page.closeSubpath();
        p.drawPath(page);
        for (qreal y : {0.45, 0.56, 0.67})
            p.drawLine(QPointF(s * 0.40, s * y), QPointF(s * 0.62, s * y));
        break;
    }
    case 1: // person
        p.drawEllipse(QPointF(s * 0.5, s * 0.36), s * 0.12, s * 0.12);
        p.drawArc(QRectF(s * 0.28, s * 0.54, s * 0.44, s * 0.40), 0, 180 * 16);
        break;
    case 2: // coin with the yuan sign
        p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.26, s * 0.26);
        p.drawLine(QPointF(s * 0.41, s * 0.36), QPointF(s * 0.5, s * 0.49));
        p.drawLine(QPointF(s * 0.59, s * 0.36), QPointF(s * 0.5, s * 0.49));
        p.drawLine(QPointF(s * 0.5, s * 0.49), QPointF(s * 0.5, s * 0.66));
        p.drawLine(QPointF(s * 0.41, s * 0.53), QPointF(s * 0.59, s * 0.53));
        break;
    case 3: // wrench
        p.drawLine(QPointF(s * 0.32, s * 0.70), QPointF(s * 0.56, s * 0.46));
        p.drawArc(QRectF(s * 0.50, s * 0.24, s * 0.26, s * 0.26), -45 * 16, 270 * 16);
        break;
    case 4: // box
        p.drawRect(QRectF(s * 0.28, s * 0.38, s * 0.44, s * 0.36));
        p.drawLine(QPointF(s * 0.28, s * 0.38), QPointF(s * 0.38, s * 0.26));
        p.drawLine(QPointF(s * 0.72, s * 0.38), QPointF(s * 0.62, s * 0.26));
        p.drawLine(QPointF(s * 0.38, s * 0.26), QPointF(s * 0.62, s * 0.26));
        break;
    case 5: // bar chart
        p.drawLine(QPointF(s * 0.28, s * 0.74), QPointF(s * 0.74, s * 0.74));
        p.drawLine(QPointF(s * 0.36, s * 0.74), QPointF(s * 0.36, s * 0.56));
        p.drawLine(QPointF(s * 0.50, s * 0.74), QPointF(s * 0.50, s * 0.30));
        p.drawLine(QPointF(s * 0.64, s * 0.74), QPointF(s * 0.64, s * 0.44));
        break;
    case 6: // signal: a dish with waves
        p.drawArc(QRectF(s * 0.30, s * 0.30, s * 0.40, s * 0.40), 45 * 16, 90 * 16);
        p.drawArc(QRectF(s * 0.20, s * 0.20, s * 0.60, s * 0.60), 45 * 16, 90 * 16);
        p.drawEllipse(QPointF(s * 0.5, s * 0.58), s * 0.05, s * 0.05);
        p.drawLine(QPointF(s * 0.5, s * 0.63), QPointF(s * 0.5, s * 0.76));
        break;
    default: // check mark in a square
        p.drawRoundedRect(QRectF(s * 0.28, s * 0.28, s * 0.44, s * 0.44), s * 0.06, s * 0.06);
        p.drawLine(QPointF(s * 0.37, s * 0.50), QPointF(s * 0.47, s * 0.61));
        p.drawLine(QPointF(s * 0.47, s * 0.61), QPointF(s * 0.64, s * 0.40));
        break;
    }
}

QPixmap draw(int index, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = kColours[index / kPictures];
    const qreal s = size;
    QLinearGradient face(0, 0, 0, s);
    face.setColorAt(0, colour.lighter(135));
    face.setColorAt(1, colour.darker(115));
    p.setPen(QPen(colour.darker(150), qMax(1.0, s / 32)));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88), s * 0.18, s * 0.18);
    drawPicture(p, index % kPictures, s);
    return pixmap;
}

} // namespace

QPixmap TNavImages::Pixmap(int index, int size)
{
    if (!IsValid(index) || size <= 0)
        return QPixmap();
    static QHash<qint64, QPixmap> cache;
    const qint64 key = qint64(size) * Count + index;
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    return cache.insert(key, draw(index, size)).value();
}

QIcon TNavImages::Icon(int index)
{
    if (!IsValid(index))
        return QIcon();
    QIcon icon;
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(Pixmap(index, size));
    return icon;
}
