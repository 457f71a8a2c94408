#pragma once

#include "uikit_export.h"

#include <QColor>
#include <QFlags>
#include <QList>
#include <QPoint>
#include <QSplitter>
#include <QSplitterHandle>

enum TZqButtonStyle { bsNetscape, bsWindows };
enum TZqWindowsButton { wbMin = 0x1, wbMax = 0x2, wbClose = 0x4 };
Q_DECLARE_FLAGS(TZqWindowsButtons, TZqWindowsButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(TZqWindowsButtons)
enum TZqButtonWidthType { btwPixels, btwPercentage };

class TZqSplitter;

// The bar between two panes of a TZqSplitter; it carries the grip or window-style buttons.
class UIKIT_EXPORT TZqSplitterBar : public QSplitterHandle
{
    Q_OBJECT
public:
    TZqSplitterBar(Qt::Orientation orientation, TZqSplitter* parent);

    bool IsHighlighted() const { return m_highlighted; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TZqSplitter* Owner() const;
    bool IsActive() const;
    void UpdateHover(const QPoint& pos);

    int m_pressedButton = 0; // 0 = none, -1 = grip, otherwise a TZqWindowsButton
    QPoint m_pressGlobal;
    QList<int> m_pressSizes;
    bool m_dragging = false;
    bool m_highlighted = false;
};

// A splitter whose bar collapses the pane beside it with one click and restores it with the
// next (grip style), or minimises, maximises and closes it (window style). The pane acted on
// is the first one for a bar aligned left or top, the last one for right or bottom; both panes
// beside the bar take MinSize as their smallest size along the bar's direction, so a collapsed
// pane keeps MinSize pixels and a drag never goes below it.
class UIKIT_EXPORT TZqSplitter : public QSplitter
{
    Q_OBJECT
public:
    enum Align { alTop, alBottom, alLeft, alRight };

    explicit TZqSplitter(Align align = alLeft, QWidget* parent = nullptr);

    Align Alignment() const { return m_align; }
    void SetAlignment(Align align);

    bool AllowDrag() const { return m_allowDrag; }
    void SetAllowDrag(bool value) { m_allowDrag = value; }
    TZqButtonStyle ButtonStyle() const { return m_buttonStyle; }
    void SetButtonStyle(TZqButtonStyle value);
    TZqWindowsButtons WindowsButtons() const { return m_windowsButtons; }
    void SetWindowsButtons(TZqWindowsButtons value);
    TZqButtonWidthType ButtonWidthType() const { return m_buttonWidthType; }
    void SetButtonWidthType(TZqButtonWidthType value);
    int ButtonWidth() const { return m_buttonWidth; }
    // Negative becomes 0; a percentage is capped at 100.
    void SetButtonWidth(int value);
    bool ShowButton() const { return m_showButton; }
    void SetShowButton(bool value);
    Qt::CursorShape ButtonCursor() const { return m_buttonCursor; }
    void SetButtonCursor(Qt::CursorShape value) { m_buttonCursor = value; }

    QColor ButtonColor() const;
    void SetButtonColor(const QColor& value);
    QColor ArrowColor() const { return m_arrowColor; }
    void SetArrowColor(const QColor& value);
    // The face while the mouse is over the grip; derived from the palette when AutoHighlightColor.
    QColor ButtonHighlightColor() const;
    void SetButtonHighlightColor(const QColor& value);
    bool AutoHighlightColor() const { return m_autoHighlightColor; }
    void SetAutoHighlightColor(bool value);
    QColor TextureColor1() const { return m_textureColor1; }
    void SetTextureColor1(const QColor& value);
    QColor TextureColor2() const { return m_textureColor2; }
    void SetTextureColor2(const QColor& value);

    int MinSize() const { return m_minSize; }
    void SetMinSize(int value);

    bool Maximized() const { return m_maximized; }
    void SetMaximized(bool value);
    bool Minimized() const { return m_minimized; }
    void SetMinimized(bool value);
    // The pane's size to come back to; -1 while not known. Kept so that a saved layout can
    // bring a collapsed pane back to its old size.
    int RestorePos() const { return m_restoreSize; }
    void SetRestorePos(int value) { m_restoreSize = value; }

    static QString Version() { return QStringLiteral("TZqSplitter v2.03"); }

    // The pane the bar acts on (visible and enabled), or nullptr.
    QWidget* Neighbour() const;
    // The bar carrying the buttons.
    TZqSplitterBar* Bar() const;
    // Button rectangles in the bar's coordinates; empty when not shown.
    QRect GripRect() const;
    QRect WindowsButtonRect(TZqWindowsButton button) const;

signals:
    void OnMaximize();
    void OnMinimize();
    void OnRestore();
    void OnClose();

protected:
    QSplitterHandle* createHandle() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TZqSplitterBar;

    int NeighbourIndex() const;
    int OtherIndex() const;
    int NeighbourSize() const;
    void ApplyMinSize();
    // Gives the neighbour `size` pixels, within MinSize on either side of the bar.
    void ResizeNeighbour(int size);
    void Collapse() { ResizeNeighbour(-3000); }
    bool MaximizeCollapses() const;
    bool MinimizeCollapses() const;
    // Enters or leaves one of the two states; entering clears the other.
    void SetState(bool& state, bool& other, bool value, bool collapse, void (TZqSplitter::*done)());
    void Expand() { ResizeNeighbour(3000); }
    bool IsReady() const { return m_laidOut && Neighbour(); }
    // The button at a point of the bar: -1 grip, a TZqWindowsButton, or 0.
    int ButtonAt(const QPoint& pos) const;
    void ButtonClicked(int button);
    void DragFinished();
    void Repaint();

    Align m_align;
    bool m_allowDrag = true;
    TZqButtonStyle m_buttonStyle = bsNetscape;
    TZqWindowsButtons m_windowsButtons = wbMin | wbMax | wbClose;
    TZqButtonWidthType m_buttonWidthType = btwPixels;
    int m_buttonWidth = 100;
    bool m_showButton = true;
    Qt::CursorShape m_buttonCursor = Qt::ArrowCursor;
    QColor m_buttonColor; // invalid: the palette's button face
    QColor m_arrowColor;
    QColor m_highlightColor;
    bool m_autoHighlightColor = false;
    QColor m_textureColor1;
    QColor m_textureColor2;
    int m_minSize = 30;
    bool m_maximized = false;
    bool m_minimized = false;
    int m_restoreSize = -1;
    bool m_laidOut = false;
};
