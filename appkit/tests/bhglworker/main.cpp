// Issues codes of one rule through GetBH + UPdateBH, as a basic-data dialog does, on a
// connection of its own, and prints each code issued on a line.
// Usage: bhglworker <database file> <flag> <count>
#include "MessageSeam.h"
#include "TConnectionString.h"
#include "TDBAction.h"
#include "TDbError.h"
#include "TZqBhgl.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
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
        for (int i = 0, n = args.at(3).toInt(); i < n; ++i) {
            TZqBhgl engine;
            engine.GetBH(args.at(2));
            out << engine.UPdateBH(args.at(2)) << '\n';
        }
    } catch (const TDbError& e) {
        QTextStream(stderr) << e.Message() << '\n';
        return 1;
    }
    for (const auto& shown : std::as_const(messages.shown))
        QTextStream(stderr) << shown.text << '\n';
    return messages.shown.isEmpty() ? 0 : 1;
}
