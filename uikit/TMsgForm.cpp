/*
 * Implements sliding notification windows. Each TMsgForm enters itself in a static list of open
 * windows and paints a colour gradient behind an icon and title chosen by its kind. It runs three
 * timers in turn: m_in moves it step by step from StartPoint to RestPoint, m_stay holds it there
 * for ShowDelay seconds, and m_out moves it back and closes it, which deletes it. ShowMsg and its
 * wrappers build, configure and start a window in one call.
 */
#include "TMsgForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>

// These defaults are read when a window is configured: ShowPos by ShowMsg, ShowDelay by Start and
// the colours by SetMsgKind. Changing them affects only windows configured afterwards.
TShowPos TMsgSettings::ShowPos = spRightBottom;
int TMsgSettings::ShowDelay = 5;
// The colours as red, green, blue.
QColor TMsgSettings::InfoStartColor = Qt::white;
QColor TMsgSettings::InfoEndColor = QColor(128, 224, 240);
QColor TMsgSettings::WarningStartColor = Qt::white;
QColor TMsgSettings::WarningEndColor = QColor(224, 240, 128);
QColor TMsgSettings::ErrorStartColor = Qt::white;
QColor TMsgSettings::ErrorEndColor = QColor(240, 128, 128);

namespace {

// The interval of each slide step in milliseconds, and the window's designed size in pixels.
constexpr int kSlideMs = 15;
constexpr int kWidth = 224;
constexpr int kHeight = 199;

// A function-local static, so the list exists as soon as the first window is constructed. Its
// entries are QPointers, so deleted windows read as null.
QList<QPointer<TMsgForm>>& openWindows()
{
    static QList<QPointer<TMsgForm>> windows;
    return windows;
}

// Windows still open when the application ends are freed with it.
void freeOpenWindows()
{
    // This iterates over a copy, because deleting a window runs its destructor, which removes
    // entries from the list.
    const auto windows = openWindows();
    for (const QPointer<TMsgForm>& window : windows)
        delete window.data();
}

// Makes a 32-pixel standard icon at the window's top-left corner. It stays hidden until SetMsgKind
// shows the icon for the kind.
QLabel* image(QWidget* parent, const QString& name, QStyle::StandardPixmap icon)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(parent->style()->standardIcon(icon).pixmap(32, 32));
    label->setGeometry(8, 8, 32, 32);
    label->hide();
    return label;
}

QFont songti(int pixels)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

} // namespace

TMsgForm::TMsgForm()
    : QWidget(nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_lblIcon(new QLabel(this)), m_lblMsg(new QLabel(this)),
      m_imgError(image(this, QStringLiteral("imgError"), QStyle::SP_MessageBoxCritical)),
      m_imgWarning(image(this, QStringLiteral("imgWarning"), QStyle::SP_MessageBoxWarning)),
      m_imgInfo(image(this, QStringLiteral("imgInfo"), QStyle::SP_MessageBoxInformation)),
      m_in(new QTimer(this)), m_stay(new QTimer(this)), m_out(new QTimer(this))
{
    // Only the first window registers the post routine, so freeOpenWindows runs once when the
    // application object is torn down.
    static const bool routine = [] {
        qAddPostRoutine(freeOpenWindows);
        return true;
    }();
    Q_UNUSED(routine);
    setObjectName(QStringLiteral("MsgForm"));
    // WA_DeleteOnClose lets close() at the end of SlideOut free the window.
    // WA_ShowWithoutActivating, together with WindowDoesNotAcceptFocus, leaves the focus where it
    // was.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(kWidth, kHeight);
    // Start shows the window before moving it, so parking it off-screen here keeps that first
    // frame out of sight.
    move(-300, (screen() ? screen()->geometry().height() : 0) + 300);
    m_lblIcon->setObjectName(QStringLiteral("lblIcon"));
    m_lblIcon->setFont(songti(18));
    m_lblIcon->setGeometry(48, 12, kWidth - 56, 26);
    m_lblMsg->setObjectName(QStringLiteral("lblMsg"));
    m_lblMsg->setFont(songti(15));
    m_lblMsg->setWordWrap(true);
    m_lblMsg->setTextFormat(Qt::PlainText);
    m_lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblMsg->setGeometry(12, 48, 200, kHeight - 56);
    // Clicks on the child labels do not reach mousePressEvent, so this filter lets a click
    // anywhere on the window end the stay.
    for (QWidget* w : {static_cast<QWidget*>(m_lblIcon), static_cast<QWidget*>(m_lblMsg),
                       static_cast<QWidget*>(m_imgError), static_cast<QWidget*>(m_imgWarning),
                       static_cast<QWidget*>(m_imgInfo)})
        w->installEventFilter(this);
    openWindows().append(this);
    m_in->setInterval(kSlideMs);
    m_out->setInterval(kSlideMs);
    m_stay->setSingleShot(true);
    connect(m_in, &QTimer::timeout, this, &TMsgForm::SlideIn);
    connect(m_stay, &QTimer::timeout, this, &TMsgForm::EndStay);
    connect(m_out, &QTimer::timeout, this, &TMsgForm::SlideOut);
    // Sets the info icon, title and colours as the default; ShowMsg may change them again.
    SetMsgKind(mkInfo);
}

TMsgForm::~TMsgForm()
{
    // Removes this window and any entries that are already null, so the list does not keep dead
    // entries.
    openWindows().removeAll(QPointer<TMsgForm>(this));
    openWindows().removeAll(QPointer<TMsgForm>());
}

QList<TMsgForm*> TMsgForm::OpenWindows()
{
    QList<TMsgForm*> windows;
    for (const QPointer<TMsgForm>& window : openWindows()) {
        if (window)
            windows << window.data();
    }
    return windows;
}

void TMsgForm::SetMsg(const QString& text)
{
    m_lblMsg->setText(text);
    // A message longer than the label grows the label and the window.
    const int needed = m_lblMsg->heightForWidth(m_lblMsg->width());
    if (needed > m_lblMsg->height()) {
        const int more = needed - m_lblMsg->height();
        m_lblMsg->resize(m_lblMsg->width(), needed);
        resize(width(), height() + more);
    }
}

void TMsgForm::SetMsgKind(TMsgKind kind)
{
    m_imgError->setVisible(kind == mkError);
    m_imgWarning->setVisible(kind == mkWarning);
    // Any kind other than error or warning shows the info icon and uses the info title and
    // colours.
    m_imgInfo->setVisible(kind != mkError && kind != mkWarning);
    switch (kind) {
    case mkError:
        m_lblIcon->setText(QStringLiteral("错误！"));
        m_start = TMsgSettings::ErrorStartColor;
        m_end = TMsgSettings::ErrorEndColor;
        break;
    case mkWarning:
        m_lblIcon->setText(QStringLiteral("警告！"));
        m_start = TMsgSettings::WarningStartColor;
        m_end = TMsgSettings::WarningEndColor;
        break;
    default:
        m_lblIcon->setText(QStringLiteral("提示！"));
        m_start = TMsgSettings::InfoStartColor;
        m_end = TMsgSettings::InfoEndColor;
        break;
    }
    update();
}

void TMsgForm::SetMsgPos(TShowPos pos)
{
    m_pos = pos;
}

QString TMsgForm::Title() const
{
    return m_lblIcon->text();
}

QRect TMsgForm::WorkArea() const
{
    QScreen* target = screen() ? screen() : QGuiApplication::primaryScreen();
    // With no screen available, a 1024 by 768 area is assumed.
    return target ? target->availableGeometry() : QRect(0, 0, 1024, 768);
}

QPoint TMsgForm::StartPoint(const QRect& wa) const
{
    // Start points lie one pixel inside the work area's edge, leaving the window just outside it.
    // For example, with spRightBottom and a work area from y 0 with height 1040, the window starts
    // at y 1039 and rests at 1040 − 199 = 841.
    const int centredY = wa.y() + (wa.height() - height()) / 2;
    const int rightX = wa.x() + wa.width() - width();
    switch (m_pos) {
    case spLeft:
        return {wa.x() + 1 - width(), centredY};
    case spRight:
        return {wa.x() + wa.width() - 1, centredY};
    case spRightTop:
        return {rightX, wa.y() + 1 - height()};
    case spRightBottom:
        break;
    }
    // spRightBottom, and any value not handled above, uses the bottom-right corner.
    return {rightX, wa.y() + wa.height() - 1};
}

QPoint TMsgForm::RestPoint(const QRect& wa) const
{
    const int centredY = wa.y() + (wa.height() - height()) / 2;
    const int rightX = wa.x() + wa.width() - width();
    switch (m_pos) {
    case spLeft:
        return {wa.x(), centredY};
    case spRight:
        return {rightX, centredY};
    case spRightTop:
        return {rightX, wa.y()};
    case spRightBottom:
        break;
    }
    // The rest point puts the window wholly inside the work area at the same edge it started from.
    return {rightX, wa.y() + wa.height() - height()};
}

void TMsgForm::Start()
{
    show();
    move(StartPoint(WorkArea()));
    // A ShowDelay of zero or less gives no positive interval, which SlideIn treats as staying
    // until the window is clicked.
    m_stay->setInterval(TMsgSettings::ShowDelay * 1000);
    m_in->start();
}

namespace {

// One coordinate moved by `step` toward `target`, stopping on it.
int toward(int from, int target, int step)
{
    // Clamping to the target makes the last step land exactly on it, which the equality test in
    // SlideIn relies on.
    return from < target ? qMin(from + step, target) : qMax(from - step, target);
}

} // namespace

void TMsgForm::SlideIn()
{
    // The counter grows with each step, so the window speeds up: StepSize gives 1 pixel for
    // counters 1 to 3, 2 for 4 to 7 and 3 for 8 to 10.
    ++m_counter;
    const QPoint rest = RestPoint(WorkArea());
    const int step = StepSize(m_counter);
    move(toward(x(), rest.x(), step), toward(y(), rest.y(), step));
    // Equality is reached because toward clamps to the rest point. WorkArea is read again at each
    // step, so a change of screen moves the target.
    if (pos() == rest) {
        m_in->stop();
        // No display time: the window stays until it is clicked.
        if (m_stay->interval() > 0)
            m_stay->start();
    }
}

// Stopping m_in as well lets a click during the slide-in turn the window back at once.
void TMsgForm::EndStay()
{
    m_in->stop();
    m_stay->stop();
    m_out->start();
}

void TMsgForm::SlideOut()
{
    // Counting down reverses the speed-up, so the slide-out slows from the speed the slide-in
    // reached. StepSize(0) keeps each step at 1 pixel or more.
    m_counter = qMax(0, m_counter - 1);
    const QPoint start = StartPoint(WorkArea());
    const int step = StepSize(m_counter);
    move(toward(x(), start.x(), step), toward(y(), start.y(), step));
    // The window closes once it is within 2 pixels of the start point on both axes; close then
    // deletes it through WA_DeleteOnClose.
    if (qAbs(x() - start.x()) <= 2 && qAbs(y() - start.y()) <= 2) {
        m_out->stop();
        close();
    }
}

void TMsgForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // w is at least 1, so the division below cannot be by zero. Each column blends the two colours
    // linearly. With width 224, column 112 going from white to (128,224,240) gets red 255 +
    // 112·(128−255)/224 = 255 − 63 = 192.
    const int w = qMax(1, width());
    for (int x = 0; x < width(); ++x) {
        const auto channel = [&](int start, int end) { return start + x * (end - start) / w; };
        painter.setPen(QColor(channel(m_start.red(), m_end.red()), channel(m_start.green(), m_end.green()),
                              channel(m_start.blue(), m_end.blue())));
        painter.drawLine(x, 0, x, height() - 1);
    }
    painter.setPen(QColor(0x77, 0x77, 0x77));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TMsgForm::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first. A click then ends the stay, unless the window is already
    // sliding out.
    QWidget::mousePressEvent(event);
    if (!m_out->isActive())
        EndStay();
}

bool TMsgForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && !m_out->isActive())
        EndStay();
    // Returning the base result lets the labels still receive the press.
    return QWidget::eventFilter(watched, event);
}

// The returned window frees itself once it has slid out, after which the pointer dangles.
TMsgForm* ShowMsg(const QString& text, TMsgKind kind)
{
    auto* form = new TMsgForm;
    form->SetMsg(text);
    form->SetMsgKind(kind);
    form->SetMsgPos(TMsgSettings::ShowPos);
    form->Start();
    return form;
}

TMsgForm* ShowInfo(const QString& text)
{
    return ShowMsg(text, mkInfo);
}

TMsgForm* ShowWarning(const QString& text)
{
    return ShowMsg(text, mkWarning);
}

TMsgForm* ShowError(const QString& text)
{
    return ShowMsg(text, mkError);
}

void TZqMsnMsg::ShowMsnMsg(const QString& text, int kind)
{
    ShowMsg(text, kind == 1 ? mkInfo : kind == 2 ? mkWarning : mkError);
}
