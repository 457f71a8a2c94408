/*
 * Builds the helper workstation's main: a core application, a recording message seam installed
 * through Msg, and a TDBAction made current. The caller's work then runs inside a try that turns a
 * TDbError into exit code 1.
 */
#include "TestWorkstation.h"

#include "MessageSeam.h"
#include "TConnectionString.h"
#include "TDBAction.h"
#include "TDbError.h"

#include <QCoreApplication>

int RunTestWorkstation(int argc, char* argv[], int argCount,
                       const std::function<void(const QStringList& args, QTextStream& out)>& work)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != argCount)
        return 2;
    RecordingMessageSeam messages;
    Msg::Install(&messages);
    TDBAction db;
    CurDBAction = &db;
    QTextStream out(stdout);
    try {
        db.SetConnectionString(TConnectionString::Embedded(args.at(1)));
        db.SetApplySchemaOnOpen(false);
        db.Open();
        work(args, out);
    } catch (const TDbError& e) {
        QTextStream(stderr) << e.Message() << '\n';
        return 1;
    }
    // Messages shown during the work count as failures: each is echoed to standard error before
    // the exit code is chosen.
    for (const auto& shown : std::as_const(messages.shown))
        QTextStream(stderr) << shown.text << '\n';
    return messages.shown.isEmpty() ? 0 : 1;
}
