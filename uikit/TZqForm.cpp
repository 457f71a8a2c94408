#include "TZqForm.h"

#include "TFormResizer.h"

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

TZqAppFrom::TZqAppFrom(QWidget* parent) : QDialog(parent) {}

TZqAppFrom::~TZqAppFrom() = default;

void TZqAppFrom::FinishSetup()
{
    if (m_setUp)
        return;
    m_setUp = true;
    SetupForm();
}

void TZqAppFrom::InitCursor()
{
    const QList<QWidget*> children = findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (auto* tabs = qobject_cast<QTabWidget*>(child))
            tabs->tabBar()->setCursor(Qt::PointingHandCursor); // the tabs, not the pages
        else if (qobject_cast<QToolBar*>(child) || qobject_cast<QToolButton*>(child) ||
                 qobject_cast<QPushButton*>(child))
            child->setCursor(Qt::PointingHandCursor);
    }
}

void TZqAppFrom::SetupForm()
{
    InitCursor();
}

void TZqAppFrom::showEvent(QShowEvent* event)
{
    FinishSetup();
    QDialog::showEvent(event);
}

TZqEasysizeFrom::TZqEasysizeFrom(QWidget* parent)
    : TZqAppFrom(parent), m_resizer(std::make_unique<TFormResizer>(this))
{}

TZqEasysizeFrom::~TZqEasysizeFrom() = default;

void TZqEasysizeFrom::SetupForm()
{
    TZqAppFrom::SetupForm();
    // A form that was given no size yet gets it when shown; its layout is recorded then.
    m_recordAtShow = !testAttribute(Qt::WA_Resized) && !testAttribute(Qt::WA_WState_Visible);
    if (!m_recordAtShow)
        m_resizer->InitializeForm();
    InitCursor();
}

void TZqEasysizeFrom::showEvent(QShowEvent* event)
{
    TZqAppFrom::showEvent(event);
    if (m_recordAtShow) {
        m_recordAtShow = false;
        m_resizer->InitializeForm();
    }
}

void TZqEasysizeFrom::resizeEvent(QResizeEvent* event)
{
    TZqAppFrom::resizeEvent(event);
    if (m_resizer && !m_recordAtShow)
        m_resizer->ResizeAll();
}

QColor TZqForm::FormColor()
{
    constexpr quint32 bgr = 0x00D1A3A3;
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

namespace {

QColor skinColor; // invalid while no skin sets the forms' colour

void paintWindow(QWidget* form)
{
    QPalette pal = form->palette();
    pal.setColor(QPalette::Window, TZqForm::WindowColor());
    form->setPalette(pal);
}

} // namespace

QColor TZqForm::WindowColor()
{
    return skinColor.isValid() ? skinColor : FormColor();
}

void TZqForm::SetSkinColor(const QColor& color)
{
    skinColor = color;
    // A skin's text colours come with the application palette; the form colour must follow,
    // or a dark skin writes light text on the light form colour.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* form = qobject_cast<TZqForm*>(widget); form && form->autoFillBackground())
            paintWindow(form);
    }
}

QString TZqForm::FormFontName()
{
    return QStringLiteral("宋体");
}

TZqForm::TZqForm(QWidget* parent) : TZqEasysizeFrom(parent) {}

TZqForm::~TZqForm() = default;

void TZqForm::SetupForm()
{
    TZqEasysizeFrom::SetupForm();
    paintWindow(this);
    setAutoFillBackground(true);
    // 宋体 is rarely installed on Linux; the other Song and CJK faces stand in for it.
    QFont f = font();
    f.setFamilies({FormFontName(), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                   QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                   QStringLiteral("WenQuanYi Micro Hei")});
    setFont(f);
}

void TZqForm::SetOnInitForm(NotifyEvent value)
{
    m_onInitForm = std::move(value);
}

void TZqForm::SetOnSubmitForm(NotifyEvent value)
{
    m_onSubmitForm = std::move(value);
}

void TZqForm::SetOnCancelForm(NotifyEvent value)
{
    m_onCancelForm = std::move(value);
}

void TZqForm::DoBeforeTransaction(QObject*) {}

void TZqForm::DoTransaction(QObject*) {}

void TZqForm::DoAfterTransaction(QObject*) {}
