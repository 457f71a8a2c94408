// libFuzzer target: the spreadsheet library through the reading code of opsdesk-xlsreader,
// every sheet's rows read. The library takes a file name, so each input is written to a file
// of this process first. A crash found here is one the reader process takes instead of the
// program (see README, "Fuzzing").
#include "XlsRead.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QIODevice>

#include <unistd.h>

namespace {

// Takes the answer and keeps none of it.
class Discard : public QIODevice
{
public:
    Discard() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override { return size; }
};

} // namespace

// The library leaks on some refused files; that is the reader process's memory, given back
// when it ends.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = QDir::tempPath() + QStringLiteral("/xlsworkbook-fuzz-%1.xls").arg(getpid());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    Discard sink;
    QDataStream out(&sink);
    XlsRead::Write(path, out);
    return 0;
}
