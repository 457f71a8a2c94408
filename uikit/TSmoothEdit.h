#pragma once

#include "uikit_export.h"

#include <QColor>
#include <QLineEdit>

// A flat edit with a three-pixel frame of its own colours instead of the usual border. It shows the
// focused look while it has the focus, or while the mouse is over it and no other smooth edit has it.
class UIKIT_EXPORT TSmoothEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TSmoothEdit(QWidget* parent = nullptr);

    QColor ColorFocused() const { return m_colorFocused; }
    void SetColorFocused(const QColor& color);
    QColor ColorBorder() const { return m_colorBorder; }
    void SetColorBorder(const QColor& color);
    // With ParentColor on this is the parent's colour; setting a colour switches ParentColor off.
    QColor ColorFlat() const;
    void SetColorFlat(const QColor& color);
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool on);

    // Derives the focused and border colours from the flat colour by lightness steps (percent).
    bool UseAdvColors() const { return m_useAdvColors; }
    void SetUseAdvColors(bool on, int focusedPercent = 10, int borderPercent = 50);

    // The look drawn now.
    bool ShowsFocusedLook() const;
    QColor FillColor() const;
    QColor FrameColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void FitHeight();
    void ApplyColors();

    QColor m_colorFocused{Qt::white};
    QColor m_colorBorder;
    QColor m_colorFlat{0xEB, 0xEA, 0xE1};
    bool m_parentColor = true;
    bool m_useAdvColors = false;
    int m_focusedPercent = 10;
    int m_borderPercent = 50;
    bool m_hovered = false;
};
