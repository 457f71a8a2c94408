// opsdesk-xlsreader: reads one .xls workbook with the spreadsheet library and writes its sheets'
// rows to standard output (XlsReaderProtocol.h). The program starts it for every workbook it
// imports, so that a crash, hang or runaway of the library on a damaged file ends this process
// and no more. It is built with AddressSanitizer, so that the library's reads past its buffers
// end it too (and the file is refused) rather than reading other memory.
#include "XlsRead.h"
#include "XlsReaderProtocol.h"

#include <QDataStream>
#include <QFile>
#include <QString>

#include <cstdio>
#include <sys/resource.h>

// Memory is bounded by resident size here: the sanitizer reserves far more address space than it
// uses. Leaks of the library on a refused file are given back as the process ends.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0:hard_rss_limit_mb=1024:allocator_may_return_null=1:handle_abort=1:symbolize=0";
}

namespace {

void Limit(int resource, rlim_t value)
{
    const rlimit limit{value, value};
    setrlimit(resource, &limit);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: opsdesk-xlsreader <workbook.xls>\n");
        return 2;
    }
#if defined(__SANITIZE_ADDRESS__)
#define XLSREADER_SANITIZED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define XLSREADER_SANITIZED
#endif
#endif
#ifndef XLSREADER_SANITIZED
    Limit(RLIMIT_AS, rlim_t(XlsReaderProtocol::kMemoryBytes));
#endif
    Limit(RLIMIT_CPU, rlim_t(XlsReaderProtocol::kCpuSeconds));
    Limit(RLIMIT_CORE, 0);
    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly))
        return 3;
    QDataStream out(&output);
    out.setVersion(QDataStream::Qt_6_4);
    XlsRead::Write(QFile::decodeName(argv[1]), out);
    output.flush();
    return out.status() == QDataStream::Ok ? 0 : 3;
}
