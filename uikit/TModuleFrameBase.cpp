#include "TModuleFrameBase.h"

#include "MessageSeam.h"

#include <QDebug>

#include <exception>

namespace {
// Reserved at start-up so that no other part of the process is handed the same number.
[[maybe_unused]] const int reservedCommandEvent = QEvent::registerEventType(WM_MODULEFRAMECOMMAND);
} // namespace

TModuleFrameCommandEvent::TModuleFrameCommandEvent() : QEvent(EventType()) {}

TModuleFrameCommandEvent::~TModuleFrameCommandEvent() = default;

QEvent::Type TModuleFrameCommandEvent::EventType()
{
    return static_cast<QEvent::Type>(WM_MODULEFRAMECOMMAND);
}

TModuleFrameBase::TModuleFrameBase(QWidget* parent) : QWidget(parent) {}

TModuleFrameBase::~TModuleFrameBase() = default;

QString TModuleFrameBase::Hint() const
{
    return property("Hint").toString();
}

void TModuleFrameBase::SetHint(const QString& hint)
{
    setProperty("Hint", hint);
}

void TModuleFrameBase::MSGModuleFrameCommand() {}

bool TModuleFrameBase::event(QEvent* e)
{
    if (e->type() != TModuleFrameCommandEvent::EventType())
        return QWidget::event(e);
    // The command arrives from a navigation click; a failing module must not take the
    // event loop down with it.
    try {
        MSGModuleFrameCommand();
    } catch (const std::exception& ex) {
        qWarning() << "module command" << Hint() << "failed:" << ex.what();
        Msg::Error(QString::fromUtf8(ex.what()));
    } catch (...) {
        qWarning() << "module command" << Hint() << "failed";
        Msg::Error(QStringLiteral("模块“%1”打开失败!").arg(Hint()));
    }
    return true;
}
