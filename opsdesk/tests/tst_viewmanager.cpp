/*
 * Checks how the view manager routes a request of group, item and plug-in name to registered
 * plug-ins. The data-driven test registers two recording plug-ins that append each show, command
 * and hide call to one shared log. It replays each row's requests and compares the log and the
 * current plug-in with what the row expects. The second test loads a plug-in from a prepared
 * program folder into a visible panel and follows the module frames made for it. A frame is kept
 * per plug-in, hidden rather than destroyed when another view is shown, and shown again with a new
 * command later.
 */
#include "TModulePlugin.h"
#include "TPluginManager.h"
#include "TSDIAppServices.h"
#include "TViewManager.h"
#include "TestPluginFiles.h"
#include "TestProgramFolder.h"
#include "TestWindows.h"

#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// A plug-in object that writes down every call the view manager makes.
class RecordingPlugin : public QObject, public ISDIPlugin
{
    Q_OBJECT
    Q_INTERFACES(ISDIPlugin)
public:
    // The log is held by reference, so it must outlive the plug-in; in the tests it is declared
    // before both plug-ins and so is destroyed after them.
    RecordingPlugin(const QString& name, QStringList& log) : m_name(name), m_log(log) {}

    QString Name() const override { return m_name; }
    // The widget passed in is ignored; only the call is recorded, as "A:show".
    void ShowView(QWidget*) override { m_log << m_name + QStringLiteral(":show"); }
    QString Command(const QString& command) override
    {
        // The item caption arrives as the command, so showing item 报装申请 on A logs "A:报装申请".
        m_log << m_name + QStringLiteral(":") + command;
        return QString();
    }
    void HideView() override { m_log << m_name + QStringLiteral(":hide"); }

private:
    QString m_name;
    QStringList& m_log;
};

// Hidden frames stay children of the panel, so findChildren alone also returns them. isVisible is
// false for every frame while the panel itself is not shown, which is why the loading test shows
// the panel first.
QList<TModuleFrameBase*> visibleFrames(const QWidget& panel)
{
    QList<TModuleFrameBase*> visible;
    for (TModuleFrameBase* frame : panel.findChildren<TModuleFrameBase*>()) {
        if (frame->isVisible())
            visible << frame;
    }
    return visible;
}

} // namespace

class TestViewManager : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void requests_data();
    void requests();
    void loadedPluginKeepsOneFrame();
};

// Qt Test calls this after every test function, once for each data row.
void TestViewManager::cleanup()
{
    QVERIFY_NO_WINDOW_LEFT();
}

void TestViewManager::requests_data()
{
    // Each request is "group|item|plug-in name" or "reload". "A" and "B" are registered.
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("current");
    QTest::newRow("first view") << QStringList{"业务|报装申请|A"} << QStringList{"A:show", "A:报装申请"}
                                << "A";
    QTest::newRow("two items on one plug-in") << QStringList{"业务|报装申请|A", "业务|报装验收|A"}
                                              << QStringList{"A:show", "A:报装申请", "A:报装验收"} << "A";
    // Switching plug-ins hides the one shown before showing the new one and then hands it the
    // command.
    QTest::newRow("other plug-in") << QStringList{"业务|报装申请|A", "材料|材料入库|B"}
                                   << QStringList{"A:show", "A:报装申请", "A:hide", "B:show", "B:材料入库"}
                                   << "B";
    // An unregistered name hides the current plug-in and leaves no current plug-in, compared as an
    // empty name.
    QTest::newRow("unknown name hides and clears")
        << QStringList{"业务|报装申请|A", "业务|查询|NoSuch"} << QStringList{"A:show", "A:报装申请", "A:hide"}
        << QString();
    QTest::newRow("back after unknown name shows again")
        << QStringList{"业务|报装申请|A", "业务|查询|NoSuch", "业务|报装验收|A"}
        << QStringList{"A:show", "A:报装申请", "A:hide", "A:show", "A:报装验收"} << "A";
    // With nothing shown, an unknown name has nothing to hide, so no call is made.
    QTest::newRow("unknown name first") << QStringList{"业务|查询|NoSuch"} << QStringList() << QString();
    // The lookup ignores case; the check for the plug-in already shown does not.
    QTest::newRow("name in other case")
        << QStringList{"业务|报装申请|a", "业务|报装验收|A", "业务|报装审批|a"}
        << QStringList{"A:show", "A:报装申请", "A:报装验收", "A:hide", "A:show", "A:报装审批"} << "A";
    // A request with an empty group, item or name makes no call and leaves A current, without a
    // hide.
    QTest::newRow("empty values ignored")
        << QStringList{"业务|报装申请|A", "|报装验收|B", "业务||B", "业务|报装验收|"}
        << QStringList{"A:show", "A:报装申请"} << "A";
    // Reload hands the current item to the current plug-in again as a command, without a second
    // show.
    QTest::newRow("reload hands the command again")
        << QStringList{"业务|报装申请|A", "reload"} << QStringList{"A:show", "A:报装申请", "A:报装申请"}
        << "A";
    // Reload does nothing while no plug-in is current, including after an unknown name has cleared
    // it.
    QTest::newRow("reload with nothing shown")
        << QStringList{"reload", "业务|查询|NoSuch", "reload"} << QStringList() << QString();
}

void TestViewManager::requests()
{
    QFETCH(QStringList, requests);
    QFETCH(QStringList, calls);
    QFETCH(QString, current);
    QStringList log;
    TPluginManager pluginManager;
    RecordingPlugin a(QStringLiteral("A"), log);
    RecordingPlugin b(QStringLiteral("B"), log);
    pluginManager.AppServices()->RegisterSDIPlugin(a.Name(), &a);
    pluginManager.AppServices()->RegisterSDIPlugin(b.Name(), &b);
    QWidget panel;
    TViewManager views(&pluginManager, &panel);
    // Both registrations must be seen by the view manager before any request is sent.
    QCOMPARE(views.SDIPluginList().size(), 2);

    for (const QString& request : std::as_const(requests)) {
        if (request == QLatin1String("reload")) {
            views.Reload();
            continue;
        }
        // Splitting on the bar keeps empty fields, so "|报装验收|B" gives three parts with an empty
        // group, and every data request yields exactly three parts.
        const QStringList parts = request.split(u'|');
        views.ShowView(parts[0], parts[1], parts[2]);
    }
    QCOMPARE(log, calls);
    QCOMPARE(views.CurrentPlugin() ? views.CurrentPlugin()->Name() : QString(), current);
}

void TestViewManager::loadedPluginKeepsOneFrame()
{
    // Declared first, so it is destroyed after the manager, the panel and the views.
    TestProgramFolder folder;
    QVERIFY(InstallTestPlugin());
    TPluginManager pluginManager;
    pluginManager.SetPluginFolder(TestPluginFolder());
    QCOMPARE(pluginManager.LoadPlugins(), 1);
    QWidget panel;
    panel.show();
    TViewManager views(&pluginManager, &panel);

    views.ShowView(QStringLiteral("业务"), QStringLiteral("报装申请"), QStringLiteral("测试模块"));
    views.ShowView(QStringLiteral("业务"), QStringLiteral("报装验收"), QStringLiteral("测试模块"));
    // Two items on one plug-in reuse one frame: it is shown once, gets both captions as commands,
    // and its hint is the latest one.
    QCOMPARE(panel.findChildren<TModuleFrameBase*>().size(), 1);
    TModuleFrameBase* frame = visibleFrames(panel).value(0);
    QVERIFY(frame);
    QCOMPARE(frame->property("Shows").toInt(), 1);
    QCOMPARE(frame->property("Commands").toStringList(),
             (QStringList{QStringLiteral("报装申请"), QStringLiteral("报装验收")}));
    QCOMPARE(frame->Hint(), QStringLiteral("报装验收"));

    // A request for OtherModule adds a second frame and hides the first, which stays a child of
    // the panel.
    views.ShowView(QStringLiteral("材料"), QStringLiteral("材料入库"), QStringLiteral("OtherModule"));
    QCOMPARE(panel.findChildren<TModuleFrameBase*>().size(), 2);
    QCOMPARE(visibleFrames(panel).size(), 1);
    QVERIFY(frame->isHidden());
    QCOMPARE(visibleFrames(panel).first()->Hint(), QStringLiteral("材料入库"));

    // An unknown name leaves no frame visible and no current plug-in, yet the request's group,
    // item and name are still kept.
    views.ShowView(QStringLiteral("业务"), QStringLiteral("查询"), QStringLiteral("没有的模块"));
    QVERIFY(visibleFrames(panel).isEmpty());
    QVERIFY(!views.CurrentPlugin());
    QCOMPARE(views.GroupCaption(), QStringLiteral("业务"));
    QCOMPARE(views.ItemCaption(), QStringLiteral("查询"));
    QCOMPARE(views.PluginName(), QStringLiteral("没有的模块"));

    // Returning shows the same frame again, and its command list grows to three because the two
    // earlier commands are kept.
    views.ShowView(QStringLiteral("业务"), QStringLiteral("报装申请"), QStringLiteral("测试模块"));
    QCOMPARE(visibleFrames(panel), QList<TModuleFrameBase*>{frame});
    QCOMPARE(frame->property("Commands").toStringList().size(), 3);
}

QTEST_MAIN(TestViewManager)
#include "tst_viewmanager.moc"
