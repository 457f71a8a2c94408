/*
 * Builds the module frame on first show through the factory, embeds it in the host panel and
 * forwards navigation commands to it. The frame is held in a QPointer, so once the parent destroys
 * the frame, the next ShowView makes a new one.
 */
#include "TModulePlugin.h"

#include "MessageSeam.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLayout>
#include <QVBoxLayout>

#include <exception>

ISDIPlugin::~ISDIPlugin() = default;

ISDIAppServices::~ISDIAppServices() = default;

TModulePlugin::TModulePlugin(const QString& name, const QString& caption, TModuleFrameFactory frameClass,
                             QObject* owner)
    : QObject(owner), m_name(name), m_caption(caption), m_frameClass(std::move(frameClass))
{}

TModulePlugin::~TModulePlugin()
{
    // The frame's code lives in the plug-in library, which may be unloaded next.
    delete m_frame.data();
}

QString TModulePlugin::Name() const
{
    return m_name;
}

QString TModulePlugin::Caption() const
{
    return m_caption;
}

void TModulePlugin::ShowView(QWidget* parent)
{
    if (!parent)
        return;
    if (!m_frame) {
        try {
            // A throwing factory or an empty one leaves m_frame null. The check below turns that
            // into an error message showing the caption, or the name when the caption is empty.
            m_frame = m_frameClass ? m_frameClass(parent) : nullptr;
        } catch (const std::exception& ex) {
            qWarning() << "plug-in" << m_name << "could not make its frame:" << ex.what();
        } catch (...) {
            qWarning() << "plug-in" << m_name << "could not make its frame";
        }
        if (!m_frame) {
            Msg::Error(QStringLiteral("模块“%1”打开失败!").arg(m_caption.isEmpty() ? m_name : m_caption));
            return;
        }
    }
    if (m_frame->parentWidget() != parent)
        m_frame->setParent(parent);
    // A parent without a layout gets a vertical one with no margins, so the frame fills it. The
    // indexOf check keeps repeated shows from adding the frame twice.
    QLayout* layout = parent->layout();
    if (!layout) {
        layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    if (layout->indexOf(m_frame) < 0)
        layout->addWidget(m_frame);
    m_frame->show();
}

QString TModulePlugin::Command(const QString& command)
{
    if (!m_frame)
        return QString();
    m_frame->SetHint(command);
    // sendEvent delivers the event synchronously, so the frame has handled the new Hint before
    // this returns. The result is always empty.
    TModuleFrameCommandEvent message;
    QCoreApplication::sendEvent(m_frame, &message);
    return QString();
}

void TModulePlugin::HideView()
{
    if (m_frame)
        m_frame->hide();
}

TModuleFrameBase* TModulePlugin::Frame() const
{
    return m_frame;
}
