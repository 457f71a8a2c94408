// An outside library as the operator object calls it by name, for the tests: each export
// answers with what it was given.
#include <QString>

class QWidget;
class DataSet;

extern "C" __attribute__((visibility("default"))) int EXECSHEETOUT(QWidget* mainWindow, QWidget* form,
                                                                   DataSet* data, const QString* title)
{
    return (mainWindow ? 10000 : 0) + (form ? 1000 : 0) + (data ? 100 : 0) + (title ? int(title->size()) : 0);
}

extern "C" __attribute__((visibility("default"))) int EXECFORM(QWidget* mainWindow, QWidget* form)
{
    return (mainWindow ? 10 : 0) + (form ? 7 : 0);
}
