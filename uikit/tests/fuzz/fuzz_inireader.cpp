// The INI reader on any file: no crash, and every section and key it lists can be read back.
#include "TIniFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include <iconv.h>

namespace {
QTemporaryDir* folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    // Keeps the GB18030 converter loaded: opened and closed for each run it would be loaded anew.
    static const iconv_t kept = iconv_open("UTF-8", "GB18030");
    Q_UNUSED(kept);
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = folder->filePath(QStringLiteral("fuzz.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const TIniFile ini(path);
    for (const QString& section : ini.ReadSections()) {
        if (!ini.SectionExists(section))
            std::abort();
        for (const auto& [key, value] : ini.ReadSectionValues(section))
            if (!ini.ValueExists(section, key))
                std::abort();
    }
    return 0;
}
