#include "TProgramStart.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TProgramStart start(&app);
    return start.Run();
}
