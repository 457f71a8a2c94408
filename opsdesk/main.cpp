#include "TProgramStart.h"
#include "TWorkDateClass.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    int code = 0;
    {
        QApplication app(argc, argv);
        // Qt's own dialog texts (Yes/No, file dialogs) in Chinese, like the rest of the program.
        QTranslator qtTexts;
        if (qtTexts.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            app.installTranslator(&qtTexts);
        WorkDateClass(); // the work shift of the program's start
        TProgramStart start(&app);
        code = start.Run();
    }
    // Everything that keeps data has ended by now: the window's last writes, the database (its
    // last commit, its journal moved into the file, the record of the clean close) and the
    // application with its window-system connection. What is left are the static destructors
    // and the unmapping of the libraries one by one, which only kept the exit waiting; the
    // process's end frees all of it at once.
    std::fflush(nullptr);
    std::_Exit(code);
}
