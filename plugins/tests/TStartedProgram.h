#pragma once

#include "TDeploySettings.h"
#include "TNavBar.h"
#include "TPasswordHash.h"
#include "TProgramStart.h"
#include "TStoredConnection.h"
#include "TUtils.h"
#include "TestDatabase.h"
#include "TfrmMain.h"
#include "UserEvents.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <memory>

// The program as installed on a new database: its plug-ins in the program folder, the
// administrator logged in through the login window and the main window on screen. A road
// test opens a module by clicking its navigation item, as the operator does.
class TStartedProgram
{
public:
    ~TStartedProgram()
    {
        // Leaving the program asks first.
        db.Messages().answers = {QMessageBox::Yes};
        if (start && start->MainWindow())
            start->MainWindow()->close();
        start.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Installs the plug-ins, logs in as the administrator and waits for the main window; false
    // when a step fails or the window does not show.
    bool Start()
    {
        // The program's own plug-ins in its folder, as installed, beside the libraries they use.
        const QDir built(QStringLiteral(OPSDESK_PLUGIN_DIR));
        if (!QDir().mkpath(TUtils::AppPath() + QStringLiteral("Plugin")))
            return false;
        for (const QString& file : built.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            if (!QFile::copy(built.filePath(file), TUtils::AppPath() + QStringLiteral("Plugin/") + file))
                return false;
        }
        const QDir libraries(built.filePath(QStringLiteral("..")));
        for (const QString& file : libraries.entryList({QStringLiteral("lib*.so")}, QDir::Files)) {
            if (!QFile::exists(TUtils::AppPath() + file) &&
                !QFile::link(libraries.absoluteFilePath(file), TUtils::AppPath() + file))
                return false;
        }
        // The stored connection opens the test database; the administrator has his own password.
        if (!TStoredConnection::Store(QStringLiteral("SQLite"), TestDatabase::ConnectionString()) ||
            !TDeploySettings::SetValue(QStringLiteral("AdminPassword"), QStringLiteral("installed-only")))
            return false;
        db.Db().Run(QStringLiteral("update ZQ_SYS_CZY set CZYPASSWORD=? where CZYNAME='admin'"),
                    {TPasswordHash::Hash(QStringLiteral("907140"))});
        db.Messages().dialogHandler = UserEvents::Handler([](UserEvents& ui) {
            QVERIFY2(ui.Type(QStringLiteral("cbCzyName"), QStringLiteral("admin")), ui.Why());
            QVERIFY2(ui.Type(QStringLiteral("edPassword"), QStringLiteral("907140")), ui.Why());
            QVERIFY2(ui.Click(QStringLiteral("确定")), ui.Why());
        });
        start = std::make_unique<TProgramStart>();
        const bool started = start->Start() && QTest::qWaitForWindowExposed(start->MainWindow());
        db.Messages().Clear();
        return started;
    }

    TfrmMain* Main() const { return start ? start->MainWindow() : nullptr; }

    // Clicks the navigation item of that group as the operator does; the main window, or null
    // when the item cannot be seen.
    TfrmMain* Open(const QString& group, const QString& item)
    {
        TfrmMain* main = Main();
        QToolButton* button = main ? main->NavBar()->ItemButton(group, item) : nullptr;
        if (!button)
            return nullptr;
        // A lower item is scrolled to first, as the wheel would.
        for (QWidget* up = button->parentWidget(); up; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                area->ensureWidgetVisible(button);
                break;
            }
        }
        if (!button->isVisible())
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        return main;
    }

    // The same for the item in whichever group holds it.
    TfrmMain* Open(const QString& item)
    {
        TNavBar* bar = Main() ? Main()->NavBar() : nullptr;
        for (int group = 0; bar && group < bar->GroupCount(); ++group) {
            if (bar->Items(group).contains(item))
                return Open(bar->GroupCaption(group), item);
        }
        return nullptr;
    }

    TestDatabase db;
    std::unique_ptr<TProgramStart> start;
};
