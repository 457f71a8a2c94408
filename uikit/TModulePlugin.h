#pragma once

#include "uikit_export.h"

#include "TPluginHost.h"

#include <QObject>
#include <QPointer>

// The plug-in object the host makes for each registered module: it creates the module's
// frame on first show and hands it the commands of the navigation items.
class UIKIT_EXPORT TModulePlugin : public QObject, public ISDIPlugin
{
    Q_OBJECT
    Q_INTERFACES(ISDIPlugin)
public:
    TModulePlugin(const QString& name, const QString& caption, TModuleFrameFactory frameClass,
                  QObject* owner = nullptr);
    ~TModulePlugin() override;

    QString Name() const override;
    QString Caption() const;

    void ShowView(QWidget* parent) override;
    // Writes the command into the frame's Hint, then sends the frame the command event and
    // waits for it to be handled. Without a frame (never shown) nothing happens.
    QString Command(const QString& command) override;
    void HideView() override;

    // The frame, once shown; null before and after its parent was destroyed.
    TModuleFrameBase* Frame() const;

private:
    QString m_name;
    QString m_caption;
    TModuleFrameFactory m_frameClass;
    QPointer<TModuleFrameBase> m_frame;
};
