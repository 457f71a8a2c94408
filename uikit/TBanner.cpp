/*
 * Scrolls a list of lines through a label on a timer. Each tick moves the position back by Jump
 * pixels. Once the whole line plus its gap has passed the left or top edge, the next line starts
 * again at the far edge. Step, StartLine, Extent and paintEvent share the position, line index and
 * direction. Changing the lines or the direction restarts the line at the edge, and the timer
 * starts only through SetRun.
 */
#include "TBanner.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

TBanner::TBanner(QWidget* parent)
    : QLabel(parent), m_lines{QStringLiteral("程序已挂起，可输入密码将它唤醒。")}, m_timer(new QTimer(this))
{
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, &TBanner::Step);
    StartLine();
}

void TBanner::SetLines(const QStringList& lines)
{
    m_lines = lines;
    m_line = 0;
    StartLine();
    update();
}

bool TBanner::Run() const
{
    return m_timer->isActive();
}

void TBanner::SetRun(bool run)
{
    if (run) {
        StartLine();
        m_timer->start();
    } else {
        m_timer->stop();
    }
}

int TBanner::Speed() const
{
    // Inverse of SetSpeed: an interval of 50 ms reads as Speed 200, and SetSpeed(200) gives back
    // 50 ms.
    return int(std::lround(10000.0 / m_timer->interval()));
}

void TBanner::SetSpeed(int speed)
{
    // The clamp to 2..300 keeps the interval between 33 and 5000 ms and keeps the division away
    // from zero.
    m_timer->setInterval(int(std::lround(10000.0 / qBound(2, speed, 300))));
}

int TBanner::Interval() const
{
    return m_timer->interval();
}

void TBanner::SetDirection(tDirection direction)
{
    m_direction = direction;
    StartLine();
    update();
}

QString TBanner::LineText() const
{
    // value() yields an empty string for an index outside the list, so an empty list still paints
    // and measures.
    return m_lines.value(m_line);
}

int TBanner::Extent() const
{
    const QFontMetrics metrics(font());
    const int size = m_direction == dirRightLeft ? metrics.horizontalAdvance(LineText()) : metrics.height();
    return size + (m_lines.size() > 1 ? m_gap : 0);
}

void TBanner::StartLine()
{
    m_pos = m_direction == dirRightLeft ? width() : height();
}

void TBanner::Step()
{
    m_pos -= m_jump;
    // Example: a 120-pixel line with a gap of 10 is replaced once m_pos reaches -130 or less.
    if (m_pos + Extent() <= 0) {
        ++m_line;
        if (m_line >= m_lines.size()) {
            m_line = 0;
            emit OnEndList();
        }
        StartLine();
    }
    update();
}

void TBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (autoFillBackground())
        painter.fillRect(rect(), palette().color(backgroundRole()));
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    const QFontMetrics metrics(font());
    if (m_direction == dirRightLeft) {
        painter.drawText(m_pos, (height() + metrics.ascent() - metrics.descent()) / 2, LineText());
    } else {
        const int x =
            alignment() & Qt::AlignHCenter ? (width() - metrics.horizontalAdvance(LineText())) / 2 : 0;
        painter.drawText(x, m_pos + metrics.ascent(), LineText());
    }
}

void TBanner::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        emit OnClick();
}

void TBanner::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit OnDblClick();
}
