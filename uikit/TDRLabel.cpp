/*
 * Draws a label by hand: the background unless transparent, an optional border, then the text
 * twice, once offset by Deep pixels in the shadow colour and once in the font colour. Blinking
 * rewrites the palette's WindowText on each timer tick, so the normal paint shows the new colour.
 * The colour from before blinking is recorded and put back whenever the mode changes.
 */
#include "TDRLabel.h"

#include <QPainter>
#include <QTimer>

TDRLabel::TDRLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent), m_shadowColor(palette().color(QPalette::Light)), m_timer(new QTimer(this))
{
    m_timer->setInterval(300);
    connect(m_timer, &QTimer::timeout, this, &TDRLabel::BlinkStep);
}

void TDRLabel::SetBorder(TDRBorder border)
{
    m_border = border;
    update();
}

void TDRLabel::SetCtl3D(bool on)
{
    m_ctl3d = on;
    update();
}

void TDRLabel::SetDeep(int deep)
{
    if (deep != 1 && deep != 2)
        return;
    m_deep = deep;
    // Deep enters both size hints, so layouts must learn that the hint changed.
    updateGeometry();
    update();
}

void TDRLabel::SetShadowColor(const QColor& color)
{
    m_shadowColor = color;
    update();
}

void TDRLabel::SetTransparent(bool on)
{
    m_transparent = on;
    update();
}

int TDRLabel::BlinkInterval() const
{
    return m_timer->interval();
}

void TDRLabel::SetBlinkInterval(int ms)
{
    m_timer->setInterval(ms);
}

QColor TDRLabel::FontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TDRLabel::SetFontColor(const QColor& color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    setPalette(colors);
}

QColor TDRLabel::LabelColor() const
{
    return palette().color(QPalette::Window);
}

void TDRLabel::SetBlink(TDRBlink blink)
{
    if (blink == m_blink)
        return;
    // Leaving blNone records the current colour. Leaving a blink mode first restores that colour,
    // so a switch between blBlink and blHiLo keeps the colour recorded before blinking, not a
    // mid-blink one.
    if (m_blink == blNone)
        m_colorBeforeBlink = FontColor();
    else
        SetFontColor(m_colorBeforeBlink);
    m_blink = blink;
    m_high = false;
    if (blink == blNone)
        m_timer->stop();
    else
        m_timer->start();
}

void TDRLabel::BlinkStep()
{
    m_high = !m_high;
    if (m_blink == blBlink)
        SetFontColor(m_high ? LabelColor() : m_colorBeforeBlink);
    else if (m_blink == blHiLo)
        SetFontColor(m_high ? m_hiColor : m_loColor);
}

QSize TDRLabel::sizeHint() const
{
    return QLabel::sizeHint() + QSize(m_deep, m_deep);
}

QSize TDRLabel::minimumSizeHint() const
{
    return QLabel::minimumSizeHint() + QSize(m_deep, m_deep);
}

void TDRLabel::PaintBorder(QPainter& painter)
{
    // Shrinking by one pixel keeps the right and bottom lines inside the widget, because drawRect
    // and drawLine cover their end pixel.
    const QRect box = rect().adjusted(0, 0, -1, -1);
    if (m_border == boSingle) {
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawRect(box);
        return;
    }
    if (m_border == boNone)
        return;
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    const bool raised = m_border == boRaised;
    painter.setPen(raised ? light : dark);
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.setPen(raised ? dark : light);
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomRight());
}

void TDRLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_transparent)
        painter.fillRect(rect(), LabelColor());
    PaintBorder(painter);
    painter.setFont(font());
    // The text area gives up Deep pixels at the right and bottom so that the offset shadow stays
    // inside the contents.
    const QRect area = contentsRect().adjusted(0, 0, -m_deep, -m_deep);
    const int flags = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
    // No shadow is drawn when the text colour equals the background, for example while blBlink is
    // hiding the text.
    if (m_ctl3d && FontColor() != LabelColor()) {
        painter.setPen(m_shadowColor);
        painter.drawText(area.translated(m_deep, m_deep), flags, text());
    }
    painter.setPen(isEnabled() ? FontColor() : palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(area, flags, text());
}
