#include "TProgramStart.h"
#include "TWorkDateClass.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Qt's own dialog texts (Yes/No, file dialogs) in Chinese, like the rest of the program.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);
    WorkDateClass(); // the work shift of the program's start
    TProgramStart start(&app);
    return start.Run();
}
