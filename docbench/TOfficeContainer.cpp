/*
 * Writes and reads the stored form of an office document. Encode serialises the JSON payload
 * compactly, compresses it and puts a header of magic, version, length and SHA-256 before it.
 * Decode undoes this, doing the cheap checks first (file size, magic, version, exact length), then
 * the digest, then inflating under a byte limit and counting the JSON's items, and only then
 * parsing. Any failed step yields an empty object with a reason. pastBound is raised only for the
 * two size bounds and the item count, so callers can tell a document that is too large from a
 * damaged one.
 */
#include "TOfficeContainer.h"

#include "TOfficeBounds.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QtEndian>

#include <zlib.h>

namespace {

const QByteArray kMagic("ZQOFFDOC");
constexpr int kDigestBytes = 32;
// The header is 8 + 2 + 4 + 32 = 46 bytes: magic, a quint16 version, a quint32 body length and the
// digest. A body of 1000 bytes makes a 1046-byte file.
constexpr int kHeaderBytes = 8 + 2 + 4 + kDigestBytes;

QJsonObject fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return {};
}

QJsonObject beyond(QString* error, bool* pastBound, const QString& why)
{
    if (pastBound)
        *pastBound = true;
    return fail(error, why);
}

// Inflates a body written by qCompress (its size first, then a zlib stream), stopping at `limit`
// bytes whatever the body claims. Empty when it is damaged or too large.
QByteArray inflateBounded(const QByteArray& body, qint64 limit, bool* tooLarge)
{
    *tooLarge = false;
    if (body.size() < 4)
        return {};
    // qCompress stores the uncompressed size first, big-endian. A claim over the limit is refused
    // before anything is allocated; a claim under it only sizes the reservation, and the output is
    // still counted as it grows.
    const quint32 declared = qFromBigEndian<quint32>(body.constData());
    if (declared > limit) {
        *tooLarge = true;
        return {};
    }
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    QByteArray out;
    out.reserve(qsizetype(declared));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData() + 4));
    stream.avail_in = uInt(body.size() - 4);
    // Output comes in 16 KB chunks and is checked after each one, so at most the limit plus one
    // chunk is ever held.
    char buffer[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        if (out.size() > limit) {
            *tooLarge = true;
            break;
        }
        // All input is used up, the buffer still has room and there is no Z_STREAM_END, so the
        // body is cut short. rc stays Z_OK, which makes the result empty.
        if (rc == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            break; // the stream ends early
    }
    inflateEnd(&stream);
    return rc == Z_STREAM_END && !*tooLarge ? out : QByteArray();
}

} // namespace

QByteArray TOfficeContainer::Encode(const QJsonObject& payload)
{
    const QByteArray body = qCompress(QJsonDocument(payload).toJson(QJsonDocument::Compact), 9);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    out.writeRawData(kMagic.constData(), int(kMagic.size()));
    out << kVersion << quint32(body.size());
    // The digest covers the compressed body, not the JSON, so Decode can check it before inflating
    // anything.
    const QByteArray digest = QCryptographicHash::hash(body, QCryptographicHash::Sha256);
    out.writeRawData(digest.constData(), int(digest.size()));
    out.writeRawData(body.constData(), int(body.size()));
    return bytes;
}

QJsonObject TOfficeContainer::Decode(const QByteArray& bytes, QString* error, bool* pastBound)
{
    if (pastBound)
        *pastBound = false;
    if (bytes.size() > TOfficeBounds::kMaxFileBytes)
        return beyond(error, pastBound,
                      QStringLiteral("文档文件过大（%1，最多%2）")
                          .arg(TOfficeBounds::SizeText(bytes.size()),
                               TOfficeBounds::SizeText(TOfficeBounds::kMaxFileBytes)));
    if (bytes.size() < kHeaderBytes || !bytes.startsWith(kMagic))
        return fail(error, QStringLiteral("不是本系统的文档格式"));
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::BigEndian);
    in.skipRawData(int(kMagic.size()));
    quint16 version = 0;
    quint32 length = 0;
    in >> version >> length;
    if (version == 0 || version > kVersion)
        return fail(error, QStringLiteral("文档由更新版本的程序保存（格式版本 %1）").arg(version));
    // The length must match exactly, so both trailing and missing bytes are refused: a 1046-byte
    // file must declare 1000.
    if (qint64(length) != bytes.size() - kHeaderBytes)
        return fail(error, QStringLiteral("文档长度不符，内容不完整"));
    const QByteArray digest = bytes.mid(kHeaderBytes - kDigestBytes, kDigestBytes);
    const QByteArray body =
        QByteArray::fromRawData(bytes.constData() + kHeaderBytes, bytes.size() - kHeaderBytes);
    if (QCryptographicHash::hash(body, QCryptographicHash::Sha256) != digest)
        return fail(error, QStringLiteral("文档校验失败，内容已损坏"));
    bool tooLarge = false;
    const QByteArray json = inflateBounded(body, kMaxPayloadBytes, &tooLarge);
    if (tooLarge)
        return beyond(error, pastBound,
                      QStringLiteral("文档内容超出大小限制（解压后超过%1）")
                          .arg(TOfficeBounds::SizeText(kMaxPayloadBytes)));
    // Counted before it is read: reading many small items costs far more than their bytes.
    if (const QString problem = TOfficeBounds::JsonProblem(json); !problem.isEmpty())
        return beyond(error, pastBound, problem);
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
    // An empty json here means inflation failed without passing the bound, so it is reported as
    // unreadable. So is valid JSON whose top level is not an object.
    if (json.isEmpty() || parse.error != QJsonParseError::NoError || !doc.isObject())
        return fail(error, QStringLiteral("文档内容无法读取"));
    return doc.object();
}
