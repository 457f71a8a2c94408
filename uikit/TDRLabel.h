/*
 * Declares a QLabel subclass that paints its own border, shadowed text and blinking. paintEvent
 * reads plain fields, and most setters call update() so that the change shows at once.
 */
#pragma once

#include "uikit_export.h"

#include <QColor>
#include <QLabel>

class QTimer;

// A label with an optional border, text with a shadow Deep pixels below right, and blinking text.
class UIKIT_EXPORT TDRLabel : public QLabel
{
    Q_OBJECT
public:
    enum TDRBorder { boNone, boSingle, boRaised, boLowered };
    enum TDRBlink { blNone, blBlink, blHiLo };

    explicit TDRLabel(const QString& text = QString(), QWidget* parent = nullptr);

    TDRBorder Border() const { return m_border; }
    void SetBorder(TDRBorder border);
    bool Ctl3D() const { return m_ctl3d; }
    void SetCtl3D(bool on);
    int Deep() const { return m_deep; }
    // Only 1 and 2 are taken; other values keep the depth.
    void SetDeep(int deep);
    QColor ShadowColor() const { return m_shadowColor; }
    void SetShadowColor(const QColor& color);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool on);
    TDRBlink Blink() const { return m_blink; }
    void SetBlink(TDRBlink blink);
    int BlinkInterval() const;
    void SetBlinkInterval(int ms);
    QColor HiColor() const { return m_hiColor; }
    // The high and low colours are stored without a repaint; a change shows from the next blink
    // tick.
    void SetHiColor(const QColor& color) { m_hiColor = color; }
    QColor LoColor() const { return m_loColor; }
    void SetLoColor(const QColor& color) { m_loColor = color; }

    QColor FontColor() const;
    void SetFontColor(const QColor& color);
    QColor LabelColor() const;

    // One tick of the blink timer.
    void BlinkStep();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintBorder(class QPainter& painter);

    TDRBorder m_border = boNone;
    bool m_ctl3d = true;
    // Shadow offset in pixels, also added to both size hints; SetDeep keeps it at 1 or 2.
    int m_deep = 1;
    QColor m_shadowColor;
    bool m_transparent = false;
    TDRBlink m_blink = blNone;
    QColor m_hiColor{0, 0, 255};
    QColor m_loColor{0, 0, 128};
    // Text colour recorded when blinking starts and restored by SetBlink when the mode changes.
    QColor m_colorBeforeBlink;
    // Which blink phase was painted last; SetBlink resets it to false.
    bool m_high = false;
    QTimer* m_timer;
};
