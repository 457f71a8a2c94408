// Restores an archive into a folder and ends itself with SIGKILL after a number of progress
// reports, as a machine that loses power or a killed program would stop mid-way.
// Usage: restorekiller <program folder> <archive> <destination folder> <reports before the kill>
#include "TBackupFile.h"
#include "TUtils.h"

#include <QCoreApplication>

#include <csignal>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    TUtils::SetProgramRoot(args.at(1));
    const int reports = args.at(4).toInt();
    int seen = 0;
    TBackupFile archive;
    archive.OnError = [](int, const QString&) {};
    archive.OnProgress = [&](const QString&, int, bool&) {
        if (++seen >= reports)
            std::raise(SIGKILL);
    };
    return archive.Restore(args.at(2), args.at(3)) ? 0 : 1;
}
