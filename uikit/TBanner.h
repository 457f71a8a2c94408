#pragma once

#include "uikit_export.h"

#include <QLabel>
#include <QStringList>

class QTimer;

// A label whose lines scroll through it one after another, right to left or bottom to top.
// After the last line the list starts over and OnEndList is raised.
class UIKIT_EXPORT TBanner : public QLabel
{
    Q_OBJECT
public:
    enum tDirection { dirRightLeft, dirBottomTop };

    explicit TBanner(QWidget* parent = nullptr);

    QStringList Lines() const { return m_lines; }
    // Restarts at the first line.
    void SetLines(const QStringList& lines);
    bool Run() const;
    // Switching scrolling on starts the current line again at its edge.
    void SetRun(bool run);
    // Steps per second × 100, 2 to 300: the step interval is round(10000 / Speed) ms.
    int Speed() const;
    void SetSpeed(int speed);
    int Interval() const;
    int Gap() const { return m_gap; }
    void SetGap(int pixels) { m_gap = pixels; }
    int Jump() const { return m_jump; }
    void SetJump(int pixels) { m_jump = pixels; }
    tDirection Direction() const { return m_direction; }
    void SetDirection(tDirection direction);

    int CurrentLine() const { return m_line; }
    // Where the current line is drawn: its left edge (right to left) or top edge.
    int Position() const { return m_pos; }
    // One step of the timer.
    void Step();

signals:
    void OnEndList();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

signals:
    void OnClick();
    void OnDblClick();

private:
    void StartLine();
    QString LineText() const;
    int Extent() const; // width or height of the current line, with the gap when more follow

    QStringList m_lines;
    QTimer* m_timer;
    int m_gap = 0;
    int m_jump = 2;
    tDirection m_direction = dirRightLeft;
    int m_line = 0;
    int m_pos = 0;
};
