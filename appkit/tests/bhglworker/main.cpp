// Issues codes of one rule through GetBH + UPdateBH, as a basic-data dialog does, on a
// connection of its own, and prints each code issued on a line.
// Usage: bhglworker <database file> <flag> <count>
#include "TZqBhgl.h"
#include "TestWorkstation.h"

int main(int argc, char* argv[])
{
    return RunTestWorkstation(argc, argv, 4, [](const QStringList& args, QTextStream& out) {
        for (int i = 0, n = args.at(3).toInt(); i < n; ++i) {
            TZqBhgl engine;
            engine.GetBH(args.at(2));
            out << engine.UPdateBH(args.at(2)) << '\n';
        }
    });
}
