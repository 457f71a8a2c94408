/*
 * Draws a frameless line edit with its own fill and outline, choosing between a flat and a focused
 * pair of colours at each paint. ApplyColors recomputes the focused and border colours from the
 * flat colour while derived colours are on, and it runs again when the parent or palette changes.
 * Hover and focus events only record state and repaint.
 */
#include "TSmoothEdit.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace {
const int kFrame = 3;

QColor Lightened(const QColor& color, int percent)
{
    const QColor hsl = color.toHsl();
    // The step is a share of the full 0 to 255 lightness range and is then clamped: 50 percent on
    // lightness 230 gives 230 + 127, held at 255, and -50 gives 103.
    const int lightness = qBound(0, hsl.lightness() + 255 * percent / 100, 255);
    return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness);
}
} // namespace

TSmoothEdit::TSmoothEdit(QWidget* parent)
    : QLineEdit(parent), m_colorBorder(palette().color(QPalette::Button))
{
    setFrame(false);
    setTextMargins(kFrame, kFrame, kFrame, kFrame);
    setAttribute(Qt::WA_Hover);
    // The fill is painted here, in the colour of the look.
    QPalette colors = palette();
    // Base is transparent so that QLineEdit's own background leaves the fill from paintEvent
    // visible.
    colors.setColor(QPalette::Base, Qt::transparent);
    setPalette(colors);
    resize(121, 19);
    FitHeight();
}

void TSmoothEdit::SetColorFocused(const QColor& color)
{
    m_colorFocused = color;
    update();
}

void TSmoothEdit::SetColorBorder(const QColor& color)
{
    m_colorBorder = color;
    update();
}

QColor TSmoothEdit::ColorFlat() const
{
    // With no parent, the stored flat colour is used even while ParentColor is on.
    if (m_parentColor && parentWidget())
        return parentWidget()->palette().color(QPalette::Window);
    return m_colorFlat;
}

void TSmoothEdit::SetColorFlat(const QColor& color)
{
    m_colorFlat = color;
    m_parentColor = false;
    ApplyColors();
}

void TSmoothEdit::SetParentColor(bool on)
{
    m_parentColor = on;
    ApplyColors();
}

void TSmoothEdit::SetUseAdvColors(bool on, int focusedPercent, int borderPercent)
{
    m_useAdvColors = on;
    m_focusedPercent = focusedPercent;
    m_borderPercent = borderPercent;
    ApplyColors();
}

void TSmoothEdit::ApplyColors()
{
    if (m_useAdvColors) {
        m_colorFocused = Lightened(ColorFlat(), m_focusedPercent);
        m_colorBorder = Lightened(ColorFlat(), -m_borderPercent);
    }
    update();
}

bool TSmoothEdit::ShowsFocusedLook() const
{
    if (hasFocus())
        return true;
    // Hover counts only when no other smooth edit holds the focus; focus in another kind of
    // widget, or no focus at all, still lets it count.
    const auto* focused = qobject_cast<const TSmoothEdit*>(QApplication::focusWidget());
    return m_hovered && (focused == nullptr || focused == this);
}

QColor TSmoothEdit::FillColor() const
{
    return ShowsFocusedLook() ? m_colorFocused : ColorFlat();
}

QColor TSmoothEdit::FrameColor() const
{
    return ShowsFocusedLook() ? palette().color(QPalette::Dark) : m_colorBorder;
}

void TSmoothEdit::FitHeight()
{
    // Six is the three-pixel margin above and below the text, so a font height of 13 fixes the
    // edit at 19.
    setFixedHeight(fontMetrics().height() + 6);
}

void TSmoothEdit::paintEvent(QPaintEvent* event)
{
    {
        // This painter ends before QLineEdit draws the text over the fill, and the outline is
        // drawn last, on top.
        QPainter fill(this);
        fill.fillRect(rect(), FillColor());
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(FrameColor());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TSmoothEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitHeight();
    else if (event->type() == QEvent::ParentChange || event->type() == QEvent::PaletteChange)
        ApplyColors();
}

void TSmoothEdit::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    QLineEdit::enterEvent(event);
    update();
}

void TSmoothEdit::leaveEvent(QEvent* event)
{
    m_hovered = false;
    QLineEdit::leaveEvent(event);
    update();
}

void TSmoothEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    update();
}

void TSmoothEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    update();
}
