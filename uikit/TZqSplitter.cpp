/*
 * Implements a splitter whose bar carries either a grip or window-style minimise, maximise and
 * close buttons, together with the bar widget that paints them and turns mouse input into clicks
 * or drags. The bar sits beside the first pane for a left or top alignment, or beside the last
 * pane for right or bottom. The bar sorts each press with ButtonAt and lets QSplitterHandle drag
 * only when AllowDrag is set. On release it calls ButtonClicked for a click or DragFinished for a
 * drag. The splitter keeps the maximized and minimized flags and the size to restore; SetState,
 * DragFinished and the first resizeEvent change them and move the pane through ResizeNeighbour,
 * which clamps it to MinSize. A state set before the splitter is laid out with a visible neighbour
 * is only recorded, and the first such resize applies it.
 */
#include "TZqSplitter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

// Delphi colours are stored blue-green-red.
QColor fromBgr(quint32 bgr)
{
    // Red comes from the low byte and blue from the third byte, so the constructor's colour
    // constants are written in that order.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// A release counts as a click only when it moved fewer than this many pixels along the drag
// direction.
constexpr int kClickSlack = 6; // a press that moves this far across the bar is a drag

} // namespace

// ---------------------------------------------------------------------------------------------

TZqSplitterBar::TZqSplitterBar(Qt::Orientation orientation, TZqSplitter* parent)
    : QSplitterHandle(orientation, parent)
{
    // Tracking lets mouseMoveEvent update the hover face and cursor while no button is held.
    setMouseTracking(true);
}

TZqSplitter* TZqSplitterBar::Owner() const
{
    return static_cast<TZqSplitter*>(splitter());
}

bool TZqSplitterBar::IsActive() const
{
    // Only the bar chosen by Bar() draws and reacts to buttons; other handles of a splitter with
    // three or more panes behave as plain handles.
    return Owner()->Bar() == this && Owner()->ShowButton();
}

void TZqSplitterBar::mousePressEvent(QMouseEvent* event)
{
    TZqSplitter* owner = Owner();
    // Cleared on every press, so a right click or a press off the buttons keeps nothing from an
    // earlier press.
    m_pressedButton = 0;
    m_dragging = false;
    if (event->button() == Qt::LeftButton && IsActive()) {
        m_pressedButton = owner->ButtonAt(event->position().toPoint());
        if (m_pressedButton != 0) {
            // The global position and the pane sizes let the release tell a click from a drag and
            // undo the few pixels a click may have moved.
            m_pressGlobal = event->globalPosition().toPoint();
            m_pressSizes = owner->sizes();
        }
    }
    // Without dragging, the QSplitterHandle press handler is skipped so the bar cannot move; a
    // press on a button is accepted so its release is delivered to this bar.
    if (!owner->AllowDrag()) {
        if (m_pressedButton != 0)
            event->accept(); // the release must come back here
        else
            QWidget::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // Both panes are pinned to at least MinSize before the handle starts moving them, so the
        // drag stops there.
        owner->ApplyMinSize();
        m_dragging = true;
    }
    QSplitterHandle::mousePressEvent(event);
}

void TZqSplitterBar::mouseMoveEvent(QMouseEvent* event)
{
    UpdateHover(event->position().toPoint());
    if (Owner()->AllowDrag())
        QSplitterHandle::mouseMoveEvent(event);
    else
        QWidget::mouseMoveEvent(event);
}

void TZqSplitterBar::mouseReleaseEvent(QMouseEvent* event)
{
    TZqSplitter* owner = Owner();
    if (owner->AllowDrag())
        QSplitterHandle::mouseReleaseEvent(event);
    else
        QWidget::mouseReleaseEvent(event);
    // Base handling runs first so any drag ends; the button logic follows only for the left
    // button.
    if (event->button() != Qt::LeftButton)
        return;

    const int pressed = m_pressedButton;
    const bool dragging = m_dragging;
    m_pressedButton = 0;
    m_dragging = false;
    const QPoint moved = event->globalPosition().toPoint() - m_pressGlobal;
    // Only movement along the drag direction counts; an upright bar (horizontal splitter) moves
    // along x. Example: a press on the grip released on it 4 pixels away is a click, but 8 pixels
    // away it is a drag.
    const int across = orientation() == Qt::Horizontal ? moved.x() : moved.y();
    const bool click =
        pressed != 0 && owner->ButtonAt(event->position().toPoint()) == pressed && qAbs(across) < kClickSlack;
    // A click that the handle had also begun to drag first gets the sizes from the press back,
    // then acts on the button.
    if (click) {
        if (dragging)
            owner->setSizes(m_pressSizes); // the few pixels moved were no drag
        owner->ButtonClicked(pressed);
    } else if (dragging) {
        // A drag released off the pressed button, or moved 6 pixels or more, ends as a drag.
        owner->DragFinished();
    }
}

void TZqSplitterBar::leaveEvent(QEvent* event)
{
    if (m_highlighted) {
        m_highlighted = false;
        update();
    }
    QSplitterHandle::leaveEvent(event);
}

void TZqSplitterBar::UpdateHover(const QPoint& pos)
{
    TZqSplitter* owner = Owner();
    const int button = IsActive() ? owner->ButtonAt(pos) : 0;
    // Only the grip has a hover face; window-style buttons are never highlighted.
    const bool highlight = button == -1;
    if (highlight != m_highlighted) {
        m_highlighted = highlight;
        update();
    }
    // The button cursor shows over any button and over the whole bar when dragging is off;
    // otherwise the split cursor shows that the bar can move.
    if (button != 0 || !owner->AllowDrag())
        setCursor(owner->ButtonCursor());
    else
        setCursor(orientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void TZqSplitterBar::paintEvent(QPaintEvent* event)
{
    QSplitterHandle::paintEvent(event);
    if (!IsActive())
        return;
    TZqSplitter* owner = Owner();
    QPainter out(this);
    // Each button is painted into a pixmap of its own size, in local coordinates from 0,0, and
    // then copied into place; an empty rectangle (button not shown) is skipped.
    const auto drawOffscreen = [&](const QRect& r, const std::function<void(QPainter&, const QRect&)>& draw) {
        if (r.isEmpty())
            return;
        QPixmap pixmap(r.size());
        QPainter p(&pixmap);
        draw(p, QRect(QPoint(0, 0), r.size()));
        p.end();
        out.drawPixmap(r.topLeft(), pixmap);
    };

    if (owner->ButtonStyle() == bsNetscape) {
        drawOffscreen(owner->GripRect(), [&](QPainter& p, const QRect& r) {
            p.fillRect(r, m_highlighted ? owner->ButtonHighlightColor() : owner->ButtonColor());
            const bool vertical = orientation() == Qt::Horizontal; // the bar itself stands upright
            const int length = vertical ? r.height() : r.width();
            const int thickness = vertical ? r.width() : r.height();
            // Texture: a dotted strip between the two arrows.
            for (int a = thickness + 2; a < length - thickness - 2; a += 2) {
                for (int t = 1; t < thickness - 1; t += 2) {
                    const QPoint at = vertical ? QPoint(t, a) : QPoint(a, t);
                    p.setPen(owner->TextureColor1());
                    p.drawPoint(at);
                    p.setPen(owner->TextureColor2());
                    p.drawPoint(at + QPoint(1, 1));
                }
            }
            // Arrows across the bar, toward the side the pane moves to.
            const TZqSplitter::Align align = owner->Alignment();
            // The arrows point toward the start (left or up) for a bar aligned left or top, and
            // the other way for right or bottom; maximized reverses them.
            const bool towardStart =
                (align == TZqSplitter::alLeft || align == TZqSplitter::alTop) != owner->Maximized();
            // Example: thickness 8 gives half 3 and mid 4, so the tip is at 1 and the base at 6
            // when pointing toward the start, or 6 and 1 otherwise; the arrows sit at a = 4 and a
            // = length - 5.
            const int half = qMax(2, thickness / 2 - 1);
            const int mid = thickness / 2;
            const int tip = towardStart ? mid - half : mid + half - 1;
            const int back = towardStart ? mid + half - 1 : mid - half;
            p.setPen(Qt::NoPen);
            p.setBrush(owner->ArrowColor());
            for (const int a : {half + 1, length - half - 2}) {
                QPolygon arrow;
                if (vertical)
                    arrow << QPoint(back, a - half) << QPoint(back, a + half) << QPoint(tip, a);
                else
                    arrow << QPoint(a - half, back) << QPoint(a + half, back) << QPoint(a, tip);
                p.drawPolygon(arrow);
            }
        });
        return;
    }
    // Each button listed in WindowsButtons gets a framed square; unlisted ones have empty
    // rectangles and drawOffscreen skips them.
    for (const TZqWindowsButton button : {wbMin, wbMax, wbClose}) {
        drawOffscreen(owner->WindowsButtonRect(button), [&](QPainter& p, const QRect& r) {
            p.fillRect(r, owner->ButtonColor());
            p.setPen(palette().color(QPalette::Dark));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(palette().color(QPalette::ButtonText));
            const QRect g = r.adjusted(2, 2, -3, -3);
            if (button == wbMin) {
                p.drawLine(g.bottomLeft(), g.bottomRight());
            } else if (button == wbClose) {
                p.drawLine(g.topLeft(), g.bottomRight());
                p.drawLine(g.bottomLeft(), g.topRight());
            } else if (owner->Maximized()) { // restore glyph: two overlapping windows
                p.drawRect(g.adjusted(g.width() / 3, 0, 0, -g.height() / 3));
                p.drawRect(g.adjusted(0, g.height() / 3, -g.width() / 3, 0));
            } else {
                p.drawRect(g);
            }
        });
    }
}

// ---------------------------------------------------------------------------------------------

TZqSplitter::TZqSplitter(Align align, QWidget* parent)
    : QSplitter(parent), m_align(align), m_arrowColor(fromBgr(0x00800000)),
      m_highlightColor(fromBgr(0x00FFCFCF)), m_textureColor1(Qt::white), m_textureColor2(fromBgr(0x00800000))
{
    // A left or right bar stands upright, so the panes sit side by side.
    setOrientation(align == alLeft || align == alRight ? Qt::Horizontal : Qt::Vertical);
    setHandleWidth(10);
    // QSplitter's own collapsing is off, so a pane shrinks no further than the minimum
    // ApplyMinSize sets.
    setChildrenCollapsible(false);
}

QSplitterHandle* TZqSplitter::createHandle()
{
    return new TZqSplitterBar(orientation(), this);
}

void TZqSplitter::SetAlignment(Align align)
{
    m_align = align;
    setOrientation(align == alLeft || align == alRight ? Qt::Horizontal : Qt::Vertical);
    ApplyMinSize();
    Repaint();
}

void TZqSplitter::SetButtonStyle(TZqButtonStyle value)
{
    m_buttonStyle = value;
    Repaint();
}

void TZqSplitter::SetWindowsButtons(TZqWindowsButtons value)
{
    m_windowsButtons = value;
    Repaint();
}

void TZqSplitter::SetButtonWidthType(TZqButtonWidthType value)
{
    m_buttonWidthType = value;
    // The current width goes back through its setter, so switching to percentage caps it at 100.
    SetButtonWidth(m_buttonWidth);
}

void TZqSplitter::SetButtonWidth(int value)
{
    value = qMax(0, value);
    if (m_buttonWidthType == btwPercentage)
        value = qMin(100, value);
    m_buttonWidth = value;
    Repaint();
}

void TZqSplitter::SetShowButton(bool value)
{
    m_showButton = value;
    Repaint();
}

QColor TZqSplitter::ButtonColor() const
{
    // An invalid colour (the default) follows the palette's button face.
    return m_buttonColor.isValid() ? m_buttonColor : palette().color(QPalette::Button);
}

void TZqSplitter::SetButtonColor(const QColor& value)
{
    m_buttonColor = value;
    Repaint();
}

void TZqSplitter::SetArrowColor(const QColor& value)
{
    m_arrowColor = value;
    Repaint();
}

QColor TZqSplitter::ButtonHighlightColor() const
{
    if (!m_autoHighlightColor)
        return m_highlightColor;
    // The active caption colour moved 180/255 of the way toward the button face.
    const QColor from = palette().color(QPalette::Active, QPalette::Highlight);
    const QColor to = palette().color(QPalette::Button);
    // Integer mix: going from 0 toward 255 gives 0 + 255 * 180 / 255 = 180.
    const auto mix = [](int a, int b) { return a + (b - a) * 180 / 255; };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

void TZqSplitter::SetButtonHighlightColor(const QColor& value)
{
    m_highlightColor = value;
    Repaint();
}

void TZqSplitter::SetAutoHighlightColor(bool value)
{
    m_autoHighlightColor = value;
    Repaint();
}

void TZqSplitter::SetTextureColor1(const QColor& value)
{
    m_textureColor1 = value;
    Repaint();
}

void TZqSplitter::SetTextureColor2(const QColor& value)
{
    m_textureColor2 = value;
    Repaint();
}

void TZqSplitter::SetMinSize(int value)
{
    m_minSize = qMax(0, value);
    ApplyMinSize();
}

void TZqSplitter::Repaint()
{
    // Only the bar with the buttons repaints; with fewer than two panes there is none.
    if (TZqSplitterBar* bar = Bar())
        bar->update();
}

int TZqSplitter::NeighbourIndex() const
{
    if (count() < 2)
        return -1;
    // The first widget for left or top, the last for right or bottom; -1 with fewer than two
    // widgets.
    return m_align == alLeft || m_align == alTop ? 0 : count() - 1;
}

int TZqSplitter::OtherIndex() const
{
    if (count() < 2)
        return -1;
    // The pane on the other side of the same bar, which gives or takes the pixels the neighbour
    // gains or loses.
    return m_align == alLeft || m_align == alTop ? 1 : count() - 2;
}

QWidget* TZqSplitter::Neighbour() const
{
    const int index = NeighbourIndex();
    QWidget* w = index < 0 ? nullptr : widget(index);
    // A hidden or disabled pane counts as none, so clicks and drag ends then do nothing.
    return w && !w->isHidden() && w->isEnabled() ? w : nullptr;
}

TZqSplitterBar* TZqSplitter::Bar() const
{
    if (count() < 2)
        return nullptr;
    // QSplitter's handle(i) sits before widget i, so handle 1 lies between the first two panes and
    // handle count-1 between the last two.
    const int index = m_align == alLeft || m_align == alTop ? 1 : count() - 1;
    return qobject_cast<TZqSplitterBar*>(handle(index));
}

int TZqSplitter::NeighbourSize() const
{
    const int index = NeighbourIndex();
    return index < 0 ? 0 : sizes().value(index);
}

void TZqSplitter::ApplyMinSize()
{
    const int least = qMax(1, m_minSize); // 0 would fall back to the pane's own minimum
    // Only the two panes beside the bar get the minimum, along the splitter's orientation.
    for (const int index : {NeighbourIndex(), OtherIndex()}) {
        if (QWidget* w = index < 0 ? nullptr : widget(index)) {
            if (orientation() == Qt::Horizontal)
                w->setMinimumWidth(least);
            else
                w->setMinimumHeight(least);
        }
    }
}

void TZqSplitter::ResizeNeighbour(int size)
{
    const int n = NeighbourIndex();
    const int o = OtherIndex();
    if (n < 0 || !Neighbour())
        return;
    ApplyMinSize();
    QList<int> s = sizes();
    // Only the two panes beside the bar change and their total stays the same, so other panes keep
    // their sizes.
    const int total = s.at(n) + s.at(o);
    const int least = qMax(1, m_minSize);
    // Clamps size into [least, total - least]; when the pair holds less than twice least, the
    // upper bound rises to the lower one. Example: with total 400 and least 30, Collapse's -3000
    // gives 30 and 370 and Expand's 3000 gives 370 and 30; a total of 40 gives 30 and 10.
    const int wanted = qBound(qMin(least, total), size, qMax(total - least, qMin(least, total)));
    s[n] = wanted;
    s[o] = total - wanted;
    setSizes(s);
}

void TZqSplitter::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    // Runs once, on the first resize while the neighbour is visible and enabled; later resizes
    // leave the panes to QSplitter.
    if (m_laidOut || !Neighbour())
        return;
    m_laidOut = true;
    ApplyMinSize();
    // A restore size given through SetRestorePos before layout is kept; otherwise the current size
    // becomes it.
    if (m_restoreSize < 0)
        m_restoreSize = NeighbourSize();
    // A state set before the splitter was shown takes effect now.
    if (m_maximized)
        MaximizeCollapses() ? Collapse() : Expand();
    else if (m_minimized)
        MinimizeCollapses() ? Collapse() : Expand();
}

bool TZqSplitter::MaximizeCollapses() const
{
    // Maximize collapses the neighbour for grip style or a bar aligned top or right, and expands
    // it otherwise.
    return m_buttonStyle == bsNetscape || m_align == alTop || m_align == alRight;
}

bool TZqSplitter::MinimizeCollapses() const
{
    // Minimize collapses the neighbour for a bar aligned bottom or left, and expands it otherwise.
    return m_align == alBottom || m_align == alLeft;
}

void TZqSplitter::SetMaximized(bool value)
{
    SetState(m_maximized, m_minimized, value, MaximizeCollapses(), &TZqSplitter::OnMaximize);
}

void TZqSplitter::SetMinimized(bool value)
{
    SetState(m_minimized, m_maximized, value, MinimizeCollapses(), &TZqSplitter::OnMinimize);
}

void TZqSplitter::SetState(bool& state, bool& other, bool value, bool collapse, void (TZqSplitter::*done)())
{
    if (value == state)
        return;
    // Only this flag changes here, so both may end up set; resizeEvent then gives maximized
    // precedence and emits no signal.
    if (!IsReady()) { // applied once the splitter is laid out
        state = value;
        return;
    }
    if (value) {
        // Coming from the other state keeps the size that state saved.
        if (other)
            other = false;
        else
            m_restoreSize = NeighbourSize();
        // Example: maximizing a minimized pane keeps the size saved when it was minimized, so a
        // later restore returns to the size from before either state.
        state = true;
        collapse ? Collapse() : Expand();
        Repaint();
        // Emits OnMaximize or OnMinimize through the member pointer the setter passed.
        emit(this->*done)();
        return;
    }
    state = false;
    // Leaving either state returns the pane to the saved size, clamped by ResizeNeighbour.
    ResizeNeighbour(m_restoreSize);
    Repaint();
    emit OnRestore();
}

QRect TZqSplitter::GripRect() const
{
    const TZqSplitterBar* bar = Bar();
    if (!bar || !m_showButton || m_buttonStyle != bsNetscape)
        return {};
    const bool upright = orientation() == Qt::Horizontal;
    const int length = upright ? bar->height() : bar->width();
    const int thickness = upright ? bar->width() : bar->height();
    // Example: a bar 300 long at 50 percent gets a 150-pixel grip starting at 75; the default 100
    // pixels on a bar 60 long is cut to 60, starting at 0.
    int grip = m_buttonWidthType == btwPercentage ? length * m_buttonWidth / 100 : m_buttonWidth;
    grip = qMin(grip, length);
    const int start = (length - grip) / 2;
    return upright ? QRect(1, start, thickness - 2, grip) : QRect(start, 1, grip, thickness - 2);
}

QRect TZqSplitter::WindowsButtonRect(TZqWindowsButton button) const
{
    const TZqSplitterBar* bar = Bar();
    if (!bar || !m_showButton || m_buttonStyle != bsWindows || !(m_windowsButtons & button))
        return {};
    const bool upright = orientation() == Qt::Horizontal;
    const int side = upright ? bar->width() : bar->height();
    // A lying bar lists minimise, maximise, close from the left and ends at its right end; an
    // upright one lists close, maximise, minimise from the top.
    const QList<TZqWindowsButton> order = upright ? QList<TZqWindowsButton>{wbClose, wbMax, wbMin}
                                                  : QList<TZqWindowsButton>{wbMin, wbMax, wbClose};
    // Only listed buttons take a place, so an omitted one leaves no gap.
    QList<TZqWindowsButton> shown;
    for (const TZqWindowsButton b : order) {
        if (m_windowsButtons & b)
            shown.append(b);
    }
    const int place = int(shown.indexOf(button));
    if (upright)
        return QRect(0, place * side, side, side);
    // Example: a lying bar 500 wide and 10 high with all three buttons puts minimise at 470,
    // maximise at 480 and close at 490; on an upright bar close is at 0, maximise at 10 and
    // minimise at 20.
    return QRect(bar->width() - (int(shown.size()) - place) * side, 0, side, side);
}

int TZqSplitter::ButtonAt(const QPoint& pos) const
{
    // Each rectangle is empty unless its style is chosen, so at most one style can match; a window
    // button returns its flag value 1, 2 or 4.
    if (GripRect().contains(pos))
        return -1;
    for (const TZqWindowsButton button : {wbMin, wbMax, wbClose}) {
        if (WindowsButtonRect(button).contains(pos))
            return button;
    }
    return 0;
}

void TZqSplitter::ButtonClicked(int button)
{
    if (!Neighbour())
        return;
    // The grip and the maximise button both toggle maximized; close only signals and leaves the
    // panes as they are.
    if (button == -1)
        SetMaximized(!m_maximized);
    else if (button == wbMin)
        SetMinimized(!m_minimized);
    else if (button == wbMax)
        SetMaximized(!m_maximized);
    else if (button == wbClose)
        emit OnClose();
}

void TZqSplitter::DragFinished()
{
    if (!Neighbour())
        return;
    const int size = NeighbourSize();
    // A drag that leaves the neighbour at or below the minimum counts as maximizing. The pane is
    // set to MinSize and the earlier restore size is kept. OnMaximize is emitted only if the pane
    // was not already maximized.
    if (size <= qMax(1, m_minSize)) {
        ResizeNeighbour(m_minSize);
        const bool was = m_maximized;
        m_maximized = true;
        m_minimized = false;
        Repaint();
        if (!was)
            emit OnMaximize();
        return;
    }
    // Any other drag end makes the new size the one to restore, and leaving either state emits
    // OnRestore.
    m_restoreSize = size;
    if (m_maximized || m_minimized) {
        m_maximized = false;
        m_minimized = false;
        Repaint();
        emit OnRestore();
    }
}
