// libFuzzer target: a stored office document (container, JSON payload and every text in it), as
// the editor opens it, then saved and opened again as the editor saves it.
#include "TOfficeBounds.h"
#include "TOfficeContainer.h"
#include "TSealDigest.h"
#include "TSealImage.h"
#include "TZqOfficeDocument.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QTextDocument>
#include <QtEndian>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

// A stored document around a payload as given, so that mutated texts get past the digest.
QByteArray container(const QByteArray& json)
{
    const QByteArray body = qCompress(json, 1);
    QByteArray header("ZQOFFDOC");
    QByteArray numbers(6, '\0');
    qToBigEndian<quint16>(TOfficeContainer::kVersion, numbers.data());
    qToBigEndian<quint32>(quint32(body.size()), numbers.data() + 2);
    return header + numbers + QCryptographicHash::hash(body, QCryptographicHash::Sha256) + body;
}

// An input that starts as a stored document is one; any other is the JSON payload of one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray bytes = input.startsWith("ZQOFFDOC") ? input : container(input);
    QString error;
    bool pastBound = false;
    const auto document = TZqOfficeDocument::FromBytes(bytes, &error, &pastBound);
    if (!document) {
        if (error.isEmpty())
            std::abort(); // every refusal says why
        return 0;
    }
    // What was opened is inside every bound, draws, and saves into a file that opens again.
    if (!TOfficeBounds::Problem(TOfficeBounds::OfPayload(document->Payload())).isEmpty())
        std::abort();
    for (const TOfficeSeal& seal : std::as_const(document->Seals))
        TSealImage::Seal(seal);
    for (const TOfficeSignature& signature : std::as_const(document->Signatures))
        TSealImage::Signature(signature);
    // Verify would make the installation's seal key; the report and the content it covers are
    // what the document's texts reach.
    QList<TSealDigest::Check> checks;
    for (const TOfficeSeal& seal : std::as_const(document->Seals))
        checks << TSealDigest::Check{seal, false};
    TSealDigest::Report(checks);
    document->DigestContent();
    document->RevisionTexts();
    document->FinalCopy();
    const int id = document->NewId();
    if (id < 1 || id > TOfficeBounds::kMaxId)
        std::abort();
    if (!TZqOfficeDocument::FromBytes(document->ToBytes(), &error))
        std::abort();
    return 0;
}
