/*
 * Shows a picture at its natural size; each effect replaces the shown picture through ShowPicture,
 * which clips the selection and resizes the widget. Only SetPicture sets the saved copy that
 * restores and free-angle rotations start from. Selection and dragging are exclusive modes, and a
 * timer animates the selection outline.
 */
#include "TXsImageEffect.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QTransform>

TXsImageEffect::TXsImageEffect(QWidget* parent) : QWidget(parent), m_ants(new QTimer(this))
{
    m_ants->setInterval(100);
    connect(m_ants, &QTimer::timeout, this, [this] {
        m_dashOffset = (m_dashOffset + 1) % 8;
        update();
    });
}

void TXsImageEffect::SetPicture(const QImage& picture)
{
    // Converting to RGB32 gives every picture the 32-bit pixel layout that AutoSelect reads line
    // by line.
    m_saved = picture.convertToFormat(QImage::Format_RGB32);
    m_degree = 0;
    ShowPicture(m_saved);
}

void TXsImageEffect::ShowPicture(const QImage& picture)
{
    m_picture = picture;
    m_selection = m_selection.intersected(m_picture.rect());
    resize(m_picture.size());
    updateGeometry();
    update();
}

QImage TXsImageEffect::Rotated(const QImage& source, int degree) const
{
    const QTransform turn = QTransform().rotate(degree);
    // The canvas is the bounding box of the turned source: a 100 by 50 image at 45 degrees needs
    // about 106 by 106 before rounding outward to whole pixels.
    const QRect bounds = turn.mapRect(QRectF(source.rect())).toAlignedRect();
    QImage result(bounds.size(), QImage::Format_RGB32);
    result.fill(m_color);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(result.width() / 2.0, result.height() / 2.0);
    painter.rotate(degree);
    painter.drawImage(QPointF(-source.width() / 2.0, -source.height() / 2.0), source);
    return result;
}

void TXsImageEffect::SetRotateDegree(int degree)
{
    m_degree = degree;
    if (degree % 360 == 0)
        ShowPicture(m_saved);
    else if (degree % 90 == 0)
        ShowPicture(m_picture.transformed(QTransform().rotate(degree)));
    else
        ShowPicture(Rotated(m_saved, degree));
}

void TXsImageEffect::MirrorLeftRight()
{
    ShowPicture(m_picture.mirrored(true, false));
}

void TXsImageEffect::MirrorTopBottom()
{
    ShowPicture(m_picture.mirrored(false, true));
}

void TXsImageEffect::SetSelectArea(bool on)
{
    // Each mode switches the other off, but recursion happens only when turning a mode on, so the
    // chain stops after one step.
    m_selectArea = on;
    if (on) {
        SetDragInForm(false);
        m_ants->start();
    } else {
        m_ants->stop();
        m_selection = QRect();
    }
    update();
}

void TXsImageEffect::SetDragInForm(bool on)
{
    m_dragInForm = on;
    if (on) {
        SetSelectArea(false);
        setCursor(Qt::OpenHandCursor);
    } else {
        unsetCursor();
    }
}

void TXsImageEffect::SetSelection(const QRect& area)
{
    // normalized allows a drag up or to the left: a press at (50, 40) dragged to (10, 10) selects
    // from (10, 10) to (50, 40), which is then clipped to the picture.
    m_selection = area.normalized().intersected(m_picture.rect());
    update();
}

void TXsImageEffect::SelectAll()
{
    SetSelection(m_picture.rect());
}

void TXsImageEffect::AutoSelect()
{
    // Alpha is forced to opaque on both sides, so only the red, green and blue of Color decide
    // what counts as background.
    const QRgb background = m_color.rgb();
    int left = m_picture.width(), top = m_picture.height(), right = -1, bottom = -1;
    for (int y = 0; y < m_picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(m_picture.constScanLine(y));
        for (int x = 0; x < m_picture.width(); ++x) {
            if ((line[x] | 0xff000000) == (background | 0xff000000))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // right stays -1 only when every pixel matched, giving an empty selection; a QRect built from
    // two corners includes both, so a single differing pixel gives 1 by 1.
    SetSelection(right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom)));
}

void TXsImageEffect::CutSelection()
{
    if (m_selection.isEmpty())
        return;
    // The cut part becomes the shown picture while the saved picture stays whole, so a later
    // restore or free-angle rotation starts from the uncut image.
    const QImage part = m_picture.copy(m_selection);
    m_selection = QRect();
    ShowPicture(part);
}

bool TXsImageEffect::InColorArea(QRgb pixel) const
{
    // With level 80 and range 20, each channel must lie between 60 and 100.
    const auto near = [this](int channel) { return std::abs(channel - m_baseColor) <= m_colorArea; };
    return near(qRed(pixel)) && near(qGreen(pixel)) && near(qBlue(pixel));
}

QSize TXsImageEffect::sizeHint() const
{
    return m_picture.isNull() ? QSize(105, 105) : m_picture.size();
}

void TXsImageEffect::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
    if (!m_selectArea || m_selection.isEmpty())
        return;
    QPen pen(Qt::black, 1, Qt::DashLine);
    pen.setDashOffset(m_dashOffset);
    painter.setPen(pen);
    painter.drawRect(m_selection.adjusted(0, 0, -1, -1));
}

void TXsImageEffect::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_pressPoint = event->position().toPoint();
    if (m_selectArea)
        SetSelection(QRect(m_pressPoint, QSize(1, 1)));
    else if (m_dragInForm)
        setCursor(Qt::ClosedHandCursor);
}

void TXsImageEffect::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return QWidget::mouseMoveEvent(event);
    const QPoint point = event->position().toPoint();
    if (m_selectArea) {
        SetSelection(QRect(m_pressPoint, point));
    } else if (m_dragInForm && parentWidget()) {
        const QPoint target = pos() + point - m_pressPoint;
        const QRect room = parentWidget()->rect();
        // At least one pixel stays inside the parent: in a 400-wide parent, a 100-wide picture may
        // sit anywhere from x = -99 to x = 399.
        move(qBound(room.left() - width() + 1, target.x(), room.right()),
             qBound(room.top() - height() + 1, target.y(), room.bottom()));
    }
}

void TXsImageEffect::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    if (m_dragInForm)
        setCursor(Qt::OpenHandCursor);
    QWidget::mouseReleaseEvent(event);
}
