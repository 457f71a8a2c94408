// libFuzzer target: a seal file (.esp) as "添加本地印章" reads it, and the seal drawn from it.
#include "TOfficeBounds.h"
#include "TSealImage.h"

#include <QGuiApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (qint64(size) > TSealImage::kMaxSealFileBytes)
        return 0; // refused by its size before it is read
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    TOfficeSeal seal;
    QString error;
    if (!TSealImage::ParseSealFile(bytes, &seal, &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    if (seal.name.isEmpty() || !TOfficeBounds::SealTextProblem(seal.name, seal.unit).isEmpty())
        std::abort();
    TSealImage::Seal(seal);
    return 0;
}
