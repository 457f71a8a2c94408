#include "TModulePlugin.h"
#include "TPluginManager.h"
#include "TSDIAppServices.h"
#include "TestPluginFiles.h"
#include "TestProgramFolder.h"
#include "TestWindows.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

namespace {

const QString kTestModule = QStringLiteral("测试模块");

QStringList names(const TSDIAppServices& services)
{
    QStringList list;
    for (const auto& entry : services.SDIPluginList())
        list << entry.first;
    return list;
}

TModulePlugin* plugin(const TPluginManager& manager, const QString& name)
{
    return qobject_cast<TModulePlugin*>(manager.AppServices()->FindSDIPlugin(name));
}

class ThrowingFrame : public TModuleFrameBase
{
protected:
    void MSGModuleFrameCommand() override { throw std::runtime_error("列表打不开"); }
};

} // namespace

class TestPluginHost : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void loadsPluginFolder();
    void skipsLibrariesThatAreNotPlugins_data();
    void skipsLibrariesThatAreNotPlugins();
    void commandSetsHintThenCallsFrame();
    void servicesListOnlyViewPlugins();
    void lookupIgnoresCaseFirstWins();
    void unloadDestroysFramesBeforeLibrary();
    void registerOutsideLoadingIsIgnored();
    void failingCommandIsShownNotThrown();
};

void TestPluginHost::cleanup()
{
    QVERIFY_NO_WINDOW_LEFT();
}

void TestPluginHost::loadsPluginFolder()
{
    TestProgramFolder folder;
    QVERIFY(InstallTestPlugin());
    folder.WriteFile(QStringLiteral("Plugin/readme.txt"), "not a library, not a plug-in");
    TPluginManager manager;
    manager.SetPluginFolder(TestPluginFolder());

    QCOMPARE(manager.LoadPlugins(), 1);
    QCOMPARE(manager.LoadedLibraries(), QStringList{QStringLiteral("libtestmodule.so")});
    QVERIFY(manager.SkippedLibraries().isEmpty());
    QCOMPARE(names(*manager.AppServices()), (QStringList{kTestModule, QStringLiteral("OtherModule")}));
    QCOMPARE(manager.Plugins().size(), 2);

    TModulePlugin* test = plugin(manager, kTestModule);
    QVERIFY(test);
    QCOMPARE(qobject_cast<ISDIPlugin*>(test)->Name(), kTestModule);
    QCOMPARE(test->Caption(), QStringLiteral("测试"));
    QVERIFY(!test->Frame()); // made on first show

    // A second load does not load or register the same library again.
    QCOMPARE(manager.LoadPlugins(), 0);
    QCOMPARE(manager.AppServices()->SDIPluginList().size(), 2);
}

void TestPluginHost::skipsLibrariesThatAreNotPlugins_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("text");   // written as the file when not empty
    QTest::addColumn<QString>("builtFile"); // copied otherwise
    QTest::addColumn<QString>("reasonPart");
    QTest::newRow("text file named like a library")
        << "libjunk.so" << QByteArray("this is no ELF file\n") << QString() << "libjunk.so";
    QTest::newRow("empty file") << "libempty.so.1" << QByteArray() << QString() << "libempty.so.1";
    QTest::newRow("library without the exports")
        << "libnoexports.so" << QByteArray() << QStringLiteral(TEST_PLUGIN_NOEXPORTS)
        << "Register, UnRegister";
    // What it registered before failing is not kept.
    QTest::newRow("Register that throws")
        << "libthrows.so" << QByteArray() << QStringLiteral(TEST_PLUGIN_THROWS)
        << "Register failed: no database";
}

void TestPluginHost::skipsLibrariesThatAreNotPlugins()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, text);
    QFETCH(QString, builtFile);
    QFETCH(QString, reasonPart);
    TestProgramFolder folder;
    QVERIFY(InstallTestPlugin());
    if (builtFile.isEmpty())
        folder.WriteFile(QStringLiteral("Plugin/") + fileName, text);
    else
        QVERIFY(InstallTestLibrary(builtFile, fileName));
    TPluginManager manager;
    manager.SetPluginFolder(TestPluginFolder());

    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(
            QStringLiteral("plug-in library %1 skipped: .+").arg(QRegularExpression::escape(fileName))));
    QCOMPARE(manager.LoadPlugins(), 1);

    QCOMPARE(manager.LoadedLibraries(), QStringList{QStringLiteral("libtestmodule.so")});
    QCOMPARE(manager.SkippedLibraries().size(), 1);
    QCOMPARE(manager.SkippedLibraries().first().fileName, fileName);
    QVERIFY2(manager.SkippedLibraries().first().reason.contains(reasonPart),
             qPrintable(manager.SkippedLibraries().first().reason));
    QCOMPARE(names(*manager.AppServices()), (QStringList{kTestModule, QStringLiteral("OtherModule")}));
    QCOMPARE(manager.Plugins().size(), 2);
}

void TestPluginHost::commandSetsHintThenCallsFrame()
{
    TestProgramFolder folder;
    QVERIFY(InstallTestPlugin());
    TPluginManager manager;
    manager.SetPluginFolder(TestPluginFolder());
    QCOMPARE(manager.LoadPlugins(), 1);
    ISDIPlugin* test = qobject_cast<ISDIPlugin*>(manager.AppServices()->FindSDIPlugin(kTestModule));
    QVERIFY(test);

    // Before the view exists there is no frame to take a command.
    test->Command(QStringLiteral("报装申请"));

    QWidget panel;
    panel.show();
    test->ShowView(&panel);
    TModuleFrameBase* frame = plugin(manager, kTestModule)->Frame();
    QVERIFY(frame);
    QCOMPARE(frame->parentWidget(), &panel);
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->property("Commands").toStringList(), QStringList());

    test->Command(QStringLiteral("报装申请"));
    QCOMPARE(frame->Hint(), QStringLiteral("报装申请"));
    QCOMPARE(frame->property("Hint").toString(), QStringLiteral("报装申请"));
    test->Command(QStringLiteral("报装验收"));
    QCOMPARE(frame->Hint(), QStringLiteral("报装验收"));
    // The frame saw each command in its Hint when the command event arrived.
    QCOMPARE(frame->property("Commands").toStringList(),
             (QStringList{QStringLiteral("报装申请"), QStringLiteral("报装验收")}));

    test->HideView();
    QVERIFY(frame->isHidden());
    test->ShowView(&panel);
    QCOMPARE(plugin(manager, kTestModule)->Frame(), frame); // one frame per plug-in
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->geometry(), panel.rect()); // fills the client panel
}

void TestPluginHost::servicesListOnlyViewPlugins()
{
    TSDIAppServices services;
    QObject plain;
    TModulePlugin module(QStringLiteral("模块"), QString(),
                         [](QWidget* p) { return new TModuleFrameBase(p); });
    services.RegisterSDIPlugin(QStringLiteral("plain"), &plain);
    services.RegisterSDIPlugin(QStringLiteral("模块"), &module);
    services.RegisterSDIPlugin(QStringLiteral("nothing"), nullptr);
    QCOMPARE(names(services), QStringList{QStringLiteral("模块")});
    QVERIFY(!services.FindSDIPlugin(QStringLiteral("plain")));
}

void TestPluginHost::lookupIgnoresCaseFirstWins()
{
    const auto frameClass = [](QWidget* p) { return new TModuleFrameBase(p); };
    TSDIAppServices services;
    auto first = std::make_unique<TModulePlugin>(QStringLiteral("FeeDesk"), QString(), frameClass);
    TModulePlugin second(QStringLiteral("FEEDESK"), QString(), frameClass);
    services.RegisterSDIPlugin(first->Name(), first.get());
    services.RegisterSDIPlugin(second.Name(), &second);

    QCOMPARE(services.FindSDIPlugin(QStringLiteral("feedesk")), first.get());
    QCOMPARE(services.FindSDIPlugin(QStringLiteral("FEEDESK")), first.get());
    QVERIFY(!services.FindSDIPlugin(QStringLiteral("feedesk2")));
    QVERIFY(!services.FindSDIPlugin(QString()));

    // An object destroyed since its registration is no longer handed out.
    first.reset();
    QCOMPARE(services.FindSDIPlugin(QStringLiteral("feedesk")), &second);
    QCOMPARE(services.SDIPluginList().size(), 1);
}

void TestPluginHost::unloadDestroysFramesBeforeLibrary()
{
    TestProgramFolder folder;
    QVERIFY(InstallTestPlugin());
    TPluginManager manager;
    manager.SetPluginFolder(TestPluginFolder());
    QCOMPARE(manager.LoadPlugins(), 1);
    QWidget panel;
    plugin(manager, kTestModule)->ShowView(&panel);
    QPointer<TModuleFrameBase> frame = plugin(manager, kTestModule)->Frame();
    QVERIFY(frame);

    manager.UnloadPlugins();
    QVERIFY(!frame);
    QVERIFY(panel.findChildren<TModuleFrameBase*>().isEmpty());
    QVERIFY(manager.LoadedLibraries().isEmpty());
    QVERIFY(manager.AppServices()->SDIPluginList().isEmpty());

    // Loading again after an unload registers the modules afresh.
    QCOMPARE(manager.LoadPlugins(), 1);
    plugin(manager, kTestModule)->ShowView(&panel);
    QVERIFY(plugin(manager, kTestModule)->Frame());
}

void TestPluginHost::registerOutsideLoadingIsIgnored()
{
    QVERIFY(!TPluginManager::Loading());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("outside plug-in loading")));
    QVERIFY(!RegisterModulePlugin<TModuleFrameBase>(QStringLiteral("stray"), QStringLiteral("stray")));
}

void TestPluginHost::failingCommandIsShownNotThrown()
{
    TestProgramFolder folder;
    QWidget panel;
    TModulePlugin module(QStringLiteral("broken"), QString(), [](QWidget* p) {
        auto* frame = new ThrowingFrame;
        frame->setParent(p);
        return frame;
    });
    module.ShowView(&panel);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("failed")));
    module.Command(QStringLiteral("报装申请"));
    QCOMPARE(folder.Messages().shown.size(), 1);
    QCOMPARE(folder.Messages().shown.first().icon, QMessageBox::Critical);
    QCOMPARE(folder.Messages().LastText(), QStringLiteral("列表打不开"));
}

QTEST_MAIN(TestPluginHost)
#include "tst_pluginhost.moc"
