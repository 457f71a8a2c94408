// A plug-in for the plug-in host's tests. It registers two modules over one frame class;
// the frame keeps the commands it was handed and how often it was shown in dynamic
// properties, where the tests read them.
#include "TPluginHost.h"

#include <QShowEvent>
#include <QStringList>

class TestModuleFrame : public TModuleFrameBase
{
    Q_OBJECT
public:
    using TModuleFrameBase::TModuleFrameBase;

protected:
    void MSGModuleFrameCommand() override
    {
        setProperty("Commands", property("Commands").toStringList() << Hint());
    }

    void showEvent(QShowEvent* e) override
    {
        setProperty("Shows", property("Shows").toInt() + 1);
        TModuleFrameBase::showEvent(e);
    }
};

OPSDESK_PLUGIN_EXPORT void Register()
{
    RegisterModulePlugin<TestModuleFrame>(QStringLiteral("测试模块"), QStringLiteral("测试"));
    RegisterModulePlugin<TestModuleFrame>(QStringLiteral("OtherModule"), QStringLiteral("其他模块"));
}

OPSDESK_PLUGIN_EXPORT void UnRegister() {}

#include "TestModuleFrame.moc"
