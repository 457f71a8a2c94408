// A calculated-fields library as the search calls it, for the tests: each call appends the
// subject and the search's address to the file named by CALC_OUT.
#include <QFile>
#include <QString>

extern "C" __attribute__((visibility("default"))) void CALCROWS(const QString* subject, void* search)
{
    QFile out(qEnvironmentVariable("CALC_OUT"));
    if (!out.open(QIODevice::Append))
        return;
    out.write((subject ? *subject : QString()).toUtf8() + ' ' + QByteArray::number(quintptr(search)) + '\n');
}
