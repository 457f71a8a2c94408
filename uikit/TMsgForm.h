#pragma once

#include "uikit_export.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

enum TMsgKind { mkError, mkInfo, mkWarning };
enum TShowPos { spLeft, spRight, spRightTop, spRightBottom };

// Settings read when a notification is shown.
struct UIKIT_EXPORT TMsgSettings
{
    static TShowPos ShowPos;
    static int ShowDelay; // seconds in place
    static QColor InfoStartColor, InfoEndColor;
    static QColor WarningStartColor, WarningEndColor;
    static QColor ErrorStartColor, ErrorEndColor;
};

// A borderless notification that slides in at an edge of the screen's work area, stays
// ShowDelay seconds without taking the focus (a click ends the stay) and slides out again,
// then frees itself. Any number can be open at once.
class UIKIT_EXPORT TMsgForm : public QWidget
{
    Q_OBJECT
public:
    TMsgForm();
    ~TMsgForm() override;

    void SetMsg(const QString& text);
    void SetMsgKind(TMsgKind kind);
    void SetMsgPos(TShowPos pos);
    QString Title() const;
    TShowPos Pos() const { return m_pos; }

    // Places the window at its start position and starts sliding in.
    void Start();
    // Where the window starts and where it rests, for the work area given.
    QPoint StartPoint(const QRect& workArea) const;
    QPoint RestPoint(const QRect& workArea) const;
    // The step size for a step counter: counter × 3 div 11 + 1 pixels.
    static int StepSize(int counter) { return counter * 3 / 11 + 1; }

    static QList<TMsgForm*> OpenWindows();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SlideIn();
    void SlideOut();
    void EndStay();
    QRect WorkArea() const;

    QLabel* m_lblIcon;
    QLabel* m_lblMsg;
    QLabel* m_imgError;
    QLabel* m_imgWarning;
    QLabel* m_imgInfo;
    QColor m_start;
    QColor m_end;
    TShowPos m_pos = spRightBottom;
    int m_counter = 0;
    QTimer* m_in;
    QTimer* m_stay;
    QTimer* m_out;
};

UIKIT_EXPORT TMsgForm* ShowMsg(const QString& text, TMsgKind kind);
UIKIT_EXPORT TMsgForm* ShowInfo(const QString& text);
UIKIT_EXPORT TMsgForm* ShowWarning(const QString& text);
UIKIT_EXPORT TMsgForm* ShowError(const QString& text);

// The component form of the notification: 1 information, 2 warning, anything else an error.
class UIKIT_EXPORT TZqMsnMsg : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void ShowMsnMsg(const QString& text, int kind);
};
