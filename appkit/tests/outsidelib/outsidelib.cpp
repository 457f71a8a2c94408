// An outside library as the module helpers call it by name, for the tests: each export answers
// with what it was given.
#include <QString>

class DataSet;
class QWidget;

#define OUTSIDE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
QString lastText;
}

OUTSIDE_EXPORT int SHOWTOOL(QWidget* mainWindow, QWidget* parent)
{
    return (mainWindow ? 10 : 0) + (parent ? 7 : 0);
}

OUTSIDE_EXPORT int FREETOOL(int param)
{
    return param * 2;
}

OUTSIDE_EXPORT void TAKETEXT(const QString* param)
{
    lastText = param ? *param : QString();
}

OUTSIDE_EXPORT const QString* LASTTEXT()
{
    return &lastText;
}

OUTSIDE_EXPORT int EXECTREPORT_TJ(DataSet* query, const QString* kind)
{
    return 1000 + (query ? 100 : 0) + (kind ? int(kind->size()) : 0);
}

OUTSIDE_EXPORT int EXECTREPORT_PRN(DataSet* query, const QString* kind)
{
    return 2000 + (query ? 100 : 0) + (kind ? int(kind->size()) : 0);
}
