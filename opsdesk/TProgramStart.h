#pragma once

#include <QObject>
#include <QPointer>

#include "TDBAction.h"
#include "TSkinData.h"
#include "TZqCzy.h"
#include "TfrmMain.h"

// The program's start: the program folder becomes the current folder, the current operator
// and the database action are made, the database is connected (or chosen in the database
// dialog), the operator logs in, and the main window opens. Any refusal on the way ends the
// start cleanly.
class TProgramStart : public QObject
{
    Q_OBJECT
public:
    explicit TProgramStart(QObject* owner = nullptr);
    // Closes the main window and, when they are this start's, clears CurCzy and CurDBAction.
    ~TProgramStart() override;

    // Runs the start up to the shown main window; false when the start ended on the way
    // (no database, login cancelled or refused).
    bool Start();
    // Start() and then the event loop; the program's exit code. For a process that ends right
    // after this start is destroyed, without its static destructors (the plug-in libraries
    // stay mapped).
    int Run();

    TfrmMain* MainWindow() const { return m_main; }

private:
    // A cipher key of this installation, and the files that hold secrets owner-only.
    static void ProtectSecrets();

    QPointer<TZqCzy> m_czy;
    QPointer<TDBAction> m_db;
    QPointer<TfrmMain> m_main;
    QPointer<TSkinData> m_loginSkin;
};
