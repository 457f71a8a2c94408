// Another workstation saving while a list is open elsewhere: opens the database file as the
// program does and writes `count` updates of table T, each in a transaction of its own.
// Usage: rowwriter <database file> <count>
#include "TDBAction.h"
#include "TestWorkstation.h"

int main(int argc, char* argv[])
{
    return RunTestWorkstation(argc, argv, 3, [](const QStringList& args, QTextStream& out) {
        const int count = args.at(2).toInt();
        for (int i = 0; i < count; ++i) {
            CurDBAction->ExecuteSQL(QStringLiteral("update T set Amount = Amount + 1 where Id = ?"),
                                    {1 + i % 1000}, true);
        }
        out << "written " << count << '\n';
    });
}
